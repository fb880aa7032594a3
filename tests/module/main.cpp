#include <QApplication>
#include <gtest/gtest.h>

// The host owns the QApplication before it loads the module.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
