#include "RoutineArgs.h"
#include "StoredObjects.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/server/ServerModel.h"

namespace server {

namespace {
using db::sqlite::ServerSession;

// Package state of PKG_ZEPRA: the session's current company.
const QString kCompanyVar = QStringLiteral("ZEPRA.PKG_ZEPRA.EMPRESA");

QVariant getCompany(ServerSession& s, const std::vector<QVariant>&)
{
    const auto it = s.vars.find(kCompanyVar);
    return it == s.vars.end() ? QVariant() : it->second;
}

QVariant setCompany(ServerSession& s, const std::vector<QVariant>& args)
{
    const QVariant& value = args.at(0);
    if (value.isNull()) {
        s.vars.erase(kCompanyVar);
        return {};
    }
    const auto code = argNumber(value);
    if (!code)
        throw db::DbError(QStringLiteral("ORA-06502: PL/SQL: numeric or value error: character to number conversion error"));
    s.vars[kCompanyVar] = numberResult(*code);
    return {};
}

// 1 when the session's user may see the company, 0 otherwise.
QVariant companyPermission(ServerSession& s, const std::vector<QVariant>& args)
{
    const auto code = argNumber(args.at(0));
    if (!code)
        return QVariant(qlonglong(0));
    const auto rows = s.select("SELECT 1 FROM zepra.usuario_empresa WHERE nome_usuario = ?1 AND codigo_empresa = ?2",
                               {s.user.toUpper(), *code});
    return QVariant(qlonglong(rows.empty() ? 0 : 1));
}
} // namespace

void registerCompanyRoutines(db::sqlite::ServerModel& model)
{
    model.addFunction(QStringLiteral("ZEPRA.PKG_ZEPRA.GET_EMPRESA"), 0, getCompany);
    model.addProcedure(QStringLiteral("ZEPRA.PKG_ZEPRA.SET_EMPRESA"), 1, setCompany);
    model.addFunction(QStringLiteral("ZEPRA.PERMISSAO_EMPRESA"), 1, companyPermission);
}

} // namespace server
