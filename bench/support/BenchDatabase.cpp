#include "BenchDatabase.h"
#include "platform/db/Query.h"

namespace benchsupport {

BenchDatabase::BenchDatabase()
{
    database_.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=bench"),
                         QStringLiteral("PASSWORD=x")});
    run(QStringLiteral("create table digito (d number)"));
    for (int d = 0; d < 10; ++d)
        run(QStringLiteral("insert into digito values (%1)").arg(d));
}

void BenchDatabase::run(const QString& sql)
{
    db::Query q;
    q.setText(sql);
    q.execute();
}

QString BenchDatabase::millionNumbers()
{
    return QStringLiteral("select a.d * 100000 + b.d * 10000 + c.d * 1000 + e.d * 100 + f.d * 10 + g.d + 1 n "
                          "from digito a, digito b, digito c, digito e, digito f, digito g");
}

} // namespace benchsupport
