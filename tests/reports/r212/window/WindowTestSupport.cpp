#include "WindowTestSupport.h"
#include "platform/db/Query.h"
#include "platform/db/oracle/OracleDate.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include "printing/PreviewPrinterDialog.h"
#include "search/C_PesquisaGlobal5.h"
#include "server/DirectDatabase.h"
#include "server/Schema.h"
#include "support/SuiteDatabase.h"
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

namespace r212window {
namespace {

void addWindowFixture()
{
    server::DirectDatabase d(testsupport::SuiteDatabase::instance().folder(), server::suiteSchemas());
    const double day = db::sqlite::toDayCount(r212test::kFixtureDay.startOfDay());
    const double later = db::sqlite::toDayCount(r212test::kFixtureDay.addDays(10).startOfDay());
    auto run = [&d](const QString& sql, const QVariantList& values = {}) {
        server::Statement s(d.handle(), sql);
        for (int i = 0; i < values.size(); ++i)
            s.bind(i + 1, values[i]);
        s.run();
    };
    run(QStringLiteral("INSERT INTO zepra_pcp.tabela_pcp VALUES (90101, 1, 901, 'OP Segunda', ?1), "
                       "(90102, 1, 901, 'OP Posterior', ?2), (90103, 1, 1, 'OP Outra Linha', ?1)"),
        {day, later});
    run(QStringLiteral("INSERT INTO zepra_ven.ordem_venda VALUES (90002, 1, 'Pedido Outra Linha', 901, ?1), "
                       "(90003, 1, 'Pedido Posterior', 901, ?1), (90004, 1, 'Pedido Segunda OP', 901, ?1)"),
        {day});
    run(QStringLiteral("INSERT INTO zepra_pcp.item_tabela_pcp VALUES (90112, 90103, 9001, 90002, 0), "
                       "(90113, 90102, 9001, 90003, 0), (90114, 90101, 9002, 90004, 0)"));
    run(QStringLiteral("INSERT INTO zepra_ven.produto (sequencial_produto, codigo_produto, descricao, utiliza_pre_pesagem) "
                       "VALUES (9003, '990003', 'Acém Sem Pesagem', 0)"));
}

} // namespace

bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return false;
        QTest::qWait(5);
    }
    return true;
}

void WindowTest::SetUp()
{
    database = r212test::openReportDatabase();
    static const bool added = [] {
        addWindowFixture();
        return true;
    }();
    (void)added;
    db::sqlite::ServerModel::instance().clock = [] { return QDateTime(r212test::kFixtureDay, QTime(10, 30)); };
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    printing::usePrinterDialogOfMessages();
    window = std::make_unique<TF_RControleAmostra>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void WindowTest::TearDown()
{
    window.reset();
    delete F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    db::sqlite::ServerModel::instance().clock = nullptr;
    database.reset();
}

void WindowTest::reshow()
{
    window->hide();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void WindowTest::chooseLine(double line)
{
    window->cmbLinha->setFocus();
    QTest::keyClick(window->cmbLinha, Qt::Key_Home);
    for (int step = 0; step < window->cmbLinha->count() && window->linhaSelecionada() != line; ++step)
        QTest::keyClick(window->cmbLinha, Qt::Key_Down);
    ASSERT_EQ(window->linhaSelecionada(), line);
}

void WindowTest::typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void WindowTest::enter(QWidget* field, const QString& text)
{
    typeInto(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

void WindowTest::setCompany(double company)
{
    db::Query q;
    q.setText(QStringLiteral("BEGIN ZEPRA.PKG_ZEPRA.SET_EMPRESA(:empresa); END;"));
    q.setFloat(QStringLiteral("empresa"), company);
    q.execute();
}

QStringList WindowTest::messagesShown() const
{
    QStringList texts;
    for (const ui::ShownDialog& d : script.shown())
        if (d.kind == ui::DialogKind::Message)
            texts << d.text;
    return texts;
}

} // namespace r212window
