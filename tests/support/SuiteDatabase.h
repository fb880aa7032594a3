#pragma once
#include "platform/config/DeploymentSettings.h"
#include <QString>
#include <QStringList>

namespace testsupport {

// A small demo plant database, made once per test program in a temporary folder, with
// credentials made up at run time (no password lives in the sources).
class SuiteDatabase {
public:
    static const SuiteDatabase& instance();

    const QString& folder() const { return folder_; }
    const config::DeploymentSettings& settings() const { return settings_; }
    // SERVER NAME, USER NAME and PASSWORD lines for a log-in of the test's own.
    QStringList loginParams() const;
    // Makes the module's own log-in find these settings (ZEPRA_* variables).
    void exportToEnvironment() const;

private:
    SuiteDatabase();
    QString folder_;
    config::DeploymentSettings settings_;
};

// A random password of capital letters and digits.
QString randomSecret(int length = 29);

} // namespace testsupport
