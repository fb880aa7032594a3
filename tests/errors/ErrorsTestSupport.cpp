#include "ErrorsTestSupport.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace errorstest {

bool whenModal(const QString& objectName, const std::function<void(QWidget*)>& action,
               const std::function<void()>& trigger)
{
    bool done = false;
    QElapsedTimer clock, sinceAction;
    clock.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!done && w && w->objectName() == objectName && w->isActiveWindow()) {
            done = true;
            sinceAction.start();
            action(w);
        } else if (w && ((done && sinceAction.elapsed() > 5000) || clock.elapsed() > 20000)) {
            ADD_FAILURE() << "a modal window was left open: " << w->objectName().toStdString();
            w->close();   // never hang the run
        } else if (!w && done) {
            poll.stop();
        }
    });
    poll.start();
    trigger();
    return done;
}

void ErrorsFixture::SetUp()
{
    SessionFixture::SetUp();
    const QString pkg = QStringLiteral("ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.");
    for (const char* name : {"GRAVA_INCONSISTENCIA", "ZERA_INCONSISTENCIA"}) {
        const QString routine = pkg + QLatin1String(name);
        const auto* original = db::sqlite::ServerModel::instance().find(routine);
        ASSERT_NE(original, nullptr);
        replace(routine, true, 0,
                [this, fn = original->fn, name = QString::fromLatin1(name)](db::sqlite::ServerSession& s,
                                                                            const std::vector<QVariant>& args) {
                    calls << name;
                    return fn(s, args);
                });
    }
}

void ErrorsFixture::TearDown()
{
    auto& model = db::sqlite::ServerModel::instance();
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->procedure)
            model.addProcedure(it->name, it->args, it->fn);
        else
            model.addFunction(it->name, it->args, it->fn);
    }
    saved_.clear();
    SessionFixture::TearDown();
}

void ErrorsFixture::replace(const QString& name, bool procedure, int args, db::sqlite::StoredRoutine fn)
{
    auto& model = db::sqlite::ServerModel::instance();
    const auto* original = model.find(name);
    ASSERT_NE(original, nullptr) << name.toStdString();
    saved_.push_back({name, procedure, args, original->fn});
    if (procedure)
        model.addProcedure(name, args, std::move(fn));
    else
        model.addFunction(name, args, std::move(fn));
}

void ErrorsFixture::recordInconsistency(int key, const QString& description, int company)
{
    db::Query q;
    q.setText(QStringLiteral("BEGIN ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia("
                             ":empresa, :data, :chave, :especie, :documento, :descricao); END;"));
    q.setFloat(QStringLiteral("empresa"), company);
    q.setDate(QStringLiteral("data"), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    q.setFloat(QStringLiteral("chave"), key);
    q.setString(QStringLiteral("especie"), QStringLiteral("Nota fiscal de saída"));
    q.setString(QStringLiteral("documento"), QStringLiteral("NF %1").arg(1000 + key));
    q.setString(QStringLiteral("descricao"), description);
    q.execute();
}

void ErrorsFixture::resetPending()
{
    db::Query q;
    q.setText(QStringLiteral("BEGIN ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;"));
    q.execute();
}

void ErrorsFixture::failMessageLookUp(const QString& error)
{
    replace(QStringLiteral("ZEPRA.PKG_ERRO.MENSAGEM_ERRO"), false, 1,
            [error](db::sqlite::ServerSession&, const std::vector<QVariant>&) -> QVariant { throw db::DbError(error); });
}

void ErrorsFixture::failCurrentCompany(const QString& error)
{
    replace(QStringLiteral("ZEPRA.PKG_ZEPRA.GET_EMPRESA"), false, 0,
            [error](db::sqlite::ServerSession&, const std::vector<QVariant>&) -> QVariant { throw db::DbError(error); });
}

void ErrorsFixture::nullMessages()
{
    replace(QStringLiteral("ZEPRA.PKG_ERRO.MENSAGEM_ERRO"), false, 1,
            [](db::sqlite::ServerSession&, const std::vector<QVariant>&) { return QVariant(); });
}

void ErrorsFixture::failRecording(const QString& error)
{
    replace(QStringLiteral("ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"), true, 0,
            [this, error](db::sqlite::ServerSession&, const std::vector<QVariant>&) -> QVariant {
                calls << QStringLiteral("GRAVA_INCONSISTENCIA");
                throw db::DbError(error);
            });
}

int ErrorsFixture::count(const QString& table)
{
    db::Query q;
    q.setText(QStringLiteral("select count(*) from ") + table);
    q.open();
    return q.field(0).asInteger();
}

} // namespace errorstest
