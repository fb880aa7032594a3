#pragma once
#include <QString>

namespace config {

// Where a program finds the files it carries. In a build tree they sit beside the executable,
// as in the suite's own layout. Installed, the executable is in <prefix>/bin, the libraries in
// the package's library folder and the data in <prefix>/share/zepra; each is found from the
// executable's own place, so that an unpacked package runs wherever it lies.
// Needs a QCoreApplication.

// True when the executable runs from an installed layout (the module in the library folder).
bool installedLayout();

// The folder of the module and the project's libraries.
QString programLibraryFolder();

// The folder of the program's data: translation file, example settings.
QString programDataFolder();

} // namespace config
