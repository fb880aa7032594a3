#pragma once
#include <QString>
#include <QVariant>
#include <vector>

namespace db {

enum class FieldType { Unknown, String, Integer, Float, DateTime, Blob };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
};

enum class ParamType { Unknown, String, Float, Date };

// One value per distinct parameter name; the driver gives it to every place bearing the name.
// `name` is lower-case; `value` is QString, double or QDateTime by `type`, or a null QVariant.
struct BindValue {
    QString name;
    ParamType type = ParamType::Unknown;
    QVariant value;
};

using Row = std::vector<QVariant>;

} // namespace db
