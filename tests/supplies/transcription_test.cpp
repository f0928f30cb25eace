/*
 * Exercises the typing, saving and revoking of transcription lines against the fixture's database,
 * partly through the windows and partly through the functions they rest on. A line goes from the
 * entry checks into the grid, from there by a save into one table row per complete line under a
 * single drawn number, and later from the status list to a revocation. Message boxes collect in
 * `boxes`, and an answer has to be queued before the click that asks for it. What was written is
 * read back by SQL, so a window's own display is not taken as proof.
 */
#include "SuppliesFixture.h"

#include "platform/ui/EntryGrid.h"
#include "supplies/Transcription.h"
#include "supplies/frmTranscription.h"
#include "supplies/frmTranscriptionStatus.h"
#include "../support/ProceduresOnlyConnection.h"

using testsupport::FailingConnection;
using testsupport::SuppliesTest;
using supplies::TranscriptionEntry;

namespace {

// Transcription notes of 261119: AS101 processed by the pharmacy, AS102
// revoked, AS103 pending with two lines; the counter stands at 104.
class TranscriptionTest : public SuppliesTest {
protected:
    void SetUp() override
    {
        SuppliesTest::SetUp();
        setHospital(QStringLiteral("Bygeneric"), 0);
        // An item that exists but is refused: its Status of 1 brings the "Record is inactive"
        // message in LineEntry, unlike 77777, which is not found at all.
        exec(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, Status, SellingPriceIn) "
                            "VALUES ('90009', 'OLD COUGH SYRUP', 'BTL', 1, 80)"));
    }
    // The room, doctor code and hospital number given here are what the save test expects to find
    // again in each stored row.
    supplies::TranscriptionPatient patient()
    {
        supplies::TranscriptionPatient p;
        p.txtPatient = QStringLiteral("GUTIERREZ, CARMEN UY");
        p.txtId = QStringLiteral("261119");
        p.txtPno = QStringLiteral("104229");
        p.txtRoom = QStringLiteral("320-2");
        p.attendingDoctorCode = QStringLiteral("D001");
        return p;
    }
    // Holds the next number to be drawn, not the last one used: at 104 a save takes AS104 and
    // leaves 105.
    int counter() { return count(QStringLiteral("SELECT AssessmentNum FROM BILLING..tbAssessmentNum")); }
    // Counts lines, not notes: a note with two complete lines adds two rows.
    int notes() { return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseTranscription")); }
};

TEST_F(TranscriptionTest, LineEntry)
{
    ui::MemoryTable t(supplies::kTranscriptionColumns);
    TranscriptionEntry e(t, QStringLiteral("261119"));
    // "00" leaves the code empty and moves on; the line never completes.
    auto o = e.enter(1, 1, QStringLiteral("00"));
    EXPECT_TRUE(o.clearBox);
    EXPECT_TRUE(t.cell(1, 1).isEmpty());

    struct Refusal {
        const char *code;
        const char *message;
    };
    // Both refusals stop the entry and leave the code cell empty, so a bad code never stays in the
    // line. They differ only in the message.
    for (const Refusal &r : {Refusal{"77777", "Code does not exist."},
                             Refusal{"90009", "Record is inactive. Please check build of items."}}) {
        boxes.clear();
        o = e.enter(1, 1, QLatin1String(r.code));
        EXPECT_TRUE(o.stopped);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, r.message);
        EXPECT_TRUE(t.cell(1, 1).isEmpty());
    }
    boxes.clear();
    o = e.enter(1, 1, QStringLiteral("10001"));
    // One valid code fills the line: the description, the unit price 3 in column 8, and the amount
    // 3 in column 5, before any dosage or quantity was typed.
    EXPECT_EQ(t.cell(1, 2), "ASCORBIC ACID 500MG TABLET");
    EXPECT_EQ(t.cell(1, 5), "3");
    EXPECT_EQ(t.cell(1, 8), "3");
    EXPECT_EQ(t.cell(1, 7), "0");
    EXPECT_EQ(o.col, 3) << "the description is skipped once a code was entered";
    boxes.clear();
    o = e.enter(1, 3, QStringLiteral("NOSUCH"));
    EXPECT_EQ(boxes.last().text, "Dosage code does not exist.");
    // A dosage of frequency 2: quantity 2, the amount with it.
    e.enter(1, 3, QStringLiteral("BID"));
    EXPECT_EQ(t.cell(1, 4), "2");
    EXPECT_EQ(t.cell(1, 5), "6");
    // The line is complete without remarks. The three rows are the heading, this line and the
    // fresh one below it.
    EXPECT_TRUE(e.CompleteRow(1));
    EXPECT_EQ(t.rows(), 3) << "a complete line adds the next";
    // A refused quantity must leave the earlier 2 in place. "." is covered as well because it
    // holds no digit yet could pass for the start of a number.
    for (const char *typed : {"0", "."}) {
        boxes.clear();
        e.enter(1, 4, QLatin1String(typed));
        EXPECT_EQ(boxes.last().text, "Quantity should be greater than zero(0).") << typed;
        EXPECT_EQ(t.cell(1, 4), "2");
    }
    boxes.clear();
    // Twenty digits are refused with a message of their own instead of being cut short or stored.
    e.enter(1, 4, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(boxes.last().text, "Quantity is too large. Please enter the quantity used.");
    EXPECT_EQ(t.cell(1, 4), "2");
    e.enter(1, 4, QStringLiteral("1.5"));
    // The amount follows a fractional quantity: 1.5 times the unit price 3 is 4.5.
    EXPECT_EQ(t.cell(1, 5), "4.5");
    // Remarks are free text, so quotes and SQL comment signs have to stay as typed. As the last
    // entry of the line, they move the cursor to the code cell of the next.
    o = e.enter(1, 6, QStringLiteral("O'BRIEN'S; --"));
    EXPECT_EQ(t.cell(1, 6), "O'BRIEN'S; --");
    EXPECT_EQ(o.row, 2);
    EXPECT_EQ(o.col, 1);

    // The same medicine on a second line is refused and the box emptied.
    boxes.clear();
    o = e.enter(2, 1, QStringLiteral("10001"));
    EXPECT_EQ(boxes.last().text, "Can't request the same medicine.");
    EXPECT_TRUE(o.clearBox);
    EXPECT_TRUE(t.cell(2, 1).isEmpty());
}

TEST_F(TranscriptionTest, SaveDrawsOneNumberForTheCompleteLines)
{
    supplies::frmTranscription w(patient());
    ui::EntryGrid *g = w.grid();
    // Deliberately unlike the catalogue's description of 10001, so finding it in the table shows
    // that the grid's text was saved. The quote, the wildcards and the non-ASCII letter must
    // survive the trip too.
    const QString description = QStringLiteral("VIT C 'ORANGE'_50% ñ");
    g->setRows(4);
    const QStringList lines[] = {
        {"1", "10001", description, "BID", "2", "6", "AFTER MEALS'; --", "0", "3"},
        {"2", "50001", "ISOPROPYL ALCOHOL 70% 500ML", "OD", "1/2", "47.5", "", "0", "95"},
        {"3", "", "", "", "", "", "", "", ""},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < lines[r].size(); ++c)
            g->setTextMatrix(r + 1, c, lines[r][c]);
    w.cmdMedOption_Click(0);
    EXPECT_EQ(boxes.last().text, "Transcription successfully saved.");
    EXPECT_EQ(w.assessmentNumber(), "AS104");
    // Two lines were saved but the counter moved by one, because the number belongs to the whole
    // note.
    EXPECT_EQ(counter(), 105);
    const db::Recordset rs = wardDb().open(QStringLiteral(
        "SELECT ItemID, Description, Quantity, Remarks, AssessNum, DoctorCode, UserID, RoomID, Flag, HospNum "
        "FROM STATION..tbNurseTranscription WHERE AssessNum = 'AS104' ORDER BY TransNum"));
    ASSERT_EQ(rs.recordCount(), 2) << "the empty line is not sent";
    EXPECT_EQ(rs.at(0, 1).toString(), description);
    EXPECT_EQ(rs.at(0, 3).toString(), "AFTER MEALS'; --");
    EXPECT_EQ(rs.at(1, 2).toString(), "1/2") << "the cell as it stands";
    EXPECT_EQ(rs.at(0, 5).toString(), "D001");
    EXPECT_EQ(rs.at(0, 6).toString(), gSession->EmployeeCode());
    EXPECT_EQ(rs.at(0, 7).toString(), "320-2");
    EXPECT_EQ(rs.at(0, 8).toString(), "Y");
    EXPECT_EQ(rs.at(0, 9).toString(), "104229");
}

TEST_F(TranscriptionTest, AnEmptySaveIsRefusedAndAFailedOneLeavesNothing)
{
    {
        supplies::frmTranscription w(patient());
        w.grid()->setTextMatrix(1, 1, QStringLiteral("10001"));   // no dosage: not complete
        w.cmdMedOption_Click(0);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "Please enter medicines to request.");
    }
    // The refusal comes before a number is drawn, so an empty save leaves no gap in the numbering.
    EXPECT_EQ(counter(), 104);
    const int before = notes();

    // The second line's call fails: neither line nor the number remain.
    ui::MemoryTable t(supplies::kTranscriptionColumns, 3);
    TranscriptionEntry e(t, QStringLiteral("261119"));
    // These values start at the code, without the line number that the window's grid keeps in
    // column 0.
    t.setRow(1, {"10001", "ASCORBIC", "BID", "2", "6", "", "0", "3"});
    t.setRow(2, {"50001", "ALCOHOL", "OD", "1", "95", "", "0", "95"});
    // The 2 picks the second call of the save procedure. By then the first line has gone through,
    // so unchanged counts afterwards mean that the whole save was undone, not merely its last
    // step.
    FailingConnection failing(wardDb(), QStringLiteral("STATION..sp_Nurse_SaveTranscriptionNote"), 2);
    supplies::TranscriptionSaveInput in;
    in.admissionId = QStringLiteral("261119");
    in.serverNow = wardDb().serverNow();
    EXPECT_THROW(supplies::saveTranscription(failing, in, t, e), db::DbError);
    EXPECT_EQ(notes(), before);
    EXPECT_EQ(counter(), 104);
}

TEST_F(TranscriptionTest, StatusListAndRevocation)
{
    struct Case {
        const char *status;
        const char *refusal;   // empty: revocable
    };
    // Trailing blanks do not hide a revoked status, and the order prefix counts only in capitals:
    // "OR-004711" is refused as processed while "or-004711" may be revoked.
    const Case cases[] = {
        {"REVOKED", "Can't Revoke this Transcription! It is already been REVOKED."},
        {"REVOKED   ", "Can't Revoke this Transcription! It is already been REVOKED."},
        {"OR-004711", "Can't Revoke this Transcription! It is already been PROCESSED BY the PHARMACY."},
        {"or-004711", ""},
        {"PENDING", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(supplies::transcriptionRefusal(QLatin1String(c.status)), QLatin1String(c.refusal)) << c.status;

    supplies::frmTranscriptionStatus w(QStringLiteral("261119"));
    ui::FlexGrid &g = *w.grid();
    // The heading row is taken off: one line each for AS101 and AS102 and two for AS103 make four.
    ASSERT_EQ(g.rows() - 1, 4);
    EXPECT_EQ(g.textMatrix(0, 5), "ASSESS #");
    // Finds a line by number and code together, since the number alone fits both lines of AS103.
    // Gives -1 if the list has no such line.
    auto rowOf = [&g](const char *number, const char *code) {
        for (int r = 1; r < g.rows(); ++r)
            if (g.textMatrix(r, 5) == QLatin1String(number) && g.textMatrix(r, 3) == QLatin1String(code))
                return r;
        return -1;
    };
    auto status = [this](const char *number, const char *code) {
        // ISNULL makes a status that was never set read as an empty string, so the checks below
        // need not tell the two apart.
        return scalar(QStringLiteral("SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseTranscription "
                                     "WHERE AssessNum = ? AND ItemID = ?"),
                      {QString::fromLatin1(number), QString::fromLatin1(code)})
            .toString();
    };
    // The processed and the revoked line are refused; No changes nothing.
    g.setRow(rowOf("AS101", "AMOX500"));
    w.cmdOption_Click(0);
    g.setRow(rowOf("AS102", "PARA500"));
    w.cmdOption_Click(0);
    g.setRow(rowOf("AS103", "PARA500"));
    // Only the pending line gets as far as the question. The two refusals before it need no
    // answer, which makes three boxes in all.
    boxes.queue(ui::Answer::No);
    w.cmdOption_Click(0);
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.shown()[0].text, "Can't Revoke this Transcription! It is already been PROCESSED BY the PHARMACY.");
    EXPECT_EQ(boxes.shown()[1].text, "Can't Revoke this Transcription! It is already been REVOKED.");
    EXPECT_EQ(status("AS103", "PARA500"), "");

    // Revoking one line of a two-line note leaves the other.
    boxes.queue(ui::Answer::Yes);
    g.setRow(rowOf("AS103", "PARA500"));
    w.cmdOption_Click(0);
    // The table stores the short mark R, while the list spells the same state out as REVOKED.
    EXPECT_EQ(status("AS103", "PARA500"), "R");
    EXPECT_EQ(status("AS103", "CEFTX1G"), "");
    EXPECT_EQ(g.textMatrix(rowOf("AS103", "PARA500"), 7), "REVOKED") << "the list is read anew";
    // Reading the list again puts the selection back on the first line, so a row has to be chosen
    // anew before any further click.
    EXPECT_EQ(g.row(), 1);

    // A patient without notes: nothing to revoke.
    supplies::frmTranscriptionStatus none(QStringLiteral("261110"));
    EXPECT_FALSE(none.grid()->isEnabled());
    EXPECT_FALSE(testsupport::child<QPushButton>(none, QStringLiteral("cmdOption_0"))->isEnabled());
}

// The revoke reads the line again under the admission's hold: what another
// desktop or the pharmacy did to it at the latest moment is told to the
// nurse and nothing is written.
TEST_F(TranscriptionTest, ARevokeSeesWhatWasDoneToTheLineAtTheLastMoment)
{
    // A second connection to the same database plays the other desktop; its updates do not pass
    // through the window under test.
    auto other = database().openAnother();
    struct Case {
        const char *item;
        const char *otherDesktop;
        const char *message;
    } cases[] = {
        {"PARA500", "UPDATE STATION..tbNurseTranscription SET RecordStatus = 'R' WHERE AssessNum = 'AS103' AND ItemID = ?",
         "Can't Revoke this Transcription! It is already been REVOKED."},
        {"CEFTX1G", "UPDATE STATION..tbNurseTranscription SET OrderNum = 'OR-004712' WHERE AssessNum = 'AS103' AND ItemID = ?",
         "Can't Revoke this Transcription! It is already been PROCESSED BY the PHARMACY."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        supplies::frmTranscriptionStatus w(QStringLiteral("261119"));
        ui::FlexGrid &g = *w.grid();
        for (int r = 1; r < g.rows(); ++r)
            if (g.textMatrix(r, 5) == QLatin1String("AS103") && g.textMatrix(r, 3) == QLatin1String(c.item))
                g.setRow(r);
        // The window still shows the line as pending, so the refusal below cannot come from what
        // it displays.
        ASSERT_EQ(g.textMatrix(g.row(), 7), "PENDING");
        // Runs the other desktop's update after the nurse's Yes but before the lock is taken, the
        // last moment at which the line can still change. Each case touches its own item, so the
        // first does not disturb the second.
        wardDb().setBeforeLockHook(
            [&](const QString &) { other->execute(QLatin1String(c.otherDesktop), {QString::fromLatin1(c.item)}); });
        boxes.clear();
        boxes.queue(ui::Answer::Yes);
        w.cmdOption_Click(0);
        // The last box is compared because the question answered with Yes comes before the
        // refusal.
        EXPECT_EQ(boxes.texts().last(), QLatin1String(c.message));
        // RevokeDate is checked rather than RecordStatus, which the other desktop has itself set
        // to R in the first case. A date would show that this revoke had written after all.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseTranscription WHERE AssessNum = 'AS103' "
                                       "AND ItemID = ? AND RevokeDate IS NOT NULL"),
                        {QString::fromLatin1(c.item)}),
                  0);
    }
}

// The revoke asks again, under its hold, only the list its window reads:
// on a server whose tables the program knows only through its procedures,
// a pending line is revoked once, then refused as revoked; a line the list
// no longer holds is told so.
TEST_F(TranscriptionTest, ARevokeChecksAgainThroughTheListItsWindowReads)
{
    testsupport::ProceduresOnlyConnection server(wardDb());
    // An empty text means the line was revoked; otherwise the result is the message for the nurse.
    EXPECT_EQ(supplies::revokeTranscriptionLine(server, QStringLiteral("261119"), QStringLiteral("PARA500"),
                                                QStringLiteral("AS103")),
              "");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseTranscription WHERE AssessNum = 'AS103' "
                                   "AND ItemID = 'PARA500' AND RecordStatus = 'R'")),
              1);
    EXPECT_EQ(supplies::revokeTranscriptionLine(server, QStringLiteral("261119"), QStringLiteral("PARA500"),
                                                QStringLiteral("AS103")),
              "Can't Revoke this Transcription! It is already been REVOKED.");
    EXPECT_EQ(supplies::revokeTranscriptionLine(server, QStringLiteral("261119"), QStringLiteral("PARA500"),
                                                QStringLiteral("AS999")),
              "This transcription is no longer on the list; nothing was revoked.");
    // The connection notes the statements it turned away. An empty list shows that the three calls
    // kept to procedures.
    EXPECT_EQ(server.refused, QStringList());
}

} // namespace
