#include "InconsistencyLayout.h"
#include "platform/report/ElementBuilders.h"

namespace errors {
namespace {

using namespace report;

constexpr double kLineLength = 202.142;

Band pageHeader()
{
    Band band;
    band.height = 38.1;
    band.add(label(QStringLiteral("Relação Inconsistências Contabilização"), 99.748, 11.377, 97.102,
                   arial(14, true), Qt::AlignRight));
    band.add(horizontalLine(0.265, 18.256, kLineLength));
    const FontStyle caption = arial(9, false, true);
    band.add(label(QStringLiteral("Empresa:"), 0.794, 20.638, 0.0, caption));
    band.add(label(QString(), 15.61, 20.638, 113.242, caption)).name = kEmpresaCaption;
    band.add(label(QStringLiteral("Período:"), 2.117, 25.4, 0.0, caption));
    band.add(label(QString(), 15.61, 25.4, 67.733, caption)).name = kPeriodoCaption;
    band.add(horizontalLine(0.0, 32.808, kLineLength));
    const struct {
        const char* text;
        double left;
    } titles[] = {{"Empresa", 0.794}, {"Data", 13.229}, {"Chave", 40.217},
                  {"Espécie", 49.477}, {"Documento", 86.519}, {"Descrição", 107.95}};
    for (const auto& t : titles)
        band.add(label(QString::fromUtf8(t.text), t.left, 33.338, 0.0, arial(8)));
    band.add(horizontalLine(0.0, 37.306, kLineLength));
    return band;
}

Band detail()
{
    Band band;
    band.height = 3.704;
    band.stretch = true;
    const FontStyle font = arial(8);
    band.add(field(QStringLiteral("CODIGO_EMPRESA"), 0.529, 0.0, 11.113, font, Qt::AlignRight));
    band.add(field(QStringLiteral("DATA"), 13.229, 0.0, 16.933, font));
    band.add(field(QStringLiteral("CHAVE"), 30.956, 0.0, 17.463, font, Qt::AlignRight));
    band.add(field(QStringLiteral("ESPECIE"), 49.213, 0.0, 35.983, font));
    band.add(field(QStringLiteral("DOCUMENTO"), 86.519, 0.0, 20.638, font));
    Element& description = band.add(field(QStringLiteral("DESCRICAO_ERRO"), 107.95, 0.0, 85.461, font));
    auto& text = std::get<DataText>(description.kind);
    text.wordWrap = true;
    text.stretch = true;
    return band;
}

Band pageFooter()
{
    Band band;
    band.height = 5.027;
    const FontStyle font = arial(9);
    band.add(horizontalLine(0.0, 0.0, kLineLength));
    band.add(label(QStringLiteral("Zepra - Sistemas Corporativos - RB"), 0.0, 0.529, 0.0, font));
    band.add(label(QStringLiteral("Emissão:"), 138.377, 0.529, 0.0, font));
    band.add(textElement(SystemVariable{SystemValue::PrintDate, {}}, 153.723, 0.529, 16.404, font));
    band.add(label(QStringLiteral("Pag.:"), 178.859, 0.529, 0.0, font));
    // Right-aligned, so that page 12 grows to the left of where page 1 stands.
    band.add(textElement(SystemVariable{SystemValue::PageNumber, {}}, 188.0, 0.529, 8.6, font, Qt::AlignRight));
    return band;
}

} // namespace

report::Template inconsistencyLayout()
{
    Template t;
    t.documentName = QStringLiteral("Relação Inconsistências Contabilização");
    t.page.paper = QSizeF(210.079, 296.863);
    t.page.orientation = Orientation::Portrait;
    t.page.margins = QMarginsF(6.35, 6.35, 6.35, 19.05);
    t.pageHeader = pageHeader();
    t.detail = detail();
    t.pageFooter = pageFooter();
    return t;
}

} // namespace errors
