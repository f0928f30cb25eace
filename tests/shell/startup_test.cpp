/*
 * Exercises the main window's start-up against a demo database: sign-in, filling of the globals,
 * captions and menus, hand-over of the connection to the components, and the ways the program ends
 * early. The fixture registers a session factory pointing at the test database and swaps the
 * terminate hook for one that throws; a test then queues its answer to the sign-in screen, calls
 * startUp() and reads the window, gSession and the other globals. The answer has to be queued
 * first, because startUp() runs the modal screen itself. Those globals, the component registry and
 * the static hooks of mdiOrMenu outlive a test, so SetUp and TearDown put them back.
 */
#include "platform/app/ProgramLog.h"
#include "platform/app/Terminate.h"
#include "platform/components/Registry.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/Version.h"
#include "shell/clsParameters.h"
#include "shell/mdiOrMenu.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A component that refuses the connection, to stop the hand-over chain.
class RefusingComponent : public components::OutsideComponent {
public:
    bool InitConnection(db::Connection &, const QString &) override { return false; }
};

// Thrown by the terminate hook, so that a request to end the program unwinds out of startUp() and
// can be caught, instead of ending the test process.
struct TerminateRequested {
    int code;
};

// Gives a test a demo database, a lock name of its own and scripted answers to boxes and dialogs.
// It creates no window and does not sign in; the tests do that once their own registrations and
// data are in place.
class StartUpTest : public testsupport::DemoDbTest {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        // The name is made from the fixture's address, so start-up does not meet the lock of a
        // program using the ordinary name. Windows made in the same test still share it, which the
        // second-copy test relies on.
        m_lock = QStringLiteral("nursing-station-test-%1.lock").arg(reinterpret_cast<quintptr>(this));
        mdiOrMenu::setInstanceLockName(m_lock);
        // These hooks are static, and a test may leave lambdas in them that capture its locals by
        // reference. Clearing them keeps a later Timer1 from calling into a list that is gone.
        mdiOrMenu::showSplash = nullptr;
        mdiOrMenu::showPatientList = nullptr;
        mdiOrMenu::loadAssistant = nullptr;
        const QString path = database().path();
        // The factory runs later, inside startUp(), so it holds the path by value. A test can
        // register the same id again to start with other settings.
        components::Registry::instance().registerClass(QLatin1String(shell::progid::CurrentUser), [path] {
            auto s = std::make_unique<clsCurrentuser>();
            ConnectionSettings cs;
            cs.demoFile = path;
            cs.scrambleKey = QString::fromLatin1("QZVRTMKLNWXPB");
            cs.scrambleStartValue = 0x5A;
            s->setSettings(cs);
            return std::unique_ptr<components::Component>(std::move(s));
        });
        shell::registerShellComponents();
        m_previousHook = app::setTerminateHook([](int code) { throw TerminateRequested{code}; });
    }
    // The substitute PatientSearch class some tests register is taken out before the shell's
    // components are registered again. The session goes before the base class tears the database
    // down, since it may still hold a connection.
    void TearDown() override
    {
        app::setTerminateHook(m_previousHook);
        components::Registry::instance().unregisterClass(QLatin1String(shell::progid::PatientSearch));
        shell::registerShellComponents();
        mdiOrMenu::setInstanceLockName(QString());
        gSession.reset();
        DemoDbTest::TearDown();
    }

    // Must be called before startUp(). Start-up is expected to succeed although the handler
    // returns Rejected, so the acceptance has to come from the OK click, not from the returned
    // value.
    void queueSignIn(const QString &user, const QString &password)
    {
        dialogs.queue([user, password](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(user);
            d.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
            d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return int(QDialog::Rejected);
        });
    }

    void setClient(const QString &client)
    {
        // There is no WHERE clause: the name is set in whatever rows the table has.
        conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = ?"), {client});
    }
    void setSwitch(const QString &field, const QString &value)
    {
        // The old rows are deleted first, so the field ends with exactly one row, whether or not
        // the demo data already had it.
        conn().execute(QStringLiteral("DELETE STATION..tbNurseSetup WHERE Field = ?"), {field});
        conn().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES (?, ?, '1')"),
                       {field, value});
    }

    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    QString m_lock;
    app::TerminateHook m_previousHook;
};

} // namespace

TEST_F(StartUpTest, SignsInAndFillsTheCaptionStatusBarAndGlobals)
{
    // The spaces around the user ID are deliberate: the session must end up with "CNURSE" without
    // them.
    queueSignIn(QStringLiteral(" CNURSE "), QStringLiteral("charge123"));
    mdiOrMenu w;
    ASSERT_TRUE(w.startUp());
    EXPECT_EQ(gSession->EmployeeCode(), "CNURSE");
    EXPECT_EQ(gSession->PasswordDeptCode, "NWX");
    EXPECT_TRUE(gIsSessionStarted);
    EXPECT_EQ(gStationCode, "NWX");
    EXPECT_EQ(gStationName, "Nexwald Ward");
    EXPECT_EQ(w.windowTitle(), "Ostrel Kelvor - Nexwald Ward " + shell::programVersion());
    EXPECT_EQ(w.panelText(1), "USER'S INITIAL ");
    EXPECT_EQ(w.panelText(2), "RAD");
    EXPECT_EQ(w.panelText(3), "Ramona Abad Dizon");
    EXPECT_EQ(w.panelText(8), "Server Name : DEMO");
    EXPECT_FALSE(w.panelToolTip(7).isEmpty());
    EXPECT_EQ(gSession->sqlConnection().commandTimeout(), 120);
    EXPECT_TRUE(w.timer(QStringLiteral("Timer1"))->isActive());
    EXPECT_TRUE(w.timer(QStringLiteral("tmrComm"))->isActive());
    EXPECT_TRUE(w.timer(QStringLiteral("tmrNewPatients"))->isActive());  // the demo's switch is on
    // This poll waits for Timer1, unlike the two above that start-up itself sets going; it is
    // checked again after the timeout below.
    EXPECT_FALSE(w.timer(QStringLiteral("tmrChkDischarge"))->isActive());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuLogs"))->isVisible());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuCF4"))->isVisible());
    // The global must point at the session's own object, not at a second one.
    EXPECT_EQ(gCF4, &gSession->getKelvorclasses().getClsCF4());
    EXPECT_TRUE(gSession->getKelvorclasses().UseClasses);
    // Every component got the connection.
    EXPECT_EQ(gChargeSlipList->connection(), &gSession->sqlConnection());
    // The item pick list and the nursing-activity lists read over it too,
    // whatever the by-generic switch says.
    EXPECT_EQ(gDrugList->connection(), &gSession->sqlConnection());
    EXPECT_EQ(gActivityRequests->connection(), &gSession->sqlConnection());
    EXPECT_EQ(gConfinement->connection(), &gSession->sqlConnection());
    EXPECT_FALSE(gDrugList->property(QStringLiteral("DrugsORCSR")).toBool());
    // A missing property would also read as false in the line above, so this check shows that
    // start-up really set it.
    EXPECT_TRUE(gDrugList->hasProperty(QStringLiteral("DrugsORCSR")));
    EXPECT_EQ(gCodeSearch->property(QStringLiteral("CompanyName")).toString(), gHospitalName);

    // One second later the one-shot timer starts the polls, shows the
    // splash and the patient list, and loads the assistant once.
    QStringList shown;
    mdiOrMenu::showSplash = [&](mdiOrMenu &) { shown << "splash"; };
    mdiOrMenu::showPatientList = [&](mdiOrMenu &) { shown << "patients"; };
    mdiOrMenu::loadAssistant = [&](mdiOrMenu &) { shown << "assistant"; };
    QTimer *timer1 = w.timer(QStringLiteral("Timer1"));
    ASSERT_TRUE(timer1->isActive());
    EXPECT_EQ(timer1->interval(), 1000);
    EXPECT_TRUE(timer1->isSingleShot());
    // Emitting the signal directly saves the one-second wait. The timer has not run out by itself,
    // so finding it inactive below means that the handler stopped it.
    QMetaObject::invokeMethod(timer1, "timeout");
    EXPECT_EQ(shown, QStringList({"splash", "patients", "assistant"}));
    EXPECT_FALSE(w.timer(QStringLiteral("Timer1"))->isActive());
    EXPECT_TRUE(w.timer(QStringLiteral("tmrChkDischarge"))->isActive());
    EXPECT_TRUE(w.timer(QStringLiteral("tmrDCRInstructions"))->isActive());
    EXPECT_TRUE(gIsAssistantLoaded);
}

TEST_F(StartUpTest, SitesAndSwitchesDecideTheWardMenusAndServerLabel)
{
    // The same client name is compared in two ways. The ward ignores case and outer spaces: " zaq
    // " and "ZAQ" both give QOVA. The price list wants the exact text: "HIPTO" shows it, while
    // "hipto" and " HIPTO" do not.
    struct Case {
        const char *client;
        const char *station;
        const char *title;
        bool priceList;
    } cases[] = {
        {"HIPTO", "NWX", "Ostrel Kelvor - Nexwald Ward ", true},
        {"hipto", "NWX", "Ostrel Kelvor - Nexwald Ward ", false},
        {" HIPTO", "NWX", "Ostrel Kelvor - Nexwald Ward ", false},
        {" zaq ", "QOVA", "Ostrel Kelvor - Tarvish Ward ", false},
        {"ZAQ", "QOVA", "Ostrel Kelvor - Tarvish Ward ", false},
    };
    for (const auto &c : cases) {
        setClient(QLatin1String(c.client));
        queueSignIn(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
        {
            // The inner block destroys the window before the session is reset, so the next round
            // starts with neither.
            mdiOrMenu w;
            ASSERT_TRUE(w.startUp()) << c.client;
            EXPECT_EQ(gStationCode, QLatin1String(c.station)) << c.client;
            // The sign-in names the first ward at every site.
            EXPECT_EQ(gSession->PasswordDeptCode, "NWX");
            EXPECT_EQ(w.windowTitle(), QLatin1String(c.title) + shell::programVersion()) << c.client;
            // A box without a title of its own ("Invalid Password") carries
            // the program's title, not the executable's name.
            EXPECT_EQ(ui::effectiveTitle(QString()), QString::fromLatin1(c.title).trimmed()) << c.client;
            EXPECT_EQ(w.menuItem(QStringLiteral("mnuPriceList"))->isVisible(), c.priceList) << c.client;
        }
        gSession.reset();
    }
    // Start-up set the application title for the whole process; an empty one takes it back for the
    // tests that follow.
    ui::setApplicationTitle(QString());

    // With hide off the server name is shown as it is. With hide on it is compared, case included,
    // with the live name first and then the test name: "X" for all three gives LIVE SERVER, and
    // "dblive01" matches neither and gives UNKNOWN SERVER.
    struct Label {
        bool hide;
        const char *server, *live, *test, *shown;
    } labels[] = {
        {false, "DBLIVE01", "DBLIVE01", "DBTEST01", "DBLIVE01"},
        {true, "DBLIVE01", "DBLIVE01", "DBTEST01", "LIVE SERVER"},
        {true, "DBTEST01", "DBLIVE01", "DBTEST01", "TEST SERVER"},
        {true, "X", "X", "X", "LIVE SERVER"},
        {true, "dblive01", "DBLIVE01", "DBTEST01", "UNKNOWN SERVER"},
    };
    for (const auto &l : labels)
        EXPECT_EQ(mdiOrMenu::serverLabel(l.hide, QLatin1String(l.server), QLatin1String(l.live), QLatin1String(l.test)),
                  QLatin1String(l.shown));

    // The same rule through the database: the demo connection's server name is DEMO, so naming
    // DEMO as the test server must give the TEST SERVER label.
    setSwitch(QStringLiteral("HideServerIP"), QStringLiteral("1"));
    setSwitch(QStringLiteral("TestServerIP"), QStringLiteral("DEMO"));
    queueSignIn(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    mdiOrMenu w;
    ASSERT_TRUE(w.startUp());
    EXPECT_EQ(w.panelText(8), "Server Name : TEST SERVER");
}

TEST_F(StartUpTest, ProgramEndsOnASecondCopyOrAFailedSignIn)
{
    queueSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
    mdiOrMenu first;
    ASSERT_TRUE(first.startUp());
    mdiOrMenu second;
    EXPECT_FALSE(second.startUp());
    EXPECT_EQ(boxes.last().text, "Program is already loaded.");
    EXPECT_EQ(boxes.last().title, "Warning");
    EXPECT_EQ(boxes.last().icon, ui::Icon::Critical);
    // Closing the first window has to free the lock; otherwise the third start below would stop at
    // the "already loaded" box and never reach the sign-in screen.
    first.close();

    // A wrong password leaves the screen open; giving up ends the program.
    gSession.reset();
    dialogs.queue([](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("SNURSE"));
        // Differs from the right password in case alone, so this also holds the password check to
        // being case-sensitive.
        d.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("NURSE123"));
        d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        EXPECT_TRUE(d.isVisible());
        d.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        return int(QDialog::Rejected);
    });
    mdiOrMenu third;
    EXPECT_FALSE(third.startUp());
    EXPECT_EQ(boxes.last().text, "Connection failed.");
    EXPECT_FALSE(gIsSessionStarted);
}

// A connection settings file with a bad line: the program says which line,
// once, and ends; no vague "Connection failed." follows.
TEST_F(StartUpTest, ABadSettingsFileIsNamedOnceAndEndsTheProgram)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("connection.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[database]\nbackend=demo\nclock=offset:soon\n");
    }
    components::Registry::instance().registerClass(QLatin1String(shell::progid::CurrentUser), [path] {
        // The variable is set just around the constructor, which is where the session picks up its
        // settings file; removing it at once keeps it from reaching sessions made later.
        qputenv("NURSING_STATION_CONNECTION", path.toLocal8Bit());
        auto s = std::make_unique<clsCurrentuser>();
        qunsetenv("NURSING_STATION_CONNECTION");
        return std::unique_ptr<components::Component>(std::move(s));
    });
    const QString logPath = dir.filePath(QStringLiteral("program.log"));
    app::setProgramLogPath(logPath);
    mdiOrMenu w;
    EXPECT_FALSE(w.startUp());
    app::setProgramLogPath(QString());
    // A count of exactly one shows that no second box followed. It is an ASSERT because the checks
    // below read the last box.
    ASSERT_EQ(boxes.count(), 1) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes.last().text.contains(path + QStringLiteral(", line 3"))) << boxes.last().text.toStdString();
    // The log keeps what the box said, for IT.
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("The connection settings file cannot be used: ") + path
                                + QStringLiteral(", line 3")))
        << logged.toStdString();
    EXPECT_EQ(boxes.last().icon, ui::Icon::Critical);
    EXPECT_EQ(dialogs.count(), 0);  // no sign-in screen
    EXPECT_FALSE(gIsSessionStarted);
}

TEST_F(StartUpTest, ARefusedHandOverStopsTheChainSilently)
{
    // Takes the place of the real patient search, whose refusal comes before the drug and charge
    // slip components get their turn.
    components::Registry::instance().registerClass<RefusingComponent>(QLatin1String(shell::progid::PatientSearch));
    queueSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
    mdiOrMenu w;
    // A refused connection does not fail the start: the window comes up, and the components
    // further down the chain are left without a connection.
    ASSERT_TRUE(w.startUp());
    EXPECT_EQ(gDrug->connection(), nullptr);
    EXPECT_EQ(gChargeSlipList->connection(), nullptr);
    EXPECT_FALSE(gDrugList->hasProperty(QStringLiteral("DrugsORCSR")));
    // The code search and the diagnosis search are outside the chain.
    EXPECT_NE(gICDCodeSearch->connection(), nullptr);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(StartUpTest, AComponentThatCannotBeCreatedEndsTheProgram)
{
    // The factory yields a null pointer, which start-up must treat as a component that cannot be
    // created.
    components::Registry::instance().registerClass(QLatin1String(shell::progid::PatientSearch),
                                                   [] { return std::unique_ptr<components::Component>(); });
    queueSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
    mdiOrMenu w;
    // The box is shown before the terminate hook throws, so its text can still be checked after
    // the exception is caught.
    EXPECT_THROW(w.startUp(), TerminateRequested);
    EXPECT_EQ(boxes.last().text, "Cannot create object Tolvane.clsPatientSearch. Register this DLL.");
    EXPECT_EQ(boxes.last().title, "Notification");
}

TEST(MainWindow, FitsTheActiveWindowIntoTheWorkArea)
{
    // Width and height are fitted separately. A window 1400 wide in an area 1280 wide moves to the
    // area's left edge and becomes 1280 wide, but keeps its top of 100 and height of 600. In the
    // third case 900 is more than 780, so just the top and height change, to 20 and 780.
    struct Case {
        QRect window, area, fitted;
    } cases[] = {
        {{100, 100, 800, 600}, {0, 0, 1280, 800}, {100, 100, 800, 600}},
        {{100, 100, 1400, 600}, {0, 0, 1280, 800}, {0, 100, 1280, 600}},
        {{100, 100, 800, 900}, {0, 20, 1280, 780}, {100, 20, 800, 780}},
        {{50, 50, 2000, 2000}, {10, 20, 1024, 700}, {10, 20, 1024, 700}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mdiOrMenu::fitToWorkArea(c.window, c.area), c.fitted);
}

TEST_F(StartUpTest, ClosingTheMainWindowClosesTheWindowsLeftOpen)
{
    queueSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"));
    mdiOrMenu w;
    ASSERT_TRUE(w.startUp());
    w.show();
    // The window has no parent, so Qt would not close it along with the main window; the program
    // has to do so. QPointer turns null if the widget is deleted, which makes the check below
    // valid either way.
    QPointer<QWidget> logs = new QWidget(nullptr, Qt::Window);
    logs->setAttribute(Qt::WA_DeleteOnClose);
    logs->show();
    ASSERT_TRUE(logs->isVisible());
    w.close();
    // A widget with WA_DeleteOnClose is deleted through a posted event, and no event loop runs
    // here to deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(logs.isNull() || !logs->isVisible());
    EXPECT_FALSE(gIsSessionStarted);
    EXPECT_EQ(gSession, nullptr);
}
