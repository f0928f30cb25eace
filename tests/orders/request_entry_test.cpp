#include "OrdersFixture.h"

#include "orders/frmRequest.h"
#include "platform/ui/EntryGrid.h"
#include "rules/ExamChecks.h"

#include <QLabel>
#include <QLineEdit>

using orders::frmRequest;
using testsupport::child;
using testsupport::OrdersTest;

namespace {

class RequestEntryTest : public OrdersTest {
protected:
    // Opens frmRequest for the chart and runs `work` on it while it is shown.
    void withWindow(frmFinal &chart, const QString &dept, const std::function<void(frmRequest &)> &work,
                    const QString &caption = QStringLiteral("Laboratory Request Entry"))
    {
        dialogs.queue([&, work](QDialog &d) {
            auto *w = qobject_cast<frmRequest *>(&d);
            EXPECT_NE(w, nullptr);
            if (w)
                work(*w);
            return int(QDialog::Rejected);
        });
        orders::gSectionWindows.showRequestEntry(chart, caption, dept);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // Types into the box over the current cell and presses Enter.
    static void enter(frmRequest &w, const QString &text)
    {
        w.entryBox()->setText(text);
        QTest::keyClick(w.entryBox(), Qt::Key_Return);
    }
    static QString cell(frmRequest &w, int row, int col) { return w.grid()->textMatrix(row, col); }
    static QPoint current(frmRequest &w) { return {w.grid()->row(), w.grid()->col()}; }
    static void click(frmRequest &w, int index) { child<QPushButton>(w, QStringLiteral("cmdOption_%1").arg(index))->click(); }
};

// The profile members listed, as "member/profile".
QStringList members(const ui::FlexGrid &profiles)
{
    QStringList out;
    for (int r = 1; r < profiles.rows(); ++r)
        if (!profiles.textMatrix(r, 1).trimmed().isEmpty())
            out << profiles.textMatrix(r, 1) + "/" + profiles.textMatrix(r, 3);
    return out;
}

} // namespace

TEST_F(RequestEntryTest, LaboratoryLinesWithQuantityProfilesAndAccept)
{
    frmFinal *chart = patientChart();
    withWindow(*chart, "LB", [&](frmRequest &w) {
        EXPECT_EQ(current(w), QPoint(1, 1));
        EXPECT_TRUE(w.entryBox()->isVisible());
        EXPECT_TRUE(w.messageLabel()->text().startsWith("Type the Examination Code"));
        EXPECT_FALSE(w.ExcemptCol(3));  // quantity open for the laboratory

        // NA: one at most, so the quantity is skipped after it.
        queueRemarks(QStringLiteral("fasting"));
        enter(w, "na");
        EXPECT_EQ(cell(w, 1, 1), "NA");
        EXPECT_EQ(cell(w, 1, 2), "SODIUM");
        EXPECT_EQ(cell(w, 1, 3), "1");
        EXPECT_EQ(cell(w, 1, 4), "290");  // class C: an ordinary patient in a class-C room
        EXPECT_EQ(cell(w, 1, 5), "CHEM");
        EXPECT_EQ(cell(w, 1, 6), "Y");  // sodium always goes STAT
        EXPECT_EQ(cell(w, 1, 7), "fasting");
        EXPECT_EQ(current(w), QPoint(1, 6));
        EXPECT_EQ(w.grid()->rows(), 3);  // the trailing blank row

        // ABG: up to 5.
        w.moveTo(2, 1);
        queueRemarks();
        enter(w, "ABG");
        EXPECT_EQ(current(w), QPoint(2, 3));
        EXPECT_TRUE(w.messageLabel()->text().isEmpty());  // no hint for the quantity
        boxes.queue(ui::Answer::Ok);
        enter(w, "6");
        EXPECT_EQ(boxes.last().text, "Quantity should be > 0 and <=  5.");
        EXPECT_EQ(cell(w, 2, 3), "1");
        EXPECT_EQ(current(w), QPoint(2, 3));
        enter(w, "2/3");
        EXPECT_EQ(cell(w, 2, 3), "2");
        EXPECT_EQ(cell(w, 2, 4), "2800");
        w.moveTo(2, 3);
        enter(w, "3");
        EXPECT_EQ(cell(w, 2, 4), "4200");
        // STAT column: "y" is Y; "X" is refused and the cursor moves on.
        w.moveTo(2, 6);
        EXPECT_TRUE(w.messageLabel()->text().startsWith("Type [Y]-YES"));
        enter(w, "y");
        EXPECT_EQ(cell(w, 2, 6), "Y");
        EXPECT_EQ(current(w), QPoint(2, 7));
        w.moveTo(2, 6);
        boxes.queue(ui::Answer::Ok);
        enter(w, "X");
        EXPECT_EQ(boxes.last().text, "Please enter Y (STAT) or N (Routine).");
        EXPECT_EQ(cell(w, 2, 6), "Y");
        EXPECT_EQ(current(w), QPoint(2, 7));
        enter(w, "O'Brien'; --");
        EXPECT_EQ(cell(w, 2, 7), "O'Brien'; --");
        EXPECT_EQ(current(w), QPoint(3, 1));

        // ELEC holds NA, typed before it: NA goes, ELEC stays without
        // remarks until Enter again.
        boxes.queue(ui::Answer::Ok);
        enter(w, "ELEC");
        EXPECT_TRUE(boxes.last().text.contains("in the ORDER LIST is included in this Profile"));
        EXPECT_EQ(cell(w, 1, 1), "ABG");
        EXPECT_EQ(cell(w, 2, 1), "ELEC");
        EXPECT_EQ(cell(w, 2, 7), "");
        queueRemarks(QStringLiteral("electrolytes"));
        enter(w, "ELEC");
        EXPECT_EQ(cell(w, 2, 7), "electrolytes");
        click(w, 0);
    });
    EXPECT_EQ(column(*chart, 1), (QStringList{"LB", "LB"}));
    EXPECT_EQ(column(*chart, 2), (QStringList{"ABG", "ELEC"}));
    EXPECT_EQ(column(*chart, 4), (QStringList{"3", "1"}));
    EXPECT_EQ(column(*chart, 5), (QStringList{"4200", "760"}));
    EXPECT_EQ(column(*chart, 8), (QStringList{"O'Brien'; --", "electrolytes"}));
    ui::FlexGrid *profiles = grid(*chart, "mshflexProfileList");
    QStringList members;
    for (int r = 1; r < profiles->rows(); ++r)
        members << profiles->textMatrix(r, 1) + "/" + profiles->textMatrix(r, 3);
    EXPECT_EQ(members, (QStringList{"NA/ELEC", "K/ELEC", "CL/ELEC"}));
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST_F(RequestEntryTest, RefusalsEmptyTheLineAndAddNothing)
{
    wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, "
                                    "StationID, RequestDate) VALUES ('LB-1', '261116', 'LB', 'FBS', 'NWX', GETDATE())"));
    frmFinal *chart = patientChart();
    order(*chart, "lstListLaboratory", "CBC");
    withWindow(*chart, "LB", [&](frmRequest &w) {
        queueRemarks();
        enter(w, "K");
        w.moveTo(2, 1);
        const struct {
            const char *typed;
            const char *message;  // "" when the check's own box
            bool boxEmptied;
        } cases[] = {
            {"K", "Can't request the same examination.", true},
            {"CBC", "Examination is already in the Orders List.", true},
            {"FBS", "", false},  // pending
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed);
            boxes.clear();
            boxes.queue(ui::Answer::Ok);
            enter(w, QLatin1String(c.typed));
            ASSERT_EQ(boxes.count(), 1);
            if (*c.message)
                EXPECT_EQ(boxes.last().text, QLatin1String(c.message));
            EXPECT_TRUE(w.IsRowFilled(2) == false);
            EXPECT_EQ(w.entryBox()->text().isEmpty(), c.boxEmptied);
            EXPECT_EQ(current(w), QPoint(2, 1));
        }
        // Remarks left with Esc: an empty row, no line.
        queueRemarksEscaped();
        enter(w, "HBA1C");
        EXPECT_FALSE(w.IsRowFilled(2));
        EXPECT_FALSE(gIsRemarksCancelled);
        // Nothing found by a hostile text: the nurse is told, nothing changes.
        boxes.clear();
        enter(w, "%'; --");
        EXPECT_FALSE(w.IsRowFilled(2));
        EXPECT_EQ(boxes.texts(), QStringList{"No record found."});
        click(w, 0);
    });
    EXPECT_EQ(column(*chart, 2), (QStringList{"CBC", "K"}));
}

TEST_F(RequestEntryTest, SkippedColumnsByDepartmentAndUnderTheBypass)
{
    frmFinal *chart = patientChart();
    const struct {
        const char *dept;
        bool bypass;
        bool qtyOpen;
    } cases[] = {
        {"LB", false, true}, {"XR", false, true}, {"US", false, true}, {"MI", false, true},
        {"MR", false, true}, {"CT", false, true}, {"WC", false, false}, {"EN", false, false},
        {"LB", true, true},  {"EN", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dept) + (c.bypass ? " bypass" : ""));
        gIsStatCashBypass = c.bypass;
        withWindow(*chart, QLatin1String(c.dept), [&](frmRequest &w) {
            for (int col : {0, 2, 4, 5})
                EXPECT_TRUE(w.ExcemptCol(col)) << col;
            EXPECT_EQ(w.ExcemptCol(3), !c.qtyOpen);
            EXPECT_EQ(w.ExcemptCol(6), c.bypass);
            EXPECT_FALSE(w.ExcemptCol(7));
            EXPECT_FALSE(w.ExcemptCol(1));
        });
    }
    gIsStatCashBypass = false;
}

TEST_F(RequestEntryTest, BypassPresetsStatAndMarksTheAcceptedLines)
{
    frmFinal *chart = patientChart();
    gIsStatCashBypass = true;
    gSupervisorId = QStringLiteral("CNURSE");
    withWindow(*chart, "XR", [&](frmRequest &w) {
        // The remarks dialog chooses Routine: the line ends with N.
        queueRemarks();
        enter(w, "XR001");
        EXPECT_EQ(cell(w, 1, 6), "N");
        EXPECT_EQ(current(w), QPoint(1, 7));  // STAT column skipped
        click(w, 0);
    });
    gIsStatCashBypass = false;
    EXPECT_EQ(column(*chart, 2), QStringList{"XR001"});
    EXPECT_EQ(ordersGrid(*chart)->textMatrix(1, orders::kBypassCol).isEmpty(), false);
}

TEST_F(RequestEntryTest, DeleteF3ExitAndTheDescriptionRule)
{
    frmFinal *chart = patientChart();
    withWindow(*chart, "LB", [&](frmRequest &w) {
        // A row without an exam takes no box in its quantity or remarks.
        w.moveTo(1, 7);
        EXPECT_FALSE(w.entryBox()->isVisible());
        w.moveTo(1, 1);
        EXPECT_TRUE(w.entryBox()->isVisible());

        // Delete on a blank row.
        boxes.queue(ui::Answer::Ok);
        click(w, 2);
        EXPECT_EQ(boxes.last().text, "Row cannot be deleted because there are no entries yet.");

        for (const char *code : {"K", "NA", "CHOL"}) {
            queueRemarks();
            w.moveTo(w.grid()->rows() - 1, 1);
            enter(w, QLatin1String(code));
        }
        ASSERT_EQ(w.grid()->rows(), 5);  // three lines and the blank row
        // Delete answered No changes nothing; Yes removes the row.
        w.moveTo(2, 1);
        boxes.queue(ui::Answer::No);
        click(w, 2);
        EXPECT_EQ(cell(w, 2, 1), "NA");
        boxes.queue(ui::Answer::Yes);
        click(w, 2);
        EXPECT_EQ(cell(w, 2, 1), "CHOL");
        EXPECT_EQ(w.grid()->rows(), 4);
        // F3 on the first row blanks it in place; the cursor goes to the
        // last row's code.
        w.moveTo(1, 1);
        QTest::keyClick(w.entryBox(), Qt::Key_F3);
        EXPECT_EQ(cell(w, 1, 1), "");
        EXPECT_EQ(cell(w, 2, 1), "CHOL");
        EXPECT_EQ(current(w), QPoint(3, 1));
        // F3 on another row removes it without asking.
        w.moveTo(2, 1);
        QTest::keyClick(w.entryBox(), Qt::Key_F3);
        EXPECT_EQ(w.grid()->rows(), 3);
        click(w, 1);  // Exit copies nothing
    });
    EXPECT_TRUE(ordersGrid(*chart)->isEmptyGrid());
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST_F(RequestEntryTest, QuantityLettersCannotBeTypedAndMaximumOneIsSaid)
{
    wardDb().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoUltraExam (UltraexamID, UltraExam, Isprocedure, Openquantity, "
                                    "MaxQty, RateA, RateC, Status) VALUES ('US020', 'SERIAL SCAN', 1, 1, 3, 100, 100, 'A'), "
                                    "('US021', 'OPEN SCAN', 1, 1, NULL, 100, 100, 'A'), "
                                    "('US022', 'PAIRED SCAN', 1, 1, 2, 80, 80, 'A')"));
    EXPECT_EQ(GetUltrasoundMaxQty("US020"), db::Decimal::fromUnits(3 * db::Decimal::kFactor));
    EXPECT_EQ(GetUltrasoundMaxQty("US021"), db::Decimal::fromUnits(db::Decimal::kFactor));
    EXPECT_EQ(GetUltrasoundMaxQty("NONE"), db::Decimal::fromUnits(db::Decimal::kFactor));
    frmFinal *chart = patientChart();
    withWindow(*chart, "US", [&](frmRequest &w) {
        queueRemarks();
        enter(w, "US020");
        EXPECT_EQ(current(w), QPoint(1, 3));
        w.entryBox()->clear();
        QTest::keyClicks(w.entryBox(), "a-2 /x");
        EXPECT_EQ(w.entryBox()->text(), "2/");
        QTest::keyClick(w.entryBox(), Qt::Key_Return);
        EXPECT_EQ(cell(w, 1, 3), "2");  // the number validated and priced
        EXPECT_EQ(cell(w, 1, 4), "200");
        // A one-only exam closes the quantity column; a later exam with a
        // maximum opens it again for every row, and the one-only line says so.
        w.moveTo(2, 1);
        queueRemarks();
        enter(w, "US021");
        EXPECT_TRUE(w.ExcemptCol(3));
        w.moveTo(3, 1);
        queueRemarks();
        enter(w, "US022");
        EXPECT_FALSE(w.ExcemptCol(3));
        w.moveTo(2, 3);
        boxes.queue(ui::Answer::Ok);
        enter(w, "2");
        EXPECT_EQ(boxes.last().text, "You can only enter one(1) as quantity for this procedure.");
        boxes.queue(ui::Answer::Ok);
        enter(w, "0");
        EXPECT_EQ(boxes.last().text, "You can only enter one(1) as quantity for this procedure.");
        enter(w, "1");
        EXPECT_EQ(cell(w, 2, 3), "1");
        EXPECT_EQ(cell(w, 2, 4), "100");
        EXPECT_EQ(boxes.unexpected(), 0);
    });
}

TEST_F(RequestEntryTest, TheBoxFollowsAProfilesLineWhenTheLineAboveItGoes)
{
    frmFinal *chart = patientChart();
    withWindow(*chart, "LB", [&](frmRequest &w) {
        queueRemarks();
        enter(w, "NA");
        w.moveTo(2, 1);
        // ELEC holds NA: the NA line goes and ELEC moves up to line 1.
        boxes.queue(ui::Answer::Ok);
        enter(w, "ELEC");
        ASSERT_EQ(cell(w, 1, 1), "ELEC");
        EXPECT_EQ(current(w), QPoint(1, 1));
        QLineEdit *box = w.entryBox();
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), "ELEC");
        ui::EntryGrid *g = w.grid();
        EXPECT_EQ(box->geometry(), g->visualRect(g->model()->index(0, 1))) << "the box lies over ELEC's code";
        // Enter there completes the line it shows.
        queueRemarks(QStringLiteral("electrolytes"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(cell(w, 1, 7), "electrolytes");
        EXPECT_EQ(cell(w, 2, 1), "");
    });
}

// An exam typed over another on the same line takes the whole line: the
// members a profile typed first brought go with it, and the remarks and
// marks of the earlier exam are not accepted with a profile that stops
// short of its own remarks.
TEST_F(RequestEntryTest, AnExamTypedOverTakesTheWholeLine)
{
    frmFinal *chart = patientChart();
    withWindow(*chart, "LB", [&](frmRequest &w) {
        const auto *profiles = w.findChild<ui::FlexGrid *>(QStringLiteral("mshflexProfileList"));
        ASSERT_NE(profiles, nullptr);
        queueRemarks(QStringLiteral("electrolytes"));
        enter(w, "ELEC");
        ASSERT_EQ(cell(w, 1, 1), "ELEC");
        EXPECT_EQ(members(*profiles), (QStringList{"NA/ELEC", "K/ELEC", "CL/ELEC"}));
        // The profile typed over by a single exam: its members go.
        w.moveTo(1, 1);
        queueRemarks(QStringLiteral("arterial"));
        enter(w, "ABG");
        EXPECT_EQ(cell(w, 1, 1), "ABG");
        EXPECT_EQ(cell(w, 1, 7), "arterial");
        EXPECT_EQ(members(*profiles), QStringList{});
        enter(w, "3");
        EXPECT_EQ(cell(w, 1, 4), "4200");

        // The exam typed over by a profile holding the next line's exam:
        // that line goes and the profile stands without remarks of its own,
        // none of the exam's.
        w.moveTo(2, 1);
        queueRemarks(QStringLiteral("fasting"));
        enter(w, "NA");
        ASSERT_EQ(cell(w, 2, 1), "NA");
        w.moveTo(1, 1);
        boxes.queue(ui::Answer::Ok);
        enter(w, "ELEC");
        EXPECT_EQ(cell(w, 1, 1), "ELEC");
        EXPECT_EQ(cell(w, 2, 1), "");
        EXPECT_EQ(cell(w, 1, 3), "1");
        EXPECT_EQ(cell(w, 1, 4), "760");
        EXPECT_EQ(cell(w, 1, 7), "");
        click(w, 0);
    });
    EXPECT_EQ(column(*chart, 2), QStringList{"ELEC"});
    EXPECT_EQ(column(*chart, 4), QStringList{"1"});
    EXPECT_EQ(column(*chart, 5), QStringList{"760"});
    EXPECT_EQ(column(*chart, 8), QStringList{""});
    EXPECT_EQ(members(*grid(*chart, "mshflexProfileList")), (QStringList{"NA/ELEC", "K/ELEC", "CL/ELEC"}));
    EXPECT_EQ(boxes.unexpected(), 0);
}

// A finished exam line whose own exam is entered again (as it stands, in
// small letters, with blanks) is kept as the nurse finished it: quantity,
// amount, STAT, remarks and the other marks of its request, and the members
// of its profile once; the remarks are not asked again. Another exam takes
// the whole line.
TEST_F(RequestEntryTest, AFinishedLineIsKeptWhenItsOwnExamIsEnteredAgain)
{
    frmFinal *chart = patientChart();
    const auto lineOf = [](frmRequest &w, int row) {
        QStringList line;
        for (int col = 1; col < w.grid()->cols(); ++col)
            line << cell(w, row, col);
        return line;
    };
    withWindow(*chart, "LB", [&](frmRequest &w) {
        const auto *profiles = w.findChild<ui::FlexGrid *>(QStringLiteral("mshflexProfileList"));
        ASSERT_NE(profiles, nullptr);
        queueRemarks(QStringLiteral("arterial"), true);
        enter(w, "ABG");
        enter(w, "3");
        ASSERT_EQ(cell(w, 1, 4), "4200");
        w.moveTo(2, 1);
        queueRemarks(QStringLiteral("electrolytes"));
        enter(w, "ELEC");
        ASSERT_EQ(cell(w, 2, 1), "ELEC");
        const QStringList abg = lineOf(w, 1);
        const QStringList elec = lineOf(w, 2);
        const QStringList elecMembers = members(*profiles);
        ASSERT_EQ(elecMembers, (QStringList{"NA/ELEC", "K/ELEC", "CL/ELEC"}));

        const struct {
            int row;
            const char *typed;
        } agains[] = {{1, "ABG"}, {1, "abg"}, {1, " ABG "}, {2, "ELEC"}, {2, "elec"}};
        for (const auto &a : agains) {
            SCOPED_TRACE(std::string("line ") + std::to_string(a.row) + ", " + a.typed);
            w.moveTo(a.row, 1);
            enter(w, QString::fromLatin1(a.typed));
            EXPECT_EQ(lineOf(w, 1), abg);
            EXPECT_EQ(lineOf(w, 2), elec);
            EXPECT_EQ(members(*profiles), elecMembers);
            EXPECT_EQ(current(w), QPoint(a.row, a.row == 1 ? 3 : 6)) << "the cursor moves on as after the look-up";
        }

        // Another exam on the first line: nothing of the blood gas stays.
        w.moveTo(1, 1);
        queueRemarks(QStringLiteral("fasting"));
        enter(w, "CBC");
        EXPECT_EQ(cell(w, 1, 1), "CBC");
        EXPECT_EQ(cell(w, 1, 3), "1");
        EXPECT_EQ(cell(w, 1, 7), "fasting");
        EXPECT_EQ(lineOf(w, 2), elec);
    });
    EXPECT_EQ(boxes.unexpected(), 0);
}
