#include "SubqueryCache.h"
#include <cstring>

namespace db::sqlite {

namespace {

void append(std::string& out, const void* data, size_t size)
{
    out.append(static_cast<const char*>(data), size);
}

size_t sizeOf(const std::string& key, const SubqueryCache::Answer& a)
{
    return key.size() + a.bytes.size() + sizeof(SubqueryCache::Answer) + 64;   // the map's node, roughly
}

} // namespace

// Each value as its storage class, then its bytes: lengths are written, so no two lists of
// values make the same key.
const std::string& SubqueryCache::keyOf(int keyCount, sqlite3_value** keys)
{
    key_.clear();
    for (int i = 0; i < keyCount; ++i) {
        sqlite3_value* v = keys[i];
        const int type = sqlite3_value_type(v);
        key_.push_back(char(type));
        switch (type) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 n = sqlite3_value_int64(v);
            append(key_, &n, sizeof n);
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            append(key_, &d, sizeof d);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
            const int size = sqlite3_value_bytes(v);
            append(key_, &size, sizeof size);
            if (data && size > 0)
                append(key_, data, size_t(size));
            break;
        }
        default:
            break;
        }
    }
    return key_;
}

const SubqueryCache::Answer* SubqueryCache::find(int id, int keyCount, sqlite3_value** keys)
{
    const auto s = subqueries_.find(id);
    if (s == subqueries_.end() || s->second.closed)
        return nullptr;
    const auto it = s->second.answers.find(keyOf(keyCount, keys));
    if (it == s->second.answers.end())
        return nullptr;
    ++s->second.hits;
    return &it->second;
}

void SubqueryCache::keep(int id, int keyCount, sqlite3_value** keys, sqlite3_value* answer)
{
    Subquery& s = subqueries_[id];
    if (s.closed)
        return;
    if (s.answers.size() >= kMaxAnswers || bytes_ >= kMaxBytes
        || (s.answers.size() >= kTrialAnswers && s.hits < s.answers.size() / 4)) {
        close(s);
        return;
    }
    Answer a;
    a.type = sqlite3_value_type(answer);
    switch (a.type) {
    case SQLITE_INTEGER:
        a.integer = sqlite3_value_int64(answer);
        break;
    case SQLITE_FLOAT:
        a.real = sqlite3_value_double(answer);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* data = a.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(answer))
                                                 : sqlite3_value_blob(answer);
        const int size = sqlite3_value_bytes(answer);
        if (data && size > 0)
            a.bytes.assign(static_cast<const char*>(data), size_t(size));
        break;
    }
    default:
        break;
    }
    const std::string& key = keyOf(keyCount, keys);
    const size_t size = sizeOf(key, a);
    if (s.answers.try_emplace(key, std::move(a)).second)
        bytes_ += size;
}

void SubqueryCache::close(Subquery& s)
{
    for (const auto& [key, answer] : s.answers)
        bytes_ -= sizeOf(key, answer);
    s.answers = {};
    s.closed = true;
}

void SubqueryCache::clear()
{
    subqueries_.clear();
    bytes_ = 0;
}

size_t SubqueryCache::answers() const
{
    size_t n = 0;
    for (const auto& [id, s] : subqueries_)
        n += s.answers.size();
    return n;
}

} // namespace db::sqlite
