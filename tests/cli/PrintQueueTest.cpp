// zepra-report --printer through a real print system: the private CUPS server of
// scripts/print-queue, whose PDF queue writes what it prints. The printed file is read back
// with poppler as a person would read the paper: every page, A4, the first and last pages'
// texts, every lot number whole. A queue that is stopped or refuses jobs is told and nothing
// is printed later behind the user's back.
#include "host/HostSession.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/PrintQueue.h"
#include "ZepraReportRun.h"
#include "support/SuiteDatabase.h"
#include "support/TestPaths.h"
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using clitest::Outcome;
using clitest::zepraReport;

QSet<QString> lotNumbers(const QString& text)
{
    static const QRegularExpression lot(QStringLiteral("(?<![\\d-])\\d{5}-\\d{4}(?![\\d-])"));
    QSet<QString> lots;
    for (const auto& m : lot.globalMatch(text))
        lots.insert(m.captured());
    return lots;
}

class PrintQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        queue = testsupport::PrintQueue::fromEnvironment();
        if (queue.name.isEmpty()) {
            if (testsupport::underCi())
                FAIL() << "no print queue under CI: scripts/test starts one with scripts/print-queue";
            GTEST_SKIP() << "no print queue (scripts/print-queue start, then CUPS_SERVER, ZEPRA_PRINT_QUEUE and "
                            "ZEPRA_PRINT_OUT as it prints)";
        }
        held = queue.lock();
        ASSERT_TRUE(held) << "the print queue stayed busy";
        suite = &testsupport::SuiteDatabase::instance();
        suite->exportToEnvironment();
        ASSERT_TRUE(out.isValid());
        // The line with the most samples, over all its days.
        host = std::make_unique<host::HostSession>(suite->settings(), host::HostSession::Options{1, 1});
        dataBase.adopt(host->handle());
        db::Query q;
        q.setText(QStringLiteral(
            "select t.id_linha_producao, min(t.data_programacao), max(t.data_programacao), count(*) n"
            "  from zepra_pcp.pre_etiqueta p, zepra_pcp.tabela_pcp t, zepra_pcp.linha_producao l"
            " where t.id_tabela_pcp = p.id_tabela_pcp and l.id_linha_producao = t.id_linha_producao"
            "   and p.amostra = 'S' and l.ativa = 1 and l.tipo_processo = 'D' and l.codigo_empresa = 1"
            " group by t.id_linha_producao order by n desc"));
        q.open();
        ASSERT_FALSE(q.eof());
        filters = {QStringLiteral("--line"), QString::number(q.field(0).asInteger()), QStringLiteral("--from"),
                   q.field(1).asDateTime().date().toString(Qt::ISODate), QStringLiteral("--to"),
                   q.field(2).asDateTime().date().toString(Qt::ISODate)};
    }

    void TearDown() override
    {
        if (host)
            dataBase.release();
    }

    testsupport::PrintQueue queue;
    std::unique_ptr<QLockFile> held;
    const testsupport::SuiteDatabase* suite = nullptr;
    QTemporaryDir out;
    std::unique_ptr<host::HostSession> host;
    db::Database dataBase{QStringLiteral("Data_Base")};
    QStringList filters;
};

} // namespace

TEST_F(PrintQueueTest, ThePrintedReportHasEveryPageOnA4WithItsTextsAndLotNumbersWhole)
{
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("amostras.pdf"));
    ASSERT_EQ(zepraReport(QStringList(filters) << QStringLiteral("--pdf") << pdf).code, 0);
    const int pages = testsupport::pdfInfo(pdf, QStringLiteral("Pages")).toInt();
    ASSERT_GT(pages, 0);

    const QStringList before = queue.jobs();
    const Outcome run = zepraReport(QStringList(filters) << QStringLiteral("--printer") << queue.name);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    const QString printed = queue.nextJob(before);
    ASSERT_FALSE(printed.isEmpty()) << "the queue wrote nothing";

    EXPECT_EQ(testsupport::pdfInfo(printed, QStringLiteral("Pages")).toInt(), pages);
    const QString size = testsupport::pdfInfo(printed, QStringLiteral("Page size"));
    EXPECT_TRUE(size.contains(QStringLiteral("(A4)"))) << size.toStdString();

    const QString first = testsupport::pdfPagesText(printed, 1, 1);
    const QString last = testsupport::pdfPagesText(printed, pages, pages);
    for (const char* text : {"Controle de Amostras", "Linha Produção:"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text << "\n" << first.left(1500).toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("TOTAL"))) << last.right(1500).toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("%1").arg(pages))) << "the page count on the last page";

    // Every lot of the report, each number whole (none cut at a margin or split in two).
    const QSet<QString> expected = lotNumbers(testsupport::pdfPagesText(pdf, 1, pages));
    const QSet<QString> paper = lotNumbers(testsupport::pdfPagesText(printed, 1, pages));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(paper, expected);
}

// A queue stopped or refusing jobs: a message that says so, an exit code that is not success,
// and no page printed later when the queue comes back.
TEST_F(PrintQueueTest, AStoppedOrRejectingQueueIsToldAndNothingIsPrinted)
{
    struct Case {
        const char* name;
        const char* stop;
        const char* restart;
        QString message;
    } cases[] = {
        {"stopped", "cupsdisable", "cupsenable", QStringLiteral("A impressora \"%1\" está parada").arg(queue.name)},
        {"rejecting", "cupsreject", "cupsaccept",
         QStringLiteral("A impressora \"%1\" não está aceitando trabalhos").arg(queue.name)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = queue.jobs();
        ASSERT_TRUE(queue.run(QString::fromLatin1(c.stop)));
        const Outcome run = zepraReport(QStringList(filters) << QStringLiteral("--printer") << queue.name);
        ASSERT_TRUE(queue.run(QString::fromLatin1(c.restart)));
        EXPECT_EQ(run.code, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("zepra-report: ") + c.message)) << run.err.toStdString();
        EXPECT_TRUE(queue.nextJob(before, 5).isEmpty()) << "a job waited in the queue";
    }
}
