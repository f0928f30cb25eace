#pragma once

#include "platform/db/DemoConnection.h"
#include "platform/db/ProcedureCatalog.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stop_token>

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

// Told of the building's steps (one per schema and seed file): done of total;
// done 0 while another program (or thread) makes the same file, which this
// one then waits for and opens.
using BuildProgress = std::function<void(int done, int total)>;

// The seed tells the ward's story as it stands early on the morning of its
// day: every seeded event that has happened lies before this instant, and
// only bookings (operating-room slots, a dialysis session, scheduled
// operations) lie after it.
QDateTime seedInstant();
// Whole days the seed's written dates move for a file made on a server clock
// that reads serverNow: the last day whose morning instant is not after it.
int seedDayShift(const QDateTime &serverNow);
// A seed statement with every date literal in it ('2026-12-14' or
// '2026-12-14 08:15:00') moved by the given whole days; the time of day
// stays. Other text is left as it is.
QString shiftSeedDates(const QString &statement, int days);

// Creates a fresh demo database file (replacing any file there) from the
// schema and seed files, on the server clock of the demo database that will
// be opened on the file: the seed's dates relative to the present
// (GETDATE()) are taken from that clock, and its written dates move by
// whole days with it (seedDayShift), so that the ward agrees with itself and
// stands in that clock's past, not in the desktop's. The file is made under
// a lock (a file beside it) that keeps every other program's build of it
// out, and moved over the old one in one step once made.
void createDemoDatabase(const QString &path, const db::ClockSetting &clock, const BuildProgress &progress = {});
// The same on the desktop's clock.
void createDemoDatabase(const QString &path, const BuildProgress &progress = {});

// Opens a demo database on the given server clock, creating it first (on
// that clock) when the file does not exist or holds nothing (zero bytes, or
// a database without any table); a program that finds another making it
// waits for that build and opens what it made. A file that holds some of the hospital's
// tables but not all is refused as damaged; one with tables of its own and
// none of the hospital's as "not a demo hospital database", unchanged.
// named: the file is named in the connection settings, so the refusals
// do not offer a new demo database made when it is gone. stop: the attempt
// was given up (the sign-in screen's Cancel); a wait for another program's
// build then ends with a DbError and no build of its own, while a build of
// its own already begun is finished.
// folder: whether the caller has already found the file on this computer's
// own disk (db::refuseDemoFileInNetworkFolder, for this attempt), so that one
// sign-in reads the system's mount table once; otherwise it is judged here.
enum class FolderJudged { No, OnOwnDisk };
std::unique_ptr<db::DemoConnection> openDemoDatabase(const QString &path, const db::ClockSetting &clock = {},
                                                     const BuildProgress &progress = {}, bool named = false,
                                                     std::stop_token stop = {}, FolderJudged folder = FolderJudged::No);

// The names of the schema, seed and procedure files compiled in, in the order
// they are applied (for diagnostics and tests).
QStringList schemaFiles();
QStringList seedFiles();
QStringList procedureFiles();
// The mark of the schema files compiled in: a number that changes whenever
// their text or the rules' name below does (never 0). A file keeps the mark
// of the schema it holds all of (see SchemaUpgrade.h).
int schemaMark();
// The same mark as made under another name of the rules (schemaMark() is
// the mark under kSchemaRules).
int schemaMarkUnder(QByteArrayView rulesName);
// The name of what the program makes of the schema files for a file (the
// columns, their limits and the triggers of each table, the indexes) and of
// how it brings an older file up to them. Given a new name whenever either
// changes, so that every file is looked at again; the schema mark test
// holds each name with what the program made of its reference schema under
// it, and fails when that changes under an old name.
inline constexpr char kSchemaRules[] = "missing columns and indexes, other triggers made again";
// The tables the schema files make, as the server names them ("DB..table").
QStringList schemaTables();

} // namespace hospitaldb
