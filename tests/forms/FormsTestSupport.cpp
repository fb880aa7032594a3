/*
 * Test helpers for the numeric edit tests. LocaleScope switches the process's default locale and
 * restores it when it goes out of scope, and localized() turns a comma-written table text into its
 * point form. BeepCounter counts beeps through the one beep hook for as long as it lives.
 * FormWindow builds a shown, active window holding a numeric edit followed by a plain edit.
 * typeKeys() and setEditPicture() let table rows state the keys typed and the starting text and
 * caret as short strings.
 */
#include "FormsTestSupport.h"
#include "platform/ui/Beep.h"
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>

namespace formstest {

const char* separatorName(Separator s) { return s == Separator::Comma ? "Comma" : "Point"; }

// saved_ is default-constructed before this body runs, so it holds the default locale from before
// the switch, and the destructor puts that one back.
LocaleScope::LocaleScope(Separator s)
{
    QLocale::setDefault(s == Separator::Comma ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                              : QLocale(QLocale::English, QLocale::UnitedStates));
}

LocaleScope::~LocaleScope() { QLocale::setDefault(saved_); }

// The two separators are swapped in one pass, so they never collide. Under Point, "1.234,5"
// becomes "1,234.5". Under Comma the text is returned as it stands.
QString localized(const QString& commaText, Separator s)
{
    if (s == Separator::Comma)
        return commaText;
    QString out = commaText;
    for (QChar& c : out) {
        if (c == u',')
            c = u'.';
        else if (c == u'.')
            c = u',';
    }
    return out;
}

// The hook is a single slot. A second live counter takes it over, and the first one's destructor
// then clears it for both.
BeepCounter::BeepCounter() { ui::setBeepHook([this] { ++count_; }); }
BeepCounter::~BeepCounter() { ui::setBeepHook({}); }

// The two edits are created without a parent. The layout reparents them into window, and the
// window then owns them.
FormWindow::FormWindow()
    : edit(new forms::TNumEdit)
    , next(new QLineEdit)
{
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(next);
    window.resize(240, 90);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        ADD_FAILURE() << "test window did not become active";
}

// Each '{' needs a matching '}'. A "^" token takes an upper-case letter and sends that letter with
// Ctrl: "{^C}" gives Key_A + ('C' - 'A'), which is Key_C, with ControlModifier. An unknown token
// records a failure and the remaining keys are still typed.
void typeKeys(QWidget* w, const QString& keys)
{
    static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named = {
        {"BS", {Qt::Key_Backspace, Qt::NoModifier}}, {"Enter", {Qt::Key_Return, Qt::NoModifier}},
        {"Esc", {Qt::Key_Escape, Qt::NoModifier}},   {"Home", {Qt::Key_Home, Qt::NoModifier}},
        {"End", {Qt::Key_End, Qt::NoModifier}},      {"Left", {Qt::Key_Left, Qt::NoModifier}},
        {"F3", {Qt::Key_F3, Qt::NoModifier}},        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] != u'{') {
            QTest::keyClick(w, keys[i].toLatin1());
            continue;
        }
        // i jumps to the closing brace, so the loop's ++i resumes at the character after the
        // token.
        const qsizetype close = keys.indexOf(u'}', i);
        const QString token = keys.mid(i + 1, close - i - 1);
        i = close;
        if (token.startsWith(u'^')) {
            QTest::keyClick(w, Qt::Key(Qt::Key_A + (token[1].toLatin1() - 'A')), Qt::ControlModifier);
            continue;
        }
        const auto it = named.find(token);
        if (it == named.end()) {
            ADD_FAILURE() << "unknown key token " << token.toStdString();
            continue;
        }
        QTest::keyClick(w, it->second.first, it->second.second);
    }
}

// Both marks are looked for in the original picture, so a picture uses either '|' or a [..] pair.
// The end index is found only after '[' is removed, so to - from is the selection length. For
// example, "3,[14]" gives from 2, the text "3,14" and a selection of length 2.
void setEditPicture(QLineEdit* edit, QString picture)
{
    const qsizetype caret = picture.indexOf(u'|');
    const qsizetype from = picture.indexOf(u'[');
    picture.remove(u'|');
    picture.remove(u'[');
    const qsizetype to = picture.indexOf(u']');
    picture.remove(u']');
    edit->setText(picture);
    if (from >= 0)
        edit->setSelection(int(from), int(to - from));
    else
        edit->setCursorPosition(caret >= 0 ? int(caret) : int(picture.size()));
}

} // namespace formstest
