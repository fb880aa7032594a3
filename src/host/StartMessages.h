#pragma once
#include "platform/i18n/Language.h"
#include <QString>

namespace host {

// Why the host could not open the report, as the user is told.
enum class StartFailure {
    NoDatabase,       // the folder holds no database (and none was asked for)
    LoginRefused,     // user name or password refused
    DatabaseFault,    // the database answered with another error
    DemoNotCreated,   // the demo database could not be made
    NoDisplay,        // no screen to show the window on
    Other,            // the module could not be loaded or started
};

// What a technical message (a database error's text) means for the user, by its ORA code.
StartFailure failureOf(const QString& technical);

// The user's text in the session's language; `folder` is the database folder. Database
// errors carry their ORA code, taken from `technical`, which stays whole for the technical copy;
// in Portuguese a fault of the database's files is explained as zepra-report and the window
// explain it (db::faultExplanation).
QString startFailureText(StartFailure failure, i18n::Language language, const QString& folder,
                         const QString& technical);

} // namespace host
