#include "ScreenJob.h"

namespace report {

QString pageCountText(int pages)
{
    return pages == 1 ? QStringLiteral("1 página") : QStringLiteral("%1 páginas").arg(pages);
}

ScreenJob::ScreenJob(std::unique_ptr<Generator> generator, PageSink& sink, QObject* parent)
    : QObject(parent), generator_(std::move(generator)), sink_(sink)
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { makeOne(); });
}

ScreenJob::~ScreenJob() = default;

void ScreenJob::start()
{
    running_ = true;
    try {
        sink_.statusChanged(QStringLiteral("Gerando página 1..."));
    } catch (...) {
        stop();
        return;
    }
    timer_.start();
}

void ScreenJob::runToEnd()
{
    running_ = true;
    while (makeOne()) {
    }
}

void ScreenJob::cancel() { stop(); }

void ScreenJob::stop()
{
    timer_.stop();
    running_ = false;
}

bool ScreenJob::makeOne()
{
    if (!running_)
        return false;
    try {
        // The sink keeps what it needs; the generator keeps nothing.
        if (const PagePtr page = generator_->next()) {
            sink_.pageAdded(page);
            if (running_)
                sink_.statusChanged(QStringLiteral("Gerando página %1...").arg(page->number + 1));
            return running_;
        }
        stop();
        const int count = generator_->pagesMade();
        sink_.statusChanged(pageCountText(count));
        sink_.finished(count);
    } catch (...) {
        stop();
        try {
            sink_.failed(std::current_exception());
        } catch (...) {
            // The sink's own failure has nowhere left to go; the event loop must not see it.
        }
    }
    return false;
}

} // namespace report
