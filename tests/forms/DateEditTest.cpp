// The date field: typed through its mask, a text that is no real date kept where it was typed
// (never turned into another date), and the calendar.
#include "FormsTestSupport.h"
#include "forms/DateEdit.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace formstest;

namespace {

const QDate kStart(2026, 1, 15);

// A shown, active window: a plain edit, the date field, another plain edit, in tab order.
struct DateWindow {
    DateWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{before, date, after})
            layout->addWidget(w);
        date->setDate(kStart);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Tab into the field, type the keys, Tab out.
    void typeAndLeave(const QString& keys)
    {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        EXPECT_TRUE(date->hasFocus());
        QTest::keyClicks(date, keys);
        QTest::keyClick(date, Qt::Key_Tab);
    }
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    forms::TDateEdit* date = new forms::TDateEdit(&window);
    QLineEdit* after = new QLineEdit(&window);
};

struct TypedCase {
    const char* name;
    const char* keys;
    const char* shown;   // what the field shows afterwards
    QDate date;          // invalid: the field is kept, with the date it had
};

const TypedCase typedCases[] = {
    {"RealDateLeaves", "01022001", "01/02/2001", QDate(2001, 2, 1)},
    {"LeapDayLeaves", "29022024", "29/02/2024", QDate(2024, 2, 29)},
    {"DaySummerTimeBeganLeaves", "04112018", "04/11/2018", QDate(2018, 11, 4)},   // no midnight in the zone
    {"ThirtyFirstOfFebruaryStays", "31022026", "31/02/2026", {}},
    {"LeapDayOfACommonYearStays", "29022026", "29/02/2026", {}},
    {"ThirtyFirstOfAprilStays", "31042026", "31/04/2026", {}},
    {"MonthThirteenStays", "01132026", "01/13/2026", {}},
    {"DayZeroStays", "00012026", "00/01/2026", {}},
    {"YearZeroStays", "01010000", "01/01/0000", {}},
    {"MissingDigitsStay", "0102", "01/02/____", {}},
    {"LettersAreNotTaken", "0a1b02c2001", "01/02/2001", QDate(2001, 2, 1)},
};

class DateTyped : public ::testing::TestWithParam<TypedCase> {};

TEST_P(DateTyped, LeavingKeepsWhatWasTypedUnlessItIsARealDate)
{
    const TypedCase& c = GetParam();
    DateWindow w;
    BeepCounter beeps;
    w.typeAndLeave(QString::fromLatin1(c.keys));

    EXPECT_EQ(w.date->displayText(), QString::fromLatin1(c.shown));
    if (c.date.isValid()) {
        EXPECT_TRUE(w.after->hasFocus());
        EXPECT_EQ(w.date->date(), c.date);
        EXPECT_EQ(beeps.count(), 0);
    } else {
        EXPECT_TRUE(w.date->hasFocus());
        EXPECT_EQ(w.date->date(), kStart);   // the last real date, never a made-up one
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_FALSE(w.date->holdsRealDate());
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, DateTyped, ::testing::ValuesIn(typedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DateEdit, AFieldKeptForAWrongDateIsMendedThenLeft)
{
    DateWindow w;
    BeepCounter beeps;
    w.typeAndLeave(QStringLiteral("31022026"));
    ASSERT_TRUE(w.date->hasFocus());
    // The whole text is selected again: typing starts over at the day.
    EXPECT_EQ(w.date->selectedText(), QStringLiteral("31/02/2026"));
    QTest::keyClicks(w.date, QStringLiteral("28022026"));
    QTest::keyClick(w.date, Qt::Key_Tab);
    EXPECT_TRUE(w.after->hasFocus());
    EXPECT_EQ(w.date->date(), QDate(2026, 2, 28));
    EXPECT_EQ(beeps.count(), 1);
}

TEST(DateEdit, ConfirmingAWrongDateTakesTheFocusBackFromAnywhere)
{
    DateWindow w;
    w.date->setText(QStringLiteral("30/02/2026"));
    w.after->setFocus();
    BeepCounter beeps;
    EXPECT_FALSE(w.date->confirmDate());
    EXPECT_TRUE(w.date->hasFocus());
    EXPECT_EQ(w.date->text(), QStringLiteral("30/02/2026"));
    EXPECT_EQ(beeps.count(), 1);

    w.date->setDate(QDate(2026, 2, 27));
    EXPECT_TRUE(w.date->confirmDate());
    EXPECT_EQ(beeps.count(), 1);
}

// Runs `body` once the calendar pop-up of `date` is shown.
void onCalendar(forms::TDateEdit* date, const std::function<void(QCalendarWidget&)>& body)
{
    QTest::keyClick(date, Qt::Key_F4);
    QCalendarWidget* calendar = date->calendar();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(calendar->window()));
    body(*calendar);
}

TEST(DateEdit, TheCalendarChoosesADateByKeysAndEscLeavesItAlone)
{
    DateWindow w;
    w.date->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    w.date->setFocus();
    onCalendar(w.date, [](QCalendarWidget& calendar) {
        EXPECT_EQ(calendar.selectedDate(), kStart);
        EXPECT_EQ(calendar.locale().monthName(1), QStringLiteral("janeiro"));
        QWidget* grid = QApplication::focusWidget();
        ASSERT_NE(grid, nullptr);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.date->calendar() == nullptr; }));
    EXPECT_EQ(w.date->date(), kStart.addDays(1));
    EXPECT_EQ(w.date->text(), QStringLiteral("16/01/2026"));

    QTest::keyClick(w.date, Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(w.date->calendar(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.date->calendar() == nullptr; }));
    EXPECT_EQ(w.date->date(), kStart.addDays(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.date->hasFocus(); }));
}

TEST(DateEdit, TheCalendarOfAWrongTextOpensOnTheLastRealDate)
{
    DateWindow w;
    w.date->setFocus();
    w.date->setText(QStringLiteral("31/02/2026"));
    onCalendar(w.date, [](QCalendarWidget& calendar) {
        EXPECT_EQ(calendar.selectedDate(), kStart);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
}

} // namespace
