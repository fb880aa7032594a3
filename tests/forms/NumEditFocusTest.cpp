// Entering and leaving the numeric edit, the range check, the first click, and the
// formatted painting while the field does not have the focus.
#include "FormsTestSupport.h"
#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace formstest;

namespace {

// Each row gives the bounds, the text to leave with, and whether Tab moves on. Min and max both
// zero means no range check. A zero bound alone still counts, so min 1 with max 0 rejects every
// value.
struct RangeCase {
    const char* name;
    double min;
    double max;
    const char* text;
    bool leaves;
};

const RangeCase rangeCases[] = {
    {"NoBoundsAnyValueLeaves", 0, 0, "-99999", true},
    {"InsideLeaves", 1, 10, "5", true},
    {"OnBoundsLeave", 1, 10, "10", true},
    {"AboveMaxStays", 1, 10, "11", false},
    {"BelowMinStays", 1, 10, "0", false},
    {"ZeroMinStillApplies", 0, 10, "-1", false},
    {"ZeroMaxStillApplies", 1, 0, "5", false},
    {"MinAboveMaxNothingLeaves", 1, 0, "0", false},
};

// Each range row runs twice, once with an outOfRange receiver connected and once with none.
class NumEditRange : public ::testing::TestWithParam<std::tuple<RangeCase, bool>> {};

TEST_P(NumEditRange, LeavingChecksTheRange)
{
    const auto& [c, hasReceiver] = GetParam();
    LocaleScope locale(Separator::Comma);
    FormWindow form;
    form.edit->setDecimals(0);
    form.edit->setMinValue(c.min);
    form.edit->setMaxValue(c.max);
    form.edit->setFocus();
    form.edit->setText(c.text);
    // The spies are created after the focus and text are set, so only the signals caused by the
    // Tab are counted.
    QSignalSpy exited(form.edit, &forms::TNumEdit::exited);
    QSignalSpy entered(form.edit, &forms::TNumEdit::entered);
    int notified = 0;
    if (hasReceiver)
        QObject::connect(form.edit, &forms::TNumEdit::outOfRange, [&] { ++notified; });

    // The counter is created just before the Tab, so only beeps caused by leaving are counted.
    BeepCounter beeps;
    typeKeys(form.edit, "{Tab}");

    // The text is never rewritten, whether the field is left or kept.
    EXPECT_EQ(form.edit->text(), c.text);
    if (c.leaves) {
        EXPECT_TRUE(form.next->hasFocus());
        EXPECT_EQ(exited.count(), 1);
        EXPECT_EQ(notified + beeps.count(), 0);
        return;
    }
    // A rejected value keeps the focus in the field with the whole text selected, ready to be
    // typed over.
    EXPECT_TRUE(form.edit->hasFocus());
    EXPECT_EQ(form.edit->selectedText(), c.text);
    EXPECT_EQ(exited.count(), 0);
    EXPECT_EQ(entered.count(), 0) << "taking the focus back is no new entry";
    // A connected receiver replaces the beep: exactly one of the two reactions happens.
    EXPECT_EQ(notified, hasReceiver ? 1 : 0);
    EXPECT_EQ(beeps.count(), hasReceiver ? 0 : 1);
}

// The 8 rows times 2 receiver modes give 16 instances, with names such as
// "AboveMaxStays_Notified".
INSTANTIATE_TEST_SUITE_P(Table, NumEditRange,
                         ::testing::Combine(::testing::ValuesIn(rangeCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) ? "_Notified" : "_Beeps");
                         });

// Both fields start at zero, below their minimum of 1. If b took the focus even briefly it would
// check itself and send the focus back, so none of b's signals may fire.
TEST(NumEditFocus, TwoFieldsOutOfRangeDoNotBounceTheFocus)
{
    LocaleScope locale(Separator::Comma);
    QWidget window;
    auto* a = new forms::TNumEdit(&window);
    auto* b = new forms::TNumEdit(&window);
    b->move(0, 40);
    for (auto* e : {a, b}) {
        e->setMinValue(1);
        e->setMaxValue(10);
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    a->setFocus();
    QSignalSpy aOut(a, &forms::TNumEdit::outOfRange);
    QSignalSpy bOut(b, &forms::TNumEdit::outOfRange);
    QSignalSpy bEntered(b, &forms::TNumEdit::entered);
    QSignalSpy bExited(b, &forms::TNumEdit::exited);

    typeKeys(a, "{Tab}");

    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(aOut.count(), 1);
    EXPECT_EQ(bOut.count() + bEntered.count() + bExited.count(), 0);
}

// On the first exit the receiver puts the focus back and sets the value to 0. setValue rewrites
// the text to "0" (0 decimals), and the field selects it. On the second Tab the receiver does
// nothing, so the focus moves on.
TEST(NumEditFocus, ExitReceiverCanKeepTheField)
{
    LocaleScope locale(Separator::Comma);
    FormWindow form;
    form.edit->setDecimals(0);
    form.edit->setFocus();
    form.edit->setText("77");
    QSignalSpy entered(form.edit, &forms::TNumEdit::entered);
    int exits = 0;
    // As a form does with a number it does not find: back to the field, value reset.
    QObject::connect(form.edit, &forms::TNumEdit::exited, [&] {
        if (++exits == 1) {
            form.edit->setFocus();
            form.edit->setValue(0);
        }
    });

    typeKeys(form.edit, "{Tab}");
    ASSERT_TRUE(form.edit->hasFocus());
    EXPECT_EQ(form.edit->selectedText(), "0");
    EXPECT_EQ(entered.count(), 0);

    typeKeys(form.edit, "{Tab}");
    EXPECT_TRUE(form.next->hasFocus());
    EXPECT_EQ(exits, 2) << "the field kept by its receiver was not left a second time";
}

// 0,5 is below the minimum of 1, yet leaving the window and coming back must run no range check
// and no enter or exit.
TEST(NumEditFocus, SwitchingWindowsIsNoLeavingNorEntering)
{
    LocaleScope locale(Separator::Comma);
    FormWindow form;
    form.edit->setMinValue(1);
    form.edit->setMaxValue(10);
    form.edit->setFocus();
    form.edit->setText("0,5");
    QSignalSpy exited(form.edit, &forms::TNumEdit::exited);
    QSignalSpy entered(form.edit, &forms::TNumEdit::entered);
    QSignalSpy outOfRange(form.edit, &forms::TNumEdit::outOfRange);

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form.window));

    EXPECT_TRUE(form.edit->hasFocus());
    EXPECT_EQ(form.edit->text(), "0,5") << "returning to the window rewrote the text";
    EXPECT_EQ(exited.count() + entered.count() + outOfRange.count(), 0);
}

// The text is typed while the field has no focus. Entering rewrites it in fixed form with the
// default two decimals and no grouping, so "1.234,5" becomes "1234,50" ("1234.50" under a point).
TEST(NumEditFocus, EnteringRewritesFixedFormAndSelectsIt)
{
    for (const Separator sep : {Separator::Comma, Separator::Point}) {
        LocaleScope locale(sep);
        FormWindow form;
        form.next->setFocus();
        form.edit->setText(localized("1.234,5", sep));   // pasted or typed before leaving
        QSignalSpy entered(form.edit, &forms::TNumEdit::entered);

        typeKeys(form.next, "{Tab}");

        ASSERT_TRUE(form.edit->hasFocus());
        EXPECT_EQ(form.edit->text(), localized("1234,50", sep));
        EXPECT_EQ(form.edit->selectedText(), form.edit->text());
        EXPECT_EQ(entered.count(), 1);
    }
}

TEST(NumEditFocus, FirstClickSelectsAllNextClickPlacesCaret)
{
    LocaleScope locale(Separator::Comma);
    FormWindow form;
    form.next->setFocus();
    form.edit->setValue(12345);

    // The first click, made while the field has no focus, selects the whole fixed text.
    QTest::mouseClick(form.edit, Qt::LeftButton, {}, QPoint(form.edit->width() / 2, form.edit->height() / 2));
    ASSERT_TRUE(form.edit->hasFocus());
    EXPECT_EQ(form.edit->selectedText(), "12345,00");

    // A second click near the right edge, once the field has the focus, only places the caret and
    // clears the selection.
    QTest::mouseClick(form.edit, Qt::LeftButton, {}, QPoint(form.edit->width() - 4, form.edit->height() / 2));
    EXPECT_FALSE(form.edit->hasSelectedText());
}

TEST(NumEditFocus, FormKeysReachTheFormFirst)
{
    FormWindow form;
    auto* zoom = new QAction(&form.window);
    zoom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    form.window.addAction(zoom);
    QSignalSpy zoomed(zoom, &QAction::triggered);
    QSignalSpy keyDown(form.edit, &forms::TNumEdit::keyDown);
    form.edit->setFocus();
    BeepCounter beeps;

    // Ctrl+Z belongs to the window's action, so the field never receives it. F3 is no window
    // shortcut, so the field gets it through keyDown. Neither key makes the field beep.
    typeKeys(form.edit, "{^Z}{F3}");

    EXPECT_EQ(zoomed.count(), 1);
    QList<int> keys;
    for (const auto& args : keyDown)
        keys << args.at(0).toInt();
    EXPECT_FALSE(keys.contains(int(Qt::Key_Z))) << "the field took the window's shortcut";
    EXPECT_TRUE(keys.contains(int(Qt::Key_F3)));
    EXPECT_EQ(beeps.count(), 0);
}

// Painting while unfocused: where the ink of the shown text lies and what colour it has.
class PaintedField {
public:
    // Only the middle half of the rows is scanned, and 4 pixels are skipped at each side so the
    // frame is left out. Pixels far enough from the Base colour count as ink. The leftmost and
    // rightmost ink columns and the darkest ink pixel are kept.
    explicit PaintedField(const FormWindow& form)
        : image_(form.edit->grab().toImage()),
          background_(form.edit->palette().color(QPalette::Base))
    {
        for (int y = image_.height() / 4; y < 3 * image_.height() / 4; ++y)
            for (int x = 4; x < image_.width() - 4; ++x)
                if (const QColor c = image_.pixelColor(x, y); isInk(c)) {
                    left_ = std::min(left_, x);
                    right_ = std::max(right_, x);
                    if (!ink_.isValid() || c.lightness() < ink_.lightness())
                        ink_ = c;
                }
    }
    bool hasInk() const { return right_ >= 0; }
    int left() const { return left_; }
    int right() const { return right_; }
    int width() const { return image_.width(); }
    QColor darkestInk() const { return ink_; }

private:
    bool isInk(QColor c) const
    {
        // The distance is the sum of the absolute RGB differences, so it ranges from 0 to 765. At
        // 120 or more a pixel counts as ink.
        const int distance = std::abs(c.red() - background_.red())
            + std::abs(c.green() - background_.green()) + std::abs(c.blue() - background_.blue());
        return distance >= 120;
    }

    QImage image_;
    QColor background_;
    QColor ink_;
    // left_ starts far beyond any image width and right_ at -1, so right_ stays negative when no
    // ink is found.
    int left_ = 1 << 20;
    int right_ = -1;
};

TEST(NumEditPaint, UnfocusedShowsFormattedTextAtItsAlignment)
{
    const struct {
        Qt::Alignment alignment;
        const char* name;
    } cases[] = {{Qt::AlignLeft, "left"}, {Qt::AlignRight, "right"}, {Qt::AlignHCenter, "centre"}};
    LocaleScope locale(Separator::Comma);
    for (const auto& c : cases) {
        FormWindow form;
        form.next->setFocus();
        form.edit->setAlignment(c.alignment | Qt::AlignVCenter);
        form.edit->setDecimals(2);
        form.edit->setText("5");   // shown as 5,00
        const PaintedField painted(form);
        ASSERT_TRUE(painted.hasInk()) << c.name;

        const QFontMetrics metrics = form.edit->fontMetrics();
        const int inkWidth = painted.right() - painted.left() + 1;
        // The raw "5" is narrower than "5,0". Ink wider than "5,0" therefore shows that "5,00" was
        // painted rather than the text itself.
        EXPECT_GT(inkWidth, metrics.horizontalAdvance("5,0")) << c.name << ": raw text painted";
        // Left alignment must start the ink in the left quarter and right alignment end it in the
        // right quarter. Centred ink must have its midpoint within 3 pixels of the middle of the
        // field.
        const int centre = (painted.left() + painted.right()) / 2;
        if (c.alignment == Qt::AlignLeft)
            EXPECT_LT(painted.left(), painted.width() / 4) << c.name;
        else if (c.alignment == Qt::AlignRight)
            EXPECT_GT(painted.right(), painted.width() * 3 / 4) << c.name;
        else
            EXPECT_NEAR(centre, painted.width() / 2, 3) << c.name;
        EXPECT_EQ(form.edit->text(), "5") << "painting changed the text";
    }
}

TEST(NumEditPaint, DisabledFieldPaintsGreyText)
{
    LocaleScope locale(Separator::Comma);
    FormWindow form;
    form.next->setFocus();
    form.edit->setValue(8888);
    const QColor enabledInk = PaintedField(form).darkestInk();
    form.edit->setEnabled(false);
    const PaintedField disabled(form);

    ASSERT_TRUE(disabled.hasInk());
    // Disabled ink must be lighter by more than 40 units of lightness than the enabled ink of the
    // same number.
    EXPECT_GT(disabled.darkestInk().lightness(), enabledInk.lightness() + 40);
}

} // namespace
