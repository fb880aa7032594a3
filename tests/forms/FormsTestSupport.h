#pragma once
#include "forms/NumEdit.h"
#include <QLineEdit>
#include <QLocale>
#include <QString>
#include <QWidget>

namespace formstest {

// The two decimal separators every number test runs under.
enum class Separator { Comma, Point };
const char* separatorName(Separator s);

// Pins the process's default locale for one test.
class LocaleScope {
public:
    explicit LocaleScope(Separator s);
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale saved_;
};

// Number texts are written in the tables with ',' as decimal and '.' as thousands
// separator; under the point locale the two swap.
QString localized(const QString& commaText, Separator s);

// Counts the beeps while alive.
class BeepCounter {
public:
    BeepCounter();
    ~BeepCounter();
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;
    int count() const { return count_; }

private:
    int count_ = 0;
};

// A shown, active window holding a numeric edit and a plain edit after it in tab order.
struct FormWindow {
    FormWindow();
    QWidget window;
    forms::TNumEdit* edit;
    QLineEdit* next;
};

// Types keys into a widget. Plain characters are typed as they stand; tokens in
// braces name other keys: {BS} {Enter} {Esc} {Home} {End} {Left} {F3} and Ctrl
// combinations such as {^C}.
void typeKeys(QWidget* w, const QString& keys);

// Sets the text and the caret from a picture: '|' marks the caret, [..] the
// selection; without a mark the caret stands at the end.
void setEditPicture(QLineEdit* edit, QString picture);

} // namespace formstest
