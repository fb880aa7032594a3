#include "HostSession.h"
#include "platform/db/Query.h"

namespace host {

namespace {
const QString hostDatabase = QStringLiteral("Host_Database");
}

HostSession::HostSession(const config::DeploymentSettings& settings, const Options& options)
    : settings_(settings), options_(options), database_(hostDatabase, settings.driverName())
{
    database_.setParams({QStringLiteral("SERVER NAME=") + settings.server,
                         QStringLiteral("USER NAME=") + settings.userName,
                         QStringLiteral("PASSWORD=") + settings.password});
    database_.afterConnect = [this](db::Database&) {
        db::Query q(hostDatabase);
        q.setText(QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + settings_.rolePassword);
        q.execute();
        q.setText(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));
        q.execute();
        q.setText(QStringLiteral("BEGIN ZEPRA.PKG_ZEPRA.SET_EMPRESA(:empresa); END;"));
        q.setFloat(QStringLiteral("empresa"), options_.company);
        q.execute();
    };
    database_.open();
}

HostSession::~HostSession() = default;

QStringList HostSession::moduleParams() const
{
    // The module runs on the adopted connection; it never needs the password, so it is not
    // left in a table.
    return {QStringLiteral("SERVER NAME=") + settings_.server,
            QStringLiteral("USER NAME=") + settings_.userName,
            QStringLiteral("ROWSET SIZE=20"),
            QStringLiteral("DEFAULT COMPANY=%1").arg(options_.company),
            QStringLiteral("LANGUAGE=%1").arg(options_.language)};
}

void HostSession::writeSessionRows() { writeSessionRows(moduleParams()); }

void HostSession::writeSessionRows(const QStringList& lines)
{
    db::Query q(hostDatabase);
    q.setText(QStringLiteral("insert into zepra.zepra_session (name, c_value, n_value) values (:name, :value, :n)"));
    int n = 0;
    for (const QString& line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        q.setString(QStringLiteral("name"), QStringLiteral("*BDE*") + (eq < 0 ? line : line.left(eq)));
        q.setString(QStringLiteral("value"), eq < 0 ? QString() : line.mid(eq + 1));
        q.setFloat(QStringLiteral("n"), ++n);
        q.execute();
    }
}

} // namespace host
