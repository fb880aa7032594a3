#pragma once
#include "Outline.h"
#include <QString>
#include <string>

// Oracle's messages for what the front end refuses.
namespace db::sqlite::dialect {

// A construct Oracle knows and this engine does not run: ORA-03001 naming it.
[[noreturn]] void unimplemented(const QString& construct);
// Two types that do not convert into each other: ORA-00932.
[[noreturn]] void inconsistentTypes(ValueType expected, ValueType got);
// A name that names nothing: ORA-00904.
[[noreturn]] void invalidIdentifier(const std::string& name);

// How deep expressions and queries may nest inside each other. The front end and the typing
// walk recurse once per level, so this bounds the stack a statement can take whatever is typed
// or pasted.
inline constexpr int kMaxExpressionDepth = 255;

// Counts one level of nesting while it lives; beyond kMaxExpressionDepth it refuses the
// statement with ORA-03095.
class NestingLevel {
public:
    explicit NestingLevel(int& depth);
    ~NestingLevel() { --depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& depth_;
};

} // namespace db::sqlite::dialect
