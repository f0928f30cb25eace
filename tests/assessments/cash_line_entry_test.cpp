/*
 * Tests the line entry of cash assessments by calling the steps of AssessmentLines directly on a
 * memory table, without opening the assessment window. Department and item steps fill a line from
 * the test database, quantity and price steps compute its amount, and further tests cover adding,
 * moving between and deleting lines. Message boxes and dialogs are answered from queues, so an
 * answer must be queued before the step that asks for it. Settings changed in the database take
 * effect only after LoadSettingsFrom, while the global switches act at once.
 */
#include "AssessmentsFixture.h"

#include "assessments/CashAssessmentLines.h"
#include "charges/Oxygen.h"
#include "charges/frmDoctorsFee.h"

#include <QPushButton>

using assessments::AssessmentLines;
using testsupport::AssessmentsTest;
using testsupport::child;

namespace {

// Positions of the table's columns. The six values that the tests give to setRow stand for cDept
// to cAmount, columns 1 to 6.
enum { cNum = 0, cDept, cCode, cDesc, cQty, cPrice, cAmount, cLoc, cAR, cSpare, cBase, cPsi, cInit, cLast, cTank };

// Holds one table and the line logic built on it; the table is declared first so that it is
// destroyed last.
class CashLinesTest : public AssessmentsTest {
protected:
    void SetUp() override
    {
        AssessmentsTest::SetUp();
        table = std::make_unique<ui::MemoryTable>(assessments::kCashColumns);
        lines = std::make_unique<AssessmentLines>(*table, AssessmentLines::Variant::Cash);
        forPatient(QStringLiteral("261113"), QStringLiteral("312-B"));
        // Descriptions are expected without the unit behind them unless a test turns this on.
        gAppendDrugDescCharge = false;
    }
    // Switches the line logic to another patient but leaves the table alone. An id ending in B
    // makes an out-patient: 45001B gives "O", 261113 gives "I".
    void forPatient(const QString &id, const QString &room)
    {
        lines->departments = ctx.departments;
        lines->admissionId = id;
        lines->roomId = room;
        lines->patientType = id.endsWith(QLatin1Char('B')) ? QStringLiteral("O") : QStringLiteral("I");
    }
    // Department and code entered on a line; whether both were taken.
    bool enter(const QString &dept, const QString &code, int row = 1)
    {
        while (table->rows() <= row)
            table->appendRow();
        // A refused department ends the entry, and the code is not tried.
        if (lines->departmentStep(row, dept).stopped)
            return false;
        return !lines->itemStep(row, code).stopped;
    }
    QString cell(int col, int row = 1) const { return table->cell(row, col); }
    std::unique_ptr<ui::MemoryTable> table;
    std::unique_ptr<AssessmentLines> lines;
};

} // namespace

TEST_F(CashLinesTest, ADepartmentOutsideTheListKeepsTheOldOneAndAChangeEmptiesTheLine)
{
    EXPECT_TRUE(lines->departmentStep(1, "ZZ").stopped);
    EXPECT_EQ(boxes.last().text, "Department code does not exist. Please refer to the list of department codes.");
    EXPECT_TRUE(cell(cDept).isEmpty());

    // "GAU" is only the start of a code and opens a list, whose first entry is taken.
    pickFromList(1);
    ASSERT_TRUE(enter("CS", "GAU"));
    EXPECT_TRUE(lines->departmentStep(1, "ZZ").stopped);
    EXPECT_EQ(cell(cDept), "CS");

    // The number is set by hand so that the check below can show that it outlives a change of
    // department.
    table->setCell(1, cNum, " 1");
    boxes.queue(ui::Answer::No);
    // Answering No stops the step and leaves both department and item as they were.
    const charges::EntryOutcome no = lines->departmentStep(1, "PH");
    EXPECT_TRUE(no.stopped);
    EXPECT_TRUE(no.hideBox);
    EXPECT_EQ(boxes.last().text, "This will remove GAUZE PAD 4X4 STERILE.\r\n\r\nAre you sure you want to continue?");
    EXPECT_EQ(cell(cDept), "CS");
    EXPECT_EQ(cell(cCode), "GAUZE44");

    boxes.queue(ui::Answer::Yes);
    EXPECT_FALSE(lines->departmentStep(1, "PH").stopped);
    EXPECT_EQ(cell(cDept), "PH");
    EXPECT_EQ(cell(cNum), " 1");
    // After Yes everything from the code to the tank is empty; only the number and the new
    // department stand.
    for (int c = cCode; c <= cTank; ++c)
        EXPECT_TRUE(cell(c).isEmpty()) << c;
}

TEST_F(CashLinesTest, ItemsAreFoundPricedAndRefused)
{
    // By digits: searched as typed, in-patients pay the first price.
    ASSERT_TRUE(enter("PH", "10001"));
    // A code of digits finds its item without a selection list.
    EXPECT_EQ(dialogs.count(), 0);
    EXPECT_EQ(cell(cCode), "10001");
    EXPECT_EQ(cell(cDesc), "ASCORBIC ACID 500MG TABLET");
    EXPECT_EQ(cell(cQty), "1");
    EXPECT_EQ(cell(cPrice), "3");
    EXPECT_EQ(cell(cAmount), "3");
    EXPECT_EQ(cell(cLoc), "PHMAIN");
    EXPECT_EQ(cell(cAR), "AR-PH-ER");
    EXPECT_EQ(cell(cBase), "3");
    EXPECT_TRUE(lines->CompleteRow(1));
    gAppendDrugDescCharge = true;
    // With the code emptied, entering 10001 again looks the item up anew, this time with its unit
    // "TAB" added to the description.
    table->setCell(1, cCode, QString());
    ASSERT_TRUE(enter("PH", "10001"));
    EXPECT_EQ(cell(cDesc), "ASCORBIC ACID 500MG TABLET TAB");
    gAppendDrugDescCharge = false;

    struct Case {
        const char *dept, *typed;
        int pick; // -1: no list expected; 0: the list left
        const char *message;
        const char *description; // what the line's description is left
    };
    // Stock is checked while this is true, whatever the name suggests: GLOVES is refused below and
    // taken once the switch is false.
    ASSERT_TRUE(gAllowZeroOnHand);
    table->appendRow();
    const Case refused[] = {
        {"PH", "59999", -1, "Code does not exist.", "KEPT"},
        {"CS", "GAU", 0, "Code does not exist.", "KEPT"},
        {"PH", "10009", -1, "Record is inactive. Please check build file of items.", "KEPT"},
        {"CS", "GLOVES", 1, "EXAMINING GLOVES MEDIUM has no stocks left. The system can't process the specified item.",
         "KEPT"},
        {"PH", "10001", -1, "Can't charge the same Medicine/Supply.", ""},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.typed);
        for (int col = 0; col < table->cols(); ++col)
            table->setCell(2, col, QString());
        // A marker that shows what a refusal does to the line: the first four leave the
        // description alone, the duplicate empties it.
        table->setCell(2, cDesc, "KEPT");
        if (c.pick >= 0)
            pickFromList(c.pick);
        EXPECT_FALSE(enter(c.dept, c.typed, 2));
        EXPECT_EQ(boxes.last().text, QString::fromLatin1(c.message));
        // The queued choice must have been used up, which proves that the list did open.
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_TRUE(cell(cCode, 2).isEmpty());
        EXPECT_EQ(cell(cDesc, 2), c.description);
    }
    // Without the stock checks an item with no stock is taken, and the same
    // code under another department is no duplicate.
    gAllowZeroOnHand = false;
    pickFromList(1);
    EXPECT_TRUE(enter("CS", "GLOVES", 2));
    EXPECT_EQ(cell(cCode, 2), "GLOVES-M");
    // ORPH gets the location that PH used for this item, so 10001 can be found under both
    // departments.
    exec("UPDATE BUILD_FILE..tbCoRevenueCode SET LocationID = 'PHMAIN' WHERE RevenueID = 'ORPH'");
    exec("INSERT INTO STATION..tbNurseChargingDepartments (RevenueID, SortOrder, Status) VALUES ('ORPH', 10, 'A')");
    // The line logic works from its own list of departments, so the row just inserted has to be
    // added here as well.
    lines->departments << "ORPH";
    EXPECT_TRUE(enter("ORPH", "10001", 3));
}

TEST_F(CashLinesTest, PricesFollowPatientTypePackageClassAndTheSite)
{
    struct Case {
        const char *id, *room, *client, *dept, *code;
        const char *price;  // empty: no price, the line is refused
    };
    // PARA500 costs 5 for the in-patient and 4.5 for the out-patient, and 20001P costs 990 or 880.
    // With client HIPTO the in-patient pays the lower price too, while changing the room from
    // 312-B to 303 leaves 990 as it is.
    const Case cases[] = {
        {"261113", "312-B", "", "PH", "PARA500", "5"},        {"45001B", "ER-1", "", "PH", "PARA500", "4.5"},
        {"261113", "312-B", "", "PH", "20001P", "990"},       {"45001B", "ER-1", "", "PH", "20001P", "880"},
        {"261113", "303", "", "PH", "20001P", "990"},         {"261113", "312-B", "HIPTO", "PH", "PARA500", "4.5"},
        {"261113", "312-B", "HIPTO", "PH", "20001P", "880"},  {"261113", "312-B", "", "PH", "90001", ""},
    };
    // An item whose selling price is 0 has no price.
    exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, Status, SellingPriceIn, SellingPriceOut) "
         "VALUES ('90001', 'SAMPLE KIT', 'PC', 0, 0, 0)");
    // Five pieces on hand make sure that the refusal comes from the price and not from the stock.
    exec("INSERT INTO INVENTORY..tbInvStock (LocationID, ItemID, OnHand) VALUES ('PHMAIN', '90001', 5)");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.id + " " + c.room + " " + c.client);
        forPatient(c.id, c.room);
        gClientName = c.client;
        for (int col = 0; col < table->cols(); ++col)
            table->setCell(1, col, QString());
        // Codes starting with a letter open the list here, so a choice is queued for them only.
        const bool letters = !QChar(QLatin1Char(c.code[0])).isDigit();
        if (letters)
            pickFromList(1);
        if (*c.price == '\0') {
            // An item without a price is refused, amounts shown or not.
            EXPECT_FALSE(enter(c.dept, c.code));
            EXPECT_EQ(boxes.last().text, "Record(s) indicate that the amount of the item is zero(0). \r\n"
                                         "Please contact EDP for further assistance.");
            EXPECT_EQ(boxes.last().icon, ui::Icon::Critical);
            // The refusal empties the whole line, its department included.
            for (int col = 0; col < table->cols(); ++col)
                EXPECT_TRUE(cell(col).isEmpty()) << col;
            continue;
        }
        ASSERT_TRUE(enter(c.dept, c.code));
        EXPECT_EQ(cell(cPrice), QString::fromLatin1(c.price));
        EXPECT_TRUE(lines->CompleteRow(1));
    }
}

TEST_F(CashLinesTest, ServicesArePricedByTheRoomsClassOrRateAForAStay)
{
    struct Case {
        const char *id, *room, *price;
    };
    // The same service costs 225 for the in-patient in 312-B and 175 for the out-patient in ER-1.
    const Case cases[] = {{"261113", "312-B", "225"}, {"45001B", "ER-1", "175"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        forPatient(c.id, c.room);
        for (int col = 0; col < table->cols(); ++col)
            table->setCell(1, col, QString());
        ASSERT_TRUE(enter("NWX", "NWX-NEB"));
        EXPECT_EQ(cell(cCode), "NWX-NEB");
        EXPECT_EQ(cell(cDesc), "NEBULIZATION");
        EXPECT_EQ(cell(cPrice), c.price);
        EXPECT_EQ(cell(cAmount), c.price);
        EXPECT_EQ(cell(cAR), "AR-NWX-ER");
    }
    // The same service on another line is refused.
    EXPECT_FALSE(enter("NWX", "NWX-NEB", 2));
    EXPECT_EQ(boxes.last().text, "Can't charge the same Service.");
}

TEST_F(CashLinesTest, DoctorsFeesByTheirFeeRowsOrTheirRate)
{
    exec("INSERT INTO BUILD_FILE..tbCoDoctorRate (DoctorID, RateClass, Amount) VALUES ('D002', 'C', 650)");
    // A doctor with fee rows goes through the fee picker.
    dialogs.queue([](QDialog &d) {
        // The second fee row is picked, so 350 and not 500 must reach the line.
        dynamic_cast<frmDoctorsFee &>(d).pickRow(2);  // CONSULTATION 500, DAILY VISIT 350
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(enter("MD", "D001"));
    EXPECT_EQ(cell(cDesc), "Santiago, Emilio");
    EXPECT_EQ(cell(cQty), "1");
    EXPECT_EQ(cell(cPrice), "350");
    EXPECT_EQ(cell(cAmount), "350");
    // One without, amounts shown: the rate of the room's class; the same
    // doctor may stand on two lines.
    ASSERT_TRUE(enter("MD", "D002", 2));
    EXPECT_EQ(cell(cPrice, 2), "650");
    ASSERT_TRUE(enter("MD", "D002", 3));
    // Amounts hidden: every doctor goes through the picker, and one without
    // fee rows empties the line.
    gIsShowAmount = false;
    // On a fresh line: the line above, found again with its own doctor,
    // would be kept as it was finished.
    for (int col = 0; col < table->cols(); ++col)
        table->setCell(3, col, QString());
    EXPECT_FALSE(enter("MD", "D002", 3));
    EXPECT_EQ(boxes.last().text,
              "No Record(s) found in the Doctor's Fee table. \r\nPlease contact EDP for further assistance.");
    // The department goes as well, so nothing of the refused entry remains.
    EXPECT_TRUE(cell(cDept, 3).isEmpty());
    // A typed price: only on doctors' lines (the line's own skipped columns).
    gIsShowAmount = true;
    // ExcemptCol answers for the line last given to setExcludedFor, so this call must come before
    // each question about another line.
    lines->setExcludedFor(1);
    EXPECT_FALSE(lines->ExcemptCol(cPrice));
    EXPECT_TRUE(lines->unitPriceStep(1, "0").stopped);
    EXPECT_EQ(boxes.last().text, "Quantity should be greater than zero(0).");
    EXPECT_FALSE(lines->unitPriceStep(1, "420").stopped);
    EXPECT_EQ(cell(cAmount), "420");
    // Changing the department alone is enough to make the price a skipped column.
    table->setCell(2, cDept, "PH");
    lines->setExcludedFor(2);
    EXPECT_TRUE(lines->ExcemptCol(cPrice));
}

TEST_F(CashLinesTest, QuantitiesAreWholeAndWithinTheLinesOwnStock)
{
    pickFromList(1);
    ASSERT_TRUE(enter("CS", "GAUZE44"));  // 300 on hand
    ASSERT_TRUE(enter("CS", "50001", 2)); // 40 on hand, found last
    ASSERT_EQ(cell(cCode), "GAUZE44");
    ASSERT_TRUE(gAllowZeroOnHand);
    struct Case {
        const char *typed, *message, *amount;
    };
    // The price is 15, so a refused quantity leaves the amount of one piece at 15 and 100 pieces
    // give 1500. 301 is just one more than the stock of 300.
    const Case cases[] = {
        {"0", "Quantity should be greater than zero(0).", "15"},
        {"2.5", "You are only allowed to enter whole number for quantity.", "15"},
        {"301", "Stock is not enough for the quantity entered. Remaining stock is: 300", "15"},
        {"100", "", "1500"},  // above the other item's 40
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for each case, so that a count of 0 proves that an accepted quantity brought no
        // message.
        boxes.clear();
        const charges::EntryOutcome o = lines->quantityStep(1, c.typed);
        EXPECT_EQ(o.stopped, *c.message != '\0');
        if (o.stopped) {
            EXPECT_EQ(boxes.last().text, QString::fromLatin1(c.message));
            EXPECT_EQ(o.moveToCol, cQty);
            EXPECT_TRUE(o.hideBox);
        } else {
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_EQ(cell(cQty), c.typed);
        }
        EXPECT_EQ(cell(cAmount), c.amount);
    }
    // Without the stock checks any quantity goes.
    gAllowZeroOnHand = false;
    EXPECT_FALSE(lines->quantityStep(1, "5000").stopped);
}

TEST_F(CashLinesTest, StatAddsTheSurchargeOfOneUnit)
{
    setHospital("isStat", 1);
    // The surcharge is 20 percent of one unit, not of the whole line: 3 x 50 = 150, plus 20
    // percent of 50 = 10, makes 160.
    exec("UPDATE PATIENT_DATA..tbHospitalInfo SET CashStatRate = 20");
    LoadSettingsFrom(wardDb());
    table->setRow(1, {"NWX", "NWX-NEB", "NEB", "1", "50.00", "50"});
    boxes.queue(ui::Answer::Yes);
    ASSERT_FALSE(lines->quantityStep(1, "3").stopped);
    EXPECT_EQ(boxes.last().text, "Is it Stat/Holiday?");
    EXPECT_EQ(boxes.last().defaultButton, 1);
    EXPECT_EQ(cell(cAmount), "160");
    // The amount is worked out again from price and quantity, so the earlier surcharge does not
    // stay in it.
    boxes.queue(ui::Answer::No);
    ASSERT_FALSE(lines->quantityStep(1, "3").stopped);
    EXPECT_EQ(cell(cAmount), "150");
    // An empty price reads 0: no amount, the line stays incomplete.
    table->setCell(1, cPrice, "");
    boxes.queue(ui::Answer::Yes);
    ASSERT_FALSE(lines->quantityStep(1, "3").stopped);
    EXPECT_EQ(cell(cAmount), "0");
    EXPECT_FALSE(lines->CompleteRow(1));
}

TEST_F(CashLinesTest, OxygenByPsiAndComputationType)
{
    struct Case {
        int type;
        const char *tank, *initial, *last;  // empty tank: the dialog closed
        const char *quantity, *amount, *flag;
    };
    // The quantity is the first reading less the last: 1800 - 1550 = 250. At a price of 10, type 1
    // multiplies, 40 x 10 = 400, while type 2 gives 25 for 250 and 10 for 40. A closed dialog
    // leaves quantity 1, the plain price and flag 0.
    const Case cases[] = {
        {2, "801", "1800", "1550", "250", "25", "1"},
        {2, "802", "1800", "1760", "40", "10", "1"},
        {2, "", "", "", "1", "10", "0"},
        {1, "803", "1800", "1760", "40", "400", "1"},
        {1, "", "", "", "1", "10", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tank) + " type " + std::to_string(c.type));
        exec("UPDATE PATIENT_DATA..tbHospitalInfo SET PSIOxygenComputationType = ?", {c.type});
        LoadSettingsFrom(wardDb());
        // Puts quantity, price and amount back to 1, 10 and 10, so no case builds on the one
        // before.
        table->setRow(1, {"OX", "OX-PSI", "OXYGEN", "1", "10", "10"});
        boxes.queue(ui::Answer::Yes);
        if (*c.tank)
            queueReading(c.tank, c.initial, c.last);
        else
            dialogs.queue([](QDialog &d) {
                child<QPushButton>(d, "lblExit_0")->click();
                return int(QDialog::Rejected);
            });
        // The typed 7 does not survive a Yes: the quantity comes from the reading, or is 1 without
        // one.
        ASSERT_FALSE(lines->quantityStep(1, "7").stopped);
        EXPECT_EQ(boxes.shown().at(boxes.count() - 1).text, "Is this a PSI Oxygen?");
        EXPECT_EQ(cell(cQty), c.quantity);
        EXPECT_EQ(cell(cAmount), c.amount);
        EXPECT_EQ(cell(cPsi), c.flag);
        EXPECT_EQ(cell(cTank), QString::fromLatin1(c.tank));
    }
    // No: the typed quantity, no reading.
    boxes.queue(ui::Answer::No);
    ASSERT_FALSE(lines->quantityStep(1, "3").stopped);
    EXPECT_EQ(cell(cPsi), "0");
    EXPECT_EQ(cell(cAmount), "30");
}

TEST_F(CashLinesTest, StatOnAPsiLineKeepsItsOwnAmount)
{
    setHospital("isStat", 1);
    exec("UPDATE PATIENT_DATA..tbHospitalInfo SET CashStatRate = 30, PSIOxygenComputationType = 2");
    LoadSettingsFrom(wardDb());
    for (const auto answer : {ui::Answer::No, ui::Answer::Yes}) {
        table->setRow(1, {"OX", "OX-PSI", "OXYGEN", "1", "10", "10"});
        // The first answer is for the PSI question, the second for the Stat question, so the order
        // in the queue matters.
        boxes.queue({ui::Answer::Yes, answer});
        queueReading(answer == ui::Answer::No ? "811" : "812", "1800", "1760");
        ASSERT_FALSE(lines->quantityStep(1, "1").stopped);
        EXPECT_EQ(cell(cQty), "40");
        // The reading of 40 gives an amount of 10; Stat adds 30 percent of the unit price, 3, and
        // makes it 13.
        EXPECT_EQ(cell(cAmount), answer == ui::Answer::No ? "10" : "13");
    }
    // The reading is the line's: a doctor's price is still typed on another.
    table->appendRow();
    table->setRow(2, {"MD", "D001", "Santiago, Emilio", "1", "500", "500"});
    EXPECT_FALSE(lines->unitPriceStep(2, "600").stopped);
    EXPECT_EQ(cell(cAmount, 2), "600");
    // On the PSI line the step is not stopped, yet the typed 600 is dropped and the price stays
    // 10.
    EXPECT_FALSE(lines->unitPriceStep(1, "600").stopped);
    EXPECT_EQ(cell(cPrice), "10");
}

TEST_F(CashLinesTest, LinesAreAddedUpToTheLimitAndTheCursorWraps)
{
    const QStringList complete{"NWX", "NWX-NEB", "NEB", "1", "225", "225"};
    // A limit of 0 means no limit. The table starts with one line: four rounds then make 5 lines,
    // a limit of 3 ends at 3, and a limit of 1 adds none.
    for (int limit : {0, 1, 3}) {
        SCOPED_TRACE(limit);
        gAssessmentMaxItems = qint16(limit);
        ui::MemoryTable t(assessments::kCashColumns);
        AssessmentLines l(t, AssessmentLines::Variant::Cash);
        for (int i = 1; i <= 4; ++i) {
            // Once the limit has stopped the table from growing, there is no line left for the
            // next round.
            if (t.rows() <= i)
                break;
            t.setRow(i, complete);
            t.setCell(i, cCode, QStringLiteral("C%1").arg(i));
            const auto next = l.afterEnter(i, cQty);
            EXPECT_EQ(next.second, cDept);
            // After the quantity the cursor goes to the department of the new line, or back to
            // that of the same line when none was added.
            EXPECT_EQ(next.first, t.rows() > i + 1 ? i + 1 : i);
        }
        EXPECT_EQ(t.rows() - 1, limit == 0 ? 5 : limit);
        EXPECT_EQ(l.lineCounter, t.rows() - 1);
        // The number is written when a line is added, so with a limit of 1 the only line has none.
        EXPECT_EQ(t.cell(t.lastRow(), cNum), limit == 1 ? "" : QStringLiteral(" %1").arg(t.rows() - 1));
    }
    // An incomplete last line adds none; a doctor's line goes on to its price.
    gAssessmentMaxItems = 0;
    table->setRow(1, complete);
    table->appendRow();
    EXPECT_FALSE(lines->AddRow(1));
    table->setRow(2, {"MD", "D001", "Santiago", "1", "500", "500"});
    lines->setExcludedFor(2);
    EXPECT_EQ(lines->afterEnter(2, cQty), qMakePair(2, int(cPrice)));
    EXPECT_EQ(lines->afterEnter(2, cDept), qMakePair(2, int(cCode)));
}

TEST_F(CashLinesTest, UpAndDownStopAtLinesNotFilledFarEnough)
{
    table->setRow(1, {"MD", "D001", "Santiago", "1", "500", "500"});
    table->appendRow();
    table->setRow(2, {"PH", "", "", "", "", ""});
    table->appendRow();
    table->setRow(3, {"CS", "GAUZE44", "GAUZE", "1", "15", "15"});
    struct Case {
        int row, col, dir, target;
    };
    const Case cases[] = {
        {1, cDept, -1, -1}, {3, cDept, +1, -1}, {3, cCode, -1, 2},  {3, cQty, -1, -1},
        {2, cPrice, -1, 1}, {2, cPrice, +1, -1}, {1, cQty, +1, -1}, {2, cDept, +1, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lines->arrowTarget(c.row, c.col, c.dir), c.target) << c.row << "," << c.col << "," << c.dir;
}

TEST_F(CashLinesTest, DeleteRowEmptiesTheFirstAndRemovesTheSecond)
{
    for (int i = 1; i <= 4; ++i) {
        if (i > 1)
            table->appendRow();
        table->setRow(i, {"CS", QStringLiteral("C%1").arg(i), "D", "1", "1", "1"});
        table->setCell(i, cNum, QStringLiteral(" %1").arg(i));
    }
    lines->lineCounter = 4;
    lines->DeleteRow(4);  // always the second line
    EXPECT_EQ(table->rows(), 4);
    EXPECT_EQ(cell(cCode, 2), "C3");
    EXPECT_EQ(lines->lineCounter, 3);
    // Ignore: every line by number, the first emptied with its number.
    const int count = table->rows() - 1;
    for (int r = 1; r <= count; ++r)
        lines->DeleteRow(r);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(lines->lineCounter, 1);
    for (int c = 0; c < table->cols(); ++c)
        EXPECT_TRUE(cell(c).isEmpty());
    EXPECT_FALSE(lines->QualifiedRow(1));
}

// Each service the demo's cash assessments hold of a stay or a visit is what
// the cash assessment's own line entry charges that patient for it today.
TEST_F(CashLinesTest, TheSeededCashAssessmentsAreWhatTheWindowCharges)
{
    // The join to the services table leaves out medicines and doctors, and the room is taken from
    // the stay first and from the visit otherwise.
    const db::Recordset rs = wardDb().open(QStringLiteral(
        "SELECT A.Refnum, A.IDNum, A.RevenueID, A.ItemID, A.Quantity, A.Amount, ISNULL(P.RoomID, O.RoomID) AS RoomID "
        "FROM BILLING..tbCashAssessment A LEFT OUTER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = A.IDNum "
        "LEFT OUTER JOIN PATIENT_DATA..tbOutPatient O ON O.IDNum = A.IDNum "
        "INNER JOIN BUILD_FILE..tbCoOtherRevenue S ON S.OtherRevenueID = A.ItemID "
        "WHERE (P.IDNum IS NOT NULL OR O.IDNum IS NOT NULL) AND A.Refnum NOT LIKE 'CA-%' ORDER BY A.Refnum"));
    // Without this, an empty result would pass the test with nothing compared.
    ASSERT_GE(rs.recordCount(), 4);
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString refnum = rs.at(r, 0).toString().trimmed();
        SCOPED_TRACE(refnum.toStdString());
        forPatient(rs.at(r, 1).toString().trimmed(), rs.at(r, 6).toString());
        // Each stored charge is entered on an empty line, so the item before it can bring up no
        // question.
        for (int col = 0; col < table->cols(); ++col)
            table->setCell(1, col, QString());
        ASSERT_TRUE(enter(rs.at(r, 2).toString().trimmed(), rs.at(r, 3).toString().trimmed()))
            << boxes.texts().join(" / ").toStdString();
        const db::Decimal quantity = db::Recordset::valueToDecimal(rs.at(r, 4));
        // Compared as decimals rather than as text, so 225 and 225.00 count as equal.
        EXPECT_EQ(quantity * *db::Decimal::parse(cell(cPrice)), db::Recordset::valueToDecimal(rs.at(r, 5)))
            << rs.at(r, 1).toString().toStdString() << " " << rs.at(r, 3).toString().toStdString() << " at "
            << cell(cPrice).toStdString();
    }
}
