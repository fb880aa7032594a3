#pragma once
#include <QStringList>
#include <QTextStream>

namespace cli {

// How zepra-report ends.
enum ExitCode : int {
    Done = 0,
    Failed = 1,          // anything not listed below
    BadOption = 2,       // an option missing, unknown or malformed; the settings file missing
    NotRegistered = 3,   // a filter value the database does not know (the window's message)
    DatabaseError = 4,   // the database refused or cannot be reached
    CannotWrite = 5,     // an output file that cannot be written
};

// Runs report R212 as the window runs it, from command-line arguments (without the program
// name), writing messages to `err`. Needs a QApplication. Returns the exit code.
int runReportCommand(const QStringList& arguments, QTextStream& err, bool progressToTerminal);

// The text of --help.
QString reportCommandHelp();

} // namespace cli
