#pragma once

#include "platform/db/DemoConnection.h"
#include "platform/db/ProcedureCatalog.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The demo hospital database: the stand-in for the hospital's SQL Server
// when no server is configured, and the fixture of every test.
namespace hospitaldb {

// Every emulated procedure: the SQL bodies under procedures/ and the C++
// ones registered by native/. Built once per process.
std::shared_ptr<const db::ProcedureCatalog> catalog();

// Converts one schema file (CREATE TABLE DB..name (...) in the hospital's
// dialect, CREATE INDEX) into SQLite statements: text columns compare like
// the server (case and trailing blanks ignored), and an empty text written
// into a numeric column is stored as 0, as the server does.
QString schemaToSqlite(const QString &schemaText);

// Told of the building's steps (one per schema and seed file): done of total.
using BuildProgress = std::function<void(int done, int total)>;

// Creates a fresh demo database file (replacing any file there) from the
// schema and seed files. The seed's dates that stand relative to the
// present (GETDATE() in the seed) are taken from the server clock of the
// demo database that will be opened on the file, so that seeded notices and
// orders stand in that clock's past, not in the desktop's.
void createDemoDatabase(const QString &path, const db::ClockSetting &clock, const BuildProgress &progress = {});
// The same on the desktop's clock.
void createDemoDatabase(const QString &path, const BuildProgress &progress = {});

// Opens a demo database on the given server clock, creating it first (on
// that clock) when the file does not exist.
std::unique_ptr<db::DemoConnection> openDemoDatabase(const QString &path, const db::ClockSetting &clock = {},
                                                     const BuildProgress &progress = {});

// The names of the schema, seed and procedure files compiled in, in the order
// they are applied (for diagnostics and tests).
QStringList schemaFiles();
QStringList seedFiles();
QStringList procedureFiles();

} // namespace hospitaldb
