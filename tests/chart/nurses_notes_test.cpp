#include "ChartPageFixture.h"

#include "chart/NursesNotesPage.h"
#include "platform/db/Connection.h"
#include "platform/ui/KeyFilter.h"
#include "support/DateTyping.h"
#include "support/TimeZone.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QDateTimeEdit>
#include <QTimer>

using testsupport::ChartPageTest;

namespace {

const QString kSaveQuestion =
    QStringLiteral("Unable to continue this transaction! \r\nAre you sure you want to save Nurses Notes?");
const QString kNotAuthor = QStringLiteral("You are not allowed to edit these notes entered by: Pascual, Liza");

class NursesNotes : public ChartPageTest<chartrecords::NursesNotesPage, 4> {
public:
    template <class T>
    T *c(const char *name)
    {
        return ctl<T>(*page, name);
    }
    QPushButton *button(int i) { return c<QPushButton>(QStringLiteral("cmdSaveNotes_%1").arg(i).toLatin1().constData()); }
    ui::FlexGrid *list() { return c<ui::FlexGrid>("mshflexPrevNotes"); }
    int notes() { return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes")); }
    // Writes a note as SNURSE and answers its number.
    int writeNote(const QString &text)
    {
        c<QPlainTextEdit>("txtNotesEntry")->setPlainText(text);
        queueSignIn();
        button(0)->click();
        return count(QStringLiteral("SELECT MAX(TransNum) FROM STATION..tbNurseNotes"));
    }
    // Clicks the list row of a note.
    void pick(int transNum)
    {
        for (int r = 1; r < list()->rows(); ++r)
            if (list()->textMatrix(r, 5).toInt() == transNum) {
                list()->setRow(r);
                page->mshflexPrevNotes_Click();
                return;
            }
        ADD_FAILURE() << "no row for note " << transNum;
    }
};

} // namespace

// The shift follows the server's hour when the page loads.
TEST_F(NursesNotes, TheShiftFollowsTheServersHour)
{
    open();
    const std::pair<const char *, const char *> cases[] = {
        {"2026-12-14T14:30:00", "6AM-2PM"},  {"2026-12-14T15:00:00", "2PM-10PM"}, {"2026-12-14T22:59:00", "2PM-10PM"},
        {"2026-12-14T23:00:00", "10PM-6AM"}, {"2026-12-14T03:00:00", "10PM-6AM"}, {"2026-12-14T06:00:00", "6AM-2PM"},
    };
    for (const auto &[when, shift] : cases) {
        setServerTime(when);
        page->GetNurseNotes();
        EXPECT_EQ(c<QComboBox>("cboShift_0")->currentText(), QLatin1String(shift)) << when;
    }
    // The date can go from the admission date to the server's date.
    EXPECT_EQ(c<QDateTimeEdit>("dtpNotes_0")->minimumDate(), QDate(2026, 12, 1));
    EXPECT_EQ(c<QDateTimeEdit>("dtpNotes_0")->maximumDate(), QDate(2026, 12, 14));
}

// A note is stored under the sign-in with the page's date, time and shift,
// its text as entered (every apostrophe a backtick), and listed first.
TEST_F(NursesNotes, SavingStoresTheNoteUnderTheSignInLiterally)
{
    open();
    const QString hostile = QStringLiteral("Patient's son said: '; -- 100% _ok_ \u00f1ino \u2013 fine");
    const int id = writeNote(hostile);
    EXPECT_EQ(dialogs.count(), 1);
    const db::Recordset rs = wardDb().open(QStringLiteral("SELECT IDNum, UserID, TransDate, Dayshift, Notes, StationID "
                                                          "FROM STATION..tbNurseNotes WHERE TransNum = ?"), {id});
    EXPECT_EQ(rs.text(0), QStringLiteral("261101"));
    EXPECT_EQ(rs.text(1), QStringLiteral("SNURSE"));
    EXPECT_EQ(rs.dateTime(2), db::clockReading(QDate(2026, 12, 14), QTime(10, 0)));
    EXPECT_EQ(rs.text(3), QStringLiteral("6AM-2PM"));
    EXPECT_EQ(rs.text(4), QString(hostile).replace(QLatin1Char('\''), QLatin1Char('`')));
    EXPECT_EQ(rs.text(5), QStringLiteral("NWX"));
    EXPECT_EQ(list()->textMatrix(1, 5).toInt(), id);
    EXPECT_EQ(list()->textMatrix(1, 3), QStringLiteral("Pascual, Liza"));
    EXPECT_TRUE(c<QPlainTextEdit>("txtNotesEntry")->toPlainText().isEmpty());
    EXPECT_FALSE(button(0)->isEnabled());

    // The older note keeps the backtick it was stored with.
    const QString older = text(QStringLiteral("SELECT Notes FROM STATION..tbNurseNotes WHERE Notes LIKE 'Received%'"));
    pick(count(QStringLiteral("SELECT TransNum FROM STATION..tbNurseNotes WHERE Notes LIKE 'Received%'")));
    EXPECT_EQ(c<QPlainTextEdit>("txtPrevNotes")->toPlainText(), older);
    EXPECT_TRUE(older.contains(QLatin1Char('`')));
}

// A note holds at most the 4000 characters that the procedures' @Notes
// keep. A longer paste is refused with a message naming the box and nothing
// is stored; a note at the limit is stored whole; typing stops at it. The
// save itself refuses a longer text rather than letting the server cut it.
TEST_F(NursesNotes, ALongNoteIsStoredWholeOrRefusedNeverCut)
{
    open();
    auto *entry = c<QPlainTextEdit>("txtNotesEntry");
    const QString refusal = ui::KeyFilter::tooLongMessage(QStringLiteral("Nurses' Notes"), 4000);
    struct Case {
        const char *what;
        int length;
        bool typedLast;  // all but one character set, the last one typed
        int stored;      // characters stored; 0: refused
    } cases[] = {
        {"pasted at the limit", 4000, false, 4000},
        {"pasted one over", 4001, false, 0},
        {"pasted five thousand", 5000, false, 0},
        {"typed one over", 4001, true, 4000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString note = QStringLiteral("Note ") + QString(c.length - 5, QLatin1Char('n'));
        entry->clear();
        entry->setFocus();
        boxes.clear();
        const int before = notes();
        if (c.typedLast) {
            entry->setPlainText(note.left(c.length - 1));
            entry->moveCursor(QTextCursor::End);
            QTest::keyClick(entry, Qt::Key_N);
        } else {
            QApplication::clipboard()->setText(note);
            QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
        }
        if (c.stored == 0) {
            EXPECT_EQ(boxes.texts(), QStringList{refusal});
            EXPECT_TRUE(entry->toPlainText().isEmpty());
            continue;
        }
        EXPECT_EQ(boxes.count(), 0);
        ASSERT_EQ(entry->toPlainText().size(), c.stored);
        queueSignIn();
        button(0)->click();
        ASSERT_EQ(notes(), before + 1);
        EXPECT_EQ(text(QStringLiteral("SELECT Notes FROM STATION..tbNurseNotes WHERE TransNum = "
                                      "(SELECT MAX(TransNum) FROM STATION..tbNurseNotes)")),
                  note.left(c.stored));
    }

    const int before = notes();
    try {
        wardDb().callProcedure(QStringLiteral("STATION..Nurse_SaveNursingNotes"),
                               {QStringLiteral("261101"), db::clockReading(QDate(2026, 12, 14), QTime(10, 0)),
                                QString(4001, QLatin1Char('n')), QStringLiteral("6AM-2PM"), QStringLiteral("SNURSE"),
                                QStringLiteral("NWX")});
        ADD_FAILURE() << "a note longer than @Notes was taken";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), db::Connection::argumentTooLongText(QStringLiteral("Nurse_SaveNursingNotes"),
                                                                       QStringLiteral("Notes"), 4000, 4001));
    }
    EXPECT_EQ(notes(), before);
}

// An apostrophe pasted into a note, new or corrected, is stored as a
// backtick, as the ward's notes keep it; the box shows what was pasted.
TEST_F(NursesNotes, PastedApostrophesAreStoredAsBackticks)
{
    open();
    auto *entry = c<QPlainTextEdit>("txtNotesEntry");
    entry->clear();
    entry->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("Seen by Dr. O'Brien; 'no pain' per pt."));
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(entry->toPlainText(), QStringLiteral("Seen by Dr. O'Brien; 'no pain' per pt."));
    queueSignIn();
    button(0)->click();
    const int id = count(QStringLiteral("SELECT MAX(TransNum) FROM STATION..tbNurseNotes"));
    const QString storedNote = QStringLiteral("SELECT Notes FROM STATION..tbNurseNotes WHERE TransNum = ?");
    EXPECT_EQ(text(storedNote, {id}), QStringLiteral("Seen by Dr. O`Brien; `no pain` per pt."));

    pick(id);
    queueSignIn();
    button(1)->click();
    auto *prev = c<QPlainTextEdit>("txtPrevNotes");
    ASSERT_FALSE(prev->isReadOnly());
    prev->setFocus();
    prev->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("Family's consent, O'Brien's orders."));
    QTest::keyClick(prev, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(prev->toPlainText(), QStringLiteral("Family's consent, O'Brien's orders."));
    button(2)->click();
    EXPECT_EQ(text(storedNote, {id}), QStringLiteral("Family`s consent, O`Brien`s orders."));
}

// An empty note asks for no sign-in; a cancelled sign-in asks whether to go
// on: No keeps the text and stores nothing, Yes shows the sign-in again.
TEST_F(NursesNotes, EmptyNotesAndCancelledSignInsStoreNothing)
{
    open();
    const int before = notes();
    button(0)->setEnabled(true);
    button(0)->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("No data to save.")});
    EXPECT_EQ(dialogs.count(), 0);
    EXPECT_FALSE(button(0)->isEnabled());

    c<QPlainTextEdit>("txtNotesEntry")->setPlainText(QStringLiteral("Comfortable."));
    boxes.clear();
    queueSignInCancelled();
    boxes.queue(ui::Answer::No);
    button(0)->click();
    EXPECT_EQ(boxes.texts(), QStringList{kSaveQuestion});
    EXPECT_EQ(notes(), before);
    EXPECT_EQ(c<QPlainTextEdit>("txtNotesEntry")->toPlainText(), QStringLiteral("Comfortable."));

    queueSignInCancelled();
    boxes.queue(ui::Answer::Yes);
    queueSignIn();
    button(0)->click();
    EXPECT_EQ(dialogs.count(), 3);
    EXPECT_EQ(notes(), before + 1);
}

// Only the author may correct a note; Update acts under the sign-in Edit
// confirmed, stores the shift box, date, time and text, and a reload or a
// click on the list ends the correction.
TEST_F(NursesNotes, OnlyTheAuthorCorrectsANote)
{
    open();
    const int id = writeNote(QStringLiteral("Vital signs stable."));
    pick(id);
    EXPECT_EQ(c<QLabel>("lblInfo_13")->text(), QStringLiteral(" Pascual, Liza"));
    EXPECT_TRUE(button(1)->isEnabled());
    EXPECT_TRUE(c<QPushButton>("cmdNotesPrint")->isEnabled());

    boxes.clear();
    queueSupervisor();  // CNURSE is not the author
    button(1)->click();
    EXPECT_EQ(boxes.texts(), QStringList{kNotAuthor});
    EXPECT_EQ(boxes.last().icon, ui::Icon::Critical);
    EXPECT_FALSE(button(1)->isEnabled());
    EXPECT_FALSE(button(2)->isEnabled());

    pick(id);
    queueSignIn();
    button(1)->click();
    ASSERT_TRUE(button(2)->isEnabled());
    EXPECT_TRUE(c<QComboBox>("cboShift_1")->isEnabled());
    EXPECT_FALSE(c<QPlainTextEdit>("txtPrevNotes")->isReadOnly());
    // A click on the list ends the correction.
    pick(id);
    EXPECT_FALSE(button(2)->isEnabled());
    queueSignIn();
    button(1)->click();
    // A reload (the tab chosen again) ends it too.
    page->GetNurseNotes();
    EXPECT_FALSE(button(2)->isEnabled());

    pick(id);
    queueSignIn();
    button(1)->click();
    // Another window's sign-in meanwhile does not change whose correction it is.
    gValidatedUserId = QStringLiteral("CNURSE");
    c<QComboBox>("cboShift_1")->setCurrentText(QStringLiteral("2PM-10PM"));
    c<QDateTimeEdit>("dtpNotes_2")->setDate(QDate(2026, 12, 13));
    c<QDateTimeEdit>("dtpNotes_3")->setTime(QTime(16, 45, 0));
    c<QPlainTextEdit>("txtPrevNotes")->setPlainText(QStringLiteral("Vital signs stable; it's 16:45."));
    boxes.clear();
    button(2)->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nurses notes successfully updated.")});
    const db::Recordset rs = wardDb().open(
        QStringLiteral("SELECT Dayshift, TransDate, Notes FROM STATION..tbNurseNotes WHERE TransNum = ?"), {id});
    EXPECT_EQ(rs.text(0), QStringLiteral("2PM-10PM"));
    EXPECT_EQ(rs.dateTime(1), db::clockReading(QDate(2026, 12, 13), QTime(16, 45)));
    EXPECT_EQ(rs.text(2), QStringLiteral("Vital signs stable; it`s 16:45."));
    EXPECT_FALSE(button(2)->isEnabled());
}

// Print gives the report the admission, the note's number and the address.
TEST_F(NursesNotes, PrintShowsTheSelectedNote)
{
    app::setApplicationFolder(testsupport::applicationFolder());
    open();
    const int id = writeNote(QStringLiteral("Ambulated with assistance."));
    pick(id);
    c<QPushButton>("cmdNotesPrint")->click();
    ASSERT_TRUE(gReport.isOpen) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gReport.parameters, (QVariantList{QStringLiteral("261101"), id, gHospitalAddress}));
    const QString text = report::renderToText(gReport);
    for (const QString &e : {QStringLiteral("NURSES NOTES"), QStringLiteral("Ambulated with assistance."),
                             QStringLiteral("SANTOS, MARIA LOPEZ"), gHospitalAddress})
        EXPECT_TRUE(text.contains(e)) << e.toStdString();
}

// An admission without notes has a disabled empty list and nothing to edit.
TEST_F(NursesNotes, AnAdmissionWithoutNotesHasADisabledList)
{
    open("261104", "104214");
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_TRUE(list()->isEmptyGrid());
    page->mshflexPrevNotes_Click();
    for (int i : {1, 2})
        EXPECT_FALSE(button(i)->isEnabled());
    EXPECT_FALSE(c<QPushButton>("cmdNotesPrint")->isEnabled());
}

// The page is laid into the chart when the nurse first chooses it; its
// boxes are under the chart's key preview all the same: a typed single
// quote is dropped and F5 reloads the header.
TEST_F(NursesNotes, ThePageBuiltOnItsFirstChoiceKeepsTheChartsKeyPreview)
{
    open();
    auto *entry = c<QPlainTextEdit>("txtNotesEntry");
    entry->clear();
    QTest::keyClicks(entry, QStringLiteral("patient's BP"));
    EXPECT_EQ(entry->toPlainText(), QStringLiteral("patients BP"));
    QTimer *reload = chart->timer(QStringLiteral("Timer1"));
    reload->stop();
    QTest::keyClick(entry, Qt::Key_F5);
    EXPECT_TRUE(reload->isActive());
}

namespace {

// The ward on 14 March 2027, the day New York's clocks skip from 02:00 to
// 03:00.
class ChangeDayNursesNotes : public NursesNotes {
protected:
    db::ClockSetting clock() const override
    {
        return db::ClockSetting::fromText(QStringLiteral("fixed:2027-03-14T10:00:00"));
    }
};

} // namespace

// A note written for a time the desktop's zone skips is stored, read back
// and corrected at that time, as the ward's clock reads it.
TEST_F(ChangeDayNursesNotes, ANoteForAnHourTheDesktopsZoneSkipsKeepsItsTime)
{
    const testsupport::ScopedTimeZone newYork("America/New_York");
    open();
    c<QDateTimeEdit>("dtpNotes_1")->setTime(QTime(2, 30));
    const int id = writeNote(QStringLiteral("Fever spike, paracetamol given."));
    const db::Recordset stored =
        wardDb().open(QStringLiteral("SELECT TransDate FROM STATION..tbNurseNotes WHERE TransNum = ?"), {id});
    ASSERT_FALSE(stored.eof());
    EXPECT_EQ(stored.text(0), QStringLiteral("3/14/2027 2:30:00 AM"));

    pick(id);
    EXPECT_EQ(c<QDateTimeEdit>("dtpNotes_2")->date(), QDate(2027, 3, 14));
    EXPECT_EQ(c<QDateTimeEdit>("dtpNotes_3")->time(), QTime(2, 30));
}

// The note's date is typed as the nurse types it, however she came into the
// box: a day from the admission to the server's is taken (Qt's box dropped
// the keys of some of them), any other entry is refused in words, naming the
// admission day or the server's day it passes.
TEST_F(NursesNotes, ADateTypedIsTakenOrRefusedNamingTheStayLimits)
{
    openOnScreen();
    testsupport::expectDatesTypedAsWindowAllows(
        boxes, c<QDateTimeEdit>("dtpNotes_0"),
        {QDate(2026, 12, 3), QDate(2026, 12, 1), QDate(2026, 12, 14), "12/01/2026", "12/14/2026"});
}

// A date refused saves no note for another day: Save tells the refusal and
// stores nothing; the date typed again is the note's.
TEST_F(NursesNotes, ARefusedDateSavesNoNote)
{
    openOnScreen();
    const int before = notes();
    for (const char *typed : {"12/31/2026", "02/31/2026", "11/30/2026", "00/00"}) {
        SCOPED_TRACE(typed);
        boxes.clear();
        c<QPlainTextEdit>("txtNotesEntry")->setPlainText(QStringLiteral("Slept well."));
        QDateTimeEdit *date = c<QDateTimeEdit>("dtpNotes_0");
        testsupport::enterDateBox(date, testsupport::DateWay::Tab);
        testsupport::typeDateKeys(date, QLatin1String(typed));
        QTest::mouseClick(button(0), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String(typed) + QLatin1Char(' '))) << boxes.last().text.toStdString();
        EXPECT_EQ(notes(), before);
        EXPECT_EQ(date->date(), QDate(2026, 12, 14));
    }
    QDateTimeEdit *date = c<QDateTimeEdit>("dtpNotes_0");
    testsupport::enterDateBox(date, testsupport::DateWay::Tab);
    testsupport::typeDateKeys(date, QStringLiteral("12/03/2026"));
    queueSignIn();
    QTest::mouseClick(button(0), Qt::LeftButton);
    ASSERT_EQ(notes(), before + 1);
    EXPECT_EQ(wardDb()
                  .open(QStringLiteral("SELECT TransDate FROM STATION..tbNurseNotes WHERE TransNum = "
                                       "(SELECT MAX(TransNum) FROM STATION..tbNurseNotes)"))
                  .dateTime(0)
                  .date(),
              QDate(2026, 12, 3));
}
