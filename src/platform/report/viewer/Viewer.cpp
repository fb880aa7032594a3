#include "Viewer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ScreenJob.h"
#include "platform/report/Units.h"
#include "TextHits.h"
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

namespace report {
namespace {

// Pages drawn once and kept, about eight A4 pages at page width on a common screen.
constexpr qsizetype kCacheBudgetBytes = 64 * 1024 * 1024;
// A page larger than this many device pixels (a high zoom) is drawn straight into the window,
// only the part that shows, and not kept.
constexpr qint64 kLargestCachedPixels = 6 * 1024 * 1024;
constexpr int kShadow = 4;

} // namespace

Viewer::Viewer(QWidget* parent)
    : QAbstractScrollArea(parent), cache_(kCacheBudgetBytes)
{
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area around the page in the colour of button shadows, the page in that of windows.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Dark));
    viewport()->setPalette(colours);
    viewport()->setAutoFillBackground(false);
    relayout();
}

Viewer::~Viewer() { stopJob(); }

void Viewer::setReport(Report* report)
{
    stopJob();
    report_ = report;
    clearPages();
}

bool Viewer::generating() const { return job_ && job_->running(); }

void Viewer::generate()
{
    if (!report_)
        throw ReportError(QStringLiteral("Nenhum relatório está ligado à visualização."));
    stopJob();
    clearPages();
    job_ = std::make_unique<ScreenJob>(report_->createGenerator(), static_cast<PageSink&>(*this));
    job_->start();
}

void Viewer::cancelGeneration()
{
    if (!generating())
        return;
    job_->cancel();
    cancelled_ = true;
    cursor_.finished(pageCount());
    setStatus(pageStatus());
}

void Viewer::stopJob()
{
    if (!job_)
        return;
    job_->cancel();
    // The job may be the caller (a page handed over asked for a new generation).
    job_.release()->deleteLater();
}

void Viewer::clearPages()
{
    clearFind();
    store_.clear();
    cursor_.reset();
    shownPage_ = 0;
    failed_ = false;
    cancelled_ = false;
    cache_.clear();
    relayout();
    viewport()->update();
    emit pagesMade(0);
}

// --- pages arriving -----------------------------------------------------------------------

void Viewer::pageAdded(const PagePtr& page)
{
    store_.add(page);
    pageShown(cursor_.pagesMade(pageCount()));
    emit pagesMade(pageCount());
    if (find_.pending)
        continueFind();
}

void Viewer::statusChanged(const QString& status) { setStatus(status); }

void Viewer::finished(int)
{
    const bool shown = cursor_.finished(pageCount());
    setStatus(pageStatus());
    // Late values (the page count) can now be drawn.
    viewport()->update();
    pageShown(shown);
    if (find_.pending)
        continueFind();
}

void Viewer::failed(std::exception_ptr error)
{
    failed_ = true;
    const bool shown = cursor_.finished(pageCount());
    setStatus(QStringLiteral("A geração do relatório foi interrompida por um erro."));
    pageShown(shown);
    if (find_.pending)
        continueFind();
    emit generationFailed(error);
}

// --- navigation ---------------------------------------------------------------------------

void Viewer::firstPage() { pageShown(cursor_.first()); }
void Viewer::priorPage() { pageShown(cursor_.prior()); }
void Viewer::nextPage() { pageShown(cursor_.next()); }
void Viewer::lastPage() { pageShown(cursor_.last()); }
void Viewer::gotoPage(int absolutePage) { pageShown(cursor_.request(absolutePage)); }

void Viewer::pageShown(bool shown)
{
    if (!shown)
        return;
    const int page = cursor_.current();
    relayout();
    // Another page starts at its top; the same page asked for again stays where it is.
    if (page != shownPage_)
        verticalScrollBar()->setValue(0);
    shownPage_ = page;
    viewport()->update();
    if (complete() && !failed_)
        setStatus(pageStatus());
    emit pageChanged(page);
}

QString Viewer::pageStatus() const
{
    if (store_.empty())
        return pageCountText(0);
    return QStringLiteral("Página %1 de %2").arg(cursor_.current()).arg(pageCount());
}

void Viewer::setStatus(const QString& status)
{
    if (status == status_)
        return;
    status_ = status;
    emit statusTextChanged(status_);
}

QImage Viewer::thumbnail(int absolutePage, int width)
{
    if (absolutePage < 1 || absolutePage > pageCount() || width <= 0)
        return {};
    const PagePtr shown = pageOrNull(absolutePage);
    if (!shown)
        return {};
    const Page& page = *shown;
    // Drawn as on a 96 dpi screen, then scaled down to the width asked for.
    constexpr double dpi = 96.0;
    const double dotsPerMm = dpi / units::kMmPerInch;
    const double scale = width / (page.size.width() * dotsPerMm);
    QImage image(QSize(width, std::max(1, qRound(page.size.height() * dotsPerMm * scale))), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000.0));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000.0));
    QPainter painter(&image);
    painter.scale(scale, scale);
    renderer_.draw(painter, page, complete() ? pageCount() : 0);
    painter.end();
    return image;
}

// --- finding text -------------------------------------------------------------------------

void Viewer::clearFind()
{
    find_ = Find{};
    hitsPage_ = 0;
    hits_.clear();
    viewport()->update();
}

const std::vector<QRectF>& Viewer::hitsOn(int page)
{
    if (page != hitsPage_ || find_.text != hitsText_) {
        const PagePtr searched = pageOrNull(page);
        hits_ = searched ? textHits(*searched, find_.text, complete() ? pageCount() : 0, metrics_) : std::vector<QRectF>{};
        hitsPage_ = page;
        hitsText_ = find_.text;
    }
    return hits_;
}

void Viewer::find(const QString& text, bool forward)
{
    if (text.isEmpty()) {
        clearFind();
        return;
    }
    const bool again = text.compare(find_.text, Qt::CaseInsensitive) == 0 && find_.matchPage > 0;
    Find f;
    f.text = text;
    f.forward = forward;
    if (again) {
        f.originPage = find_.matchPage;
        f.originIndex = find_.matchIndex;
        f.matchPage = find_.matchPage;
        f.matchIndex = find_.matchIndex;
        f.matchBox = find_.matchBox;
    } else {
        f.originPage = std::max(1, absolutePageNo());
        // From the top of the page shown going down, from its bottom going up.
        f.originIndex = forward ? -1 : std::numeric_limits<int>::max();
    }
    f.scanPage = f.originPage;
    f.scanIndex = f.originIndex;
    find_ = f;
    continueFind();
}

void Viewer::continueFind()
{
    Find& f = find_;
    f.pending = false;
    const int made = pageCount();
    if (made == 0) {
        f.pending = !complete();
        if (!f.pending)
            emit findFinished(false);
        return;
    }
    // Each page at most twice: once before wrapping and once after.
    for (int steps = 0; steps <= 2 * made + 2; ++steps) {
        const bool atOrigin = f.wrapped && f.scanPage == f.originPage;
        if (f.scanPage >= 1 && f.scanPage <= made) {
            const std::vector<QRectF>& hits = hitsOn(f.scanPage);
            const int count = static_cast<int>(hits.size());
            if (f.forward) {
                const int last = atOrigin ? std::min(f.originIndex, count - 1) : count - 1;
                for (int i = std::max(0, f.scanIndex + 1); i <= last; ++i)
                    return showMatch(f.scanPage, i, hits[static_cast<size_t>(i)]);
            } else {
                const int first = atOrigin ? std::min(f.originIndex, count) : 0;
                for (int i = std::min(f.scanIndex - 1, count - 1); i >= first; --i)
                    return showMatch(f.scanPage, i, hits[static_cast<size_t>(i)]);
            }
            if (atOrigin)
                break;
        }
        if (f.forward) {
            if (f.scanPage >= made) {
                if (!complete()) {
                    // The rest of the report is still being made: go on when the next page comes.
                    f.scanPage = made + 1;
                    f.scanIndex = -1;
                    f.pending = true;
                    return;
                }
                if (f.wrapped)
                    break;
                f.wrapped = true;
                f.scanPage = 1;
            } else {
                ++f.scanPage;
            }
            f.scanIndex = -1;
        } else {
            if (f.scanPage <= 1) {
                if (f.wrapped)
                    break;
                f.wrapped = true;
                f.scanPage = made;
            } else {
                --f.scanPage;
            }
            f.scanIndex = std::numeric_limits<int>::max();
        }
    }
    f.matchPage = 0;
    f.matchIndex = -1;
    f.matchBox = {};
    viewport()->update();
    emit findFinished(false);
}

int Viewer::scrollPosition(double topMm) const
{
    const double dotsPerMm = screenDpi() / units::kMmPerInch * factor_;
    return pageRect().top() + verticalScrollBar()->value() + qRound(topMm * dotsPerMm);
}

void Viewer::showPlace(int absolutePage, double topMm)
{
    gotoPage(absolutePage);
    if (cursor_.current() != absolutePage)
        return;
    verticalScrollBar()->setValue(scrollPosition(topMm));
    viewport()->update();
}

void Viewer::showMatch(int page, int index, const QRectF& box)
{
    find_.matchPage = page;
    find_.matchIndex = index;
    find_.matchBox = box;
    gotoPage(page);
    // The match a third of the way down the window, when the page is taller than the window.
    const int top = scrollPosition(box.top());
    const int bottom = scrollPosition(box.bottom());
    if (top < verticalScrollBar()->value() || bottom > verticalScrollBar()->value() + clientHeight())
        verticalScrollBar()->setValue(top - clientHeight() / 3);
    viewport()->update();
    emit findFinished(true);
}

// --- printing -----------------------------------------------------------------------------

bool Viewer::print()
{
    makeAllPages();
    return report_->printPages(store_);
}

void Viewer::writePdf(const QString& fileName)
{
    makeAllPages();
    report_->writePdfPages(store_, fileName);
}

void Viewer::makeAllPages()
{
    if (!report_)
        throw ReportError(QStringLiteral("Nenhum relatório está ligado à visualização."));
    // Pages of a generation that was stopped are only a part of the report: make them all.
    if (!job_ || cancelled_)
        generate();
    if (generating())
        job_->runToEnd();
    // A report cut short by an error would print as if it were whole.
    if (failed_)
        throw ReportError(QStringLiteral("O relatório não foi gerado por completo e não pode ser impresso."));
}

// --- zoom and layout ----------------------------------------------------------------------

void Viewer::setZoomSetting(ZoomSetting setting)
{
    Zoom z = zoom_;
    z.setting = setting;
    setZoom(z);
}

void Viewer::setZoomPercentage(int percentage)
{
    setZoom(Zoom{ZoomSetting::Percentage, std::max(1, percentage)});
}

void Viewer::setZoom(Zoom zoom)
{
    zoom_ = zoom;
    relayout();
    viewport()->update();
}

double Viewer::screenDpi() const { return viewport()->logicalDpiX(); }

void Viewer::relayout()
{
    // Showing or hiding a scroll bar resizes the window, which lays out again; the outer call
    // repeats until the size holds still.
    if (relayingOut_)
        return;
    relayingOut_ = true;
    for (int round = 0; round < 3; ++round) {
        const QSize client = viewport()->size();
        const int current = cursor_.current();
        const PagePtr page = pageOrNull(current);
        QSize content(0, 0);
        if (page) {
            const double dotsPerMm = screenDpi() / units::kMmPerInch;
            const QSizeF real = page->size * dotsPerMm;
            factor_ = report::zoomFactor(zoom_, real, client, kPageGap);
            pagePixels_ = QSize(std::max(1, qRound(real.width() * factor_)), std::max(1, qRound(real.height() * factor_)));
            content = pagePixels_ + QSize(2 * kPageGap, 2 * kPageGap);
        } else {
            factor_ = report::zoomFactor(zoom_, QSizeF(), client, kPageGap);
            pagePixels_ = {};
        }
        horizontalScrollBar()->setPageStep(client.width());
        horizontalScrollBar()->setSingleStep(kScrollIncrement);
        horizontalScrollBar()->setRange(0, std::max(0, content.width() - client.width()));
        verticalScrollBar()->setPageStep(client.height());
        verticalScrollBar()->setSingleStep(kScrollIncrement);
        verticalScrollBar()->setRange(0, std::max(0, content.height() - client.height()));
        if (viewport()->size() == client)
            break;
    }
    relayingOut_ = false;
}

void Viewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void Viewer::scrollContentsBy(int, int) { viewport()->update(); }

QRect Viewer::pageRect() const
{
    const QSize client = viewport()->size();
    const QSize content = pagePixels_ + QSize(2 * kPageGap, 2 * kPageGap);
    // A page smaller than the window stands in its middle.
    const int left = std::max(0, (client.width() - content.width()) / 2) + kPageGap - horizontalScrollBar()->value();
    const int top = std::max(0, (client.height() - content.height()) / 2) + kPageGap - verticalScrollBar()->value();
    return QRect(QPoint(left, top), pagePixels_);
}

// --- painting -----------------------------------------------------------------------------

PagePtr Viewer::pageOrNull(int absolutePage)
{
    if (absolutePage < 1 || absolutePage > pageCount())
        return nullptr;
    try {
        return store_.page(absolutePage);
    } catch (const ReportError& e) {
        setStatus(e.message());
        return nullptr;
    }
}

const QImage& Viewer::pageImage(const Page& page)
{
    const qreal ratio = viewport()->devicePixelRatioF();
    const QSize devicePixels = pagePixels_ * ratio;
    const PageCache::Key key{page.number, devicePixels, complete() ? pageCount() : 0};
    if (const QImage* held = cache_.find(key))
        return *held;
    QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    const int dotsPerMeter = qRound(screenDpi() / units::kMmPerInch * 1000.0);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(viewport()->palette().color(QPalette::Base));
    QPainter painter(&image);
    painter.scale(factor_, factor_);
    renderer_.draw(painter, page, key.pageCount);
    painter.end();
    return cache_.insert(key, std::move(image));
}

void Viewer::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, viewport()->palette().color(QPalette::Window));
    const int current = cursor_.current();
    if (current == 0)
        return;
    const PagePtr shown = pageOrNull(current);
    if (!shown)
        return;
    const Page& page = *shown;
    const QRect paper = pageRect();
    painter.fillRect(paper.translated(kShadow, kShadow), viewport()->palette().color(QPalette::Shadow));

    const QRect visible = paper.intersected(exposed);
    if (!visible.isEmpty()) {
        const qreal ratio = viewport()->devicePixelRatioF();
        const qint64 devicePixels = qint64(pagePixels_.width() * ratio) * qint64(pagePixels_.height() * ratio);
        if (devicePixels <= kLargestCachedPixels) {
            const QImage& image = pageImage(page);
            const QRectF source(QPointF(visible.topLeft() - paper.topLeft()) * ratio, QSizeF(visible.size()) * ratio);
            painter.drawImage(visible, image, source);
        } else {
            painter.save();
            painter.setClipRect(visible);
            painter.fillRect(visible, viewport()->palette().color(QPalette::Base));
            painter.translate(paper.topLeft());
            painter.scale(factor_, factor_);
            renderer_.draw(painter, page, complete() ? pageCount() : 0);
            painter.restore();
        }
    }
    if (!find_.text.isEmpty()) {
        // Every match on the page in light yellow, the one found in orange.
        const double dotsPerMm = screenDpi() / units::kMmPerInch * factor_;
        auto onScreen = [&](const QRectF& mm) {
            return QRectF(paper.left() + mm.left() * dotsPerMm, paper.top() + mm.top() * dotsPerMm,
                          mm.width() * dotsPerMm, mm.height() * dotsPerMm).adjusted(-1, -1, 1, 1);
        };
        const std::vector<QRectF>& hits = hitsOn(current);
        for (size_t i = 0; i < hits.size(); ++i) {
            const bool found = current == find_.matchPage && static_cast<int>(i) == find_.matchIndex;
            painter.fillRect(onScreen(hits[i]), found ? QColor(255, 140, 0, 110) : QColor(255, 230, 0, 90));
        }
    }
    painter.setPen(viewport()->palette().color(QPalette::Shadow));
    painter.drawRect(paper.adjusted(0, 0, -1, -1));
    painter.end();
    emit pagePainted(current);
}

} // namespace report
