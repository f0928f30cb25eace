/*
 * Brings an existing demo file up to the schema's columns and indexes without touching what it
 * already has. Both entry points work alike: a first look without the lock, then a transaction
 * holding the write lock, a second look inside it, and one script for each item still lacking. An
 * item the engine refuses is logged and the others go on.
 */
#include "builder/MissingIndexes.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QSet>

namespace hospitaldb {

namespace {

// Compares names only: an index of the same name but another definition counts as held.
QList<SchemaIndex> missingFrom(db::DemoConnection &conn, const QList<SchemaIndex> &schemaIndexes)
{
    QSet<QString> held;
    const db::Recordset rs = conn.runNative(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    for (int r = 0; r < rs.recordCount(); ++r)
        held.insert(rs.at(r, 0).toString().toUpper());
    QList<SchemaIndex> out;
    // The file's names were made upper case above, and SchemaIndex carries its name so already.
    for (const SchemaIndex &index : schemaIndexes)
        if (!held.contains(index.name))
            out << index;
    return out;
}

// The schema's columns of the file's tables that the file lacks.
QList<SchemaColumn> missingFrom(db::DemoConnection &conn, const QList<SchemaColumn> &schemaColumns)
{
    QSet<QString> tables;
    QSet<QString> held;
    const db::Recordset rs = conn.runNative(QStringLiteral(
        "SELECT m.name, c.name FROM sqlite_master m, pragma_table_info(m.name) c WHERE m.type = 'table'"));
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString table = rs.at(r, 0).toString().toUpper();
        tables.insert(table);
        // Table and column make one key, as WARD.BEDNO, so a column of the same name in another
        // table does not count.
        held.insert(table + u'.' + rs.at(r, 1).toString().toUpper());
    }
    QList<SchemaColumn> out;
    for (const SchemaColumn &column : schemaColumns) {
        const QString table = column.table.toUpper();
        // A table the file lacks altogether is passed over, since ALTER TABLE has nothing to add
        // to.
        if (tables.contains(table) && !held.contains(table + u'.' + column.name.toUpper()))
            out << column;
    }
    return out;
}

QString quotedName(const QString &name)
{
    // A quote inside the name is doubled, so a"b becomes "a""b" and stays one identifier.
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

void addMissingColumns(db::DemoConnection &conn, const QList<SchemaColumn> &schemaColumns)
{
    // A file that lacks nothing returns here and never waits for the write lock.
    if (missingFrom(conn, schemaColumns).isEmpty())
        return;
    try {
        db::Transaction tx(conn, db::Hold{QStringLiteral("NursingStation/demo-schema")});
        // Looked up again under the lock: adding a column another program has just added would
        // fail as a duplicate.
        for (const SchemaColumn &column : missingFrom(conn, schemaColumns)) {
            try {
                // The trigger text is appended after arg(), so a percent sign in it is not taken
                // for a placeholder.
                conn.runNativeScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;\n")
                                         .arg(quotedName(column.table), column.definition)
                                     + column.remakeTriggers);
            } catch (const db::DbError &e) {
                app::programLog(QStringLiteral("The demo database's column %1.%2 cannot be added: %3")
                                    .arg(column.table, column.name, e.description()));
            }
        }
        tx.commit();
    } catch (const db::DbError &e) {
        app::programLog(QStringLiteral("The demo database's missing columns were not added: %1").arg(e.description()));
    }
}

void addMissingIndexes(db::DemoConnection &conn, const QList<SchemaIndex> &schemaIndexes)
{
    if (missingFrom(conn, schemaIndexes).isEmpty())
        return;
    try {
        // The hold takes the file's write lock at once: the second look and
        // every index made after it run inside it.
        db::Transaction tx(conn, db::Hold{QStringLiteral("NursingStation/demo-schema")});
        for (const SchemaIndex &index : missingFrom(conn, schemaIndexes)) {
            try {
                // A unique index, for one, is refused when rows already there repeat a key.
                conn.runNativeScript(index.sql);
            } catch (const db::DbError &e) {
                app::programLog(
                    QStringLiteral("The demo database's index %1 cannot be made: %2").arg(index.name, e.description()));
            }
        }
        // Reached even when some indexes were refused, so those that were made are kept.
        tx.commit();
    } catch (const db::DbError &e) {
        app::programLog(QStringLiteral("The demo database's missing indexes were not made: %1").arg(e.description()));
    }
}

} // namespace hospitaldb
