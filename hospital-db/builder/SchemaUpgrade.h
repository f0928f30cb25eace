#pragma once

#include "platform/db/DemoConnection.h"

#include <QList>
#include <QString>

namespace hospitaldb {

// One index of the schema: its name (upper case) and its SQLite statement.
struct SchemaIndex {
    QString name;
    QString sql;
};

// A ward's file keeps its rows and is never made again, so an index the
// schema gained after the file was made reaches it at its opening, made as
// a new file makes it. Only the indexes the file lacks are made, so that
// opening an up-to-date file writes nothing and takes no lock. They are made
// together under one hold of the file's write lock, asked for again once it
// is had (another program opening the same file may have made them
// meanwhile), so that the opening waits for another program's save once at
// the most. One that cannot be made (rows that break a unique index, a
// column the file does not have), or a file kept busy past the wait, goes
// to the log, and the file opens without them, as it did before.
void addMissingIndexes(db::DemoConnection &conn, const QList<SchemaIndex> &schemaIndexes);

// One column of the schema: its table's and its own name as the file names
// them, its SQLite definition as a column added to the table takes it, and
// for a number the statements that make the table's triggers again with it.
struct SchemaColumn {
    QString table;
    QString name;
    QString definition;
    QString remakeTriggers;
};

// A column the schema gained after the file was made reaches the file's
// table at its opening, in the same way: only the columns the file's tables
// lack (rows already there hold Null in them), none when the file is up to
// date, all under one hold of the write lock, asked for again once it is
// had. A column that cannot be added, or a file kept busy past the wait,
// goes to the log, and the file opens without it. A table the file lacks
// altogether is not made here.
void addMissingColumns(db::DemoConnection &conn, const QList<SchemaColumn> &schemaColumns);

} // namespace hospitaldb
