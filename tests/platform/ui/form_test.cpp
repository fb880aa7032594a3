/*
 * ui::Form is driven in real shown windows, with one parameterized case per kind of control for
 * Enter acting as Tab inside a three-control window. Other tests cover the wheel being ignored by
 * lists and dates without focus, and the grid's column step. They also cover key preview that may
 * swallow a key or throw to the application's exception handler, the controlExited signal with
 * clearActiveControl, and modal and modeless display. Every test builds its own form and relies on
 * the QApplication made by the global test environment.
 */
#include "ScriptedDialogs.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/ErrorText.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModuleApplication.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QComboBox>
#include <QDateEdit>
#include <QWheelEvent>
#include <QVBoxLayout>
#include <functional>

namespace {

// A window of three controls in tab order: before, the control under test, after.
struct Window {
    // The window takes ownership of the control under test; it is shown and waited on until active
    // because key events and focus need an active window, and the focus goes to the middle control
    // last.
    explicit Window(QWidget* middle)
    {
        auto* layout = new QVBoxLayout(&form);
        before = new QLineEdit(&form);
        this->middle = middle;
        middle->setParent(&form);
        after = new QLineEdit(&form);
        after->setObjectName(QStringLiteral("after"));
        layout->addWidget(before);
        layout->addWidget(middle);
        layout->addWidget(after);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        middle->setFocus();
    }

    ui::Form form;
    QLineEdit* before;
    QWidget* middle;
    QLineEdit* after;
};

QTableView* gridOf3x2()
{
    auto* grid = new QTableView;
    // Two rows by three columns, with the model owned by the grid; the current cell starts at row
    // 0, column 0.
    auto* model = new QStandardItemModel(2, 3, grid);
    grid->setModel(model);
    grid->setCurrentIndex(model->index(0, 0));
    return grid;
}

struct EnterCase {
    const char* name;
    std::function<QWidget*()> make;
    bool focusMoves;
    std::function<void(QWidget*)> check;   // the control after Enter
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class EnterAsTabTest : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterAsTabTest, EnterMovesOnExceptInMultiLineTextAndDataGrids)
{
    const EnterCase& c = GetParam();
    Window w(c.make());
    w.form.setEnterAsTab(true);

    QTest::keyClick(w.middle, Qt::Key_Return);

    EXPECT_EQ(QApplication::focusWidget(), c.focusMoves ? static_cast<QWidget*>(w.after) : w.middle);
    c.check(w.middle);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, EnterAsTabTest,
    ::testing::Values(
        EnterCase{"LineEdit",
                  [] {
                      auto* edit = new QLineEdit(QStringLiteral("12"));
                      // If Enter reached the edit its text would change; the check that it stays
                      // 12 shows the form took the key.
                      QObject::connect(edit, &QLineEdit::returnPressed, edit,
                                       [edit] { edit->setText(QStringLiteral("enter reached the edit")); });
                      return edit;
                  },
                  true, [](QWidget* w) { EXPECT_EQ(static_cast<QLineEdit*>(w)->text(), QStringLiteral("12")); }},
        EnterCase{"TextEdit", [] { return new QTextEdit; }, false,
                  [](QWidget* w) { EXPECT_EQ(static_cast<QTextEdit*>(w)->toPlainText(), QStringLiteral("\n")); }},
        EnterCase{"PlainTextEdit", [] { return new QPlainTextEdit; }, false,
                  [](QWidget* w) {
                      // A multi-line editor keeps Enter and inserts a line break.
                      EXPECT_EQ(static_cast<QPlainTextEdit*>(w)->toPlainText(), QStringLiteral("\n"));
                  }},
        EnterCase{"DataGrid",
                  [] {
                      // The grid still receives the Enter: it activates the newly selected cell.
                      QTableView* grid = gridOf3x2();
                      QObject::connect(grid, &QTableView::activated, grid, [grid](const QModelIndex& i) {
                          grid->setProperty("activatedColumn", i.column());
                      });
                      return grid;
                  },
                  false,
                  [](QWidget* w) {
                      // Enter from column 0 moves the current cell to column 1 and activates it
                      // there, while focus stays on the grid.
                      EXPECT_EQ(static_cast<QTableView*>(w)->currentIndex().column(), 1);
                      EXPECT_EQ(w->property("activatedColumn"), QVariant(1));
                  }},
        EnterCase{"GridMarkedAsField",
                  [] {
                      QTableView* grid = gridOf3x2();
                      // Marked this way the grid acts like a field: focus leaves it and its
                      // current column stays at 0.
                      ui::setEnterMovesFocus(grid);
                      return grid;
                  },
                  true,
                  [](QWidget* w) { EXPECT_EQ(static_cast<QTableView*>(w)->currentIndex().column(), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wheel, TurnsOnlyTheListOrDateThatHasTheFocus)
{
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("Linha 1"), QStringLiteral("Linha 2"), QStringLiteral("Linha 3")});
    Window w(box);
    auto* date = new QDateEdit(QDate(2026, 12, 16), &w.form);
    w.form.layout()->addWidget(date);
    const auto wheel = [](QWidget* target) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        // A vertical delta of -120 is one notch of the wheel turned down.
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    w.after->setFocus();
    wheel(box);
    wheel(date);
    // Neither control has focus, so neither value changes and the focus stays on the last edit.
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(date->date(), QDate(2026, 12, 16));
    EXPECT_TRUE(w.after->hasFocus());

    box->setFocus();
    wheel(box);
    // With focus, one notch down moves the list to the next item.
    EXPECT_EQ(box->currentIndex(), 1);
}

TEST(EnterKey, GridColumnMovesRightAndWrapsPastHiddenColumns)
{
    struct Case {
        int from;   // -1: no current cell
        int hidden;   // -1: none
        int expected;
    };
    // From 2 the column wraps to 0; with column 2 hidden, 1 skips to 0; with column 0 hidden, 2
    // wraps past it to 1; no current cell starts at column 0.
    for (const Case c : {Case{0, -1, 1}, Case{1, -1, 2}, Case{2, -1, 0}, Case{1, 2, 0}, Case{2, 0, 1},
                         Case{-1, -1, 0}}) {
        QTableView* grid = gridOf3x2();
        // The grid has no parent, so the unique_ptr deletes it at the end of each case.
        std::unique_ptr<QTableView> owner(grid);
        grid->setCurrentIndex(c.from < 0 ? QModelIndex() : grid->model()->index(1, c.from));
        if (c.hidden >= 0)
            grid->setColumnHidden(c.hidden, true);
        ui::selectNextGridColumn(grid);
        EXPECT_EQ(grid->currentIndex().column(), c.expected) << "from " << c.from << " hidden " << c.hidden;
        // The row never changes; with no current cell it starts at row 0.
        EXPECT_EQ(grid->currentIndex().row(), c.from < 0 ? 0 : 1);
    }
}

TEST(EnterKey, WithoutEnterAsTabTheEditReceivesEnter)
{
    Window w(new QLineEdit);
    QSignalSpy returned(static_cast<QLineEdit*>(w.middle), &QLineEdit::returnPressed);
    QTest::keyClick(w.middle, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.middle);
}

// Sees keys first; swallows "X" and fails on "!".
class PreviewForm : public ui::Form {
public:
    QString seen;

protected:
    // Returning true tells the form the key is handled and must not reach the control.
    bool previewKeyPress(QWidget*, QKeyEvent* event) override
    {
        seen += event->text();
        if (event->text() == QStringLiteral("!"))
            throw std::runtime_error("tecla inválida");
        return event->text() == QStringLiteral("X");
    }
};

TEST(KeyPreview, TheFormSeesEveryKeyFirstAndMaySwallowIt)
{
    // With preview off, previewKeyPress is never called and every key reaches the edit.
    for (bool preview : {true, false}) {
        PreviewForm form;
        auto* edit = new QLineEdit(&form);
        form.setKeyPreview(preview);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        edit->setFocus();

        QTest::keyClicks(edit, QStringLiteral("aXb"));

        EXPECT_EQ(form.seen, preview ? QStringLiteral("aXb") : QString()) << preview;
        EXPECT_EQ(edit->text(), preview ? QStringLiteral("ab") : QStringLiteral("aXb")) << preview;
    }
}

TEST(KeyPreview, AFailingKeyHandlerReachesTheExceptionHandlerAndTheKeyIsDropped)
{
    // Any dialog shown during the test fails it through failTest.
    ui::DialogScript script(failTest());
    ui::ModuleApplication app;
    QStringList errors;
    app.setExceptionHandler([&](const std::exception_ptr& e) { errors << ui::errorText(e); });
    PreviewForm form;
    auto* edit = new QLineEdit(&form);
    form.setKeyPreview(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();

    QTest::keyClicks(edit, QStringLiteral("a!b"));

    EXPECT_EQ(errors, QStringList{QStringLiteral("tecla inválida")});
    // The key whose handler threw is dropped and typing goes on: a and b reach the edit.
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
}

TEST(ControlExit, ReportedWhenTheFocusMovesWithinTheWindowOnly)
{
    ui::Form form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    auto* toolButton = new QPushButton(QStringLiteral("&Visualiza"), &form);
    // A button that takes no focus can be clicked without moving the focus off the field.
    toolButton->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(toolButton);
    QList<QWidget*> exited;
    QObject::connect(&form, &ui::Form::controlExited, [&](QWidget* w) { exited << w; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    first->setFocus();
    // Setting the first focus may already report an exit, so the list starts empty from here.
    exited.clear();

    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(exited, QList<QWidget*>{first});

    // A click on a button that takes no focus leaves the field where it is...
    QTest::mouseClick(toolButton, Qt::LeftButton);
    EXPECT_EQ(exited, QList<QWidget*>{first});
    // ...until the form clears its active control.
    form.clearActiveControl();
    // Tab had moved focus to second, so clearing the active control reports second's exit.
    EXPECT_EQ(exited, (QList<QWidget*>{first, second}));
    EXPECT_EQ(form.activeControl(), nullptr);

    // Another window taking the focus is no exit.
    second->setFocus();
    exited.clear();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Focus leaving for another window reports nothing.
    EXPECT_TRUE(exited.isEmpty());
}

TEST(ControlExit, ClearingTheActiveControlOfAnInactiveWindowStillReportsTheExit)
{
    ui::Form form;
    auto* edit = new QLineEdit(&form);
    edit->setFocus();   // the window is not shown: the focus is only remembered
    ASSERT_EQ(form.activeControl(), edit);
    QSignalSpy exited(&form, &ui::Form::controlExited);

    // The exit is reported even though the window was never shown.
    form.clearActiveControl();

    ASSERT_EQ(exited.count(), 1);
    EXPECT_EQ(exited.front().front().value<QWidget*>(), edit);
    EXPECT_EQ(form.activeControl(), nullptr);
}

TEST(FormDisplay, ModalResultEndsTheDisplayAndClosingAnswersCancel)
{
    struct Case {
        const char* name;
        std::function<void(ui::Form&)> end;
        ui::ModalResult expected;
    };
    const Case cases[] = {
        {"result set", [](ui::Form& f) { f.setModalResult(ui::ModalResult::Yes); }, ui::ModalResult::Yes},
        {"closed", [](ui::Form& f) { f.close(); }, ui::ModalResult::Cancel},
        {"Esc, then OK",
         [](ui::Form& f) {
             QTest::keyClick(&f, Qt::Key_Escape);   // Esc alone does not close the form
             if (f.isVisible())
                 f.setModalResult(ui::ModalResult::Ok);
         },
         ui::ModalResult::Ok},
    };
    for (const Case& c : cases) {
        ui::Form form;
        // A zero timeout runs the ending action from inside the event loop that showModal starts.
        QTimer::singleShot(0, &form, [&] { c.end(form); });
        EXPECT_EQ(form.showModal(), c.expected) << c.name;
        EXPECT_FALSE(form.isVisible()) << c.name;
        EXPECT_EQ(form.modalResult(), c.expected) << c.name;
    }
}

TEST(FormDisplay, ModelessShowingReturnsAtOnceAndReleaseDestroysLater)
{
    // QPointer turns null when the form is deleted, which shows when release actually destroys it.
    QPointer<ui::Form> form = new ui::Form;
    form->showModeless();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->modalResult(), ui::ModalResult::None);

    form->release();
    EXPECT_FALSE(form.isNull());
    // Deferred deletes run only when posted events are processed, so the form survives release
    // until here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

} // namespace
