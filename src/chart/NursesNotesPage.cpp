/*
 * Enters, lists, corrects and prints the nurses' notes of the admission shown in the chart. A new
 * note goes through save() after a sign-in. A correction takes three steps in order: a click on
 * the list loads the note and remembers its fields, edit() signs the user in and unlocks the boxes
 * for the note's author, and update() writes it back if nobody has changed it since the click.
 * m_entryAdmission ties typed text to its admission and m_editUserId marks a correction in
 * progress; both are cleared when the patient leaves the chart.
 */
#include "chart/NursesNotesPage.h"

#include "chart/ChartPages.h"
#include "patients/frmFinal.h"
#include "platform/db/ClockReading.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/db/ParameterLengths.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/KeyFilter.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_NursesNotesPage.h"

namespace chartrecords {

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kCrLf = QStringLiteral("\r\n");

void info(const QString &text, const QString &title = kNotification)
{
    ::ui::msgBox(text, ::ui::Buttons::Ok, ::ui::Icon::Information, title);
}

// Every apostrophe of a note is stored as a backtick, so that a pasted note
// is kept by the same rule as a typed one (the chart's key preview drops a
// typed apostrophe) and as the ward's older notes.
QString storedNoteText(QString text)
{
    // "pt's" is stored as "pt`s". One character replaces one, so a text within the box's length
    // limit still fits the parameter.
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

// The fields of a note that a correction writes.
db::LoadedRecord readNote(db::Connection &conn, int transNum)
{
    // Read once at the click and again at the write-back, where the two are compared. A field
    // added to the correction has to be added here too, or another desktop's change to it would go
    // unnoticed.
    return db::LoadedRecord().setRow(conn.open(
        QStringLiteral("SELECT Dayshift, TransDate, Notes FROM STATION..tbNurseNotes WHERE TransNum = ?"), {transNum}));
}

} // namespace

QString shiftOfHour(int hour)
{
    // Only the hour counts, and the last hour of each range belongs to it in full: 14:45 gives
    // "6AM-2PM" and 22:10 gives "2PM-10PM". Hours 23 and 0 to 5 fall through to the night shift.
    if (hour >= 6 && hour <= 14)
        return QStringLiteral("6AM-2PM");
    if (hour >= 15 && hour <= 22)
        return QStringLiteral("2PM-10PM");
    return QStringLiteral("10PM-6AM");
}

NursesNotesPage::NursesNotesPage(frmFinal &chart, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::NursesNotesPage>()), m_chart(chart)
{
    ui->setupUi(this);
    // A note goes whole to @Notes varchar(4000) of the save and the
    // correction's update.
    ::ui::limitTexts({{ui->txtNotesEntry, db::parameterLength(u"STATION..Nurse_SaveNursingNotes", u"Notes"),
                       QStringLiteral("Nurses' Notes")},
                      {ui->txtPrevNotes, db::parameterLength(u"STATION..sp_Nurse_Update_NurseNotes_New", u"Notes"),
                       QStringLiteral("Nurses' Notes")}});
    connect(ui->cmdSaveNotes_0, &QPushButton::clicked, this, [this] { cmdSaveNotes_Click(0); });
    connect(ui->cmdSaveNotes_1, &QPushButton::clicked, this, [this] { cmdSaveNotes_Click(1); });
    connect(ui->cmdSaveNotes_2, &QPushButton::clicked, this, [this] { cmdSaveNotes_Click(2); });
    connect(ui->cmdNotesPrint, &QPushButton::clicked, this, &NursesNotesPage::cmdNotesPrint_Click);
    connect(ui->cmdNotesExit, &QPushButton::clicked, this, &NursesNotesPage::cmdNotesExit_Click);
    // The first text in the box ties the entry to the admission shown at that moment, and emptying
    // the box releases it. Further typing leaves the tie alone, which is how save() can tell a
    // text begun under another patient.
    connect(ui->txtNotesEntry, &QPlainTextEdit::textChanged, this, [this] {
        ui->cmdSaveNotes_0->setEnabled(true);
        if (ui->txtNotesEntry->toPlainText().isEmpty())
            m_entryAdmission.clear();
        else if (m_entryAdmission.isEmpty())
            m_entryAdmission = m_chart.patient().admissionId.trimmed();
    });
    connect(&chart, &frmFinal::patientLeaving, this, &NursesNotesPage::dropEntry);
    connect(ui->mshflexPrevNotes, &::ui::FlexGrid::cellClickedAt, this, [this] { mshflexPrevNotes_Click(); });
    ui->mshflexPrevNotes->setCols(6);
    ui->mshflexPrevNotes->setEnabled(false);
}

NursesNotesPage::~NursesNotesPage() = default;

void NursesNotesPage::GetNurseNotes()
{
    const QDateTime now = GetServerDateTime();
    const QDateTime admitted = m_chart.patient().admissionDate;
    // A note can be dated from the day of admission up to the server's current day; without a
    // valid admission date, that day is the only choice.
    ui->dtpNotes_0->setDateRange(admitted.isValid() ? admitted.date() : now.date(), now.date());
    ui->dtpNotes_0->setDate(now.date());
    // Built from hour, minute and second to drop the milliseconds of the server's time.
    ui->dtpNotes_1->setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // A reload ends a correction in progress: with both buttons off and no editing user, a note
    // has to be clicked and signed for again.
    ui->cmdSaveNotes_1->setEnabled(false);
    ui->cmdSaveNotes_2->setEnabled(false);
    m_editUserId.clear();
    ui->cboShift_0->setCurrentText(shiftOfHour(now.time().hour()));

    ::ui::FlexGrid *list = ui->mshflexPrevNotes;
    list->clearGrid();
    list->setCols(6);
    list->resetToOneEmptyRow();
    const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..Nurse_GetNotes"),
                                                               {m_chart.box(QStringLiteral("txtId"))});
    if (rs.isEmpty()) {
        list->setEnabled(false);
    } else {
        list->setEnabled(true);
        list->bindRecordset(rs);
    }
    // Set after the binding, so these texts stand whatever headings the recordset brings.
    static const char *const headings[] = {"Date / Time", "Day Shift", "Entered By", "User ID"};
    for (int c = 1; c <= 4; ++c)
        list->setTextMatrix(0, c, QLatin1String(headings[c - 1]));
    list->setColWidthTwips(0, 1);
    // Width 0 hides column 5, but selectedTransNum() still reads the note's number from it, and
    // selectedAuthor() reads column 3. The order of the procedure's columns therefore matters.
    const int widths[] = {1700, 1000, 2500, 1000, 0};
    for (int c = 1; c <= 5; ++c)
        list->setColWidthTwips(c, widths[c - 1]);
    ui->txtNotesEntry->setFocus();
}

void NursesNotesPage::cmdSaveNotes_Click(int index)
{
    // A date typed and refused is told, and nothing is stored for the day
    // the box shows again in its place.
    if (::ui::DateEdit::refusedIn(*this))
        return;
    ::ui::guarded([&] {
        switch (index) {
        case 0:
            save();
            break;
        case 1:
            edit();
            break;
        case 2:
            update();
            break;
        default:
            break;
        }
    });
}

bool NursesNotesPage::signIn(const QString &question, const QString &title)
{
    // Repeats until a user is validated or the question gets an answer other than Yes. After a
    // true result gValidatedUserId is not empty, which save() and edit() rely on.
    for (;;) {
        if (frmTransaction_UserValidation::ask(this) && !gValidatedUserId.isEmpty())
            return true;
        if (::ui::msgBox(QStringLiteral("Unable to continue this transaction! ") + kCrLf + question,
                         ::ui::Buttons::YesNo, ::ui::Icon::Information, title)
            != ::ui::Answer::Yes)
            return false;
    }
}

// Discards the new note and a correction in progress together and returns the page to its locked
// state, so that text typed for one patient does not stay for the next.
void NursesNotesPage::dropEntry()
{
    {
        const QSignalBlocker quiet(ui->txtNotesEntry);
        ui->txtNotesEntry->clear();
    }
    m_entryAdmission.clear();
    ui->cmdSaveNotes_0->setEnabled(false);
    m_editUserId.clear();
    ui->cmdSaveNotes_1->setEnabled(false);
    ui->cmdSaveNotes_2->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->dtpNotes_2, ui->dtpNotes_3, ui->cboShift_1, ui->txtPrevNotes})
        w->setEnabled(false);
    ui->txtPrevNotes->setReadOnly(true);
    ui->txtPrevNotes->clear();
}

void NursesNotesPage::save()
{
    // The textChanged handler enables the button even when the last character has just been
    // deleted, so an empty box is caught here.
    if (ui->txtNotesEntry->toPlainText().isEmpty()) {
        info(QStringLiteral("No data to save."));
        ui->cmdSaveNotes_0->setEnabled(false);
        return;
    }
    // A note typed while the chart showed another patient is never stored
    // under this one.
    if (m_entryAdmission != m_chart.patient().admissionId.trimmed()
        || m_entryAdmission != m_chart.box(QStringLiteral("txtId")).trimmed()) {
        dropEntry();
        info(QStringLiteral("The note entered was for another patient and was not saved."));
        return;
    }
    // The sign-in comes before the transaction, so that none is open while its dialogs wait for an
    // answer.
    if (!signIn(QStringLiteral("Are you sure you want to save Nurses Notes?"), kNotification))
        return;
    GetServerDateTime();
    db::Connection &conn = shell::connection();
    {
        db::Transaction tx(conn, db::Hold::admission(m_chart.box(QStringLiteral("txtId"))));
        // If the procedure throws, the text and its admission stay in place and the commit is not
        // reached; the next change of the text enables the button again.
        ui->cmdSaveNotes_0->setEnabled(false);
        conn.callProcedure(QStringLiteral("STATION..Nurse_SaveNursingNotes"),
                           {m_chart.box(QStringLiteral("txtId")),
                            db::clockReading(ui->dtpNotes_0->date(), ui->dtpNotes_1->time()),
                            storedNoteText(ui->txtNotesEntry->toPlainText()), ui->cboShift_0->currentText(),
                            gValidatedUserId, gStationCode});
        tx.commit();
    }
    ui->dtpNotes_0->setDate(gServerNow.date());
    {
        // Without the blocker, clear() would run the textChanged handler and enable the save
        // button for an empty box.
        const QSignalBlocker quiet(ui->txtNotesEntry);
        ui->txtNotesEntry->clear();
    }
    m_entryAdmission.clear();
    // Called once the transaction's block has closed, so the list is read with the new note
    // committed.
    GetNurseNotes();
}

int NursesNotesPage::selectedTransNum() const
{
    const ::ui::FlexGrid *list = ui->mshflexPrevNotes;
    // toInt gives 0 when the cell is empty or not a number.
    return list->textMatrix(list->row(), 5).trimmed().toInt();
}

QString NursesNotesPage::selectedAuthor() const
{
    const ::ui::FlexGrid *list = ui->mshflexPrevNotes;
    return list->textMatrix(list->row(), 3).trimmed();
}

bool NursesNotesPage::isAuthor(const QString &userId) const
{
    // Asks the table rather than the grid, which shows the list as it was last loaded. The test is
    // whether a row with this number and user exists, so a note deleted since then has no author
    // either.
    return !shell::connection()
                .open(QStringLiteral("Select TOP 1 1 from Station..tbNurseNotes Where TransNum = ? and UserID = ?"),
                      {selectedTransNum(), userId.trimmed()})
                .isEmpty();
}

void NursesNotesPage::refuseNotAuthor()
{
    ::ui::msgBox(QStringLiteral("You are not allowed to edit these notes entered by: ") + selectedAuthor(),
                 ::ui::Buttons::Ok, ::ui::Icon::Critical, kNotification);
    ui->cmdSaveNotes_1->setEnabled(false);
}

void NursesNotesPage::mshflexPrevNotes_Click()
{
    // Locks the boxes before anything can return or throw, so that an unlocked box does not
    // outlast a change of row.
    ui->cmdSaveNotes_2->setEnabled(false);
    m_editUserId.clear();
    ui->dtpNotes_2->setEnabled(false);
    ui->dtpNotes_3->setEnabled(false);
    ui->cboShift_1->setEnabled(false);
    ui->txtPrevNotes->setEnabled(false);
    ui->txtPrevNotes->setReadOnly(true);
    const ::ui::FlexGrid *list = ui->mshflexPrevNotes;
    // Two rows with an empty first cell are the heading and the placeholder of an empty list, so
    // there is no note to load.
    if (list->rows() == 2 && list->textMatrix(1, 1).isEmpty())
        return;
    ui->lblInfo_13->setText(QLatin1Char(' ') + selectedAuthor());
    ui->cmdSaveNotes_1->setEnabled(true);
    ::ui::guarded([&] {
        // The comparison copy is read before the note that is displayed. If another desktop writes
        // between the two reads, the copy is the older one and update() finds the difference; in
        // the reverse order that change would pass unnoticed.
        m_loadedNote = readNote(shell::connection(), selectedTransNum());
        const db::Recordset rs = shell::connection().open(
            QStringLiteral("Select * from station..tbNurseNotes where transnum = ?"), {selectedTransNum()});
        // The note is no longer in the table. The boxes keep their earlier content but stay
        // locked, and edit() would find no author for it.
        if (rs.isEmpty()) {
            ui->cmdNotesPrint->setEnabled(false);
            return;
        }
        const QDateTime when = rs.dateTime(QStringLiteral("TransDate"));
        ui->dtpNotes_2->setDate(when.date());
        ui->dtpNotes_3->setTime(when.time());
        ui->cboShift_1->setCurrentText(rs.text(QStringLiteral("Dayshift")));
        ui->txtPrevNotes->setPlainText(rs.text(QStringLiteral("Notes")));
        ui->cmdNotesPrint->setEnabled(true);
    });
}

void NursesNotesPage::edit()
{
    if (!signIn(QStringLiteral("Are you sure you want to edit these Nurses Notes?"), QStringLiteral("Confirmation")))
        return;
    if (!isAuthor(gValidatedUserId)) {
        refuseNotAuthor();
        return;
    }
    // Remembered in the page, because update() checks the user who unlocked this note and not
    // whoever signed in last.
    m_editUserId = gValidatedUserId;
    ui->dtpNotes_2->setEnabled(true);
    ui->dtpNotes_3->setEnabled(true);
    ui->cboShift_1->setEnabled(true);
    ui->txtPrevNotes->setEnabled(true);
    ui->txtPrevNotes->setReadOnly(false);
    ui->cmdSaveNotes_2->setEnabled(true);
}

void NursesNotesPage::update()
{
    // An empty id means that no edit() is in force. Authorship is asked again because the note may
    // have changed since it was unlocked.
    if (m_editUserId.isEmpty() || !isAuthor(m_editUserId)) {
        refuseNotAuthor();
        return;
    }
    // Locked before the write, so if it fails the note has to be clicked again, which loads its
    // current state and a new comparison copy.
    ui->cmdSaveNotes_1->setEnabled(false);
    ui->cmdSaveNotes_2->setEnabled(false);
    ui->dtpNotes_2->setEnabled(false);
    ui->dtpNotes_3->setEnabled(false);
    ui->cboShift_1->setEnabled(false);
    ui->txtPrevNotes->setEnabled(false);
    ui->txtPrevNotes->setReadOnly(true);
    // The shift box's text is sent, so that a corrected shift is stored.
    db::Connection &conn = shell::connection();
    const int transNum = selectedTransNum();
    // The first function reads the note's present fields for comparison with m_loadedNote, and the
    // second writes the correction. If, say, the shift was changed elsewhere after the click, the
    // result is true and the message below is shown.
    const auto changedElsewhere = db::writeBackIfUnchanged(
        conn, db::Hold::admission(m_chart.box(QStringLiteral("txtId"))), m_loadedNote,
        [transNum](db::Connection &c) { return readNote(c, transNum); }, [&] {
            conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_NurseNotes_New"),
                               {ui->cboShift_1->currentText(),
                                db::clockReading(ui->dtpNotes_2->date(), ui->dtpNotes_3->time()),
                                storedNoteText(ui->txtPrevNotes->toPlainText()), transNum});
        });
    if (changedElsewhere) {
        // The correction would undo another desktop's unseen: the note is
        // shown as it is now, to be edited again.
        m_editUserId.clear();
        ::ui::msgBox(db::changedElsewhereText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
        // Also renews m_loadedNote; with the old copy the next attempt would be refused again.
        mshflexPrevNotes_Click();
        return;
    }
    m_editUserId.clear();
    info(QStringLiteral("Nurses notes successfully updated."));
    GetNurseNotes();
}

void NursesNotesPage::cmdNotesPrint_Click()
{
    ::ui::guarded([&] {
        // The report takes its values by position: the admission number, the number of the note in
        // the grid's current row and the hospital's address.
        OpenCrystalReport(reportTemplatePath(QStringLiteral("NursesNotes.rpt")),
                          {m_chart.box(QStringLiteral("txtId")).trimmed(), selectedTransNum(), gHospitalAddress});
        ShowCrystalReport(false, QStringLiteral("Nurses Notes"), false, false);
    });
}

void NursesNotesPage::cmdNotesExit_Click()
{
    if (startsWithBlank(m_chart.box(QStringLiteral("txtPatient"))))
        return;
    m_chart.cmdExit_Click();
}

} // namespace chartrecords
