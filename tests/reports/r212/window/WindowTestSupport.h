#pragma once
#include "../query/ReportDatabase.h"
#include "platform/db/Database.h"
#include "platform/ui/DialogScript.h"
#include "reports/r212/U_RControleAmostra.h"
#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <gtest/gtest.h>

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace r212window {

// Beside the report fixture (line 901, production order 90100 "OP Teste" holding sales order
// 90001 "Pedido Teste", products 990001 and 990002, all on the fixture's day), the window tests
// add what each check must tell apart:
//   production order 90101 "OP Segunda"     line 901, the fixture's day, holds sales order 90004
//   production order 90102 "OP Posterior"   line 901, ten days later, holds sales order 90003
//   production order 90103 "OP Outra Linha" line 1, the fixture's day, holds sales order 90002
//   product 990003, without pre-weighing
inline const QString kNotPreWeighed = QStringLiteral("990003");

// The R212 window on the test plant: logged in as the module leaves the session (company 1),
// the server's clock on the fixture's day, the shared search dialog made, printing asking
// through the message service, and every dialog answered by `script` (an unexpected one fails).
// The window is shown and active when a test starts.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window again, which reads the line list and the server's date anew.
    void reshow();
    // Picks the line by keys in the line box, as the user would.
    void chooseLine(double line);
    // Focuses the field, selects its text and types `text` (an empty text: erases it), without
    // leaving the field.
    static void typeInto(QWidget* field, const QString& text);
    // Types into the field and leaves it with Tab.
    static void enter(QWidget* field, const QString& text);
    static void setCompany(double company);
    // The message boxes shown so far, as "text" lines.
    QStringList messagesShown() const;

    std::unique_ptr<db::Database> database;
    ui::DialogScript script{[](const QString& failure) { ADD_FAILURE() << failure.toStdString(); }};
    std::unique_ptr<TF_RControleAmostra> window;
};

// While it lives, runs `body` once on the first modal window of class T to become active, then
// closes that window if the body left it open (a failure). Create it before the action that
// opens the window.
template <class T>
class OnModal {
public:
    explicit OnModal(std::function<void(T&)> body) : body_(std::move(body))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    bool ran() const { return ran_; }

private:
    void poll()
    {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isActiveWindow())
            return;
        timer_.stop();
        ran_ = true;
        body_(*window);
        if (window->isVisible()) {
            ADD_FAILURE() << "the test left " << window->metaObject()->className() << " open";
            window->reject();
        }
    }

    std::function<void(T&)> body_;
    QTimer timer_;
    bool ran_ = false;
};

// Runs the event loop until `done` holds or ten seconds pass; answers whether it holds.
bool waitUntil(const std::function<bool()>& done);

} // namespace r212window
