// The report query through the pipeline and the layout: what R212 prints for a known plant.
#include "../R212TestSupport.h"
#include "ReportDatabase.h"
#include "platform/report/PageSink.h"
#include "platform/report/ReportError.h"
#include "reports/r212/R212Report.h"
#include "reports/r212/ReportFields.h"
#include "support/SuiteDatabase.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace r212test;

namespace {

constexpr double kBodyTop = kMargin + 46.3;

r212::ReportParameters fixtureFilter()
{
    r212::ReportParameters p;
    p.dataInicial = kFixtureDay;
    p.dataFinal = kFixtureDay;
    p.idLinhaProducao = kFixtureLine;
    return p;
}

// Collects what the screen device hands over.
class Collector : public report::PageSink {
public:
    void pageAdded(const report::PagePtr& page) override { pages.push_back(page); }
    void statusChanged(const QString&) override {}
    void finished(int count) override { pageCount = count; }
    void failed(std::exception_ptr e) override { error = e; }

    std::vector<report::PagePtr> pages;
    int pageCount = -1;
    std::exception_ptr error;
};

class ReportRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = openReportDatabase();
        report.ppRelatorio.setFormatSettings(formatsFor(Separator::Comma));
    }

    std::vector<report::PagePtr> pagesFor(const r212::ReportParameters& p)
    {
        report.open(p);
        report.tickSampleBoxes(!p.semApontamentoColeta, p.semApontamentoColeta);
        return report.ppRelatorio.createGenerator()->run();
    }

    std::unique_ptr<db::Database> database;
    r212::R212Report report;
};

std::vector<bool> checkBoxes(const report::Page& page)
{
    std::vector<bool> out;
    for (const report::Item& item : page.items)
        if (const auto* c = std::get_if<report::CheckBoxItem>(&item))
            out.push_back(c->checked);
    return out;
}

} // namespace

TEST_F(ReportRunTest, PipelineOffersTheQuerysColumnsInItsOrder)
{
    report.open(fixtureFilter());
    ASSERT_EQ(report.Q_Relatorio.fieldCount(), 26);
    QStringList columns;
    for (const auto& f : report.Q_Relatorio.fieldDefs())
        columns << f.name.toUpper();
    EXPECT_EQ(columns, r212::reportFieldNames);
    EXPECT_EQ(report.ppDBPipeline1.fieldNames(), r212::reportFieldNames);
    report.ppDBPipeline1.rewind();
    ASSERT_TRUE(report.ppDBPipeline1.next());
    EXPECT_EQ(report.ppDBPipeline1.value(6).toString(), QStringLiteral("0009900010009000001"));   // ETIQUETA
    EXPECT_EQ(report.ppDBPipeline1.value(20).toString(), QStringLiteral("L010203-0003"));         // NUMERO_LOTE
}

TEST_F(ReportRunTest, PrintsTheFixturesLotsSamplesAndTotals)
{
    const auto pages = pagesFor(fixtureFilter());
    ASSERT_EQ(pages.size(), 1u);
    const report::Page& page = *pages[0];

    // Header: the line and dates always, "all" for the unset filters.
    EXPECT_EQ(rowTexts(page, kMargin + 20.9).mid(0, 2),
              QStringList({QStringLiteral("Linha Produção:"), QStringLiteral("901 - Linha Relatório")}));
    EXPECT_EQ(rowTexts(page, kMargin + 24.6).mid(0, 2),
              QStringList({QStringLiteral("Data Produção"), QStringLiteral("03/02/2001 à 03/02/2001")}));
    EXPECT_EQ(rowTexts(page, kMargin + 28.3), QStringList({QStringLiteral("Ordem Produção:"), QStringLiteral("<Todas>")}));
    EXPECT_EQ(rowTexts(page, kMargin + 32.0), QStringList({QStringLiteral("Ordem Venda:"), QStringLiteral("<Todas>")}));
    EXPECT_EQ(rowTexts(page, kMargin + 35.7), QStringList({QStringLiteral("Produto:"), QStringLiteral("<Todos>")}));
    EXPECT_EQ(checkBoxes(page), (std::vector<bool>{true, false}));

    // Lot 90201: the header's weight and count come from the query, the footer's from the
    // engine; they agree.
    const QStringList header1 = rowTexts(page, kBodyTop + 2.9);
    EXPECT_EQ(header1, QStringList({QStringLiteral("Lote:"), QStringLiteral("L010203-0003"), QStringLiteral("Produto:"),
                                    QStringLiteral("990001 Contrafilé Teste"), QStringLiteral("Peso Total Lote:"),
                                    QStringLiteral("60,750"), QStringLiteral("Qtde Total:"), QStringLiteral("3")}));
    const double line1 = kBodyTop + 9.3 + 0.3;
    EXPECT_EQ(rowTexts(page, line1),
              QStringList({QStringLiteral("1"), QStringLiteral("0009900010009000001"), QStringLiteral("03/02/2001 08:00:00"),
                           QStringLiteral("JSILVA"), QStringLiteral("20,500"), QStringLiteral("03/02/2001 09:00:00"),
                           QStringLiteral("CQ1"), QStringLiteral("7001"), QStringLiteral("20,000"), QStringLiteral("0,500")}));
    // Lighter than its box: a negative difference with grouping.
    EXPECT_EQ(rowTexts(page, line1 + 3.4),
              QStringList({QStringLiteral("2"), QStringLiteral("0009900010009000002"), QStringLiteral("03/02/2001 08:05:00"),
                           QStringLiteral("JSILVA"), QStringLiteral("19,250"), QStringLiteral("7002"),
                           QStringLiteral("1.254,500"), QStringLiteral("-1.235,250")}));
    // No input-lot entry: blank box and weight, difference 0.
    EXPECT_EQ(rowTexts(page, line1 + 6.8),
              QStringList({QStringLiteral("3"), QStringLiteral("0009900010009000003"), QStringLiteral("03/02/2001 08:10:00"),
                           QStringLiteral("MSOUZA"), QStringLiteral("21,000"), QStringLiteral("0,000")}));
    const double footer1 = kBodyTop + 9.3 + 3 * 3.4;
    EXPECT_EQ(rowTexts(page, footer1 + 0.5),
              QStringList({QStringLiteral("3"), QStringLiteral("60,750"), QStringLiteral("1.274,500"), QStringLiteral("-1.234,750")}));

    // Lot 90202: one sample made at the day's last second, with its header, line and footer.
    const double header2 = footer1 + 6.6;
    const QStringList lot2 = rowTexts(page, header2 + 2.9);
    ASSERT_EQ(lot2.size(), 8);
    EXPECT_EQ(lot2[1], QStringLiteral("L010203-0004"));
    EXPECT_EQ(lot2[5], QStringLiteral("30,000"));
    EXPECT_EQ(lot2[7], QStringLiteral("1"));
    EXPECT_EQ(rowTexts(page, header2 + 9.3 + 0.3).value(2), QStringLiteral("03/02/2001 23:59:59"));
    EXPECT_EQ(rowTexts(page, header2 + 9.3 + 3.4 + 0.5),
              QStringList({QStringLiteral("1"), QStringLiteral("30,000"), QStringLiteral("0,000"), QStringLiteral("0,000")}));

    // Summary over both lots; the page footer names the session's user.
    const double summary = header2 + 9.3 + 3.4 + 6.6;
    EXPECT_EQ(rowTexts(page, summary + 2.1),
              QStringList({QStringLiteral("TOTAL"), QStringLiteral("4"), QStringLiteral("90,750"), QStringLiteral("1.274,500"),
                           QStringLiteral("-1.234,750")}));
    const double footer = 297.0 - kMargin - 4.2;
    EXPECT_EQ(rowTexts(page, footer + 0.8),
              QStringList({QStringLiteral("Usuário:"), testsupport::SuiteDatabase::instance().settings().userName.toUpper()}));
}

TEST_F(ReportRunTest, AReportWithoutRowsStillShowsItsFilters)
{
    struct Case {
        const char* name;
        double order, sale;
        QString product;
        QStringList texts;   // line, dates, production order, sales order, product
    };
    const Case cases[] = {
        {"all", 0, 0, QStringLiteral("0"),
         {"901 - Linha Relatório", "04/02/2001 à 05/02/2001", "<Todas>", "<Todas>", "<Todos>"}},
        {"chosen", 90100, 90001, QStringLiteral("990001"),
         {"901 - Linha Relatório", "04/02/2001 à 05/02/2001", "90100 - OP Teste", "90001 - Pedido Teste",
          "990001 - Contrafilé Teste"}},
        {"not registered", 98765432, 456, QStringLiteral("X9"),
         {"901 - Linha Relatório", "04/02/2001 à 05/02/2001", "98765432", "456", "X9"}},
    };
    const double tops[] = {20.9, 24.6, 28.3, 32.0, 35.7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r212::ReportParameters p = fixtureFilter();
        p.dataInicial = kFixtureDay.addDays(1);
        p.dataFinal = kFixtureDay.addDays(2);
        p.idTabelaPcp = c.order;
        p.idOrdemVenda = c.sale;
        p.codigoProduto = c.product;
        const auto pages = pagesFor(p);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_FALSE(find(*pages[0], QStringLiteral("Nenhum registro encontrado.")).empty());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(rowTexts(*pages[0], kMargin + tops[i]).value(1), c.texts[i]) << tops[i];
    }

    // Rows again: the block is the rows' own once more.
    const auto pages = pagesFor(fixtureFilter());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(rowTexts(*pages[0], kMargin + 35.7).value(1), QStringLiteral("<Todos>"));
    EXPECT_TRUE(find(*pages[0], QStringLiteral("Nenhum registro encontrado.")).empty());
}

TEST_F(ReportRunTest, WithoutCollectionLeavesCollectedSamplesOutAndTicksTheOtherBox)
{
    r212::ReportParameters p = fixtureFilter();
    p.semApontamentoColeta = true;
    const auto pages = pagesFor(p);
    ASSERT_EQ(pages.size(), 1u);
    const report::Page& page = *pages[0];
    EXPECT_EQ(checkBoxes(page), (std::vector<bool>{false, true}));
    EXPECT_TRUE(find(page, QStringLiteral("0009900010009000001")).empty());
    EXPECT_EQ(rowTexts(page, kBodyTop + 2.9).value(7), QStringLiteral("2"));
    EXPECT_EQ(rowTexts(page, kBodyTop + 2.9).value(5), QStringLiteral("40,250"));
    EXPECT_EQ(rowTexts(page, kBodyTop + 9.3 + 2 * 3.4 + 0.5).value(1), QStringLiteral("40,250"));
}

TEST_F(ReportRunTest, BeforePrintHookPutsTheLogoIntoItsFrame)
{
    QImage logo(200, 80, QImage::Format_RGB32);
    logo.fill(Qt::darkRed);
    int calls = 0;
    report.beforePrint = [&](r212::R212Report& r) {
        ++calls;
        if (r.ppImage1().visible && r.ppImage1().tag == 0) {
            r.ppImage1().tag = 1;
            r.setLogo(logo);
        }
    };
    for (int run = 0; run < 2; ++run) {
        const auto pages = pagesFor(fixtureFilter());
        const report::ImageItem* image = nullptr;
        for (const report::Item& item : pages[0]->items)
            if (const auto* i = std::get_if<report::ImageItem>(&item))
                image = i;
        ASSERT_NE(image, nullptr);
        // Stretched to the whole frame, the aspect ratio not kept.
        EXPECT_EQ(image->target, QRectF(kMargin + 0.3, kMargin + 0.3, 42.1, 18.3));
        EXPECT_EQ(image->image.size(), logo.size());
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(report.ppImage1().tag, 1);
}

TEST_F(ReportRunTest, ScreenDeviceHandsThePagesOverAsTheyAreMade)
{
    Collector screen;
    r212::ReportOutput output;
    output.screen = &screen;
    ASSERT_TRUE(report.run(fixtureFilter(), output));
    EXPECT_TRUE(screen.pages.empty());   // made on the event loop, not inside run
    QElapsedTimer timer;
    timer.start();
    while (screen.pageCount < 0 && !screen.error && timer.elapsed() < 10000)
        QCoreApplication::processEvents();
    ASSERT_FALSE(screen.error);
    ASSERT_EQ(screen.pageCount, 1);
    ASSERT_EQ(screen.pages.size(), 1u);
    EXPECT_FALSE(find(*screen.pages[0], QStringLiteral("L010203-0004")).empty());
}

TEST_F(ReportRunTest, ClosedQueryAndUnknownDeviceAreClearErrors)
{
    report.Q_Relatorio.close();
    try {
        report.ppRelatorio.createGenerator()->run();
        FAIL() << "a closed query printed";
    } catch (const report::ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A consulta do relatório não está aberta."));
    }
    r212::ReportOutput output;
    output.deviceType = QStringLiteral("Plotter");
    EXPECT_THROW(report.run(fixtureFilter(), output), report::ReportError);
}
