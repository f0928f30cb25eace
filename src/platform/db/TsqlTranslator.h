#pragma once

#include <QString>

namespace db::tsql {

struct TranslateOptions {
    // Procedure bodies of the demo database use @name parameters.
    bool allowNamedParameters = false;
    // Procedure bodies and seed files hold several statements separated by ';'.
    bool allowMultipleStatements = false;
};

// Rewrites the T-SQL subset that the program sends to SQL Server into the
// SQLite dialect of the demo database. Throws db::DbError naming the construct
// for anything it does not know; never produces a silently different query.
QString translate(const QString &tsql, const TranslateOptions &options = {});

// The demo database's name for the hospital's DB..object: one SQLite file
// holds every hospital database, its tables named "<DB>__<object>".
QString demoTableName(const QString &database, const QString &object);

} // namespace db::tsql
