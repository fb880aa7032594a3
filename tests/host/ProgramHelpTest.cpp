// The three programs speak the users' language in their help, from which their manual pages
// are written: Portuguese, with no line left in English.
#include "support/TestPaths.h"
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(ProgramHelp, IsInPortugueseInEveryProgram)
{
    const char* const programs[] = {ZEPRA_HOST_FILE, ZEPRA_REPORT_FILE, SUITE_DB_CREATE_FILE};
    // Words of an English help (Qt's own or ours) that a Portuguese one never has.
    static const QRegularExpression english(
        QStringLiteral("\\b(Usage|Options|Displays|Show|show|help on|default|the|and|of|Exit status)\\b"));
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(environment);
        p.start(testsupport::builtFile(QString::fromLatin1(program)), {QStringLiteral("--help")});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0);
        const QString help = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(help.startsWith(QStringLiteral("Uso: "))) << help.toStdString();
        EXPECT_TRUE(help.contains(QStringLiteral("mostra esta ajuda e sai"))) << help.toStdString();
        for (const QString& line : help.split(QLatin1Char('\n')))
            EXPECT_FALSE(english.match(line).hasMatch()) << line.toStdString();
    }
}
