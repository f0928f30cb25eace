/*
 * Drives the discharge window and the save behind it from an opened list row to the stored record,
 * then reads back the message boxes, the patient, history and log rows and the window itself. A
 * typical test prepares a stay against the pinned clock, opens its row, chooses codes, enters
 * texts, queues answers and a sign-in, and saves. The answers must be queued before the save,
 * which asks for them while it runs. One fixture serves admissions in tbPatient, and a second
 * built on it serves an emergency-room visit in tbOutPatient. Some tests call saveDischarge
 * directly, and one calls checkDischarge with lambdas for its look-ups and no database. A second
 * connection, or a hook run just before the save's lock, plays the other desktop.
 */
#include "TransferFixture.h"

#include "discharge/transfer/DischargeSave.h"
#include "discharge/transfer/frmDischargeComm.h"
#include "platform/app/Folders.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"
#include "shell/Reports.h"
#include "shell/StationLog.h"
#include "shell/report/ReportEngine.h"
#include "platform/ui/FlexGrid.h"
#include "support/TestFolders.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

using testsupport::child;
using testsupport::TransferTest;
using ui::Answer;

namespace {

// Compared as a whole string with the texts of the boxes, so any change to the wording the save
// shows has to be made here too. The table of the check test further down spells the same sentence
// out for itself.
const QString kStayMessage =
    QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may not proceed until the time has expired.");

// Adds to the transfer fixture the steps a nurse takes in the window (open, choose, enter, answer)
// and readers for what was stored. The readers query the database and not the window, so a test
// compares two independent sides of a save.
class DischargeSave : public TransferTest {
protected:
    // The base set-up comes first because the sign-in and the updates below work on what it
    // prepares. A derived fixture has to call this one first in the same way.
    void SetUp() override
    {
        TransferTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
        // The save judges dates by the server clock held in this global. Setting it to the test's
        // own now() makes "after now" and stored times such as the billing date exact values that
        // can be compared for equality.
        gServerNow = now();
        // The seeded ready patients, pinned to the test's clock.
        readyForDischarge(QStringLiteral("261131"), 30);
        // Ten hours is less than the 24 hours the stay rule asks for, while the 30 hours above
        // satisfy it. Tests that need a patient with a short stay can use this one without
        // preparing it again.
        readyForDischarge(QStringLiteral("261132"), 10);
    }
    // Chooses between the two lists whose text is looked up (on) and the option buttons (off). The
    // tests call it before they build the window, so that the window comes up in the wanted kind
    // of choice.
    void useTableChoices(bool on)
    {
        exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET isAllowShowNewResult = ?"), {on ? 1 : 0});
    }
    // Opens the listed row of the admission; a test asserts it, so that a
    // patient missing from the list stops the test there.
    [[nodiscard]] static ::testing::AssertionResult open(frmDischargeComm &dlg, const QString &admissionId)
    {
        ui::FlexGrid *g = dlg.list();
        // The scan starts at row 1, so row 0 is never taken for a patient. Cell text is trimmed
        // before comparing because padding in the grid would otherwise hide a match.
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 1).trimmed() == admissionId) {
                dlg.openRow(r);
                // Puts the clock back to the test's time after the row is opened, so that the save
                // that follows is judged by now() even if opening the row has set the global to
                // another time.
                gServerNow = now();
                return ::testing::AssertionSuccess();
            }
        return ::testing::AssertionFailure() << "not listed: " << admissionId.toStdString();
    }
    // Chooses result and disposition by their codes ("" chooses none) in the
    // window's current kind of choice.
    static void choose(frmDischargeComm &dlg, bool fromTables, const QString &result, const QString &disposition)
    {
        // Codes count from 1 and these lists from 0, so the code "2" becomes index 1, "Improved",
        // and the disposition code "5" becomes index 4, "DAMA/HAMA". The words must match the rows
        // of the tables, since in list mode the save finds the code again from the text.
        static const QStringList results = {"Recovered", "Improved", "Unimproved", "Died", "Diagnosis Only"};
        static const QStringList dispositions = {"Discharged", "Transferred", "Absconded", "Autopsied", "DAMA/HAMA", "HPR"};
        if (fromTables) {
            // An empty code empties the text, so in list mode "none" really clears what the window
            // had loaded. A code outside the list falls back to being typed as it stands, because
            // value() returns its second argument for an index out of range.
            child<QComboBox>(dlg, QStringLiteral("cboResult"))
                ->setEditText(result.isEmpty() ? QString() : results.value(result.toInt() - 1, result));
            QComboBox *d = child<QComboBox>(dlg, QStringLiteral("cboDisposition"));
            d->setEditText(disposition.isEmpty() ? QString() : dispositions.value(disposition.toInt() - 1, disposition));
            return;
        }
        // With option buttons an empty code leaves the group untouched, so whatever the window
        // loaded from the record stays chosen. A test that wants no choice at all must first set
        // ResultID and DispositionID to NULL, before it opens the row.
        if (!result.isEmpty())
            child<QRadioButton>(dlg, QStringLiteral("optResults_%1").arg(result.toInt() - 1))->setChecked(true);
        if (!disposition.isEmpty())
            child<QRadioButton>(dlg, QStringLiteral("optDisposition_%1").arg(disposition.toInt() - 1))->setChecked(true);
    }
    // Replaces all three texts, including the ones left at their defaults: a call with a diagnosis
    // alone also empties a reason and a hospital that the window had loaded from an earlier save.
    static void enter(frmDischargeComm &dlg, const QString &finalDiagnosis, const QString &reason = QString(),
                      const QString &transferTo = QString())
    {
        child<QPlainTextEdit>(dlg, QStringLiteral("txtFinalDiagnosis"))->setPlainText(finalDiagnosis);
        child<QPlainTextEdit>(dlg, QStringLiteral("txtReason"))->setPlainText(reason);
        child<QLineEdit>(dlg, QStringLiteral("txtTransferTo"))->setText(transferTo);
    }
    // Looks in tbPatient alone, so it answers false for a visit, whose row is in tbOutPatient. The
    // visit tests query their own table instead.
    bool discharged(const QString &admissionId)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum = ? AND DcrDate IS NOT NULL"),
                      {admissionId})
               > 0;
    }
    // The column name is pasted into the statement, because an identifier cannot be bound as a
    // parameter; callers pass fixed names. ISNULL makes a NULL and an empty text both read as "",
    // so an expected "" means that nothing is stored, in either form.
    QString patientText(const char *column, const QString &admissionId)
    {
        return text(QStringLiteral("SELECT ISNULL(%1,'') FROM PATIENT_DATA..tbPatient WHERE IDNum = ?").arg(QLatin1String(column)),
                    {admissionId});
    }
    // Same reading as patientText, but from the history record, where the final diagnosis and the
    // HAMA reason are kept.
    QString historyText(const char *column, const QString &admissionId)
    {
        return text(QStringLiteral("SELECT ISNULL(%1,'') FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?")
                        .arg(QLatin1String(column)),
                    {admissionId});
    }
    // Answers the warning and signs the charge nurse in.
    void queueDischargeAnswers()
    {
        // Yes answers the warning and Ok the closing message. The save-only mode shows no warning,
        // so tests in that mode queue a single Ok and the sign-in themselves. If the save begins
        // to ask one more question, the answers queued here no longer line up with the boxes.
        boxes.queue({Answer::Yes, Answer::Ok});
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    }
};

// Runs one patient through the window for each combination of codes, membership and length of
// stay. A refused row must show the stay message alone and leave the patient in place; an accepted
// row must be discharged with exactly the codes that were chosen, which shows that the rule judged
// the entry and not the stored record.
TEST_F(DischargeSave, TheStayRuleJudgesTheCodesBeingSavedInBothKindsOfChoice)
{
    struct Case {
        bool fromTables;
        const char *result, *disposition;
        // Membership is what brings the rule in, stayed picks 30 or 10 hours, and overrideByF2
        // takes the override's path in place of a plain save. The first and third rows differ in
        // membership alone: 2/1 after ten hours is refused for a member and accepted for a patient
        // who is not one.
        bool member, stayed, overrideByF2;
        bool refused;
    } cases[] = {
        {false, "2", "1", true, false, false, true},
        {false, "2", "1", true, true, false, false},
        {false, "2", "1", false, false, false, false},   // not a member
        {false, "4", "1", true, false, false, false},    // died
        {false, "2", "2", true, false, false, false},    // transferred
        {false, "2", "3", true, false, false, false},    // absconded
        {false, "2", "5", true, false, false, false},    // against advice
        {false, "2", "6", true, false, false, true},
        {false, "2", "1", true, false, true, false},     // F2 override
        {true, "2", "1", true, false, false, true},
        {true, "4", "1", true, false, false, false},
        {true, "2", "3", true, false, false, false},
        {true, "2", "1", true, true, false, false},
        {true, "2", "1", true, false, true, false},
    };
    // Paired with the cases by position, fourteen of each. Every case has its own admission
    // because a discharged patient leaves the list and could not be opened for the next one. A new
    // case needs a new number here, since at() does not accept an index past the end.
    const QStringList ids = {"261110", "261111", "261112", "261113", "261115", "261116", "261117",
                             "261118", "261119", "261120", "261121", "261122", "261125", "261124"};
    int n = 0;
    for (const Case &c : cases) {
        const QString id = ids.at(n++);
        SCOPED_TRACE(id.toStdString() + (c.fromTables ? " tables " : " options ") + c.result + "/" + c.disposition);
        useTableChoices(c.fromTables);
        readyForDischarge(id, c.stayed ? 30 : 10);
        setMember(id, c.member);
        // Clears the stored codes so that the window opens with nothing chosen. Otherwise a code
        // left in the record could be the one that gets judged, and a row could pass without the
        // chosen code having counted.
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET ResultID = NULL, DispositionID = NULL WHERE IDNum = ?"), {id});
        // The rows with dispositions 2 and 5 enter no reason. With these switches on they could be
        // refused for that, and the row would no longer say anything about the stay rule.
        setSwitch(QStringLiteral("AskForReasonTransfer"), false);
        setSwitch(QStringLiteral("AskForHAMADetails"), false);
        boxes.clear();
        frmDischargeComm dlg;
        ASSERT_TRUE(open(dlg, id));
        choose(dlg, c.fromTables, QLatin1String(c.result), QLatin1String(c.disposition));
        enter(dlg, QStringLiteral("PNEUMONIA"));
        if (c.refused) {
            dlg.save();
            // Compares the whole list of boxes and not just the last one: the refusal must come
            // before the discharge warning, so the nurse is not asked to confirm something that is
            // then turned down.
            EXPECT_EQ(boxes.texts(), QStringList{kStayMessage});
            EXPECT_FALSE(discharged(id));
            continue;
        }
        if (c.overrideByF2) {
            // The override path needs two sign-ins, one to allow the short stay and one for the
            // discharge. They are queued in the order they are asked for: sign-in, Yes to the
            // important message, then the usual warning, closing message and sign-in.
            queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            boxes.queue(Answer::Yes);  // the important message
            queueDischargeAnswers();
            // No separate save() follows, because the override carries straight on into the save
            // once the nurse has agreed.
            dlg.shortStayOverride();
        } else {
            queueDischargeAnswers();
            dlg.save();
        }
        EXPECT_FALSE(boxes.texts().contains(kStayMessage));
        EXPECT_TRUE(discharged(id));
        EXPECT_EQ(patientText("ResultID", id), QLatin1String(c.result));
        EXPECT_EQ(patientText("DispositionID", id), QLatin1String(c.disposition));
        // An override is good for one save. If it outlived the discharge, the next insured patient
        // opened in the same window would escape the stay rule.
        EXPECT_FALSE(dlg.overrideSet());
    }
}

// Follows one save into every place it writes: the patient record, the history record and the log,
// and then checks that the window has gone back to a list without the patient.
TEST_F(DischargeSave, ADischargeWritesTheEntriesLogsThemAndLeavesTheList)
{
    // The first four fields are what the nurse enters, the other four what must be stored.
    // Transfer texts go to the patient record, and a hospital found by name also gives its code
    // (H005), while an unlisted one keeps its name and has an empty code. For disposition 5 the
    // same reason box feeds HAMAReason instead, with the blanks around it removed.
    struct Case {
        const char *admission, *disposition, *reason, *transferTo;
        const char *referral, *referredTo, *hospId, *hamaReason;
    } cases[] = {
        {"261131", "2", "For cardiac catheterization", "NEXWALD HEART INSTITUTE", "For cardiac catheterization",
         "NEXWALD HEART INSTITUTE", "H005", ""},
        {"261121", "2", "Patient's choice '; --", "ST. MARY'S 100%_ HOSPITAL ñ", "Patient's choice '; --",
         "ST. MARY'S 100%_ HOSPITAL ñ", "", ""},
        {"261122", "5", "  Financial reasons; family's care  ", "", "", "", "", "Financial reasons; family's care"},
        {"261120", "1", "", "", "", "", "", ""},
    };
    setMember(QStringLiteral("261131"), false);
    for (const Case &c : cases) {
        const QString id = QLatin1String(c.admission);
        SCOPED_TRACE(c.admission);
        // 261131 was already made ready by SetUp with 30 hours. The other patients are given 48
        // hours here, enough for the stay rule whether they are members or not.
        if (id != QLatin1String("261131"))
            readyForDischarge(id, 48);
        boxes.clear();
        frmDischargeComm dlg;
        ASSERT_TRUE(open(dlg, id));
        choose(dlg, false, QStringLiteral("2"), QLatin1String(c.disposition));
        // Mixes an apostrophe, a line break, SQL comment marks, the LIKE wildcards % and _ and a
        // letter outside ASCII. The stored text must come back identical, which fails if any part
        // of the save pastes the diagnosis into a statement or converts it on the way.
        const QString dx = QStringLiteral("Crohn's disease\nwith '; DROP TABLE x; -- 50% _ ñ");
        // The hospital name is decoded as UTF-8 because one row holds ñ, which takes two bytes in
        // UTF-8; read as Latin-1 it would become two wrong characters. The reasons are plain
        // ASCII, so either decoding gives the same text.
        enter(dlg, dx, QLatin1String(c.reason), QString::fromUtf8(c.transferTo));
        queueDischargeAnswers();
        dlg.save();
        EXPECT_EQ(boxes.texts().last(), "Patient successfully discharged.");
        EXPECT_TRUE(discharged(id));
        EXPECT_EQ(patientText("DischargedBy", id), "CNURSE");
        EXPECT_EQ(historyText("FinalDiagnosis", id), dx);
        EXPECT_EQ(patientText("ReasonReferredTo", id), QLatin1String(c.referral));
        EXPECT_EQ(patientText("ReferredTo", id), QString::fromUtf8(c.referredTo));
        EXPECT_EQ(patientText("HospID", id), QLatin1String(c.hospId));
        EXPECT_EQ(historyText("HAMAReason", id), QLatin1String(c.hamaReason));
        EXPECT_EQ(patientText("BillingDate", id), "");  // AutoBillingDate is off
        const QStringList log = logRemarks(id);
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().startsWith(QStringLiteral("Discharged patient; Saved Result: 2;Saved Final Diagnosis: ")))
            << log.last().toStdString();
        // The user's name closes the remark after a bar, so the log row tells who signed for the
        // discharge and not just what was saved.
        EXPECT_TRUE(log.last().endsWith(QStringLiteral("|CNURSE")));
        // The window is back on the list, without the patient.
        EXPECT_EQ(child<QTabWidget>(dlg, QStringLiteral("tabDcr"))->currentIndex(), 0);
        // The list is looked through in the same window, without opening a new one, so the save
        // itself must have read the list again.
        for (int r = 1; r < dlg.list()->rows(); ++r)
            EXPECT_NE(dlg.list()->textMatrix(r, 1).trimmed(), id);
    }
}

// The record columns and the log column have different limits. The diagnosis and the reason must
// be stored whole, while the log's remark is cut to fit and still written, so that a long text
// neither loses data nor makes the discharge fail.
TEST_F(DischargeSave, ADischargeWithLongTextsKeepsThemWholeAndStillWritesItsLogRow)
{
    const QString id = QStringLiteral("261122");
    readyForDischarge(id, 48);
    // A diagnosis just inside its column and a long reason: together the
    // log's remark is longer than the log's column.
    const QString dx = QStringLiteral("DX ") + QString(987, QLatin1Char('x'));
    // Ten characters and 230 more make a reason of 240. With the diagnosis that is 1230 characters
    // before the remark's own words are added.
    const QString reason = QStringLiteral("Financial ") + QString(230, QLatin1Char('r'));
    // Guards the test's own premise. If the log column grew or the texts were shortened, nothing
    // would be cut any more and the checks on the shortened remark would have no meaning, so the
    // test stops here instead.
    ASSERT_GT(stationlog::dischargeRemark(QStringLiteral("2"), dx, QStringLiteral("5"), reason, QString()).size(),
              stationlog::kRemarksLength);
    frmDischargeComm dlg;
    ASSERT_TRUE(open(dlg, id));
    choose(dlg, false, QStringLiteral("2"), QStringLiteral("5"));
    enter(dlg, dx, reason);
    queueDischargeAnswers();
    dlg.save();
    EXPECT_EQ(boxes.texts().last(), "Patient successfully discharged.");
    EXPECT_TRUE(discharged(id));
    EXPECT_EQ(historyText("FinalDiagnosis", id), dx);
    EXPECT_EQ(historyText("HAMAReason", id), reason);
    const QStringList log = logRemarks(id);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Discharged patient; Saved Result: 2;Saved Final Diagnosis: DX xxx")))
        << log.last().toStdString();
    // The cut is marked with dots and falls before the user's name. Cutting the finished remark at
    // its end instead would lose the name of the nurse who discharged the patient.
    EXPECT_TRUE(log.last().endsWith(QStringLiteral("...|CNURSE"))) << log.last().toStdString();
}

// Each row spoils one entry and leaves the others acceptable, so the single message shown can be
// traced to that entry. Nothing may be written, and the opened patient must stay, so that the
// nurse can correct the entry and save again.
TEST_F(DischargeSave, BadEntriesGetTheirMessageAndWriteNothing)
{
    setMember(QStringLiteral("261131"), false);
    // Turns on the rules for a transfer's reason and receiving hospital, which the last two rows
    // test.
    setSwitch(QStringLiteral("AskForReasonTransfer"), true);
    // The rows without a result or a disposition depend on this: choose() cannot uncheck an option
    // button, so a stored code would show up as a choice and the expected message would not
    // appear.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET ResultID = NULL, DispositionID = NULL WHERE IDNum = '261131'"));
    // The reason rows stand on either side of a limit: seven characters are too short, while eight
    // pass and let the check reach the hospital, where a single blank counts as empty. In the same
    // way a diagnosis made of nothing but line breaks counts as no diagnosis.
    struct Case {
        const char *what;
        const char *result, *disposition, *dx, *reason, *transferTo;
        // A shift of -1 is the first invalid second before admission, and 0 is the admission
        // moment itself, whose rows expect another message than the date's. The patient was
        // admitted 30 hours ago, so 40 * 3600 seconds lands ten hours after now.
        int dateShiftSeconds;  // from the admission moment
        const char *message;
    } cases[] = {
        {"date a second before admission", "2", "1", "PNEUMONIA", "", "", -1, "Invalid discharge date."},
        {"date after now", "2", "1", "PNEUMONIA", "", "", 40 * 3600, "Invalid discharge date."},
        {"line breaks only", "2", "1", "\r\n\r\n", "", "", 0, "Please enter FINAL DIAGNOSIS."},
        {"no result", "", "1", "PNEUMONIA", "", "", 0, "Please choose discharge result for the patient."},
        {"no disposition", "2", "", "PNEUMONIA", "", "", 0, "Please choose discharge disposition for the patient."},
        {"reason of 7", "2", "2", "PNEUMONIA", "1234567", "NEXWALD CITY HOSPITAL", 0,
         "Length of reason for transfer too short."},
        {"no transfer-to", "2", "2", "PNEUMONIA", "12345678", " ", 0, "Please provide where patient was transferred to."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        frmDischargeComm dlg;
        ASSERT_TRUE(open(dlg, QStringLiteral("261131")));
        // Takes the admission moment from the window's own two text fields, joined and parsed. The
        // shift then counts from the same moment the nurse sees, whatever precision those fields
        // keep.
        const QDateTime admitted = ::text::parseOldDateTime(
            child<QLineEdit>(dlg, QStringLiteral("txtADMDate"))->text() + QLatin1Char(' ')
            + child<QLineEdit>(dlg, QStringLiteral("txtADMTime"))->text());
        QDateTimeEdit *picker = child<QDateTimeEdit>(dlg, QStringLiteral("dtpDCR_0"));
        // The range has to be widened before the date is set. A QDateTimeEdit keeps its value
        // within its limits, so a date outside them would be moved back inside and the save would
        // never see the invalid one.
        picker->setDateTimeRange(admitted.addDays(-5), now().addDays(5));
        picker->setDateTime(admitted.addSecs(c.dateShiftSeconds));
        choose(dlg, false, QLatin1String(c.result), QLatin1String(c.disposition));
        enter(dlg, QLatin1String(c.dx), QLatin1String(c.reason), QLatin1String(c.transferTo));
        dlg.save();
        // One message and no more: the save stops at the first bad entry, before the warning and
        // the sign-in, neither of which has an answer queued here.
        EXPECT_EQ(boxes.texts(), QStringList{QLatin1String(c.message)});
        EXPECT_FALSE(discharged(QStringLiteral("261131")));
        EXPECT_EQ(dlg.openedAdmission(), "261131");  // the entry stays
    }
}

// First saves in the mode that records codes without discharging, then discharges two patients
// with the automatic billing date on. 261131 serves in both halves, which also shows that a
// save-only patient stays on the list and can be discharged later.
TEST_F(DischargeSave, SaveOnlyRecordsTheCodesAndTheBillingDateIsSetOnlyWhereEmpty)
{
    setMember(QStringLiteral("261131"), false);
    exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NurseResultDispositionOnly = 1"));
    // The settings are loaded again after the row is changed and before the next window is built,
    // so that the window works with the new mode.
    LoadSettingsFrom(wardDb());
    {
        frmDischargeComm dlg;
        ASSERT_TRUE(open(dlg, QStringLiteral("261131")));
        choose(dlg, false, QStringLiteral("3"), QStringLiteral("6"));
        enter(dlg, QStringLiteral("PNEUMONIA"));
        // Only the closing message needs an answer, since this mode asks for no confirmation. The
        // exact list of texts below would also show a warning if one appeared.
        boxes.queue(Answer::Ok);
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        dlg.save();
        EXPECT_EQ(boxes.texts(), QStringList{"Information successfully saved."});
        EXPECT_FALSE(discharged(QStringLiteral("261131")));
        EXPECT_EQ(patientText("ResultID", QStringLiteral("261131")), "3");
        EXPECT_EQ(patientText("DispositionID", QStringLiteral("261131")), "6");
        EXPECT_EQ(patientText("ReasonReferredTo", QStringLiteral("261131")), "");
        // The remark opens with the same words as for a real discharge although the patient is
        // still in place. To tell the two apart, look at DcrDate and not at the log.
        EXPECT_TRUE(logRemarks(QStringLiteral("261131")).last().startsWith(QStringLiteral("Discharged patient; ")));
    }
    exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NurseResultDispositionOnly = 0"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AutoBillingDate = 1"));
    LoadSettingsFrom(wardDb());
    // A fixed date that differs from the test's clock. If the save set the billing date regardless
    // of what is stored, this value would be replaced and the last check would fail.
    const QDateTime billed = db::clockReading(QDate(2026, 12, 1), QTime(9, 0));
    readyForDischarge(QStringLiteral("261120"), 48);
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IDNum = '261120'"), {billed});
    for (const char *id : {"261131", "261120"}) {
        frmDischargeComm dlg;
        ASSERT_TRUE(open(dlg, QLatin1String(id)));
        choose(dlg, false, QStringLiteral("2"), QStringLiteral("1"));
        enter(dlg, QStringLiteral("PNEUMONIA"));
        queueDischargeAnswers();
        dlg.save();
        ASSERT_TRUE(discharged(QLatin1String(id)));
    }
    // This patient had no billing date before the discharge, so the server time of the save is
    // filled in. The one below already had one and must keep it to the second.
    EXPECT_EQ(wardDb().open(QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tbPatient WHERE IDNum = '261131'"))
                  .dateTime(0),
              now());
    EXPECT_EQ(wardDb().open(QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tbPatient WHERE IDNum = '261120'"))
                  .dateTime(0),
              billed);
}

TEST_F(DischargeSave, AFailedWriteOrARefusedDischargeRollsEverythingBack)
{
    setMember(QStringLiteral("261131"), false);
    // Counted before the save, so that a log row written outside the transaction shows up as one
    // too many after the rollback.
    const int logRows = logRemarks(QStringLiteral("261131")).size();
    // The referral write fails: the discharge done before it is undone.
    conn().runNativeScript(QStringLiteral("CREATE TRIGGER fail_referral BEFORE UPDATE OF ReasonReferredTo ON "
                                          "PATIENT_DATA__tbPatient BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    {
        frmDischargeComm dlg;
        ASSERT_TRUE(open(dlg, QStringLiteral("261131")));
        choose(dlg, false, QStringLiteral("2"), QStringLiteral("1"));
        enter(dlg, QStringLiteral("NEW DIAGNOSIS"));
        queueDischargeAnswers();
        dlg.save();
        // The box must carry the database's own reason as well as the fixed closing sentence,
        // because the reason is what the support staff need to find the fault.
        EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("disk full"))) << boxes.last().text.toStdString();
        EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("Please notify your IT department.")));
        EXPECT_FALSE(discharged(QStringLiteral("261131")));
        // The seeded diagnosis is still there, so the history record went back together with the
        // patient record.
        EXPECT_EQ(historyText("FinalDiagnosis", QStringLiteral("261131")), "Crohn's disease");
        EXPECT_EQ(logRemarks(QStringLiteral("261131")).size(), logRows);
        // The patient stays open after a failed write, so the nurse's entry is not lost and can be
        // saved again.
        EXPECT_EQ(dlg.openedAdmission(), "261131");
        // A transaction left open on the ward's connection would swallow the statements that
        // follow and keep its locks, so a failure has to close it as well as undo it.
        EXPECT_FALSE(wardDb().inTransaction());
    }
    conn().runNativeScript(QStringLiteral("DROP TRIGGER fail_referral"));
}

// Another desktop discharges the opened patient: with the codes this window
// read, the component refuses; with codes of its own, the save finds the
// record changed. Either way nothing is written, the nurse is told, and the
// list is read again: the patient is no longer offered for discharge and
// the window is back at the list.
TEST_F(DischargeSave, APatientDischargedElsewhereIsNoLongerOfferedAfterTheRefusal)
{
    const QString id = QStringLiteral("261131");
    setMember(id, false);
    const int logRows = logRemarks(id).size();
    // With ownCodes false the other desktop leaves the result as it was, so the comparison of
    // codes finds no difference and the component turns the discharge down. With true it also
    // changes the result, and the save notices the changed record. The two ways give different
    // messages.
    const struct {
        const char *name;
        bool ownCodes;
        QString told;
    } cases[] = {
        {"the same codes", false, QStringLiteral("The patient could not be discharged.")},
        {"codes of its own", true, db::changedElsewhereText()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the discharge made in the pass before, because the patient must be on the list to
        // be opened again.
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL WHERE IDNum = ?"), {id});
        boxes.clear();
        frmDischargeComm dlg;
        ASSERT_TRUE(open(dlg, id));
        ASSERT_EQ(dlg.openedAdmission(), id);
        // Read after the row was opened and before the other desktop's change, so it is the same
        // value that the window now holds.
        const QString storedResult = patientText("ResultID", id);
        // For a changed result it picks a code that is certain to differ from the stored one: "3"
        // becomes "4" and anything else becomes "3". The change comes after the opening, which
        // makes the window's copy out of date.
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ?, ResultID = ? WHERE IDNum = ?"),
             {now().addSecs(-60), c.ownCodes ? (storedResult == QLatin1String("3") ? QStringLiteral("4") : QStringLiteral("3"))
                                              : storedResult,
              id});
        choose(dlg, false, QStringLiteral("2"), QStringLiteral("1"));
        enter(dlg, QStringLiteral("NEW DIAGNOSIS"));
        queueDischargeAnswers();
        dlg.save();
        EXPECT_EQ(boxes.last().text, c.told);
        EXPECT_EQ(boxes.last().icon, ui::Icon::Exclamation);
        EXPECT_EQ(historyText("FinalDiagnosis", id), "Crohn's disease");
        EXPECT_EQ(logRemarks(id).size(), logRows);
        // Back at the list, which no longer offers the patient.
        EXPECT_EQ(dlg.openedAdmission(), QString());
        // The entry page is disabled as well as left, so the nurse cannot go back to the entry of
        // a patient who is no longer open.
        EXPECT_FALSE(child<QTabWidget>(dlg, QStringLiteral("tabDcr"))->isTabEnabled(1));
        ui::FlexGrid *g = dlg.list();
        for (int r = 1; r < g->rows(); ++r)
            EXPECT_NE(g->textMatrix(r, 1).trimmed(), id);
    }
}

// Handed another desktop's connection, the save writes every row through it
// alone, in its one transaction. Neither connection waits for the other's
// lock, so a row written on the program's own connection (the patient
// component's discharge, the log row) would fail at once or stand apart
// from the save: a failure after the discharge would leave the patient
// discharged.
TEST_F(DischargeSave, ADischargeThroughAnotherConnectionWritesEveryRowInItsOneTransaction)
{
    auto other = database().openAnother();
    other->setBusyTimeout(0);
    // The busy timeout belongs to the demo connection and not to the general interface, hence the
    // cast. The reference form throws if the ward's connection is of another type, so the test
    // cannot run on without the setting.
    dynamic_cast<db::DemoConnection &>(wardDb()).setBusyTimeout(0);
    // Builds an entry as the window would, without a window. The record as stored is read into
    // shown at the moment of the call; the save compares it with the database to notice another
    // desktop's change, so an entry has to be built just before it is used.
    const auto entryFor = [this](const QString &id) {
        discharge::DischargeEntry e;
        e.shown = discharge::dischargeRecordOf(wardDb(), id);
        e.admissionId = id;
        e.room = QStringLiteral("320-3");
        e.doctorCode = QStringLiteral("D001");
        e.dischargeDate = now().addSecs(-600);
        e.finalDiagnosis = QStringLiteral("UPPER GI BLEEDING, RESOLVED");
        e.resultCode = QStringLiteral("2");
        e.dispositionCode = QStringLiteral("1");
        return e;
    };
    const QString id = QStringLiteral("261131");
    // Loads the admission into the patient component, whose Admission() is handed to the save
    // next. It has to be called again for the second patient, or the save would be given the first
    // one's admission.
    ASSERT_TRUE(component().ValidateAdmission(id));
    EXPECT_EQ(discharge::saveDischarge(*other, &component().Admission(), entryFor(id), discharge::SaveMode::Discharge,
                                       true, QStringLiteral("CNURSE"), QStringLiteral("NWX")),
              discharge::SaveOutcome::Discharged);
    // The save began and ended its transaction on the connection it was given; nothing is left for
    // the caller to commit.
    EXPECT_FALSE(other->inTransaction());
    EXPECT_TRUE(discharged(id));
    EXPECT_EQ(patientText("DischargedBy", id), "CNURSE");
    // The billing date is the server's time, while the entry's discharge date is 600 seconds
    // earlier. The two differ on purpose, so a save that stored one in place of the other would be
    // noticed.
    EXPECT_EQ(wardDb().open(QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {id})
                  .dateTime(0),
              now());
    EXPECT_EQ(historyText("FinalDiagnosis", id), "UPPER GI BLEEDING, RESOLVED");
    const QStringList log = logRemarks(id);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Discharged patient; Saved Result: 2;"))) << log.last().toStdString();
    EXPECT_TRUE(log.last().endsWith(QStringLiteral("|CNURSE")));
    // The component shows the discharge it recorded.
    EXPECT_EQ(component().Admission().DischargeDate(), now().addSecs(-600));

    // A write after the discharge fails: the discharge goes with it.
    const QString second = QStringLiteral("261132");
    const qsizetype logRows = logRemarks(second).size();
    // The trigger is SQLite's own language and names the table PATIENT_DATA__tbPatient, the form
    // that the database underneath uses for PATIENT_DATA..tbPatient. RAISE(ABORT) makes any update
    // of ReasonReferredTo fail with the given text, whichever connection sends it.
    conn().runNativeScript(QStringLiteral("CREATE TRIGGER fail_referral BEFORE UPDATE OF ReasonReferredTo ON "
                                          "PATIENT_DATA__tbPatient BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    ASSERT_TRUE(component().ValidateAdmission(second));
    // Below the window a failed write reaches the caller as an exception, after the rollback.
    // Turning it into a message box is the window's part, which the earlier rollback test covers.
    EXPECT_THROW(discharge::saveDischarge(*other, &component().Admission(), entryFor(second),
                                          discharge::SaveMode::Discharge, false, QStringLiteral("CNURSE"),
                                          QStringLiteral("NWX")),
                 db::DbError);
    EXPECT_FALSE(other->inTransaction());
    EXPECT_FALSE(discharged(second));
    EXPECT_NE(historyText("FinalDiagnosis", second), "UPPER GI BLEEDING, RESOLVED");
    EXPECT_EQ(logRemarks(second).size(), logRows);
}

// Another desktop corrects the final diagnosis after this window opened the
// patient, its save landing at the latest moment before this save takes its
// hold. In either mode the save writes nothing over it (no diagnosis, no
// codes, no discharge), says so once and shows the patient as stored now;
// the nurse's next save, over what is now shown, goes through.
TEST_F(DischargeSave, AnotherDesktopsCorrectionIsNeverWrittenOver)
{
    const QString id = QStringLiteral("261131");
    setMember(id, false);
    auto other = database().openAnother();
    // Save-only comes first because it leaves the patient on the list. The discharge turn ends
    // with the patient discharged, so nothing could be opened after it.
    for (const bool saveOnly : {true, false}) {
        SCOPED_TRACE(saveOnly ? "save only" : "discharge");
        boxes.clear();
        // Sets the text the window is to open on, since the turn before left the other desktop's
        // diagnosis in the record. The doubled apostrophe is SQL's way of writing one inside a
        // quoted text.
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'Crohn''s disease' WHERE IDNum = ?"),
             {id});
        exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NurseResultDispositionOnly = ?"), {saveOnly ? 1 : 0});
        LoadSettingsFrom(wardDb());
        // Joins both codes into one text such as "2/1", so a single comparison after the refusal
        // shows that neither was written.
        const QString codesBefore = patientText("ResultID", id) + QLatin1Char('/') + patientText("DispositionID", id);
        frmDischargeComm dlg;
        ASSERT_TRUE(open(dlg, id));
        auto *diagnosis = child<QPlainTextEdit>(dlg, QStringLiteral("txtFinalDiagnosis"));
        ASSERT_EQ(diagnosis->toPlainText(), "Crohn's disease");
        choose(dlg, false, QStringLiteral("2"), QStringLiteral("1"));
        // Stays as it is if the hook never runs, so the check of held further down fails when the
        // save takes no lock at all.
        QString held = QStringLiteral("(no hold)");
        // Runs on the ward's connection just before the lock is taken. The window has read the
        // diagnosis by then and the save does not hold the admission yet, so the second connection
        // can still write. A save that compared the record before locking and not after would miss
        // this change.
        wardDb().setBeforeLockHook([&](const QString &resource) {
            held = resource;
            other->execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = "
                                          "'ULCERATIVE COLITIS' WHERE IDNum = ?"),
                           {id});
        });
        if (saveOnly)
            queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        else
            queueDischargeAnswers();
        dlg.save();
        // Removes the hook before the second save, which must meet no further change. The hook
        // also refers to variables of this turn of the loop, so it must not outlive them.
        wardDb().setBeforeLockHook({});
        EXPECT_EQ(held, db::Hold::admission(id).resource);
        EXPECT_EQ(historyText("FinalDiagnosis", id), "ULCERATIVE COLITIS");
        EXPECT_EQ(patientText("ResultID", id) + QLatin1Char('/') + patientText("DispositionID", id), codesBefore);
        EXPECT_FALSE(discharged(id));
        EXPECT_EQ(boxes.texts().count(db::changedElsewhereText()), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
        // The same text box as before now shows the other desktop's diagnosis: the refusal has
        // loaded the stored record into the open window.
        EXPECT_EQ(diagnosis->toPlainText(), "ULCERATIVE COLITIS");
        EXPECT_EQ(dlg.openedAdmission(), id);

        // The codes are chosen again because the reload has put the stored ones back. The
        // diagnosis is left alone, so the second save writes back the text the other desktop
        // entered.
        choose(dlg, false, QStringLiteral("2"), QStringLiteral("1"));
        boxes.clear();
        if (saveOnly) {
            boxes.queue(Answer::Ok);
            queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        } else {
            queueDischargeAnswers();
        }
        dlg.save();
        EXPECT_EQ(boxes.texts().count(db::changedElsewhereText()), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(historyText("FinalDiagnosis", id), "ULCERATIVE COLITIS");
        EXPECT_EQ(patientText("ResultID", id), "2");
        // Expects a discharge date in the discharge turn and none in the save-only turn, although
        // the codes are stored in both.
        EXPECT_EQ(discharged(id), !saveOnly);
    }
}

// The discharge and billing dates are what other saves of the stay decide
// from: the save holds the admission, in both modes.
TEST_F(DischargeSave, TheSaveHoldsTheAdmission)
{
    const QString id = QStringLiteral("261131");
    ASSERT_TRUE(component().ValidateAdmission(id));
    // The entry is filled once and used for both modes; shown is the one field that must be fresh
    // for each save.
    discharge::DischargeEntry e;
    e.admissionId = id;
    e.room = QStringLiteral("320-3");
    e.doctorCode = QStringLiteral("D001");
    e.dischargeDate = now().addSecs(-600);
    e.finalDiagnosis = QStringLiteral("UPPER GI BLEEDING, RESOLVED");
    e.resultCode = QStringLiteral("2");
    e.dispositionCode = QStringLiteral("1");
    for (const discharge::SaveMode mode : {discharge::SaveMode::SaveOnly, discharge::SaveMode::Discharge}) {
        SCOPED_TRACE(int(mode));
        QString held = QStringLiteral("(no lock taken)");
        // Read again in each turn because the first save changes the codes and the diagnosis. With
        // the earlier reading the second save would find a difference and take its own predecessor
        // for another desktop.
        e.shown = discharge::dischargeRecordOf(wardDb(), id);
        wardDb().setBeforeLockHook([&held](const QString &resource) { held = resource; });
        discharge::saveDischarge(wardDb(), &component().Admission(), e, mode, true, QStringLiteral("CNURSE"),
                                 QStringLiteral("NWX"));
        // The name of the lock must be the admission's own, since two saves keep each other out
        // only when both ask for the same resource.
        EXPECT_EQ(held, db::Hold::admission(id).resource);
    }
    EXPECT_TRUE(discharged(id));
}

// An admission without its history record (the admitting program makes it)
// has nowhere to keep the final diagnosis: the save refuses before writing
// anything, says why, and keeps what the nurse entered.
TEST_F(DischargeSave, AnAdmissionWithoutAHistoryRecordIsNeitherDischargedNorReportedSaved)
{
    const QString id = QStringLiteral("261123");
    // The premise of the test: the seeded admission has no history row. If the seed gained one,
    // the saves below would go through and prove nothing.
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"), {id}), 0);
    setMember(id, false);
    readyForDischarge(id, 48);
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET ResultID = NULL, DispositionID = NULL WHERE IDNum = ?"), {id});
    // Both modes use the same patient with nothing restored in between, which works because a
    // refused save leaves no trace.
    for (const bool saveOnly : {false, true}) {
        SCOPED_TRACE(saveOnly ? "save only" : "discharge");
        exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NurseResultDispositionOnly = ?"), {saveOnly ? 1 : 0});
        LoadSettingsFrom(wardDb());
        boxes.clear();
        frmDischargeComm dlg;
        ASSERT_TRUE(open(dlg, id));
        choose(dlg, false, QStringLiteral("2"), QStringLiteral("5"));
        enter(dlg, QStringLiteral("CELLULITIS, LEFT LEG"), QStringLiteral("Family will care for him at home"));
        if (saveOnly) {
            boxes.queue(Answer::Ok);
            queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        } else {
            queueDischargeAnswers();
        }
        dlg.save();
        // The text depends on the admission and on the mode, so the nurse learns which patient is
        // meant and what was not done. Asking the same function for it keeps the wording in one
        // place; the check that it contains the number stops an unspecific text from passing.
        const QString expected = discharge::noHistoryMessage(
            id, saveOnly ? discharge::SaveMode::SaveOnly : discharge::SaveMode::Discharge);
        EXPECT_EQ(boxes.last().text, expected);
        EXPECT_TRUE(expected.contains(id));
        EXPECT_EQ(boxes.last().icon, ui::Icon::Exclamation);
        // The absence of both success messages matters as much as the refusal: an update that
        // touches no row is not an error in SQL, so a save that did not look would report success.
        EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Patient successfully discharged.")));
        EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Information successfully saved.")));
        EXPECT_FALSE(discharged(id));
        EXPECT_EQ(patientText("ResultID", id), "");
        EXPECT_EQ(patientText("DispositionID", id), "");
        EXPECT_TRUE(logRemarks(id).isEmpty());
        EXPECT_EQ(dlg.openedAdmission(), id);  // the entry stays
        EXPECT_EQ(child<QPlainTextEdit>(dlg, QStringLiteral("txtFinalDiagnosis"))->toPlainText(), "CELLULITIS, LEFT LEG");
        EXPECT_FALSE(wardDb().inTransaction());
    }
}

// Goes through the three outcomes of F2 in one window: sign-in cancelled, signed in but answered
// No, and answered Yes. The log row depends on the sign-in alone, and in none of the three does
// the override stay set.
TEST_F(DischargeSave, F2LogsTheOverrideWhetherOrNotTheNurseSignsIn)
{
    frmDischargeComm dlg;
    // No row opened, sign-in cancelled: a DENIED row with no user.
    queueSignInCancelled();
    QTest::keyClick(&dlg, Qt::Key_F2);
    EXPECT_FALSE(dlg.overrideSet());
    // With no row opened the log row has no admission either, so it is looked up with an empty
    // number. The remark ends right after the bar, where the user would stand.
    EXPECT_EQ(logRemarks(QString()), QStringList{"ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: DENIED|"});
    EXPECT_EQ(boxes.count(), 0);

    ASSERT_TRUE(open(dlg, QStringLiteral("261132")));
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    // The nurse signs in and then says No to the message. The log still reads ALLOWED, because it
    // records the sign-in and not the answer; the override itself is not set.
    boxes.queue(Answer::No);
    QTest::keyClick(&dlg, Qt::Key_F2);
    EXPECT_FALSE(dlg.overrideSet());
    EXPECT_EQ(boxes.last().title, "Important Message");
    EXPECT_EQ(boxes.last().defaultButton, 1);
    EXPECT_EQ(logRemarks(QStringLiteral("261132")).last(),
              "ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ALLOWED|CNURSE");

    // Any key afterwards clears an override.
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    boxes.queue(Answer::Yes);
    child<QPlainTextEdit>(dlg, QStringLiteral("txtFinalDiagnosis"))->clear();
    QTest::keyClick(&dlg, Qt::Key_F2);  // the save stops at the empty diagnosis
    EXPECT_FALSE(dlg.overrideSet());
    EXPECT_FALSE(discharged(QStringLiteral("261132")));
}

// In list mode the texts are typed freely and must match a row of the table. One that does not
// match is reported by its look-up and then again as the reason for refusing the save, hence the
// same message twice.
TEST_F(DischargeSave, TableChoicesThatMatchNoRowAreRefusedTwice)
{
    setMember(QStringLiteral("261131"), false);
    useTableChoices(true);
    frmDischargeComm dlg;
    ASSERT_TRUE(open(dlg, QStringLiteral("261131")));
    // On opening, the stored codes are shown as the texts of their table rows.
    EXPECT_EQ(child<QComboBox>(dlg, QStringLiteral("cboResult"))->currentText(), "Improved");
    EXPECT_EQ(child<QComboBox>(dlg, QStringLiteral("cboDisposition"))->currentText(), "Transferred");
    EXPECT_EQ(child<QComboBox>(dlg, QStringLiteral("cboResult"))->count(), 5);  // the inactive one is left out
    // Starts with a valid text and adds a quote and comment marks. The whole text has to match a
    // row, so neither the good beginning nor the SQL characters may lead to a hit.
    child<QComboBox>(dlg, QStringLiteral("cboResult"))->setEditText(QStringLiteral("Improved'; --"));
    enter(dlg, QStringLiteral("PNEUMONIA"));
    boxes.clear();
    dlg.save();
    EXPECT_EQ(boxes.texts(), (QStringList{"Invalid selection for RESULT.", "Invalid selection for RESULT."}));
    EXPECT_FALSE(discharged(QStringLiteral("261131")));
    // An empty text is not looked up at all, so there is no look-up message and a single box
    // appears.
    child<QComboBox>(dlg, QStringLiteral("cboResult"))->setEditText(QString());
    boxes.clear();
    dlg.save();
    EXPECT_EQ(boxes.texts(), QStringList{"Please provide RESULT and DISPOSITION."});
}

} // namespace

// Calls the check behind the window as a plain function, with no fixture. Every case starts from
// the same acceptable form, applies one change and compares the refusal, the look-up messages, the
// focus and the order in which the look-ups were asked, which shows what the check decides without
// going to the database.
TEST(DischargeChecks, TheSavesRefusalIsAFunctionOfTheFormTheSettingsAndTheLookups)
{
    // The admission lies 97.5 hours before the server time, so the base form's discharge date is
    // valid. The dates do not decide the stay rule here: its answer comes from the stayed field
    // through a look-up.
    const QDateTime admitted = db::clockReading(QDate(2026, 12, 10), QTime(8, 0));
    const QDateTime serverNow = db::clockReading(QDate(2026, 12, 14), QTime(9, 30));
    struct Case {
        const char *name;
        std::function<void(discharge::DischargeForm &, discharge::DischargeCheckSettings &)> change;
        bool insured;
        bool stayed;
        const char *refusal;          // empty: none
        const char *lookupMessages;   // joined by "|"
        // One letter for each call, in calling order. "RD" means that both texts were looked up
        // even when the first failed, "IS" that the stay was asked for after the patient proved
        // insured, and "I" that for an uninsured one it was not. An empty text means that the case
        // was decided without a look-up.
        const char *asked;            // the look-ups asked: Result, Disposition, Insured, Stayed
        bool stayRulePassed;
        discharge::Refusal::Focus focus = discharge::Refusal::Focus::None;
    };
    // Makes a change that switches the form to the lists with the two given texts. The copied
    // pointers refer to string literals, which live as long as the program, so the lambda may be
    // run after this call has returned.
    const auto tables = [](const char *result, const char *disposition) {
        return [=](discharge::DischargeForm &f, discharge::DischargeCheckSettings &) {
            f.fromTables = true;
            f.resultText = QString::fromLatin1(result);
            f.dispositionText = QString::fromLatin1(disposition);
        };
    };
    const Case cases[] = {
        {"a blank list text", tables("Improved", " "), true, false, "Please provide RESULT and DISPOSITION.", "", "",
         false},
        {"two unknown list texts", tables("Better", "Elsewhere"), true, false, "Invalid selection for RESULT.",
         "Invalid selection for RESULT.|Invalid selection for DISPOSITION.", "RD", false},
        {"an unknown disposition text", tables("Improved", "Elsewhere"), true, false,
         "Invalid selection for DISPOSITION.", "Invalid selection for DISPOSITION.", "RD", false},
        {"an insured stay under a day", [](auto &, auto &) {}, true, false,
         "PhilHealth requires a 24 hour hospital stay: you may not proceed until the time has expired.", "", "IS",
         false},
        {"an uninsured stay under a day", [](auto &, auto &) {}, false, false, "", "", "I", true},
        {"a transfer from the lists is exempt and needs its reason",
         [](auto &f, auto &s) {
             f.fromTables = true;
             f.resultText = QStringLiteral("Improved");
             f.dispositionText = QStringLiteral("Transferred");
             s.askForReasonTransfer = true;
         },
         true, false, "Please provide reason for transfer.", "", "RD", true, discharge::Refusal::Focus::ReasonPanel},
        {"the override skips the stay rule, not the date",
         [](auto &f, auto &) {
             // The discharge date is one second before the admission at 8:00:00. The override
             // lifts the stay rule without asking a look-up, and the date check still refuses.
             f.shortStayOverride = true;
             f.dischargeDate = db::clockReading(QDate(2026, 12, 10), QTime(7, 59, 59));
         },
         true, false, "Invalid discharge date.", "", "", true},
        {"saving only skips the date",
         [](auto &f, auto &s) {
             // An invalid QDateTime passes in this mode, since no discharge date is going to be
             // stored. The diagnosis is still required, and a lone line break does not count as
             // one.
             s.saveOnly = true;
             s.phicOneDay = false;
             f.dischargeDate = QDateTime();
             f.finalDiagnosis = QStringLiteral("\r\n");
         },
         true, false, "Please enter FINAL DIAGNOSIS.", "", "", true, discharge::Refusal::Focus::FinalDiagnosis},
        {"no result chosen",
         [](auto &f, auto &s) {
             // Without this the insured patient with a stay too short would be refused by the stay
             // rule, and the message about the result would not be reached.
             s.phicOneDay = false;
             f.resultChoice.clear();
         },
         true, false, "Please choose discharge result for the patient.", "", "", true},
        {"a died result is exempt",
         [](auto &f, auto &) { f.resultChoice = QStringLiteral("4"); }, true, false, "", "", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The base form passes every check except the stay rule, which depends on the case. A
        // discharge at exactly the server time is accepted, as the uninsured case shows.
        discharge::DischargeForm form;
        form.resultChoice = QStringLiteral("2");
        form.dispositionChoice = QStringLiteral("1");
        form.dischargeDate = serverNow;
        form.finalDiagnosis = QStringLiteral("PNEUMONIA");
        discharge::DischargeCheckSettings settings;
        settings.phicOneDay = true;
        settings.admissionDate = admitted;
        settings.serverNow = serverNow;
        // Applied after all the defaults, so that a case can replace any of them; set earlier, its
        // change would be overwritten.
        c.change(form, settings);
        QString asked;
        // The four look-ups stand in the order result, disposition, insured, stayed. Each adds its
        // letter to asked before it answers. The first two know one text each, give it the code
        // "2" and return an empty text for anything else, which the check takes as not found.
        const discharge::DischargeLookups lookups{
            [&asked](const QString &text) {
                asked += QLatin1Char('R');
                return text == QLatin1String("Improved") ? QStringLiteral("2") : QString();
            },
            [&asked](const QString &text) {
                asked += QLatin1Char('D');
                return text == QLatin1String("Transferred") ? QStringLiteral("2") : QString();
            },
            [&asked, &c] {
                asked += QLatin1Char('I');
                return c.insured;
            },
            [&asked, &c] {
                asked += QLatin1Char('S');
                return c.stayed;
            }};
        const discharge::DischargeCheck check = discharge::checkDischarge(form, settings, lookups);
        EXPECT_EQ(check.refusal ? check.refusal->text : QString(), QLatin1String(c.refusal));
        QStringList shown;
        for (const discharge::Refusal &m : check.lookupMessages)
            shown << m.text;
        EXPECT_EQ(shown.join(QLatin1Char('|')), QLatin1String(c.lookupMessages));
        EXPECT_EQ(asked, QLatin1String(c.asked));
        EXPECT_EQ(check.stayRulePassed, c.stayRulePassed);
        // The focus has a meaning only with a refusal. Without one, the codes must have been
        // accepted for the save to use.
        if (check.refusal)
            EXPECT_EQ(check.refusal->focus, c.focus);
        else
            EXPECT_TRUE(check.codesAccepted);
    }
}

namespace {

// The emergency-room visit 45002B, kept on the ward (tbOutPatient), whose
// final discharge order billing has processed.
class VisitDischarge : public DischargeSave {
protected:
    static QString visit() { return QStringLiteral("45002B"); }
    void SetUp() override
    {
        // The base fixture signs the nurse in and sets the clock first. The visit is then made
        // uninsured, so that the stay rule does not interfere; the one test about that rule makes
        // it insured again. The admission date goes 30 hours back in tbOutPatient, the visit's own
        // table.
        DischargeSave::SetUp();
        setMember(visit(), false);
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET AdmDate = ? WHERE IDNum = ?"),
             {now().addSecs(-3600 * 30), visit()});
    }
    // Replaces the visit's discharge notice, so that exactly one with the given status stands. The
    // tests use "F" for an order that was sent and "P" for one that billing has processed; the
    // visit is listed with the second and not with the first.
    void orderProcessed(const char *status)
    {
        exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {visit()});
        exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                            "VALUES (?, ?, 'CNURSE', ?)"),
             {visit(), now().addSecs(-3600), QString::fromLatin1(status)});
    }
    // Returns 0 when the admission is not listed. That value cannot be mistaken for a hit, because
    // the search starts at row 1.
    static int rowOf(frmDischargeComm &dlg, const QString &admissionId)
    {
        for (int r = 1; r < dlg.list()->rows(); ++r)
            if (dlg.list()->textMatrix(r, 1).trimmed() == admissionId)
                return r;
        return 0;
    }
    // The statement must contain exactly one placeholder, which receives the visit's number.
    QString visitRow(const char *sql) { return text(QLatin1String(sql), {visit()}); }
};

} // namespace

// A visit the ward keeps is one of its patients: once billing has processed
// its order it is on the discharge list, and its discharge from there
// writes the visit's own rows.
TEST_F(VisitDischarge, IsListedOnceProcessedAndItsDischargeWritesTheVisitsRows)
{
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AutoBillingDate = 1"));
    LoadSettingsFrom(wardDb());
    orderProcessed("F");
    {
        // Each status gets a new window, since the list it offers is the one read when the window
        // is built.
        frmDischargeComm dlg;
        EXPECT_EQ(rowOf(dlg, visit()), 0) << "sent, not yet processed by billing";
    }
    orderProcessed("P");
    frmDischargeComm dlg;
    const int row = rowOf(dlg, visit());
    ASSERT_GT(row, 0);
    EXPECT_EQ(dlg.list()->textMatrix(row, 2).trimmed(), "104261");
    EXPECT_EQ(dlg.list()->textMatrix(row, 7).trimmed(), "ER-2");
    EXPECT_EQ(dlg.list()->textMatrix(row, 8).trimmed(), "D003");
    ASSERT_TRUE(open(dlg, visit()));
    EXPECT_EQ(dlg.openedAdmission(), visit());
    choose(dlg, false, QStringLiteral("2"), QStringLiteral("1"));
    enter(dlg, QStringLiteral("DENGUE FEVER WITHOUT WARNING SIGNS"));
    queueDischargeAnswers();
    dlg.save();
    EXPECT_EQ(boxes.texts().last(), "Patient successfully discharged.");
    // The test sets no date in the window, so the stored discharge date is the one the window
    // offered, the pinned server time.
    EXPECT_EQ(wardDb().open(QStringLiteral("SELECT DcrDate FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?"), {visit()})
                  .dateTime(0),
              now());
    EXPECT_EQ(wardDb().open(QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?"), {visit()})
                  .dateTime(0),
              now());
    EXPECT_EQ(visitRow("SELECT FinalDiagnosis FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = ?"),
              "DENGUE FEVER WITHOUT WARNING SIGNS");
    // The visit must not appear in the admissions' table: its discharge changes its own row and
    // does not create a second one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {visit()}), 0);
    ASSERT_FALSE(logRemarks(visit()).isEmpty());
    EXPECT_TRUE(logRemarks(visit()).last().startsWith(QStringLiteral("Discharged patient; Saved Result: 2;")));
    EXPECT_EQ(rowOf(dlg, visit()), 0) << "discharged, no longer listed";
}

// The 24-hour rule of an insured patient counts a visit's stay as it counts
// an admission's.
TEST_F(VisitDischarge, TheStayRuleCountsTheVisitsHours)
{
    exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET PHICOneDay = 1"));
    LoadSettingsFrom(wardDb());
    setMember(visit(), true);
    orderProcessed("P");
    // The short stay comes first. Its save is refused and leaves the visit on the list for the
    // turn with 30 hours; the other way round the visit would already be discharged when the short
    // stay is tried.
    for (const int hours : {8, 30}) {
        SCOPED_TRACE(hours);
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET AdmDate = ? WHERE IDNum = ?"),
             {now().addSecs(-3600 * hours), visit()});
        boxes.clear();
        frmDischargeComm dlg;
        ASSERT_TRUE(open(dlg, visit()));
        choose(dlg, false, QStringLiteral("2"), QStringLiteral("1"));
        enter(dlg, QStringLiteral("DENGUE FEVER"));
        // Answers are queued only where the save gets as far as asking. The refused save stops
        // earlier and would leave them for the next turn.
        if (hours >= 24)
            queueDischargeAnswers();
        dlg.save();
        EXPECT_EQ(boxes.texts().last(), hours < 24 ? kStayMessage : QStringLiteral("Patient successfully discharged."));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ? "
                                        "AND DcrDate IS NOT NULL"),
                         {visit()}),
                  hours < 24 ? 0 : 1);
    }
}

// A visit kept on the ward is discharged as an admission is: its result,
// disposition, discharging nurse and reasons are kept in its own record and
// history, in both modes, and a disposition without a reason empties the
// reasons stored before. The admission, saved the same way into its own
// record, is the control.
TEST_F(VisitDischarge, KeepsItsCodesNurseAndReasonsInItsOwnRecordAsAnAdmissionDoes)
{
    // With both switches on, the rows for a transfer and for leaving against advice must give
    // their reasons, and the test can follow each of them to its column.
    setSwitch(QStringLiteral("AskForReasonTransfer"), true);
    setSwitch(QStringLiteral("AskForHAMADetails"), true);
    const struct Stay {
        const char *id, *record, *history;
    } stays[] = {
        {"45002B", "PATIENT_DATA..tbOutPatient", "PATIENT_DATA..tbOutpatientHistory"},
        {"261120", "PATIENT_DATA..tbPatient", "PATIENT_DATA..tbPatientHistory"},
    };
    const struct Case {
        // The expected text is read from left to right. "D|3|2|CNURSE|For cardiac
        // catheterization|NEXWALD HEART INSTITUTE|H005|" is a discharged patient with result 3 and
        // disposition 2, and its empty end means no HAMA reason. The save-only rows begin with an
        // empty part and have none for the nurse, because neither the date nor the discharging
        // nurse is recorded in that mode.
        const char *what;
        bool saveOnly;
        const char *result, *disposition, *reason, *transferTo;
        // Discharged ('D' or empty), then ResultID, DispositionID,
        // DischargedBy, ReasonReferredTo, ReferredTo, HospID and HAMAReason.
        const char *stored;
    } cases[] = {
        {"died, autopsied", false, "4", "4", "", "", "D|4|4|CNURSE||||"},
        {"improved, discharged", false, "2", "1", "", "", "D|2|1|CNURSE||||"},
        {"against advice", false, "2", "5", "Financial reasons; family's care", "",
         "D|2|5|CNURSE||||Financial reasons; family's care"},
        {"transferred", false, "3", "2", "For cardiac catheterization", "NEXWALD HEART INSTITUTE",
         "D|3|2|CNURSE|For cardiac catheterization|NEXWALD HEART INSTITUTE|H005|"},
        {"saved only", true, "3", "6", "", "", "|3|6|||||"},
        {"saved only, transferred", true, "2", "2", "For dialysis", "ST. LUKE'S 'ANNEX'",
         "|2|2||For dialysis|ST. LUKE'S 'ANNEX'||"},
    };
    for (const Stay &stay : stays) {
        const QString id = QLatin1String(stay.id);
        const QString record = QLatin1String(stay.record), history = QLatin1String(stay.history);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(stay.id) + ": " + c.what);
            // The stay as a save finds it: not discharged, with another
            // patient's kind of reasons left from an earlier entry.
            exec(QStringLiteral("UPDATE %1 SET DcrDate = NULL, ResultID = NULL, DispositionID = NULL, DischargedBy = NULL, "
                                "ReasonReferredTo = 'Old reason', ReferredTo = 'OLD HOSPITAL', HospID = 'H001' "
                                "WHERE IDNum = ?")
                     .arg(record),
                 {id});
            // An old reason is planted here and in the referral columns, so that an expected empty
            // part proves that the save cleared it; on an empty record the same result would prove
            // nothing.
            exec(QStringLiteral("UPDATE %1 SET HAMAReason = 'Old HAMA reason' WHERE IDNum = ?").arg(history), {id});
            // Removes the notice left from the previous case before the stay is made ready again,
            // so that notices do not pile up from case to case.
            exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {id});
            readyForDischarge(id, 48);
            // Written by table name, because the stay under test may be a visit. Forty-eight hours
            // keep the stay rule out of these cases.
            exec(QStringLiteral("UPDATE %1 SET AdmDate = ? WHERE IDNum = ?").arg(record), {now().addSecs(-3600 * 48), id});
            exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NurseResultDispositionOnly = ?"),
                 {c.saveOnly ? 1 : 0});
            LoadSettingsFrom(wardDb());
            boxes.clear();
            frmDischargeComm dlg;
            ASSERT_TRUE(open(dlg, id));
            choose(dlg, false, QLatin1String(c.result), QLatin1String(c.disposition));
            enter(dlg, QStringLiteral("DENGUE FEVER WITH WARNING SIGNS"), QLatin1String(c.reason),
                  QLatin1String(c.transferTo));
            if (c.saveOnly) {
                boxes.queue(Answer::Ok);
                queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            } else {
                queueDischargeAnswers();
            }
            dlg.save();
            ASSERT_FALSE(boxes.texts().isEmpty());
            EXPECT_EQ(boxes.texts().last(), c.saveOnly ? QStringLiteral("Information successfully saved.")
                                                       : QStringLiteral("Patient successfully discharged."));
            // Reads all eight values in one text, so a failure shows the whole record at once.
            // Each value goes through ISNULL because adding a NULL would make the whole text NULL.
            // The inner join gives no row if the history record is not there, which also fails the
            // comparison.
            EXPECT_EQ(text(QStringLiteral("SELECT CASE WHEN P.DcrDate IS NULL THEN '' ELSE 'D' END + '|' + "
                                          "ISNULL(P.ResultID, '') + '|' + ISNULL(P.DispositionID, '') + '|' + "
                                          "ISNULL(P.DischargedBy, '') + '|' + ISNULL(P.ReasonReferredTo, '') + '|' + "
                                          "ISNULL(P.ReferredTo, '') + '|' + ISNULL(P.HospID, '') + '|' + "
                                          "ISNULL(H.HAMAReason, '') FROM %1 P INNER JOIN %2 H ON H.IDNum = P.IDNum "
                                          "WHERE P.IDNum = ?")
                               .arg(record, history),
                           {id}),
                      QLatin1String(c.stored));
            EXPECT_EQ(text(QStringLiteral("SELECT FinalDiagnosis FROM %1 WHERE IDNum = ?").arg(history), {id}),
                      "DENGUE FEVER WITH WARNING SIGNS");
            ASSERT_FALSE(logRemarks(id).isEmpty());
            EXPECT_TRUE(logRemarks(id).last().startsWith(QStringLiteral("Discharged patient; Saved Result: ")
                                                         + QLatin1String(c.result)));
        }
    }
}

// A visit's row opened again (the save-only mode keeps it on the list)
// shows what was stored for it: its result and disposition, in either kind
// of choice, and the reason and receiving hospital of its disposition.
TEST_F(VisitDischarge, OpenedAgainItShowsItsStoredCodesAndReasons)
{
    orderProcessed("P");
    exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NurseResultDispositionOnly = 1"));
    LoadSettingsFrom(wardDb());
    // In the order of the codes, so code 4 is at index 3, "Died". They repeat the lists used by
    // choose() and must be changed together with them.
    static const QStringList results = {"Recovered", "Improved", "Unimproved", "Died", "Diagnosis Only"};
    static const QStringList dispositions = {"Discharged", "Transferred", "Absconded", "Autopsied", "DAMA/HAMA", "HPR"};
    // The second row enters the hospital in small letters and expects capitals back: the name was
    // found regardless of case and is shown as the catalogue has it. The third is not in the
    // catalogue and comes back as it was typed.
    const struct Case {
        const char *result, *disposition, *reason, *transferTo;
        const char *shownTransferTo;  // the catalogue's name where the hospital is found
    } cases[] = {
        {"4", "4", "", "", ""},
        {"3", "2", "For cardiac catheterization", "nexwald heart institute", "NEXWALD HEART INSTITUTE"},
        {"2", "2", "For dialysis", "ST. LUKE'S ANNEX", "ST. LUKE'S ANNEX"},
        {"2", "5", "Financial reasons; family's care", "", ""},
    };
    for (const bool fromTables : {false, true}) {
        useTableChoices(fromTables);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(fromTables ? "tables " : "options ") + c.result + "/" + c.disposition);
            {
                // The first window saves and is destroyed before the second is built, so what the
                // second shows can have come only from the database.
                frmDischargeComm dlg;
                ASSERT_TRUE(open(dlg, visit()));
                choose(dlg, fromTables, QLatin1String(c.result), QLatin1String(c.disposition));
                enter(dlg, QStringLiteral("DENGUE FEVER"), QLatin1String(c.reason), QLatin1String(c.transferTo));
                boxes.queue(Answer::Ok);
                queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
                dlg.save();
                ASSERT_EQ(boxes.texts().last(), "Information successfully saved.");
            }
            frmDischargeComm dlg;
            ASSERT_TRUE(open(dlg, visit()));
            const int result = QByteArray(c.result).toInt(), disposition = QByteArray(c.disposition).toInt();
            // The option buttons are checked in both kinds of choice: the window sets them from
            // the stored codes even while the lists are in use. The button's number is the code
            // less one, so result 4 is optResults_3.
            EXPECT_TRUE(child<QRadioButton>(dlg, QStringLiteral("optResults_%1").arg(result - 1))->isChecked());
            EXPECT_TRUE(child<QRadioButton>(dlg, QStringLiteral("optDisposition_%1").arg(disposition - 1))->isChecked());
            if (fromTables) {
                EXPECT_EQ(child<QComboBox>(dlg, QStringLiteral("cboResult"))->currentText(), results.at(result - 1));
                EXPECT_EQ(child<QComboBox>(dlg, QStringLiteral("cboDisposition"))->currentText(),
                          dispositions.at(disposition - 1));
            }
            EXPECT_EQ(child<QPlainTextEdit>(dlg, QStringLiteral("txtReason"))->toPlainText(), QLatin1String(c.reason));
            EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtTransferTo"))->text(), QLatin1String(c.shownTransferTo));
        }
    }
}

// What the ward prints of a discharged visit reads its own record: the
// day's discharges show its result, disposition and nurse beside an
// admission discharged the same day, and its discharge sheet its patient
// data and final diagnosis.
TEST_F(VisitDischarge, TheDaysDischargesAndTheSheetPrintTheVisitsOwnRecord)
{
    orderProcessed("P");
    // The visit and an admission are discharged on the same day with different codes, so a report
    // that mixed up the two records, or read only one table, would print the wrong words for one
    // of them.
    const struct {
        QString id;
        const char *result, *disposition;
    } discharges[] = {{visit(), "4", "4"}, {QStringLiteral("261131"), "2", "1"}};
    for (const auto &d : discharges) {
        SCOPED_TRACE(d.id.toStdString());
        frmDischargeComm dlg;
        ASSERT_TRUE(open(dlg, d.id));
        choose(dlg, false, QLatin1String(d.result), QLatin1String(d.disposition));
        enter(dlg, QStringLiteral("DENGUE SHOCK SYNDROME"));
        queueDischargeAnswers();
        dlg.save();
        ASSERT_EQ(boxes.texts().last(), "Patient successfully discharged.");
    }
    const QString hospital = QStringLiteral("NEXWALD MEDICAL CENTER"), address = QStringLiteral("Nexwald City");
    // The report templates are found through the application folder, a setting of the whole
    // program. It is pointed at the tests' folder for the two reports and emptied again
    // afterwards.
    app::setApplicationFolder(testsupport::applicationFolder());
    // Prepares the station's discharges of the day, so it has to run before the report that prints
    // them is opened.
    wardDb().callProcedure(QStringLiteral("STATION..Nurse_dischargeList"), {QStringLiteral("NWX"), now().date()});
    OpenCrystalReport(reportTemplatePath(QStringLiteral("NurseDischargeReport.rpt")),
                      {QStringLiteral("Nexwald Ward"), hospital, address});
    // Both reports go through the one shared gReport. The text of the first must be taken before
    // the second is opened in its place.
    const QString day = report::renderToText(gReport);
    OpenCrystalReport(reportTemplatePath(QStringLiteral("DischargeInstructions_MedicationSheet.rpt")),
                      {visit(), hospital, address, QStringLiteral("REYES, TEST VISIT")});
    const QString sheet = report::renderToText(gReport);
    app::setApplicationFolder(QString());
    const auto rowOf = [&day](const QString &id) {
        // Takes the text from the number up to the nearest CNURSE, on the same line or within the
        // twelve lines after it, since the renderer may spread one row over several lines.
        // simplified() then turns every run of white space into one blank. Without a match the
        // result is empty and the endsWith checks fail.
        const QRegularExpression row(QRegularExpression::escape(id) + QStringLiteral(R"([^\n]*(\n[^\n]*){0,12}?CNURSE)"));
        return row.match(day).captured(0).simplified();
    };
    // The codes 4 and 4 must be printed as words, and the nurse's name comes from the visit's own
    // record. The next line expects the same of the admission with the codes 2 and 1.
    EXPECT_TRUE(rowOf(visit()).endsWith(QStringLiteral("DIED AUTOPSIED CNURSE"))) << day.toStdString();
    EXPECT_TRUE(rowOf(QStringLiteral("261131")).endsWith(QStringLiteral("IMPROVED DISCHARGED CNURSE"))) << day.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("DENGUE SHOCK SYNDROME"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("REYES, TEST VISIT"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(visit())) << sheet.toStdString();
    // The name and number above are the report's own parameters; these the
    // visit's row alone supplies: its hospital number, its patient's sex and
    // the visit's age, its first doctor.
    for (const char *fromTheRow : {"Hospital No.: 104261", "FEMALE / 68 Y", "Aquino, Rafael"})
        EXPECT_TRUE(sheet.simplified().contains(QLatin1String(fromTheRow))) << fromTheRow << "\n" << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QStringLiteral("No admission"))) << sheet.toStdString();
}

// Every value the discharge writes over is checked against another
// desktop's change, for a visit as for an admission: its final diagnosis,
// result and disposition codes, DAMA/HAMA reason and referral (reason,
// hospital and its code), each changed by a second desktop at the latest
// moment before the save takes its hold. The stale save is refused once,
// writes nothing (the patient is not discharged, the other desktop's value
// stays); the last row, changed by nobody, is discharged.
TEST_F(VisitDischarge, AStaleSaveIsRefusedWhicheverValueAnotherDesktopChanged)
{
    orderProcessed("P");
    const struct Stay {
        QString id;
        const char *record, *history;
    } stays[] = {
        {visit(), "PATIENT_DATA..tbOutPatient", "PATIENT_DATA..tbOutpatientHistory"},
        {QStringLiteral("261131"), "PATIENT_DATA..tbPatient", "PATIENT_DATA..tbPatientHistory"},
    };
    // Each new value differs from the one set up below, such as '1' against result '3' and "H002"
    // against 'H001', so it is a real change that the save must notice. inHistory tells which of
    // the stay's two tables has the column. The row with an empty column is the control and shows
    // that an unchanged record still goes through.
    const struct Case {
        const char *column;  // "" : nobody changes anything
        bool inHistory;
        const char *changedTo;
    } cases[] = {
        {"FinalDiagnosis", true, "CHANGED ELSEWHERE"},
        {"HAMAReason", true, "Changed on another desktop"},
        {"ResultID", false, "1"},
        {"DispositionID", false, "5"},
        {"ReasonReferredTo", false, "Changed on another desktop"},
        {"ReferredTo", false, "ANOTHER HOSPITAL"},
        {"HospID", false, "H002"},
        {"", false, ""},
    };
    auto other = database().openAnother();
    for (const Stay &stay : stays) {
        const QString record = QLatin1String(stay.record), history = QLatin1String(stay.history);
        for (const Case &c : cases) {
            SCOPED_TRACE(stay.id.toStdString() + ": " + (*c.column ? c.column : "nothing changed"));
            // What the window opens on: a patient saved before as transferred.
            exec(QStringLiteral("UPDATE %1 SET DcrDate = NULL, ResultID = '3', DispositionID = '2', DischargedBy = NULL, "
                                "ReasonReferredTo = 'For cardiac catheterization', ReferredTo = 'OLD HOSPITAL', "
                                "HospID = 'H001', AdmDate = ? WHERE IDNum = ?")
                     .arg(record),
                 {now().addSecs(-3600 * 48), stay.id});
            // Together with the update above this gives every compared column a known value before
            // each case, and removes a discharge left from an earlier run of the table.
            exec(QStringLiteral("UPDATE %1 SET FinalDiagnosis = 'DENGUE FEVER', HAMAReason = 'Old HAMA reason' "
                                "WHERE IDNum = ?")
                     .arg(history),
                 {stay.id});
            const QString table = c.inHistory ? history : record;
            // Takes the table as well as the column, because the same check is made on the record
            // and on the history, for visits and admissions alike.
            const auto stored = [&](const char *column, const QString &in) {
                return text(QStringLiteral("SELECT ISNULL(%1, '') FROM %2 WHERE IDNum = ?").arg(QLatin1String(column), in),
                            {stay.id});
            };
            boxes.clear();
            frmDischargeComm dlg;
            ASSERT_TRUE(open(dlg, stay.id));
            // The chosen codes 2 and 1 differ from the stored 3 and 2 on purpose: if a refused
            // save wrote its codes all the same, the stored result would read 2.
            choose(dlg, false, QStringLiteral("2"), QStringLiteral("1"));
            enter(dlg, QStringLiteral("DENGUE FEVER WITH WARNING SIGNS"));
            // Changes one column through the second connection, after the window has read it and
            // just before the save locks the admission. The control sets no hook, so its save
            // meets an unchanged record.
            if (*c.column)
                wardDb().setBeforeLockHook([&](const QString &) {
                    other->execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE IDNum = ?").arg(table, QLatin1String(c.column)),
                                   {c.changedTo, stay.id});
                });
            queueDischargeAnswers();
            dlg.save();
            // The hook refers to variables of this turn, so it is taken away before they go, and
            // the next case starts without it.
            wardDb().setBeforeLockHook({});
            // Counts in the stay's own table. The fixture's method of the same name, hidden here,
            // looks in tbPatient and could not see a discharged visit.
            const bool discharged =
                scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDNum = ? AND DcrDate IS NOT NULL").arg(record),
                       {stay.id})
                > 0;
            if (!*c.column) {
                EXPECT_EQ(boxes.texts().count(db::changedElsewhereText()), 0)
                    << boxes.texts().join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(discharged);
                EXPECT_EQ(stored("FinalDiagnosis", history), "DENGUE FEVER WITH WARNING SIGNS");
                continue;
            }
            EXPECT_EQ(boxes.texts().count(db::changedElsewhereText()), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(discharged);
            EXPECT_EQ(stored(c.column, table), QLatin1String(c.changedTo));
            // The columns nobody changed must still have the values the window opened on. The
            // column of this case is left out, since its new value was checked just above.
            if (qstrcmp(c.column, "FinalDiagnosis") != 0)
                EXPECT_EQ(stored("FinalDiagnosis", history), "DENGUE FEVER");
            if (qstrcmp(c.column, "ResultID") != 0)
                EXPECT_EQ(stored("ResultID", record), "3");
        }
    }
}
