/*
 * Takes operating-room requests for the patient of the chart and shows the bookings of a day on a
 * grid. GetORRooms sets up the grid's rooms and hours, GetORSchedule fills in the bookings, and
 * ResetScheduleEntry opens a blank entry and reloads them. Procedure and doctors are held in pairs
 * of boxes, the code in _0 and the name in _1, which the look-ups fill together. The save runs its
 * checks in turn, each ending it with a message, before its one procedure call. The server's time
 * in gServerNow decides which month may be viewed and which starting time is still ahead.
 */
#include "chart/ScheduleOperationPage.h"

#include "chart/ChartPages.h"
#include "patients/ChartTargets.h"
#include "patients/frmFinal.h"
#include "platform/db/ClockReading.h"
#include "platform/db/Connection.h"
#include "platform/db/ParameterLengths.h"
#include "platform/text/OldForms.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "rules/AccountChecks.h"
#include "rules/clsCodeSearch.h"
#include "shell/CommonBoxes.h"
#include "shell/Session.h"
#include "ui_ScheduleOperationPage.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>

namespace chartrecords {

namespace {

const QString kNotification = QStringLiteral("Notification");
// Named once so that the box limits, the check of the description and the call itself refer to the
// same procedure.
const QString kScheduleRequest = QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule");

void info(const QString &text)
{
    ::ui::msgBox(text, ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
}

// The forms named in this text must stay among those readStartingTime accepts, or the nurse would
// be told to type something that is refused again.
QString startingTimeRefusal(const QString &typed)
{
    return QStringLiteral("The starting time \"%1\" is not a time of day. Type the hour, with its minutes if "
                          "any, and AM or PM, as \"7 PM\" or \"7:30 AM\"; or the hour of the 24-hour clock "
                          "and its minutes, as \"19:30\".")
        .arg(typed);
}

} // namespace

// Months are counted as year * 12 + month, so the turn of a year needs no special case: December
// 2023 gives 24288 and January 2024 gives 24289, hence -1 for December seen from January. The day
// doesn't matter, and a distance of several months still gives -1 or 1.
int monthOffset(const QDate &day, const QDate &serverDay)
{
    const int a = day.year() * 12 + day.month();
    const int b = serverDay.year() * 12 + serverDay.month();
    return a < b ? -1 : a > b ? 1 : 0;
}

QTime readStartingTime(const QString &text)
{
    // Read as a nurse writes a time: the hour alone or with its minutes (and
    // seconds) before AM or PM, with or without a blank, in either case, the
    // marker also with its points ("A.M.", "p.m", "p. m."); or the 24-hour
    // h:mm. The marker is brought to " AM" or " PM" before reading. Letters
    // standing apart without points ("P M") are no marker.
    static const QRegularExpression marker(QStringLiteral("\\s*([AP])(?:\\.\\s*)?M\\.?$"));
    // The pattern knows capitals only and is tied to the end of the text, so blanks around the
    // time and small letters have to go first.
    QString t = text.simplified().toUpper();
    // "7:30 p.m." has become "7:30 P.M." by now; the match starts at position 4, leaving "7:30",
    // and the result is "7:30 PM". A marker with nothing before it is left as it is and then fails
    // to read.
    if (const QRegularExpressionMatch m = marker.match(t); m.hasMatch() && m.capturedStart() > 0)
        t = t.left(m.capturedStart()) + QLatin1Char(' ') + m.captured(1) + QLatin1Char('M');
    // The C locale keeps the markers at AM and PM whatever language the desktop is set to.
    const QLocale c = QLocale::c();
    // A time without a marker falls through to the 24-hour forms, so "7:30" is half past seven in
    // the morning. A bare "7" fits no form and gives an invalid time, which the caller has to test
    // for.
    for (const char *format : {"h:mm:ss AP", "h:mm AP", "h AP", "H:mm:ss", "H:mm"}) {
        const QTime time = c.toTime(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

ScheduleOperationPage::ScheduleOperationPage(frmFinal &chart, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ScheduleOperationPage>()), m_chart(chart)
{
    ui->setupUi(this);
    // An operation entered for the patient the chart leaves is never
    // requested for the next.
    connect(&chart, &frmFinal::patientLeaving, this, [this] {
        emptyEntry();
        ui->txtScheduleRemarks->clear();
    });
    // The boxes hold no more than the operating-room schedule request takes.
    ::ui::limitTexts({{ui->txtScheduleRemarks, db::parameterLength(kScheduleRequest, u"Remarks"),
                       QStringLiteral("Schedule Remarks")},
                      {ui->txtSurgeon_0, db::parameterLength(kScheduleRequest, u"SurgeonID"), QStringLiteral("Surgeon")},
                      {ui->txtAnesthesiologist_0, db::parameterLength(kScheduleRequest, u"AnesthesiologistID"),
                       QStringLiteral("Anesthesiologist")}});
    // The chart's month calendar moves into the page's frame.
    m_calendar = chart.findChild<QCalendarWidget *>(QStringLiteral("MonthView1"));
    // Adding the calendar to the frame's layout also makes the frame its parent. The chart may
    // have no such calendar; the other methods therefore test the pointer, and GetORSchedule then
    // uses the server's date.
    if (m_calendar) {
        ui->fraMonth->layout()->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &ScheduleOperationPage::MonthView1_DateClick);
    }
    for (int i = 0; i <= 3; ++i)
        if (auto *b = findChild<QPushButton *>(QStringLiteral("cmdSaveSchedule_%1").arg(i)))
            connect(b, &QPushButton::clicked, this, [this, i] { cmdSaveSchedule_Click(i); });
    // The procedure's code box is never shown: its name takes the code's
    // room too, so that a long procedure reads whole.
    ui->laySchedEntry->removeWidget(ui->txtOperation_1);
    ui->laySchedEntry->addWidget(ui->txtOperation_1, 2, 1, 1, 2);
    connect(ui->cmdProcedure, &QToolButton::clicked, this, &ScheduleOperationPage::procedureLookUp);
    connect(ui->Command1, &QToolButton::clicked, this, [this] { doctorLookUp(ui->txtSurgeon_0, ui->txtSurgeon_1); });
    connect(ui->Command2, &QToolButton::clicked, this,
            [this] { doctorLookUp(ui->txtAnesthesiologist_0, ui->txtAnesthesiologist_1); });
    connect(ui->Schedule1, &::ui::DaySchedule::DblClick, this, &ScheduleOperationPage::Schedule1_DblClick);
    ui::KeyFilter::install(ui->txtSurgeon_1, ::ui::KeyFilter::UpperCase);
    ui::KeyFilter::install(ui->txtAnesthesiologist_1, ::ui::KeyFilter::UpperCase);
    // The name boxes get their Enter key handled in eventFilter, where it starts the look-up.
    for (QLineEdit *box : {ui->txtOperation_1, ui->txtSurgeon_1, ui->txtAnesthesiologist_1})
        box->installEventFilter(this);
}

ScheduleOperationPage::~ScheduleOperationPage() = default;

void ScheduleOperationPage::GetORRooms()
{
    ::ui::guarded([&] {
        db::Connection &conn = shell::connection();
        const db::Recordset rooms = conn.callProcedure(QStringLiteral("SCHEDULE..sp_List_ORRooms"));
        // Cleared first, so that a second call doesn't list the rooms twice.
        ui->Schedule1->clearRooms();
        for (int r = 0; r < rooms.recordCount(); ++r)
            ui->Schedule1->addRoom(db::Recordset::valueToText(rooms.at(r, 0)), 0);
        const db::Recordset day = conn.open(QStringLiteral("Select * from SCHEDULE..tbORApplication"));
        // Without a settings row the grid keeps the day start, length and increment it has.
        if (!day.isEmpty()) {
            ui->Schedule1->setDayStart(day.dateTime(QStringLiteral("StartTime")));
            ui->Schedule1->setDayLength(int(day.integer(QStringLiteral("DayLength"))));
            ui->Schedule1->setScheduleIncrement(int(day.integer(QStringLiteral("ScheduleIncrement"))));
        }
    });
}

void ScheduleOperationPage::GetORSchedule()
{
    ::ui::guarded([&] {
        // The old bookings go before the read: if it fails, the grid stands empty and doesn't show
        // another day's bookings under the chosen date.
        ui->Schedule1->clearBookings(0);
        const QDate day = m_calendar ? m_calendar->selectedDate() : gServerNow.date();
        const db::Recordset rs =
            shell::connection().callProcedure(QStringLiteral("SCHEDULE..sp_Get_ORSCHEDULE"), {day});
        // The columns are taken by position, so this loop depends on the column order of the
        // procedure's result.
        for (int r = 0; r < rs.recordCount(); ++r) {
            ui->Schedule1->addBooking(QString(), day, db::Recordset::valueToText(rs.at(r, 0)),
                                      db::Recordset::valueToDateTime(rs.at(r, 1)),
                                      int(db::Recordset::valueToDecimal(rs.at(r, 2)).toInteger()),
                                      db::Recordset::valueToText(rs.at(r, 3)), db::Recordset::valueToText(rs.at(r, 4)),
                                      0);
        }
    });
}

// Clears the codes along with the names. The save sends the codes, so one left behind would go out
// with the next request although its name is gone. The remarks aren't touched; callers clear them.
void ScheduleOperationPage::emptyEntry()
{
    for (QLineEdit *b : {ui->txtOperation_1, ui->txtSurgeon_1, ui->txtAnesthesiologist_1, ui->txtOperation_0,
                         ui->txtSurgeon_0, ui->txtAnesthesiologist_0})
        b->clear();
}

void ScheduleOperationPage::ResetScheduleEntry()
{
    // The server's time, read afresh: the entry opens at the present hour.
    const QDateTime now = GetServerDateTime();
    // The entry accepts dates from now to six days ahead: opened on the 10th, it reaches the 16th.
    // The range is set before the value, so that the value falls within the new range and not the
    // old one.
    ui->dtpSchedule_0->setDateTimeRange(now, now.addDays(6));
    ui->dtpSchedule_0->setDateTime(now);
    // The minutes and seconds are written as zeros: at 14:35 the box shows "2:00:00 PM". That is
    // already past, so the save refuses it for the same day until a later time or date is chosen.
    ui->cboStartTime->setCurrentText(QLocale::c().toString(now.time(), QStringLiteral("h:00:00 AP")));
    ui->txtScheduleRemarks->clear();
    GetORSchedule();
    emptyEntry();
}

// When the answer is true the user has already been told, so the caller just returns.
bool ScheduleOperationPage::clearedByOperatingRoom()
{
    if (!IsDepartmentCleared(m_chart.patient().admissionId, QStringLiteral("OR")))
        return false;
    info(QStringLiteral("Patient is already cleared by (Operating Room Department). ")
         + QStringLiteral("If you have requests to make, notify the Billing staff")
         + QStringLiteral(" immediately for further instructions."));
    return true;
}

// The buttons share this handler by number: 0 saves, 1 leaves the chart, 2 hides the booking
// details and 3 opens the status window of the requests. Numbers 1 and 2 return before the
// clearance is looked up, while 0 and 3 are stopped by it.
void ScheduleOperationPage::cmdSaveSchedule_Click(int index)
{
    switch (index) {
    case 1:
        m_chart.cmdExit_Click();
        return;
    case 2:
        ui->pictSchedule->hide();
        return;
    default:
        break;
    }
    // The operating room's clearance closes its requests, not the ways out.
    if (clearedByOperatingRoom())
        return;
    if (index == 3) {
        patients::ChartLaunch launch;
        launch.windowName = QStringLiteral("frmScheduleRequestStatus");
        patients::openChartWindow(m_chart, launch);
        return;
    }
    ::ui::guarded([&] {
        save();
    });
}

void ScheduleOperationPage::save()
{
    // A date typed and refused is told, and nothing goes on with the date
    // the box shows again in its place.
    if (::ui::DateEdit::refusedIn(*this))
        return;
    // The codes are tested and not the names, so a procedure typed without its look-up counts as
    // empty. Either of the two codes is enough to go on.
    if (ui->txtOperation_0->text().isEmpty() && ui->txtSurgeon_0->text().isEmpty()) {
        info(QStringLiteral("Can't save incomplete data."));
        return;
    }
    db::Connection &conn = shell::connection();
    // A doctor's code typed without a look-up must be a doctor's.
    const std::pair<QLineEdit *, const char *> doctors[] = {{ui->txtSurgeon_0, "Surgeon"},
                                                            {ui->txtAnesthesiologist_0, "Anesthesiologist"}};
    // An empty code is passed over, which leaves the anesthesiologist optional. The first code not
    // found stops the save and puts the cursor in its box.
    for (const auto &[box, label] : doctors) {
        const QString code = box->text().trimmed();
        if (code.isEmpty())
            continue;
        if (conn.open(QStringLiteral("SELECT TOP 1 1 FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {code}).isEmpty()) {
            info(QStringLiteral("%1: \"%2\" is not a doctor's code.").arg(QLatin1String(label), box->text()));
            box->setFocus();
            return;
        }
    }
    const db::Recordset tdate = conn.callProcedure(QStringLiteral("SCHEDULE..sp_Get_TransactionDate"));
    // Brings gServerNow up to the server's transaction date for the comparison below and drops the
    // fraction of a second: 10:15:30.750 becomes 10:15:30. If the procedure returns no row, the
    // earlier value stays in use.
    if (!tdate.isEmpty()) {
        QDateTime now = tdate.dateTime(QStringLiteral("Tdate"));
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        gServerNow = now;
    }
    const QTime start = readStartingTime(ui->cboStartTime->currentText());
    if (!start.isValid()) {
        // A typing error: the nurse mends it, so she is told what reads.
        info(startingTimeRefusal(ui->cboStartTime->currentText()));
        ui->cboStartTime->setFocus();
        return;
    }
    const QDateTime scheduled = db::clockReading(ui->dtpSchedule_0->date(), start);
    // A start equal to the present second is refused as well; the operation has to lie ahead.
    if (scheduled <= gServerNow) {
        ::ui::msgBox(QStringLiteral("Invalid Time of Operation"), ::ui::Buttons::Ok, ::ui::Icon::Critical, kNotification);
        return;
    }
    // Holds the names as the boxes show them; the codes travel in parameters of their own. The
    // pieces are joined with their labels, so the labels count towards the length checked below.
    const QString description = QStringLiteral("Patient Name :") + m_chart.box(QStringLiteral("txtPatient"))
                                + QStringLiteral(" ") + QStringLiteral("Procedure :") + ui->txtOperation_1->text()
                                + QStringLiteral(" ") + QStringLiteral("Surgeon:") + ui->txtSurgeon_1->text()
                                + QStringLiteral(" ") + QStringLiteral("Anesthesiologist :")
                                + ui->txtAnesthesiologist_1->text() + QStringLiteral(" ");
    // The description is put together from the names: it is told, not cut.
    const int described = db::parameterLength(kScheduleRequest, u"Description");
    if (!db::fitsParameter(description, kScheduleRequest, u"Description")) {
        info(QStringLiteral("The patient's, procedure's, surgeon's and anesthesiologist's names are too long together: "
                            "the request's description holds at most %1 characters. Shorten a name and save again; "
                            "nothing was saved.")
                 .arg(described));
        return;
    }
    // The eleven values go by position, with the scheduled time given twice, first and third. A
    // value added or moved here must match the procedure's parameter order.
    conn.callProcedure(kScheduleRequest,
                       {scheduled, description, scheduled, m_chart.patient().admissionId, shell::employeeCode(),
                        ui->txtOperation_0->text(), ui->txtSurgeon_0->text(), ui->txtAnesthesiologist_0->text(),
                        m_chart.patient().hospitalNumber, gStationCode, ui->txtScheduleRemarks->toPlainText()});
    // Reached only when the call succeeded: an error leaves through guarded in the button's
    // handler, and the entry stays filled in for another try.
    info(QStringLiteral("Schedule data successfully saved."));
    ResetScheduleEntry();
    emptyEntry();
    ui->txtScheduleRemarks->clear();
}

// Only days in the month of gServerNow can be viewed; on January 31 a click on February 1 is
// refused. An accepted day reloads the bookings and empties the entry, but the request's own date
// box goes back to the present and doesn't follow the calendar.
void ScheduleOperationPage::MonthView1_DateClick(const QDate &day)
{
    const int offset = monthOffset(day, gServerNow.date());
    if (offset != 0) {
        ::ui::msgBox(offset < 0 ? QStringLiteral("Can't view last month's schedule.")
                                : QStringLiteral("Can't view next month's schedule."));
        // Setting the date from code doesn't emit clicked, so this handler isn't entered again.
        if (m_calendar)
            m_calendar->setSelectedDate(gServerNow.date());
        return;
    }
    ::ui::guarded([&] {
        ResetScheduleEntry();
    });
}

void ScheduleOperationPage::Schedule1_DblClick(int value)
{
    ::ui::DaySchedule *s = ui->Schedule1;
    // A place on the grid without a description has no details to show and is passed on to the
    // grid itself.
    if (s->currentDescription().isEmpty()) {
        s->HitTest(value);
        return;
    }
    // The box names say little about their content: txtDuration_5 gets the date, _2 the start, _3
    // the length and _4 the description.
    ui->txtScheduleRoom_2->setText(s->currentRoom());
    ui->txtDuration_5->setText(text::oldDateText(db::clockReading(s->currentDate())));
    ui->txtDuration_2->setText(text::oldDateText(s->currentStart()));
    ui->txtDuration_3->setText(QString::number(s->currentLength()));
    ui->txtDuration_4->setPlainText(s->currentDescription());
    // Raised as well as shown, so that the details lie above the neighbouring widgets. Button 2 of
    // cmdSaveSchedule_Click hides them again.
    ui->pictSchedule->show();
    ui->pictSchedule->raise();
}

void ScheduleOperationPage::procedureLookUp()
{
    ::ui::guarded([&] {
        clsCodeSearch &search = codeSearch();
        // Has to be set before the search runs, as it picks the section the search is made for.
        search.OtherSectionID = QStringLiteral("OR");
        if (!rules::searchTellingNothingFound(search, ui->txtOperation_1->text(), clsCodeSearch::OtherRevenue))
            return;
        const auto &record = search.Record(clsCodeSearch::OtherRevenue);
        // Code and name are replaced together from one record. A search without a result returns
        // above and leaves both as they were.
        ui->txtOperation_0->setText(record.ResultCode);
        ui->txtOperation_1->setText(record.field(QStringLiteral("OtherRevenue")));
    });
}

// Returns true only when both boxes were filled, which eventFilter needs to decide about the
// focus. Errors are therefore caught here and turned into false after being shown.
bool ScheduleOperationPage::doctorLookUp(QLineEdit *code, QLineEdit *name)
{
    try {
        clsCodeSearch &search = codeSearch();
        if (!rules::searchTellingNothingFound(search, name->text(), clsCodeSearch::Doctors))
            return false;
        code->setText(search.DoctorRecord.ResultCode);
        name->setText(search.DoctorRecord.Lastname.trimmed() + QStringLiteral(", ")
                      + search.DoctorRecord.FirstName.trimmed());
        return true;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return false;
    }
}

bool ScheduleOperationPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The procedure's look-up keeps the focus where it is and returns false, so the key
            // still reaches the box.
            if (watched == ui->txtOperation_1) {
                procedureLookUp();
                return false;
            }
            QLineEdit *code = watched == ui->txtSurgeon_1           ? ui->txtSurgeon_0
                              : watched == ui->txtAnesthesiologist_1 ? ui->txtAnesthesiologist_0
                                                                     : nullptr;
            // After a doctor was found the focus moves to the next box and the key is swallowed.
            // Otherwise the focus stays, so the name can be corrected, and the key takes its usual
            // way.
            if (code && doctorLookUp(code, static_cast<QLineEdit *>(watched))) {
                static_cast<QWidget *>(watched)->nextInFocusChain()->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace chartrecords
