// suite-db-create: the suite's database with a demo plant, for the demo, tests and trials. See --help.
#include "server/DbCreateCommand.h"
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return server::runDbCreate(args, out, err);
}
