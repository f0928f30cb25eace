#pragma once

#include "platform/db/ClockReading.h"

#include <QDateTime>
#include <QString>
#include <functional>

struct sqlite3;

namespace db {

// What the SQL Server functions of the demo database read from their
// surroundings: the server clock (fixed or offset by a setting in tests) and
// the desktop's host name.
struct ServerEnvironment {
    std::function<QDateTime()> now;
    QString hostName;
};

// The collation that every text column of the demo database uses: compares
// like the hospital's SQL Server, without regard to letter case and ignoring
// trailing blanks.
inline constexpr const char *kServerCollation = "SQLSERVER";

// Registers on a SQLite handle the collation above and the functions that
// the translator's output calls. `env` must outlive the handle.
void registerSqlServerEmulation(sqlite3 *handle, const ServerEnvironment *env);

// The canonical text of a date-time in the demo database:
// "yyyy-MM-dd HH:mm:ss", with ".zzz" only when there are milliseconds, so
// that equal readings compare equal as text and order correctly. The text
// is the clock reading the value shows (clockReading), whatever its spec.
QString demoDateTimeText(const QDateTime &dt);
// Reads that text back as a clock reading (also "yyyy-MM-dd" and the ISO
// 'T' form); invalid otherwise.
QDateTime parseDemoDateTime(const QString &text);

// Whether CONVERT(varchar, <date-time>, style) and CONVERT(datetime, <text>,
// style) know the style number; the translator refuses the others.
bool isSupportedDateStyle(int style);

} // namespace db
