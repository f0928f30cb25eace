#pragma once

#include "../charges/ChargesFixture.h"
#include "support/ForwardingConnection.h"
#include "platform/ui/MessageBox.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "supplies/RequestEntry.h"

namespace testsupport {

// A connection that fails the nth call of one procedure.
class FailingConnection : public testsupport::ForwardingConnection {
public:
    FailingConnection(db::Connection &inner, QString procedure, int nth)
        : ForwardingConnection(inner), m_procedure(std::move(procedure)), m_nth(nth)
    {
    }
    db::Recordset callProcedure(const QString &name, const db::Params &args) override
    {
        if (name == m_procedure && ++m_calls == m_nth)
            throw db::DbError(QStringLiteral("Deadlock victim"));
        return inner().callProcedure(name, args);
    }

private:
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
