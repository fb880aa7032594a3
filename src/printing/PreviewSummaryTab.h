#pragma once
#include "platform/report/RowObserver.h"
#include <QScrollArea>
#include <vector>

class QTabWidget;
namespace report { class Viewer; }

namespace printing {

class PreviewSummaryCanvas;

// The "Resumo" tab of the preview's side panel: the summary the report made with its pages
// (figures and control charts, drawn by the report engine as on paper), shown once every page
// is made and only for a report that makes one. A click on a chart's point turns the viewer to
// its lot's page, with the lot's header at the top.
class PreviewSummaryTab : public QScrollArea {
    Q_OBJECT
public:
    PreviewSummaryTab(report::Viewer& viewer, QTabWidget& tabs);

    // How wide the summary is laid out, in millimetres; it is drawn to the column's width.
    static constexpr double kSheetWidthMm = 90.0;

    // Where each lot of the report starts, in report order: its page and height on it.
    struct Place {
        int page = 0;
        double y = 0.0;
    };
    const std::vector<Place>& lotPlaces() const { return places_; }
    const report::SummarySheet& sheet() const { return sheet_; }
    // Turns the viewer to the lot behind the point at `mm` on the sheet; false when none is there.
    bool choose(QPointF mm);
    // The sheet point drawn at `pixel` of the canvas.
    QPointF sheetPoint(QPoint pixel) const;
    QWidget* canvas() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void pagesMade(int count);
    void showIfComplete();

    report::Viewer& viewer_;
    QTabWidget& tabs_;
    PreviewSummaryCanvas* canvas_;
    report::SummarySheet sheet_;
    std::vector<Place> places_;
    int read_ = 0;   // pages whose lots are in places_
};

} // namespace printing
