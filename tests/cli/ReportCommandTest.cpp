// zepra-report run as a scheduled job runs it: a separate process over the test plant's
// database, its exit code, its standard error and the files it leaves.
#include "cli/ReportCommand.h"
#include "host/HostSession.h"
#include "platform/db/CivilTime.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "reports/r212/R212Report.h"
#include "session/U_ZEPRA.h"
#include "support/PdfText.h"
#include "support/SuiteDatabase.h"
#include "support/WorkbookCells.h"
#include "ZepraReportRun.h"
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "support/TestPaths.h"
#include <map>
#include <string>

namespace {

using clitest::Outcome;
using clitest::zepraReport;

// The printed text with the printing time blanked, which two runs never share.
QString withoutClock(QString text)
{
    static const QRegularExpression clock(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    return text.replace(clock, QStringLiteral("<emissão>"));
}

class ReportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = &testsupport::SuiteDatabase::instance();
        suite->exportToEnvironment();   // the program logs in from the environment, as a job would
        ASSERT_TRUE(out.isValid());
        host = std::make_unique<host::HostSession>(suite->settings(), host::HostSession::Options{1, 1});
        dataBase.adopt(host->handle());

        // The line with the most samples and the production days that hold them.
        db::Query q;
        q.setText(QStringLiteral(
            "select t.id_linha_producao, min(t.data_programacao), max(t.data_programacao), count(*) n"
            "  from zepra_pcp.pre_etiqueta p, zepra_pcp.tabela_pcp t, zepra_pcp.linha_producao l"
            " where t.id_tabela_pcp = p.id_tabela_pcp and l.id_linha_producao = t.id_linha_producao"
            "   and p.amostra = 'S' and l.ativa = 1 and l.tipo_processo = 'D' and l.codigo_empresa = 1"
            " group by t.id_linha_producao order by n desc"));
        q.open();
        ASSERT_FALSE(q.eof()) << "the test plant has no samples";
        line = q.field(0).asInteger();
        to = q.field(2).asDateTime().date();
        from = std::max(q.field(1).asDateTime().date(), to.addDays(-6));
    }

    void TearDown() override { dataBase.release(); }

    QStringList filters() const
    {
        return {QStringLiteral("--line"), QString::number(line), QStringLiteral("--from"),
                from.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("--to"), to.toString(Qt::ISODate)};
    }

    QString file(const QString& name) const { return QDir(out.path()).filePath(name); }

    // The text of the window's PDF over the same filters, numbers and dates in `locale`.
    QString windowsPdfText(const QString& name, const QLocale& locale)
    {
        const QLocale before;
        QLocale::setDefault(locale);
        r212::R212Report window;
        window.beforePrint = [](r212::R212Report& r) { r.setLogo(LogotipoEmpresa()); };
        r212::ReportParameters values;
        values.dataInicial = from;
        values.dataFinal = to;
        values.idLinhaProducao = line;
        const QString pdf = file(name);
        window.run(values, {QStringLiteral("PDFFile"), nullptr, pdf, false});
        QLocale::setDefault(before);
        return testsupport::pdfText(pdf);
    }

    const testsupport::SuiteDatabase* suite = nullptr;
    QTemporaryDir out;
    std::unique_ptr<host::HostSession> host;
    db::Database dataBase{QStringLiteral("Data_Base")};
    int line = 0;
    QDate from, to;
};

TEST_F(ReportCommandTest, ThePdfCarriesTheSameLabelsAndTotalsAsTheWindowsReport)
{
    const QString pdf = file(QStringLiteral("amostras.pdf"));
    const Outcome run = zepraReport(filters() << QStringLiteral("--pdf") << pdf);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());

    // The window's way: the same values bound to the same report, sent to the PDF device. The
    // tests' environment names only the C locale, so the program follows the session's
    // language, as the demo's window does.
    const QString expected = windowsPdfText(QStringLiteral("janela.pdf"), QLocale(QLocale::Portuguese, QLocale::Brazil));

    const QString printed = testsupport::pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("TOTAL"))) << printed.left(400).toStdString();
    EXPECT_EQ(withoutClock(printed), withoutClock(expected));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
}

TEST_F(ReportCommandTest, TheWorkbookHoldsTheReportsRowsUnderTheirTitles)
{
    const QString xlsx = file(QStringLiteral("amostras.xlsx"));
    const Outcome run = zepraReport(filters() << QStringLiteral("--xlsx") << xlsx);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());

    r212::R212Report window;
    r212::ReportParameters values;
    values.dataInicial = from;
    values.dataFinal = to;
    values.idLinhaProducao = line;
    window.open(values);
    window.Q_Relatorio.fetchAll();
    ASSERT_GT(window.Q_Relatorio.fetchedCount(), 0);
    EXPECT_EQ(sheet.count(QStringLiteral("<row ")), window.Q_Relatorio.fetchedCount() + 1);
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>") + window.Q_Relatorio.fieldDefs().front().name + QStringLiteral("</t>")));
}

// Under the plant's zone (every test program and what it starts run under America/Sao_Paulo), samples made in the half hour after midnight of the day summer time
// began (04/11/2018: the clocks went from 00:00 to 01:00) print and export with their times,
// as Oracle's zone-less DATE keeps them; nothing goes blank, zero or an hour late.
TEST_F(ReportCommandTest, SamplesOfTheNightSummerTimeBeganPrintAndExportWithTheirTimes)
{
    db::Query move;
    move.setText(QStringLiteral(
        "update zepra_pcp.pre_etiqueta set data_criacao = to_date('04/11/2018 00:30', 'DD/MM/YYYY HH24:MI'),"
        "       data_coleta_amostra = case when data_coleta_amostra is null then null"
        "                                  else to_date('04/11/2018 00:45', 'DD/MM/YYYY HH24:MI') end"
        " where amostra = 'S' and data_criacao between :de and :ate + 0.99999"
        "   and id_tabela_pcp in (select id_tabela_pcp from zepra_pcp.tabela_pcp where id_linha_producao = :linha)"));
    move.setDate(QStringLiteral("de"), db::civilDateTime(from));
    move.setDate(QStringLiteral("ate"), db::civilDateTime(to));
    move.setFloat(QStringLiteral("linha"), line);
    move.execute();

    r212::R212Report window;
    r212::ReportParameters values;
    values.dataInicial = values.dataFinal = QDate(2018, 11, 4);
    values.idLinhaProducao = line;
    window.open(values);
    window.Q_Relatorio.fetchAll();
    const int rows = window.Q_Relatorio.fetchedCount();
    ASSERT_GT(rows, 0);

    const QStringList night = {QStringLiteral("--line"), QString::number(line), QStringLiteral("--from"),
                               QStringLiteral("04/11/2018"), QStringLiteral("--to"), QStringLiteral("2018-11-04")};
    const QString pdf = file(QStringLiteral("madrugada.pdf"));
    const QString xlsx = file(QStringLiteral("madrugada.xlsx"));
    const Outcome run = zepraReport(QStringList(night) << QStringLiteral("--pdf") << pdf << QStringLiteral("--xlsx") << xlsx);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();

    const QString printed = testsupport::pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("04/11/2018 à 04/11/2018"))) << printed.left(600).toStdString();
    EXPECT_EQ(printed.count(QStringLiteral("04/11/2018 00:30:00")), rows) << printed.left(2000).toStdString();

    // openpyxl, not our reader: every creation time is the date-time written, formatted as one.
    const QMap<QString, QString> cells = testsupport::workbookCells(xlsx);
    ASSERT_FALSE(cells.contains(QStringLiteral("error"))) << cells.value(QStringLiteral("error")).toStdString();
    int creations = 0, collections = 0;
    for (const QString& value : cells) {
        creations += value.startsWith(QStringLiteral("datetime.datetime(2018, 11, 4, 0, 30)\t"));
        collections += value.startsWith(QStringLiteral("datetime.datetime(2018, 11, 4, 0, 45)\t"));
        EXPECT_FALSE(value.startsWith(QStringLiteral("datetime.datetime(1899"))) << value.toStdString();
    }
    EXPECT_EQ(creations, rows);
    EXPECT_GT(collections, 0);
}

TEST_F(ReportCommandTest, EachWayOfFailingHasItsExitCodeAndMessage)
{
    struct Case {
        const char* name;
        QStringList arguments;
        int code;
        QString message;
    } cases[] = {
        {"no line", {QStringLiteral("--pdf"), file(QStringLiteral("a.pdf"))}, 2, QStringLiteral("--line")},
        {"unknown option", filters() << QStringLiteral("--pdf") << file(QStringLiteral("a.pdf")) << QStringLiteral("--color"),
         2, QStringLiteral("--color")},
        {"not a date", {QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("31/02/2026"),
                        QStringLiteral("--pdf"), file(QStringLiteral("a.pdf"))},
         2, QStringLiteral("31/02/2026")},
        {"nothing to write", filters(), 2, QStringLiteral("--pdf")},
        {"settings file missing", filters() << QStringLiteral("--pdf") << file(QStringLiteral("a.pdf"))
                                            << QStringLiteral("--settings") << file(QStringLiteral("nenhum.ini")),
         2, QStringLiteral("nenhum.ini")},
        {"product not registered", filters() << QStringLiteral("--product") << QStringLiteral("NAO-EXISTE")
                                             << QStringLiteral("--pdf") << file(QStringLiteral("a.pdf")),
         3, QStringLiteral("Produto não cadastrado no Sistema!")},
        {"production order not registered", filters() << QStringLiteral("--production-order") << QStringLiteral("987654321")
                                                      << QStringLiteral("--pdf") << file(QStringLiteral("a.pdf")),
         3, QStringLiteral("Ordem Produção não cadastrada no Sistema!")},
        {"line not registered", {QStringLiteral("--line"), QStringLiteral("987654"), QStringLiteral("--pdf"),
                                 file(QStringLiteral("a.pdf"))},
         3, QStringLiteral("Linha Produção não cadastrada no Sistema!")},
        {"no database there", filters() << QStringLiteral("--db") << file(QStringLiteral("vazio"))
                                        << QStringLiteral("--pdf") << file(QStringLiteral("a.pdf")),
         4, QStringLiteral("vazio")},
        {"printer that does not exist", filters() << QStringLiteral("--printer") << QStringLiteral("NAO-EXISTE-LASER"),
         2, QStringLiteral("Impressora não encontrada: \"NAO-EXISTE-LASER\".")},
        {"a folder that does not exist", filters() << QStringLiteral("--pdf") << file(QStringLiteral("nao/existe/a.pdf")),
         5, QStringLiteral("nao/existe")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = zepraReport(c.arguments);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("a.pdf"))));
    }
}

// What --help lists is what the command takes (the manual page is written from the help).
TEST_F(ReportCommandTest, TheHelpListsOnlyOptionsTheCommandTakes)
{
    const Outcome help = zepraReport({QStringLiteral("--help")});
    ASSERT_EQ(help.code, 0);
    EXPECT_EQ(help.out, cli::reportCommandHelp());
    static const QRegularExpression option(QStringLiteral("--[a-z-]+"));
    int options = 0;
    for (const auto& m : option.globalMatch(help.out)) {
        const QString name = m.captured();
        if (name == QLatin1String("--help") || name == QLatin1String("--version"))
            continue;   // answered before the command runs
        ++options;
        QString err;
        QTextStream errors(&err);
        EXPECT_EQ(cli::runReportCommand({name, QStringLiteral("1")}, errors, false), cli::BadOption);
        EXPECT_FALSE(err.contains(QStringLiteral("desconhecida"))) << err.toStdString();
    }
    EXPECT_GE(options, 13);
    const Outcome version = zepraReport({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("zepra-report "))) << version.out.toStdString();
}

// With no folder named, by --db or the settings, the database is the user's demo one.
TEST_F(ReportCommandTest, WithoutAFolderTheDatabaseIsInTheUsersDataFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("ZEPRA_SERVER_NAME"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), file(QStringLiteral("dados")));
    const Outcome run = zepraReport(filters() << QStringLiteral("--pdf") << file(QStringLiteral("a.pdf")), environment);
    EXPECT_EQ(run.code, 4);
    EXPECT_TRUE(run.err.contains(file(QStringLiteral("dados/zepra/demo-db")))) << run.err.toStdString();
}

// Started by cron, the environment names no locale and no runtime folder: numbers and dates
// follow the session's language (pt-BR) unless the environment names a locale, and a run that
// succeeds writes nothing, to standard error or elsewhere.
TEST_F(ReportCommandTest, UnderCronNumbersFollowTheSessionsLanguageAndASuccessfulRunIsSilent)
{
    struct Case {
        const char* name;
        QStringList variables;
        QLocale expected;
    } cases[] = {
        {"no locale named", {}, QLocale(QLocale::Portuguese, QLocale::Brazil)},
        {"C", {QStringLiteral("LANG=C")}, QLocale(QLocale::Portuguese, QLocale::Brazil)},
        {"POSIX over a named one", {QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LC_ALL=POSIX")},
         QLocale(QLocale::Portuguese, QLocale::Brazil)},
        {"a locale named", {QStringLiteral("LANG=en_US.UTF-8")}, QLocale(QLocale::English, QLocale::UnitedStates)},
    };
    QProcessEnvironment cron = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_CTYPE", "LC_MESSAGES",
                             "XDG_RUNTIME_DIR", "QT_LOGGING_RULES", "DISPLAY", "QT_QPA_PLATFORM"})
        cron.remove(QString::fromLatin1(name));
    int n = 0;
    std::map<std::string, QString> texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = cron;
        for (const QString& v : c.variables)
            environment.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        const QString pdf = file(QStringLiteral("noite%1.pdf").arg(++n));
        const Outcome run = zepraReport(filters() << QStringLiteral("--pdf") << pdf, environment);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, QString());
        EXPECT_EQ(run.out, QString());
        const QString printed = testsupport::pdfText(pdf);
        const QString expected = windowsPdfText(QStringLiteral("janela%1.pdf").arg(n), c.expected);
        EXPECT_EQ(withoutClock(printed), withoutClock(expected));
        texts[c.name] = withoutClock(printed);
    }
    // The two ways of writing numbers are told apart ("950,421" against "950.421") wherever
    // there are rows (a test before may have moved this range's samples away).
    if (texts["no locale named"].contains(QStringLiteral("TOTAL"))) {
        EXPECT_NE(texts["no locale named"], texts["a locale named"]);
    }
}

} // namespace
