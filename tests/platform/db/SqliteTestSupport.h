#pragma once
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// A connection of the embedded driver over a fresh database folder, with the schemas and a
// few stored routines of the suite's shape.
namespace sqlite_test {

using db::BindValue;
using db::ParamType;
using db::Row;
using db::sqlite::ServerModel;
using db::sqlite::ServerSession;

inline BindValue text(const QString& name, const QString& value)
{
    return {name, ParamType::String, value};
}
inline BindValue number(const QString& name, double value)
{
    return {name, ParamType::Float, value};
}
inline BindValue date(const QString& name, const QDateTime& value)
{
    return {name, ParamType::Date, value};
}

// A value as text for compact expectations: NULL, numbers as written, dates as yyyy-MM-dd HH:mm:ss.
inline QString show(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

inline QString show(const std::vector<Row>& rows)
{
    QStringList out;
    for (const Row& row : rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << show(v);
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ServerModel& model = ServerModel::instance();
        model.clear();
        for (const char* schema : {"zepra", "zepra_fis", "zepra_pcp", "zepra_ven", "zepra_pec"})
            model.addSchema(QString::fromLatin1(schema));
        model.addFunction(QStringLiteral("ZEPRA.PKG_ZEPRA.GET_EMPRESA"), 0,
                          [](ServerSession& s, const std::vector<QVariant>&) { return s.vars[QStringLiteral("EMPRESA")]; });
        model.addProcedure(QStringLiteral("ZEPRA.PKG_ZEPRA.SET_EMPRESA"), 1,
                           [](ServerSession& s, const std::vector<QVariant>& args) {
                               s.vars[QStringLiteral("EMPRESA")] = args.at(0);
                               return QVariant();
                           });
        model.addProcedure(QStringLiteral("ZEPRA.SET_NLS_PARAMETERS"), 0,
                           [](ServerSession& s, const std::vector<QVariant>&) {
                               s.dateFormat = QStringLiteral("DD/MM/YYYY");
                               s.numericCharacters = QStringLiteral(",.");
                               return QVariant();
                           });
        model.addFunction(QStringLiteral("ZEPRA.PERMISSAO_EMPRESA"), 1,
                          [](ServerSession&, const std::vector<QVariant>& args) {
                              return QVariant(qlonglong(args.at(0).toLongLong() == 1 ? 1 : 0));
                          });
        model.addFunction(QStringLiteral("TESTE.PAPEIS"), 0, [](ServerSession& s, const std::vector<QVariant>&) {
            QStringList roles;
            for (const QString& r : s.roles)
                roles << r;
            return QVariant(roles.join(QLatin1Char(',')));
        });
        model.addProcedure(QStringLiteral("TESTE.FALHA"), 0, [](ServerSession&, const std::vector<QVariant>&) -> QVariant {
            throw db::DbError(QStringLiteral("ORA-20001: falha pedida"));
        });
        prepareModel(model);
        // The engine creates no database: the schema files exist before the first log-in.
        for (const QString& schema : model.schemas()) {
            QFile file(QDir(dir.path()).filePath(schema + QStringLiteral(".db")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The test databases are thrown away: no need to wait for the disk.
        model.connected = [rule = model.connected](ServerSession& s) {
            for (const QString& schema : ServerModel::instance().schemas())
                s.exec(QStringLiteral("PRAGMA \"%1\".synchronous = OFF").arg(schema).toUtf8().constData());
            if (rule)
                rule(s);
        };
        handle = open();
    }

    void TearDown() override
    {
        auto& session = db::Session::defaultSession();
        for (int h : {handle, extraHandle})
            if (h && session.isOpen(h))
                session.closeConnection(h);
        ServerModel::instance().clear();
    }

    // More routines or rules before the connection opens.
    virtual void prepareModel(ServerModel&) {}

    QStringList params(const QString& user = QStringLiteral("tester"), const QString& password = QStringLiteral("x"))
    {
        return {QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=") + user,
                QStringLiteral("PASSWORD=") + password};
    }

    int open(const QStringList& loginParams = {})
    {
        return db::Session::defaultSession().openConnection(QStringLiteral("ORACLE"),
                                                            loginParams.isEmpty() ? params() : loginParams);
    }

    db::Connection& conn() { return db::Session::defaultSession().connection(handle); }

    std::vector<Row> rows(const QString& sql, const std::vector<BindValue>& binds = {})
    {
        auto cursor = conn().open(sql, binds);
        std::vector<Row> out;
        Row row;
        while (fetchRow(*cursor, row))
            out.push_back(row);
        return out;
    }

    // The cursor's next row as values (null, QString, qlonglong, double, QDateTime or QByteArray),
    // as a query reads them; false at the end.
    static bool fetchRow(db::Cursor& cursor, Row& row)
    {
        db::RowStore fetched;
        fetched.reset(int(cursor.fields().size()));
        if (cursor.fetch(fetched, 1) == 0)
            return false;
        row.clear();
        for (int f = 0; f < fetched.width(); ++f)
            row.push_back(fetched.variant(0, f));
        return true;
    }

    QVariant scalar(const QString& sql, const std::vector<BindValue>& binds = {})
    {
        const auto all = rows(sql, binds);
        return all.empty() || all.front().empty() ? QVariant() : all.front().front();
    }

    void exec(const QString& sql, const std::vector<BindValue>& binds = {}) { conn().execute(sql, binds); }

    // The message of the DbError the action throws; empty when it succeeds.
    static QString errorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    QTemporaryDir dir;
    int handle = 0;
    int extraHandle = 0;
};

} // namespace sqlite_test
