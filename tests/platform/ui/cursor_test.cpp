/*
 * WaitCursor is checked as a scoped guard. The plain form sets the application's override cursor
 * to the wait shape, nested guards keep it until the outer one ends, and unwinding by an exception
 * restores it. The widget form changes only that widget's cursor and gives back an explicit or
 * default one.
 */
#include "platform/ui/WaitCursor.h"
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

Qt::CursorShape screenCursor()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    // With no override the screen is taken to show the arrow.
    return c ? c->shape() : Qt::ArrowCursor;
}

TEST(WaitCursor, TheScreenShowsTheHourglassUntilTheWorkEndsEvenByAnError)
{
    // Starting with no override makes the final check show that every guard gave its cursor back.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        ui::WaitCursor outer;
        EXPECT_EQ(screenCursor(), Qt::WaitCursor);
        {
            ui::WaitCursor inner;
            EXPECT_EQ(screenCursor(), Qt::WaitCursor);
        }
        EXPECT_EQ(screenCursor(), Qt::WaitCursor);   // the outer operation still runs
        throw std::runtime_error("ORA-01013: user requested cancel of current operation");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitCursor, AWidgetGetsBackTheCursorItHad)
{
    struct Case {
        bool explicitCursor;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        QWidget form;
        if (c.explicitCursor)
            form.setCursor(Qt::PointingHandCursor);
        {
            ui::WaitCursor wait(&form, Qt::BusyCursor);
            EXPECT_EQ(form.cursor().shape(), Qt::BusyCursor);
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);   // only the widget changes
        }
        EXPECT_EQ(form.cursor().shape(), c.explicitCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

} // namespace
