#pragma once
#include <sqlite3.h>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace db::sqlite {

// The answers of the correlated scalar subqueries of one statement execution, by subquery and by
// the outer values each read. SQLite runs such a subquery again for every row; Oracle reads one
// consistent state per statement, so the same outer values give the same answer for the whole
// execution. The front end guards each subquery that depends on nothing else (see the
// CachedSubqueries pass); the driver gives every execution a cache of its own.
//
// Outer values match only when they are the same value of the same storage class (1 and 1.0,
// 'a' and 'a ' differ): the same inputs give the same answer whatever the subquery does with
// them, a null among them included. Answers keep their storage class.
class SubqueryCache {
public:
    struct Answer {
        int type = SQLITE_NULL;
        sqlite3_int64 integer = 0;
        double real = 0;
        std::string bytes;   // text (UTF-8) or blob
    };

    // The answer kept for subquery `id` read with `keys`; null when none is kept.
    const Answer* find(int id, int keyCount, sqlite3_value** keys);
    // Keeps the answer, unless this subquery is no longer kept.
    void keep(int id, int keyCount, sqlite3_value** keys, sqlite3_value* answer);

    void clear();
    size_t answers() const;

    // Past these a subquery's answers are dropped and no more are kept: the memory stays bounded,
    // and a subquery whose outer values seldom repeat (one per row) costs no more than a look-up.
    static constexpr size_t kMaxAnswers = 200000;
    static constexpr size_t kMaxBytes = size_t(64) << 20;   // for the whole execution
    static constexpr size_t kTrialAnswers = 1024;             // kept before the repeats are judged

private:
    struct Subquery {
        std::unordered_map<std::string, Answer> answers;
        size_t hits = 0;
        bool closed = false;
    };
    void close(Subquery& s);
    const std::string& keyOf(int keyCount, sqlite3_value** keys);

    std::unordered_map<int, Subquery> subqueries_;
    std::string key_;   // the last key made, reused to spare an allocation per row
    size_t bytes_ = 0;
};

} // namespace db::sqlite
