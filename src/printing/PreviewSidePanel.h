#pragma once
#include <QCache>
#include <QFrame>
#include <QImage>

class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
namespace report { class Viewer; }

namespace printing {

class PreviewSummaryTab;

// The preview's side panel: the report's outline (a node per page, under it its lots) and the
// page thumbnails, filled as the pages are made, in report order. A click turns the viewer to
// the page and brings the lot's header into view, as the PDF's bookmark does. The thumbnail of
// the page shown is highlighted, however the page was reached. Thumbnails are drawn only when
// they come into view, and only the latest few are kept.
class PreviewSidePanel : public QFrame {
    Q_OBJECT
public:
    PreviewSidePanel(report::Viewer& viewer, QWidget* parent = nullptr);

    QTabWidget* PageControl;
    QTreeWidget* TreeLotes;
    QListWidget* ListaPaginas;
    PreviewSummaryTab* TabResumo;   // a tab of its own once a report with a summary is made

    static constexpr int kThumbnailWidth = 110;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pagesMade(int count);
    // Highlights the thumbnail of the page shown.
    void pageShown(int page);
    void drawVisibleThumbnails();
    // Turns to the page with `topMm` (from the paper's top) at the top of the window.
    void chosen(int page, double topMm = 0.0);

    report::Viewer& viewer_;
    int listed_ = 0;   // pages in the tree and the list
    QCache<int, QImage> thumbnails_{160};
};

} // namespace printing
