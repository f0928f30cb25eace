#pragma once

#include "support/ForwardingConnection.h"

namespace testsupport {

// The hospital's server as far as a save may assume it: its stored
// procedures answer as the demo database's do, but a statement of the
// program's own on a table fails as it would where the table has other
// columns or does not exist ("Invalid object name"). A save that reads only
// through the procedures its window lists from works on it.
class ProceduresOnlyConnection : public ForwardingConnection {
public:
    explicit ProceduresOnlyConnection(db::Connection &inner) : ForwardingConnection(inner) {}

    QStringList refused;  // the statements refused, in order

    db::Recordset open(const QString &sql, const db::Params &) override { refuse(sql); }
    int execute(const QString &sql, const db::Params &) override { refuse(sql); }

private:
    [[noreturn]] void refuse(const QString &sql)
    {
        refused << sql;
        throw db::DbError(QStringLiteral("Invalid object name in: ") + sql);
    }
};

} // namespace testsupport
