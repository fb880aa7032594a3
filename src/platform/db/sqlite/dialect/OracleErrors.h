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

} // namespace db::sqlite::dialect
