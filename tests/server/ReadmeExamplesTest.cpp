// The README's and the manual's examples run against the demo plant: every production line
// they name is one the report lists (active, deboning, of company 1, the session's default).
#include "server/DemoCatalog.h"
#include "support/TestPaths.h"
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(ReadmeExamples, NameOnlyLinesTheDemoPlantReportsOn)
{
    const char* const documents[] = {"README.md", "packaging/man/zepra-report.h2m",
                                     "packaging/zepra-report-nightly@.service.in", "packaging/zepra-report-nightly@.timer"};
    static const QRegularExpression named(QStringLiteral("(?:--line |\\\\-\\\\-line |zepra-report-nightly@)(\\d+)"));
    int examples = 0;
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        QFile f(testsupport::sourceFile(QString::fromLatin1(document)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (const auto& m : named.globalMatch(text)) {
            ++examples;
            const int id = m.captured(1).toInt();
            bool reported = false;
            for (const server::DemoLine& line : server::demoLines())
                reported = reported || (line.id == id && line.active && line.processType == QLatin1Char('D') && line.company == 1);
            EXPECT_TRUE(reported) << m.captured().toStdString();
        }
    }
    EXPECT_GE(examples, 5);
}
