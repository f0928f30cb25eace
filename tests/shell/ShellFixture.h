#pragma once

#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/Session.h"
#include "shell/Reports.h"
#include "shell/SelectedPatient.h"
#include "shell/Settings.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// A signed-in session on a fresh demo database: gSession holds its own
// connection to the test's database file, the station is the ward's, and the
// settings are loaded. Every message box and modal dialog is answered by the
// responders (boxes with their default answer unless a test queues one).
class ShellTest : public DemoDbTest {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        // Nothing an earlier test left behind in the shell's globals.
        shell::resetSession();
        shell::resetSettings();
        shell::resetSelectedPatient();
        shell::resetReports();
        signIn(QStringLiteral("SNURSE"));
    }
    void TearDown() override
    {
        shell::resetSession();
        DemoDbTest::TearDown();
    }

    // Makes `employee` the signed-in user (a demo user: ADMIN, CNURSE,
    // SNURSE, QNURSE).
    void signIn(const QString &employee)
    {
        gSession = std::make_unique<clsCurrentuser>();
        gSession->PasswordDeptCode = QStringLiteral("NWX");
        gSession->adopt(sessionConnection(), employee, employee + QStringLiteral(" (test)"), employee.left(2));
        gStationCode = QStringLiteral("NWX");
        gStationName = QStringLiteral("Nexwald Ward");
        shell::clearSignInMailboxes();
        LoadSettingsFrom(gSession->sqlConnection());
    }

    // The connection a sign-in gives the session: the test's database file,
    // or a stand-in server over it.
    virtual std::unique_ptr<db::Connection> sessionConnection() { return database().openAnother(); }

    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
};

} // namespace testsupport
