#include "SummaryLayout.h"
#include "ReportColumns.h"
#include "platform/report/ElementBuilders.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/ValueFormatter.h"
#include <algorithm>
#include <iterator>
#include <type_traits>
#include <variant>

namespace r212 {
namespace {

using report::Item;
using report::LineItem;
using report::RectItem;
using report::TextItem;

constexpr double kRow = 3.4;
constexpr double kChartHeight = 52.0;
constexpr double kBlockGap = 5.0;
constexpr double kPaperWidth = 210.0;
constexpr double kPaperHeight = 297.0;
constexpr double kMargin = 6.35;
constexpr double kHeaderHeight = 16.0;
constexpr double kFooterHeight = 4.2;

TextItem text(double x, double top, double width, const QString& words, const report::FontStyle& font,
              Qt::Alignment alignment = Qt::AlignLeft, const QColor& color = Qt::black)
{
    return TextItem{QRectF(x, top, width, kRow), words, font, color, alignment, report::LateText::None};
}

LineItem line(double x, double top, double width)
{
    return LineItem{{x, top}, {x + width, top}, 0.75, Qt::black};
}

QString weight(double v, const report::FormatSettings& f) { return report::formatNumber(v, kWeightFormat, f); }
QString count(qlonglong v, const report::FormatSettings& f) { return report::formatNumber(v, kCountFormat, f); }

} // namespace

SummaryBlock productBlock(const ProductFigures& p, double widthMm, double top, const report::FormatSettings& f)
{
    SummaryBlock block;
    auto& out = block.items;
    const report::FontStyle heading = report::arial(9, true);
    const report::FontStyle labels = report::arial(7, true);
    const report::FontStyle values = report::arial(7);
    double y = top;
    out.push_back(TextItem{QRectF(0, y, 16, 4.2), QStringLiteral("Produto:"), heading, Qt::black, Qt::AlignLeft,
                           report::LateText::None});
    out.push_back(TextItem{QRectF(16, y, widthMm - 16, 4.2),
                           // The description often begins with the code already.
                           p.code.isEmpty() || p.description.startsWith(p.code)
                               ? p.description
                               : QStringLiteral("%1 - %2").arg(p.code, p.description),
                           heading, Qt::black, Qt::AlignLeft, report::LateText::None});
    y += 4.8;
    out.push_back(line(0, y, widthMm));
    y += 0.8;

    // Three columns of label and value on a page; one in a narrow column beside the preview.
    const int columns = widthMm >= 150.0 ? 3 : 1;
    const double column = widthMm / columns;
    const double labelWidth = 30.0;
    const double valueWidth = std::min(column - labelWidth - 4.0, 30.0);
    const std::pair<QString, QString> figures[] = {
        {QStringLiteral("Amostras:"), count(p.samples, f)},
        {QStringLiteral("Coletadas:"), count(p.collected, f)},
        {QStringLiteral("Não coletadas:"), count(p.uncollected(), f)},
        {QStringLiteral("Lotes:"), count(static_cast<qlonglong>(p.lots.size()), f)},
        {QStringLiteral("Peso líquido total:"), weight(p.netWeight, f)},
        {QStringLiteral("Peso entrada total:"), weight(p.inputWeight, f)},
        {QStringLiteral("Diferença total:"), weight(p.difference, f)},
        {QStringLiteral("Lotes fora dos limites:"), count(p.lotsBeyondLimits(), f)},
        {QStringLiteral("Média da diferença:"), weight(p.meanDifference, f)},
        {QStringLiteral("Desvio padrão:"), weight(p.stdDevDifference, f)},
        {QStringLiteral("Maior diferença:"), weight(p.largestDifference, f)},
        {QStringLiteral("Etiqueta:"), p.largestLabel},
        {QStringLiteral("Lote:"), p.largestLot},
    };
    const int kFigures = static_cast<int>(std::size(figures));
    const int rows = (kFigures + columns - 1) / columns;
    for (int i = 0; i < kFigures; ++i) {
        // Down each column in turn; the largest difference's label and lot close the last.
        const int c = columns == 1 ? 0 : std::min(i / 4, 2);
        const int r = columns == 1 ? i : i - 4 * c;
        const double x = c * column;
        const auto& [label, value] = figures[i];
        out.push_back(text(x, y + r * kRow, labelWidth, label, labels));
        // The label and the lot are texts: they read from the left.
        const bool isText = i >= 11;
        out.push_back(text(x + labelWidth, y + r * kRow, isText ? column - labelWidth : valueWidth, value, values,
                           isText ? Qt::AlignLeft : Qt::AlignRight));
    }
    y += (columns == 1 ? rows : 5) * kRow + 1.0;

    out.push_back(text(0, y, widthMm,
                       columns == 1 ? QStringLiteral("Média da diferença por lote")
                                    : QStringLiteral("Gráfico de controle: média da diferença por lote, na ordem do "
                                                     "relatório (LC: média do produto; LSC e LIC: 3 desvios padrão "
                                                     "das médias dos lotes)"),
                       report::arial(7, false, true)));
    y += kRow + 0.6;
    const report::ControlChartData chart = p.chart();
    report::ControlChartDrawing drawing = report::drawControlChart(chart, QRectF(0, y, widthMm, kChartHeight), kWeightFormat, f);
    out.insert(out.end(), std::make_move_iterator(drawing.items.begin()), std::make_move_iterator(drawing.items.end()));
    for (const report::ControlChartDrawing::Spot& spot : drawing.spots) {
        if (spot.point >= p.lots.size())
            continue;
        const ProductFigures::Lot& lot = p.lots[spot.point];
        block.spots.push_back({spot.box, lot.group,
                               QStringLiteral("Lote %1: %2 amostra(s), média da diferença %3")
                                   .arg(lot.number, count(lot.samples, f), weight(lot.meanDifference, f))});
    }
    y += kChartHeight + kBlockGap;
    block.height = y - top;
    return block;
}

SummaryBlock emptySummaryBlock(double widthMm, double top)
{
    SummaryBlock block;
    block.items.push_back(text(0, top, widthMm, QStringLiteral("Nenhuma amostra no relatório."), report::arial(9, true)));
    block.height = 6.0;
    return block;
}

namespace {

// Moves a block's items right by the page's margin (blocks are laid out from x 0).
void shiftRight(std::vector<Item>& items, double dx)
{
    for (Item& item : items)
        std::visit(
            [dx](auto& i) {
                using T = std::decay_t<decltype(i)>;
                if constexpr (std::is_same_v<T, LineItem>) {
                    i.from.rx() += dx;
                    i.to.rx() += dx;
                } else if constexpr (std::is_same_v<T, RectItem>) {
                    i.rect.translate(dx, 0);
                } else if constexpr (std::is_same_v<T, report::ImageItem>) {
                    i.target.translate(dx, 0);
                    i.clip.translate(dx, 0);
                } else {
                    i.box.translate(dx, 0);
                }
            },
            item);
}

struct PageMaker {
    const SampleSummary& summary;
    const SummaryPagesSetup& setup;
    std::vector<report::PagePtr> pages;
    std::shared_ptr<report::Page> page;
    double y = 0.0;

    double width() const { return kPaperWidth - 2 * kMargin; }
    double bodyBottom() const { return kPaperHeight - kMargin - kFooterHeight; }

    void begin()
    {
        page = std::make_shared<report::Page>();
        page->number = setup.firstPageNumber + static_cast<int>(pages.size());
        page->size = QSizeF(kPaperWidth, kPaperHeight);
        page->margins = QMarginsF(kMargin, kMargin, kMargin, kMargin);
        page->outlineAtRoot = true;
        const double x = kMargin, top = kMargin;
        auto& out = page->items;
        out.push_back(TextItem{QRectF(x, top + 1.0, 90, 5.0), QStringLiteral("Resumo por Produto"),
                               report::arial(12, true), Qt::black, Qt::AlignLeft, report::LateText::None});
        out.push_back(TextItem{QRectF(x + 118.8, top + 1.0, 78.8, 5.6), QStringLiteral("Controle de Amostras Produção"),
                               report::arial(14, true), Qt::black, Qt::AlignRight, report::LateText::None});
        const report::FontStyle filter = report::arial(7, false, true);
        out.push_back(text(x, top + 8.0, 20, QStringLiteral("Linha Produção:"), filter));
        out.push_back(text(x + 21, top + 8.0, 100, summary.lineText(), filter));
        out.push_back(text(x, top + 11.4, 20, QStringLiteral("Data Produção"), filter));
        out.push_back(text(x + 21, top + 11.4, 100, summary.dateText(), filter));
        out.push_back(RectItem{QRectF(x + 183.4, top + 9.6, 14.3, 5.0), QColor(215, 215, 215), QColor(), 0.0});
        out.push_back(TextItem{QRectF(x + 186.5, top + 10.1, 11, 4.2), QStringLiteral("R212"), report::arial(10, true),
                               Qt::black, Qt::AlignLeft, report::LateText::None});
        out.push_back(line(x, top + kHeaderHeight - 0.6, width()));
        y = top + kHeaderHeight + 1.0;
        if (pages.empty())
            page->outline.push_back({QStringLiteral("Resumo"), 0, kMargin});
    }

    void finish()
    {
        const double x = kMargin, top = bodyBottom();
        const report::FontStyle font = report::arial(7);
        auto& out = page->items;
        out.push_back(line(x, top, width()));
        out.push_back(text(x + 0.3, top + 0.5, 40, QStringLiteral("TERVALIA Software"), font));
        out.push_back(text(x + 76.2, top + 0.8, 12, QStringLiteral("Usuário:"), font));
        out.push_back(text(x + 87.6, top + 0.8, 26.7, summary.userText(), font));
        out.push_back(text(x + 144.5, top + 0.5, 12, QStringLiteral("Emissão"), font));
        out.push_back(text(x + 156.4, top + 0.5, 22.5, report::formatValue(setup.printedAt, {}, setup.formats), font));
        out.push_back(TextItem{QRectF(x + 183.4, top + 0.5, 14.3, kRow), QString(), font, Qt::black, Qt::AlignRight,
                               report::LateText::PageOfPages});
        pages.push_back(std::move(page));
    }

    void place(SummaryBlock block, const QString& outline)
    {
        if (y + block.height - kBlockGap > bodyBottom() && y > kMargin + kHeaderHeight + 1.5) {
            finish();
            begin();
        }
        // Blocks are laid out from 0; they go down to y and right to the margin.
        for (Item& item : block.items)
            report::translate(item, y);
        shiftRight(block.items, kMargin);
        if (!outline.isEmpty())
            page->outline.push_back({outline, 1, y});
        page->items.insert(page->items.end(), std::make_move_iterator(block.items.begin()),
                           std::make_move_iterator(block.items.end()));
        y += block.height;
    }
};

} // namespace

std::vector<report::PagePtr> summaryPages(const SampleSummary& summary, const SummaryPagesSetup& setup)
{
    PageMaker maker{summary, setup, {}, {}, 0.0};
    maker.begin();
    if (summary.products().empty())
        maker.place(emptySummaryBlock(maker.width(), 0.0), {});
    for (const ProductFigures& p : summary.products())
        maker.place(productBlock(p, maker.width(), 0.0, setup.formats), p.description);
    maker.finish();
    return std::move(maker.pages);
}

} // namespace r212
