/*
 * Implements the connection interface by handing each call to another connection, which it holds
 * by reference, and keeps no other state. A subclass changes one behaviour by overriding that
 * method, and the rest still reach the wrapped connection. Calls the wrapped connection makes on
 * itself do not come back through such an override.
 */
#pragma once

#include "platform/db/Connection.h"

namespace testsupport {

// A stand-in connection of a test that passes everything to a real one; a
// test overrides only what it watches or makes fail.
class ForwardingConnection : public db::Connection {
public:
    // Only the reference is stored, so the wrapped connection must outlive this object; a subclass
    // that owns it keeps the pointer itself.
    explicit ForwardingConnection(db::Connection &inner) : m_inner(inner) {}

    Backend backend() const override { return m_inner.backend(); }
    db::Recordset open(const QString &sql, const db::Params &p) override { return m_inner.open(sql, p); }
    int execute(const QString &sql, const db::Params &p) override { return m_inner.execute(sql, p); }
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
    bool transactionStillOpen() override { return m_inner.transactionStillOpen(); }
    bool procedureExists(const QString &n) override { return m_inner.procedureExists(n); }
    int procedureParameterCount(const QString &n) override { return m_inner.procedureParameterCount(n); }
    std::int64_t drawNextNumber(const QString &t, const QString &c) override { return m_inner.drawNextNumber(t, c); }
    QDateTime serverNow() override { return m_inner.serverNow(); }
    QString serverName() const override { return m_inner.serverName(); }
    QString databaseName() const override { return m_inner.databaseName(); }
    QString hostName() const override { return m_inner.hostName(); }

protected:
    // Lets a subclass reach the wrapped connection directly, past its own overrides, so that a
    // helper's extra statements are not caught by them.
    db::Connection &inner() { return m_inner; }

private:
    db::Connection &m_inner;
};

} // namespace testsupport
