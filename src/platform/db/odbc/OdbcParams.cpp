#include "OdbcParams.h"
#include "../DbError.h"
#include "../ParamParser.h"
#include "OdbcHandles.h"
#include <QDateTime>

namespace db::odbc {

PositionalSql toPositional(const QString& sql, const std::vector<BindValue>& binds)
{
    PositionalSql out;
    int copied = 0;
    for (const ParamPlace& place : findParamPlaces(sql)) {
        const BindValue* value = nullptr;
        for (const BindValue& b : binds)
            if (b.name.compare(place.name, Qt::CaseInsensitive) == 0)
                value = &b;
        if (!value)
            throw DbError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(place.name));
        out.text += QStringView(sql).mid(copied, place.offset - copied);
        out.text += QLatin1Char('?');
        copied = place.offset + place.length;
        out.places.push_back(value);
    }
    out.text += QStringView(sql).mid(copied);
    return out;
}

void ParamBuffers::bind(SQLHSTMT stmt, const PositionalSql& sql)
{
    const Secrets none;
    SQLUSMALLINT number = 0;
    for (const BindValue* value : sql.places) {
        Buffer& b = buffers_.emplace_back();
        ++number;
        const QVariant& v = value->value;
        const bool null = v.isNull();
        b.indicator = null ? SQL_NULL_DATA : 0;
        SQLRETURN rc = SQL_SUCCESS;
        if (!null && value->type == ParamType::Float) {
            bool ok = false;
            b.number = v.toDouble(&ok);
            if (!ok)
                throw DbError(QStringLiteral("ORA-01722: invalid number"));
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &b.number, 0,
                                  &b.indicator);
        } else if (!null && value->type == ParamType::Date && v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();   // its wall clock, as a DATE holds it
            const QDate d = dt.date();
            const QTime t = dt.time();
            b.timestamp = {SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day()),
                           SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()), SQLUSMALLINT(t.second()), 0};
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0,
                                  &b.timestamp, 0, &b.indicator);
        } else if (null && value->type == ParamType::Float) {
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &b.number, 0,
                                  &b.indicator);
        } else if (null && value->type == ParamType::Date) {
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0,
                                  &b.timestamp, 0, &b.indicator);
        } else {
            // Texts, and dates given as text, which the server reads by its own date format.
            b.text = null ? QString() : v.toString();
            if (!null)
                b.indicator = SQLLEN(b.text.size()) * SQLLEN(sizeof(SQLWCHAR));
            const SQLULEN size = SQLULEN(std::max<qsizetype>(b.text.size(), 1));
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, size, 0, wide(b.text),
                                  b.indicator > 0 ? b.indicator : 0, &b.indicator);
        }
        check(rc, SQL_HANDLE_STMT, stmt, none, "SQLBindParameter");
    }
}

} // namespace db::odbc
