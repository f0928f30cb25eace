#pragma once

#include "../shell/ShellFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/DemoConnection.h"
#include "rules/Mailboxes.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"

#include <QDateTime>

namespace testsupport {

// A signed-in session on a fresh demo database, with the helpers the rules'
// tests share: the shared connection, the server clock and the set-up
// switches.
class RulesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        rules::resetMailboxes();
    }

    db::Connection &db() { return gSession->sqlConnection(); }
    db::DemoConnection &demo() { return dynamic_cast<db::DemoConnection &>(gSession->sqlConnection()); }

    void setServerNow(const QDateTime &now) { demo().setClock(db::ClockSetting{now, 0}); }

    void exec(const QString &sql, const db::Params &params = {}) { db().execute(sql, params); }

    // Sets a switch of STATION..tbNurseSetup and reloads the settings.
    void setSwitch(const QString &field, const QString &value)
    {
        exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {field});
        exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES (?, ?, '1')"),
             {field, value});
        LoadSettingsFrom(db());
    }

    // A request of the ward: pending when status is empty, processed ('X')
    // at processed, revoked ('R').
    void addRequest(const QString &admissionId, const QString &section, const QString &item,
                    const QDateTime &requested, const QString &status = QString(),
                    const QDateTime &processed = QDateTime())
    {
        exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, "
                            "StationID, RequestDate, RecordStatus, ProcessDate, ProcessBy) "
                            "VALUES (?, ?, ?, ?, 'NWX', ?, ?, ?, ?)"),
             {QStringLiteral("T-") + item, admissionId, section, item, requested,
              status.isNull() ? db::Param(db::Null) : db::Param(status), processed,
              processed.isValid() ? db::Param(QStringLiteral("LAB01")) : db::Param(db::Null)});
    }
};

} // namespace testsupport
