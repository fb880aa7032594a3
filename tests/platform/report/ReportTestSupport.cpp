/*
 * Builds the fixtures the report tests share: format settings, a fixed print time, two templates
 * with matching in-memory rows, and helpers that read rendered pages back as text. gridLayout goes
 * with gridRows, and sampleLayout with sampleFields and sampleRows. The column order of the rows
 * must match the field names used by the templates' DataText and Total elements. pageLines and
 * findText pass each text item through resolveText with its page number and a page count, so late
 * values such as the page-number text appear filled. runTool runs external programs for tests that
 * inspect generated files.
 */
#include "ReportTestSupport.h"
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <map>

namespace report::test {

// Only the two separators change; every other setting keeps the FormatSettings default.
FormatSettings brazilian()
{
    FormatSettings s;
    s.decimalSeparator = QLatin1Char(',');
    s.thousandSeparator = QLatin1Char('.');
    return s;
}

FormatSettings english() { return FormatSettings{}; }

QDateTime printedAt() { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); }

namespace {
// Packs position and width into a box of zero height; the grid layout gives its labels a width of
// 0 as well.
Element text(const QString& name, double x, double y, double w, ElementKind kind, TextStyle style = {})
{
    return Element{name, QRectF(x, y, w, 0), std::move(kind), std::move(style)};
}
} // namespace

Template gridLayout(GridOptions options)
{
    Template t;
    // With no margins and 10 high page header and footer, 80 of the 100 remain for the body:
    // exactly eight 10 high bands, which the pagination tests count on.
    t.page.paper = QSizeF(100, 100);
    t.page.margins = QMarginsF(0, 0, 0, 0);
    t.pageHeader.height = 10;
    t.pageHeader.add(text("title", 0, 0, 0, Label{"PH"}));
    t.pageFooter.height = 10;
    t.pageFooter.add(text("pageText", 0, 0, 60, SystemVariable{SystemValue::PageNumberText}));

    Group lot;
    lot.name = "lot";
    lot.breakField = "LOT";
    // The three options come from the caller, so each pagination test can switch one on its own.
    lot.keepTogether = options.keepTogether;
    lot.reprintHeader = options.reprintHeader;
    lot.newPage = options.newPage;
    lot.header.height = 10;
    lot.header.add(text("lotLabel", 0, 0, 0, Label{"Lot"}));
    lot.header.add(text("lotName", 20, 0, 30, DataText{"LOT"}));
    lot.footer.height = 10;
    lot.footer.add(text("endLabel", 0, 0, 0, Label{"End"}));
    lot.footer.add(text("lotCount", 20, 0, 30, Total{"ID", TotalKind::Count, 0}));
    t.groups.push_back(lot);

    t.detail.height = 10;
    t.detail.add(text("id", 0, 0, 30, DataText{"ID"}));
    t.summary.height = 10;
    t.summary.add(text("sumLabel", 0, 0, 0, Label{"Sum"}));
    t.summary.add(text("sum", 20, 0, 30, Total{"N", TotalKind::Sum}));
    return t;
}

MemoryReader gridRows(const std::vector<std::pair<QString, int>>& lots)
{
    std::vector<MemoryReader::Row> rows;
    // Each lot adds `count` rows numbered from 1: {"A", 2} gives (A, A1, 1) and (A, A2, 1). With N
    // always 1, the summary sum equals the row total.
    for (const auto& [name, count] : lots)
        for (int i = 1; i <= count; ++i)
            rows.push_back({name, name + QString::number(i), QVariant(qlonglong(1))});
    return MemoryReader({"LOT", "ID", "N"}, std::move(rows));
}

// Keeps the page's order. The pointers point into page.items, so they are valid only while the
// page lives and is not changed.
std::vector<const TextItem*> textItems(const Page& page)
{
    std::vector<const TextItem*> out;
    for (const Item& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item))
            out.push_back(t);
    return out;
}

// Returns nullptr when no item matches. pageCount feeds late values; the header defaults it to 0.
const TextItem* findText(const Page& page, const QString& text, int pageCount)
{
    for (const TextItem* t : textItems(page))
        if (resolveText(*t, page.number, pageCount) == text)
            return t;
    return nullptr;
}

std::vector<QStringList> pageLines(const std::vector<PagePtr>& pages)
{
    std::vector<QStringList> out;
    for (const PagePtr& page : pages) {
        // Texts by their top (to a hundredth of a millimetre), then left to right.
        std::map<long, std::vector<const TextItem*>> byTop;
        for (const TextItem* t : textItems(*page))
            byTop[std::lround(t->box.top() * 100)].push_back(t);
        QStringList lines;
        for (auto& [top, items] : byTop) {
            std::sort(items.begin(), items.end(),
                      [](const TextItem* a, const TextItem* b) { return a->box.left() < b->box.left(); });
            QStringList words;
            for (const TextItem* t : items)
                words << resolveText(*t, page->number, static_cast<int>(pages.size()));
            lines << words.join(QLatin1Char(' '));
        }
        out.push_back(lines);
    }
    return out;
}

// Must stay in the same order as the values sampleRows puts in each row.
QStringList sampleFields() { return {"LOT_ID", "LOT_NAME", "SEQ", "LABEL", "CREATED", "WEIGHT", "NOTE"}; }

Template sampleLayout()
{
    const TextStyle detail{FontStyle{"Arial", 7}};
    TextStyle detailRight = detail;
    detailRight.alignment = Qt::AlignRight;
    const TextStyle bold7{FontStyle{"Arial", 7, true}};
    TextStyle bold7Right = bold7;
    bold7Right.alignment = Qt::AlignRight;
    const TextStyle bold9{FontStyle{"Arial", 9, true}};
    TextStyle title{FontStyle{"Arial", 14, true}};
    title.alignment = Qt::AlignRight;
    const double width = 197.3;

    Template t;
    t.documentName = "Sample control";
    t.pageHeader.height = 20;
    t.pageHeader.add({"logoBox", QRectF(0.3, 0.3, 42.1, 11), Shape{QColor(215, 215, 215), QColor()}});
    t.pageHeader.add({"title", QRectF(118.8, 5.0, 78.8, 0), Label{"Controle de Amostras"}, title});
    t.pageHeader.add({"line1", QRectF(0, 12, width, 0), Line{}});
    t.pageHeader.add({"onlyOpen", QRectF(145.0, 12.5, 3.7, 4.2), CheckBox{true}});
    t.pageHeader.add({"seqTitle", QRectF(0, 14, 12.4, 0), Label{"Sequência"}, bold7Right});
    t.pageHeader.add({"labelTitle", QRectF(13.2, 14, 23.6, 0), Label{"Etiqueta"}, bold7});
    t.pageHeader.add({"createdTitle", QRectF(41.8, 14, 23.8, 0), Label{"Data"}, bold7});
    t.pageHeader.add({"weightTitle", QRectF(86.2, 14, 10.3, 0), Label{"Peso"}, bold7Right});
    t.pageHeader.add({"line2", QRectF(0, 19, width, 0), Line{}});

    Group lot;
    lot.name = "lot";
    lot.breakField = "LOT_ID";
    lot.outlineField = "LOT_NAME";
    lot.keepTogether = true;
    lot.header.height = 9.3;
    lot.header.add({"lotLabel", QRectF(4.2, 2.9, 0, 0), Label{"Lote:"}, bold9});
    lot.header.add({"lotName", QRectF(13.5, 2.9, 24.1, 0), DataText{"LOT_NAME"}, bold9});
    lot.header.add({"lotLine", QRectF(0, 8.5, width, 0), Line{}});
    lot.footer.height = 6.6;
    lot.footer.add({"footLine", QRectF(0, 0, width, 0), Line{}});
    // Group totals reuse the detail weight pattern and a count pattern. Their third argument is 0
    // here, while the summary totals pass kWholeReport.
    lot.footer.add({"lotCount", QRectF(23.6, 0.5, 12.7, 0), Total{"LABEL", TotalKind::Count, 0, "#,0;-#,0"}, bold7Right});
    lot.footer.add({"lotWeight", QRectF(78.3, 0.5, 18.3, 0), Total{"WEIGHT", TotalKind::Sum, 0, "#,0.000;-#,0.000"}, bold7Right});
    t.groups.push_back(lot);

    t.detail.height = 3.4;
    t.detail.stretch = true;
    t.detail.add({"seq", QRectF(2.1, 0.3, 10.3, 0), DataText{"SEQ"}, detailRight});
    t.detail.add({"label", QRectF(13.2, 0.3, 27.3, 0), DataText{"LABEL"}, detail});
    t.detail.add({"created", QRectF(41.8, 0.3, 23.8, 0), DataText{"CREATED"}, detail});
    t.detail.add({"weight", QRectF(81.2, 0.3, 15.3, 0), DataText{"WEIGHT", "#,0.000;-#,0.000"}, detailRight});
    t.detail.add({"note", QRectF(98.7, 0.3, 40.0, 0), DataText{"NOTE", {}, true, true}, detail});

    t.summary.height = 7.1;
    t.summary.add({"sumLine", QRectF(0, 1.3, width, 0), Line{}});
    t.summary.add({"sumLabel", QRectF(4.2, 2.1, 0, 0), Label{"TOTAL"}, bold7});
    t.summary.add({"allCount", QRectF(23.6, 2.1, 12.7, 0), Total{"LABEL", TotalKind::Count, kWholeReport, "#,0;-#,0"}, bold7Right});
    t.summary.add({"allWeight", QRectF(78.3, 2.1, 18.3, 0), Total{"WEIGHT", TotalKind::Sum, kWholeReport, "#,0.000;-#,0.000"}, bold7Right});

    t.pageFooter.height = 4.2;
    t.pageFooter.add({"footerLine", QRectF(0, 0, width, 0), Line{}});
    t.pageFooter.add({"issued", QRectF(144.5, 0.5, 0, 0), Label{"Emissão"}, detail});
    t.pageFooter.add({"printedAt", QRectF(156.4, 0.5, 22.5, 0), SystemVariable{SystemValue::PrintDateTime}, detail});
    t.pageFooter.add({"pageText", QRectF(183.4, 0.5, 14.3, 0), SystemVariable{SystemValue::PageNumberText}, detailRight});
    return t;
}

MemoryReader sampleRows(int lots, int rowsPerLot)
{
    std::vector<MemoryReader::Row> rows;
    const QDateTime base(QDate(2024, 3, 1), QTime(8, 0));
    for (int lot = 1; lot <= lots; ++lot) {
        for (int seq = 1; seq <= rowsPerLot; ++seq) {
            // Lot 1, sequence 1 weighs 1010.125; lot 1's twenty rows sum to 20 × 1010 + 0.125 ×
            // 210 = 20226.25. The device tests look for both numbers.
            const double weight = 1000.0 + lot * 10 + seq * 0.125;
            // LOT_NAME is "L" plus the lot in four digits (lot 1 → "L0001"). LABEL is "00000",
            // then the lot in three digits, then seq in six (lot 1, seq 2 → "00000001000002").
            // CREATED steps an hour per lot and 61 seconds per row from base, and NOTE stays null.
            rows.push_back({qlonglong(lot), QStringLiteral("L%1").arg(lot, 4, 10, QLatin1Char('0')), qlonglong(seq),
                            QStringLiteral("00000%1%2").arg(lot, 3, 10, QLatin1Char('0')).arg(seq, 6, 10, QLatin1Char('0')),
                            base.addSecs(lot * 3600 + seq * 61), weight, QVariant()});
        }
    }
    return MemoryReader(sampleFields(), std::move(rows));
}

QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that cannot start, crashes or runs past 30 seconds yields an empty string, so callers
    // see no match. A nonzero exit code still returns whatever was printed.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace report::test
