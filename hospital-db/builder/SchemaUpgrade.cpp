#include "builder/SchemaUpgrade.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QMap>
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

// The file's tables of the schema whose triggers that store '' written
// into a number as 0 are not those their numeric columns ask for, as the
// file names them.
QStringList tablesWithOtherTriggers(db::DemoConnection &conn, const QList<SchemaColumn> &schemaColumns)
{
    QSet<QString> ofSchema;
    for (const SchemaColumn &column : schemaColumns)
        ofSchema.insert(column.table.toUpper());
    QMap<QString, QStringList> numbers;  // upper-case name: its numeric columns
    QMap<QString, QString> named;        // upper-case name: the file's name
    const db::Recordset cols = conn.runNative(QStringLiteral(
        "SELECT m.name, c.name, upper(c.type) IN ('INTEGER', 'REAL') FROM sqlite_master m, pragma_table_info(m.name) c "
        "WHERE m.type = 'table' ORDER BY m.name, c.cid"));
    for (int r = 0; r < cols.recordCount(); ++r) {
        const QString table = cols.at(r, 0).toString();
        const QString key = table.toUpper();
        if (!ofSchema.contains(key))
            continue;
        named.insert(key, table);
        QStringList &held = numbers[key];
        if (cols.at(r, 2).toInt() != 0)
            held << cols.at(r, 1).toString();
    }
    QMap<QString, QStringList> triggers;  // upper-case table name: its triggers' statements
    const db::Recordset rs = conn.runNative(
        QStringLiteral("SELECT tbl_name, sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name"));
    for (int r = 0; r < rs.recordCount(); ++r)
        triggers[rs.at(r, 0).toString().toUpper()] << rs.at(r, 1).toString();
    QStringList out;
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        QStringList held = triggers.value(it.key());
        QStringList asked = emptyNumberTriggerStatements(it.value(), numbers.value(it.key()));
        held.sort();
        asked.sort();
        if (held != asked)
            out << it.value();
    }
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
    for (const SchemaColumn &column : missingFrom(conn, schema.columns)) {
        try {
            conn.runNativeScript(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;").arg(quotedName(column.table), column.definition));
        } catch (const db::DbError &e) {
            whole = false;
            app::programLog(QStringLiteral("The demo database's column %1.%2 cannot be added: %3")
                                .arg(column.table, column.name, e.description()));
        }
    }
    // A table whose triggers are not the ones its numeric columns ask for
    // (it got a number now, or at an earlier opening whose remaking of its
    // triggers failed) has them made again from the columns it has, not
    // from the schema's: a column that could not be added is not named by
    // them.
    for (const QString &table : tablesWithOtherTriggers(conn, schema.columns)) {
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

QStringList emptyNumberTriggerStatements(const QString &table, const QStringList &numericColumns)
{
    if (numericColumns.isEmpty())
        return {};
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
    const QString body = QStringLiteral("BEGIN UPDATE %1 SET %2 WHERE rowid = NEW.rowid; END")
                             .arg(quotedName(table), sets.join(QStringLiteral(", ")));
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN %3 %4")
                .arg(quotedName(table + QStringLiteral("__empty_num_ins")), quotedName(table), when, body),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 %5")
                .arg(quotedName(table + QStringLiteral("__empty_num_upd")), quotedCols.join(QStringLiteral(", ")),
                     quotedName(table), when, body)};
}

QString emptyNumberTriggers(const QString &table, const QStringList &numericColumns)
{
    QString out = QStringLiteral("DROP TRIGGER IF EXISTS %1;\nDROP TRIGGER IF EXISTS %2;\n")
                      .arg(quotedName(table + QStringLiteral("__empty_num_ins")),
                           quotedName(table + QStringLiteral("__empty_num_upd")));
    for (const QString &statement : emptyNumberTriggerStatements(table, numericColumns))
        out += statement + QStringLiteral(";\n");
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

namespace {

int schemaMarkInHeader(const QByteArray &header)
{
    if (header.size() < 64 || !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return 0;
    // The user version: four bytes at 60, the most significant first.
    const auto byte = [&header](int i) { return quint32(quint8(header.at(i))); };
    return int(byte(60) << 24 | byte(61) << 16 | byte(62) << 8 | byte(63));
}

} // namespace

int headerSchemaMark(const db::DemoConnection &conn)
{
    return schemaMarkInHeader(conn.fileHeader(64));
}

int headerSchemaMark(const QString &path)
{
    return schemaMarkInHeader(db::DemoConnection::fileHeaderOf(path, 64));
}

void upgradeSchema(db::DemoConnection &conn, int mark, const std::function<const ProgramSchema &()> &schema)
{
    if (schemaMarkOf(conn) != mark) {
        try {
            db::Transaction tx(conn, db::Hold{QStringLiteral("NursingStation/demo-schema")});
            // Asked again under the lock: another program opening the file
            // may have brought it up to date while this one waited.
            if (schemaMarkOf(conn) != mark && addMissing(conn, schema()))
                writeSchemaMark(conn, mark);
            tx.commit();
        } catch (const db::DbError &e) {
            app::programLog(QStringLiteral("The demo database's missing columns and indexes were not added: %1")
                                .arg(e.description()));
            return;
        }
        if (schemaMarkOf(conn) != mark)
            return;
    }
    // The mark is written in the write-ahead log first; the file itself
    // gets it at the log's next checkpoint, which may be long in coming (the
    // program that wrote it was ended, another desktop keeps the file open).
    // Until then every opening would look at the whole schema again to find
    // it up to date: copy it into the file now, waiting for no one (a reader
    // of an older state keeps it in the log; the next opening tries again).
    if (headerSchemaMark(conn) != mark) {
        try {
            conn.runNative(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        } catch (const db::DbError &e) {
            app::programLog(QStringLiteral("The demo database's log was not copied into it: %1").arg(e.description()));
        }
    }
}

} // namespace hospitaldb
