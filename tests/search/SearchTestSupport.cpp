#include "SearchTestSupport.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "search/C_PesquisaGlobal5.h"
#include "platform/ui/QueryTableModel.h"
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace searchtest {

void DatabaseFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    database.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=x"),
                        QStringLiteral("PASSWORD=x")});
}

void DatabaseFixture::execute(const QString& sql)
{
    try {
        db::Query q;
        q.setText(sql);
        q.execute();
    } catch (const db::DbError& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.what();
    }
}

QStringList DatabaseFixture::firstColumn(const QString& sql)
{
    QStringList values;
    db::Query q;
    q.setText(sql);
    q.open();
    for (; !q.eof(); q.next())
        values << q.field(0).asString();
    return values;
}

void createProducts()
{
    db::Query q;
    q.setText(QStringLiteral("create table produto (codigo number, descricao varchar2(60))"));
    q.execute();
    q.setText(QStringLiteral("insert into produto values (:codigo, :descricao)"));
    const QStringList names{
        QStringLiteral("Carne Bovina Moída"), QStringLiteral("Costela bovina"),
        QStringLiteral("Frango Inteiro"),     QStringLiteral("Coxa de frango"),
        QStringLiteral("Bacon d'Ouro"),       QString(),
        QStringLiteral("Lombo SUÍNO"),        QStringLiteral("lombo suíno defumado"),
    };
    for (int i = 0; i < names.size(); ++i) {
        q.setFloat(QStringLiteral("codigo"), i + 1);
        q.setString(QStringLiteral("descricao"), names[i]);
        q.execute();
    }
}

void createNumbers()
{
    db::Query q;
    q.setText(QStringLiteral("create table digito (d number)"));
    q.execute();
    q.setText(QStringLiteral("insert into digito values (:d)"));
    for (int d = 0; d < 10; ++d) {
        q.setFloat(QStringLiteral("d"), d);
        q.execute();
    }
    q.setText(QStringLiteral("create table numeros (n number, texto varchar2(20))"));
    q.execute();
    q.setText(QStringLiteral(
        "insert into numeros select a.d * 1000 + b.d * 100 + c.d * 10 + e.d + 1, 'linha ' || "
        "(a.d * 1000 + b.d * 100 + c.d * 10 + e.d + 1) from digito a, digito b, digito c, digito e"));
    q.execute();
}

void armScript(QTimer& timer, search::SearchDialog& dialog, const std::function<void()>& script)
{
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &dialog, [&dialog, script] {
        if (!QTest::qWaitForWindowActive(&dialog))
            ADD_FAILURE() << "the dialog did not become active";
        script();
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the script left the dialog open";
            dialog.B_CancelaClick();
        }
    });
    timer.start(0);
}

QVariant runDialog(TF_PesquisaGlobal5& dialog, const Call& call,
                   const std::function<void(TF_PesquisaGlobal5&)>& script)
{
    return runShown(dialog, [&] { script(dialog); }, [&] {
        return dialog.Open(call.sql, call.resultField, call.defaultField, call.defaultOperator, call.style,
                           call.orderField);
    });
}

QStringList gridTexts(const QTableView* grid, int column)
{
    QStringList values;
    const QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->data(model->index(row, column)).toString();
    return values;
}

QStringList gridColumn(const TF_PesquisaGlobal5& dialog, int column)
{
    return gridTexts(dialog.DBGrid1, column);
}

void press(QWidget* control, int key)
{
    QTest::keyClick(control, Qt::Key(key));
}

} // namespace searchtest
