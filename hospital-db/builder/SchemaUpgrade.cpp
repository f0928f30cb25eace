#include "builder/MissingIndexes.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QSet>

namespace hospitaldb {

namespace {

QList<SchemaIndex> missingFrom(db::DemoConnection &conn, const QList<SchemaIndex> &schemaIndexes)
{
    QSet<QString> held;
    const db::Recordset rs = conn.runNative(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    for (int r = 0; r < rs.recordCount(); ++r)
        held.insert(rs.at(r, 0).toString().toUpper());
    QList<SchemaIndex> out;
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
        held.insert(table + u'.' + rs.at(r, 1).toString().toUpper());
    }
    QList<SchemaColumn> out;
    for (const SchemaColumn &column : schemaColumns) {
        const QString table = column.table.toUpper();
        if (tables.contains(table) && !held.contains(table + u'.' + column.name.toUpper()))
            out << column;
    }
    return out;
}

QString quotedName(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Adds to the file each item of the schema it lacks, under one hold of the
// file's write lock: the second look and every item added after it run
// inside it. An item that cannot be added is told in the program's log and
// the file opens without it.
template <typename Item, typename Script, typename Failed>
void addEachMissing(db::DemoConnection &conn, const QList<Item> &schemaItems, Script scriptOf, Failed failedWords,
                    const QString &noneAdded)
{
    if (missingFrom(conn, schemaItems).isEmpty())
        return;
    try {
        db::Transaction tx(conn, db::Hold{QStringLiteral("NursingStation/demo-schema")});
        for (const Item &item : missingFrom(conn, schemaItems)) {
            try {
                conn.runNativeScript(scriptOf(item));
            } catch (const db::DbError &e) {
                app::programLog(failedWords(item).arg(e.description()));
            }
        }
        tx.commit();
    } catch (const db::DbError &e) {
        app::programLog(noneAdded.arg(e.description()));
    }
}

} // namespace

void addMissingColumns(db::DemoConnection &conn, const QList<SchemaColumn> &schemaColumns)
{
    addEachMissing(
        conn, schemaColumns,
        [](const SchemaColumn &column) {
            return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;\n").arg(quotedName(column.table), column.definition)
                   + column.remakeTriggers;
        },
        [](const SchemaColumn &column) {
            return QStringLiteral("The demo database's column %1.%2 cannot be added: %3").arg(column.table, column.name);
        },
        QStringLiteral("The demo database's missing columns were not added: %1"));
}

void addMissingIndexes(db::DemoConnection &conn, const QList<SchemaIndex> &schemaIndexes)
{
    addEachMissing(
        conn, schemaIndexes, [](const SchemaIndex &index) { return index.sql; },
        [](const SchemaIndex &index) {
            return QStringLiteral("The demo database's index %1 cannot be made: %2").arg(index.name);
        },
        QStringLiteral("The demo database's missing indexes were not made: %1"));
}

} // namespace hospitaldb
