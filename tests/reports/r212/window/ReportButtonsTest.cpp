// Visualiza and Imprime on the R212 window: the filters as the report query receives them, the
// preview or the printer, and what is left afterwards.
#include "WindowTestSupport.h"
#include "support/PdfText.h"
#include "support/PrintQueue.h"
#include "support/TestPaths.h"
#include "forms/NumEdit.h"
#include "platform/report/DisplayList.h"
#include "platform/report/viewer/Viewer.h"
#include "printing/U_Preview.h"
#include "session/U_ZEPRA.h"
#include "forms/DateEdit.h"
#include "platform/ui/Beep.h"
#include <QFile>
#include <QLockFile>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <map>

using namespace r212window;

namespace {

// The report query's parameters as "type value" texts, by name.
std::map<QString, QString> boundParameters(const db::Query& query)
{
    std::map<QString, QString> bound;
    for (const db::Param& p : query.params()) {
        QString text;
        switch (p.type) {
        case db::ParamType::Float: text = QStringLiteral("float ") + QString::number(p.value.toDouble(), 'f', 0); break;
        case db::ParamType::Date: text = QStringLiteral("date ") + p.value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); break;
        case db::ParamType::String: text = QStringLiteral("string [") + p.value.toString() + QLatin1Char(']'); break;
        case db::ParamType::Unknown: text = QStringLiteral("unbound"); break;
        }
        bound[p.name.toUpper()] = text;
    }
    return bound;
}

std::map<QString, QString> fixtureParameters(const QString& product, const QString& withoutCollection)
{
    return {
        {"ID_ORDEM_VENDA", "float 0"},
        {"ID_TABELA_PCP", "float 0"},
        {"DATA_INICIAL", "date 2001-02-03T00:00:00"},
        {"DATA_FINAL", "date 2001-02-03T00:00:00"},
        {"CODIGO_PRODUTO", "string [" + product + "]"},
        {"ID_LINHA_PRODUCAO", "float 901"},
        {"FILTRA_SEM_APONTAMENTO", "string [" + withoutCollection + "]"},
    };
}

QString pagesText(report::Viewer& viewer)
{
    QStringList texts;
    for (int n = 1; n <= viewer.pageCount(); ++n)
        for (const report::Item& item : viewer.page(n)->items)
            if (const auto* t = std::get_if<report::TextItem>(&item))
                texts << t->text;
    return texts.join(QLatin1Char('\n'));
}

bool checked(report::Element& box) { return std::get<report::CheckBox>(box.kind).checked; }

class ReportButtonsTest : public WindowTest {
protected:
    // Clicks Visualiza and runs `body` once the preview has made all its pages; the preview is
    // then closed with its own button.
    void preview(const std::function<void(TF_Preview&)>& body)
    {
        OnModal<TF_Preview> shown([&](TF_Preview& p) {
            previewWindow = &p;
            if (!waitUntil([&] { return p.ppViewer1->complete(); }))
                ADD_FAILURE() << "the preview made no pages";
            else
                body(p);
            QTest::mouseClick(p.B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
        EXPECT_TRUE(shown.ran());
    }

    QPointer<TF_Preview> previewWindow;
    QTemporaryDir dir;
};

TEST_F(ReportButtonsTest, ImprimePrintsTheChosenFiltersAndKeepsTheQueryOpen)
{
    chooseLine(901);
    enter(window->edtOrdemProducao, QStringLiteral("90100"));
    enter(window->edtOrdemVenda, QStringLiteral("90001"));
    enter(window->edtProduto, QStringLiteral("990001"));
    QTest::mouseClick(window->rdbSorteadasSemColeta, Qt::LeftButton);
    const QString file = dir.filePath(QStringLiteral("r212.pdf"));
    script.answer(ui::Answer::printToFile(file));

    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);

    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().front().kind, ui::DialogKind::Printer);
    EXPECT_TRUE(window->report.Q_Relatorio.isOpen());
    std::map<QString, QString> expected = fixtureParameters(QStringLiteral("990001"), QStringLiteral("S"));
    expected["ID_TABELA_PCP"] = QStringLiteral("float 90100");
    expected["ID_ORDEM_VENDA"] = QStringLiteral("float 90001");
    EXPECT_EQ(boundParameters(window->report.Q_Relatorio), expected);
    EXPECT_FALSE(checked(window->report.ppchkSorteados()));
    EXPECT_TRUE(checked(window->report.ppChkSorteadosSemColeta()));

    // Only the product's samples without a collection record.
    const QString text = testsupport::pdfText(file);
    for (const char* shown : {"90100 - OP Teste", "90001 - Pedido Teste", "990001 - Contrafilé Teste", "L010203-0003",
                              "0009900010009000002", "0009900010009000003"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    for (const char* left : {"0009900010009000001", "L010203-0004"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(left))) << left;
}

TEST_F(ReportButtonsTest, VisualizaShowsThePreviewThenReleasesItAndClosesTheQuery)
{
    struct Case {
        QString product;   // as typed
        QString bound;
        QStringList lots;   // printed
    };
    const Case cases[] = {
        {QStringLiteral("   "), QStringLiteral("0"), {"L010203-0003", "L010203-0004"}},
        // Looked up trimmed, handed to the report as typed, where no code has blanks.
        {QStringLiteral(" 990002  "), QStringLiteral(" 990002  "), {}},
    };
    chooseLine(901);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product.toStdString());
        enter(window->edtProduto, c.product);
        std::map<QString, QString> bound;
        bool queryOpen = false;
        QString text;
        preview([&](TF_Preview& p) {
            queryOpen = window->report.Q_Relatorio.isOpen();
            bound = boundParameters(window->report.Q_Relatorio);
            text = pagesText(*p.ppViewer1);
        });

        EXPECT_TRUE(queryOpen);
        EXPECT_EQ(bound, fixtureParameters(c.bound, QStringLiteral("N")));
        QStringList lots;
        for (const QString& lot : {QStringLiteral("L010203-0003"), QStringLiteral("L010203-0004")})
            if (text.contains(lot))
                lots << lot;
        EXPECT_EQ(lots, c.lots) << text.toStdString();
        EXPECT_TRUE(checked(window->report.ppchkSorteados()));
        EXPECT_FALSE(checked(window->report.ppChkSorteadosSemColeta()));
        EXPECT_FALSE(window->report.Q_Relatorio.isOpen());
        ASSERT_FALSE(previewWindow.isNull());   // released: gone once queued events are handled
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(previewWindow.isNull());
    }
    EXPECT_EQ(messagesShown(), QStringList());
}

// The preview takes the focus; when it closes, the control that had it before Visualiza has it
// again, and what the user types next lands there.
TEST_F(ReportButtonsTest, WhenThePreviewClosesTheFocusIsBackWhereItWas)
{
    chooseLine(901);
    for (QWidget* control : std::initializer_list<QWidget*>{window->edtProduto, window->edtOrdemVenda, window->cmbLinha}) {
        SCOPED_TRACE(control->objectName().toStdString());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return control->hasFocus(); }));
        preview([](TF_Preview&) {});
        QWidget* focus = window->focusWidget();
        EXPECT_TRUE(focus && (focus == control || control->isAncestorOf(focus)))
            << "focus on " << (focus ? focus->objectName().toStdString() : "nothing");
    }
    // Typed keys reach the field once the window is active again.
    window->edtProduto->setText(QString());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->edtProduto->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return window->edtProduto->hasFocus(); }));
    preview([](TF_Preview&) {});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(waitUntil([&] { return window->edtProduto->hasFocus(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("99"));
    EXPECT_EQ(window->edtProduto->text(), QStringLiteral("99"));
}

TEST_F(ReportButtonsTest, AFieldNotFoundIsResetBeforeTheReportRuns)
{
    struct Case {
        const char* name;
        QWidget* field;
        QString typed;
        bool windowActive;   // inactive: the click reaches the window while another one is active
        QString message;
    };
    const Case cases[] = {
        {"order", window->edtOrdemProducao, QStringLiteral("-90100"), true, QStringLiteral("Ordem Produção não cadastrada no Sistema!")},
        {"order, inactive window", window->edtOrdemProducao, QStringLiteral("12345"), false,
         QStringLiteral("Ordem Produção não cadastrada no Sistema!")},
        {"sale", window->edtOrdemVenda, QStringLiteral("90002"), true, QStringLiteral("Ordem Venda não localizada no Sistema!")},
        {"sale, inactive window", window->edtOrdemVenda, QStringLiteral("4321"), false,
         QStringLiteral("Ordem Venda não localizada no Sistema!")},
        {"product", window->edtProduto, QStringLiteral("990003"), true, QStringLiteral("Produto não cadastrado no Sistema!")},
        {"product, inactive window", window->edtProduto, QStringLiteral("999999"), false,
         QStringLiteral("Produto não cadastrado no Sistema!")},
    };
    chooseLine(901);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget other;
        if (c.windowActive) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        } else {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        typeInto(c.field, c.typed);   // the focus stays in the field
        ui::DialogScript boxes([](const QString& failure) { ADD_FAILURE() << failure.toStdString(); });
        boxes.answer(ui::Answer::button(ui::Button::Ok));
        QStringList messagesBeforeReport;
        std::map<QString, QString> bound;
        preview([&](TF_Preview&) {
            for (const ui::ShownDialog& d : boxes.shown())
                messagesBeforeReport << d.text;
            bound = boundParameters(window->report.Q_Relatorio);
        });
        EXPECT_EQ(messagesBeforeReport, QStringList{c.message});
        EXPECT_EQ(bound, fixtureParameters(QStringLiteral("0"), QStringLiteral("N")));
    }
}

TEST_F(ReportButtonsTest, ADateThatIsNoRealDateKeepsTheReportFromRunning)
{
    chooseLine(901);
    for (const bool windowActive : {true, false}) {
        SCOPED_TRACE(windowActive ? "active window" : "inactive window");
        window->edtDataFinal->setFocus();
        window->edtDataFinal->selectAll();
        QTest::keyClicks(window->edtDataFinal, QStringLiteral("31022001"));
        QWidget other;
        if (!windowActive) {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        int beeps = 0;
        ui::setBeepHook([&] { ++beeps; });
        QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
        ui::setBeepHook({});

        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(window->report.Q_Relatorio.isOpen());
        EXPECT_EQ(window->edtDataFinal->text(), QStringLiteral("31/02/2001"));
        EXPECT_EQ(window->edtDataFinal->date(), QDate(2001, 2, 3));
        EXPECT_EQ(window->focusWidget(), window->edtDataFinal);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->edtDataFinal->setDate(QDate(2001, 2, 3));
    }
    EXPECT_EQ(messagesShown(), QStringList());
}

TEST_F(ReportButtonsTest, AFailureInThePreviewStillEndsWithTheQueryClosed)
{
    chooseLine(901);
    QString error;
    preview([&](TF_Preview& p) {
        // Printing to a folder that does not exist fails; the error is reported in the preview.
        script.answer(ui::Answer::printToFile(dir.filePath(QStringLiteral("missing/r212.pdf"))));
        script.answer(ui::Answer::button(ui::Button::Ok));
        QTest::mouseClick(p.B_Imprime, Qt::LeftButton);
        error = messagesShown().value(0);
        EXPECT_TRUE(window->report.Q_Relatorio.isOpen());
    });
    EXPECT_EQ(error, QStringLiteral("Não foi possível iniciar a impressão."));
    EXPECT_FALSE(window->report.Q_Relatorio.isOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(previewWindow.isNull());
    // The window is ready for the next run.
    EXPECT_FALSE(window->BotaoClicado);
    preview([](TF_Preview&) {});
}

TEST_F(ReportButtonsTest, TheLogoIsFetchedOnTheFirstRunOnly)
{
    const QImage firstCompanyLogo = LogotipoEmpresa();
    ASSERT_FALSE(firstCompanyLogo.isNull());
    chooseLine(901);
    auto logoShown = [&] { return std::get<report::Picture>(window->report.ppImage1().kind).image; };
    preview([](TF_Preview&) {});
    EXPECT_EQ(logoShown(), firstCompanyLogo);

    // Another company's logo is what a second fetch would bring.
    setCompany(2);
    const QImage secondCompanyLogo = LogotipoEmpresa();
    ASSERT_FALSE(secondCompanyLogo.isNull());
    ASSERT_NE(secondCompanyLogo, firstCompanyLogo);
    const QString file = dir.filePath(QStringLiteral("r212.pdf"));
    script.answer(ui::Answer::printToFile(file));
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);

    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(logoShown(), firstCompanyLogo);
    EXPECT_EQ(window->report.ppImage1().tag, 1);
}

// Imprime on the window and on the preview through a real print system (scripts/print-queue's
// PDF queue), the printer chosen in the printer dialog: what the queue writes has the pages
// of the report printed to a file, on A4, with the report's texts and its lot numbers whole.
// A stopped queue is told, and nothing is printed later.
TEST_F(ReportButtonsTest, ImprimeOnTheWindowAndThePreviewPrintsThroughThePrintQueue)
{
    const testsupport::PrintQueue queue = testsupport::PrintQueue::fromEnvironment();
    if (queue.name.isEmpty()) {
        if (testsupport::underCi())
            FAIL() << "no print queue under CI: scripts/test starts one with scripts/print-queue";
        GTEST_SKIP() << "no print queue (scripts/print-queue start)";
    }
    const auto held = queue.lock();
    ASSERT_TRUE(held) << "the print queue stayed busy";
    chooseLine(901);
    const QString file = dir.filePath(QStringLiteral("r212.pdf"));
    script.answer(ui::Answer::printToFile(file));
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    const int pages = testsupport::pdfInfo(file, QStringLiteral("Pages")).toInt();
    ASSERT_GT(pages, 0);
    const QString expected = testsupport::pdfPagesText(file, 1, pages);

    auto expectPrinted = [&](const QString& printed) {
        ASSERT_FALSE(printed.isEmpty()) << "the queue wrote nothing";
        EXPECT_EQ(testsupport::pdfInfo(printed, QStringLiteral("Pages")).toInt(), pages);
        const QString size = testsupport::pdfInfo(printed, QStringLiteral("Page size"));
        EXPECT_TRUE(size.contains(QStringLiteral("(A4)"))) << size.toStdString();
        const QString first = testsupport::pdfPagesText(printed, 1, 1);
        const QString last = testsupport::pdfPagesText(printed, pages, pages);
        EXPECT_TRUE(first.contains(QStringLiteral("Controle de Amostras"))) << first.toStdString();
        EXPECT_TRUE(last.contains(QStringLiteral("TOTAL"))) << last.toStdString();
        for (const char* lot : {"L010203-0003", "L010203-0004"}) {
            EXPECT_TRUE(expected.contains(QString::fromLatin1(lot)));
            EXPECT_TRUE(testsupport::pdfPagesText(printed, 1, pages).contains(QString::fromLatin1(lot))) << lot;
        }
    };

    {
        SCOPED_TRACE("the window's Imprime");
        const QStringList before = queue.jobs();
        script.answer(ui::Answer::printOn(queue.name));
        QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
        EXPECT_EQ(messagesShown(), QStringList());
        expectPrinted(queue.nextJob(before));
    }
    {
        SCOPED_TRACE("the preview's Imprime");
        const QStringList before = queue.jobs();
        preview([&](TF_Preview& p) {
            script.answer(ui::Answer::printOn(queue.name));
            QTest::mouseClick(p.B_Imprime, Qt::LeftButton);
        });
        EXPECT_EQ(messagesShown(), QStringList());
        expectPrinted(queue.nextJob(before));
    }
    {
        SCOPED_TRACE("a stopped queue");
        const QStringList before = queue.jobs();
        ASSERT_TRUE(queue.run(QStringLiteral("cupsdisable")));
        script.answer(ui::Answer::printOn(queue.name));
        script.answer(ui::Answer::button(ui::Button::Ok));
        QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
        ASSERT_TRUE(queue.run(QStringLiteral("cupsenable")));
        EXPECT_TRUE(messagesShown().value(0).startsWith(QStringLiteral("A impressora \"%1\" está parada").arg(queue.name)))
            << messagesShown().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(queue.nextJob(before, 5).isEmpty()) << "a job waited in the stopped queue";
    }
}

} // namespace
