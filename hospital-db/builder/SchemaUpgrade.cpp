#include "builder/SchemaUpgrade.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QSet>

namespace hospitaldb {

namespace {

QString quotedName(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The schema's indexes the file lacks.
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

// The numeric columns the file's table has, in its order: a number is made
// INTEGER or REAL.
QStringList numericColumnsOf(db::DemoConnection &conn, const QString &table)
{
    const db::Recordset rs = conn.runNative(
        QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE upper(type) IN ('INTEGER', 'REAL') ORDER BY cid"),
        {table});
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.at(r, 0).toString();
    return out;
}

// Runs a script whole or not at all, inside the caller's transaction.
void runWhole(db::DemoConnection &conn, const QString &script)
{
    conn.runNativeScript(QStringLiteral("SAVEPOINT ns_schema_item;\n") + script);
    conn.runNativeScript(QStringLiteral("RELEASE ns_schema_item;"));
}

void undoWhole(db::DemoConnection &conn)
{
    conn.runNativeScript(QStringLiteral("ROLLBACK TO ns_schema_item; RELEASE ns_schema_item;"));
}

// Adds what the file lacks of the schema, inside the caller's hold of the
// write lock; whether all of it is in the file now.
bool addMissing(db::DemoConnection &conn, const ProgramSchema &schema)
{
    bool whole = true;
    // The columns first: an index the schema gained may be on one.
    QStringList gotNumbers;
    for (const SchemaColumn &column : missingFrom(conn, schema.columns)) {
        try {
            conn.runNativeScript(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;").arg(quotedName(column.table), column.definition));
            if (column.numeric && !gotNumbers.contains(column.table))
                gotNumbers << column.table;
        } catch (const db::DbError &e) {
            whole = false;
            app::programLog(QStringLiteral("The demo database's column %1.%2 cannot be added: %3")
                                .arg(column.table, column.name, e.description()));
        }
    }
    // A table that got a number has its triggers made again from the
    // columns it has, not from the schema's: a column that could not be
    // added is not named by them.
    for (const QString &table : gotNumbers) {
        try {
            runWhole(conn, emptyNumberTriggers(table, numericColumnsOf(conn, table)));
        } catch (const db::DbError &e) {
            whole = false;
            undoWhole(conn);
            app::programLog(
                QStringLiteral("The demo database's triggers of %1 cannot be made again: %2").arg(table, e.description()));
        }
    }
    for (const SchemaIndex &index : missingFrom(conn, schema.indexes)) {
        try {
            conn.runNativeScript(index.sql);
        } catch (const db::DbError &e) {
            whole = false;
            app::programLog(
                QStringLiteral("The demo database's index %1 cannot be made: %2").arg(index.name, e.description()));
        }
    }
    return whole;
}

} // namespace

QString emptyNumberTriggers(const QString &table, const QStringList &numericColumns)
{
    const QString insert = table + QStringLiteral("__empty_num_ins");
    const QString update = table + QStringLiteral("__empty_num_upd");
    QString out = QStringLiteral("DROP TRIGGER IF EXISTS %1;\nDROP TRIGGER IF EXISTS %2;\n")
                      .arg(quotedName(insert), quotedName(update));
    if (numericColumns.isEmpty())
        return out;
    // The server stores '' given for a number as 0; SQLite would keep the
    // text, so put the server's value back right after the write.
    QStringList sets, whenNew, quotedCols;
    for (const QString &c : numericColumns) {
        const QString q = quotedName(c);
        sets << QStringLiteral("%1 = CASE WHEN typeof(%1) = 'text' AND trim(%1) = '' THEN 0 ELSE %1 END").arg(q);
        whenNew << QStringLiteral("(typeof(NEW.%1) = 'text' AND trim(NEW.%1) = '')").arg(q);
        quotedCols << q;
    }
    const QString when = whenNew.join(QStringLiteral(" OR "));
    const QString body = QStringLiteral("BEGIN UPDATE %1 SET %2 WHERE rowid = NEW.rowid; END;\n")
                             .arg(quotedName(table), sets.join(QStringLiteral(", ")));
    out += QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN %3 %4")
               .arg(quotedName(insert), quotedName(table), when, body);
    out += QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 %5")
               .arg(quotedName(update), quotedCols.join(QStringLiteral(", ")), quotedName(table), when, body);
    return out;
}

int schemaMarkOf(db::DemoConnection &conn)
{
    return conn.runNative(QStringLiteral("PRAGMA user_version")).at(0, 0).toInt();
}

void writeSchemaMark(db::DemoConnection &conn, int mark)
{
    // The mark is the program's own number, never a value from outside.
    conn.runNative(QStringLiteral("PRAGMA user_version = %1").arg(mark));
}

void upgradeSchema(db::DemoConnection &conn, int mark, const std::function<const ProgramSchema &()> &schema)
{
    if (schemaMarkOf(conn) == mark)
        return;
    try {
        db::Transaction tx(conn, db::Hold{QStringLiteral("NursingStation/demo-schema")});
        // Asked again under the lock: another program opening the file may
        // have brought it up to date while this one waited.
        if (schemaMarkOf(conn) != mark && addMissing(conn, schema()))
            writeSchemaMark(conn, mark);
        tx.commit();
    } catch (const db::DbError &e) {
        app::programLog(QStringLiteral("The demo database's missing columns and indexes were not added: %1")
                            .arg(e.description()));
    }
}

} // namespace hospitaldb
