#pragma once
#include <QString>

namespace config {

// The version of the programs and of their package (the VERSION file), as --version prints it.
QString programVersion();

} // namespace config
