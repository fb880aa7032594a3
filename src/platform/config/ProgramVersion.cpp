#include "ProgramVersion.h"

// ZEPRA_VERSION is set by the build from the VERSION file, on this file alone, so that a new
// version compiles one file again.
namespace config {

QString programVersion()
{
    return QStringLiteral(ZEPRA_VERSION);
}

} // namespace config
