#include "R212Report.h"
#include "FilterTexts.h"
#include "ReportFields.h"
#include "ReportLayout.h"
#include "ReportStatement.h"
#include "platform/report/ReportError.h"
#include <QDir>
#include <QStandardPaths>

namespace r212 {

R212Report::R212Report()
    : Q_Relatorio(QStringLiteral("Data_Base")), ppDBPipeline1(Q_Relatorio, reportFieldNames), ppRelatorio(reportLayout())
{
    for (const QString& line : reportStatementLines)
        Q_Relatorio.addLine(line);
    // Only the report and the exports read it, each from first row to last: no row is kept.
    Q_Relatorio.setUniDirectional(true);
    ppRelatorio.setPipeline(&ppDBPipeline1);
    ppRelatorio.setAllowPrintToFile(true);
    ppRelatorio.setTextFileName(defaultFileName());
    ppRelatorio.beforePrint = [this](report::Report&) {
        if (beforePrint)
            beforePrint(*this);
    };
}

QString R212Report::defaultFileName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Report.pdf"));
}

report::Element& R212Report::element(const QString& name)
{
    report::Element* e = ppRelatorio.layout().element(name);
    if (!e)
        throw report::ReportError(QStringLiteral("O relatório não tem o elemento \"%1\".").arg(name));
    return *e;
}

report::Element& R212Report::ppImage1() { return element(kLogoElement); }
report::Element& R212Report::ppchkSorteados() { return element(kSampledCheckBox); }
report::Element& R212Report::ppChkSorteadosSemColeta() { return element(kUncollectedCheckBox); }

void R212Report::setLogo(const QImage& logo) { std::get<report::Picture>(ppImage1().kind).image = logo; }

void R212Report::tickSampleBoxes(bool sorteados, bool sorteadosSemColeta)
{
    std::get<report::CheckBox>(ppchkSorteados().kind).checked = sorteados;
    std::get<report::CheckBox>(ppChkSorteadosSemColeta().kind).checked = sorteadosSemColeta;
}

void R212Report::open(const ReportParameters& values)
{
    Q_Relatorio.close();
    bindReportParameters(Q_Relatorio, values);
    Q_Relatorio.open();
    showFilterTexts(Q_Relatorio.isEmpty() ? &values : nullptr);
}

void R212Report::showFilterTexts(const ReportParameters* values)
{
    FilterTexts texts;
    if (values)
        texts = filterTexts(*values);
    const std::pair<QString, const QString*> filters[] = {
        {QStringLiteral("P_LINHA_PRODUCAO"), &texts.linhaProducao}, {QStringLiteral("P_DATA"), &texts.data},
        {QStringLiteral("P_TABELA_PCP"), &texts.tabelaPcp},         {QStringLiteral("P_OV"), &texts.ordemVenda},
        {QStringLiteral("P_PRODUTO"), &texts.produto},
    };
    for (const auto& [name, text] : filters) {
        report::Element& e = element(name);
        if (values)
            e.kind = report::Label{*text};
        else
            e.kind = report::DataText{name};
    }
}

bool R212Report::run(const ReportParameters& values, const ReportOutput& output)
{
    open(values);
    tickSampleBoxes(!values.semApontamentoColeta, values.semApontamentoColeta);
    ppRelatorio.setDeviceType(output.deviceType);
    ppRelatorio.setScreen(output.screen);
    const bool screen = output.deviceType.compare(QLatin1String("Screen"), Qt::CaseInsensitive) == 0;
    ppRelatorio.setSummary(screen ? &summary : nullptr);
    ppRelatorio.setShowPrintDialog(output.showPrintDialog);
    ppRelatorio.setTextFileName(output.fileName.isEmpty() ? defaultFileName() : output.fileName);
    return ppRelatorio.print();
}

} // namespace r212
