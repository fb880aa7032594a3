#pragma once
#include "Generator.h"
#include "PageSink.h"
#include <QObject>
#include <QTimer>
#include <memory>

namespace report {

// Runs a generation for the screen: one page per turn of the event loop, each handed to the
// sink at once, so the viewer shows page 1 and stays responsive while the rest is made.
// No exception leaves it: a failure goes to the sink.
class ScreenJob : public QObject {
    Q_OBJECT
public:
    ScreenJob(std::unique_ptr<Generator> generator, PageSink& sink, QObject* parent = nullptr);
    ~ScreenJob() override;

    void start();
    // Makes every remaining page now.
    void runToEnd();
    void cancel();
    bool running() const { return running_; }

private:
    // Makes one page; false when the job has ended.
    bool makeOne();
    void stop();

    std::unique_ptr<Generator> generator_;
    PageSink& sink_;
    QTimer timer_;
    bool running_ = false;
};

// "1 página", "12 páginas".
QString pageCountText(int pages);

} // namespace report
