#pragma once
#include <QString>

namespace config {

// Where a program finds the files it carries. In a build tree they sit beside the executable,
// as in the suite's own layout. Installed, the executable is in <prefix>/bin, the libraries in
// the package's library folder and the data in <prefix>/share/zepra; each is found from the
// executable's own place, so that an unpacked package runs wherever it lies.
struct ProgramFolders {
    bool installed = false;   // the module lies in the installed library folder
    QString library;          // the module and the project's libraries
    QString data;             // translation file, example settings
};

// Of a program whose executable lies in `programFolder`.
ProgramFolders programFoldersOf(const QString& programFolder);

// Of the running program (needs a QCoreApplication).
ProgramFolders programFolders();

} // namespace config
