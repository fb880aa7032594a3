#include "Catalogue.h"
#include "FunctionSupport.h"
#include <unordered_map>

namespace db::sqlite {

namespace {

struct Index {
    Builtins all;
    std::unordered_map<std::string, const Builtin*> byName;
};

const Index& index()
{
    static const Index built = [] {
        Index ix;
        for (void (*family)(Builtins&) : {choiceFunctions, conversionFunctions, numericFunctions, textFunctions,
                                          dateFunctions, aggregateFunctions, analyticFunctions, storedValueFunctions,
                                          sequenceFunctions, subqueryFunctions, regexpFunctions,
                                          missingFunctions})
            family(ix.all);
        for (const Builtin& b : ix.all)
            ix.byName.emplace(b.name, &b);
        return ix;
    }();
    return built;
}

} // namespace

const Builtins& catalogue()
{
    return index().all;
}

const Builtin* findBuiltin(const std::string& upperName)
{
    const auto& byName = index().byName;
    const auto it = byName.find(upperName);
    if (it == byName.end())
        return nullptr;
    const Builtin::Runs runs = it->second->runs;
    return runs == Builtin::Runs::Ours || runs == Builtin::Runs::Sqlite ? it->second : nullptr;
}

bool isUnimplementedBuiltin(const std::string& upperName)
{
    const auto& byName = index().byName;
    const auto it = byName.find(upperName);
    return it != byName.end() && it->second->runs == Builtin::Runs::Missing;
}

void registerCatalogue(sqlite3* db, ServerSession* s)
{
    registerTextCollations(db);
    for (const Builtin& b : catalogue()) {
        if (b.registerAs) {
            b.registerAs(db, b.name.c_str(), s);
            continue;
        }
        if (!b.body)
            continue;
        const int flags = b.deterministic ? SQLITE_DETERMINISTIC : 0;
        if (b.maxArgs < 0) {
            addFunction(db, b.name.c_str(), -1, flags, s, b.body);
            continue;
        }
        for (int argc = b.minArgs; argc <= b.maxArgs; ++argc)
            addFunction(db, b.name.c_str(), argc, flags, s, b.body);
    }
}

Builtin scalar(const char* name, Builtin::Result result, int minArgs, int maxArgs, Builtin::Body body,
               std::vector<int> textArgs)
{
    Builtin b;
    b.name = name;
    b.result = result;
    b.minArgs = minArgs;
    b.maxArgs = maxArgs;
    b.textArgs = std::move(textArgs);
    b.body = body;
    return b;
}

Builtin internal(const char* name, Builtin::Result result, int minArgs, int maxArgs, Builtin::Body body,
                 bool deterministic)
{
    Builtin b = scalar(name, result, minArgs, maxArgs, body);
    b.runs = Builtin::Runs::Internal;
    b.deterministic = deterministic;
    return b;
}

Builtin sqlites(const char* name, Builtin::Result result, int minArgs, int maxArgs, std::vector<int> textArgs)
{
    Builtin b = scalar(name, result, minArgs, maxArgs, nullptr, std::move(textArgs));
    b.runs = Builtin::Runs::Sqlite;
    return b;
}

Builtin keepingChar(Builtin b)
{
    b.keepsChar = true;
    return b;
}

} // namespace db::sqlite
