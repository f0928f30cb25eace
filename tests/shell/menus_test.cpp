/*
 * Triggers the main window's menu and toolbar items and checks what they leave behind: message
 * boxes, dialogs, child windows, report parameters and database rows. Menus builds a fresh main
 * window per test on a fixed server clock. Answers to modal dialogs must be queued before an item
 * is triggered, in the order the dialogs will appear, because they are shown and answered while
 * the trigger runs. Windows opened through an opener are replaced by counters, and globals such as
 * gReport and gSelectedPatient carry values between the window and the checks. MainWindowPlaces
 * adds a shown window of known size for the tests of placing, focus, lock panels and title.
 */
#include "ShellFixture.h"

#include "platform/app/Folders.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyboardLocks.h"
#include "platform/ui/MdiWindows.h"
#include "shell/Components.h"
#include "shell/Reports.h"
#include "shell/SelectedPatient.h"
#include "shell/clsCurrentuser.h"
#include "shell/frmReportViewer.h"
#include "shell/frmUserRights.h"
#include "shell/mdiOrMenu.h"
#include "shell/report/ReportEngine.h"
#include "support/TestFolders.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// The server's clock of these tests: an afternoon. The demo ward is made on
// it as it stands that morning, with the three patients admitted before dawn.
const QDateTime kServerNow = db::clockReading(QDate(2026, 12, 13), QTime(16, 0, 0));

// The windows whose openers these tests replace with counters; TearDown clears them by this list.
// A window that a new test counts must be added here too, or its counter stays installed for the
// tests that follow. The names are lookup keys, so their spelling must be kept as it is.
const char *const kWindows[] = {"frmSearch",        "frmInfo",        "frmRecievable",           "frmChargeSlipVerification",
                                "frmAssessmentEntry", "frmMaintainedRoom", "frmCancelMaintainedRoom"};

// The helpers work on main, which exists only between SetUp and TearDown. The dialogs and boxes
// recorders come from the base fixture and keep what they recorded until cleared, so a test that
// loops over cases clears them, or compares with an earlier count.
class Menus : public testsupport::ShellTest {
protected:
    db::ClockSetting clock() const override
    {
        // A fixed clock in place of a running one: expected values such as 12/13/2026 and the demo
        // ward's rows hold on whatever day the tests are run.
        db::ClockSetting c;
        c.fixed = kServerNow;
        return c;
    }
    void SetUp() override
    {
        // The base fixture is set up first and the main window built last, so the application
        // folder and gServerNow already have their values when the window's constructor runs.
        // gServerNow gets the same moment as the fixed clock, so the two agree until a test moves
        // one of them.
        ShellTest::SetUp();
        app::setApplicationFolder(testsupport::applicationFolder());
        gServerNow = kServerNow;
        main = std::make_unique<mdiOrMenu>();
    }
    void TearDown() override
    {
        // Openers are static and outlive the window, so each one is taken out by hand; otherwise a
        // later test would count openings in a counter of this one.
        for (const char *w : kWindows)
            mdiOrMenu::setOpener(QLatin1String(w), nullptr);
        // User logs open as a top-level window, not as a child in the work area, so they are
        // looked up among all top-level widgets. The list is a copy, so closing a window inside
        // the loop does not disturb it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmUserLogs"))
                w->close();
        // The window goes before the report and patient globals are reset and before the base
        // fixture is taken down, the reverse of the order in SetUp.
        main.reset();
        shell::resetReports();
        shell::resetSelectedPatient();
        app::setApplicationFolder(QString());
        ShellTest::TearDown();
    }

    // Callers use the result without a null test, so the name must be one that menuItem() knows.
    QAction *item(const char *name) { return main->menuItem(QLatin1String(name)); }
    // Records the openings of a window of a later subsystem.
    int *countOpenings(const char *window)
    {
        // The opener's lambda shares this counter, so the number goes on rising after the method
        // has returned. A second call for the same window installs a new counter that starts at 0,
        // and the earlier pointer no longer moves.
        auto count = std::make_shared<int>(0);
        m_counts << count;
        mdiOrMenu::setOpener(QLatin1String(window), [count](mdiOrMenu &) { ++*count; });
        return count.get();
    }
    // The transaction sign-in: a nurse signs in, or the sign-in is cancelled
    // (empty user).
    void answerSignIn(const QString &user, const QString &password)
    {
        // The handler runs later, when the dialog is shown, so the user and password are captured
        // by value.
        dialogs.queue([user, password](QDialog &d) {
            if (user.isEmpty()) {
                d.reject();
                return int(QDialog::Rejected);
            }
            d.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(user);
            QLineEdit *pwd = d.findChild<QLineEdit *>(QStringLiteral("txtAccessCode"));
            pwd->setText(password);
            // Return in the password field makes the dialog check the sign-in itself. The Rejected
            // returned below does not decide the outcome: the case where ADMIN signs in ends with
            // the same value and still opens the window.
            QTest::keyClick(pwd, Qt::Key_Return);
            return int(QDialog::Rejected);
        });
    }
    void answerDates(QDate from, QDate to)
    {
        // The date prompt for reports: both dates are filled in before cmdOption_0, the button
        // that accepts them, is clicked. cmdOption_1 is the one that cancels, as
        // ACancelledDatePromptPrintsNothing uses it.
        dialogs.queue([from, to](QDialog &d) {
            d.findChild<QDateTimeEdit *>(QStringLiteral("dtpFrom"))->setDate(from);
            d.findChild<QDateTimeEdit *>(QStringLiteral("dtpTo"))->setDate(to);
            d.findChild<QPushButton *>(QStringLiteral("cmdOption_0"))->click();
            return int(QDialog::Accepted);
        });
    }
    // Titles of all children in the work area, not only of report viewers. They come in the order
    // of creation, so last() is the window opened most recently, whichever one is active.
    QStringList viewerCaptions() const
    {
        QStringList out;
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            out << w->windowTitle();
        return out;
    }

    std::unique_ptr<mdiOrMenu> main;
    // The second owner of the counters. Tests hold plain int pointers, and without this list an
    // int would be freed as soon as its opener was replaced or cleared.
    QList<std::shared_ptr<int>> m_counts;
};

} // namespace

// Each case signs in a user without the right and expects exactly one box, no date prompt and no
// window. Texts are compared to the letter, so the missing space in the summary report's refusal
// is part of what is checked.
TEST_F(Menus, RightsAreTestedBeforeAnyPromptOrWindow)
{
    struct Case {
        const char *user;
        const char *item;
        const char *refusal;
    } cases[] = {
        {"SNURSE", "mnuDetailed", "Sorry, you don't have access right to view Detailed Income Report!"},
        {"SNURSE", "mnuSummary", "Sorry,you don't have access right to view Summary Income Report!"},
        {"SNURSE", "mnuRecvbles", "Sorry, you don't have access right for Receivable Entry!"},
        {"CNURSE", "mnuRecvbles", "Sorry, you don't have access right for Receivable Entry!"},
        {"SNURSE", "mnuAssessment", "Sorry, you don't have access right for Assessment Entry!"},
        {"QNURSE", "mnuDetailed", "Sorry, you don't have access right to view Detailed Income Report!"},
    };
    // With counters installed, an item that showed its refusal and then opened the window all the
    // same would be found by the two zero checks after the loop.
    int *receivables = countOpenings("frmRecievable");
    int *assessments = countOpenings("frmAssessmentEntry");
    item("mnuAssessment")->setEnabled(true);  // hidden in the program; its action is kept
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.item);
        signIn(QLatin1String(c.user));
        boxes.clear();
        dialogs.clear();
        // Set back for each case, because a refused receivable update leaves it true. Without
        // this, the value left by the CNURSE case would still be there for the assessment case
        // after it, which expects false.
        gCanPrintReport = false;
        item(c.item)->trigger();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QLatin1String(c.refusal));
        EXPECT_EQ(boxes.last().title, "Message");
        EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
        EXPECT_EQ(dialogs.count(), 0);
        EXPECT_TRUE(viewerCaptions().isEmpty());
        // The receivable update allows printing even when it is refused.
        EXPECT_EQ(gCanPrintReport, QLatin1String(c.item) == QLatin1String("mnuRecvbles"));
    }
    EXPECT_EQ(*receivables, 0);
    EXPECT_EQ(*assessments, 0);
}

// The desktop's user and the one who answers the prompt hold different rights, so the outcome
// shows whose right was tested: SNURSE's desktop with ADMIN signing in opens the window, ADMIN's
// desktop with CNURSE signing in is refused.
TEST_F(Menus, ChargeSlipSettingTestsTheRightOfWhoeverSignsIn)
{
    // A cancelled or refused sign-in ends the setting: the right is not
    // tested for the desktop's user, even one who holds it.
    struct Case {
        const char *desktopUser;
        const char *signInUser;
        const char *password;
        bool opens;
        const char *box;
    } cases[] = {
        {"SNURSE", "ADMIN", "admin123", true, nullptr},
        {"ADMIN", "CNURSE", "charge123", false, "Sorry, you don't have access right for Charge Slip Setting!"},
        {"ADMIN", "", "", false, nullptr},
        {"SNURSE", "", "", false, nullptr},
    };
    int *opened = countOpenings("frmChargeSlipVerification");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.desktopUser) + " / " + c.signInUser);
        signIn(QLatin1String(c.desktopUser));
        boxes.clear();
        // One counter serves all cases, so each compares with the number before its own trigger.
        // After the first case it stands at 1, and the refused and cancelled ones must leave it
        // there.
        const int before = *opened;
        answerSignIn(QLatin1String(c.signInUser), QLatin1String(c.password));
        item("mnuChargeSlip")->trigger();
        // Nothing pending means that the sign-in was really asked for. Otherwise a case that
        // expects no opening would also pass if the item did nothing at all.
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(*opened - before, c.opens ? 1 : 0);
        if (c.box) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, QLatin1String(c.box));
            EXPECT_EQ(boxes.last().title, "Message");
        } else {
            EXPECT_EQ(boxes.count(), 0);
        }
    }
}

// The item asks for an administrator up to twice and shows one box however many tries fail. With a
// wrong password and then the right one, the box appears once and the editor still opens; with two
// failures the box appears once and no editor follows. A cancelled check counts as a failed one:
// the last case cancels both and still expects the box.
TEST_F(Menus, UserSettingsOpenTheEditorOnlyForAUserRightsAdministrator)
{
    struct Attempt {
        const char *user;      // nullptr: the check is cancelled
        const char *password;
    };
    struct Case {
        const char *desktopUser;
        QList<Attempt> attempts;  // answers to the administrator checks
        bool invalidBox;
        const char *editorFor;  // the administrator the editor records; nullptr: no editor
    } cases[] = {
        // A nurse's own correct password no longer opens the editor.
        {"SNURSE", {{"SNURSE", "nurse123"}, {"SNURSE", "nurse123"}}, true, nullptr},
        {"CNURSE", {{"CNURSE", "charge123"}, {"CNURSE", "charge123"}}, true, nullptr},
        // The administrator signs in from anyone's session.
        {"SNURSE", {{"ADMIN", "admin123"}}, false, "ADMIN"},
        {"CNURSE", {{" admin ", "admin123"}}, false, "admin"},
        {"ADMIN", {{"ADMIN", "admin123"}}, false, "ADMIN"},
        {"SNURSE", {{"ADMIN", "wrong"}, {"ADMIN", "admin123"}}, true, "ADMIN"},  // a correct second try
        {"ADMIN", {{"ADMIN", "wrong"}, {"ADMIN", "nurse123"}}, true, nullptr},
        {"SNURSE", {{"", "admin123"}, {nullptr, nullptr}}, true, nullptr},
        {"SNURSE", {{nullptr, nullptr}, {nullptr, nullptr}}, true, nullptr},
    };
    for (const Case &c : cases) {
        // A cancelled first attempt has a null user, which must not be added to a std::string, so
        // a word stands in for it.
        SCOPED_TRACE(std::string(c.desktopUser) + " as " + (c.attempts[0].user ? c.attempts[0].user : "(cancelled)"));
        signIn(QLatin1String(c.desktopUser));
        boxes.clear();
        dialogs.clear();
        for (const Attempt &a : c.attempts)
            dialogs.queue([a](QDialog &d) {
                if (!a.user)
                    return int(QDialog::Rejected);
                d.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QLatin1String(a.user));
                d.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QLatin1String(a.password));
                return int(QDialog::Accepted);
            });
        // Captured by reference by the handler below. That works because the handler runs inside
        // the trigger, while this variable is still in scope.
        QString recorded;
        if (c.editorFor)
            dialogs.queue([&recorded](QDialog &d) {
                // The cast relies on the editor being the next dialog after the checks. The answer
                // is queued only where an editor is expected, and shownNames() confirms below that
                // it was this dialog.
                recorded = static_cast<frmUserRights &>(d).administratorCode();
                return int(QDialog::Rejected);
            });
        item("mnuUser")->trigger();
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(dialogs.shownNames().contains(QStringLiteral("frmUserRights")), c.editorFor != nullptr);
        // For a case without an editor, editorFor is null and compares as an empty string. So
        // these two lines also check that a failed check leaves no administrator in the session,
        // even after earlier cases recorded one. The code is kept as typed, less the spaces around
        // it: " admin " is recorded as "admin".
        EXPECT_EQ(recorded, QLatin1String(c.editorFor));
        EXPECT_EQ(gSession->rightsAdministrator(), QLatin1String(c.editorFor));
        EXPECT_EQ(boxes.count(), c.invalidBox ? 1 : 0);
        if (c.invalidBox) {
            EXPECT_EQ(boxes.last().text, "Invalid Password");
            EXPECT_EQ(boxes.last().icon, ui::Icon::Critical);
        }
    }
}

TEST_F(Menus, RightsAreSavedUnderTheAdministratorWhoSignedInAndNeverWithoutOne)
{
    // Joins the rights and the name of the last updater, so that one comparison notices a change
    // in either. It reads the table anew at each call and expects the employee to have a row.
    const auto rightsOf = [this](const char *employee) {
        db::Recordset rs = conn().open(
            "SELECT EmployeeRights, UpdatedBy FROM STATION..tbNurseUserRights WHERE EmployeeID = ?", {QString::fromLatin1(employee)});
        return rs.text("EmployeeRights") + QLatin1Char('/') + rs.text("UpdatedBy");
    };
    const QString before = rightsOf("SNURSE");
    // Goes through the editor by its own controls: an employee ID and Return, the grid's row 1 and
    // Return, every right ticked, then Save. The save happens in the click, so the Rejected
    // returned afterwards only ends the dialog. The same steps run with and without an
    // administrator, which leaves the sign-in as the only difference.
    const auto saveAll = [](QDialog &d) {
        auto *id = d.findChild<QLineEdit *>(QStringLiteral("txtEmployeeID"));
        id->setText(QStringLiteral("SNURSE"));
        QTest::keyClick(id, Qt::Key_Return);
        auto *grid = d.findChild<ui::FlexGrid *>(QStringLiteral("grdUsers"));
        grid->setRow(1);
        QTest::keyClick(grid, Qt::Key_Return);
        d.findChild<QCheckBox *>(QStringLiteral("chkSelectAll"))->setChecked(true);
        d.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        return int(QDialog::Rejected);
    };

    // A nurse's own password: refused twice, the editor never opens, nothing saved.
    for (int i = 0; i < 2; ++i)
        dialogs.queue([](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("SNURSE"));
            d.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("nurse123"));
            return int(QDialog::Accepted);
        });
    item("mnuUser")->trigger();
    EXPECT_FALSE(dialogs.shownNames().contains(QStringLiteral("frmUserRights")));
    EXPECT_EQ(rightsOf("SNURSE"), before);

    // An editor opened without an administrator shows rights but saves none.
    dialogs.clear();
    boxes.clear();
    {
        // Built directly, past the menu item and its administrator check, so the refusal here has
        // to come from the editor's own save.
        frmUserRights editor;
        dialogs.queue(saveAll);
        ui::execModal(editor);
    }
    EXPECT_EQ(rightsOf("SNURSE"), before);
    // Other boxes may come before the refusal, so only the last one is compared; the assertion
    // keeps last() from being read on an empty list.
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "User rights can only be saved by a user-rights administrator.");

    // ADMIN signs in from the nurse's session; the save records ADMIN.
    dialogs.clear();
    boxes.clear();
    dialogs.queue([](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("ADMIN"));
        d.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("admin123"));
        return int(QDialog::Accepted);
    });
    // Queued after the sign-in, since the answers are used in the order the dialogs appear: first
    // the administrator check, then the editor.
    dialogs.queue(saveAll);
    item("mnuUser")->trigger();
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_TRUE(rightsOf("SNURSE").endsWith("|29/ADMIN")) << rightsOf("SNURSE").toStdString();
}

// Each item is triggered twice. Without an opener it says that the window is not available; with
// one it runs the opener and adds no box, so the box count stays at 1 from the first trigger.
TEST_F(Menus, WindowsOfLaterSubsystemsOpenThroughTheirOpeners)
{
    struct Case {
        const char *item;
        const char *window;
        const char *notAvailable;
    } cases[] = {
        {"mnuOpen", "frmSearch", "The patient list is not available yet in this version."},
        {"mnuInfo", "frmInfo", "Personal Info is not available yet in this version."},
        {"mnuChange", "frmMaintainedRoom", "Change Maintained Room is not available yet in this version."},
        {"mnuCancel", "frmCancelMaintainedRoom", "Cancel Maintained Room is not available yet in this version."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        item(c.item)->setEnabled(true);  // as the patient list enables them
        boxes.clear();
        item(c.item)->trigger();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QLatin1String(c.notAvailable));
        int *opened = countOpenings(c.window);
        item(c.item)->trigger();
        EXPECT_EQ(*opened, 1);
        EXPECT_EQ(boxes.count(), 1);
    }
    // The patient list's opener is the one the one-shot timer uses, and the
    // toolbar's "Open" button runs it too.
    EXPECT_TRUE(bool(mdiOrMenu::showPatientList));
    // A fresh counter in place of the one from the loop, so the toolbar's click alone must bring
    // it to 1.
    int *list = countOpenings("frmSearch");
    main->toolbarButton(QStringLiteral("Open"))->click();
    EXPECT_EQ(*list, 1);
}

// The three items are enabled and gCanPrintReport is cleared beforehand, so that the state found
// afterwards can only come from the trigger.
TEST_F(Menus, ReceivableUpdateSetsAsideThePatientListsItems)
{
    signIn(QStringLiteral("ADMIN"));
    int *opened = countOpenings("frmRecievable");
    for (const char *name : {"mnuInfo", "mnuLedger", "mnuRS"})
        item(name)->setEnabled(true);
    gCanPrintReport = false;
    item("mnuRecvbles")->trigger();
    EXPECT_EQ(*opened, 1);
    EXPECT_TRUE(gCanPrintReport);
    for (const char *name : {"mnuInfo", "mnuLedger", "mnuRS"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(Menus, TheWalkInAssessmentGetsTheWardsChargingDepartments)
{
    signIn(QStringLiteral("CNURSE"));
    item("mnuAssessment")->setEnabled(true);
    int *opened = countOpenings("frmAssessmentEntry");
    item("mnuAssessment")->trigger();
    EXPECT_EQ(*opened, 1);
    const mdiOrMenu::WalkInAssessment &w = main->walkInAssessment();
    // An assertion, because the lines below index into the list. Nine is also the most the window
    // can show, which the second half of the test builds on.
    ASSERT_EQ(w.departments.size(), 9);
    EXPECT_EQ(w.departments.first(), "NWX - NEXWALD WARD");
    EXPECT_EQ(w.departments[1], "LB - LABORATORY");
    EXPECT_EQ(w.deptCode, "NWX");
    EXPECT_EQ(w.caption, "ASSESSMENT ENTRY");

    // The window has nine department labels: a tenth department is an error.
    conn().execute(QStringLiteral("INSERT INTO STATION..tbNurseChargingDepartments (RevenueID, SortOrder, Status) "
                                  "VALUES ('ORPH', 10, 'A')"));
    item("mnuAssessment")->trigger();
    // Still 1 from the first trigger: with ten departments the item ends in the box and does not
    // reach the opener.
    EXPECT_EQ(*opened, 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().title, "Notification");
}

// The item fills the session's clsCF4 from the globals of the chosen patient and station. That
// object outlives the dialog, so its fields can still be read after the dialog has been rejected.
TEST_F(Menus, TheClaimFormShowsTheChosenPatient)
{
    gAdmissionId = QStringLiteral("261105");
    gPatientName = QStringLiteral("REYES, JOSEFA M");
    dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });
    item("mnuCF4")->trigger();
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.shown().last().windowTitle, "PhilHealth CF4 Entries  - REYES, JOSEFA M ( 261105 )");
    const clsCF4 &cf4 = gSession->getKelvorclasses().getClsCF4();
    EXPECT_EQ(cf4.IdNum, "261105");
    EXPECT_EQ(cf4.StationID, "NWX");
    EXPECT_TRUE(cf4.ShowPrint);  // the demo's NWXPrintCF4
    EXPECT_EQ(cf4.HospitalName, gHospitalName);
    EXPECT_EQ(cf4.ReportPath, app::reportsFolder());
    EXPECT_EQ(cf4.EmployeeCode, "SNURSE");
}

TEST_F(Menus, ReportItemsOpenTheirReportWithTheirValuesInOrder)
{
    signIn(QStringLiteral("ADMIN"));
    SelectedPatient p;
    // The spaces around the two numbers are deliberate: the ledger and the request status expect
    // "104224" and "261114", so the items must trim them on the way to the report.
    p.hospitalNumber = QStringLiteral(" 104224 ");
    p.admissionId = QStringLiteral(" 261114 ");
    p.patientName = QStringLiteral("SANTOS, MARIA C");
    p.patientAddress = QStringLiteral("4 Linden Road, Nexwald City");
    p.accountNumber = QStringLiteral("104224");
    p.accountCompany = QStringLiteral("PERSONAL");
    p.roomId = QStringLiteral("314-A");
    p.admissionDate = db::clockReading(QDate(2026, 12, 9), QTime(15, 30));
    p.dischargeDate = db::clockReading(QDate(2026, 12, 13), QTime(14, 0));
    gSelectedPatient = p;
    item("mnuLedger")->setEnabled(true);
    item("mnuRS")->setEnabled(true);
    item("mnuPriceList")->setVisible(true);

    const QDate from(2026, 12, 1), to(2026, 12, 13);
    const QString hospital = gHospitalName, address = gHospitalAddress;
    // Parameters are compared as one list because their order matters and differs between reports:
    // Audit takes the two dates first and then the hospital and address, Month takes hospital and
    // address first and the dates last.
    struct Case {
        const char *item;       // a menu item, or a drop-down key of "View Reports"
        bool prompt;
        const char *templateFile;
        QVariantList parameters;
        const char *caption;
        const char *windowMenu;  // the viewer's entry in the Window menu
    } cases[] = {
        {"mnuDetailed", true, "Nurse_Station_Income_Detailed.RPT",
         {"12/1/2026", "12/13/2026", "NWX", gIsShowAmount}, "Income Report (Detailed)", "Income Report (Detailed)"},
        {"mnuSummary", true, "Nurse_Station_Income_Summary.RPT", {"12/1/2026", "12/13/2026", "NWX", gIsShowAmount},
         "Income Report (Summary)", "Income Report (Summary)"},
        {"mnuPriceList", false, "ListProcedures.RPT", {"NWX"}, "List of Procedures and Supplies",
         "List of Procedures and Supplies"},
        {"mnuLedger", false, "Patient_Ledger.RPT",
         {hospital, address, "", "PATIENT'S ICU LEDGER", p.patientName, p.patientAddress, p.accountNumber,
          p.accountCompany, "261114", "104224", p.admissionDate, p.dischargeDate, "314-A", "104224", "261114", "IC"},
         "", "Patient's Ledger - SANTOS, MARIA C"},
        {"Audit", true, "Audit_report.RPT", {"12/1/2026", "12/13/2026", hospital, address, "ICU AUDIT REPORT"}, "",
         "Audit Report"},
        {"Month", true, "Monthly_Report.RPT", {hospital, address, "MONTHLY ICU REPORT", "12/1/2026", "12/13/2026"}, "",
         "Monthly Report"},
        {"Diet", false, "Diet_List.Rpt", {"NWX", hospital, address, "Nexwald Ward - Diet List"}, "Diet List", "Diet List"},
        {"Census", false, "CensusByStation_GUV.rpt", {"12/13/2026"}, "Census Report by Station",
         "Census Report by Station"},
        {"Discharge", false, "NurseDischargeReport.rpt", {"Nexwald Ward", hospital, address}, "Discharged List", "Discharged List"},
        {"mnuDischargeNoticeStatus", false, "PatientDischargeNoticeStatus.RPT", {"NWX"},
         "Patient Discharge Notice Status", "Patient Discharge Notice Status"},
        {"mnuRS", false, "List_of_RequestOrders.Rpt", {"261114"}, "", "Request Status - SANTOS, MARIA C"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        boxes.clear();
        if (c.prompt)
            answerDates(from, to);
        // Viewers stay open from case to case, so the number of children is compared with the one
        // just before the trigger.
        const int viewers = int(main->mdiArea()->subWindowList().size());
        // The key is first looked up among the toolbar's drop-down items; a null result means that
        // it names an item of the menu bar.
        if (QAction *dropDown = main->toolbarMenuItem(QLatin1String(c.item)))
            dropDown->trigger();
        else
            item(c.item)->trigger();
        EXPECT_EQ(boxes.count(), 0) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(dialogs.pending(), 0);
        // Only the file's name is compared, since its folder depends on where the tests run.
        EXPECT_EQ(QFileInfo(gReport.templatePath).fileName(), QLatin1String(c.templateFile));
        EXPECT_EQ(gReport.parameters, c.parameters);
        // Each report opens a viewer of its own, as a child window.
        ASSERT_EQ(main->mdiArea()->subWindowList().size(), viewers + 1);
        EXPECT_EQ(viewerCaptions().last(), QLatin1String(c.caption));
        // Named in the Window menu even without a caption.
        EXPECT_EQ(ui::windowMenuText(*main->mdiArea()->subWindowList().last()), QLatin1String(c.windowMenu));
        // A real report: the hospital's heading over the rows.
        EXPECT_TRUE(report::renderToText(gReport).contains(hospital, Qt::CaseInsensitive));
    }
}

// Each prompt is shown and left by its cancel button. The dialogs recorder is not cleared between
// them, so the three titles can be read at the end in the order of the triggers.
TEST_F(Menus, ACancelledDatePromptPrintsNothing)
{
    signIn(QStringLiteral("ADMIN"));
    for (const char *key : {"Audit", "Month"}) {
        dialogs.queue([](QDialog &d) {
            d.findChild<QPushButton *>(QStringLiteral("cmdOption_1"))->click();
            return int(QDialog::Rejected);
        });
        main->toolbarMenuItem(QLatin1String(key))->trigger();
    }
    dialogs.queue([](QDialog &d) {
        d.findChild<QPushButton *>(QStringLiteral("cmdOption_1"))->click();
        return int(QDialog::Rejected);
    });
    item("mnuDetailed")->trigger();
    EXPECT_EQ(dialogs.count(), 3);
    EXPECT_EQ(dialogs.shown().first().windowTitle, "Enter Report Date for Audit Report");
    EXPECT_EQ(dialogs.shown()[1].windowTitle, "Enter Report Date for Monthly Report");
    EXPECT_EQ(dialogs.shown()[2].windowTitle, "Enter Report Date for Income Report");
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_FALSE(gReport.isOpen);
    EXPECT_TRUE(viewerCaptions().isEmpty());
}

TEST_F(Menus, TheCensusAndTheDischargesAreOfTheServersDayAsItIsNow)
{
    // The clock panel's last reading is yesterday's: the reports still
    // print the day the server is in now. 261114 goes home this afternoon.
    conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ? WHERE IDNum = '261114'"),
                   {kServerNow.addSecs(-2 * 3600)});
    // Put a day back so that the item has to read the server's clock itself. If it used this value
    // as it stands, the report would get 12/12/2026 instead of 12/13/2026.
    gServerNow = kServerNow.addDays(-1);
    main->toolbarMenuItem(QStringLiteral("Census"))->trigger();
    EXPECT_EQ(gServerNow, kServerNow);
    EXPECT_EQ(gReport.parameters, QVariantList({"12/13/2026"}));
    // The census rows are kept by computer and station, so both are in the filter, and the order
    // by IDNum keeps the walk through them steady.
    db::Recordset census = conn().open(
        QStringLiteral("SELECT IDNum, AdmittedToday, DischargedToday, Remaining, CensusDate FROM PATIENT_DATA..tbAdmCensusByStation "
                       "WHERE Hostname = HOST_NAME() AND StationID = 'NWX' ORDER BY IDNum"));
    int admitted = 0, discharged = 0;
    for (; !census.eof(); census.moveNext()) {
        EXPECT_EQ(census.dateTime(QStringLiteral("CensusDate")).date(), kServerNow.date());
        admitted += int(census.integer(QStringLiteral("AdmittedToday")));
        discharged += int(census.integer(QStringLiteral("DischargedToday")));
    }
    // Three admissions and the emergency-room visits 45002B and 45003B,
    // which the ward keeps.
    EXPECT_EQ(admitted, 5);
    // Only 261114, whose discharge was set above to two hours before the server's 16:00, that is
    // 14:00 on the same day.
    EXPECT_EQ(discharged, 1);

    // The census has just moved the clock reading forward, so it is put back again; otherwise the
    // discharge list's own reading of the clock would not be tested.
    gServerNow = kServerNow.addDays(-1);
    main->toolbarMenuItem(QStringLiteral("Discharge"))->trigger();
    EXPECT_EQ(gServerNow, kServerNow);
    db::Recordset list = conn().open(QStringLiteral(
        "SELECT IDNum FROM STATION..tbNurseDischargeList WHERE Hostname = HOST_NAME() AND StationID = 'NWX'"));
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.text(QStringLiteral("IDNum")), "261114");
}

TEST_F(Menus, TheToolbarsDropDownButtonsActOnlyThroughTheirItems)
{
    QToolButton *reports = main->toolbarButton(QStringLiteral("Report"));
    QToolButton *exitApp = main->toolbarButton(QStringLiteral("Exit"));
    ASSERT_NE(reports, nullptr);
    ASSERT_NE(exitApp, nullptr);
    EXPECT_EQ(reports->text(), "View Reports");
    EXPECT_EQ(reports->toolTip(), "Reports");
    EXPECT_EQ(exitApp->text(), "Exit App.");
    QStringList captions;
    for (QAction *a : reports->menu()->actions())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"Audit Report", "Monthly Report", "Diet List", "Census Report", "Discharges For the Day"}));

    // The timer is the witness for a shutdown, which stops it. Still active after both buttons are
    // clicked, it shows that the Exit button alone does not end the program; stopped after the
    // Exit item, it shows that the item does.
    main->timer(QStringLiteral("tmrComm"))->start();
    reports->click();
    exitApp->click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(dialogs.count(), 0);
    EXPECT_TRUE(main->timer(QStringLiteral("tmrComm"))->isActive());

    // Its item ends the program: the main window shuts down.
    main->toolbarMenuItem(QStringLiteral("Exit"))->trigger();
    EXPECT_FALSE(main->timer(QStringLiteral("tmrComm"))->isActive());
}

// A child window without a caption (a laboratory trend graph) is listed by
// the name its opener gave it, not as a blank entry.
TEST_F(Menus, TheWindowMenuListsTheChildWindows)
{
    for (const char *title : {"Patient List", "Discharged List"}) {
        // Not deleted here: addSubWindow() hands the widget to a child window that the work area
        // owns, so it goes with main.
        auto *w = new QWidget;
        w->setWindowTitle(QLatin1String(title));
        main->mdiArea()->addSubWindow(w)->show();
    }
    auto *graph = new QWidget;
    ui::setWindowMenuText(*graph, QStringLiteral("CAPILLARY BLOOD GLUCOSE - SANTOS, MARIA LOPEZ"));
    main->mdiArea()->addSubWindow(graph)->show();
    QMenu *window = main->findChild<QMenu *>(QStringLiteral("mnuWindow"));
    ASSERT_NE(window, nullptr);
    // The menu is filled when it is about to show. Sending the signal by name does that without
    // popping up a menu, which would wait for a user.
    QMetaObject::invokeMethod(window, "aboutToShow");
    QStringList titles;
    for (QAction *a : window->actions())
        titles << a->text();
    EXPECT_EQ(titles,
              QStringList({"Patient List", "Discharged List", "CAPILLARY BLOOD GLUCOSE - SANTOS, MARIA LOPEZ"}));
}

namespace {

// For tests that need a window on the screen: geometry, activation and the title with a maximised
// child mean little while the main window is hidden.
class MainWindowPlaces : public Menus {
protected:
    void SetUp() override
    {
        Menus::SetUp();
        main->resize(1366, 768);
        main->show();
        // Lets the resize and the first showing be worked off, so that the work area has its final
        // size before a test measures it.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Comes before the base TearDown, while the main window still exists. The reader a test
        // installs refers to a local variable that is gone by now, so it must be out before the
        // window can ask for the lock keys again.
        ui::setKeyboardLocksReader(nullptr);
        Menus::TearDown();
    }
};

} // namespace

TEST_F(MainWindowPlaces, UserLogsOpenAsAMovableWindowInsideTheWorkArea)
{
    item("mnuLogs")->trigger();
    QWidget *logs = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmUserLogs") && w->isVisible())
            logs = w;
    ASSERT_NE(logs, nullptr);
    // A dialog of the main window (kept above it) with a title bar to move
    // it by, placed wholly inside the work area.
    EXPECT_EQ(logs->parentWidget(), main.get());
    EXPECT_EQ(logs->windowType(), Qt::Dialog);
    EXPECT_TRUE(logs->windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(logs->windowFlags() & Qt::FramelessWindowHint);
    // The geometry of a top-level window is in screen coordinates, so the work area's corner is
    // mapped to the screen before the two are compared.
    const QRect work(main->mdiArea()->mapToGlobal(QPoint(0, 0)), main->mdiArea()->size());
    EXPECT_TRUE(work.contains(logs->geometry())) << logs->geometry().x() << "," << logs->geometry().y();
    // Opening it again brings the same window forward.
    item("mnuLogs")->trigger();
    // The first window is still open, so a second one would bring this to 2; each match adds 1 as
    // a bool.
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        count += w->objectName() == QLatin1String("frmUserLogs") && w->isVisible();
    EXPECT_EQ(count, 1);
    logs->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    EXPECT_FALSE(logs->isVisible());
}

TEST_F(MainWindowPlaces, AClosedReportViewerGivesTheFocusBackToTheWindowItWasOpenedFrom)
{
    // Two children: the one opened last (the "chart") opens the viewer.
    auto *list = new QWidget;
    auto *chart = new QWidget;
    main->mdiArea()->addSubWindow(list)->show();
    QMdiSubWindow *chartSub = main->mdiArea()->addSubWindow(chart);
    chartSub->show();
    // The chart must be the active child when the viewer opens, because that is the window the
    // viewer has to give the focus back to.
    main->mdiArea()->setActiveSubWindow(chartSub);
    ASSERT_EQ(main->mdiArea()->activeSubWindow(), chartSub);
    auto *viewer = new frmReportViewer;
    viewer->showInMainWindow();
    // Three steps up: the viewer's child window, the work area's viewport, then the work area
    // itself.
    ASSERT_EQ(viewer->parentWidget()->parentWidget()->parentWidget(), main->mdiArea());
    ASSERT_NE(main->mdiArea()->activeSubWindow(), chartSub);
    QPointer<QWidget> vsub = viewer->parentWidget();
    vsub->close();
    // Closing only schedules the deletion, and processEvents() alone does not carry out deferred
    // deletions here, so they are sent by hand. The call after it works off what the deletion sets
    // going, before the active child is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(vsub.isNull());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), chartSub);
}

TEST_F(MainWindowPlaces, CapsAndNumPanelsFollowTheLockKeys)
{
    ui::KeyboardLocks locks;
    // The reader returns the local variable by reference to it, so a change to locks is what the
    // next reading reports.
    ui::setKeyboardLocksReader([&locks] { return locks; });
    struct Case {
        std::optional<bool> caps, num;
        bool capsLit, numLit;
    } cases[] = {
        {true, false, true, false},
        {false, true, false, true},
        {std::nullopt, std::nullopt, false, false},  // the platform cannot say: greyed, never a wrong state
    };
    for (const Case &c : cases) {
        locks = {c.caps, c.num};
        main->refreshLockPanels();
        // Panel 4 is the Caps panel and panel 5 the Num panel. Their texts stay the same in every
        // case; only the lighting changes.
        EXPECT_EQ(main->panelLit(4), c.capsLit);
        EXPECT_EQ(main->panelLit(5), c.numLit);
        EXPECT_EQ(main->panelText(4), "CAPS");
        EXPECT_EQ(main->panelText(5), "NUM");
    }
    // Releasing Caps Lock anywhere in the program shows at once.
    locks = {true, true};
    // Sent to the work area and not to the main window, with no call of refreshLockPanels(). The
    // last case left both panels dark, so both being lit afterwards can only come from this key
    // release, which refreshes Num as well as Caps.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
    QCoreApplication::sendEvent(main->mdiArea(), &release);
    EXPECT_TRUE(main->panelLit(4));
    EXPECT_TRUE(main->panelLit(5));
}

TEST_F(MainWindowPlaces, AfterAViewerClosesTheTitleShowsTheCaptionOfTheMaximisedChildInFrontAgain)
{
    main->setWindowTitle(QStringLiteral("Ostrel Kelvor - Nexwald Ward 0.1.0"));
    main->activateWindow();
    // The title and the active child depend on the main window being active, and the window system
    // may take a moment to grant that, so the test waits and stops here if it does not happen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // Maximised as the program opens them, the chart without buttons of its
    // own. As the viewer closes, the work area first picks the patient list;
    // the viewer then gives the chart, which it was opened from, back.
    auto *chart = new QWidget;
    chart->setWindowTitle(QStringLiteral("Clinical Procedures"));
    QMdiSubWindow *chartSub =
        main->mdiArea()->addSubWindow(chart, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    chartSub->showMaximized();
    auto *list = new QWidget;
    list->setWindowTitle(QStringLiteral("Patient List"));
    main->mdiArea()->addSubWindow(list)->showMaximized();
    // The list was opened last, so the chart is brought to the front again: the viewers below must
    // be opened from the chart while another maximised child is there to be picked by mistake.
    main->mdiArea()->setActiveSubWindow(chartSub);
    QApplication::processEvents();
    const QString withChart = QStringLiteral("Ostrel Kelvor - Nexwald Ward 0.1.0 - [Clinical Procedures]");
    ASSERT_EQ(main->windowTitle(), withChart);

    // Two ways out of a viewer, its own Escape key and the closing of its child window; both must
    // lead back to the same child and the same title.
    const std::function<void(frmReportViewer &)> closings[] = {
        [](frmReportViewer &v) { QTest::keyClick(&v, Qt::Key_Escape); },
        [](frmReportViewer &v) { v.parentWidget()->close(); },
    };
    for (const auto &close : closings) {
        auto *viewer = new frmReportViewer;
        viewer->setWindowTitle(QStringLiteral("Statement Of Accounts"));
        viewer->showInMainWindow();
        QApplication::processEvents();
        EXPECT_EQ(main->windowTitle(), "Ostrel Kelvor - Nexwald Ward 0.1.0 - [Statement Of Accounts]");
        // Watches the child window, which is deleted along with the viewer. Neither viewer nor its
        // parent may be used once close() has run and the events are processed.
        QPointer<QWidget> vsub = viewer->parentWidget();
        close(*viewer);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // An assertion, since a viewer left over from the first way of closing would still be in
        // the work area for the second round and spoil its result.
        ASSERT_TRUE(vsub.isNull());
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), chartSub);
        EXPECT_EQ(main->windowTitle().toStdString(), withChart.toStdString());
    }
}
