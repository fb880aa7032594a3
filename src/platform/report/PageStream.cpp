#include "PageStream.h"
#include "Generator.h"
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace report {
namespace {

// Pages made ahead of the drawing side; enough to smooth out uneven pages, few enough that
// memory stays small.
constexpr size_t kPagesAhead = 8;

class PageQueue {
public:
    // Producer side; false once the consumer has stopped.
    bool push(PagePtr page)
    {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return queue_.size() < kPagesAhead || stopped_; });
        if (stopped_)
            return false;
        queue_.push_back(std::move(page));
        ready_.notify_one();
        return true;
    }
    void close(std::exception_ptr error = nullptr)
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        error_ = error;
        ready_.notify_one();
    }
    // Consumer side; null once the producer has closed and every page is taken.
    PagePtr pop()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !queue_.empty() || closed_; });
        if (queue_.empty()) {
            if (error_)
                std::rethrow_exception(error_);
            return {};
        }
        PagePtr page = std::move(queue_.front());
        queue_.pop_front();
        room_.notify_one();
        return page;
    }
    void stop()
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        queue_.clear();
        room_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<PagePtr> queue_;
    bool closed_ = false;
    bool stopped_ = false;
    std::exception_ptr error_;
};

} // namespace

void streamPages(Generator& generator, bool parallel, const std::function<void(const PagePtr&)>& consume)
{
    if (!parallel) {
        while (PagePtr page = generator.next())
            consume(page);
        return;
    }
    PageQueue queue;
    std::thread maker([&] {
        try {
            while (PagePtr page = generator.next())
                if (!queue.push(std::move(page)))
                    break;
            queue.close();
        } catch (...) {
            queue.close(std::current_exception());
        }
    });
    try {
        while (PagePtr page = queue.pop())
            consume(page);
    } catch (...) {
        queue.stop();
        maker.join();
        throw;
    }
    maker.join();
}

} // namespace report
