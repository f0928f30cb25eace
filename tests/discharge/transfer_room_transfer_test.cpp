/*
 * Exercises the room-transfer window, and the discharge tab hidden inside it, against a demo ward
 * database with scripted message boxes and sign-ins. A typical test opens a stay's chart, builds
 * the dialog on it, types a room, queues the answers and saves. It then checks three things: the
 * boxes shown, the dialog's own state and the rows left in the database. Pending requests reach
 * the window in two ways, through the chart's grid, which the fixture fills from a flag, and
 * through the request table, so a test that expects a save to succeed has to have both clear.
 * Answers must be queued before the save that consumes them.
 */
#include "TransferFixture.h"

#include "discharge/transfer/frmDischargeMenu.h"
#include "discharge/transfer/frmProcessNotification.h"
#include "patients/PatientListQueries.h"
#include "platform/ui/FlexGrid.h"
#include "support/ForwardingConnection.h"
#include "support/SilentProceduresConnection.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QDateTimeEdit>

using testsupport::child;
using testsupport::TransferTest;
using ui::Answer;

namespace {

// Shared ground for the tests: CNURSE is signed in, the server clock is fixed, and the chart's
// request lists are answered by this object instead of by order entry. A test steers those lists
// through pending and reloadFails, and may change them while a dialog is open, since the grid is
// filled afresh at each reload.
class RoomTransfer : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
        // The server time is pinned to the fixture's now(), so a stored transfer time can be
        // compared exactly and a typed time can be judged later than the present.
        gServerNow = now();
        // The chart's request lists, as order entry fills them: pending
        // while the test says so.
        patients::gChartPages.Get_CanPenProc = [this](frmFinal &chart) {
            // The return value is true whether or not something is pending; what tells the two
            // apart is the text that fillPending puts in the grid.
            fillPending(chart);
            return true;
        };
        patients::gChartPages.Reload_PendingRequests = [this](frmFinal &chart) { fillPending(chart); };
    }
    void fillPending(frmFinal &chart)
    {
        ++reloads;
        // The throw comes before the grid is touched, so a failed reload leaves the rows of the
        // previous one standing. A caller that swallowed the error would go on to read that stale
        // content.
        if (reloadFails)
            throw db::DbError(QStringLiteral("request lists unavailable"));
        ui::FlexGrid *g = chart.pendingRequestsGrid();
        // The grid gets the same two rows in both states, a heading row 0 and one request row.
        // Nothing pending is therefore an empty cell in row 1, not a missing row.
        g->setRows(2);
        g->setTextMatrix(1, 1, pending ? QStringLiteral("COMPLETE BLOOD COUNT") : QString());
    }
    frmFinal *chartOf(const char *hospitalNumber, const char *admission)
    {
        frmFinal *chart = openChart(QLatin1String(hospitalNumber), QLatin1String(admission));
        // The admission is compared exactly, so a chart opened on another stay of the same patient
        // shows up here and not as a puzzling failure later in the test.
        EXPECT_EQ(chart->patient().admissionId, QLatin1String(admission));
        return chart;
    }
    // Sets the text without pressing Enter or moving the focus, so typing alone does not count as
    // leaving the box; a test that wants the check calls validateRoom() or saves. It is static so
    // that the captureless lambdas in the case tables can call it.
    static void typeRoom(frmDischargeMenu &dlg, const QString &room)
    {
        child<QLineEdit>(dlg, QStringLiteral("txtNewRoom"))->setText(room);
    }
    QString patientText(const char *column, const QString &admissionId)
    {
        // A column name cannot be bound as a parameter, so it is pasted into the statement, while
        // the admission is bound. ISNULL turns a missing value into empty text, which lets a test
        // compare an unset DcrDate with "".
        return text(QStringLiteral("SELECT ISNULL(%1,'') FROM PATIENT_DATA..tbPatient WHERE IDNum = ?").arg(QLatin1String(column)),
                    {admissionId});
    }
    // The question, the sign-in and the success message of a save.
    void queueTransferAnswers()
    {
        // Two boxes are answered: Yes to the question whether to transfer, and Ok to the message
        // that reports the outcome. The sign-in is queued apart from them, by its own helper.
        boxes.queue({Answer::Yes, Answer::Ok});
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    }

    // The save reads the pending requests again under its hold: the stay's
    // ultrasound request, pending in the demo data, is processed first.
    void processPendingOf261104()
    {
        // A request counts as pending while its status is blank or null, so writing 'X' on just
        // those rows takes them out of the pending set and leaves rows that already have a status
        // alone.
        exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' "
                            "WHERE IDNum = '261104' AND ISNULL(RecordStatus, '') = ''"));
    }

    bool pending = false;
    bool reloadFails = false;
    int reloads = 0;
};

TEST_F(RoomTransfer, TheNewRoomIsValidatedByRateStationAndPendingRequests)
{
    frmFinal *chart = chartOf("104211", "261101");  // room 301 of this ward, rate 6000
    // One dialog serves all the cases, so each check also has to clear what the one before it
    // showed. After 503 is accepted the station box reads Sorrel Ward, and the unknown room 999
    // must empty it again.
    frmDischargeMenu dlg(*chart);
    EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtOldRoom"))->text(), "301");
    EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtOldStation"))->text(), "Nexwald Ward");
    const QString dearer = QStringLiteral("You can't transfer this Patient to other room at this time.\n\r \n\r"
                                          "Call BILLING Department for approval of Room Transfer.");
    const QString otherStation = QStringLiteral(
        "You can`t transfer this Patient to other stations at this time! There are still pending requests.\n\r \n\r"
        "Please verify to the department(s) concerned to process your pending request(s).");
    struct Case {
        const char *typed;
        bool pendingRequests;
        frmDischargeMenu::RoomCheck check;
        const char *station;  // shown after the check
        const char *message;
    } cases[] = {
        {"318", true, frmDischargeMenu::RoomCheck::Accepted, "Nexwald Ward", ""},  // equal rate, same ward
        {"303", false, frmDischargeMenu::RoomCheck::Accepted, "Nexwald Ward", ""},  // cheaper
        {"302", false, frmDischargeMenu::RoomCheck::Refused, "", ""},              // dearer
        {"503", true, frmDischargeMenu::RoomCheck::Refused, "", ""},               // another ward, pending
        {"503", false, frmDischargeMenu::RoomCheck::Accepted, "Sorrel Ward", ""},
        {"999", false, frmDischargeMenu::RoomCheck::Unknown, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Clearing the boxes for each case makes the counts below those of this room alone.
        boxes.clear();
        pending = c.pendingRequests;
        typeRoom(dlg, QLatin1String(c.typed));
        EXPECT_EQ(dlg.validateRoom(), c.check);
        EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtNewStation"))->text(), QLatin1String(c.station));
        if (c.check == frmDischargeMenu::RoomCheck::Refused) {
            ASSERT_EQ(boxes.count(), 1);
            // Among the refused cases only 302 is refused for its price; the other one is 503 with
            // requests pending, which must give the message about other stations.
            EXPECT_EQ(boxes.last().text, QLatin1String(c.typed) == QLatin1String("302") ? dearer : otherStation);
            EXPECT_EQ(boxes.last().icon, ui::Icon::Critical);
            // A refused room is wiped from the box, so it cannot be saved by simply pressing on.
            // An unknown room, in contrast, is reported through the return value and the empty
            // station, without a message.
            EXPECT_TRUE(child<QLineEdit>(dlg, QStringLiteral("txtNewRoom"))->text().isEmpty());
        } else {
            EXPECT_EQ(boxes.count(), 0);
        }
    }
    // A reload of the request lists that fails never reads as "nothing
    // pending".
    reloadFails = true;
    boxes.clear();
    typeRoom(dlg, QStringLiteral("503"));
    // The last case left pending false, so 503 would be accepted here if the failed reload were
    // ignored. The refusal and its text can come from nothing but the error thrown in fillPending.
    EXPECT_EQ(dlg.validateRoom(), frmDischargeMenu::RoomCheck::Refused);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("request lists unavailable")));
}

TEST_F(RoomTransfer, ARefusedRoomIsRefusedOnceWhetherByEnterOrByLeavingTheBox)
{
    frmFinal *chart = chartOf("104211", "261101");
    frmDischargeMenu dlg(*chart);
    QLineEdit *room = child<QLineEdit>(dlg, QStringLiteral("txtNewRoom"));
    struct Case {
        const char *name;
        const char *typed;
        bool pendingRequests;
        bool enterFirst;          // Enter pressed before the box loses the focus
        Qt::FocusReason leaving;  // why the box then loses the focus
        int messages;
    } cases[] = {
        {"dearer room, Enter, then the message takes the focus", "302", false, true, Qt::ActiveWindowFocusReason, 1},
        {"dearer room, Tab away", "302", false, false, Qt::TabFocusReason, 1},
        {"dearer room, another window takes the focus", "302", false, false, Qt::ActiveWindowFocusReason, 0},
        {"pending requests, Enter, then the message takes the focus", "503", true, true, Qt::ActiveWindowFocusReason, 1},
        {"pending requests, a pop-up takes the focus", "503", true, false, Qt::PopupFocusReason, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        pending = c.pendingRequests;
        typeRoom(dlg, QLatin1String(c.typed));
        if (c.enterFirst) {
            // The refusal is shown while the text is still in the box, as
            // the focus leaves it for the message.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // sendEvent delivers the key at once and does not take ownership, so the event can
            // live on the stack and the refusal is complete when the call returns.
            QCoreApplication::sendEvent(room, &enter);
            // By now the refusal has emptied the box, so the room is typed back in. Without this
            // the focus event would meet an empty box, and a second refusal of the same room could
            // not show itself.
            typeRoom(dlg, QLatin1String(c.typed));
        }
        QFocusEvent out(QEvent::FocusOut, c.leaving);
        QCoreApplication::sendEvent(room, &out);

        EXPECT_EQ(boxes.count(), c.messages);
    }
}

TEST_F(RoomTransfer, SaveRefusesWhatCannotBeTransferredAndWritesNothing)
{
    frmFinal *chart = chartOf("104211", "261101");
    struct Case {
        const char *what;
        // Runs after the dialog is built and before the save, so a case can change the window, the
        // request lists or the database behind an open window.
        std::function<void(frmDischargeMenu &)> arrange;
        const char *message;
    } cases[] = {
        {"blank room", [](frmDischargeMenu &d) { typeRoom(d, QStringLiteral("   ")); },
         "Please provide a new room."},
        {"unknown room typed after a valid one",
         [](frmDischargeMenu &d) {
             typeRoom(d, QStringLiteral("318"));
             // 318 is checked and accepted first, then overwritten without a new check. The save
             // has to judge the text now in the box; relying on the earlier acceptance would let
             // NOSUCH through.
             d.validateRoom();
             typeRoom(d, QStringLiteral("NOSUCH"));
         },
         "Please provide a new room."},
        {"pending requests, same ward",
         [this](frmDischargeMenu &d) {
             // The save is stricter than the check of the room: validateRoom() accepts 318 with
             // requests pending because it is in the same ward, but the save refuses it. The flag
             // is raised after the dialog was built, so the save must reload the lists to notice.
             pending = true;
             typeRoom(d, QStringLiteral("318"));
         },
         "Patient can't be transferred at this time. There are still pending requests."},
        {"open oxygen tank",
         [this](frmDischargeMenu &d) {
             exec(QStringLiteral("INSERT INTO STATION..tbOpenCloseTank (StationID, HospNum, IDNum, Status) "
                                   "VALUES ('NWX', '104211', '261101', 1)"));
             boxes.queue(Answer::Yes);
             queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
             typeRoom(d, QStringLiteral("318"));
         },
         "You can't transfer patient right now, please turn-off the oxygen tank in Post Charges."},
        {"transfer time later than now",
         [](frmDischargeMenu &d) {
             typeRoom(d, QStringLiteral("318"));
             child<QDateTimeEdit>(d, QStringLiteral("dtpTimeTransfer"))->setTime(QTime(10, 0, 1));
         },
         "Invalid Transfer Time."},
        {"closed account",
         [this](frmDischargeMenu &d) {
             exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IDNum = '261101'"),
                    {now()});
             typeRoom(d, QStringLiteral("318"));
         },
         "The patient's account has already been closed. "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database and one chart, so whatever an earlier case left behind is
        // taken away first: the flag, the open tank and the billing date. Otherwise a later case
        // could be refused for an earlier case's reason.
        pending = false;
        exec(QStringLiteral("DELETE FROM STATION..tbOpenCloseTank WHERE IDNum = '261101'"));
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = '261101'"));
        frmDischargeMenu dlg(*chart);
        c.arrange(dlg);
        // Drops the messages raised while the case was being arranged, so the text examined below
        // belongs to the save.
        boxes.clear();
        EXPECT_FALSE(dlg.saveNewRoom());
        ASSERT_FALSE(boxes.texts().isEmpty());
        // Compared by its beginning, as a message may go on after the quoted words.
        EXPECT_TRUE(boxes.texts().last().startsWith(QLatin1String(c.message))) << boxes.texts().last().toStdString();
        EXPECT_EQ(patientText("RoomID", QStringLiteral("261101")), "301");
        EXPECT_FALSE(dlg.transferred());
    }
    // Counted once after all the cases: no refusal may leave a notification for a receiving ward,
    // whichever step it stopped at.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = '261101'")), 0);
}

TEST_F(RoomTransfer, ATransferToAnotherWardMovesThePatientLeavesANotificationAndClosesTheChart)
{
    frmFinal *chart = chartOf("104211", "261101");
    // A QPointer turns null when the chart is destroyed, so the test can ask afterwards whether
    // the chart is gone or merely closed without touching a deleted object.
    QPointer<frmFinal> watch(chart);
    frmDischargeMenu dlg(*chart);
    typeRoom(dlg, QStringLiteral("503"));
    queueTransferAnswers();
    EXPECT_TRUE(dlg.saveNewRoom());
    EXPECT_EQ(boxes.texts().first(), "Are you sure you want to transfer this patient  to Room 503?");
    EXPECT_EQ(boxes.texts().last(), "Patient successfully transfered to 503.");
    EXPECT_EQ(patientText("RoomID", QStringLiteral("261101")), "503");
    EXPECT_EQ(patientText("StationID", QStringLiteral("261101")), "SRW");
    EXPECT_EQ(wardDb().open(QStringLiteral("SELECT RoomRate FROM PATIENT_DATA..tbPatient WHERE IDNum = '261101'")).number(0),
              db::Decimal(6000));
    const db::Recordset note = wardDb().open(QStringLiteral(
        "SELECT OriginalRoomID, DestinationRoomID, OriginalStationID, DestinationStationID, RequestedBy, "
        "ISNULL(RecordStatus,'') FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = '261101'"));
    ASSERT_EQ(note.recordCount(), 1);
    EXPECT_EQ(note.text(0), "301");
    EXPECT_EQ(note.text(1), "503");
    EXPECT_EQ(note.text(2), "NWX");
    EXPECT_EQ(note.text(3), "SRW");
    EXPECT_EQ(note.text(4), "CNURSE");
    // The status of a fresh notification is blank, meaning that it is still unanswered; a revoke
    // later changes it to R.
    EXPECT_EQ(note.text(5), "");
    EXPECT_TRUE(dlg.transferred());
    // Either outcome counts as closed: the chart has been deleted already, or it still exists but
    // is no longer on the screen.
    EXPECT_TRUE(!watch || !watch->isVisible());
}

// An emergency-room visit (its number ends in "B") is kept among the
// out-patients, and moves as an admission does: its room and station, and a
// notice for the receiving ward when it leaves this one. The chart opened
// again shows the new room.
TEST_F(RoomTransfer, AnEmergencyRoomVisitMovesAsAnAdmissionDoes)
{
    // The emergency room's stay pays no room rate: billing's approval of a
    // dearer room is not what this test is about.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsValidateRoomTransfer = 0"));
    // The switch was changed in the table, so the settings are loaded again for the program to see
    // it; the dialog has to be built after this.
    LoadSettingsFrom(wardDb());
    // The save refuses a stay with pending requests, so the visit's own are removed before either
    // move.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = '45002B'"));
    struct Case {
        const char *room, *station;
        bool notice;  // a move to another ward leaves one
    } cases[] = {{"318", "NWX", false}, {"503", "SRW", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.room);
        // Each round starts from ER-2 in NWX with no notification, so the second move does not
        // start from 318 and the count of notifications belongs to the round's own move.
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RoomID = 'ER-2', StationID = 'NWX' WHERE IDNum = '45002B'"));
        exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = '45002B'"));
        {
            // The inner block ends the dialog's life before closeWindows() runs, as the dialog was
            // built on this chart.
            frmFinal *chart = chartOf("104261", "45002B");
            frmDischargeMenu dlg(*chart);
            EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtOldRoom"))->text(), "ER-2");
            typeRoom(dlg, QLatin1String(c.room));
            boxes.clear();
            queueTransferAnswers();
            EXPECT_TRUE(dlg.saveNewRoom()) << boxes.texts().join('\n').toStdString();
            EXPECT_TRUE(dlg.transferred());
        }
        closeWindows();
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last(), QStringLiteral("Patient successfully transfered to %1.").arg(QLatin1String(c.room)));
        EXPECT_EQ(text(QStringLiteral("SELECT RoomID + '|' + StationID FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '45002B'")),
                  QStringLiteral("%1|%2").arg(QLatin1String(c.room), QLatin1String(c.station)));
        const db::Recordset note = wardDb().open(QStringLiteral(
            "SELECT HospNum, OriginalRoomID, DestinationRoomID, OriginalStationID, DestinationStationID, RequestedBy, "
            "ISNULL(RecordStatus,'') FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = '45002B'"));
        if (c.notice) {
            ASSERT_EQ(note.recordCount(), 1);
            QStringList cells;
            for (int i = 0; i < note.fieldCount(); ++i)
                cells << note.text(i);
            // The bars separate seven columns. The last one, the status, is empty for an
            // unanswered notice, which is why the expected text ends in a bar.
            EXPECT_EQ(cells.join(QLatin1Char('|')), "104261|ER-2|503|NWX|SRW|CNURSE|");
        } else {
            EXPECT_EQ(note.recordCount(), 0);
        }
        // Opens the visit afresh, so the room shown is read from the stored row and not left over
        // from the window that made the move.
        frmFinal *chart = chartOf("104261", "45002B");
        EXPECT_EQ(child<QLineEdit>(*chart, QStringLiteral("txtRoom"))->text(), QLatin1String(c.room));
        closeWindows();
    }
}

// The stay's kind is read from its number as the program reads it: a final
// upper-case "B" is a visit, kept in the visits' table; an admission whose
// number ends in a lower-case "b" is an in-patient stay and moves in the
// admissions' table, though the database's collation takes the two letters
// for one.
TEST_F(RoomTransfer, OnlyAnUpperCaseBMarksAVisitForTheTransfer)
{
    // Renaming an admission to end in "b" gives a number that a case-blind comparison would take
    // for a visit. Treated so, the move would go to tbOutPatient and the row in tbPatient would
    // stay at 320-2.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET IDNum = '261119b' WHERE IDNum = '261119'"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RoomID = 'ER-2', StationID = 'NWX' WHERE IDNum = '45002B'"));
    const struct {
        const char *stay, *table, *before;
    } cases[] = {{"261119b", "tbPatient", "320-2|NWX"}, {"45002B", "tbOutPatient", "ER-2|NWX"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stay);
        const QString room = QStringLiteral("SELECT RoomID + '|' + StationID FROM PATIENT_DATA..%1 WHERE IDNum = ?")
                                 .arg(QLatin1String(c.table));
        const QString stay = QLatin1String(c.stay);
        // Confirms the starting place, so that finding 318 afterwards proves a move.
        ASSERT_EQ(text(room, {stay}).toStdString(), c.before);
        // The procedure is called directly, past the dialog and its checks, so the result depends
        // on the procedure's own reading of the number.
        wardDb().callProcedure(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
                               {stay, QStringLiteral("318"), now(), QStringLiteral("CNURSE"), db::Decimal(6000),
                                QStringLiteral("1"), QStringLiteral("NWX")});
        EXPECT_EQ(text(room, {stay}).toStdString(), "318|NWX");
    }
}

// The visit's notice revoked from the ward's list of transfers sent takes
// the visit back to the room and the ward it left.
TEST_F(RoomTransfer, ARevokedNoticeTakesAVisitBack)
{
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsValidateRoomTransfer = 0"));
    LoadSettingsFrom(wardDb());
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = '45002B'"));
    {
        frmFinal *chart = chartOf("104261", "45002B");
        frmDischargeMenu dlg(*chart);
        typeRoom(dlg, QStringLiteral("503"));
        queueTransferAnswers();
        ASSERT_TRUE(dlg.saveNewRoom()) << boxes.texts().join('\n').toStdString();
    }
    closeWindows();
    ASSERT_EQ(text(QStringLiteral("SELECT RoomID + '|' + StationID FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '45002B'")),
              "503|SRW");

    frmProcessNotification sent;
    // Selects the list of transfers sent, which is the sending ward's view and the place where a
    // notice can be revoked; it must be set before the list is loaded.
    sent.setShowType(2);
    sent.loadList();
    // Row 0 is the heading, so 0 serves as "not found" and the search starts at 1. The stay's
    // number stands in column 3.
    int row = 0;
    for (int r = 1; r < sent.list()->rows(); ++r)
        if (sent.list()->textMatrix(r, 3).trimmed() == QLatin1String("45002B"))
            row = r;
    ASSERT_GT(row, 0);
    // The revoke works on the row last clicked, so the click has to come first.
    sent.rowClicked(row);
    boxes.clear();
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    boxes.queue({Answer::Yes, Answer::Ok});
    sent.revokeRequest();
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().last().startsWith(QStringLiteral("Successfully revoked the room transfer of ")))
        << boxes.texts().last().toStdString();
    // Both the room and the station must return; putting back the room alone would leave the visit
    // listed in the ward that was to receive it.
    EXPECT_EQ(text(QStringLiteral("SELECT RoomID + '|' + StationID FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '45002B'")),
              "ER-2|NWX");
    // The notice is kept and marked R instead of being deleted, so the record of the transfer
    // remains.
    EXPECT_EQ(text(QStringLiteral("SELECT RecordStatus FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = '45002B'")),
              "R");
}

// A visit moved into the room an admission left holds it as an admission
// would: the revoke of that admission's transfer (the patient list's answer)
// is refused, and both stay where they are.
TEST_F(RoomTransfer, ARevokeIntoTheRoomAVisitWasMovedIntoIsRefused)
{
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsValidateRoomTransfer = 0"));
    LoadSettingsFrom(wardDb());
    // All three stays that move in this test need their pending requests out of the way, or the
    // save would refuse them.
    exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' "
                        "WHERE IDNum IN ('261119', '45001B', '261129') AND ISNULL(RecordStatus, '') = ''"));
    // The room is taken once by an admission and once by a visit. They live in different tables,
    // so a check that looked for occupants only in tbPatient would pass the first case and miss
    // the second.
    const struct {
        const char *hospitalNumber, *stay, *table;  // the stay moved into 320-2 after 261119 left it
    } cases[] = {{"104239", "261129", "tbPatient"}, {"104260", "45001B", "tbOutPatient"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stay);
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '320-2', StationID = 'NWX' WHERE IDNum = '261119'"));
        exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = '261119'"));
        const QString roomOf = QStringLiteral("SELECT RoomID FROM PATIENT_DATA..%1 WHERE IDNum = ?").arg(QLatin1String(c.table));
        // Remembered so that the end of the round can put this stay back where it came from.
        const QString roomBefore = text(roomOf, {QString::fromLatin1(c.stay)});
        // The order matters: 261119 first leaves 320-2 for 504, which frees the room and leaves an
        // unanswered notice, and only then does the other stay move into 320-2. The pair sets up a
        // revoke whose way back is blocked.
        for (const auto &[hospitalNumber, stay, room] :
             {std::tuple{"104229", "261119", "504"}, std::tuple{c.hospitalNumber, c.stay, "320-2"}}) {
            frmFinal *chart = chartOf(hospitalNumber, stay);
            frmDischargeMenu dlg(*chart);
            typeRoom(dlg, QLatin1String(room));
            boxes.clear();
            queueTransferAnswers();
            ASSERT_TRUE(dlg.saveNewRoom()) << stay << ": " << boxes.texts().join('\n').toStdString();
            closeWindows();
        }
        ASSERT_EQ(text(roomOf, {QString::fromLatin1(c.stay)}), "320-2");
        const auto transfer = patients::pendingRoomTransfer(wardDb(), QStringLiteral("261119"));
        // The result is dereferenced in the next call, so the test stops here if the first move
        // left no transfer to settle.
        ASSERT_TRUE(transfer);
        EXPECT_EQ(patients::settleRoomTransfer(wardDb(), QStringLiteral("104229"), QStringLiteral("261119"),
                                               QStringLiteral("CNURSE"), *transfer, patients::RoomTransferAnswer::Revoke),
                  patients::SettleOutcome::RoomTaken);
        EXPECT_EQ(patientText("RoomID", QStringLiteral("261119")), "504");
        EXPECT_EQ(text(roomOf, {QString::fromLatin1(c.stay)}), "320-2");
        // A refused revoke must not use up the notice. It stays pending, so the transfer can still
        // be answered once the room is free.
        EXPECT_TRUE(patients::pendingRoomTransfer(wardDb(), QStringLiteral("261119")));
        // Empties 320-2 again and removes the second stay's own notice. The next round puts 261119
        // back into that room and needs it free for the other case.
        exec(QStringLiteral("UPDATE PATIENT_DATA..%1 SET RoomID = ?, StationID = 'NWX' WHERE IDNum = ?").arg(QLatin1String(c.table)),
             {roomBefore, QString::fromLatin1(c.stay)});
        exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = ?"), {QString::fromLatin1(c.stay)});
    }
}

// A visit another desktop moved while the window was open is not moved
// again over that move: the save says where the patient is now.
TEST_F(RoomTransfer, AVisitMovedMeanwhileIsNotMovedAgain)
{
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsValidateRoomTransfer = 0"));
    LoadSettingsFrom(wardDb());
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = '45002B'"));
    frmFinal *chart = chartOf("104261", "45002B");
    frmDischargeMenu dlg(*chart);
    typeRoom(dlg, QStringLiteral("318"));
    // A second connection to the same database plays the other desktop.
    auto other = database().openAnother();
    // Made after the dialog was built, so the window still holds the room the visit was in when it
    // opened. The save can find the difference by reading the row again.
    other->execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RoomID = 'ER-3' WHERE IDNum = '45002B'"));
    boxes.clear();
    queueTransferAnswers();
    EXPECT_FALSE(dlg.saveNewRoom());
    ASSERT_FALSE(boxes.texts().isEmpty());
    // The message names the room and the station found in the database, ER-3 and NWX, not the room
    // the nurse typed.
    EXPECT_EQ(boxes.texts().last(), "Patient is transfered to room ER-3  -NWX");
    // The other desktop's room survives; had the save gone by its old picture, the visit would now
    // be in 318.
    EXPECT_EQ(text(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '45002B'")), "ER-3");
    EXPECT_FALSE(dlg.transferred());
}

TEST_F(RoomTransfer, AdditionBedsHalveTheRateAndAKeptRoomIsClosed)
{
    // 261104 keeps the ICU room it came from.
    processPendingOf261104();
    frmFinal *chart = chartOf("104214", "261104");
    frmDischargeMenu dlg(*chart);
    typeRoom(dlg, QStringLiteral("504"));  // 800 a day in the Sorrel Ward
    child<QCheckBox>(dlg, QStringLiteral("chkAdditionBeds"))->setChecked(true);
    queueTransferAnswers();
    ASSERT_TRUE(dlg.saveNewRoom());
    // 800 a day for the room, halved by the additional-beds box, gives the 400 stored with the
    // patient.
    EXPECT_EQ(wardDb().open(QStringLiteral("SELECT RoomRate FROM PATIENT_DATA..tbPatient WHERE IDNum = '261104'")).number(0),
              db::Decimal(400));
    // The transfer also settles the room kept from before, turning its status from A to R.
    EXPECT_EQ(text(QStringLiteral("SELECT Status FROM PATIENT_DATA..tbMaintainedRoom WHERE IDNum = '261104'")), "R");
}

TEST_F(RoomTransfer, AnErrorMidwayUndoesTheTransfer)
{
    // The script goes to the test database as written, in SQLite's own dialect, where the table
    // carries its flattened name. RAISE(ABORT) undoes just the failing statement and leaves the
    // surrounding transaction open, so the earlier steps of the save disappear only if the save
    // itself rolls back.
    conn().runNativeScript(QStringLiteral("CREATE TRIGGER fail_kept BEFORE UPDATE ON PATIENT_DATA__tbMaintainedRoom "
                                          "BEGIN SELECT RAISE(ABORT, 'kept room locked'); END;"));
    processPendingOf261104();
    frmFinal *chart = chartOf("104214", "261104");
    frmDischargeMenu dlg(*chart);
    typeRoom(dlg, QStringLiteral("305"));
    boxes.queue({Answer::Yes, Answer::Ok});
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    EXPECT_FALSE(dlg.saveNewRoom());
    // The database's own reason has to reach the nurse in the message.
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("kept room locked")));
    EXPECT_EQ(patientText("RoomID", QStringLiteral("261104")), "304");
    EXPECT_EQ(text(QStringLiteral("SELECT Status FROM PATIENT_DATA..tbMaintainedRoom WHERE IDNum = '261104'")), "A");
    EXPECT_FALSE(dlg.transferred());
    // An open transaction would keep its locks and swallow the next save on this connection, so
    // the failed save must have ended its own.
    EXPECT_FALSE(wardDb().inTransaction());
}

TEST_F(RoomTransfer, WithTheNoticeSwitchOnlyARequestIsSentAtTheServerTime)
{
    // Set before the dialog is built, since the time box is expected to be hidden as soon as the
    // window exists.
    setSwitch(QStringLiteral("DisableRoomTransferNotice"), true);
    frmFinal *chart = chartOf("104211", "261101");
    frmDischargeMenu dlg(*chart);
    // isHidden() is asked because the dialog is not shown in this test: isVisible() would be false
    // for the box in either case and prove nothing.
    EXPECT_TRUE(child<QDateTimeEdit>(dlg, QStringLiteral("dtpTimeTransfer"))->isHidden());
    // 23:00 would normally be turned down as later than now. That the save succeeds, and that the
    // request below carries now(), shows that the hidden box is not read.
    child<QDateTimeEdit>(dlg, QStringLiteral("dtpTimeTransfer"))->setTime(QTime(23, 0));  // not used
    typeRoom(dlg, QStringLiteral("318"));
    queueTransferAnswers();
    ASSERT_TRUE(dlg.saveNewRoom());
    EXPECT_EQ(boxes.texts().last(), "Request for room transfer to 318 sent.");
    // A request alone does not move anybody: the patient stays in 301, and the wanted room is
    // found in the request table.
    EXPECT_EQ(patientText("RoomID", QStringLiteral("261101")), "301");
    const db::Recordset rq = wardDb().open(QStringLiteral(
        "SELECT RoomID, TransferDate, RequestedBy, RoomRate, RequestType FROM STATION..tbNurseRoomTransferRequest "
        "WHERE IDNum = '261101'"));
    ASSERT_EQ(rq.recordCount(), 1);
    EXPECT_EQ(rq.text(0), "318");
    EXPECT_EQ(rq.dateTime(1), now());
    EXPECT_EQ(rq.text(2), "CNURSE");
    EXPECT_EQ(rq.number(3), db::Decimal(6000));
    EXPECT_EQ(rq.text(4), "1");
}

TEST_F(RoomTransfer, TheTransferTabFollowsTheRights)
{
    frmFinal *chart = chartOf("104211", "261101");
    struct Case {
        const char *rights;
        bool usable;
    } cases[] = {{"|1|4|5", true}, {"|1|5", true}, {"|1|4", false}, {"|1|3", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rights);
        // The rights are changed without a new sign-in, so each dialog has to read them from the
        // table when it is built.
        exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = ? WHERE EmployeeID = 'CNURSE'"),
             {QString::fromLatin1(c.rights)});
        frmDischargeMenu dlg(*chart);
        QTabWidget *tabs = child<QTabWidget>(dlg, QStringLiteral("tabMenu"));
        // The discharge tab at index 0 stays hidden whatever the rights, and the window opens on
        // the transfer tab at index 1.
        EXPECT_FALSE(tabs->isTabVisible(0));
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(dlg.roomTransferUsable(), c.usable);
        EXPECT_EQ(child<QPushButton>(dlg, QStringLiteral("cmdTransfer_0"))->isEnabled(), c.usable);
        // Close always works.
        EXPECT_TRUE(child<QPushButton>(dlg, QStringLiteral("cmdTransfer_1"))->isEnabled());
    }
}

TEST_F(RoomTransfer, TheHiddenDischargeTabNeedsAProcessedOrderNoPendingRequestAndTheCodes)
{
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = ? WHERE IDNum = '261131'"), {now().addDays(-2)});
    frmFinal *chart = chartOf("104241", "261131");
    struct Case {
        const char *what;
        const char *arrange;
        // Indexes of the radio buttons to tick; -1 leaves the group untouched, which is what the
        // last two cases test.
        int result, disposition;
        const char *message;
    } cases[] = {
        {"order only sent", "UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'F' WHERE IDNUM = '261131'", 1, 0,
         "You are not allowed to discharge this patient. Wait for the Billing to print the Processing Sheet."},
        {"no order", "DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '261131'", 1, 0,
         "You are not allowed to discharge this patient. Please process/send first the Discharge Order to Billing Dept."},
        {"pending request",
         "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, RevenueID, ItemID, RecordStatus) VALUES ('261131', 'LB', 'CBC', '')",
         1, 0, "Patient has pending request(s)! Can't discharge this patient."},
        {"no result", "", -1, 0, "Please choose discharge result for the patient."},
        {"no disposition", "", 1, -1, "Please choose discharge disposition for the patient."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each round is rebuilt to a state that would pass, with a processed order (P), no request
        // and both choices made. The case then spoils one thing, so the message can be traced to
        // it.
        exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '261131'"));
        exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = '261131'"));
        exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                            "VALUES ('261131', ?, 'CNURSE', 'P')"),
             {now().addSecs(-3600)});
        if (*c.arrange)
            exec(QLatin1String(c.arrange));
        frmDischargeMenu dlg(*chart);
        if (c.result >= 0)
            child<QRadioButton>(dlg, QStringLiteral("optResults_%1").arg(c.result))->setChecked(true);
        if (c.disposition >= 0)
            child<QRadioButton>(dlg, QStringLiteral("optDisposition_%1").arg(c.disposition))->setChecked(true);
        boxes.clear();
        EXPECT_FALSE(dlg.saveDischarge());
        // The whole list is compared, so this message is the single box shown: the refusal comes
        // before any question is put to the nurse.
        EXPECT_EQ(boxes.texts(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(patientText("DcrDate", QStringLiteral("261131")), "");
    }
    // The successful discharge relies on the P order inserted in the loop's last round, whose case
    // changed no data. Just the requests are cleared again here.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = '261131'"));
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaintainedRoom (IDNum, OldRoomID, StationID, Status) "
                        "VALUES ('261131', '301', 'NWX', 'A')"));
    frmDischargeMenu dlg(*chart);
    child<QRadioButton>(dlg, QStringLiteral("optResults_1"))->setChecked(true);
    child<QRadioButton>(dlg, QStringLiteral("optDisposition_0"))->setChecked(true);
    boxes.clear();
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    boxes.queue({Answer::Yes, Answer::Ok});
    EXPECT_TRUE(dlg.saveDischarge());
    EXPECT_EQ(boxes.texts().last(), "Patient Successfully Discharged .");
    // The stored codes are one higher than the button indexes: optResults_1 is saved as 2 and
    // optDisposition_0 as 1.
    EXPECT_EQ(patientText("ResultID", QStringLiteral("261131")), "2");
    EXPECT_EQ(patientText("DispositionID", QStringLiteral("261131")), "1");
    EXPECT_EQ(patientText("DischargedBy", QStringLiteral("261131")), "CNURSE");
    // A discharge closes a kept room with D, while a transfer closes it with R, so the status
    // tells how the keeping ended.
    EXPECT_EQ(text(QStringLiteral("SELECT Status FROM PATIENT_DATA..tbMaintainedRoom WHERE IDNum = '261131'")), "D");
}

// The gates are read again under the admission's hold: another desktop's
// change landing at the latest moment, after the nurse answered the boxes,
// refuses the discharge with the gate's own message.
TEST_F(RoomTransfer, TheHiddenDischargeTabChecksItsGatesAgainUnderTheHold)
{
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = ? WHERE IDNum = '261131'"), {now().addDays(-2)});
    frmFinal *chart = chartOf("104241", "261131");
    auto other = database().openAnother();
    // Each case is a statement the other desktop runs: one takes the order away, the other adds a
    // pending request. Both hit gates that were open when the window was built.
    struct Case {
        const char *what;
        const char *otherDesktop;
        const char *message;
    } cases[] = {
        {"order taken back", "DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '261131'",
         "You are not allowed to discharge this patient. Please process/send first the Discharge Order to Billing Dept."},
        {"request sent",
         "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, RevenueID, ItemID, RecordStatus) VALUES ('261131', 'LB', 'CBC', '')",
         "Patient has pending request(s)! Can't discharge this patient."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '261131'"));
        exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = '261131'"));
        exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                            "VALUES ('261131', ?, 'CNURSE', 'P')"),
             {now().addSecs(-3600)});
        frmDischargeMenu dlg(*chart);
        child<QRadioButton>(dlg, QStringLiteral("optResults_1"))->setChecked(true);
        child<QRadioButton>(dlg, QStringLiteral("optDisposition_0"))->setChecked(true);
        // The hook runs just before the lock is taken, after the first reading of the gates has
        // passed. It is installed after the dialog is built, so the window starts from a state in
        // which discharge is allowed. Without the second reading under the hold, the discharge
        // would go through on the old answers.
        wardDb().setBeforeLockHook([&](const QString &) { other->execute(QLatin1String(c.otherDesktop)); });
        boxes.clear();
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        boxes.queue({Answer::Yes, Answer::Ok});
        EXPECT_FALSE(dlg.saveDischarge());
        // Only the last box is compared, as the question answered with Yes came before it; in the
        // previous test the refusal was the sole box.
        EXPECT_EQ(boxes.texts().last(), QLatin1String(c.message));
        EXPECT_EQ(patientText("DcrDate", QStringLiteral("261131")), "");
    }
}

// The hospital's server, where the transfer procedure answers nothing and,
// for an admission it does not move, moves nothing: the save reads the room
// of the stay back itself.
class RoomTransferOnTheServer : public RoomTransfer {
protected:
    // Drops the transfer procedure's call, as a server whose procedure does
    // not find the stay.
    class ProcedureMovesNothing : public testsupport::ForwardingConnection {
    public:
        using ForwardingConnection::ForwardingConnection;
        bool movesNothing = false;
        db::Recordset callProcedure(const QString &name, const db::Params &args) override
        {
            // The caller gets an empty answer and no error, so nothing in the call itself tells
            // that the stay was not moved. The name is matched by its ending and without regard to
            // case, since callers write the database in front of it; other procedures pass
            // through.
            if (movesNothing && name.endsWith(QLatin1String("sp_Adm_RoomTransfer"), Qt::CaseInsensitive))
                return db::Recordset();
            return ForwardingConnection::callProcedure(name, args);
        }
    };
    // Builds the session in three layers. A call passes the silent wrapper, then the one that can
    // drop the transfer, then the ordinary test connection. The outer wrapper owns the middle one,
    // and m_server is a plain pointer kept for switching it during a test.
    std::unique_ptr<db::Connection> sessionConnection() override
    {
        m_server = new ProcedureMovesNothing(*m_owned.emplace_back(RoomTransfer::sessionConnection()));
        return testsupport::SilentProceduresConnection::owning(std::unique_ptr<db::Connection>(m_server));
    }
    ProcedureMovesNothing *m_server = nullptr;

private:
    // Holds the innermost connections, which the middle layer takes by reference and does not own.
    // Growing the vector moves the pointers but not the connections, so those references stay
    // good.
    std::vector<std::unique_ptr<db::Connection>> m_owned;
};

// Told done only when the stay is in its new room: an admission and a visit
// move, and say so; where the procedure moved neither, the save says the
// patient was not moved and that nothing was saved, the kept room stays
// kept and the window stays open.
TEST_F(RoomTransferOnTheServer, ATransferIsToldDoneOnlyWhenTheStayIsInItsNewRoom)
{
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsValidateRoomTransfer = 0"));
    LoadSettingsFrom(wardDb());
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = '45002B'"));
    processPendingOf261104();
    struct Case {
        const char *hospitalNumber, *admission, *stayTable, *oldRoom, *newRoom;
        bool procedureMoves;
    } cases[] = {
        {"104214", "261104", "tbPatient", "304", "305", false},
        {"104261", "45002B", "tbOutPatient", "ER-2", "318", false},
        {"104214", "261104", "tbPatient", "304", "305", true},
        {"104261", "45002B", "tbOutPatient", "ER-2", "318", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.admission) + (c.procedureMoves ? " moved" : " not moved"));
        m_server->movesNothing = !c.procedureMoves;
        const QString room = QStringLiteral("SELECT RoomID FROM PATIENT_DATA..%1 WHERE IDNum = ?").arg(QLatin1String(c.stayTable));
        // Read before the save, so the status can be compared with itself afterwards, whatever it
        // is for this stay.
        const QString kept = text(QStringLiteral("SELECT Status FROM PATIENT_DATA..tbMaintainedRoom WHERE IDNum = ?"),
                                  {QString::fromLatin1(c.admission)});
        frmFinal *chart = chartOf(c.hospitalNumber, c.admission);
        frmDischargeMenu dlg(*chart);
        typeRoom(dlg, QLatin1String(c.newRoom));
        boxes.clear();
        queueTransferAnswers();
        // The same flag decides what is expected of the return value and of transferred(), so the
        // two must agree in every round.
        EXPECT_EQ(dlg.saveNewRoom(), c.procedureMoves);
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(dlg.transferred(), c.procedureMoves);
        if (c.procedureMoves) {
            EXPECT_EQ(boxes.texts().last(), QStringLiteral("Patient successfully transfered to %1.").arg(QLatin1String(c.newRoom)));
            EXPECT_EQ(text(room, {QString::fromLatin1(c.admission)}), QLatin1String(c.newRoom));
        } else {
            EXPECT_EQ(boxes.texts().last(),
                      QStringLiteral("The patient was not moved to room %1: the database did not move the stay into "
                                     "that room, so nothing was saved. Please refresh the patient list and try again; "
                                     "if the patient is still not moved, notify your IT department.")
                          .arg(QLatin1String(c.newRoom)));
            EXPECT_EQ(boxes.last().icon, ui::Icon::Exclamation);
            EXPECT_EQ(text(room, {QString::fromLatin1(c.admission)}), QLatin1String(c.oldRoom));
            // The kept room is settled in the same save as the move, so finding its status
            // unchanged shows that this part was undone or not reached.
            EXPECT_EQ(text(QStringLiteral("SELECT Status FROM PATIENT_DATA..tbMaintainedRoom WHERE IDNum = ?"),
                           {QString::fromLatin1(c.admission)}),
                      kept);
        }
        closeWindows();
    }
    // The room 261104 kept is closed by the transfer that moved it.
    EXPECT_EQ(text(QStringLiteral("SELECT Status FROM PATIENT_DATA..tbMaintainedRoom WHERE IDNum = '261104'")), "R");
}

} // namespace
