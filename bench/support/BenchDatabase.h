#pragma once
#include "platform/db/Database.h"
#include <QString>
#include <QTemporaryDir>

namespace benchsupport {

// A private embedded database named Data_Base in a temporary folder, with a table `digito` of
// the digits 0 to 9 to cross-join into long tables.
class BenchDatabase {
public:
    BenchDatabase();

    static void run(const QString& sql);
    // A SELECT of the numbers 1 to 1,000,000 as column n.
    static QString millionNumbers();

    QTemporaryDir dir;

private:
    db::Database database_{QStringLiteral("Data_Base")};
};

} // namespace benchsupport
