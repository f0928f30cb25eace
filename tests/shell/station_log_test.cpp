/*
 * Checks how rows reach tbStationLogs, how their remarks are worded, and how the frmUserLogs
 * window opens its report. The writer tests call WriteStationLog and SaveStationLogs against the
 * demo database and read the rows back; the remark tests need no session. The window tests put a
 * small report template into a temporary application folder, work the form through its widgets,
 * and read the outcome from gReport and the recorded message boxes. StationLogTest fixes the
 * server clock and UserLogsTest builds on it, so both compare dates with kServerTime. gReport and
 * the application folder are global, so UserLogsTest resets them around each test.
 */
#include "ShellFixture.h"

#include "platform/app/Folders.h"
#include "platform/app/ProgramLog.h"
#include "platform/db/DemoConnection.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/StationLog.h"
#include "shell/frmUserLogs.h"
#include "support/DateTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace {

// A server day well away from the desktop's, so that a window dated by the
// desktop shows up.
const QDateTime kServerTime = db::clockReading(QDate::currentDate().addDays(-40), QTime(8, 15, 30));

class StationLogTest : public testsupport::ShellTest {
protected:
    db::ClockSetting clock() const override { return {kServerTime, 0}; }

    // The reference form of dynamic_cast throws std::bad_cast if the session runs on another kind
    // of connection, so a test that needs the demo database's native script stops there instead of
    // going on with a null pointer.
    db::DemoConnection &demo() { return dynamic_cast<db::DemoConnection &>(gSession->sqlConnection()); }

    // Only remarks that begin with TEST are returned, so a remark that a test wants to find here
    // has to start that way, as kHostileRemark does. Rows with other wording do not show up in a
    // recordCount() check.
    db::Recordset logRows()
    {
        return gSession->sqlConnection().open(QStringLiteral(
            "SELECT Idnum, Transdate, Remarks, UserID, Hostname, StationID FROM STATION..tbStationLogs "
            "WHERE Remarks LIKE 'TEST%' ORDER BY Transdate"));
    }
};

// Remarks hold what nurses type; quotes and comment marks are stored as typed.
const QString kHostileRemark = QStringLiteral("TEST O'Brien's '; -- DROP TABLE x");

} // namespace

TEST_F(StationLogTest, BothFormsStoreEveryColumnAsGiven)
{
    // Both writers take the same four texts in the same order, so std::function lets one body
    // check them. The table records the one difference: given " 2024000123 ", WriteStationLog
    // keeps the blanks and SaveStationLogs stores "2024000123".
    struct Form {
        const char *name;
        std::function<void(const QString &, const QString &, const QString &, const QString &)> write;
        QString expectedIdnum;
    } forms[] = {
        {"WriteStationLog", WriteStationLog, QStringLiteral(" 2024000123 ")},
        // The procedure form trims the admission number.
        {"SaveStationLogs", SaveStationLogs, QStringLiteral("2024000123")},
    };
    for (const Form &form : forms) {
        SCOPED_TRACE(form.name);
        // Without this the second form would find the first form's row as well, and the count of 1
        // below would fail.
        gSession->sqlConnection().execute(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        form.write(QStringLiteral(" 2024000123 "), kHostileRemark, QStringLiteral("CNURSE"), QStringLiteral("NWX"));

        db::Recordset rs = logRows();
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.value(QStringLiteral("Idnum")).toString(), form.expectedIdnum);
        EXPECT_EQ(rs.dateTime(QStringLiteral("Transdate")), kServerTime);
        EXPECT_EQ(rs.text(QStringLiteral("Remarks")), kHostileRemark);
        EXPECT_EQ(rs.text(QStringLiteral("UserID")), "CNURSE");
        EXPECT_EQ(rs.text(QStringLiteral("Hostname")), gSession->sqlConnection().hostName());
        EXPECT_FALSE(rs.text(QStringLiteral("Hostname")).isEmpty());
        EXPECT_EQ(rs.text(QStringLiteral("StationID")), "NWX");
    }
}

TEST_F(StationLogTest, ALogRowIsPartOfTheCallersTransaction)
{
    {
        // The writer is given no connection, so it has to use the session's own for this rollback
        // to reach its row. A row written over a separate connection would outlive the transaction
        // and show up in the count below.
        db::Transaction tran(gSession->sqlConnection(), db::Hold::admission(QStringLiteral("2024000123")));
        WriteStationLog(QStringLiteral("2024000123"), QStringLiteral("TEST rolled back"), QStringLiteral("SNURSE"),
                        QStringLiteral("NWX"));
        tran.rollback();
    }
    EXPECT_EQ(logRows().recordCount(), 0);
}

TEST_F(StationLogTest, AFailedWriteGoesToTheProgramLogAndNotToTheNurse)
{
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("program.log"));
    app::setProgramLogPath(logPath);
    // The native script uses the demo database's own table name, with two underscores where the
    // SQL elsewhere has two dots. With the table gone, both writers below are bound to fail, which
    // is how the test provokes the error.
    demo().runNativeScript(QStringLiteral("DROP TABLE STATION__tbStationLogs;"));

    EXPECT_NO_THROW(WriteStationLog(QStringLiteral("2024000777"), kHostileRemark, QStringLiteral("CNURSE"),
                                    QStringLiteral("QOVA")));
    // Reset before the first ASSERT: a failed ASSERT returns at once, and the log would otherwise
    // keep pointing into a folder that is about to be deleted.
    app::setProgramLogPath(QString());

    EXPECT_EQ(boxes.count(), 0);
    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString logged = QString::fromUtf8(file.readAll());
    for (const char *value : {"2024000777", "TEST O'Brien's '; -- DROP TABLE x", "CNURSE", "QOVA"})
        EXPECT_TRUE(logged.contains(QLatin1String(value))) << value << " missing from: " << logged.toStdString();

    // The procedure form runs inside the callers' transactions: its failure
    // is theirs to report and roll back.
    EXPECT_THROW(SaveStationLogs(QStringLiteral("2024000777"), QStringLiteral("TEST"), QStringLiteral("CNURSE"),
                                 QStringLiteral("NWX")),
                 db::DbError);
}

TEST_F(StationLogTest, RemarksLongerThanTheColumnAreShortenedWithAMarkAndTheRowIsWritten)
{
    const QString emoji = QStringLiteral("\U0001F600");
    // The limit is 1000 characters. A text of 4 + 996 = 1000 is kept whole; 4 + 997 = 1001 is cut
    // to 4 + 993 and gets three dots, which makes 1000 again. An emoji is one character but two
    // UTF-16 units, so its case is also cut after 993 of them, although the stored text is then 4
    // + 1986 + 3 = 1993 units long.
    struct Case {
        const char *what;
        QString remarks;
        QString stored;
    } cases[] = {
        {"one short of the column", QStringLiteral("TEST") + QString(995, QLatin1Char('a')),
         QStringLiteral("TEST") + QString(995, QLatin1Char('a'))},
        {"the column exactly", QStringLiteral("TEST") + QString(996, QLatin1Char('b')),
         QStringLiteral("TEST") + QString(996, QLatin1Char('b'))},
        {"one over", QStringLiteral("TEST") + QString(997, QLatin1Char('c')),
         QStringLiteral("TEST") + QString(993, QLatin1Char('c')) + QStringLiteral("...")},
        {"five times the column", QStringLiteral("TEST") + QString(4996, QLatin1Char('d')),
         QStringLiteral("TEST") + QString(993, QLatin1Char('d')) + QStringLiteral("...")},
        // Characters, not UTF-16 units, are counted: a character outside the
        // basic plane is never split.
        {"wide characters", QStringLiteral("TEST") + emoji.repeated(1200),
         QStringLiteral("TEST") + emoji.repeated(993) + QStringLiteral("...")},
    };
    struct Form {
        const char *name;
        std::function<void(const QString &, const QString &, const QString &, const QString &)> write;
    } forms[] = {{"WriteStationLog", WriteStationLog}, {"SaveStationLogs", SaveStationLogs}};
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("program.log"));
    // WriteStationLog does not throw when a write fails but records it in the program log, so
    // returning without an exception proves little. Pointing the log at a fresh path lets the test
    // see at the end whether a write was diverted.
    app::setProgramLogPath(logPath);
    for (const Form &form : forms) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(form.name) + ": " + c.what);
            gSession->sqlConnection().execute(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
            EXPECT_NO_THROW(form.write(QStringLiteral("2024000123"), c.remarks, QStringLiteral("CNURSE"),
                                       QStringLiteral("NWX")));
            db::Recordset rs = logRows();
            ASSERT_EQ(rs.recordCount(), 1);
            EXPECT_EQ(rs.text(QStringLiteral("Remarks")), c.stored);
            EXPECT_EQ(stationlog::fitRemarks(c.remarks), c.stored);
        }
    }
    app::setProgramLogPath(QString());
    // The file appears once something is logged, as the failed-write test relies on, so its
    // absence means that no write was diverted.
    EXPECT_FALSE(QFile::exists(logPath)) << "a row went to the program log instead of the station log";
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(StationLogTest, ShortStayOverrideRowCarriesTheAnswerAndAnEmptyUserWhenDenied)
{
    // This remark begins with ALLOW, so logRows() would not return it. The query below has no
    // filter instead, which is why the table has to be emptied first.
    gSession->sqlConnection().execute(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
    stationlog::writeShortStayOverride(QStringLiteral("2024000123"), false, QString(), QStringLiteral("NWX"));
    db::Recordset rs = gSession->sqlConnection().open(
        QStringLiteral("SELECT Remarks, UserID, Transdate FROM STATION..tbStationLogs"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("Remarks")), "ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: DENIED");
    EXPECT_EQ(rs.text(QStringLiteral("UserID")), "");
    EXPECT_EQ(rs.dateTime(QStringLiteral("Transdate")), kServerTime);
}

TEST(StationLogRemarks, RemarksReadAsTheReportsExpect)
{
    // Each remark is built while the table is filled in, then compared with its full wording. An
    // empty value leaves a gap and does not remove its label, as in "OLDREMARKS: NEWDIET:SOFT".
    // The case with "%2" and "%1" would be garbled by chained QString::arg calls, since a later
    // call also replaces markers brought in by an earlier value.
    struct Case {
        QString actual;
        const char *expected;
    } cases[] = {
        {stationlog::acknowledgedRemark(), "PX ACKNOWLEDGED"},
        {stationlog::precautionsRemark(QStringLiteral("Fall risk; don't lift")),
         "UPDATE PRECAUTIONS: Fall risk; don't lift"},
        {stationlog::heightWeightRemark(QStringLiteral("160"), QStringLiteral("55.5"), QStringLiteral("161"),
                                        QStringLiteral("54")),
         "OLDH:160 OLDW:55.5 NEWH:161 NEWW:54"},
        {stationlog::dietRemark(QStringLiteral("DAT"), QString(), QStringLiteral("SOFT"), QStringLiteral("no salt")),
         "OLDDIET:DAT OLDREMARKS: NEWDIET:SOFT NEWREMARKS:no salt"},
        // Codes are trimmed; empty slots keep their place.
        {stationlog::doctorsRemark({QStringLiteral(" D001 "), QString(), QStringLiteral("D003")}),
         "D001,,D003 - DOCTORS"},
        {stationlog::dischargeRemark(QStringLiteral("1"), QStringLiteral(" Pneumonia "), QStringLiteral("2"),
                                     QStringLiteral("improved"), QString()),
         "Discharged patient; Saved Result: 1;Saved Final Diagnosis: Pneumonia;Saved Disposition: 2;"
         "Saved Reason: improved;Saved TransferTo: "},
        {stationlog::shortStayOverrideRemark(true), "ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ALLOWED"},
        {stationlog::revokedReturnRemark(QStringLiteral("CS100"), QStringLiteral("MED01"), QStringLiteral("CM7"),
                                         QStringLiteral("wrong item")),
         "REVOKED POST RETURN REQUEST:CS100:MED01:CM7:wrong item"},
        // Texts that look like place markers stay as typed.
        {stationlog::revokedReturnRemark(QStringLiteral("%2"), QStringLiteral("%1"), QString(), QString()),
         "REVOKED POST RETURN REQUEST:%2:%1::"},
        {stationlog::cancelledRehabRemark(QStringLiteral("PT-0042")), "CANCELED PT REQUEST: PT-0042"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}

// ---------------------------------------------------------------------------
// The user-logs window

namespace {

// A stand-in for the ward's template: the seven values, as text, and no data.
const char *const kNurseLogsTemplate = R"([report]
title = Nurse Logs
[parameters]
0 HospitalName text
1 HospitalAddress text
2 TransactionType text
3 StartDate text
4 EndDate text
5 EmployeeCode text
6 Spare text
[layout]
<p>{{hospital.name}}</p>
)";

class UserLogsTest : public StationLogTest {
protected:
    // The order matters: the application folder has to be in place before a report is opened, and
    // the list of existing windows has to be taken before frmUserLogs is made, or the form would
    // count as one that was there before.
    void SetUp() override
    {
        StationLogTest::SetUp();
        ASSERT_TRUE(m_appFolder.isValid());
        QDir(m_appFolder.path()).mkpath(QStringLiteral("reports"));
        QFile file(QDir(m_appFolder.path()).filePath(QStringLiteral("reports/NurseLogs.RPT")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write(kNurseLogsTemplate);
        file.close();
        app::setApplicationFolder(m_appFolder.path());

        // Kept as QPointer, so an entry turns null when its widget is deleted. A new window that
        // happens to get the same address is then not taken for an old one.
        for (QWidget *w : QApplication::topLevelWidgets())
            m_windowsBefore.append(w);
        gReport = OpenReport();
        window = std::make_unique<frmUserLogs>();
    }
    void TearDown() override
    {
        window.reset();
        // The report viewers the test opened.
        UnloadAllForms();
        // deleteLater() only posts an event, and no event loop is running here to deliver it.
        // Sending the DeferredDelete events by hand ends those widgets before the remaining
        // windows are looked at.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->parentWidget() && !m_windowsBefore.contains(w))
                delete w;
        }
        gReport = OpenReport();
        app::setApplicationFolder(QString());
        StationLogTest::TearDown();
    }

    // A report viewer with that caption is open.
    static bool viewerOpen(const QString &caption)
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [&](QWidget *w) { return w->isVisible() && w->windowTitle() == caption; });
    }

    template <typename T>
    T *child(const char *name)
    {
        T *w = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // click() runs the directly connected slots before it returns, so a test can check boxes and
    // gReport on the next line. A disabled button ignores it.
    void click(const char *button) { child<QPushButton>(button)->click(); }

    bool shown(const QString &text) const { return boxes.texts().contains(text); }

    // isHidden() is used and not isVisible(), because several tests leave the window itself
    // unshown, and a child of an unshown window reports isVisible() as false.
    void expectUserSearch()
    {
        EXPECT_TRUE(child<QRadioButton>("optUser")->isChecked());
        EXPECT_FALSE(child<QGroupBox>("fraUser")->isHidden());
        EXPECT_TRUE(child<QGroupBox>("fraUser")->isEnabled());
        EXPECT_TRUE(child<QGroupBox>("fraTransaction")->isHidden());
    }
    void expectTransactionSearch()
    {
        EXPECT_TRUE(child<QRadioButton>("optTransaction")->isChecked());
        EXPECT_FALSE(child<QGroupBox>("fraTransaction")->isHidden());
        EXPECT_TRUE(child<QGroupBox>("fraUser")->isHidden());
        EXPECT_FALSE(child<QGroupBox>("fraUser")->isEnabled());
    }

    // Answers the employee picker as a nurse who picks `code`, or closes it
    // without a choice when `code` is empty.
    void answerPicker(const QString &code, const QString &name)
    {
        // The answer is queued now and run later, when a click opens the picker and this function
        // has returned. code and name are therefore captured by value; references could dangle. An
        // empty code leaves the two globals as the picker set them.
        dialogs.queue([code, name](QDialog &) {
            if (code.isEmpty())
                return int(QDialog::Rejected);
            gPickedEmployeeCode = code;
            gPickedEmployeeName = name;
            return int(QDialog::Accepted);
        });
    }

    std::unique_ptr<frmUserLogs> window;

private:
    QTemporaryDir m_appFolder;
    QList<QPointer<QWidget>> m_windowsBefore;
};

} // namespace

TEST_F(UserLogsTest, OpensAtTheServersDateInTheTransactionSearch)
{
    ASSERT_NE(kServerTime.date(), QDate::currentDate());
    for (const char *name : {"dtpStartDate", "dtpEndDate", "dtpStartUser", "dtpEndUser"})
        EXPECT_EQ(child<QDateTimeEdit>(name)->date(), kServerTime.date()) << name;
    EXPECT_EQ(gServerNow, kServerTime);
    expectTransactionSearch();
    EXPECT_EQ(child<QComboBox>("cboTransactions")->currentText(), "");
}

TEST_F(UserLogsTest, TransactionTypeGivesTheReportsLetterOrAsksForAType)
{
    // Matching ignores case but takes the whole text: "send request" gives F, while "Send
    // Requests" and "Diet" are refused although they resemble entries. Blanks alone count as
    // nothing chosen.
    struct Case {
        const char *typed;
        const char *letter;  // empty: refused
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"Cancel Request", "A"},
        {"Change Diet", "B"},
        {"Change Height and Weight", "C"},
        {"Edit Patient Profile", "D"},
        {"Revoke Discharge Order", "E"},
        {"send request", "F"},
        {"PRECAUTION", "P"},
        {"Send Requests", ""},
        {"Diet", ""},
    };
    auto *types = child<QComboBox>("cboTransactions");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        // Without this reset a refused case would still see the templatePath left by an accepted
        // case before it, as "Send Requests" comes after "PRECAUTION".
        gReport = OpenReport();
        types->setEditText(QLatin1String(c.typed));
        click("cmdViewTransaction");
        if (*c.letter == '\0') {
            EXPECT_EQ(boxes.count(), 1);
            EXPECT_TRUE(shown(QStringLiteral("Please select transaction type.")));
            EXPECT_EQ(boxes.last().title, "Notification");
            EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
            EXPECT_TRUE(gReport.templatePath.isEmpty());
        } else {
            EXPECT_FALSE(shown(QStringLiteral("Please select transaction type.")));
            ASSERT_EQ(gReport.parameters.size(), 7);
            EXPECT_EQ(gReport.parameters.at(2).toString(), QLatin1String(c.letter));
        }
    }
    expectTransactionSearch();
}

TEST_F(UserLogsTest, TransactionReportGetsItsSevenValuesWithTheHospitalNameFirst)
{
    ASSERT_FALSE(gHospitalName.isEmpty());
    gHospitalName = QStringLiteral("St. Agnes' Ward Hospital");
    child<QComboBox>("cboTransactions")->setCurrentText(QStringLiteral("Change Diet"));
    child<QDateTimeEdit>("dtpStartDate")->setDate(QDate(2025, 3, 1));
    child<QDateTimeEdit>("dtpEndDate")->setDate(QDate(2025, 12, 31));
    click("cmdViewTransaction");

    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gReport.templatePath, reportTemplatePath(QStringLiteral("NurseLogs.RPT")));
    EXPECT_TRUE(viewerOpen(QStringLiteral("Nurse Log")));
    // The order follows the template's [parameters] 0 to 6. Dates are passed as text without
    // leading zeros, so 1 March becomes 3/1/2025. The employee code stays empty in a transaction
    // search.
    const QVariantList expected{gHospitalName,           gHospitalAddress, QStringLiteral("B"),
                                QStringLiteral("3/1/2025"), QStringLiteral("12/31/2025"), QString(),
                                QString()};
    ASSERT_EQ(gReport.parameters.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(gReport.parameters.at(i).toString(), expected.at(i).toString()) << "value " << i + 1;
}

TEST_F(UserLogsTest, UserReportNeedsAPickedEmployeeAndKeepsTheUserSearch)
{
    child<QRadioButton>("optUser")->click();
    expectUserSearch();

    // Nobody picked yet.
    click("cmdViewUser");
    EXPECT_TRUE(shown(QStringLiteral("Please select employee.")));
    EXPECT_TRUE(gReport.templatePath.isEmpty());

    answerPicker(QStringLiteral("CNURSE"), QStringLiteral("DELA CRUZ, MARIA"));
    click("cmdSearchEmployee");
    EXPECT_EQ(dialogs.shownNames(), QStringList{QStringLiteral("frmUser")});
    EXPECT_EQ(child<QLineEdit>("txtEmployee")->text(), "DELA CRUZ, MARIA");
    // Only the start date is changed; the end date keeps the server's date from the opening of the
    // form, and parameter 4 is checked against that.
    child<QDateTimeEdit>("dtpStartUser")->setDate(QDate(2025, 1, 5));
    boxes.clear();
    click("cmdViewUser");
    EXPECT_FALSE(shown(QStringLiteral("Please select employee.")));
    ASSERT_EQ(gReport.parameters.size(), 7);
    EXPECT_EQ(gReport.parameters.at(0).toString(), gHospitalName);
    EXPECT_EQ(gReport.parameters.at(2).toString(), "V");
    EXPECT_EQ(gReport.parameters.at(3).toString(), "1/5/2025");
    EXPECT_EQ(gReport.parameters.at(4).toString(), kServerTime.date().toString(QStringLiteral("M/d/yyyy")));
    EXPECT_EQ(gReport.parameters.at(5).toString(), "CNURSE");
    EXPECT_EQ(gReport.parameters.at(6).toString(), "");
    expectUserSearch();

    // Closing the picker without a choice empties the name again.
    answerPicker(QString(), QString());
    click("cmdSearchEmployee");
    EXPECT_EQ(child<QLineEdit>("txtEmployee")->text(), "");
    boxes.clear();
    gReport = OpenReport();
    click("cmdViewUser");
    EXPECT_TRUE(shown(QStringLiteral("Please select employee.")));
    EXPECT_TRUE(gReport.templatePath.isEmpty());
    expectUserSearch();
}

TEST_F(UserLogsTest, APrintingErrorGoesToTheErrorBoxAndTheWindowStays)
{
    // Taking the template away makes the report fail to open. The ASSERT matters, since with the
    // file still there no error would be provoked.
    ASSERT_TRUE(QFile::remove(reportTemplatePath(QStringLiteral("NurseLogs.RPT"))));
    window->show();
    child<QComboBox>("cboTransactions")->setCurrentText(QStringLiteral("Precaution"));
    click("cmdViewTransaction");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("\n\nPlease notify your IT department.")));
    EXPECT_EQ(boxes.last().title, "Notification");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(viewerOpen(QStringLiteral("Nurse Log")));
    expectTransactionSearch();
}

TEST_F(UserLogsTest, OneWindowAtATimeGoneWhenClosed)
{
    window.reset();
    // QPointer turns null when the form is deleted, which the last line checks. The test does not
    // delete the form itself: closing it has to do that, through a deferred delete that is sent by
    // hand below.
    QPointer<frmUserLogs> first = frmUserLogs::showWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(frmUserLogs::showWindow(), first.data());
    EXPECT_TRUE(first->isVisible());
    first->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

// The four dates are typed as the nurse types them, any day of any year;
// an entry that is no date is refused in words and prints nothing.
TEST_F(UserLogsTest, ItsDatesAreTakenAsTypedOrRefusedInWords)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    for (const char *name : {"dtpStartDate", "dtpEndDate"})
        testsupport::expectDatesTypedAsWindowAllows(boxes, child<QDateTimeEdit>(name), {QDate(2025, 12, 3), QDate(), QDate(), {}, {}});
    child<QComboBox>("cboTransactions")->setCurrentText(QStringLiteral("Change Diet"));
    auto *start = child<QDateTimeEdit>("dtpStartDate");
    testsupport::enterDateBox(start, testsupport::DateWay::Tab);
    // 30 February has the shape of a date but is no day, so it tests the calendar and not just the
    // pattern of the keys.
    testsupport::typeDateKeys(start, QStringLiteral("02/30/2025"));
    // A mouse click, unlike click(), can also take the focus from the date box as a nurse's would,
    // so the entry is left in the usual way before the report is asked for.
    QTest::mouseClick(child<QPushButton>("cmdViewTransaction"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{testsupport::notADate(QStringLiteral("02/30/2025"))});
    EXPECT_TRUE(gReport.templatePath.isEmpty());
    child<QRadioButton>("optUser")->click();
    for (const char *name : {"dtpStartUser", "dtpEndUser"})
        testsupport::expectDatesTypedAsWindowAllows(boxes, child<QDateTimeEdit>(name), {QDate(2024, 2, 29), QDate(), QDate(), {}, {}});
}
