#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace server {

// suite-db-create [folder] [--scale N] [--force] [--settings FILE] [--last-day YYYY-MM-DD] [--seed N]
struct DbCreateArgs {
    QString folder;   // empty: defaultDatabaseFolder()
    qint64 scale = 5000;
    bool force = false;
    QString settingsFile;
    QDate lastDay = QDate::currentDate();
    quint64 seed = 212;
    bool help = false;
    bool version = false;
};

// Reads the arguments (without the program name); returns an error text, empty when they are fine.
QString parseDbCreateArgs(const QStringList& args, DbCreateArgs& out);

// The text of --help.
QString dbCreateHelp();

// The whole command: 0 on success, 2 for bad arguments, 1 when the database cannot be made.
// Messages go to `out` and `err`; no credential ever appears in them.
int runDbCreate(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace server
