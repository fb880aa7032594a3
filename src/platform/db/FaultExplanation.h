#pragma once
#include <QString>
#include <functional>

namespace db {

// What a database error about the files under the database means for the user, in Portuguese,
// ending with its ORA code: a damaged file (ORA-01122, ORA-01578), a read-only folder or file
// (ORA-00372, ORA-16000), a missing or moved file (ORA-01157, ORA-01116), a database busy in
// another program (ORA-00054), a disk fault (ORA-01114, ORA-01115). Empty for any other error,
// whose own message stands. The programs and the windows all say these in these words.
// `writable` tells whether the user may write in a folder (access(2), by default).
QString faultExplanation(const QString& technical,
                         const std::function<bool(const QString& folder)>& writable = nullptr);

} // namespace db
