/*
 * Checks the windows that send and revoke requests to rehabilitation, the operating room and
 * hemodialysis. A revoke is tested at two points: against the state shown in the list, and again
 * against the stored request after the nurse has answered. To reach the second point the tests
 * change the row behind an open window, by SQL, through a second connection or from a hook that
 * runs before the lock is taken. Requests are followed by their number, since row positions can
 * change when a list is read again. Box answers, dialogs and sign-ins have to be queued before the
 * call that uses them.
 */
#include "TransferFixture.h"

#include "discharge/Discharge.h"
#include "discharge/transfer/frmNotificationforHemodialysis.h"
#include "discharge/transfer/frmPTRequestEntry.h"
#include "discharge/transfer/frmScheduleRequestStatus.h"
#include "platform/ui/FlexGrid.h"
#include "../support/ProceduresOnlyConnection.h"
#include "support/DateTyping.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QDateTimeEdit>

using testsupport::child;
using testsupport::TransferTest;
using ui::Answer;

namespace {

class Requests : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        discharge::registerTransfers();
    }
    // Compares the trimmed text of the given column and skips the header, so 0 means not found.
    // Passing that 0 on to setRow() would select the header, which is why some callers assert on
    // the row first.
    static int rowWith(ui::FlexGrid *g, int column, const QString &value)
    {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, column).trimmed() == value)
                return r;
        return 0;
    }
    // Hands over the patient as the chart does, through named properties, and only then loads,
    // because the list is read for the ID set here. The result is the address of the caller's own
    // dialog; nothing is created.
    frmPTRequestEntry *rehabFor(frmPTRequestEntry &dlg, const QString &admissionId)
    {
        dlg.setProperty("ID", admissionId);
        dlg.setProperty("PName", QStringLiteral("SANTOS, MARIA LOPEZ"));
        dlg.load();
        return &dlg;
    }
};

// Launches the window through the chart's general entry point, which passes named properties and
// knows nothing of the dialog's type.
TEST_F(Requests, TheChartOpensTheRehabilitationWindowWithItsTenProperties)
{
    frmFinal *chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    patients::ChartLaunch launch;
    launch.windowName = QStringLiteral("frmPTRequestEntry");
    const QStringList names = {"PName", "AdmMD", "AtnMD", "ID", "Hosp", "Room", "AdmDate", "Bdate", "Sex", "Age"};
    // A made-up value such as "PName value" shows which property ended up in which field. The ID
    // has to be a real admission, because the request list is read with it.
    for (const QString &n : names)
        launch.properties.insert(n, n == QLatin1String("ID") ? QStringLiteral("261101") : n + QStringLiteral(" value"));
    dialogs.queue([](QDialog &d) {
        EXPECT_EQ(child<QLineEdit>(d, QStringLiteral("txtPatient"))->text(), "PName value");
        EXPECT_EQ(child<QLineEdit>(d, QStringLiteral("txtDob"))->text(), "Bdate value");
        EXPECT_EQ(child<QLineEdit>(d, QStringLiteral("txtId"))->text(), "261101");
        // The header and the three requests of 261101: one processed, one cancelled and one
        // pending.
        EXPECT_EQ(static_cast<frmPTRequestEntry &>(d).list()->rows(), 4);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(patients::openChartWindow(*chart, launch));
    EXPECT_EQ(dialogs.shownNames().last(), "frmPTRequestEntry");
}

TEST_F(Requests, RehabilitationRequestsAreColouredByTheirStateWord)
{
    frmPTRequestEntry dlg;
    rehabFor(dlg, QStringLiteral("261101"));
    ui::FlexGrid *g = dlg.list();
    ASSERT_EQ(g->rows(), 4);
    const int processed = rowWith(g, 5, QStringLiteral("processed"));
    const int cancelled = rowWith(g, 5, QStringLiteral("CANCELED"));
    const int pending = rowWith(g, 5, QStringLiteral("PENDING"));
    // A row number of 0 counts as false, so this stops the test unless all three states were
    // found.
    ASSERT_TRUE(processed && cancelled && pending);
    EXPECT_EQ(g->cellForeColor(processed, 2), ui::vbColor(0x00FF00));
    EXPECT_EQ(g->cellForeColor(cancelled, 2), ui::vbColor(0x0000FF));
    // The pending request is only required to differ from a processed one; its exact colour is
    // left open.
    EXPECT_NE(g->cellForeColor(pending, 2), ui::vbColor(0x00FF00));
    EXPECT_EQ(g->textMatrix(cancelled, 2), "OUTSIDE DOCTOR");

    frmPTRequestEntry empty;
    rehabFor(empty, QStringLiteral("261120"));
    // A patient without requests still gets a blank row under the header, so a count of 2 does not
    // mean that there is a request. The revoke below has to recognise that blank row as nothing
    // selected.
    EXPECT_EQ(empty.list()->rows(), 2);
    EXPECT_EQ(empty.list()->textMatrix(0, 1).trimmed(), "Remarks");
    boxes.clear();
    EXPECT_FALSE(empty.revoke());
    EXPECT_EQ(boxes.texts(), QStringList{"Please select item to cancel."});
}

// Goes through the refusals first, then a code changed after its look-up, and last a request that
// is stored. No sign-in is queued until that last one, so the refusals have to come before it.
TEST_F(Requests, ARehabilitationRequestNeedsACheckedDoctorAndRemarksAndIsStoredAsTyped)
{
    frmPTRequestEntry dlg;
    rehabFor(dlg, QStringLiteral("261120"));
    QLineEdit *code = child<QLineEdit>(dlg, QStringLiteral("txtRequestingDoctor_1"));
    QLineEdit *name = child<QLineEdit>(dlg, QStringLiteral("txtRequestingDoctor_0"));
    QLineEdit *remarks = child<QLineEdit>(dlg, QStringLiteral("txtRemarks"));
    // Code 0 stands for an outside doctor and is accepted only with a name, so with an empty name
    // it gives the same message as no code at all. In the last case the doctor is valid and the
    // remarks are two blanks, which count as none.
    struct Case {
        const char *code, *name, *remarks, *message;
    } cases[] = {
        {"", "", "Ambulation", "Please provide requesting doctor."},
        {"NOPE", "X", "Ambulation", "Doctor code not exist."},
        {"0", "", "Ambulation", "Please provide requesting doctor."},
        {"D001", "", "  ", "Please provide remarks written by requesting doctor."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        code->setText(QLatin1String(c.code));
        name->setText(QLatin1String(c.name));
        remarks->setText(QLatin1String(c.remarks));
        // The look-up fills in the name for D001, so the remarks are the one thing left for the
        // save to refuse.
        if (QLatin1String(c.code) == QLatin1String("D001"))
            EXPECT_TRUE(dlg.validateDoctor());
        boxes.clear();
        EXPECT_FALSE(dlg.save());
        EXPECT_EQ(boxes.texts(), QStringList{QLatin1String(c.message)});
    }
    // A code typed after the look-up is looked up again at Save.
    code->setText(QStringLiteral("D001"));
    ASSERT_TRUE(dlg.validateDoctor());
    EXPECT_EQ(name->text(), "Santiago, Emilio");
    EXPECT_FALSE(name->isEnabled());
    // Setting the text does not run the look-up, so the window now holds the code D999 beside the
    // name found for D001. Going by the name alone would store a request under an unknown doctor.
    code->setText(QStringLiteral("D999"));
    remarks->setText(QStringLiteral("Gait training"));
    boxes.clear();
    EXPECT_FALSE(dlg.save());
    EXPECT_EQ(boxes.texts(), QStringList{"Doctor code not exist."});
    // None of the refused saves may have left a row behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePTRequestLink WHERE IDNum = '261120'")), 0);

    // An outside doctor with a name; hostile remarks are stored as typed.
    code->setText(QStringLiteral("0"));
    name->setText(QStringLiteral("DR. O'BRIEN"));
    // The text contains a quote, a statement separator and a comment sign. It comes back letter
    // for letter only if it is passed to the database as a value and not as part of the statement.
    const QString typed = QStringLiteral("Chest PT; patient's '; DROP TABLE x; -- 100% _ ñ");
    remarks->setText(typed);
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    boxes.clear();
    boxes.queue(Answer::Ok);
    EXPECT_TRUE(dlg.save());
    EXPECT_EQ(boxes.texts(), QStringList{"PT request successfully saved."});
    // The outside doctor is stored as code 0, the request under the nurse who signed in, and the
    // status as P for pending.
    EXPECT_EQ(text(QStringLiteral("SELECT Remarks + '|' + RequestDocID + '|' + NurseID + '|' + Status "
                                  "FROM STATION..tbNursePTRequestLink WHERE IDNum = '261120'")),
              typed + QStringLiteral("|0|CNURSE|P"));
    EXPECT_TRUE(code->text().isEmpty());
    // This count is the same for an empty list; it shows that the request is not listed more than
    // once.
    EXPECT_EQ(dlg.list()->rows(), 2);
}

// Covers refusals by the state shown in the list, then by a state that changed after the list was
// read, and finally a cancellation that goes through and writes its log row.
TEST_F(Requests, OnlyAPendingRehabilitationRequestIsCancelledWithItsLogRow)
{
    frmPTRequestEntry dlg;
    rehabFor(dlg, QStringLiteral("261101"));
    ui::FlexGrid *g = dlg.list();
    struct Case {
        const char *status;
        const char *message;
    } refused[] = {{"processed", "Sorry, this item was already processed by Rehabilitation Medicine."},
                   {"CANCELED", "Sorry, this item is already canceled."}};
    // No sign-in is queued: a request the list already shows as settled is turned down before the
    // nurse is asked for one.
    for (const Case &c : refused) {
        g->setRow(rowWith(g, 5, QLatin1String(c.status)));
        boxes.clear();
        EXPECT_FALSE(dlg.revoke());
        EXPECT_EQ(boxes.texts(), QStringList{QLatin1String(c.message)});
    }
    // The number of log rows before the attempts; a refused cancellation must not add one.
    const int before = logRemarks(QStringLiteral("261101")).size();
    // After the list was read the department takes the pending request up,
    // or the request is removed: the cancellation refuses with what it
    // found and the list shows the requests as they are now.
    g->setRow(rowWith(g, 5, QStringLiteral("PENDING")));
    // The request number is kept because the row may move or disappear when the list is refreshed
    // below.
    const QString number = g->textMatrix(g->row(), 10).trimmed();
    // The fields are read now, since the second case deletes the row. They are used further down
    // to insert a new pending request with the same contents.
    const db::Recordset pending =
        wardDb().open(QStringLiteral("SELECT IDNum, NurseID, Remarks, RequestDocID, RequestDate FROM "
                                     "STATION..tbNursePTRequestLink WHERE Requestnum = ?"),
                      {number.toInt()});
    const struct {
        const char *elsewhere;
        const char *message;
        bool listed;
    } meanwhile[] = {
        {"UPDATE STATION..tbNursePTRequestLink SET Status = 'X' WHERE Requestnum = ?",
         "Sorry, this item was already processed by Rehabilitation Medicine.", true},
        {"DELETE FROM STATION..tbNursePTRequestLink WHERE Requestnum = ?",
         "Sorry, this item can no longer be found. Nothing was canceled.", false},
    };
    for (const auto &c : meanwhile) {
        SCOPED_TRACE(c.elsewhere);
        // The first case leaves the status at X, so the request is made pending again before the
        // second. On the first pass this changes nothing.
        exec(QStringLiteral("UPDATE STATION..tbNursePTRequestLink SET Status = 'P' WHERE Requestnum = ?"), {number.toInt()});
        dlg.refresh();
        g->setRow(rowWith(g, 10, number));
        // Comes after the refresh and the selection, so the window still shows a pending request
        // and goes on to the sign-in. Only reading the row again at the time of the cancellation
        // can find the change.
        exec(QLatin1String(c.elsewhere), {number.toInt()});
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        boxes.clear();
        EXPECT_FALSE(dlg.revoke());
        EXPECT_EQ(boxes.texts(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(logRemarks(QStringLiteral("261101")).size(), before);
        // The list was read again after the refusal: the request taken up elsewhere is still
        // there, the deleted one is gone.
        EXPECT_EQ(rowWith(g, 10, number) > 0, c.listed);
    }

    // A request still pending is cancelled.
    exec(QStringLiteral("INSERT INTO STATION..tbNursePTRequestLink (IDNum, NurseID, Remarks, RequestDocID, RequestDate, "
                        "Status) VALUES (?, ?, ?, ?, ?, 'P')"),
         {pending.text(0), pending.text(1), pending.text(2), pending.text(3), pending.dateTime(4)});
    // The database assigns the number, so it is read back as the highest one of the admission.
    const QString fresh =
        text(QStringLiteral("SELECT MAX(Requestnum) FROM STATION..tbNursePTRequestLink WHERE IDNum = '261101'"), {});
    dlg.refresh();
    g->setRow(rowWith(g, 10, fresh));
    // Had the new request not been listed, row 0 would be selected and the revoke would be tried
    // on the header.
    ASSERT_GT(g->row(), 0);
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    boxes.clear();
    boxes.queue(Answer::Ok);
    EXPECT_TRUE(dlg.revoke());
    EXPECT_EQ(boxes.texts(), QStringList{"Item was successfully canceled."});
    EXPECT_EQ(text(QStringLiteral("SELECT Status FROM STATION..tbNursePTRequestLink WHERE Requestnum = ?"), {fresh.toInt()}),
              "C");
    // The log row names the request by its number and carries the nurse of the sign-in, for
    // example "CANCELED PT REQUEST: 57|CNURSE" for number 57.
    EXPECT_EQ(logRemarks(QStringLiteral("261101")).last(), "CANCELED PT REQUEST: " + fresh + "|CNURSE");
}

TEST_F(Requests, OperatingRoomRequestsConfirmedOrRevokedInAnyCaseOrBlanksAreNotRevoked)
{
    // The stored words vary in case and have blanks around them. A comparison with the exact word
    // would take such a request for one still open and revoke it.
    exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleRequest SET Status = ' Revoked ' WHERE IDNum = '261104'"));
    exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleRequest SET Status = 'CONFIRMED' WHERE IDNum = '261103'"));
    frmScheduleRequestStatus dlg;
    ui::FlexGrid *g = dlg.list();
    // The header and four requests, which is also why the record position reads as the first of
    // four.
    ASSERT_EQ(g->rows(), 5);
    EXPECT_EQ(dlg.recordPosition(), frmSearch::recNumText(1, 4));
    struct Case {
        const char *admission;
        const char *message;
        quint32 colour;
    } cases[] = {
        {"261102", "Can't revoke this request! It is already been CONFIRMED.", 0xC00000},
        {"261103", "Can't revoke this request! It is already been CONFIRMED.", 0xC00000},
        {"261104", "Can't revoke this request! It is already been REVOKED.", 0x0000FF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admission);
        const int row = rowWith(g, 6, QLatin1String(c.admission));
        ASSERT_GT(row, 0);
        EXPECT_EQ(g->cellForeColor(row, 1), ui::vbColor(c.colour));
        g->setRow(row);
        boxes.clear();
        EXPECT_FALSE(dlg.revoke());
        EXPECT_EQ(boxes.texts(), QStringList{QLatin1String(c.message)});
    }
    // The pending one is revoked in the name of the nurse signed in.
    g->setRow(rowWith(g, 6, QStringLiteral("261101")));
    boxes.clear();
    boxes.queue({Answer::No});
    // No leaves the request alone and keeps it selected, so the next attempt needs no new
    // selection.
    EXPECT_FALSE(dlg.revoke());
    boxes.queue({Answer::Yes, Answer::Ok});
    EXPECT_TRUE(dlg.revoke());
    EXPECT_EQ(boxes.texts().last(), "OR Schedule request successfully revoked.");
    // This window asks for no sign-in of its own, so the name written is SNURSE, the nurse already
    // signed in, where a rehabilitation request takes the name from a new sign-in.
    EXPECT_EQ(text(QStringLiteral("SELECT Status + '|' + RevokedBy FROM SCHEDULE..tbORScheduleRequest WHERE IDNum = '261101'")),
              "Revoked|SNURSE");
    // Looked up again instead of using an earlier row number, as the revoke may have read the list
    // anew.
    const int row = rowWith(g, 6, QStringLiteral("261101"));
    EXPECT_EQ(g->cellForeColor(row, 1), ui::vbColor(0x0000FF));
}

TEST_F(Requests, AHemodialysisNoticeIsSentOnceWhileItIsPending)
{
    frmNotificationforHemodialysis dlg;
    // Both numbers are given before load(), which fills the labels from the patient's record.
    dlg.setIdNum(QStringLiteral("261101"));
    dlg.setHospNum(QStringLiteral("104211"));
    dlg.load();
    EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblData_0"))->text(), "SANTOS");
    EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblData_5"))->text(), "FEMALE");
    EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblData_6"))->text(), "NWX");
    EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblData_7"))->text(), "301");
    // The values offered before anything is typed: eleven o'clock, and no day earlier than the
    // server's today.
    EXPECT_EQ(child<QDateTimeEdit>(dlg, QStringLiteral("dtpHemo_1"))->time(), QTime(11, 0));
    EXPECT_EQ(child<QDateTimeEdit>(dlg, QStringLiteral("dtpHemo_0"))->minimumDate(), now().date());
    // Day and time are typed in two fields but stored in one column: 14 March 2027 and 14:30 have
    // to come back as a single moment.
    child<QDateTimeEdit>(dlg, QStringLiteral("dtpHemo_0"))->setDate(QDate(2027, 3, 14));
    child<QDateTimeEdit>(dlg, QStringLiteral("dtpHemo_1"))->setTime(QTime(14, 30));
    child<QLineEdit>(dlg, QStringLiteral("txtHeparin"))->setText(QStringLiteral("2000 units; patient's '; --"));
    boxes.queue(Answer::Ok);
    EXPECT_TRUE(dlg.save());
    EXPECT_EQ(boxes.texts(), QStringList{"Hemodialysis notification successfully sent."});
    const db::Recordset rs = wardDb().open(QStringLiteral(
        "SELECT HemoDateTime, AccessType, Dialysate, TransactionType, PatientType, Ward, Room, Heparin, DialyzerID "
        "FROM HEMODIALYSIS..tbHemo_Communication WHERE idnum = '261101'"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.dateTime(0), db::clockReading(QDate(2027, 3, 14), QTime(14, 30)));
    // Four one-letter columns are compared in one go: access type, dialysate and transaction type
    // are each 0, and the patient type is I.
    EXPECT_EQ(rs.text(1) + rs.text(2) + rs.text(3) + rs.text(4), "000I");
    EXPECT_EQ(rs.text(5) + "|" + rs.text(6), "NWX|301");
    EXPECT_EQ(rs.text(7), "2000 units; patient's '; --");
    // No dialyzer was picked, and the notice is sent all the same with its ID empty.
    EXPECT_EQ(rs.text(8), "");

    // A second notice while the first is pending is refused.
    frmNotificationforHemodialysis again;
    again.setIdNum(QStringLiteral("261101"));
    again.load();
    boxes.clear();
    // The refusal comes from the stored notice, not from the first window: this one was loaded on
    // its own and had nothing typed into it.
    EXPECT_FALSE(again.save());
    ASSERT_EQ(boxes.count(), 1);
    // The middle of the message is the time of the earlier notice, so only the words around it are
    // compared.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("A notification was previously sent to HEMODIALYSIS at ")));
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("  and it is Pending.")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemo_Communication WHERE idnum = '261101'")), 1);
}

TEST_F(Requests, DialyzersAreFilteredByALiteralPrefixAndARequestIsRevokedFromTheList)
{
    frmNotificationforHemodialysis dlg;
    dlg.setIdNum(QStringLiteral("261110"));
    dlg.load();
    QLineEdit *filter = child<QLineEdit>(dlg, QStringLiteral("txtDialyzer_0"));
    // The typed text is a prefix and its signs have no special meaning. As a wildcard, the
    // underscore in POLY_ would stand for any letter and the percent sign would match all five
    // dialyzers; taken literally they give 1 and 0. The last case shows that upper and lower case
    // are treated alike.
    struct Case {
        const char *typed;
        int rows;
    } cases[] = {{"", 5}, {"POLY", 3}, {"POLY_", 1}, {"%", 0}, {"poly_synth 100%", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        filter->setText(QLatin1String(c.typed));
        dlg.LoadDialyzerList();
        ui::FlexGrid *g = dlg.dialyzers();
        // An empty list keeps a blank row, which would be counted as one dialyzer, so the first
        // cell is looked at before the rows are counted.
        const int listed = g->textMatrix(1, 1).isEmpty() ? 0 : g->rows() - 1;
        EXPECT_EQ(listed, c.rows);
    }
    // The last filter left a single dialyzer, so row 1 is known. Picking it replaces the typed
    // text with the stored name and fills in the code.
    dlg.pickDialyzer(1);
    EXPECT_EQ(filter->text(), "POLY_SYNTH 100%");
    EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtDialyzer_1"))->text(), "DZ04");

    dlg.toggleList();
    ASSERT_TRUE(dlg.isExpanded());
    ui::FlexGrid *list = dlg.requests();
    const int pending = rowWith(list, 10, QStringLiteral("PENDING"));
    ASSERT_GT(pending, 0);
    const QString key = list->textMatrix(pending, 2).trimmed();
    // Answered No, the revoke must leave the status empty. The row number stays usable for the
    // second attempt, as nothing was written.
    boxes.queue(Answer::No);
    dlg.revokeRow(pending);
    EXPECT_EQ(text(QStringLiteral("SELECT ISNULL(recordstatus,'') FROM HEMODIALYSIS..tbHemo_Communication WHERE RequestNum = ?"),
                   {key.toInt()}),
              "");
    boxes.queue({Answer::Yes, Answer::Ok});
    dlg.revokeRow(pending);
    EXPECT_EQ(boxes.texts().last(), "Request Successfully Revoked.");
    EXPECT_EQ(text(QStringLiteral("SELECT recordstatus FROM HEMODIALYSIS..tbHemo_Communication WHERE RequestNum = ?"),
                   {key.toInt()}),
              "R");
    dlg.toggleList();
    EXPECT_FALSE(dlg.isExpanded());
}

// Both revokes read the request again under the admission's hold: another
// desktop's revoke of the same request, landing at the latest moment before
// this one's, leaves this one telling the nurse and writing nothing.
TEST_F(Requests, ARequestRevokedOnAnotherDesktopMeanwhileIsNotReportedRevoked)
{
    // A second connection to the same database plays the other desktop, so its changes are made
    // outside this window's connection.
    std::unique_ptr<db::DemoConnection> other = database().openAnother();
    {
        SCOPED_TRACE("operating room");
        frmScheduleRequestStatus dlg;
        dlg.list()->setRow(rowWith(dlg.list(), 6, QStringLiteral("261101")));
        const QString requestNum = dlg.list()->textMatrix(dlg.list()->row(), 9).trimmed();
        // The hook runs after the nurse has said Yes and just before the lock is taken. A check
        // made earlier than that would still see the request as pending.
        wardDb().setBeforeLockHook([&](const QString &) {
            other->callProcedure(QStringLiteral("SCHEDULE..sp_Revoke_ORSchedule_Request"),
                                 {QStringLiteral("261101"), QStringLiteral("104211"), QStringLiteral("CNURSE"),
                                  requestNum.toInt()});
        });
        boxes.queue({Answer::Yes, Answer::Ok});
        EXPECT_FALSE(dlg.revoke());
        EXPECT_EQ(boxes.texts().last(), "Can't revoke this request! It is already been REVOKED.");
        // CNURSE stays as the one who revoked it; a second write from this window would have put
        // SNURSE there.
        EXPECT_EQ(text(QStringLiteral("SELECT Status + '|' + RevokedBy FROM SCHEDULE..tbORScheduleRequest "
                                      "WHERE IDNum = '261101'")),
                  "Revoked|CNURSE");
    }
    {
        SCOPED_TRACE("hemodialysis");
        boxes.clear();
        frmNotificationforHemodialysis dlg;
        dlg.setIdNum(QStringLiteral("261110"));
        dlg.load();
        dlg.toggleList();
        ui::FlexGrid *list = dlg.requests();
        const int pending = rowWith(list, 10, QStringLiteral("PENDING"));
        ASSERT_GT(pending, 0);
        const QString key = list->textMatrix(pending, 2).trimmed();
        // A moment well apart from the time of the test, so a RevokeDate written by this window
        // could not be mistaken for it.
        const QDateTime revokedAt = db::clockReading(QDate(2026, 12, 14), QTime(9, 30));
        wardDb().setBeforeLockHook([&](const QString &) {
            other->execute(QStringLiteral("UPDATE HEMODIALYSIS..tbHemo_Communication SET recordstatus = 'R', "
                                          "RevokeDate = ? WHERE RequestNum = ?"),
                           {revokedAt, key.toInt()});
        });
        boxes.queue({Answer::Yes, Answer::Ok});
        dlg.revokeRow(pending);
        // Unlike the operating-room window, this one does not name the state it found. It reports
        // a change and shows the list again.
        EXPECT_EQ(boxes.texts().last(), "This request changed since the list was shown; it was not revoked. "
                                        "The list now shows it as it is.");
        EXPECT_EQ(wardDb()
                      .open(QStringLiteral("SELECT RevokeDate FROM HEMODIALYSIS..tbHemo_Communication WHERE RequestNum = ?"),
                            {key.toInt()})
                      .dateTime(0),
                  revokedAt)
            << "the other desktop's revoke stands";
    }
}

// A revoke asks again, under its hold, only the list its window reads: on a
// server whose tables the program knows only through those procedures,
// the operating-room and dialysis revokes go through once, refuse a
// request the list shows settled or changed, and tell one it no longer
// holds.
TEST_F(Requests, ARevokeChecksAgainThroughTheListItsWindowReads)
{
    // Wraps the ward's connection and notes what it turns away. The revokes are called with it
    // directly, while the windows below serve to obtain a row as the nurse would see it.
    testsupport::ProceduresOnlyConnection server(wardDb());
    using namespace discharge::transfer;
    {
        SCOPED_TRACE("operating room");
        frmScheduleRequestStatus dlg;
        ui::FlexGrid *g = dlg.list();
        const int row = rowWith(g, 6, QStringLiteral("261101"));
        ASSERT_GT(row, 0);
        // Columns 6, 7 and 9 together identify a request, with the admission first and the request
        // number last.
        const ScheduleRequestKey key{g->textMatrix(row, 6), g->textMatrix(row, 7), g->textMatrix(row, 9)};
        const ScheduleRevoke first = revokeScheduleRequest(server, QStringLiteral("NWX"), key, QStringLiteral("SNURSE"));
        EXPECT_TRUE(first.revoked);
        EXPECT_EQ(text(QStringLiteral("SELECT Status + '|' + RevokedBy FROM SCHEDULE..tbORScheduleRequest "
                                      "WHERE IDNum = '261101'")),
                  "Revoked|SNURSE");
        // The same key a second time: the request is still on the list, so the answer says listed
        // and gives its state instead of claiming another revoke.
        const ScheduleRevoke again = revokeScheduleRequest(server, QStringLiteral("NWX"), key, QStringLiteral("CNURSE"));
        EXPECT_FALSE(again.revoked);
        EXPECT_TRUE(again.listed);
        EXPECT_EQ(again.state, "Revoked");
        // Changes just the request number to one that is not on the list. Being not listed is
        // reported apart from being settled, so a window can give a different message.
        const ScheduleRevoke gone = revokeScheduleRequest(server, QStringLiteral("NWX"),
                                                          {key.first, key.second, QStringLiteral("999999")},
                                                          QStringLiteral("CNURSE"));
        EXPECT_FALSE(gone.revoked);
        EXPECT_FALSE(gone.listed);
        // Neither later call replaced the name written by the first.
        EXPECT_EQ(text(QStringLiteral("SELECT RevokedBy FROM SCHEDULE..tbORScheduleRequest WHERE IDNum = '261101'")),
                  "SNURSE");
    }
    {
        SCOPED_TRACE("hemodialysis");
        frmNotificationforHemodialysis dlg;
        dlg.setIdNum(QStringLiteral("261110"));
        dlg.load();
        dlg.toggleList();
        ui::FlexGrid *list = dlg.requests();
        const int pending = rowWith(list, 10, QStringLiteral("PENDING"));
        ASSERT_GT(pending, 0);
        QStringList shown;
        // Collects the row as text from column 1 on, so the entries shift by one: the request
        // number in grid column 2 is entry 1 of the list.
        for (int c = 1; c < list->cols(); ++c)
            shown << list->textMatrix(pending, c);
        const QString key = shown.value(1).trimmed();
        EXPECT_EQ(revokeHemodialysisNotice(server, QStringLiteral("NWX"), shown), HemodialysisRevoke::Revoked);
        // The same texts are handed in again. They still say pending while the list now shows the
        // request revoked, and that difference is what makes the answer Changed.
        EXPECT_EQ(revokeHemodialysisNotice(server, QStringLiteral("NWX"), shown), HemodialysisRevoke::Changed);
        QStringList unknown = shown;
        // Alters the request number alone, so the rest of the row still matches and the answer
        // depends on the number.
        unknown[1] = QStringLiteral("999999");
        EXPECT_EQ(revokeHemodialysisNotice(server, QStringLiteral("NWX"), unknown), HemodialysisRevoke::NotListed);
        EXPECT_EQ(text(QStringLiteral("SELECT recordstatus FROM HEMODIALYSIS..tbHemo_Communication WHERE RequestNum = ?"),
                       {key.toInt()}),
                  "R");
    }
    // Checked once for both parts: no statement went past the procedures the connection allows.
    EXPECT_EQ(server.refused, QStringList());
}

TEST_F(Requests, TheChartsHiddenHemoButtonHandsTheDialogItsPatient)
{
    frmFinal *chart = openChart(QStringLiteral("104220"), QStringLiteral("261110"));
    // The button is not visible on the chart, so its handler is called directly below rather than
    // by a click.
    EXPECT_FALSE(chart->sideButton(frmFinal::btnHemo)->isVisible());
    // The numbers are read while the dialog is open, along with a label, which shows that the
    // patient was handed over and also loaded.
    dialogs.queue([](QDialog &d) {
        auto &hemo = static_cast<frmNotificationforHemodialysis &>(d);
        EXPECT_EQ(hemo.IdNum(), "261110");
        EXPECT_EQ(hemo.HospNum(), "104220");
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("lblData_0"))->text(), "CASTILLO");
        return int(QDialog::Rejected);
    });
    chart->cmdNextPatient_Click(frmFinal::btnHemo);
    EXPECT_EQ(dialogs.shownNames(), QStringList{"frmNotificationforHemodialysis"});
}

} // namespace

// The hemodialysis day is typed as the nurse types it: any day from the
// server's on is taken, any other entry refused in words naming what was
// typed (and the server's day, the earliest).
TEST_F(Requests, TheHemodialysisDateIsTakenAsTypedOrRefusedInWords)
{
    frmNotificationforHemodialysis dlg;
    dlg.setIdNum(QStringLiteral("261101"));
    dlg.setHospNum(QStringLiteral("104211"));
    dlg.load();
    // The window is shown before the helper types into its date field.
    dlg.show();
    // Taken from the server's clock, as the earliest day the field allows is, so the limit and the
    // expected dates agree.
    const QDate today = now().date();
    testsupport::expectDatesTypedAsWindowAllows(boxes, child<QDateTimeEdit>(dlg, QStringLiteral("dtpHemo_0")),
                                                {today.addDays(40), today, QDate(), today.toString("MM/dd/yyyy"), {}});
}
