#pragma once
#include "platform/report/DisplayList.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PageSink.h"
#include "platform/report/PageStore.h"
#include "platform/report/TextMetrics.h"
#include "PageCache.h"
#include "PageCursor.h"
#include "ScrollBarRef.h"
#include "Zoom.h"
#include <QAbstractScrollArea>
#include <QString>
#include <exception>
#include <memory>
#include <vector>

namespace report {

class Report;
class ScreenJob;

// The screen device of a report: shows one page at a time inside a scroll box, at the zoom in
// force, with page navigation, a status text and printing. Pages come in while generation runs
// (one per turn of the event loop), so the first page shows while later ones are still being
// made. Only the part of the page inside the window is drawn; pages drawn once are kept.
// The pages made wait in a page store on disk, so a report of any length holds little memory.
class Viewer : public QAbstractScrollArea, private PageSink {
    Q_OBJECT
public:
    // Empty space around the page, in pixels.
    static constexpr int kPageGap = 30;
    // One step of the scroll bars, in pixels.
    static constexpr int kScrollIncrement = 20;

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    // The report whose pages this viewer makes and shows (not owned; must outlive the viewer
    // or be detached). Attaching stops a running generation and clears the pages.
    void setReport(Report* report);
    Report* report() const { return report_; }

    // Starts generating the attached report into this viewer and returns at once; pages,
    // status and page changes follow as they are made. Throws ReportError when no report is
    // attached, and what the report throws on starting (a template that does not fit its data).
    void generate();
    // Stops generating; the pages made so far stay (printing makes the whole report again).
    void cancelGeneration();
    bool generating() const;
    // Every page is made.
    bool complete() const { return cursor_.complete(); }

    // Navigation. A page not made yet is shown as soon as it is; a page number below 1 shows
    // the first page, one beyond the last the last page.
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int absolutePage);
    // Turns to a page made already and scrolls so that `topMm` (from the paper's top edge)
    // stands at the top of the window, as far as the scroll bar reaches; where a bookmark of
    // the report's outline leads.
    void showPlace(int absolutePage, double topMm);
    // The page shown, 1-based; 0 while there is none.
    int absolutePageNo() const { return cursor_.current(); }
    int pageCount() const { return store_.count(); }
    // A page made so far, read back from the page store (null for a number out of range).
    // Throws ReportError when the store cannot be read.
    PagePtr page(int absolutePage) { return store_.page(absolutePage); }
    // A picture of a page `width` pixels wide, late values as far as known.
    QImage thumbnail(int absolutePage, int width);

    const QString& status() const { return status_; }

    // Prints the report's pages through the printer device, with its print dialog (after making
    // the pages still missing). Returns false when the dialog was cancelled; throws ReportError.
    bool print();
    // Writes the report's pages to a PDF file with the report's title and bookmarks (after
    // making the pages still missing). Throws ReportError.
    void writePdf(const QString& fileName);
    // Makes the pages still missing, at once; afterwards nothing reads the report's data. Throws
    // ReportError when the report could not be made whole.
    void makeAllPages();

    // Text search: shows the next (or previous) text of the report that contains `text`,
    // ignoring letter case, after the match shown or from the page shown; past the last page
    // it goes on from the first. While pages are still being made, a search that reaches the
    // last page made waits for the next ones. Ends in findFinished.
    void find(const QString& text, bool forward = true);
    // Forgets the search and its highlights.
    void clearFind();
    // The match shown: its page (0 when none) and its box on the page, in millimetres.
    int matchPage() const { return find_.matchPage; }
    QRectF matchBox() const { return find_.matchBox; }
    // Whether a search is waiting for pages still to be made.
    bool findPending() const { return find_.pending; }

    const Zoom& zoom() const { return zoom_; }
    ZoomSetting zoomSetting() const { return zoom_.setting; }
    void setZoomSetting(ZoomSetting setting);
    int zoomPercentage() const { return zoom_.percentage; }
    // Also makes the percentage the zoom setting in force.
    void setZoomPercentage(int percentage);
    // The factor the page is drawn at, over its real size.
    double zoomFactor() const { return factor_; }
    // The page shown, in pixels on screen.
    QSize pageSizeOnScreen() const { return pagePixels_; }
    // Where the page shown stands in the viewport, scrolling applied.
    QRect pageRect() const;

    // The scroll box.
    ScrollBarRef verticalBar() const { return ScrollBarRef(verticalScrollBar()); }
    ScrollBarRef horizontalBar() const { return ScrollBarRef(horizontalScrollBar()); }
    int clientHeight() const { return viewport()->height(); }
    int clientWidth() const { return viewport()->width(); }

signals:
    // The page shown changed, or a navigation request was met by the page already shown.
    void pageChanged(int absolutePage);
    void statusTextChanged(const QString& status);
    // Generation stopped with an error; the pages made so far stay.
    void generationFailed(std::exception_ptr error);
    // A page reached the screen.
    void pagePainted(int absolutePage);
    // The pages made so far number `count` (0: the pages were cleared).
    void pagesMade(int count);
    // A search ended: the match is shown, or there is none.
    void findFinished(bool found);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void pageAdded(const PagePtr& page) override;
    void statusChanged(const QString& status) override;
    void finished(int pageCount) override;
    void failed(std::exception_ptr error) override;

    void clearPages();
    void stopJob();
    // After a navigation step: shows the cursor's page when the step showed one.
    void pageShown(bool shown);
    void setZoom(Zoom zoom);
    void setStatus(const QString& status);
    QString pageStatus() const;
    // Recomputes the zoom factor and the scroll ranges for the page shown.
    void relayout();
    const QImage& pageImage(const Page& page);
    // The page shown or asked for, or null when none is, or when it cannot be read back (the
    // status line then says so: painting must not throw).
    PagePtr pageOrNull(int absolutePage);
    double screenDpi() const;
    // The vertical scroll position that puts `topMm` of the page shown at the window's top.
    int scrollPosition(double topMm) const;
    // Goes on with the search from where it stands; see find().
    void continueFind();
    void showMatch(int page, int index, const QRectF& box);
    const std::vector<QRectF>& hitsOn(int page);

    Report* report_ = nullptr;
    std::unique_ptr<ScreenJob> job_;
    // Pages made, on disk; only the few in use are in memory.
    PageStore store_;
    PageCursor cursor_;
    bool failed_ = false;
    bool cancelled_ = false;
    Zoom zoom_;
    double factor_ = 1.0;
    QSize pagePixels_;
    int shownPage_ = 0;   // the page laid out and scrolled for
    bool relayingOut_ = false;
    PageCache cache_;
    PageRenderer renderer_;
    QString status_;

    struct Find {
        QString text;
        bool forward = true;
        int scanPage = 0;       // page being searched
        int scanIndex = -1;     // last hit looked at on it (forward), or first (backward)
        int originPage = 0;     // where the search began, where a wrapped search stops
        int originIndex = -1;
        bool wrapped = false;
        bool pending = false;
        int matchPage = 0;
        int matchIndex = -1;
        QRectF matchBox;
    } find_;
    TextMetrics metrics_;
    int hitsPage_ = 0;          // the page whose hits are held
    QString hitsText_;
    std::vector<QRectF> hits_;
};

} // namespace report
