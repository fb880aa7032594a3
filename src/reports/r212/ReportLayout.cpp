#include "ReportLayout.h"
#include "ReportColumns.h"
#include "platform/report/ElementBuilders.h"

namespace r212 {
namespace {

using namespace report;

constexpr double kBandWidth = 197.3;   // the paper's width inside the margins
constexpr double kDetailTop = 0.3;

Element line(double top)
{
    return horizontalLine(0.0, top, kBandWidth);
}

Element checkBox(const QString& name, double x, double top)
{
    Element e;
    e.name = name;
    e.rect = QRectF(x, top, 3.7, 4.2);
    e.kind = CheckBox{false, Qt::black};
    return e;
}

// The lot footer's and the summary's totals, which differ only in where the difference goes
// and in when they restart.
void addTotals(Band& band, double top, bool perLot)
{
    const FontStyle font = arial(7, true);
    for (const ReportColumn& column : reportColumns()) {
        if (!column.total)
            continue;
        const ColumnTotal& t = *column.total;
        Element e = textElement(Total{column.field, t.kind, perLot ? kLotGroup : kWholeReport, t.format},
                                perLot ? t.lotX : t.summaryX, top, perLot ? t.lotWidth : t.summaryWidth, font,
                                Qt::AlignRight);
        band.add(std::move(e));
    }
}

Band pageHeader()
{
    Band band;
    band.height = 46.3;

    Element logo;
    logo.name = kLogoElement;
    logo.rect = QRectF(0.3, 0.3, 42.1, 18.3);
    logo.kind = Picture{QImage(), true, true, false};
    band.add(std::move(logo));

    band.add(label(QStringLiteral("Controle de Amostras Produção"), 118.8, 13.0, 78.8, arial(14, true), Qt::AlignRight));
    band.add(line(19.3));

    const FontStyle filterFont = arial(7, false, true);
    struct FilterRow {
        double top;
        QString label;
        QString field;
    };
    const FilterRow filters[] = {
        {20.9, QStringLiteral("Linha Produção:"), QStringLiteral("P_LINHA_PRODUCAO")},
        {24.6, QStringLiteral("Data Produção"), QStringLiteral("P_DATA")},
        {28.3, QStringLiteral("Ordem Produção:"), QStringLiteral("P_TABELA_PCP")},
        {32.0, QStringLiteral("Ordem Venda:"), QStringLiteral("P_OV")},
        {35.7, QStringLiteral("Produto:"), QStringLiteral("P_PRODUTO")},
    };
    for (const FilterRow& row : filters) {
        band.add(label(row.label, 0.5, row.top, 19.3, filterFont, Qt::AlignRight));
        Element value = field(row.field, 21.4, row.top, 81.5, filterFont);
        value.name = row.field;   // a run without rows prints the filter's text in its place
        band.add(std::move(value));
    }

    band.add(checkBox(kSampledCheckBox, 145.0, 20.1));
    band.add(label(QStringLiteral("Sorteados"), 149.8, 20.9, 0.0, filterFont));
    band.add(checkBox(kUncollectedCheckBox, 145.0, 23.8));
    band.add(label(QStringLiteral("Sorteados sem Apontamento Coleta"), 149.8, 24.6, 0.0, filterFont));

    Element codeBox;
    codeBox.rect = QRectF(183.4, 36.8, 14.3, 5.0);
    codeBox.kind = Shape{QColor(215, 215, 215), QColor(), 0.0};
    band.add(std::move(codeBox));
    band.add(label(QStringLiteral("R212"), 186.5, 37.3, 0.0, arial(10, true)));

    band.add(line(41.8));
    const FontStyle titleFont = arial(7, true);
    for (const ReportColumn& column : reportColumns())
        band.add(label(column.title, column.titleX, 42.6, column.titleWidth, titleFont, column.titleAlignment));
    band.add(line(46.0));
    return band;
}

Band lotHeader()
{
    Band band;
    band.height = 9.3;
    const FontStyle font = arial(9, true);
    constexpr double top = 2.9;
    band.add(label(QStringLiteral("Lote:"), 4.2, top, 0.0, font));
    // Lots must never look alike: a long number is drawn smaller rather than cut.
    Element lotNumber = field(QStringLiteral("NUMERO_LOTE"), 13.5, top, 24.1, font);
    std::get<DataText>(lotNumber.kind).minPointSize = kLotNumberMinPoints;
    band.add(std::move(lotNumber));
    band.add(label(QStringLiteral("Produto:"), 38.6, top, 0.0, font));
    band.add(field(QStringLiteral("DESCRICAO_PRODUTO"), 52.9, top, 61.4, font));
    band.add(label(QStringLiteral("Peso Total Lote:"), 117.5, top, 0.0, font));
    band.add(field(QStringLiteral("PESO_PRODUZIDO"), 142.9, top, 19.1, font, Qt::AlignLeft, kWeightFormat));
    band.add(label(QStringLiteral("Qtde Total:"), 164.6, top, 0.0, font));
    band.add(field(QStringLiteral("QUANTIDADE_TOTAL_LOTE"), 182.6, top, 12.7, font));
    band.add(line(8.5));
    return band;
}

Band lotFooter()
{
    Band band;
    band.height = 6.6;
    band.add(line(0.0));
    addTotals(band, 0.5, true);
    return band;
}

Band detail()
{
    Band band;
    band.height = 3.4;
    const FontStyle font = arial(7);
    for (const ReportColumn& column : reportColumns())
        band.add(field(column.field, column.x, kDetailTop, column.width, font, column.alignment, column.format));
    return band;
}

Band summary()
{
    Band band;
    band.height = 7.1;
    band.add(line(1.3));
    band.add(label(QStringLiteral("TOTAL"), 4.2, 2.1, 0.0, arial(7, true)));
    addTotals(band, 2.1, false);
    band.add(line(5.3));
    return band;
}

Band pageFooter()
{
    Band band;
    band.height = 4.2;
    const FontStyle font = arial(7);
    band.add(line(0.0));
    band.add(label(QStringLiteral("TERVALIA Software"), 0.3, 0.5, 0.0, font));
    band.add(label(QStringLiteral("Usuário:"), 76.2, 0.8, 0.0, font));
    band.add(field(QStringLiteral("USUARIO"), 87.6, 0.8, 26.7, font));
    band.add(label(QStringLiteral("Emissão"), 144.5, 0.5, 0.0, font));
    band.add(textElement(SystemVariable{SystemValue::PrintDateTime, {}}, 156.4, 0.5, 22.5, font));
    band.add(textElement(SystemVariable{SystemValue::PageNumberText, {}}, 183.4, 0.5, 14.3, font, Qt::AlignRight));
    return band;
}

// "26345-0001 · Coxão Duro": the lot number and the product's description, without the code
// that DESCRICAO_PRODUTO begins with.
QString lotOutlineText(const QStringList& texts)
{
    const QString& number = texts.value(0);
    const QString code = texts.value(1) + QLatin1Char(' ');
    QString product = texts.value(2);
    if (product.startsWith(code))
        product.remove(0, code.size());
    product = product.trimmed();
    return product.isEmpty() ? number : number + QStringLiteral(" · ") + product;
}

Group lotGroup()
{
    Group group;
    group.name = QStringLiteral("Lote");
    group.breakField = QStringLiteral("ID_LOTE_SEPARACAO");
    group.keepTogether = true;
    group.newPage = false;
    group.outline = true;
    group.outlineField = QStringLiteral("NUMERO_LOTE");
    // One lot number can belong to lots of different products: the index names both.
    group.outlineTextFields = {QStringLiteral("NUMERO_LOTE"), QStringLiteral("CODIGO_PRODUTO"),
                               QStringLiteral("DESCRICAO_PRODUTO")};
    group.outlineText = lotOutlineText;
    group.header = lotHeader();
    group.footer = lotFooter();
    return group;
}

} // namespace

report::Template reportLayout()
{
    Template t;
    t.documentName = QStringLiteral("Report");
    t.title = QStringLiteral("Controle de Amostras Produção");
    t.creator = QStringLiteral("R212");
    t.page.paper = QSizeF(210.0, 297.0);
    t.page.orientation = Orientation::Portrait;
    t.page.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    t.pageHeader = pageHeader();
    t.groups.push_back(lotGroup());
    t.detail = detail();
    t.summary = summary();
    t.pageFooter = pageFooter();
    return t;
}

} // namespace r212
