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

} // namespace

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
                conn.runNativeScript(index.sql);
            } catch (const db::DbError &e) {
                app::programLog(
                    QStringLiteral("The demo database's index %1 cannot be made: %2").arg(index.name, e.description()));
            }
        }
        tx.commit();
    } catch (const db::DbError &e) {
        app::programLog(QStringLiteral("The demo database's missing indexes were not made: %1").arg(e.description()));
    }
}

} // namespace hospitaldb
