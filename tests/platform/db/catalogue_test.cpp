// The function catalogue is the one declaration of every function the engine knows: each entry it
// runs is registered on a connection and typed by the front end, each it lacks is refused by name,
// and no internal helper is reachable under an Oracle name.
#include "platform/db/DbError.h"
#include "platform/db/sqlite/dialect/OracleRewriter.h"
#include "platform/db/sqlite/functions/Catalogue.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include <algorithm>
#include <set>
#include <sqlite3.h>
#include <gtest/gtest.h>

using db::sqlite::Builtin;
using db::sqlite::RewrittenSql;
using db::sqlite::ServerModel;
using db::sqlite::ServerSession;

namespace {

// A call of the entry with `argc` arguments: text literals where Oracle reads text, numbers elsewhere.
std::string callOf(const Builtin& b, int argc)
{
    std::string call = b.name + "(";
    for (int i = 0; i < argc; ++i) {
        const bool text = std::find(b.textArgs.begin(), b.textArgs.end(), i) != b.textArgs.end();
        call += (i ? ", " : "") + std::string(text ? "'1'" : "1");
    }
    call += ")";
    if (b.analyticOnly)
        call += " over (order by 1)";
    return call;
}

int argumentsToTry(const Builtin& b)
{
    return b.maxArgs < 0 ? std::max(b.minArgs, 2) : b.maxArgs;
}

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        session_.handle = db_;
        db::sqlite::registerCatalogue(db_, &session_);
    }
    void TearDown() override { sqlite3_close(db_); }

    // SQLite knows the function for this many arguments: the statement prepares.
    bool prepares(const std::string& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        return rc == SQLITE_OK;
    }

    sqlite3* db_ = nullptr;
    ServerSession session_;
    ServerModel model_;
};

TEST_F(Catalogue, EveryFunctionItRunsIsRegisteredForEachArgumentCount)
{
    int checked = 0;
    for (const Builtin& b : db::sqlite::catalogue()) {
        if (b.runs == Builtin::Runs::Missing)
            continue;
        const int last = b.maxArgs < 0 ? argumentsToTry(b) : b.maxArgs;
        for (int argc = b.minArgs; argc <= last; ++argc) {
            std::string call = b.name + "(";
            for (int i = 0; i < argc; ++i)
                call += i ? ", ?" : "?";
            call += b.analyticOnly ? ") over ()" : ")";
            EXPECT_TRUE(prepares("SELECT " + call)) << call << ": " << sqlite3_errmsg(db_);
            ++checked;
        }
    }
    EXPECT_GT(checked, 60);
}

TEST_F(Catalogue, EveryOracleFunctionItRunsIsKnownAndTypedByTheFrontEnd)
{
    for (const Builtin& b : db::sqlite::catalogue()) {
        if (b.runs != Builtin::Runs::Ours && b.runs != Builtin::Runs::Sqlite)
            continue;
        ASSERT_EQ(db::sqlite::findBuiltin(b.name), &b) << b.name;
        const std::string call = callOf(b, std::max(b.minArgs, std::min(argumentsToTry(b), 3)));
        if (b.condition) {
            // A condition stands in a WHERE clause; as a value its name is unknown (ORA-00904).
            EXPECT_NO_THROW(db::sqlite::rewriteOracle("select 1 x from dual where " + call, model_)) << call;
            try {
                db::sqlite::rewriteOracle("select " + call + " x from dual", model_);
                ADD_FAILURE() << call << " taken as a value";
            } catch (const db::DbError& e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-00904"))) << e.message().toStdString();
            }
            continue;
        }
        const std::string sql = "select " + call + " x from dual";
        RewrittenSql rw;
        try {
            rw = db::sqlite::rewriteOracle(sql, model_);
        } catch (const db::DbError& e) {
            ADD_FAILURE() << sql << " refused: " << e.message().toStdString();
            continue;
        }
        const bool number = rw.numberColumns.count("X") != 0;
        const bool text = rw.textColumns.count("X") != 0;
        const bool date = rw.dateColumns.count("X") != 0;
        switch (b.result) {
        case Builtin::Result::Text:
            EXPECT_TRUE(text && !number && !date) << sql;
            break;
        case Builtin::Result::Date:
            EXPECT_TRUE(date && !number && !text) << sql;
            break;
        case Builtin::Result::Raw:
            EXPECT_FALSE(number || text || date) << sql;
            break;
        default:
            // Number, and the rules that follow an argument: every argument here is a number,
            // but for those read as text (whose result type is not an argument's).
            EXPECT_TRUE(number && !text && !date) << sql;
            break;
        }
    }
}

TEST_F(Catalogue, FunctionsOracleHasAndTheEngineLacksAreRefusedByName)
{
    int refused = 0;
    for (const Builtin& b : db::sqlite::catalogue()) {
        if (b.runs != Builtin::Runs::Missing)
            continue;
        EXPECT_EQ(db::sqlite::findBuiltin(b.name), nullptr) << b.name;
        EXPECT_TRUE(db::sqlite::isUnimplementedBuiltin(b.name)) << b.name;
        const std::string sql = "select " + b.name + "(1) from dual";
        try {
            db::sqlite::rewriteOracle(sql, model_);
            ADD_FAILURE() << sql << " was not refused";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-03001"))) << sql << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromStdString(b.name))) << e.message().toStdString();
        }
        ++refused;
    }
    EXPECT_GT(refused, 50);
}

TEST_F(Catalogue, InternalHelpersHaveNoOracleNameAndEachNameIsDeclaredOnce)
{
    std::set<std::string> names;
    for (const Builtin& b : db::sqlite::catalogue()) {
        EXPECT_TRUE(names.insert(b.name).second) << b.name << " declared twice";
        if (b.runs != Builtin::Runs::Internal)
            continue;
        EXPECT_EQ(db::sqlite::findBuiltin(b.name), nullptr) << b.name;
        if (b.name.rfind("ORA_", 0) != 0)
            continue;   // TRIM: Oracle's own syntax, read by the front end
        const std::string sql = "select " + callOf(b, std::max(b.minArgs, 1)) + " from dual";
        try {
            db::sqlite::rewriteOracle(sql, model_);
            ADD_FAILURE() << sql << " was not refused";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-00904"))) << e.message().toStdString();
        }
    }
}

} // namespace
