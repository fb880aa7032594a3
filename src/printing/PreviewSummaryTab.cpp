#include "PreviewSummaryTab.h"
#include "platform/report/Report.h"
#include "platform/report/Units.h"
#include "platform/report/viewer/Viewer.h"
#include "platform/ui/Guard.h"
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <QToolTip>
#include <algorithm>

namespace printing {

// Draws the sheet through the report's own renderer, scaled to the column's width.
class PreviewSummaryCanvas : public QWidget {
public:
    explicit PreviewSummaryCanvas(PreviewSummaryTab& tab) : QWidget(&tab), tab_(tab)
    {
        setObjectName(QStringLiteral("CanvasResumo"));
        setMouseTracking(true);
    }

    // Pixels per millimetre at the width shown.
    double scale() const
    {
        const double width = tab_.sheet().size.width();
        return width > 0 ? this->width() / width : 1.0;
    }

    void fit(int width)
    {
        const QSizeF size = tab_.sheet().size;
        const int height = size.width() > 0 ? qRound(size.height() * width / size.width()) : 0;
        setFixedSize(width, std::max(height, 1));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        report::Page page;
        page.size = tab_.sheet().size;
        page.items = tab_.sheet().items;
        // The renderer maps millimetres by the device's dots per inch; the scale on top
        // makes the sheet as wide as the column.
        const double dotsPerMm = logicalDpiX() / report::units::kMmPerInch;
        painter.scale(scale() / dotsPerMm, scale() / dotsPerMm);
        renderer_.draw(painter, page, 0);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            ui::guarded([&] { tab_.choose(tab_.sheetPoint(event->position().toPoint())); });
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const QPointF mm = tab_.sheetPoint(help->pos());
            for (const auto& spot : tab_.sheet().spots)
                if (spot.box.contains(mm)) {
                    QToolTip::showText(help->globalPos(), spot.tip, this);
                    return true;
                }
            QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    PreviewSummaryTab& tab_;
    report::PageRenderer renderer_;
};

PreviewSummaryTab::PreviewSummaryTab(report::Viewer& viewer, QTabWidget& tabs)
    : QScrollArea(&tabs), viewer_(viewer), tabs_(tabs)
{
    setObjectName(QStringLiteral("PanelResumo"));
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wide enough to read the figures at a glance.
    setMinimumWidth(330);
    canvas_ = new PreviewSummaryCanvas(*this);
    setWidget(canvas_);
    hide();
    connect(&viewer_, &report::Viewer::pagesMade, this, [this](int count) { pagesMade(count); });
    // The last page made changes the status and shows a page; either may come last.
    connect(&viewer_, &report::Viewer::statusTextChanged, this, ui::guard([this] { showIfComplete(); }));
    connect(&viewer_, &report::Viewer::pageChanged, this, ui::guard([this] { showIfComplete(); }));
}

QWidget* PreviewSummaryTab::canvas() const { return canvas_; }

void PreviewSummaryTab::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The sheet is drawn as wide as the column, whatever width the panel takes.
    canvas_->fit(viewport()->width());
}

void PreviewSummaryTab::pagesMade(int count)
{
    if (count < read_ || count == 0) {
        // The pages were cleared: a new generation, a new summary.
        places_.clear();
        read_ = 0;
        sheet_ = {};
        const int at = tabs_.indexOf(this);
        if (at >= 0)
            tabs_.removeTab(at);
    }
    for (; read_ < count && read_ < viewer_.pageCount(); ++read_) {
        const report::PagePtr page = viewer_.page(read_ + 1);
        if (!page)
            continue;
        for (const report::OutlineEntry& entry : page->outline)
            if (entry.level == 0)
                places_.push_back({page->number, entry.y});
    }
}

void PreviewSummaryTab::showIfComplete()
{
    const report::Report* report = viewer_.report();
    report::ReportSummary* summary = report ? report->summary() : nullptr;
    if (!summary || !viewer_.complete() || viewer_.generating() || !summary->complete()
        || tabs_.indexOf(this) >= 0)
        return;
    sheet_ = summary->sheet(kSheetWidthMm, report->formatSettings());
    canvas_->fit(std::max(viewport()->width(), minimumWidth() - 20));
    tabs_.addTab(this, summary->caption());
    canvas_->update();
}

QPointF PreviewSummaryTab::sheetPoint(QPoint pixel) const
{
    const double scale = canvas_->scale();
    return QPointF(pixel.x() / scale, pixel.y() / scale);
}

bool PreviewSummaryTab::choose(QPointF mm)
{
    for (const report::SummarySheet::Spot& spot : sheet_.spots) {
        if (!spot.box.contains(mm) || spot.group < 0 || static_cast<size_t>(spot.group) >= places_.size())
            continue;
        const Place& place = places_[static_cast<size_t>(spot.group)];
        viewer_.showPlace(place.page, place.y);
        return true;
    }
    return false;
}

} // namespace printing
