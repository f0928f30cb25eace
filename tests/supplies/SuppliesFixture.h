#pragma once

#include "../charges/ChargesFixture.h"
#include "platform/ui/MessageBox.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "supplies/RequestEntry.h"

namespace testsupport {

// A connection that fails the nth call of one procedure.
class FailingConnection : public db::Connection {
public:
    FailingConnection(db::Connection &inner, QString procedure, int nth)
        : m_inner(inner), m_procedure(std::move(procedure)), m_nth(nth)
    {
    }
    Backend backend() const override { return m_inner.backend(); }
    db::Recordset open(const QString &sql, const db::Params &p) override { return m_inner.open(sql, p); }
    int execute(const QString &sql, const db::Params &p) override { return m_inner.execute(sql, p); }
    db::Recordset callProcedure(const QString &name, const db::Params &args) override
    {
        if (name == m_procedure && ++m_calls == m_nth)
            throw db::DbError(QStringLiteral("Deadlock victim"));
        return m_inner.callProcedure(name, args);
    }
    void beginTransaction() override { m_inner.beginTransaction(); }
    void declareHold(const db::Hold &hold, bool outermost) override { m_inner.declareHold(hold, outermost); }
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
    db::Connection &m_inner;
    QString m_procedure;
    int m_nth;
    int m_calls = 0;
};


// The charge-entry ward with the pharmacy's pick-list connected too, and a
// request grid in memory for one admission.
class SuppliesTest : public ChargesTest {
protected:
    void SetUp() override
    {
        ChargesTest::SetUp();
        auto l = std::make_unique<charges::clsListDrugs>();
        l->InitConnection(wardDb());
        gOrderDrugList = std::move(l);
        gIsStatCashBypass = false;
        gSupervisorId.clear();
        gValidationRemarks.clear();
    }
    void TearDown() override
    {
        gOrderDrugList.reset();
        ChargesTest::TearDown();
    }

    // A column of the ward's settings row.
    void setWard(const QString &column, int value)
    {
        exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ") + column + QStringLiteral(" = ?"), {value});
        LoadSettingsFrom(wardDb());
    }

    int pendingOf(const QString &admission, const QString &revenue)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND RevenueID = ? "
                                    "AND ISNULL(RecordStatus, '') = ''"),
                     {admission, revenue});
    }
};

} // namespace testsupport
