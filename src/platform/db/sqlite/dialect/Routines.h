#pragma once
#include "platform/db/sqlite/server/ServerModel.h"
#include <string>
#include <unordered_map>

namespace db::sqlite::dialect {

// The model's stored routines by Oracle name, for the lookup of every dotted name of a statement.
class Routines {
public:
    explicit Routines(const ServerModel& model)
    {
        for (const auto& [name, routine] : model.routines())
            byName_.emplace(name.toStdString(), &routine);
    }
    const ServerModel::Routine* find(const std::string& upperName) const
    {
        const auto it = byName_.find(upperName);
        return it == byName_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string, const ServerModel::Routine*> byName_;
};

inline QString routineShortName(const ServerModel::Routine& r)
{
    return r.oracleName.section(QLatin1Char('.'), -1);
}

} // namespace db::sqlite::dialect
