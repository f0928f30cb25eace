#pragma once

#include "platform/db/DemoConnection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A ward's demo file keeps its rows and is never made again, so what the
// schema gained after the file was made (a column, an index) reaches the
// file at its opening, made as a new file makes it.
namespace hospitaldb {

// One index of the schema: its name (upper case) and its SQLite statement.
struct SchemaIndex {
    QString name;
    QString sql;
};

// One column of the schema: its table's and its own name as the file names
// them, its SQLite definition as a column added to the table takes it, and
// whether it holds a number (the table's triggers that store '' written
// into a number as 0 name it).
struct SchemaColumn {
    QString table;
    QString name;
    QString definition;
    bool numeric = false;
};

// What the program's schema asks of a file.
struct ProgramSchema {
    QList<SchemaColumn> columns;
    QList<SchemaIndex> indexes;
};

// The statements that make again a table's two triggers that store ''
// written into one of its numeric columns as 0 (after an insert, and after
// an update of one of them): dropped, and made for the given columns (none:
// only dropped).
QString emptyNumberTriggers(const QString &table, const QStringList &numericColumns);
// The two statements that make them, as the file keeps them (none for no
// column).
QStringList emptyNumberTriggerStatements(const QString &table, const QStringList &numericColumns);

// The mark the file keeps: the mark of the schema it was last found to hold
// all of (0: none, a file made before the files kept one).
int schemaMarkOf(db::DemoConnection &conn);
// Writes it (inside the caller's transaction; for a file just made).
void writeSchemaMark(db::DemoConnection &conn, int mark);
// The mark written in the file's header as it lies (0: none, or not a
// database), read without a query: no transaction, nothing of the
// write-ahead log. It may be older than the file's own (one kept in the
// log, not yet copied back into the file), never the mark of a file no
// program of this schema marked. Read through the engine, as every look at
// the file while the program may have it open is (fileHeaderOf): through
// the open connection, or through a handle of the engine's own.
int headerSchemaMark(const db::DemoConnection &conn);
int headerSchemaMark(const QString &path);

// Brings the file up to the program's schema, whose mark is `mark`: a
// number that changes whenever the schema does (never 0). A file that keeps
// the schema's mark holds all of it (only the program adds to a file, and it
// marks the file once all is added): nothing more is read, nothing written,
// no lock taken, and `schema` is not called; only a mark still in the
// write-ahead log is copied into the file, so that the next opening finds it
// in the file's header. Any other file (an older one, or one a program of
// another version marked) is looked at whole: only the columns its tables
// lack (rows already there hold Null in them; a table the file lacks
// altogether is not made here) and then the indexes it lacks are added, and
// a table whose triggers are not those its numeric columns ask for gets
// them made again, all under one hold of the file's write lock, asked for
// again once it is had (another program opening the same file may have
// added them meanwhile), so that the opening waits for another program's
// save once at the most. A column is added whole or not at all, and
// triggers are made from the columns the table has. Then the file keeps the
// program's mark. Something that cannot be added or made (a column the
// engine refuses, rows that break a unique index), or a file kept busy past
// the wait, goes to the log, and the file opens without it and without the
// mark, to be tried again at the next opening.
void upgradeSchema(db::DemoConnection &conn, int mark, const std::function<const ProgramSchema &()> &schema);

} // namespace hospitaldb
