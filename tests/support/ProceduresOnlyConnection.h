#pragma once

#include "platform/db/Connection.h"

namespace testsupport {

// The hospital's server as far as a save may assume it: its stored
// procedures answer as the demo database's do, but a statement of the
// program's own on a table fails as it would where the table has other
// columns or does not exist ("Invalid object name"). A save that reads only
// through the procedures its window lists from works on it.
class ProceduresOnlyConnection : public db::Connection {
public:
    explicit ProceduresOnlyConnection(db::Connection &inner) : m_inner(inner) {}

    QStringList refused;  // the statements refused, in order

    Backend backend() const override { return m_inner.backend(); }
    db::Recordset open(const QString &sql, const db::Params &) override { refuse(sql); }
    int execute(const QString &sql, const db::Params &) override { refuse(sql); }
    db::Recordset callProcedure(const QString &name, const db::Params &args) override
    {
        return m_inner.callProcedure(name, args);
    }
    void beginTransaction() override { m_inner.beginTransaction(); }
    void declareHold(const db::Hold &hold, bool outermost) override { m_inner.declareHold(hold, outermost); }
    void hold(const db::Hold &hold) override { m_inner.hold(hold); }
    void commitTransaction() override { m_inner.commitTransaction(); }
    void rollbackTransaction() override { m_inner.rollbackTransaction(); }
    bool inTransaction() const override { return m_inner.inTransaction(); }
    bool procedureExists(const QString &n) override { return m_inner.procedureExists(n); }
    int procedureParameterCount(const QString &n) override { return m_inner.procedureParameterCount(n); }
    std::int64_t drawNextNumber(const QString &t, const QString &c) override { return m_inner.drawNextNumber(t, c); }
    QDateTime serverNow() override { return m_inner.serverNow(); }
    QString serverName() const override { return m_inner.serverName(); }
    QString databaseName() const override { return m_inner.databaseName(); }
    QString hostName() const override { return m_inner.hostName(); }

private:
    [[noreturn]] void refuse(const QString &sql)
    {
        refused << sql;
        throw db::DbError(QStringLiteral("Invalid object name in: ") + sql);
    }

    db::Connection &m_inner;
};

} // namespace testsupport
