// Fonts, QPdfWriter and QPrinter need the application object the host owns in production.
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Creates the one QApplication before any test runs and destroys it after all of them, through
// gtest's global environment hooks.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Uses offscreen only when the caller chose no platform, so tests run without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QApplication keeps referring to argc and argv for its whole lifetime.
        static int argc = 1;
        static char name[] = "platform_report_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
