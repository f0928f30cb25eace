#include "ChartFixture.h"

#include "chart/ScheduleOperationPage.h"
#include "patients/frmSearch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/DaySchedule.h"
#include "platform/db/ClockReading.h"
#include "support/DateTyping.h"
#include "support/TimeZone.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using testsupport::ChartRecordsTest;

namespace {

const QString kCleared = QStringLiteral("Patient is already cleared by (Operating Room Department). If you have "
                                        "requests to make, notify the Billing staff immediately for further instructions.");

class ScheduleOperation : public ChartRecordsTest {
public:
    frmFinal *chart = nullptr;
    chartrecords::ScheduleOperationPage *page = nullptr;

    void open(const char *admission = "261101", const char *hosp = "104211")
    {
        // The requests these tests count are their own: the ward's seeded
        // requests (other patients' notices) are cleared first.
        wardDb().execute(QStringLiteral("DELETE FROM SCHEDULE..tbORScheduleRequest"));
        chart = chartOf(hosp, admission);
        showTab(chart, 7);
        page = chart->findChild<chartrecords::ScheduleOperationPage *>();
        ASSERT_NE(page, nullptr);
        boxes.clear();
    }
    QLineEdit *edit(const char *name) { return ctl<QLineEdit>(*page, name); }
    ui::DaySchedule *schedule() { return ctl<ui::DaySchedule>(*page, "Schedule1"); }
    void setStart(const QString &text) { ctl<QComboBox>(*page, "cboStartTime")->setCurrentText(text); }
    void fillRequest()
    {
        edit("txtOperation_0")->setText(QStringLiteral("ORP-01"));
        edit("txtOperation_1")->setText(QStringLiteral("APPENDECTOMY"));
        edit("txtSurgeon_1")->setText(QStringLiteral("D003"));
        ctl<QToolButton>(*page, "Command1")->click();
        edit("txtAnesthesiologist_1")->setText(QStringLiteral("D006"));
        ctl<QToolButton>(*page, "Command2")->click();
    }
    void click(int index) { page->cmdSaveSchedule_Click(index); }
    int requests() { return count(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..tbORScheduleRequest")); }
};

} // namespace

// However the patient list opened the chart (double-click or any of its
// links), the page shows the rooms and the day's bookings the first time it
// is chosen, not the schedule's placeholders.
TEST_F(ScheduleOperation, LoadsOnItsFirstShowWhicheverWayTheListOpenedTheChart)
{
    signIn(QStringLiteral("CNURSE"));
    const struct {
        const char *how;
        std::function<void(frmSearch &)> open;
    } openings[] = {
        {"double-click", [](frmSearch &list) { list.openChart(); }},
        {"Send Requests link", [](frmSearch &list) { list.openChartByLink(0); }},
        {"View Clinical Results link", [](frmSearch &list) { list.openChartByLink(1); }},
        {"Clinical Summary link", [](frmSearch &list) { list.openChartByLink(2); }},
    };
    for (const auto &o : openings) {
        patients::resetPatientContext();
        auto *list = new frmSearch;
        list->show();
        QApplication::processEvents();
        ui::FlexGrid &g = *list->grid();
        int row = 1;
        while (row < g.rows() && g.textMatrix(row, frmSearch::colAdmNum) != QLatin1String("261101"))
            ++row;
        ASSERT_LT(row, g.rows());
        g.setRow(row);
        list->choosePatient(row);
        o.open(*list);
        chart = frmFinal::instance();
        ASSERT_NE(chart, nullptr) << o.how;
        runFirstTick(*chart);
        showTab(chart, 7);
        page = chart->findChild<chartrecords::ScheduleOperationPage *>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(schedule()->rooms(), (QStringList{"OR 1", "OR 2"})) << o.how;
        EXPECT_EQ(schedule()->bookings().size(), 3) << o.how;
        closeWindows();
    }
}

// The rooms, the day and the bookings of the server's date; a booking's
// details, none for one without a description.
TEST_F(ScheduleOperation, ShowsTodaysRoomsBookingsAndDetails)
{
    open();
    EXPECT_EQ(schedule()->rooms(), (QStringList{"OR 1", "OR 2"}));
    EXPECT_EQ(schedule()->scheduleIncrement(), 30);
    EXPECT_EQ(schedule()->dayStart().time(), QTime(7, 0));
    ASSERT_EQ(schedule()->bookings().size(), 3);
    const auto &b = schedule()->bookings();
    const int appendectomy = b[2].room == QLatin1String("OR 2") ? 2 : 0;
    EXPECT_EQ(b[appendectomy].category, QString());
    EXPECT_EQ(edit("txtSurgeon_0")->text(), QString());
    EXPECT_EQ(ctl<QComboBox>(*page, "cboStartTime")->currentText(), QStringLiteral("10:00:00 AM"));

    schedule()->setCurrentBooking(appendectomy);
    page->Schedule1_DblClick(appendectomy);
    QWidget *panel = ctl<QWidget>(*page, "pictSchedule");
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(edit("txtScheduleRoom_2")->text(), QStringLiteral("OR 2"));
    EXPECT_EQ(edit("txtDuration_2")->text(), QStringLiteral("12/14/2026 9:30:00 AM"));
    EXPECT_EQ(edit("txtDuration_3")->text(), QStringLiteral("90"));
    EXPECT_TRUE(ctl<QPlainTextEdit>(*page, "txtDuration_4")->toPlainText().startsWith(QStringLiteral("APPENDECTOMY")));
    click(2);
    EXPECT_TRUE(panel->isHidden());
    for (int i = 0; i < b.size(); ++i)
        if (b[i].description.isEmpty()) {
            schedule()->setCurrentBooking(i);
            page->Schedule1_DblClick(i);
        }
    EXPECT_TRUE(panel->isHidden());
}

// A request carries the eleven values; the entry is emptied after it.
TEST_F(ScheduleOperation, SavesARequestWithItsElevenValues)
{
    open();
    fillRequest();
    EXPECT_EQ(edit("txtSurgeon_0")->text(), QStringLiteral("D003"));
    EXPECT_EQ(edit("txtSurgeon_1")->text(), QStringLiteral("Aquino, Rafael"));
    setStart(QStringLiteral("11:00:00 AM"));
    const QString remarks = QStringLiteral("NPO since 6'; -- 100% _fasting_ \u00f1");
    ctl<QPlainTextEdit>(*page, "txtScheduleRemarks")->setPlainText(remarks);
    click(0);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Schedule data successfully saved.")});
    const db::Recordset rs = wardDb().open(QStringLiteral(
        "SELECT ScheduleDate, Description, ScheduleTime, IDNum, RequestedBy, ProcedureID, SurgeonID, AnesthesiologistID, "
        "HospNum, StationID, Remarks, Status FROM SCHEDULE..tbORScheduleRequest"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.dateTime(0), db::clockReading(QDate(2026, 12, 14), QTime(11, 0)));
    EXPECT_EQ(rs.text(1), QStringLiteral("Patient Name :SANTOS, MARIA LOPEZ Procedure :APPENDECTOMY Surgeon:Aquino, Rafael "
                                         "Anesthesiologist :O'Neill, Brendan "));
    EXPECT_EQ(rs.dateTime(2), rs.dateTime(0));
    const QStringList rest = {"261101", "CNURSE", "ORP-01", "D003", "D006", "104211", "NWX", remarks, "Pending"};
    for (int c = 3; c < 12; ++c)
        EXPECT_EQ(rs.text(c), rest[c - 3]) << c;
    for (const char *name : {"txtOperation_0", "txtOperation_1", "txtSurgeon_0", "txtAnesthesiologist_1"})
        EXPECT_TRUE(edit(name)->text().isEmpty()) << name;
    EXPECT_TRUE(ctl<QPlainTextEdit>(*page, "txtScheduleRemarks")->toPlainText().isEmpty());
}

// The scheduled moment must be later than the server's, to the second; a
// starting time is read as a time of day or refused with words that say
// what to type instead.
TEST_F(ScheduleOperation, TheStartingTimeMustBeLaterThanTheServers)
{
    open();
    const auto notATime = [](const QString &typed) {
        return QStringLiteral("The starting time \"%1\" is not a time of day. Type the hour, with its minutes if "
                              "any, and AM or PM, as \"7 PM\" or \"7:30 AM\"; or the hour of the 24-hour clock "
                              "and its minutes, as \"19:30\".")
            .arg(typed);
    };
    struct Case {
        const char *server, *start;
        int days;
        QString message;  // empty: saved
        QDateTime stored;
    };
    const Case cases[] = {
        {"2026-12-14T10:00:00", "10:00:00 AM", 0, QStringLiteral("Invalid Time of Operation"), {}},
        {"2026-12-14T10:00:00", "9:00:00 AM", 0, QStringLiteral("Invalid Time of Operation"), {}},
        {"2026-12-14T09:59:59", "10:00:00 AM", 0, QString(), db::clockReading(QDate(2026, 12, 14), QTime(10, 0))},
        {"2026-12-14T10:00:00", "7:30 AM", 1, QString(), db::clockReading(QDate(2026, 12, 15), QTime(7, 30))},
        {"2026-12-14T10:00:00", "7 PM", 0, QString(), db::clockReading(QDate(2026, 12, 14), QTime(19, 0))},
        {"2026-12-14T10:00:00", "7 P.M.", 0, QString(), db::clockReading(QDate(2026, 12, 14), QTime(19, 0))},
        // A typing error is the nurse's to mend: she is told what reads,
        // not sent to the IT department.
        {"2026-12-14T10:00:00", "half past", 1, notATime(QStringLiteral("half past")), {}},
        {"2026-12-14T10:00:00", "7 P M", 1, notATime(QStringLiteral("7 P M")), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.server) + " " + c.start);
        setServerTime(c.server);
        wardDb().execute(QStringLiteral("DELETE FROM SCHEDULE..tbORScheduleRequest"));
        fillRequest();
        ctl<QDateTimeEdit>(*page, "dtpSchedule_0")->setDate(QDate(2026, 12, 14).addDays(c.days));
        setStart(QLatin1String(c.start));
        boxes.clear();
        click(0);
        ASSERT_EQ(boxes.count(), 1);
        if (c.message.isEmpty()) {
            EXPECT_EQ(boxes.last().text, QStringLiteral("Schedule data successfully saved."));
            EXPECT_EQ(wardDb().open(QStringLiteral("SELECT ScheduleDate FROM SCHEDULE..tbORScheduleRequest")).dateTime(0),
                      c.stored);
        } else {
            EXPECT_EQ(QString(boxes.last().text).replace(QLatin1String("\r\n"), QLatin1String("\n")), c.message);
            EXPECT_EQ(requests(), 0);
        }
    }
}

// A starting time is read as a nurse types a time of day: the hour alone or
// with minutes and seconds before AM or PM, with or without the blank, in
// either case, the marker also written with points, or the 24-hour h:mm;
// what is no time of day is refused.
TEST(ScheduleStartingTime, ReadsWhatANurseTypesAsATimeOfDay)
{
    const struct {
        const char *typed;
        QTime read;  // invalid (no text): refused
    } cases[] = {
        {"8:00:00 AM", QTime(8, 0)},
        {"12:00:00 PM", QTime(12, 0)},
        {"12:00:00 AM", QTime(0, 0)},
        {"11:59:59 PM", QTime(23, 59, 59)},
        {"7 PM", QTime(19, 0)},
        {"7PM", QTime(19, 0)},
        {"7 pm", QTime(19, 0)},
        {"7am", QTime(7, 0)},
        {"12 AM", QTime(0, 0)},
        {"12 PM", QTime(12, 0)},
        {"7:30 PM", QTime(19, 30)},
        {"7:30pm", QTime(19, 30)},
        {"07:30:15 pm", QTime(19, 30, 15)},
        {"  7   PM ", QTime(19, 0)},
        {"19:00", QTime(19, 0)},
        {"7:05", QTime(7, 5)},
        {"0:00", QTime(0, 0)},
        {"23:59:59", QTime(23, 59, 59)},
        {"", QTime()},
        {"half past", QTime()},
        {"PM", QTime()},
        {"7", QTime()},
        {"seven PM", QTime()},
        {"13 PM", QTime()},
        {"7:60 PM", QTime()},
        {"7.30 PM", QTime()},
        {"24:00", QTime()},
        {"7 PMX", QTime()},
        {"7 P M", QTime()},
        // The marker with its points, as a nurse writes it by hand.
        {"7 P.M.", QTime(19, 0)},
        {"7 p.m.", QTime(19, 0)},
        {"7p.m.", QTime(19, 0)},
        {"7 P.M", QTime(19, 0)},
        {"7 PM.", QTime(19, 0)},
        {"7 p. m.", QTime(19, 0)},
        {"7:30 a.m.", QTime(7, 30)},
        {"12 A.M.", QTime(0, 0)},
        {"12 p.m.", QTime(12, 0)},
        {"11:59:59 P.M.", QTime(23, 59, 59)},
        {"P.M.", QTime()},
        {"7 P.M.X", QTime()},
        {"7 P..M.", QTime()},
        {"7 .PM", QTime()},
        {"7 P.M. PM", QTime()},
        {"seven p.m.", QTime()},
        {"13 P.M.", QTime()},
        {"19:00 P.M.", QTime()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QTime read = chartrecords::readStartingTime(QLatin1String(c.typed));
        EXPECT_EQ(read.toString(QStringLiteral("HH:mm:ss")).toStdString(), c.read.toString(QStringLiteral("HH:mm:ss")).toStdString());
    }
}

// Incomplete data and typed codes that are no doctor's send nothing; a
// surgeon alone suffices.
TEST_F(ScheduleOperation, IncompleteOrUnknownDataSendsNothing)
{
    open();
    setStart(QStringLiteral("11:00:00 AM"));
    click(0);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Can't save incomplete data.")});
    struct Case {
        const char *surgeon, *anesthesiologist;
        QString message;
    };
    const Case cases[] = {
        {"X99", "", QStringLiteral("Surgeon: \"X99\" is not a doctor's code.")},
        {"D003", "ZZ", QStringLiteral("Anesthesiologist: \"ZZ\" is not a doctor's code.")},
    };
    for (const Case &c : cases) {
        boxes.clear();
        edit("txtSurgeon_0")->setText(QLatin1String(c.surgeon));
        edit("txtAnesthesiologist_0")->setText(QLatin1String(c.anesthesiologist));
        click(0);
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(requests(), 0);
    }
    boxes.clear();
    edit("txtSurgeon_0")->setText(QStringLiteral("D003"));
    edit("txtAnesthesiologist_0")->clear();
    click(0);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Schedule data successfully saved.")});
    EXPECT_EQ(text(QStringLiteral("SELECT ProcedureID FROM SCHEDULE..tbORScheduleRequest")), QString());
}

// The operating room's clearance stops Save and the list, not the exits.
TEST_F(ScheduleOperation, TheClearanceGuardsSaveAndTheListOnly)
{
    open("261106", "104216");
    fillRequest();
    setStart(QStringLiteral("11:00:00 AM"));
    for (int index : {0, 3}) {
        boxes.clear();
        click(index);
        EXPECT_EQ(boxes.texts(), QStringList{kCleared}) << index;
    }
    EXPECT_EQ(requests(), 0);
    boxes.clear();
    ctl<QWidget>(*page, "pictSchedule")->show();
    click(2);
    EXPECT_TRUE(ctl<QWidget>(*page, "pictSchedule")->isHidden());
    boxes.queue(ui::Answer::No);
    click(1);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Do you really want to exit?")});

    // Not cleared: the list opens through the chart (not built here).
    PatientsTest::closeWindows();
    open();
    click(3);
    EXPECT_EQ(boxes.texts(), QStringList{patients::chartFunctionName(QStringLiteral("frmScheduleRequestStatus"))
                                         + QStringLiteral(" is not available yet in this version.")});
}

// Only days of the server's month (and year) are shown.
TEST_F(ScheduleOperation, TheCalendarStaysInTheServersMonth)
{
    open();
    QCalendarWidget *calendar = ctl<QCalendarWidget>(*chart, "MonthView1");
    struct Case {
        QDate day;
        QString message;
        int bookings;
    };
    const Case cases[] = {
        {QDate(2027, 1, 5), QStringLiteral("Can't view next month's schedule."), 3},
        {QDate(2025, 12, 15), QStringLiteral("Can't view last month's schedule."), 3},
        {QDate(2026, 11, 30), QStringLiteral("Can't view last month's schedule."), 3},
        {QDate(2026, 12, 15), QString(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        boxes.clear();
        calendar->setSelectedDate(c.day);
        page->MonthView1_DateClick(c.day);
        EXPECT_EQ(boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(calendar->selectedDate(), c.message.isEmpty() ? c.day : QDate(2026, 12, 14));
        EXPECT_EQ(schedule()->bookings().size(), c.bookings);
    }
}

// The procedure's name takes the room of its code box, which is never
// shown: it spans from the doctors' code boxes below it to the end of their
// names, rather than leaving the code's room empty to its left.
TEST_F(ScheduleOperation, TheProcedureNameTakesTheRoomOfItsHiddenCode)
{
    open();
    edit("txtOperation_1")->setText(QStringLiteral("OPEN REDUCTION, INTERNAL FIXATION"));
    edit("txtOperation_1")->setCursorPosition(0);
    QApplication::processEvents();
    EXPECT_FALSE(edit("txtOperation_0")->isVisible());
    EXPECT_EQ(edit("txtOperation_1")->x(), edit("txtSurgeon_0")->x());
    EXPECT_EQ(edit("txtOperation_1")->geometry().right(), edit("txtSurgeon_1")->geometry().right());
}

// The scheduled moment is compared with the server's as the ward's clock
// reads both, on a desktop in any zone: New York's, on an ordinary day and
// on the day its clocks skip from 02:00 to 03:00.
TEST_F(ScheduleOperation, TheStartingTimeIsComparedOnTheWardsClockInEveryZone)
{
    const testsupport::ScopedTimeZone newYork("America/New_York");
    open();
    struct Case {
        const char *server, *start;
        QString message;  // empty: saved
        QDateTime stored;
    };
    const Case cases[] = {
        {"2026-12-14T10:00:00", "9:00:00 AM", QStringLiteral("Invalid Time of Operation"), {}},
        {"2026-12-14T09:59:59", "10:00:00 AM", QString(), db::clockReading(QDate(2026, 12, 14), QTime(10, 0))},
        {"2027-03-14T01:30:00", "2:00:00 AM", QString(), db::clockReading(QDate(2027, 3, 14), QTime(2, 0))},
        {"2027-03-14T03:30:00", "2:00:00 AM", QStringLiteral("Invalid Time of Operation"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.server) + " " + c.start);
        setServerTime(c.server);
        page->ResetScheduleEntry();
        wardDb().execute(QStringLiteral("DELETE FROM SCHEDULE..tbORScheduleRequest"));
        fillRequest();
        setStart(QLatin1String(c.start));
        boxes.clear();
        click(0);
        ASSERT_EQ(boxes.count(), 1);
        if (c.message.isEmpty()) {
            EXPECT_EQ(boxes.last().text.toStdString(), "Schedule data successfully saved.");
            const QDateTime stored =
                wardDb().open(QStringLiteral("SELECT ScheduleDate FROM SCHEDULE..tbORScheduleRequest")).dateTime(0);
            EXPECT_EQ(stored.date(), c.stored.date());
            EXPECT_EQ(stored.time(), c.stored.time());
        } else {
            EXPECT_EQ(boxes.last().text, c.message);
            EXPECT_EQ(requests(), 0);
        }
    }
}

// The request's description is put together from the patient's and the
// doctors' names and the procedure's: one too long for the request is told
// in the nurse's words and nothing is sent; the longest that fits is sent
// whole.
TEST_F(ScheduleOperation, ADescriptionTooLongForTheRequestIsToldNotCut)
{
    open();
    fillRequest();
    setStart(QStringLiteral("11:00:00 AM"));
    const QString fixed = QStringLiteral("Patient Name :SANTOS, MARIA LOPEZ Procedure : Surgeon:Aquino, Rafael "
                                         "Anesthesiologist :O'Neill, Brendan ");
    // The procedure's name as typed, one over what the description holds.
    edit("txtOperation_1")->setText(QString(int(500 - fixed.size() + 1), QLatin1Char('P')));
    click(0);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("at most 500 characters"))) << boxes.texts().first().toStdString();
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("nothing was saved")));
    EXPECT_FALSE(boxes.texts().first().contains(QStringLiteral("truncated")));
    EXPECT_EQ(requests(), 0);
    // What the nurse typed stays for her to shorten.
    EXPECT_EQ(edit("txtSurgeon_0")->text(), QStringLiteral("D003"));

    boxes.clear();
    const QString name(int(500 - fixed.size()), QLatin1Char('P'));
    edit("txtOperation_1")->setText(name);
    click(0);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Schedule data successfully saved.")});
    EXPECT_EQ(text(QStringLiteral("SELECT Description FROM SCHEDULE..tbORScheduleRequest")).size(), 500);
}

// The operation's day is typed as the nurse types it: any day from the
// server's to six days later is taken (12/22/2026 on 12/16/2026, which Qt's
// box left at the day shown), any other entry is refused in words naming
// what was typed and the limit it passes.
TEST_F(ScheduleOperation, TheScheduleDateTakesEveryDayOfTheWeekAheadAsTyped)
{
    open();
    // The nurse's chart, on the screen, its page chosen.
    chart->window()->show();
    QApplication::setActiveWindow(chart->window());
    showTab(chart, 0);
    showTab(chart, 7);
    page->show();
    setServerTime("2026-12-16T10:00:00");
    page->ResetScheduleEntry();
    auto *date = ctl<QDateTimeEdit>(*page, "dtpSchedule_0");
    testsupport::expectDatesTypedAsWindowAllows(
        boxes, date, {QDate(2026, 12, 22), QDate(2026, 12, 16), QDate(2026, 12, 22), "12/16/2026", "12/22/2026"});
    date->setDate(QDate(2026, 12, 20));
    const std::pair<const char *, QDate> entries[] = {
        {"12222026\n", QDate(2026, 12, 22)}, {"12/21/2026\t", QDate(2026, 12, 21)}, {"12/18/2026\n", QDate(2026, 12, 18)}};
    for (const auto &[keys, taken] : entries) {
        SCOPED_TRACE(testsupport::shownKeys(QLatin1String(keys)));
        boxes.clear();
        testsupport::enterDateBox(date, testsupport::DateWay::Tab);
        testsupport::typeDateKeys(date, QLatin1String(keys));
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_EQ(date->date(), taken);
    }
    // The request is saved for the day typed.
    fillRequest();
    testsupport::enterDateBox(date, testsupport::DateWay::Tab);
    testsupport::typeDateKeys(date, QStringLiteral("12222026"));
    setStart(QStringLiteral("11:00:00 AM"));
    boxes.clear();
    click(0);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Schedule data successfully saved.")});
    EXPECT_EQ(wardDb().open(QStringLiteral("SELECT ScheduleDate FROM SCHEDULE..tbORScheduleRequest")).dateTime(0),
              db::clockReading(QDate(2026, 12, 22), QTime(11, 0)));
}
