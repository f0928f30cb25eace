// Makes the demo hospital database at hospital size:
//   hospital-db-generate <file> [patients] [admissions] [station-log rows] [requests]
#include "builder/Generator.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <cstdio>

// Turns positional arguments into generator options and runs the generator once, exiting with 2
// when no file is named and 1 on a database error.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: hospital-db-generate <file> [patients] [admissions] [station-log rows] [requests]\n");
        return 2;
    }
    hospitaldb::GeneratorOptions o;
    // A count left out keeps the option's default, but text that is not a number becomes 0.
    if (args.size() > 2)
        o.patients = args[2].toInt();
    if (args.size() > 3)
        o.admissions = args[3].toInt();
    if (args.size() > 4)
        o.stationLogs = args[4].toInt();
    // Counts go by position, so setting this one means giving the three before it.
    if (args.size() > 5)
        o.requests = args[5].toInt();
    try {
        hospitaldb::generatedDatabase(args[1], o);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
