/*
 * Drives the ward's room-transfer, diet and discharge-sheet windows against a test database and
 * checks what they show, write and refuse. Windows are opened directly and worked as a nurse would
 * work them, then the tables are read with SQL; the test of the discharge list's day limits calls
 * the stored procedure instead. Sign-ins, message boxes and child dialogs are answered from
 * queues, so answers must be queued before the call that asks for them. The boxes object gathers
 * the texts shown until it is cleared, which is why a test clears it before comparing a whole list
 * of texts.
 */
#include "TransferFixture.h"

#include "discharge/Discharge.h"
#include "discharge/transfer/frmDCRInstructionMedicationSheet.h"
#include "discharge/transfer/frmPostDiet.h"
#include "discharge/transfer/frmProcessNotification.h"
#include "platform/app/Folders.h"
#include "platform/ui/FlexGrid.h"
#include "rules/frmCodeSearchList.h"
#include "shell/Reports.h"
#include "support/RefusedLogRow.h"
#include "support/TestFolders.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <optional>

using testsupport::child;
using testsupport::TransferTest;
using ui::Answer;

namespace {

class Notices : public TransferTest {
protected:
    // The base fixture is set up before the transfer windows are registered, so a test body starts
    // with both in place.
    void SetUp() override
    {
        TransferTest::SetUp();
        discharge::registerTransfers();
    }
    // Compares column 1 exactly, without trimming. Row 0 is the header and is skipped, so a result
    // of 0 can only mean that the admission is not listed; a caller about to use the row has to
    // test for that first.
    static int rowWith(ui::FlexGrid *g, const QString &admissionId)
    {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 1) == admissionId)
                return r;
        return 0;
    }
    // Joins the status and the name of the newest note, reading NULL as empty. An unsettled note
    // therefore gives "|" whether its columns hold NULL or '', and one confirmed by CNURSE gives
    // "C|CNURSE". TransNum in descending order puts the latest note first if an admission has
    // several.
    QString noteStatus(const QString &admissionId)
    {
        return text(QStringLiteral("SELECT ISNULL(RecordStatus,'') + '|' + ISNULL(ProcessedBy,'') "
                                   "FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = ? ORDER BY TransNum DESC"),
                    {admissionId});
    }
    // Picks the n-th row (1-based) of the next code-search list.
    void queuePick(int row)
    {
        // The function runs later, when the dialog is shown, so the row is captured by value. The
        // cast is unchecked: the next dialog to open has to be a code search list, and anything
        // opening before it would take this entry from the queue.
        dialogs.queue([row](QDialog &d) {
            static_cast<frmCodeSearchList &>(d).pickRow(row);
            return int(QDialog::Accepted);
        });
    }
};

// Show type 1 lists notes coming to the ward and type 2 those it sent. Both can be selected, but a
// sent one leaves the confirm button off and the admission field empty.
TEST_F(Notices, NotificationsComingAndSentAreListedAndOnlyIncomingOnesConfirmed)
{
    struct Case {
        qint16 showType;
        const char *admission;
        bool confirmable;
    } cases[] = {{1, "261127", true}, {2, "261150", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.showType);
        frmProcessNotification dlg;
        dlg.setShowType(c.showType);
        dlg.loadList();
        ui::FlexGrid *g = dlg.list();
        // The header and one note. This is an assertion because row 1 is read and clicked below.
        ASSERT_EQ(g->rows(), 2);
        EXPECT_EQ(g->textMatrix(1, 3), QLatin1String(c.admission));
        EXPECT_EQ(g->textMatrix(0, 1).trimmed(), "Patient Name");
        EXPECT_FALSE(child<QPushButton>(dlg, QStringLiteral("cmdOption_1"))->isEnabled());  // Close waits for a click
        dlg.rowClicked(1);
        EXPECT_TRUE(child<QPushButton>(dlg, QStringLiteral("cmdOption_0"))->isEnabled());
        EXPECT_EQ(child<QPushButton>(dlg, QStringLiteral("cmdConfirm"))->isEnabled(), c.confirmable);
        EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtInfo_2"))->text(), c.confirmable ? QString::fromLatin1(c.admission) : QString());
    }
}

// A revoke takes the patient back to the room left: not when another
// patient has been moved into it meanwhile, which would leave two patients
// in one bed; an emergency-room visit moved into the room is such a patient
// as an admission is.
TEST_F(Notices, ARevokeIntoARoomAnotherPatientIsInNowIsRefused)
{
    const struct {
        const char *table, *stay;
    } occupants[] = {{"tbPatient", "261109"}, {"tbOutPatient", "45003B"}};
    for (const auto &o : occupants) {
        SCOPED_TRACE(o.stay);
        // Both passes need an unsettled note and the patient in 321-4. The first pass ends with
        // the note revoked and the patient back in ICU-3, so the second would otherwise start from
        // the wrong state.
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, ProcessedBy = NULL "
                            "WHERE IDNum = '261127'"));
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '321-4' WHERE IDNum = '261127'"));
        boxes.clear();
        frmProcessNotification dlg;
        dlg.loadList();
        dlg.rowClicked(1);
        // Confirms that the window has read ICU-3 as the room left before the other patient is put
        // there. The refusal then has to come from a look at the rooms made at the time of the
        // revoke, not from the loaded list.
        ASSERT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtInfo_3"))->text(), "ICU-3");
        // A table name cannot be a bound parameter, so it is put into the text from the constant
        // list above; the admission number is bound.
        exec(QStringLiteral("UPDATE PATIENT_DATA..%1 SET RoomID = 'ICU-3' WHERE IDNum = ?").arg(QLatin1String(o.table)),
             {QString::fromLatin1(o.stay)});
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        // Yes accepts the question whether to revoke, and Ok closes the message that follows, here
        // the refusal.
        boxes.queue({Answer::Yes, Answer::Ok});
        dlg.revokeRequest();
        EXPECT_EQ(boxes.texts().last(), "The room transfer was not revoked: another patient is now in room ICU-3, the "
                                        "room the patient left.");
        // Neither half of the revoke may be written: the note is still unsettled and the patient
        // still has the new room.
        EXPECT_EQ(noteStatus(QStringLiteral("261127")), "|");
        EXPECT_EQ(text(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = '261127'")), "321-4");

        // Once the room is free again the revoke goes through.
        exec(QStringLiteral("UPDATE PATIENT_DATA..%1 SET DcrDate = ? WHERE IDNum = ?").arg(QLatin1String(o.table)),
             {now(), QString::fromLatin1(o.stay)});
        dlg.loadList();
        dlg.rowClicked(1);
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        boxes.queue({Answer::Yes, Answer::Ok});
        dlg.revokeRequest();
        // The occupant's record still names ICU-3 at this point; only its DcrDate was set. The
        // success shows that a discharged stay no longer holds its room.
        EXPECT_EQ(noteStatus(QStringLiteral("261127")), "R|CNURSE");
        EXPECT_EQ(text(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = '261127'")), "ICU-3");
        // Takes the occupant's record out of ICU-3, so that the next pass meets the room with its
        // own occupant alone.
        exec(QStringLiteral("UPDATE PATIENT_DATA..%1 SET RoomID = 'X' WHERE IDNum = ?").arg(QLatin1String(o.table)),
             {QString::fromLatin1(o.stay)});
    }
}

// Takes one note through four situations: confirmed here, settled elsewhere after the click, left
// alone when the sign-in is cancelled, and revoked. The note is reset by SQL between them, since a
// settled note cannot be settled again.
TEST_F(Notices, AConfirmationCarriesTheSignedInNurseAndASettledOneIsNotWrittenAgain)
{
    frmProcessNotification dlg;
    dlg.loadList();
    dlg.rowClicked(1);
    dlg.showDetails();
    // Clicking a row turns this button on, as the listing test shows; opening the details turns it
    // off again.
    EXPECT_FALSE(child<QPushButton>(dlg, QStringLiteral("cmdOption_0"))->isEnabled());
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    boxes.queue({Answer::Yes, Answer::Ok});
    dlg.saveConfirmation();
    EXPECT_EQ(boxes.texts().last(), "Patient successfully transfered to 321-4");
    EXPECT_EQ(noteStatus(QStringLiteral("261127")), "C|CNURSE");  // not the desktop's SNURSE
    // An empty list keeps one blank row under its header, so the row count is 2 with or without a
    // note. Emptiness shows in the grid being disabled, which the next line checks.
    EXPECT_EQ(dlg.list()->rows(), 2);
    EXPECT_FALSE(dlg.list()->isEnabled());  // nothing left

    // Settled on another desktop between the click and the revoke.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, ProcessedBy = NULL "
                        "WHERE IDNum = '261127'"));
    dlg.loadList();
    dlg.rowClicked(1);
    // Written to the table after the row was clicked, so the window still takes the note for an
    // open one. The revoke has to read the status again at the time of writing, or it would
    // replace QNURSE's entry.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = 'R', ProcessedBy = 'QNURSE' "
                        "WHERE IDNum = '261127'"));
    boxes.clear();
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    boxes.queue({Answer::Yes, Answer::Ok});
    dlg.revokeRequest();
    EXPECT_EQ(boxes.texts().last(), "This room transfer has already been confirmed or revoked.");
    EXPECT_EQ(noteStatus(QStringLiteral("261127")), "R|QNURSE");
    // The patient stays in the room the confirmation gave; the refused revoke must not move
    // anybody.
    EXPECT_EQ(text(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = '261127'")), "321-4");

    // A revoke takes the patient back to the room left; a cancelled
    // sign-in answered No closes the window without writing.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = '', ProcessedBy = NULL "
                        "WHERE IDNum = '261127'"));
    // The status was reset to '' this time and to NULL before. Both have to count as unsettled, as
    // the successful revoke at the end proves for the empty string.
    frmProcessNotification again;
    again.loadList();
    again.rowClicked(1);
    queueSignInCancelled();
    boxes.clear();
    boxes.queue(Answer::No);
    again.revokeRequest();
    EXPECT_EQ(noteStatus(QStringLiteral("261127")), "|");
    // The row is not clicked again: the selection made before the cancelled sign-in still serves
    // the second attempt.
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    boxes.queue({Answer::Yes, Answer::Ok});
    again.revokeRequest();
    EXPECT_TRUE(boxes.texts().last().startsWith(QStringLiteral("Successfully revoked the room transfer of ")));
    EXPECT_EQ(noteStatus(QStringLiteral("261127")), "R|CNURSE");
    EXPECT_EQ(text(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = '261127'")), "ICU-3");
}

// Follows a diet from the search list to three places: the patient's diet record, the notice and
// the log row. The two admissions differ in the counselling switch and in whether a diet is
// already stored.
TEST_F(Notices, ANewDietIsRecordedWithItsLogRowAndTheRemarksAsTheDietaryDepartmentReadsThem)
{
    // The old diet is the chart's, as its header shows the stored one.
    struct Case {
        bool counselSwitch;
        const char *admission;
        const char *oldDiet;
    } cases[] = {{true, "261101", "LOW SALT, LOW FAT DIET"}, {false, "261126", ""}};  // 261126 has no ward extension row yet
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admission);
        // The switch is set before the window is built, because the check box is tested right
        // after construction.
        setSwitch(QStringLiteral("NurseShowDietCounsel"), c.counselSwitch);
        const QString id = QLatin1String(c.admission);
        frmPostDiet dlg(id, QStringLiteral("H"), QLatin1String(c.oldDiet));
        // Asks isHidden() because the window has not been shown: isVisible() would be false for
        // its children in either case.
        EXPECT_EQ(child<QCheckBox>(dlg, QStringLiteral("chkCounsel"))->isHidden(), !c.counselSwitch);
        if (!c.counselSwitch) {
            // No diet code yet: Save opens the diet search instead.
            dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });
            // Rejecting the search leaves the window without a code, so save() gives up. No
            // sign-in is queued, as the save has to stop before asking for one.
            EXPECT_FALSE(dlg.save());
            EXPECT_EQ(dialogs.shownNames().last(), "frmCodeSearchList");
        }
        queuePick(3);  // LOW SALT, LOW FAT DIET, in name order
        child<QToolButton>(dlg, QStringLiteral("cmdSearchDiet"))->click();
        EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtNewDiet"))->text(), "LOW SALT, LOW FAT DIET");
        // Picking a diet also brings its standard remarks into the field; the apostrophe in them
        // matters for the comparisons below.
        EXPECT_EQ(child<QPlainTextEdit>(dlg, QStringLiteral("txtRemarks"))->toPlainText(),
                  "No added salt; patient's own utensils");
        // Ticked in both cases, even where the box is hidden. With the switch off the tick must
        // not reach the table, so the column stays NULL and reads as "-" instead of "1".
        child<QCheckBox>(dlg, QStringLiteral("chkCounsel"))->setChecked(true);
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        boxes.clear();
        boxes.queue(Answer::Ok);
        EXPECT_TRUE(dlg.save());
        EXPECT_EQ(boxes.texts(), QStringList{"Successfully updated patient's diet."});
        // The diet record holds a backquote in place of the apostrophe: patient's is stored as
        // patient`s. The log row below keeps the apostrophe, so the two texts differ on purpose in
        // this test.
        EXPECT_EQ(text(QStringLiteral("SELECT DietID + '|' + DietRemarks + '|' + ISNULL(isDietCounseling,'-') "
                                      "FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"),
                       {id}),
                  c.counselSwitch ? "3|No added salt; patient`s own utensils|1" : "3|No added salt; patient`s own utensils|-");
        EXPECT_EQ(text(QStringLiteral("SELECT ExtraMeal FROM STATION..tbNurseDietNotice WHERE IDNum = ?"), {id}), "");
        // The start and the end of the log row are compared apart, since the old remarks stand
        // between them. The old diet is the text given to the constructor, so 261126 gives
        // "OLDDIET: OLDREMARKS:" with nothing after the first colon.
        EXPECT_TRUE(logRemarks(id).last().startsWith(
            QStringLiteral("OLDDIET:%1 OLDREMARKS:").arg(QLatin1String(c.oldDiet))))
            << logRemarks(id).last().toStdString();
        EXPECT_TRUE(logRemarks(id).last().endsWith(
            QStringLiteral("NEWDIET:LOW SALT, LOW FAT DIET NEWREMARKS:No added salt; patient's own utensils|CNURSE")));
    }
}

TEST_F(Notices, ADietNoticeOpensInTheNewDietWhereEnterOpensTheSearch)
{
    // The stored diet's code is loaded: Return anywhere but the new diet
    // would save the old diet and ask for a sign-in.
    frmPostDiet dlg(QStringLiteral("261101"), QStringLiteral("104211"), QStringLiteral("REGULAR DIET"));
    // Runs while the diet window is open. The pick is queued from inside it because pressing
    // Return opens the search as a second dialog on top of this one, and its answer has to be
    // waiting by then.
    dialogs.queue([this, &dlg](QDialog &shown) {
        EXPECT_EQ(&shown, &dlg);
        // The dialog's own focusWidget() names the field that has or would get the focus, so the
        // check does not depend on the test window being the active one.
        QWidget *focus = dlg.focusWidget();
        EXPECT_EQ(focus, child<QLineEdit>(dlg, QStringLiteral("txtNewDiet")));
        // A failed expectation does not end the function, and a key press needs a widget to go to.
        if (focus) {
            queuePick(3);
            QTest::keyClick(focus, Qt::Key_Return);
        }
        return int(QDialog::Rejected);
    });
    ui::execModal(dlg);
    // The search is the only dialog that followed. A Return that reached Save instead would have
    // asked for a sign-in.
    EXPECT_EQ(dialogs.shownNames(), (QStringList{"frmPostDiet", "frmCodeSearchList"}));
    EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtNewDiet"))->text(), "LOW SALT, LOW FAT DIET");
}

// The notice and its log row are stored together or not at all: a log row
// the database refuses, alone or with the whole transaction, leaves the old
// diet and no notice, and the nurse is told that nothing was saved, with the
// database's reason; the program log keeps the row's remarks.
TEST_F(Notices, ADietWhoseLogRowFailsIsNotRecorded)
{
    // Read before the refusals begin, so that each pass compares with the diet as it stood at the
    // start.
    const QString before = text(QStringLiteral("SELECT ISNULL(DietID,'') FROM PATIENT_DATA..tbPatient2 WHERE IDNum = '261101'"));
    for (const testsupport::Refusal &r : testsupport::kLogRowRefusals) {
        SCOPED_TRACE(r.what);
        boxes.clear();
        // Stays empty if the function handed over below is not run. An empty optional is unequal
        // to false, so the comparison further down tells a refused save from one that did not take
        // place.
        std::optional<bool> saved;
        const QString logged = testsupport::programLogOfRefusedSave(conn(), r, [&] {
            frmPostDiet dlg(QStringLiteral("261101"), QStringLiteral("104211"), QStringLiteral("LOW SALT, LOW FAT DIET"));
            queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            boxes.queue(Answer::Ok);
            saved = dlg.save();
        });

        EXPECT_EQ(saved, false);
        // A transaction left open would hold the half-written diet and carry over into the next
        // refusal.
        EXPECT_FALSE(wardDb().inTransaction());
        ASSERT_EQ(boxes.count(), 1);
        const QString told = boxes.last().text;
        EXPECT_TRUE(told.startsWith(QStringLiteral("Error While Saving New Diet  ")
                                    + testsupport::undoneWithLogRow(QStringLiteral("Nothing was saved"), r)))
            << told.toStdString();
        // The nurse has to get the reason for the refusal, not a later complaint about a commit
        // that could not be made.
        EXPECT_FALSE(told.contains(QStringLiteral("cannot commit"))) << told.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("Diet notice not saved"))) << logged.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("OLDDIET:LOW SALT, LOW FAT DIET"))) << logged.toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT ISNULL(DietID,'') FROM PATIENT_DATA..tbPatient2 WHERE IDNum = '261101'")),
                  before);
        // Counts the whole table, not just this admission, so a notice stored under another number
        // would be noticed too.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDietNotice")), 0);
    }
}

// The list for discharge instructions holds the ward's patients still in it
// and those discharged today, the server's calendar day: at ten in the
// morning, a discharge at midnight is today's; one a second before, or the
// evening before within the last 24 hours, is not. An emergency-room visit
// kept on the ward (its own record, tbOutPatient) is listed by the same
// rule as an admission, each branch of the list on its own.
TEST_F(Notices, TheDischargeSheetListHoldsTodaysDischargesByTheServersDay)
{
    // Each stay is paired with the table that holds its discharge date, since that is the column
    // the cases change.
    const struct Stay {
        const char *id, *record;
    } stays[] = {{"261160", "PATIENT_DATA..tbPatient"}, {"45001B", "PATIENT_DATA..tbOutPatient"}};
    // The notices are two days old in all cases, so it is the discharge date alone that puts a
    // stay on the list or takes it off.
    for (const Stay &stay : stays)
        exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                            "VALUES (?, ?, 'CNURSE', 'F')"),
             {stay.id, now().addDays(-2)});
    const QDate today = now().date();
    const struct {
        const char *what;
        QDateTime discharged;  // invalid (NULL): still in the ward
        bool listed;
    } cases[] = {
        {"still in the ward", QDateTime(), true},
        {"today at midnight", db::clockReading(today, QTime(0, 0)), true},
        {"a second before now", now().addSecs(-1), true},
        {"now", now(), true},
        {"later today", db::clockReading(today, QTime(23, 59, 59)), true},
        {"a second before midnight", db::clockReading(today.addDays(-1), QTime(23, 59, 59)), false},
        {"yesterday evening", db::clockReading(today.addDays(-1), QTime(20, 0)), false},
        {"24 hours ago", now().addDays(-1), false},
        {"tomorrow at midnight", db::clockReading(today.addDays(1), QTime(0, 0)), false},
    };
    for (const Stay &stay : stays) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(stay.id) + ": " + c.what);
            exec(QStringLiteral("UPDATE %1 SET DcrDate = ? WHERE IDNum = ?").arg(QLatin1String(stay.record)),
                 {c.discharged, stay.id});
            // Counts rows instead of noting a hit, so a stay listed twice gives 2 and fails. The
            // other stay may be listed at the same time and is passed over.
            int listed = 0;
            for (db::Recordset rs = wardDb().callProcedure(
                     QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet"),
                     {gStationCode});
                 !rs.eof(); rs.moveNext())
                listed += rs.text(0) == QLatin1String(stay.id) ? 1 : 0;
            EXPECT_EQ(listed, c.listed ? 1 : 0);
        }
    }
}

// First makes the print fail twice, to see that a retry updates the stored sheet, then starts over
// with the templates in place and follows a sheet through colouring, saving, printing and leaving
// the list.
TEST_F(Notices, DischargeSheetsAreColouredSavedOnceAndUpdatedOnARetry)
{
    // The notice is two hours old and the discharge set next one hour, which at 10:00 means 8:00
    // and 9:00 of the same day. The stay thus counts as discharged today and is listed.
    exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                        "VALUES ('261160', ?, 'CNURSE', 'F')"),
         {now().addSecs(-7200)});
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ? WHERE IDNum = '261160'"), {now().addSecs(-3600)});
    // The first print fails (no template where the program looks): the
    // sheet is stored, the entry stays, and the retry updates that sheet.
    {
        frmDCRInstructionMedicationSheet first;
        ui::FlexGrid *g = first.list();
        first.pickRow(rowWith(g, QStringLiteral("261131")));
        child<QPlainTextEdit>(first, QStringLiteral("txtDCRInstructions"))->setPlainText(QStringLiteral("Rest"));
        child<QPlainTextEdit>(first, QStringLiteral("txtDCRMedications"))->setPlainText(QStringLiteral("None"));
        // Changed before the save, so that the sheet can be stored but its template is not found.
        // The return value is false although the row is written.
        app::setApplicationFolder(QStringLiteral("/nonexistent"));
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        boxes.queue({Answer::Ok, Answer::Ok});
        EXPECT_FALSE(first.saveAndPrint());
        // The number of the stored sheet is kept by the window after the failed print; it is what
        // turns the next save into an update. The text now matches the stored one, so nothing
        // counts as changed.
        EXPECT_GT(first.loadedTransNum(), 0);
        EXPECT_FALSE(first.changed());
        child<QLineEdit>(first, QStringLiteral("txtCheckInOn"))->setText(QStringLiteral("one week"));
        EXPECT_TRUE(first.changed());
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        boxes.queue({Answer::Ok, Answer::Ok});
        EXPECT_FALSE(first.saveAndPrint());
        // Still one row after two saves, and the next check finds the later text in it: the second
        // save did not add a sheet.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeInstructions WHERE IDNum = '261131'")), 1);
        EXPECT_EQ(text(QStringLiteral("SELECT CheckUpInOn FROM STATION..tbNurseDischargeInstructions WHERE IDNum = '261131'")),
                  "one week");
        // Removes the sheet so that the second window meets 261131 without one; its loaded number
        // is expected to be 0 below.
        exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeInstructions WHERE IDNum = '261131'"));
        boxes.clear();
    }
    // The ward's templates as the build copies them.
    app::setApplicationFolder(testsupport::applicationFolder());
    // Puts the shared report and the application folder back in a destructor, so it also happens
    // when an assertion leaves the test early. It is declared before the second window and is
    // therefore destroyed after it.
    struct Restore {
        ~Restore()
        {
            ReleaseReport();
            app::setApplicationFolder(QString());
        }
    } restore;
    frmDCRInstructionMedicationSheet dlg;
    ui::FlexGrid *g = dlg.list();
    int inWard = 0, discharged = 0;
    for (int r = 1; r < g->rows(); ++r) {
        // Rows alternate by number: 1 and 3 are white, 2 and 4 take the tint.
        EXPECT_EQ(g->cellBackColor(r, 2), ui::vbColor(r % 2 ? 0xFFFFFF : 0xFEE2C5));
        if (g->textMatrix(r, 1) == QLatin1String("261160")) {
            discharged = r;
            // The colour of the name tells the two kinds of patient apart: one for those
            // discharged, another for those still in the ward.
            EXPECT_EQ(g->cellForeColor(r, 3), ui::vbColor(0x0040C0));
        } else if (g->textMatrix(r, 1) == QLatin1String("261131")) {
            inWard = r;
            EXPECT_EQ(g->cellForeColor(r, 3), ui::vbColor(0x008000));
        }
    }
    ASSERT_GT(inWard, 0);
    ASSERT_GT(discharged, 0);

    // Taken before the save, because the written sheet leaves the list and the row number may then
    // belong to another patient.
    const QString name = g->textMatrix(inWard, 3).trimmed();
    dlg.pickRow(inWard);
    EXPECT_EQ(dlg.loadedTransNum(), 0);
    EXPECT_FALSE(dlg.changed());
    // The quote, semicolon, dashes, percent sign, underscore, accented letter and line break have
    // to come back unchanged. The two blanks put in front of the text when it is typed are the one
    // thing the save removes.
    const QString instructions = QStringLiteral("Rest; patient's diet '; -- 100% _ ñ\nNo lifting");
    child<QPlainTextEdit>(dlg, QStringLiteral("txtDCRInstructions"))->setPlainText(QStringLiteral("  ") + instructions);
    child<QPlainTextEdit>(dlg, QStringLiteral("txtDCRMedications"))->setPlainText(QStringLiteral("Omeprazole 40 mg"));
    EXPECT_TRUE(dlg.changed());
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    boxes.queue(Answer::Ok);
    // The sheet's viewer; the report is released when it closes.
    OpenReport shown;
    dialogs.queue([&shown](QDialog &d) {
        shown = gReport;
        return int(d.result());
    });
    EXPECT_TRUE(dlg.saveAndPrint());
    ASSERT_EQ(shown.parameters.size(), 4);
    // The order of the four parameters is part of the check: admission, hospital name, hospital
    // address, patient name.
    EXPECT_EQ(shown.parameters.value(0).toString(), "261131");
    EXPECT_EQ(shown.parameters.value(1).toString(), gHospitalName);
    EXPECT_EQ(shown.parameters.value(2).toString(), gHospitalAddress);
    EXPECT_EQ(shown.parameters.value(3).toString(), name);
    // Compares the end of the path and ignores case, so the test depends neither on the folder of
    // the templates nor on how the file name is capitalised.
    EXPECT_TRUE(shown.templatePath.endsWith(QStringLiteral("DischargeInstructions_MedicationSheet.rpt"), Qt::CaseInsensitive));
    const db::Recordset sheet = wardDb().open(QStringLiteral(
        "SELECT Instructions, Medications, UserID, TransNum FROM STATION..tbNurseDischargeInstructions WHERE IDNum = '261131'"));
    ASSERT_EQ(sheet.recordCount(), 1);
    EXPECT_EQ(sheet.text(0), instructions);
    EXPECT_EQ(sheet.text(2), "CNURSE");
    // Written sheets leave the list; the window is back on it.
    EXPECT_EQ(child<QTabWidget>(dlg, QStringLiteral("tabDcr"))->currentIndex(), 0);
    for (int r = 1; r < g->rows(); ++r)
        EXPECT_NE(g->textMatrix(r, 1), "261131");
}

} // namespace
