/*
 * Tests the saving of requests, from the window's save button down to the rows in the ward
 * database. Some tests fill a request entry window and call `cmdMedOption_Click(0)`; others hand a
 * `MemoryTable` and a `RequestSaveInput` straight to `saveRequests`, where a failing connection, a
 * second desktop or a fixed time is easier to arrange. Dialogs and message boxes are answered from
 * queues, so the answers must be queued before the click and in the order they come up: doctor,
 * sign-in, then the printed form. The bypass globals and the ward settings are shared state that
 * the tests set for themselves. Most results are read back by query or as a difference in the
 * pending count.
 */
#include "SuppliesFixture.h"

#include "platform/ui/EntryGrid.h"
#include "rules/SaveGates.h"
#include "supplies/RequestSave.h"
#include "supplies/frmRequestEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>

#include "platform/app/Folders.h"
#include "shell/Reports.h"
#include "support/TestFolders.h"

using testsupport::SuppliesTest;
using supplies::RequestPolicy;
using testsupport::FailingConnection;

namespace {

class RequestSaveTest : public SuppliesTest {
protected:
    supplies::RequestPatient patient(const QString &id = QStringLiteral("261101"), const QString &pno = QStringLiteral("104211"))
    {
        supplies::RequestPatient p;
        p.txtId = id;
        p.txtPno = pno;
        p.txtPatient = QStringLiteral("SANTOS, MARIA LOPEZ");
        // Age and sex matter to the printed form, which joins them as "78 Y/F".
        p.txtAge = QStringLiteral("78 Y");
        p.txtSex = QStringLiteral("F");
        p.txtRoom = QStringLiteral("301");
        return p;
    }
    // Lines from column 1 on; an empty last line follows, as in the window.
    void fill(supplies::frmRequestEntry &w, const QList<QStringList> &lines)
    {
        ui::EntryGrid *g = w.grid();
        // Two rows more than the lines: row 0 above them and the empty one below. Two lines give
        // four rows, with the lines in rows 1 and 2 and row 3 left empty.
        g->setRows(int(lines.size()) + 2);
        for (int r = 0; r < lines.size(); ++r) {
            g->setTextMatrix(r + 1, 0, QString::number(r + 1));
            for (int c = 0; c < lines[r].size(); ++c)
                g->setTextMatrix(r + 1, c + 1, lines[r][c]);
        }
    }
    QStringList phLine(const QString &code, const QString &name, const QString &remarks = QStringLiteral("AFTER MEALS"))
    {
        // Nine values for columns 1 to 9. The third is the dosage and the fourth the quantity, and
        // the figures agree with each other: quantity 2 times the 5 in the eighth place gives the
        // 10 in the fifth.
        return {code, name, QStringLiteral("BID"), QStringLiteral("2"), QStringLiteral("10"), remarks, QStringLiteral("0"),
                QStringLiteral("5"), QStringLiteral("N")};
    }
    void queueDoctor()
    {
        // Accepts the doctor dialog without entering anything. The name check makes a dialog that
        // opens out of turn show up as a failure here, so this must be queued ahead of the
        // sign-in.
        dialogs.queue([](QDialog &d) {
            EXPECT_EQ(d.objectName(), "frmRequestingDoctor");
            return int(QDialog::Accepted);
        });
    }
    int notes(const QString &admission)
    {
        // Counts all notes of the admission, with no filter on date or user, so tests compare it
        // with a full total and not with what one save added.
        return count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE IDNum = ?"), {admission});
    }
};

TEST_F(RequestSaveTest, TwoMedicinesMakeTwoPendingRequestsOfOneSaveAndTheForm)
{
    // With this setting on, the save goes on to open the request form, so a third dialog has to be
    // queued below. Tests that set it to 0 queue none.
    setWard(QStringLiteral("PrintPHCSRequest"), 1);
    // The admission may already have pending requests, so the result is checked as a difference.
    const int before = pendingOf(QStringLiteral("261101"), QStringLiteral("PH"));
    // An id left from an earlier supervisor sign-in is no bypass.
    gSupervisorId = QStringLiteral("CNURSE");
    gValidationRemarks = QStringLiteral("Allowed ");
    supplies::frmRequestEntry w(RequestPolicy::forPharmacy(), patient());
    fill(w, {phLine(QStringLiteral("10001"), QStringLiteral("ASCORBIC ACID")),
             phLine(QStringLiteral("PARA500"), QStringLiteral("PARACETAMOL"))});
    queueDoctor();
    queueSignIn();
    // The ward's templates as the build copies them.
    app::setApplicationFolder(testsupport::applicationFolder());
    OpenReport shown;
    QString caption;
    dialogs.queue([&shown, &caption](QDialog &d) {
        EXPECT_EQ(d.objectName(), "frmReportMedicationsheet");
        // `gReport` is shared, so it is copied while the form is open; the checks run only after
        // the click has returned.
        shown = gReport;
        caption = d.windowTitle();
        return int(QDialog::Accepted);
    });
    w.cmdMedOption_Click(0);
    // The folder setting outlives this test, so it is replaced as soon as the click is done.
    app::setApplicationFolder(QString());
    EXPECT_TRUE(w.saved()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pendingOf(QStringLiteral("261101"), QStringLiteral("PH")), before + 2);
    // Highest id first, so rows 0 and 1 are the two requests just saved, whatever older ones the
    // admission has. That is also why at least two rows are asked for and not exactly two.
    const db::Recordset rs = wardDb().open(
        QStringLiteral("SELECT RequestNum, TransactionKey, Dosage, StatFlag, GenericFlag, RequestBy FROM "
                       "STATION..tbNurseCommunicationFile WHERE IDNum = '261101' AND RevenueID = 'PH' "
                       "ORDER BY RequestID DESC"));
    ASSERT_GE(rs.recordCount(), 2);
    EXPECT_FALSE(rs.at(0, 0).toString().isEmpty());
    EXPECT_NE(rs.at(0, 0).toString(), rs.at(1, 0).toString());
    EXPECT_EQ(rs.at(0, 1).toString(), rs.at(1, 1).toString()) << "one transaction key";
    EXPECT_EQ(rs.at(0, 2).toString(), "BID");
    EXPECT_EQ(rs.at(0, 3).toString(), "Y") << "value 17 of the pharmacy";
    // The request carries the nurse who signed in, not the CNURSE left in `gSupervisorId` above.
    EXPECT_EQ(rs.at(0, 5).toString(), "SNURSE");
    EXPECT_EQ(notes(QStringLiteral("261101")), 0) << "not opened past a bypass";
    EXPECT_EQ(QFileInfo(shown.templatePath).fileName(), "PHCSRequest.RPT");
    EXPECT_EQ(caption, "PHARMACY REQUEST FORM");
    // The list is compared as a whole, so the number and order of the parameters count as much as
    // their values. A parameter added to the form must be added here in the same place.
    const QVariantList form = {"ORIGINAL COPY", "SANTOS, MARIA LOPEZ", "104211", "78 Y/F", "", "", "301",
                               gValidatedUserName, "PH", "261101", "SNURSE", false, ""};
    EXPECT_EQ(shown.parameters, form);
}

TEST_F(RequestSaveTest, BypassNotesOnlyAfterThisWindowsBypass)
{
    setWard(QStringLiteral("PrintPHCSRequest"), 0);
    gIsStatCashBypass = true;
    gSupervisorId = QStringLiteral("CNURSE");
    gValidationRemarks = QStringLiteral("Allowed ");
    supplies::frmRequestEntry w(RequestPolicy::forPharmacy(), patient(QStringLiteral("261106"), QStringLiteral("104216")));
    // Set again now that the window exists, so that the bypass counts as this window's own,
    // whatever building the window does with the flag. The supervisor and the remarks are not set
    // again, yet the notes below must still carry them.
    gIsStatCashBypass = true;
    fill(w, {phLine(QStringLiteral("10001"), QStringLiteral("ASCORBIC ACID")),
             phLine(QStringLiteral("PARA500"), QStringLiteral("PARACETAMOL"))});
    queueDoctor();
    queueSignIn();
    w.cmdMedOption_Click(0);
    ASSERT_TRUE(w.saved());
    const db::Recordset rs = wardDb().open(
        QStringLiteral("SELECT Remarks, SupervisorID, Refnum FROM BILLING..tbBillAdjustInfo WHERE IDNum = '261106' "
                       "ORDER BY Refnum"));
    // One note for each requested line: two medicines, two notes.
    ASSERT_EQ(rs.recordCount(), 2);
    // The note is the supervisor's remark followed by a fixed text. The space between them is the
    // one that ends "Allowed ".
    EXPECT_EQ(rs.at(0, 0).toString(), "Allowed Note: By pass Cash Basis Condition For STAT Request.");
    EXPECT_EQ(rs.at(0, 1).toString(), "CNURSE");
    EXPECT_FALSE(rs.at(0, 2).toString().isEmpty());

    // The next ordinary request writes none.
    gIsStatCashBypass = false;
    supplies::frmRequestEntry next(RequestPolicy::forPharmacy(), patient(QStringLiteral("261106"), QStringLiteral("104216")));
    fill(next, {phLine(QStringLiteral("AMOX500"), QStringLiteral("AMOXICILLIN"))});
    queueDoctor();
    queueSignIn();
    next.cmdMedOption_Click(0);
    ASSERT_TRUE(next.saved());
    // Still the two notes of the first save. The supervisor and the remarks are unchanged from
    // before, so only the cleared flag keeps a third note from being written.
    EXPECT_EQ(notes(QStringLiteral("261106")), 2);
}

TEST_F(RequestSaveTest, RefusalsWriteNothingAndKeepTheLines)
{
    // The lines are in the form `fill` takes, and the message is the exact text of the last box
    // shown.
    struct Case {
        const char *what;
        bool pharmacy;
        QList<QStringList> lines;
        const char *message;
    };
    const QStringList noDosage = {QStringLiteral("10001"), QStringLiteral("ASCORBIC ACID"), QString(), QStringLiteral("1"),
                                  QStringLiteral("3")};
    const QStringList noQuantity = {QStringLiteral("10001"), QStringLiteral("ASCORBIC ACID"), QStringLiteral("OD"),
                                    QString(), QStringLiteral("3")};
    const QList<Case> cases = {
        {"line 1 empty", true, {QStringList{}, phLine(QStringLiteral("10001"), QStringLiteral("ASCORBIC ACID"))},
         "Please enter medicines to request."},
        {"supplies, line 1 empty", false, {QStringList{}}, "Please enter supplies to request."},
        {"dosage first", true, {phLine(QStringLiteral("PARA500"), QStringLiteral("PARACETAMOL")), noDosage},
         "Please provide dosage for ASCORBIC ACID."},
        {"quantity", true, {noQuantity}, "Please enter quantity to request for ASCORBIC ACID."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        const int before = pendingOf(QStringLiteral("261101"), c.pharmacy ? QStringLiteral("PH") : QStringLiteral("CS"));
        supplies::frmRequestEntry w(c.pharmacy ? RequestPolicy::forPharmacy() : RequestPolicy::forSupply(), patient());
        fill(w, c.lines);
        // No doctor or sign-in dialog is queued, because each of these refusals is expected before
        // either would open.
        w.cmdMedOption_Click(0);
        EXPECT_FALSE(w.saved());
        // Stops the test when no box came up, since `last()` below needs one.
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, c.message);
        EXPECT_EQ(pendingOf(QStringLiteral("261101"), c.pharmacy ? QStringLiteral("PH") : QStringLiteral("CS")), before);
    }

    // The sign-in cancelled and No: nothing saved, the lines stay.
    boxes.clear();
    supplies::frmRequestEntry w(RequestPolicy::forSupply(), patient());
    // A supply line has eight values and leaves the dosage empty. Quantity 3 times the 95 in the
    // seventh place gives the 285 in the fifth.
    fill(w, {{QStringLiteral("50001"), QStringLiteral("ALCOHOL"), QString(), QStringLiteral("3"), QStringLiteral("285"),
              QString(), QStringLiteral("95"), QStringLiteral("N")}});
    const int before = pendingOf(QStringLiteral("261101"), QStringLiteral("CS"));
    queueDoctor();
    queueSignInCancelled();
    // Answers the question that follows the cancelled sign-in. Yes would mean wanting to save
    // after all; No ends the attempt.
    boxes.queue(ui::Answer::No);
    w.cmdMedOption_Click(0);
    EXPECT_FALSE(w.saved());
    EXPECT_EQ(boxes.last().text, "You entered invalid user information. Entered request(s) will not be saved! \r\n"
                                 "Do you want to save the request(s)?");
    EXPECT_EQ(pendingOf(QStringLiteral("261101"), QStringLiteral("CS")), before);
    EXPECT_EQ(w.grid()->textMatrix(1, 1), "50001");
}

TEST_F(RequestSaveTest, AFailureOnLineTwoRollsBackLineOneAndHostileTextIsStoredLiterally)
{
    ui::MemoryTable t(9);
    // Each part would go wrong in a different way if the text were pasted into a statement: the
    // quote ends a literal, the dashes start a comment, % and _ are wildcards in LIKE, and the ñ
    // is lost in a plain ASCII conversion. It is used as both description and remarks.
    const QString hostile = QStringLiteral("O'Brien '; -- 50% _x_ niño");
    t.setRow(1, {QStringLiteral("50001"), hostile, QString(), QStringLiteral("3"), QStringLiteral("285"), hostile,
                 QStringLiteral("95"), QStringLiteral("N")});
    // A new table already has its row 1; each further line needs a row appended before it is set.
    t.appendRow();
    t.setRow(2, {QStringLiteral("GAUZE44"), QStringLiteral("GAUZE"), QString(), QStringLiteral("1"), QStringLiteral("15"),
                 QString(), QStringLiteral("15"), QStringLiteral("Y")});
    supplies::RequestSaveInput in;
    in.hospitalNumber = QStringLiteral("104211");
    in.admissionId = QStringLiteral("261101");
    in.userId = QStringLiteral("SNURSE");
    in.stationCode = QStringLiteral("NWX");
    in.serverNow = wardDb().serverNow();
    // With a supervisor given, the save also writes bypass notes, so the test can see whether
    // those are undone together with the requests.
    in.bypassSupervisor = QStringLiteral("CNURSE");
    in.bypassRemarks = QStringLiteral("Allowed ");
    // Stands in for the window's check that a row is complete. It accepts any row, so nothing but
    // the failing connection stops the first save.
    const auto complete = [](int) { return true; };

    const int before = pendingOf(QStringLiteral("261101"), QStringLiteral("CS"));
    FailingConnection failing(wardDb(), QStringLiteral("STATION..Nurse_AppendNurseLogBook"), 2);
    EXPECT_THROW(supplies::saveRequests(failing, RequestPolicy::forSupply(), in, t, complete), db::DbError);
    EXPECT_EQ(pendingOf(QStringLiteral("261101"), QStringLiteral("CS")), before);
    EXPECT_EQ(notes(QStringLiteral("261101")), 0);

    // The same input and table once more, now on the ward's plain connection: the failed attempt
    // must leave nothing behind that hinders a repeat.
    const QStringList numbers = supplies::saveRequests(wardDb(), RequestPolicy::forSupply(), in, t, complete);
    ASSERT_EQ(numbers.size(), 2);
    const db::Recordset rs = wardDb().open(
        QStringLiteral("SELECT Description, Remarks, StatFlag, RequestNum FROM STATION..tbNurseCommunicationFile "
                       "WHERE IDNum = '261101' AND ItemID = '50001' AND RevenueID = 'CS'"));
    // Exactly one row for the item: a leftover of the failed attempt would make it two.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.at(0, 0).toString(), hostile);
    EXPECT_EQ(rs.at(0, 1).toString(), hostile);
    EXPECT_EQ(rs.at(0, 2).toString(), "N");
    EXPECT_EQ(rs.at(0, 3).toString(), numbers[0]) << "the line's own request";
    EXPECT_EQ(notes(QStringLiteral("261101")), 2);
}

// Two desktops signed in as one nurse may save for one patient in the same
// second: each save keeps its own transaction key, and its reprint lists its
// own lines only.
TEST_F(RequestSaveTest, SavesInTheSameSecondKeepTheirOwnKeysAndReprints)
{
    supplies::RequestSaveInput in;
    in.hospitalNumber = QStringLiteral("104211");
    in.admissionId = QStringLiteral("261101");
    in.userId = QStringLiteral("SNURSE");
    in.stationCode = QStringLiteral("NWX");
    // Read once and used for all three saves, which makes them fall in the same second by
    // construction and not by luck. Reading the time inside the loop would take the point out of
    // the test.
    in.serverNow = wardDb().serverNow();
    const auto complete = [](int) { return true; };
    const auto line = [](const QString &code) {
        return QStringList{code, code + QStringLiteral(" ITEM"), QString(), QStringLiteral("1"), QStringLiteral("15"),
                           QString(), QStringLiteral("15"), QStringLiteral("N")};
    };
    // Each save its own items: an item still pending is not requested again.
    const QList<QStringList> saves = {{QStringLiteral("50001")},
                                      {QStringLiteral("GAUZE44"), QStringLiteral("50002")},
                                      {QStringLiteral("IVSET"), QStringLiteral("GAUZEROL")}};
    // A connection of its own, as a second desktop would have; the middle save goes through it.
    auto otherDesktop = database().openAnother();
    QStringList keys;
    for (qsizetype i = 0; i < saves.size(); ++i) {
        ui::MemoryTable t(9);
        for (qsizetype j = 0; j < saves[i].size(); ++j) {
            if (j > 0)
                t.appendRow();
            t.setRow(int(j) + 1, line(saves[i][j]));
        }
        // The cast gives both arms of the conditional the same type, a reference to the common
        // connection class.
        db::Connection &desk = i == 1 ? static_cast<db::Connection &>(*otherDesktop) : wardDb();
        const QStringList numbers = supplies::saveRequests(desk, RequestPolicy::forSupply(), in, t, complete);
        ASSERT_EQ(numbers.size(), saves[i].size());
        // The first line's key stands for the whole save. A second line stored under another key
        // would be missed here, but would be absent from the item list compared at the end.
        keys << text("SELECT TransactionKey FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?", {numbers[0]});
    }
    // A set drops repeats, so three entries mean that no two saves share a key.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 3) << keys.join(QLatin1Char(' ')).toStdString();

    // Called with 1, the procedure is read as a list of saves with the transaction key in column
    // 3. Called below with 0 and a key, it is read as the lines of that save with the item code in
    // column 0.
    const db::Recordset list =
        wardDb().callProcedure(QStringLiteral("STATION..GetRequestByRevenueID"), {"CS", "261101", 1});
    QStringList listed;
    for (int r = 0; r < list.recordCount(); ++r)
        listed << list.at(r, 3).toString();
    for (qsizetype i = 0; i < saves.size(); ++i) {
        SCOPED_TRACE(keys[i].toStdString());
        EXPECT_TRUE(listed.contains(keys[i]));
        const db::Recordset items =
            wardDb().callProcedure(QStringLiteral("STATION..GetRequestByRevenueID"), {"CS", "261101", 0, keys[i]});
        QStringList codes;
        for (int r = 0; r < items.recordCount(); ++r)
            codes << items.at(r, 0).toString();
        // Compares order as well as content: GAUZE44 must come before 50002, as it was entered,
        // although sorting by code would turn them round.
        EXPECT_EQ(codes, saves[i]);
    }
}


// Two desktops: the pharmacy (or the supply room) processes the item of a
// line typed on this desktop before its Save. Save asks whether to repeat
// it, and the nurse's answer stands for the save: Yes sends the request
// once, No sends nothing and keeps the line. Processed while the nurse
// signs in, the save refuses under its hold with what changed, and the
// next Save asks.
TEST_F(RequestSaveTest, AnItemProcessedSinceItsLineWasTypedIsAskedAtSaveAndTheAnswerStands)
{
    // The two moments meet different checks. Before Save, the window finds the processed item and
    // asks; while signing in, the window has already finished asking, and only the save itself can
    // notice.
    enum class When { BeforeSave, WhileSigningIn };
    struct Case {
        const char *name;
        bool pharmacy;
        When when;
        ui::Answer answer;
    };
    // In the two cases processed while signing in, the answer is given at the second Save, since
    // the first one is refused without a question.
    const Case cases[] = {
        {"pharmacy, Yes", true, When::BeforeSave, ui::Answer::Yes},
        {"pharmacy, No", true, When::BeforeSave, ui::Answer::No},
        {"central supply, Yes", false, When::BeforeSave, ui::Answer::Yes},
        {"central supply, No", false, When::BeforeSave, ui::Answer::No},
        {"pharmacy, processed while signing in", true, When::WhileSigningIn, ui::Answer::Yes},
        {"central supply, processed while signing in", false, When::WhileSigningIn, ui::Answer::Yes},
    };
    setWard(QStringLiteral("PrintPHCSRequest"), 0);
    const QString admission = QStringLiteral("261101");
    auto otherDesktop = database().openAnother();
    // Counts across all cases, so that each processed request gets a number of its own.
    int processed = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RequestPolicy policy = c.pharmacy ? RequestPolicy::forPharmacy() : RequestPolicy::forSupply();
        const QString code = c.pharmacy ? QStringLiteral("10001") : QStringLiteral("50001");
        // Cases of the same section use the same item, so the requests left by the case before,
        // pending or processed, are removed first.
        exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND ItemID = ?"),
             {admission, code});
        // Counts only requests with no record status. The one entered by `process` has status X
        // and stays out, so the result is what this window's Save sent.
        const auto requested = [&] {
            return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? "
                                        "AND ItemID = ? AND ISNULL(RecordStatus, '') = ''"),
                         {admission, code});
        };
        // The section processes a request of the item on its own desktop.
        const auto process = [&] {
            // The values in braces are evaluated from left to right, so the counter is raised
            // before the process time uses it: the first call enters DONE-1, processed one second
            // ago, the second DONE-2, two seconds ago. Keep the number ahead of the time.
            otherDesktop->execute(
                QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, "
                               "Description, Quantity, StationID, RequestDate, RequestBy, RecordStatus, ProcessBy, "
                               "ProcessDate) VALUES (?, ?, ?, ?, 'PROCESSED ELSEWHERE', 1, 'NWX', ?, 'CNURSE', 'X', "
                               "'PHARM01', ?)"),
                {QStringLiteral("DONE-%1").arg(++processed), admission, policy.revenue, code,
                 otherDesktop->serverNow().addSecs(-600), otherDesktop->serverNow().addSecs(-processed)});
        };

        supplies::frmRequestEntry w(policy, patient());
        ui::EntryGrid *g = w.grid();
        // Puts the text into the cell's editor and calls the window's Enter handler directly, so
        // that the entry checks run as they do for a typed cell.
        const auto type = [&](int col, const QString &text) {
            g->moveTo(1, col);
            g->editor()->setText(text);
            w.onEnter(1, col);
        };
        boxes.clear();
        if (c.pharmacy) {
            boxes.queue(ui::Answer::Yes);  // off the formulary: continue
            type(supplies::rcCode, code);
            type(supplies::rcDosage, QStringLiteral("BID"));
        } else {
            type(supplies::rcCode, code);
        }
        // The line must be complete before the item is processed elsewhere; otherwise a later
        // refusal could be about the line itself.
        ASSERT_TRUE(w.engine().CompleteRow(1)) << boxes.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(boxes.count(), c.pharmacy ? 1 : 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
        // Drops the boxes of the typing, so that the counts below cover Save alone.
        boxes.clear();

        if (c.when == When::BeforeSave) {
            process();
            boxes.queue(c.answer);
            // After No the save ends at the question, so no dialog is queued for that answer.
            if (c.answer == ui::Answer::Yes) {
                queueDoctor();
                queueSignIn();
            }
        } else {
            // Processed at the last moment before the save holds the
            // admission: after the window's own asking.
            dialogs.queue([&](QDialog &d) {
                EXPECT_EQ(d.objectName(), "frmRequestingDoctor");
                // Set from inside the doctor dialog and not before the click, because a lock taken
                // during the window's earlier checks could set it off too soon. The hook reaches
                // `process` by reference, so it has to run within this case.
                wardDb().setBeforeLockHook([&](const QString &) { process(); });
                return int(QDialog::Accepted);
            });
            queueSignIn();
        }
        w.cmdMedOption_Click(0);

        if (c.when == When::WhileSigningIn) {
            EXPECT_FALSE(w.saved());
            ASSERT_EQ(boxes.count(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
            // Only the ending is compared; the text before it says what changed.
            EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral(" since it was entered. Nothing was saved.\r\n"
                                                                  "Save again to answer whether to REPEAT it.")))
                << boxes.last().text.toStdString();
            EXPECT_EQ(requested(), 0) << "nothing saved";
            EXPECT_EQ(g->textMatrix(1, supplies::rcCode), code) << "the line stays";
            // Saved again: asked, and the answer stands.
            boxes.clear();
            // The refused attempt used up its doctor and sign-in answers, so the second Save needs
            // a full set again, this time with the answer to the question.
            boxes.queue(c.answer);
            queueDoctor();
            queueSignIn();
            w.cmdMedOption_Click(0);
        }

        ASSERT_GE(boxes.count(), 1);
        // The text holds the time of processing, which differs from run to run, so only its start
        // and end are compared.
        EXPECT_TRUE(boxes.shown().at(0).text.startsWith(QStringLiteral("This Request has been PROCCESSED TODAY AT ")))
            << boxes.shown().at(0).text.toStdString();
        EXPECT_TRUE(boxes.shown().at(0).text.endsWith(QStringLiteral("! Do you wish to REPEAT it ?")));
        EXPECT_EQ(boxes.shown().at(0).title, "Confirmation ");
        EXPECT_EQ(boxes.count(), 1) << "asked once, nothing refused: " << boxes.texts().join(QLatin1Char('|')).toStdString();
        if (c.answer == ui::Answer::Yes) {
            EXPECT_TRUE(w.saved());
            EXPECT_EQ(requested(), 1) << "requested once";
        } else {
            EXPECT_FALSE(w.saved());
            EXPECT_EQ(requested(), 0);
            EXPECT_EQ(g->textMatrix(1, supplies::rcCode), code) << "the line stays";
        }
    }
}


// With the unused-medicine clearance on, the pharmacy's own program issues
// a medicine to the stay: a stock-card issue that the ward's medicine lines
// do not hold yet. The request's check of the medicine, and its save, each
// bring the stay's medicine lines up to date first (the hospital's
// procedure), holding the admission as a save of it: the issue landing at
// the last moment before that hold is counted, and the medicine refused.
TEST_F(RequestSaveTest, AMedicineThePharmacyIssuedMeanwhileIsCountedByTheCheckAndTheSave)
{
    // Switches the clearance on for the entry check. The direct save further down is told through
    // its input instead.
    setWard(QStringLiteral("ValidateUnusedMedClearance"), 1);
    setWard(QStringLiteral("PrintPHCSRequest"), 0);
    const QString admission = QStringLiteral("261119");
    // The check and the save must refuse in the same words, so both are compared with this one
    // text.
    const QString refused = QStringLiteral("Please administer previously requested medicines before requesting "
                                           "again. \r\nPlease check list of medicines for this patient.");
    auto pharmacyDesktop = database().openAnother();
    const auto issue = [&](const QString &item) {
        // Entered on the pharmacy's own connection, as by another program. The reference takes the
        // first two characters of the item, which keeps the two issues apart: C099810A for 10001
        // and C0998MEA for MEFE500.
        pharmacyDesktop->execute(
            QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, "
                           "IDNum, Amount, UserID, DosageID, RevenueID, TransType, PatientType, QuantityRec, HomeMeds) "
                           "VALUES (?, 'PHMAIN', ?, 4, ?, ?, 20, 'PHARM01', 'BID', 'PH', '', 'I', 0, 0)"),
            {QStringLiteral("C0998") + item.left(2) + QStringLiteral("A"), item, pharmacyDesktop->serverNow(),
             admission});
    };
    // Runs `step` with the pharmacy's issue of `item` landing just before
    // this desktop's first lock; answers the name that lock held.
    const auto issuedAtTheLock = [&](const QString &item, const std::function<void()> &step) {
        // This text remains if the step takes no lock at all, and the comparison with the
        // admission's hold then fails with a readable reason.
        QString held = QStringLiteral("(no lock taken)");
        wardDb().setBeforeLockHook([&](const QString &resource) {
            held = resource;
            issue(item);
        });
        step();
        // The hook refers to variables of this call, so it must be gone before they are.
        wardDb().setBeforeLockHook({});
        return held;
    };
    // Taken from the same helper that names the admission's lock, so the test does not depend on
    // how the name is spelled.
    const QString admissionHold = db::Hold::admission(admission).resource;

    // The check the request entry makes of a medicine as its line is typed.
    {
        SCOPED_TRACE("the request entry's check");
        ui::MemoryTable t(10);
        supplies::RequestEntry e(t, RequestPolicy::forPharmacy(), [admission] { return admission; });
        // The call returns true when the medicine is refused. Asking once before the issue shows
        // that the later refusal comes from the issue and not from data already there.
        ASSERT_FALSE(e.CheckUnadministeredMeds(QStringLiteral("10001"))) << "nothing issued yet";
        boxes.clear();
        bool refusedHere = false;
        // The check runs while the arguments are evaluated, so `refusedHere` is set by the time it
        // is tested below. The comparison itself is about which lock was held.
        EXPECT_EQ(issuedAtTheLock(QStringLiteral("10001"),
                                  [&] { refusedHere = e.CheckUnadministeredMeds(QStringLiteral("10001")); })
                      .toStdString(),
                  admissionHold.toStdString());
        EXPECT_TRUE(refusedHere);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, refused);
    }

    // The save of a medicine its window let through.
    {
        SCOPED_TRACE("the request save");
        ui::MemoryTable t(10);
        supplies::RequestEntry e(t, RequestPolicy::forPharmacy(), [admission] { return admission; });
        // A different medicine from the block above, whose 10001 now counts as issued. That this
        // one still passes also shows that the check goes by the medicine and not by the stay as a
        // whole.
        ASSERT_FALSE(e.CheckUnadministeredMeds(QStringLiteral("MEFE500"))) << "nothing issued yet";
        t.setRow(1, {QStringLiteral("MEFE500"), QStringLiteral("MEFENAMIC ACID"), QStringLiteral("BID"), QStringLiteral("2"),
                     QStringLiteral("10"), QString(), QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("N")});
        supplies::RequestSaveInput in;
        in.hospitalNumber = QStringLiteral("104229");
        in.admissionId = admission;
        in.userId = QStringLiteral("SNURSE");
        in.stationCode = QStringLiteral("NWX");
        in.serverNow = wardDb().serverNow();
        // Without a window, the save learns of the clearance from this field.
        in.unusedMedClearance = true;
        const int before = pendingOf(admission, QStringLiteral("PH"));
        // Stays as it is if the save goes through, so a missing refusal is easy to tell from a
        // wrong text.
        QString answer = QStringLiteral("(saved)");
        EXPECT_EQ(issuedAtTheLock(QStringLiteral("MEFE500"),
                                  [&] {
                                      // The refusal is caught inside the step, so that
                                      // `issuedAtTheLock` carries on, clears its hook and returns
                                      // the lock's name.
                                      try {
                                          supplies::saveRequests(wardDb(), RequestPolicy::forPharmacy(), in, t,
                                                                 [](int r) { return r == 1; });
                                      } catch (const rules::SaveRefused &r) {
                                          answer = r.refusal().text;
                                      }
                                  })
                      .toStdString(),
                  admissionHold.toStdString());
        EXPECT_EQ(answer, refused);
        EXPECT_EQ(pendingOf(admission, QStringLiteral("PH")), before) << "nothing saved";
        // A refusal found under the hold comes after the transaction has begun, so it has to be
        // closed on the way out; left open, it would take in the next statements on this
        // connection.
        EXPECT_FALSE(wardDb().inTransaction());
    }
}

} // namespace
