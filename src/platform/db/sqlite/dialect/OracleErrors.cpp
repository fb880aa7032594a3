#include "OracleErrors.h"
#include "../../DbError.h"

namespace db::sqlite::dialect {

void unimplemented(const QString& construct)
{
    throw DbError(QStringLiteral("ORA-03001: unimplemented feature: %1").arg(construct));
}

void inconsistentTypes(ValueType expected, ValueType got)
{
    const auto name = [](ValueType t) {
        return t == ValueType::Number ? "NUMBER" : t == ValueType::Date ? "DATE" : "CHAR";
    };
    throw DbError(QStringLiteral("ORA-00932: inconsistent datatypes: expected %1 got %2")
                      .arg(QLatin1String(name(expected)), QLatin1String(name(got))));
}

void invalidIdentifier(const std::string& name)
{
    throw DbError(QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(QString::fromStdString(name)));
}

NestingLevel::NestingLevel(int& depth) : depth_(depth)
{
    if (depth_ >= kMaxExpressionDepth)
        throw DbError(QStringLiteral("ORA-03095: expression level is too deep, maximum %1").arg(kMaxExpressionDepth));
    ++depth_;
}

} // namespace db::sqlite::dialect
