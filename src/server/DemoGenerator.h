#pragma once
#include "PasswordHash.h"
#include <QDate>
#include <QString>

namespace config {
struct DeploymentSettings;
}

namespace server {

struct DemoOptions {
    qint64 preLabels = 5000;                    // the scale: pre-labels over all lines and days
    QDate lastDay = QDate::currentDate();       // production runs up to this day
    int days = 30;
    quint64 seed = 212;
    int passwordIterations = password_hash::defaultIterations;
};

struct DemoSummary {
    qint64 productionOrders = 0;
    qint64 items = 0;
    qint64 lots = 0;
    qint64 preLabels = 0;
    qint64 samples = 0;
    qint64 automaticRecords = 0;
    qint64 inputEntries = 0;
};

// Creates the demo plant's database in `folder`, which must hold no schema files: reference
// data, the users and role of `settings` (their passwords hashed), and `preLabels` pre-labels
// of production spread over the days up to `lastDay`. One seed and options give one database.
// Throws db::DbError or std::runtime_error; a failed run removes the schema files it made.
DemoSummary generateDemoDatabase(const QString& folder, const DemoOptions& options,
                                 const config::DeploymentSettings& settings);

} // namespace server
