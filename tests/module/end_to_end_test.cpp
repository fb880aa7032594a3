// Report R212 as a plant supervisor runs it: the host loads the module, the window opens on
// the demo plant's database, fields are typed and left, a product is searched, the report is
// previewed and then printed to a PDF file. Set R212_SHOTS to a folder to keep screenshots.
#include "host/HostSession.h"
#include "support/PdfText.h"
#include "support/Shots.h"
#include "host/ModuleLibrary.h"
#include "platform/db/Query.h"
#include "platform/db/Database.h"
#include "platform/report/DisplayList.h"
#include "platform/report/viewer/Viewer.h"
#include "platform/ui/DialogScript.h"
#include "support/SuiteDatabase.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include "support/TestPaths.h"

namespace {

const QString reportTitle = QStringLiteral("R212 - Controle de Amostras Produção");

QWidget* topLevel(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == objectName)
            return w;
    return nullptr;
}

// Runs `action` once the modal window `objectName` is up and `ready` holds (checked every 10
// ms, for at most 20 s); the action must close the window. Returns false when it never came.
bool whenModal(const QString& objectName, const std::function<bool(QWidget*)>& ready,
               const std::function<void(QWidget*)>& action, const std::function<void()>& trigger)
{
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!done && w && w->objectName() == objectName && ready(w)) {
            done = true;
            poll.stop();
            action(w);
        } else if (clock.elapsed() > 20000) {
            poll.stop();
            if (w)
                w->close();   // never hang the run
        }
    });
    poll.start();
    trigger();
    return done;
}

QStringList pageTexts(const report::Page& page)
{
    QStringList out;
    for (const report::Item& item : page.items)
        if (const auto* t = std::get_if<report::TextItem>(&item))
            out << t->text;
    return out;
}

struct Busiest {
    int line = 0;
    QString lineName;   // as the window lists it
    QString lineText;   // as the report's header prints it
    QDate from, to;
    QString product, productName;
};

// The line with the most samples over the demo's last 30 days, and its most sampled product.
Busiest busiestLine(const QString& database)
{
    Busiest b;
    db::Query q(database);
    q.setText(QStringLiteral(
        "select l.id_linha_producao, l.descricao, pr.codigo_produto, pr.descricao, count(*) n,"
        "       max(p.data_criacao) last_made"
        "  from zepra_pcp.pre_etiqueta p, zepra_pcp.tabela_pcp t, zepra_pcp.linha_producao l, zepra_ven.produto pr"
        " where t.id_tabela_pcp = p.id_tabela_pcp and l.id_linha_producao = t.id_linha_producao"
        "   and pr.sequencial_produto = p.sequencial_produto and p.amostra = 'S'"
        "   and pr.utiliza_pre_pesagem = 1 and l.ativa = 1 and l.tipo_processo = 'D' and l.codigo_empresa = 1"
        " group by l.id_linha_producao, l.descricao, pr.codigo_produto, pr.descricao"
        " order by n desc"));
    q.open();
    if (q.eof())
        return b;
    b.line = q.field(0).asInteger();
    b.lineName = q.field(1).asString();
    b.lineText = QStringLiteral("%1 - %2").arg(b.line).arg(b.lineName);
    b.product = q.field(2).asString();
    b.productName = q.field(3).asString();
    b.to = q.field(5).asDateTime().date();
    b.from = b.to.addDays(-30);
    return b;
}

// Tab from the field before, then the digits as the mask takes them.
void tabAndTypeDate(QWidget* before, QLineEdit* edit, const QDate& date)
{
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus()) << edit->objectName().toStdString();
    QTest::keyClicks(edit, date.toString(QStringLiteral("ddMMyyyy")));
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = &testsupport::SuiteDatabase::instance();
        suite->exportToEnvironment();
        qputenv("R212_PROGRAM_DIR", programDir.path().toUtf8());
        host = std::make_unique<host::HostSession>(suite->settings(), host::HostSession::Options{1, 1});
    }

    const testsupport::SuiteDatabase* suite = nullptr;
    QTemporaryDir programDir;
    std::unique_ptr<host::HostSession> host;
};

} // namespace

TEST_F(EndToEndTest, SupervisorPreviewsAndPrintsTheSamplesOfALine)
{
    const Busiest busiest = busiestLine(QStringLiteral("Host_Database"));
    ASSERT_GT(busiest.line, 0) << "the demo database has no samples";

    host::ModuleLibrary module{testsupport::builtFile(QStringLiteral(R212_MODULE_FILE))};
    host->writeSessionRows();
    module.DBSync(host->handle());
    module.Ex_F_RControleAmostra(false);
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == reportTitle)
            window = w;
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    ui::DialogScript script([](const QString& f) { ADD_FAILURE() << f.toStdString(); });

    auto* cmbLinha = window->findChild<QComboBox*>(QStringLiteral("cmbLinha"));
    auto* dataInicial = window->findChild<QLineEdit*>(QStringLiteral("edtDataInicial"));
    auto* dataFinal = window->findChild<QLineEdit*>(QStringLiteral("edtDataFinal"));
    auto* produto = window->findChild<QLineEdit*>(QStringLiteral("edtProduto"));
    auto* txtProduto = window->findChild<QLabel*>(QStringLiteral("txtProduto"));
    auto* visualiza = window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"));
    auto* imprime = window->findChild<QToolButton*>(QStringLiteral("B_Imprime"));
    ASSERT_TRUE(cmbLinha && dataInicial && dataFinal && produto && txtProduto && visualiza && imprime);
    EXPECT_EQ(dataInicial->property("date").toDate(), dataFinal->property("date").toDate());   // both the server's day on opening
    testsupport::keepShot(window, QStringLiteral("r212-window-opened"));

    // The line, picked from the list by keyboard.
    const int lineIndex = cmbLinha->findText(busiest.lineName);
    ASSERT_GE(lineIndex, 0) << busiest.lineName.toStdString();
    cmbLinha->setFocus();
    while (cmbLinha->currentIndex() != lineIndex) {
        const int before = cmbLinha->currentIndex();
        QTest::keyClick(cmbLinha, before < lineIndex ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(cmbLinha->currentIndex(), before);
    }
    tabAndTypeDate(cmbLinha, dataInicial, busiest.from);
    tabAndTypeDate(dataInicial, dataFinal, busiest.to);
    EXPECT_EQ(dataInicial->property("date").toDate(), busiest.from);
    EXPECT_EQ(dataFinal->property("date").toDate(), busiest.to);

    // F3 on the production order: the busiest line's orders of the period, every column whole
    // on the first screen. Esc leaves the order at <Todas>.
    auto* ordem = window->findChild<QLineEdit*>(QStringLiteral("edtOrdemProducao"));
    ASSERT_NE(ordem, nullptr);
    ordem->setFocus();
    const bool ordersShown = whenModal(
        QStringLiteral("F_PesquisaGlobal5"), [](QWidget* w) { return w->isActiveWindow(); },
        [&](QWidget* dialog) {
            [&] {
                auto* grid = dialog->findChild<QTableView*>();
                ASSERT_NE(grid, nullptr);
                ASSERT_GT(grid->model()->rowCount(), 0);
                testsupport::keepShot(dialog, QStringLiteral("r212-order-search"));
                const QFontMetrics titleFont(grid->horizontalHeader()->font());
                for (int c = 0; c < grid->model()->columnCount(); ++c) {
                    const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                    const QString first = grid->model()->index(0, c).data().toString();
                    SCOPED_TRACE(title.toStdString());
                    EXPECT_GE(grid->columnWidth(c), titleFont.horizontalAdvance(title));
                    EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(first));
                }
                EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
            }();
            QTest::keyClick(dialog, Qt::Key_Escape);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "Esc left the search open";
                dialog->close();
            }
        },
        [&] { QTest::keyClick(ordem, Qt::Key_F3); });
    EXPECT_TRUE(ordersShown);

    // F3 on the product: the word search finds the one product by a piece of its name.
    produto->setFocus();
    const bool searched = whenModal(
        QStringLiteral("F_PesquisaGlobal5"), [](QWidget*) { return true; },
        [&](QWidget* dialog) {
            auto* word = dialog->findChild<QLineEdit*>(QStringLiteral("Word_Search"));
            ASSERT_NE(word, nullptr);
            testsupport::keepShot(dialog, QStringLiteral("r212-product-search"));
            word->setFocus();
            QTest::keyClicks(word, busiest.productName);
            QTest::keyClick(word, Qt::Key_Return);
            if (dialog->isVisible())   // more than one match: confirm the one found first
                QTest::keyClick(dialog, Qt::Key_Return);
        },
        [&] { QTest::keyClick(produto, Qt::Key_F3); });
    EXPECT_TRUE(searched);
    EXPECT_EQ(produto->text().trimmed(), busiest.product);
    EXPECT_EQ(txtProduto->text(), busiest.productName);
    QTest::keyClick(produto, Qt::Key_Tab);   // leaving the field runs its check again
    EXPECT_EQ(txtProduto->text(), busiest.productName);
    testsupport::keepShot(window, QStringLiteral("r212-window-filled"));

    // Visualiza: the preview holds lot groups, the product and the report's total.
    QStringList firstPage, lastPage;
    int pageCount = 0;
    const bool previewed = whenModal(
        QStringLiteral("F_Preview"),
        [](QWidget* preview) {
            auto* viewer = preview->findChild<report::Viewer*>(QStringLiteral("ppViewer1"));
            return viewer && viewer->complete() && viewer->pageCount() > 0;
        },
        [&](QWidget* preview) {
            auto* viewer = preview->findChild<report::Viewer*>(QStringLiteral("ppViewer1"));
            pageCount = viewer->pageCount();
            firstPage = pageTexts(*viewer->page(1));
            lastPage = pageTexts(*viewer->page(pageCount));
            QTest::qWait(50);   // let the first page paint
            testsupport::keepShot(preview, QStringLiteral("r212-preview"));
            QTest::keyClick(preview, Qt::Key_Escape);
        },
        [&] { QTest::mouseClick(visualiza, Qt::LeftButton); });
    ASSERT_TRUE(previewed);
    EXPECT_GT(pageCount, 0);
    EXPECT_TRUE(firstPage.contains(QStringLiteral("Controle de Amostras Produção")));
    EXPECT_TRUE(firstPage.contains(QStringLiteral("Lote:")));
    EXPECT_TRUE(firstPage.contains(busiest.lineText)) << firstPage.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lastPage.contains(QStringLiteral("TOTAL")));
    EXPECT_EQ(topLevel(QStringLiteral("F_Preview")), nullptr);

    // Imprime: printed to a PDF file through the printer dialog; the same report comes out.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("r212.pdf"));
    script.answer(ui::Answer::printToFile(pdf));
    QTest::mouseClick(imprime, Qt::LeftButton);
    EXPECT_EQ(script.pendingAnswers(), 0);
    const QString printed = testsupport::pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("Controle de Amostras Produção")));
    EXPECT_TRUE(printed.contains(busiest.lineText));
    EXPECT_TRUE(printed.contains(busiest.productName));
    EXPECT_TRUE(printed.contains(QStringLiteral("TOTAL")));
    EXPECT_EQ(printed.count(QLatin1Char('\f')), pageCount);

    window->close();
    module.LibExit();
}
