/*
 * Drives ChargeEntry, the engine behind one line of a charge grid, against an in-memory table,
 * along with the fee and reading dialogs its steps open. A test runs departmentStep, then
 * itemStep, then where needed quantityStep or unitPriceStep on a row, and reads the result from
 * the returned outcome, the row's cells and the recorded message boxes. The dialogs are modal, so
 * answers to lists, pickers and questions are queued before the step that opens them. Settings
 * come from globals unless a test hands the engine its own, and the PSI dialog reports its
 * consumption through the global gConsumedPsi as well as the grid.
 */
#include "ChargesFixture.h"

#include "charges/ChargeEntry.h"
#include "charges/Oxygen.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmPSIReading.h"

#include <QLabel>
#include <QPushButton>

using namespace charges;
using testsupport::ChargesTest;
using testsupport::child;

namespace {

// Gives each test a fresh table and an engine writing into it. Row 1 exists from the start; a test
// that uses row 2 appends it first. The boxes, dialogs and ctx used throughout are inherited from
// ChargesTest.
class LineEntryTest : public ChargesTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the engine below is built from the inherited
        // ctx.
        ChargesTest::SetUp();
        table = std::make_unique<ui::MemoryTable>(kChargeColumns);
        entry = std::make_unique<ChargeEntry>(*table, ctx);
    }
    // Department and item typed on row 1; answers whether both were taken.
    bool item(const QString &dept, const QString &text, int row = 1)
    {
        // Without this check a refused department would pass as a taken item: itemStep on such a
        // row ignores the text and returns with stopped false. A false answer therefore does not
        // tell which of the two steps stopped.
        if (entry->departmentStep(row, dept).stopped)
            return false;
        return !entry->itemStep(row, text).stopped;
    }
    // Takes the column first, so that the row can default to 1; the table's own cell() takes the
    // row first.
    QString cell(int col, int row = 1) const { return table->cell(row, col); }
    // Declared before the engine, which works on this table: members are destroyed in reverse
    // order, so the engine goes first.
    std::unique_ptr<ui::MemoryTable> table;
    std::unique_ptr<ChargeEntry> entry;
};

} // namespace

TEST_F(LineEntryTest, ADepartmentOutsideTheListIsRefusedAndKept)
{
    // The refusal does not undo the typing: the step stops, yet ZZ stays in the department cell.
    EXPECT_TRUE(entry->departmentStep(1, "ZZ").stopped);
    EXPECT_EQ(boxes.last().text, "Department code not exist.");
    EXPECT_EQ(cell(colDept), "ZZ");
    // An item typed on such a row is ignored.
    const EntryOutcome o = entry->itemStep(1, "GAUZE44");
    // A step that did not stop is no proof that an item was taken; the empty code cell is what
    // shows it here.
    EXPECT_FALSE(o.stopped);
    EXPECT_TRUE(cell(colCode).isEmpty());
    // Doctors' rows alone take a typed unit price.
    EXPECT_FALSE(entry->departmentStep(1, "MD").stopped);
    // The slot holds the unit price column's number while that column is closed to typing, and 0
    // while it is open. Each department step sets it anew, so going from MD to CS on the same row
    // closes the column again.
    EXPECT_EQ(entry->excluded[3], 0);
    EXPECT_FALSE(entry->departmentStep(1, "CS").stopped);
    EXPECT_EQ(entry->excluded[3], colUnitPrice);
}

TEST_F(LineEntryTest, AMedicineByCodeTakesItsDosageQuantityAndPrice)
{
    // Picks count from 1 in the order listed, so 4 is QID; 0 leaves a list without a pick. The
    // answer has to be queued first, since itemStep opens the dosage list before it returns.
    pickFromList(4);  // dosages by code: BID, OD, Q6, QID, TID
    ASSERT_TRUE(item("PH", "10001"));  // a code of digits: no list
    // The one dialog is the dosage list. The item itself was found by its code without a list.
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_EQ(cell(colCode), "10001");
    EXPECT_EQ(cell(colDescription), "ASCORBIC ACID 500MG TABLET");
    EXPECT_EQ(cell(colDosage), "QID");
    EXPECT_EQ(cell(colQuantity), "4");
    EXPECT_EQ(cell(colUnitPrice), "3");
    // 4 x 3: the quantity comes from the dosage, as no quantityStep has run on this row.
    EXPECT_EQ(cell(colAmount), "12");  // the dosage's quantity is charged
    EXPECT_EQ(cell(colLocation), "PHMAIN");
    EXPECT_EQ(cell(colARCode), "AR-PH-NWX");
    EXPECT_EQ(cell(colBasePrice), "3");
    EXPECT_TRUE(CompleteRow(*table, 1));
}

// The dosage's quantity meets the stock when the stock is tested: a medicine
// whose dosage asks more than is on hand is refused and its line emptied.
TEST_F(LineEntryTest, ADosageAskingMoreThanTheStockRefusesTheMedicine)
{
    struct Case {
        int onHand;
        bool checkStock;  // AllowZeroOnHand
        bool refused;     // the dosage QID asks 4
    };
    // The cases sit on both sides of the limit: 3 on hand is short of QID's 4, exactly 4 is
    // enough, and 3 passes once the stock test is off.
    const Case cases[] = {{3, true, true}, {4, true, false}, {3, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "on hand " << c.onHand << " stock tested " << c.checkStock);
        exec("UPDATE INVENTORY..tbInvStock SET OnHand = ? WHERE LocationID = 'PHMAIN' AND ItemID = '10001'", {c.onHand});
        ui::MemoryTable t(kChargeColumns);
        ChargeEntry e(t, ctx);
        // Starts from the current settings and fixes just the two the case depends on. They must
        // reach the engine before the first step; askDosage is forced on so that the dosage list
        // opens whatever the globals hold.
        EntrySettings settings = EntrySettings::current();
        settings.checkStock = c.checkStock;
        settings.askDosage = true;
        e.setSettings(settings);
        // Boxes of the case before would otherwise add to the counts checked below.
        boxes.clear();
        pickFromList(4);  // dosages by code: BID, OD, Q6, QID, TID
        ASSERT_FALSE(e.departmentStep(1, "PH").stopped);
        const EntryOutcome o = e.itemStep(1, "10001");
        EXPECT_EQ(o.stopped, c.refused);
        if (!c.refused) {
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_EQ(t.cell(1, colDosage), "QID");
            EXPECT_EQ(t.cell(1, colQuantity), "4");
            continue;
        }
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text,
                  "There is no stock left for ASCORBIC ACID 500MG TABLET. The system can't process the specified item.");
        EXPECT_EQ(boxes.last().icon, ui::Icon::Critical);
        EXPECT_EQ(boxes.last().title, "Notification");
        // The refusal comes after the dosage was picked, so every column from code to dosage has
        // to be emptied again. The department stays, and the outcome sends the entry back to the
        // code column for another item.
        for (int col = colCode; col <= colDosage; ++col)
            EXPECT_TRUE(t.cell(1, col).isEmpty()) << col;
        EXPECT_EQ(t.cell(1, colDept), "PH");
        EXPECT_EQ(o.moveToCol, colCode);
        EXPECT_TRUE(o.clearBox);
    }
}

TEST_F(LineEntryTest, AMedicineWithoutADosageIsKeptWithoutOne)
{
    // Letters open the item list first and the dosage list after it, so the two answers are queued
    // in that order.
    pickFromList(1);  // the item
    pickFromList(0);  // no dosage
    // The missing dosage stops the step but leaves the medicine on the row, unlike a stock
    // refusal, which empties the code. The message and the cells below show which of the two
    // happened.
    EXPECT_TRUE(item("PH", "AMOX") == false);
    EXPECT_EQ(boxes.last().text,
              "DOSAGE ID for AMOXICILLIN 500MG CAPSULE is empty. The system can't process the specified item.");
    EXPECT_EQ(cell(colCode), "AMOX500");
    EXPECT_TRUE(cell(colDosage).isEmpty());
}

TEST_F(LineEntryTest, ASupplyByItsFirstLettersIsPickedFromTheList)
{
    QStringList listed;
    // The second argument collects the rows the list offered, so the search by first letters is
    // checked apart from the pick.
    pickFromList(1, &listed);
    ASSERT_TRUE(item("CS", "GAU"));
    EXPECT_EQ(listed, QStringList({"GAUZE44", "GAUZEROL"}));
    EXPECT_EQ(cell(colCode), "GAUZE44");
    EXPECT_EQ(cell(colUnitPrice), "15");
    EXPECT_EQ(cell(colLocation), "CSR");
    // Leaving the list picks nothing.
    table->appendRow();
    pickFromList(0);
    // Leaving the list counts as a stop: the step reports it and the new row stays without a code.
    EXPECT_FALSE(item("CS", "GAU", 2));
    EXPECT_TRUE(cell(colCode, 2).isEmpty());
}

TEST_F(LineEntryTest, StockAndCodeRefusals)
{
    // Despite its name, true means the stock is tested. The refusal of the gloves below depends on
    // it, so the test ends here if the setting differs.
    ASSERT_TRUE(gAllowZeroOnHand);
    pickFromList(1);
    EXPECT_FALSE(item("CS", "GLOVES"));
    EXPECT_EQ(boxes.last().text, "EXAMINING GLOVES MEDIUM has no stocks left. The system can't process the specified item.");
    EXPECT_TRUE(cell(colCode).isEmpty());
    // Digits are looked up as a code, so a miss brings a message and no list. Letters that match
    // nothing, as with PARA below, bring neither.
    EXPECT_FALSE(item("CS", "59999"));
    EXPECT_EQ(boxes.last().text, "Code does not exist.");
    // Nothing of that name at the supply room: the list has nothing to show.
    boxes.clear();
    EXPECT_FALSE(item("CS", "PARA"));
    EXPECT_EQ(boxes.count(), 0);
    // The single dialog is the list opened for GLOVES; neither 59999 nor PARA opened another.
    EXPECT_EQ(dialogs.count(), 1);
}

TEST_F(LineEntryTest, QuantityIsAWholeNumberWithinTheLinesOwnStock)
{
    pickFromList(1);
    ASSERT_TRUE(item("CS", "GAUZE44"));
    // Another search leaves another item in the component.
    table->appendRow();
    // Row 2 is entered last, but the quantities below go to row 1, which must still be measured
    // against GAUZE44's own stock of 300.
    ASSERT_TRUE(item("CS", "50001", 2));
    struct Case {
        const char *typed;
        const char *message;  // empty: accepted
    };
    // 301 is one more than the stock. 99999999999 is beyond 32 bits and must still be compared as
    // the large number it is, not wrapped to a small one. 007 is accepted as 7, giving 7 x 15 =
    // 105, while the cell keeps the text as typed.
    const Case cases[] = {
        {"2.5", "You are only allowed to enter whole number for quantity."},
        {"1/2", "You are only allowed to enter whole number for quantity."},
        {"0", "Quantity should be greater than zero."},
        {"", "Quantity should be greater than zero."},
        {"301", "Stock is not enough for the quantity entered. Remaining stock is: 300"},
        // Twenty digits are no count of anything kept: too large, not zero.
        {"12345678901234567890", "Quantity is too large. Please enter the quantity used."},
        {"99999999999", "Stock is not enough for the quantity entered. Remaining stock is: 300"},
        {"007", ""},
    };
    for (const Case &c : cases) {
        boxes.clear();
        const EntryOutcome o = entry->quantityStep(1, QLatin1String(c.typed));
        if (QLatin1String(c.message).isEmpty()) {
            EXPECT_FALSE(o.stopped);
            EXPECT_EQ(cell(colQuantity), "007");
            EXPECT_EQ(cell(colAmount), "105");
        } else {
            EXPECT_TRUE(o.stopped) << c.typed;
            EXPECT_EQ(boxes.last().text, QLatin1String(c.message)) << c.typed;
        }
    }
}

TEST_F(LineEntryTest, ServicesArePricedByTheRateClass)
{
    ASSERT_TRUE(item("NWX", "NWX-NEB"));
    EXPECT_EQ(cell(colDescription), "NEBULIZATION");
    EXPECT_EQ(cell(colUnitPrice), "225");  // an ordinary patient in a class-C room
    EXPECT_EQ(cell(colAmount), "225");
    EXPECT_EQ(cell(colQuantity), "1");
    EXPECT_EQ(cell(colARCode), "AR-NWX");
    // A service is not drawn from a stock room, so its location stays empty, unlike a supply's CSR
    // or a medicine's PHMAIN.
    EXPECT_TRUE(cell(colLocation).isEmpty());

    // The intensive-care rate whatever the class.
    setSwitch("NWXUseICURatePostCharge", "1");
    table->appendRow();
    ASSERT_TRUE(item("IC", "ICU-MON", 2));
    EXPECT_EQ(cell(colUnitPrice, 2), "1500");

    // An international patient's service costs a tenth more; an HMO member
    // takes the H rate.
    setSwitch("NWXUseICURatePostCharge", "0");
    ChargeContext intl = contextFor("261101", "104211", "301");
    ui::MemoryTable t2(kChargeColumns);
    ChargeEntry e2(t2, intl);
    ASSERT_FALSE(e2.departmentStep(1, "NWX").stopped);
    ASSERT_FALSE(e2.itemStep(1, "NWX-IVINS").stopped);
    EXPECT_EQ(t2.cell(1, colUnitPrice), "286");  // H 260 x 1.1
}

TEST_F(LineEntryTest, StatAddsOneUnitsSurchargeToTheAmount)
{
    setHospital("isStat", 1);
    ASSERT_TRUE(item("NWX", "NWX-NEB"));
    boxes.queue(ui::Answer::Yes);
    EXPECT_FALSE(entry->quantityStep(1, "2").stopped);
    EXPECT_EQ(boxes.last().text, "Is it Stat/Holiday?");
    // The surcharge is taken on one unit, not on the whole quantity: 450 + 67.5 = 517.5, where 30%
    // of the full 450 would give 585.
    EXPECT_EQ(cell(colAmount), "517.5");  // 2 x 225 + 225 x 30%
    boxes.queue(ui::Answer::No);
    EXPECT_FALSE(entry->quantityStep(1, "3").stopped);
    // 3 x 225. The amount is worked out afresh, so nothing of the earlier surcharge remains after
    // No.
    EXPECT_EQ(cell(colAmount), "675");
}

TEST_F(LineEntryTest, TheSettingsHandedToTheEngineDecideItsStepsWhateverTheGlobalsSay)
{
    // The globals say the opposite of each case's settings: an engine given
    // its window's settings goes by them alone.
    struct Case {
        bool stat;
        int statRate;
        bool checkStock;
        bool statAsked;
        const char *amount;     // 2 nebulizations at 225, Stat answered Yes
        bool glovesRefused;     // an item with no stock left
    };
    // The surcharge follows stat and its rate: 10% of 225 is 22.5, so 450 becomes 472.5, and with
    // stat off the amount stays 450 even at a rate of 30. The gloves are refused exactly where
    // checkStock is true.
    const Case cases[] = {
        {true, 30, false, true, "517.5", false},
        {true, 10, true, true, "472.5", true},
        {false, 30, true, false, "450", true},
        {false, 0, false, false, "450", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "stat " << c.stat << " rate " << c.statRate << " stock " << c.checkStock);
        gIsStat = !c.stat;
        // Yields a rate that differs from the case's own: 30 becomes 10, while 10 and 0 become 30.
        // A step that read the global would then give another amount.
        gCashStatRate = db::Decimal(c.statRate == 30 ? 10 : 30);
        gAllowZeroOnHand = !c.checkStock;
        gIsShowAmount = false;
        // Read after the globals were reversed, so this copy holds the wrong values until the four
        // fields are set below. A field that did not reach the engine would show in the results.
        EntrySettings settings = EntrySettings::current();
        settings.stat = c.stat;
        settings.statRate = db::Decimal(c.statRate);
        settings.checkStock = c.checkStock;
        settings.showAmount = true;
        ui::MemoryTable t(kChargeColumns);
        ChargeEntry e(t, ctx);
        e.setSettings(settings);
        boxes.clear();
        ASSERT_FALSE(e.departmentStep(1, "NWX").stopped);
        ASSERT_FALSE(e.itemStep(1, "NWX-NEB").stopped);
        // An answer is queued where the question is expected and nowhere else; the check on the
        // box texts below covers both outcomes.
        if (c.statAsked)
            boxes.queue(ui::Answer::Yes);
        EXPECT_FALSE(e.quantityStep(1, "2").stopped);
        EXPECT_EQ(boxes.texts().contains("Is it Stat/Holiday?"), c.statAsked);
        EXPECT_EQ(t.cell(1, colAmount), QLatin1String(c.amount));
        t.appendRow();
        pickFromList(1);
        ASSERT_FALSE(e.departmentStep(2, "CS").stopped);
        EXPECT_EQ(e.itemStep(2, "GLOVES").stopped, c.glovesRefused);
        EXPECT_EQ(t.cell(2, colCode).isEmpty(), c.glovesRefused);
    }
    // The globals outlive this test, so they are loaded again from the ward database for the tests
    // that follow.
    LoadSettingsFrom(wardDb());
}

TEST_F(LineEntryTest, ADoctorsFeeIsPickedOrLeftAtNothing)
{
    // The cast to a reference throws if some other dialog opens here, so a wrong picker cannot
    // pass unnoticed. The second row is the daily visit at 350.
    dialogs.queue([](QDialog &d) {
        auto &fee = dynamic_cast<frmDoctorsFee &>(d);
        fee.pickRow(2);  // CONSULTATION 500, DAILY VISIT 350
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(item("MD", "D001"));
    EXPECT_EQ(cell(colDescription), "Santiago, Emilio");
    EXPECT_EQ(cell(colUnitPrice), "350");
    EXPECT_EQ(cell(colAmount), "350");
    EXPECT_EQ(cell(colBasePrice), "350");

    // Closed without a pick: no fee, whatever the last pick was.
    table->appendRow();
    dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });
    // Closing the picker does not stop the step. The doctor stays on the line with a price of 0,
    // and it is CompleteRow that keeps such a line from counting as finished.
    ASSERT_TRUE(item("MD", "D001", 2));
    EXPECT_EQ(cell(colUnitPrice, 2), "0");
    EXPECT_FALSE(CompleteRow(*table, 2));

    // A typed unit price may not go below the fee.
    EXPECT_TRUE(entry->unitPriceStep(1, "300").stopped);
    EXPECT_EQ(boxes.last().text, "Unit Price should be greater >= 350");
    EXPECT_FALSE(entry->unitPriceStep(1, "400").stopped);
    EXPECT_EQ(cell(colAmount), "400");
}

TEST_F(LineEntryTest, AnItemPostedTodayAsksBeforeItIsRepeated)
{
    // Dated with the server's current time, so the posting falls on the day the repeat check looks
    // at.
    exec("INSERT INTO STATION..tbNurseLogBook (IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, "
         "StationID, ReferenceNum) VALUES ('261113', 'GAUZE44', 15, 1, GETDATE(), 'CS', 'X', 'NWX', 'C1A')");
    // The question's answer and the list's pick wait in separate queues, so their order here does
    // not matter; both must be there before the item step.
    boxes.queue(ui::Answer::No);
    pickFromList(1);
    EXPECT_FALSE(item("CS", "GAUZE44"));
    EXPECT_TRUE(boxes.last().text.startsWith("This Item has been POSTED TODAY AT "));
    EXPECT_TRUE(cell(colCode).isEmpty());
    boxes.queue(ui::Answer::Yes);
    pickFromList(1);
    EXPECT_TRUE(item("CS", "GAUZE44"));
}

// The steps check a line against the database only through the line rows
// of their kind's list, which the save asks again under its hold: a window
// whose list has none of them (a check its save would not make) refuses
// nothing of the kind.
TEST_F(LineEntryTest, ALineIsCheckedOnlyByTheLineRowsOfItsKindsList)
{
    // The same engine with an empty set of line gates. Since lineGates is virtual, the steps ask
    // this override, and any refusal that still appeared would come from a check made outside the
    // list.
    class WithoutLineRows : public ChargeEntry {
    public:
        using ChargeEntry::ChargeEntry;
        rules::SaveGates lineGates() const override { return {}; }
    };
    ASSERT_TRUE(gAllowZeroOnHand);
    exec("INSERT INTO STATION..tbNurseLogBook (IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, "
         "StationID, ReferenceNum) VALUES ('261110', 'NWX-NEB', 225, 1, GETDATE(), 'NWX', 'X', 'NWX', 'C1A')");
    // This is the admission the posting above belongs to, and it has an open tank, so one context
    // can meet both the repeat question and the tank refusal.
    const ChargeContext withTank = contextFor("261110", "104220", "310");
    struct Case {
        const char *dept, *item, *quantity;
        const char *refusal;  // by Post Charges' own list
        bool picked;          // typed as a name: the pick list opens
    };
    // One case for each kind of line refusal: no stock for the item, not enough for the quantity,
    // posted today, and an open tank. The repeat message ends in a time of day, so the texts are
    // compared by their beginning.
    const Case cases[] = {
        {"CS", "GLOVES", nullptr, "EXAMINING GLOVES MEDIUM has no stocks left. The system can't process the specified item.",
         true},
        {"CS", "GAUZE44", "301", "Stock is not enough for the quantity entered. Remaining stock is: 300", true},
        {"NWX", "NWX-NEB", nullptr, "This Item has been POSTED TODAY AT ", false},
        {"OX", "OX-TANK-01", nullptr, "Sorry, patient still has an open oxygen tank.", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // Each case runs twice on a fresh table: with Post Charges' own list it must be refused
        // with one box, and with the empty list it must pass with none.
        for (const bool ownList : {true, false}) {
            ui::MemoryTable t(kChargeColumns);
            std::unique_ptr<ChargeEntry> e = ownList ? std::make_unique<ChargeEntry>(t, withTank)
                                                     : std::make_unique<WithoutLineRows>(t, withTank);
            boxes.clear();
            // Queued for the engine's own list alone: without line rows the question is not asked,
            // and the answer would be left over.
            if (ownList && QLatin1String(c.item) == QLatin1String("NWX-NEB"))
                boxes.queue(ui::Answer::No);  // not repeated
            if (c.picked)
                pickFromList(1);
            ASSERT_FALSE(e->departmentStep(1, c.dept).stopped);
            bool refused = e->itemStep(1, c.item).stopped;
            // GAUZE44 passes the item step and is refused here, as 301 exceeds its 300. A line
            // already refused has no item left to give a quantity to.
            if (!refused && c.quantity)
                refused = e->quantityStep(1, c.quantity).stopped;
            EXPECT_EQ(refused, ownList);
            EXPECT_EQ(boxes.count(), ownList ? 1 : 0);
            if (ownList && boxes.count() > 0)
                EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String(c.refusal))) << boxes.last().text.toStdString();
        }
    }
}

// The repeat question of an item posted to the admission today: No refuses
// the item, Yes repeats it; an item not posted today asks nothing.
TEST_F(LineEntryTest, AnItemPostedTodayAsksWhetherToRepeatIt)
{
    // Fixes the server's clock, so that the posting at 08:15 is of the same day and its time can
    // be compared in full in the message.
    setServerNow(db::clockReading(QDate(2026, 12, 14), QTime(9, 30)));
    exec("INSERT INTO STATION..tbNurseLogBook (IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, "
         "StationID, ReferenceNum) VALUES ('261113', 'NWX-NEB', 225, 1, '2026-12-14 08:15:00', 'NWX', 'X', 'NWX', "
         "'C1A')");
    struct Case {
        const char *item;
        bool asked;
        ui::Answer answer;
        bool refused;
    };
    const Case cases[] = {{"NWX-NEB", true, ui::Answer::No, true},
                          {"NWX-NEB", true, ui::Answer::Yes, false},
                          {"NWX-IVINS", false, ui::Answer::No, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " answered " << int(c.answer));
        boxes.clear();
        if (c.asked)
            boxes.queue(c.answer);
        // Called without an engine or a table. The blanks around the admission and the department
        // must not hide the posting, so both are passed padded.
        EXPECT_EQ(LineEntry::IsItemRepeatRefused(" 261113 ", c.item, "NWX "), c.refused);
        ASSERT_EQ(boxes.count(), c.asked ? 1 : 0);
        if (!c.asked)
            continue;
        EXPECT_EQ(boxes.last().text, "This Item has been POSTED TODAY AT 12/14/2026 8:15:00 AM! Do you wish to REPEAT it ?");
        EXPECT_EQ(boxes.last().title, "Confirmation");
        EXPECT_EQ(boxes.last().icon, ui::Icon::Critical);
        EXPECT_EQ(boxes.last().buttons, ui::Buttons::YesNo);
    }
}

TEST_F(LineEntryTest, TheTankItemIsRefusedWhileATankIsOpen)
{
    ChargeContext withTank = contextFor("261110", "104220", "310");
    ui::MemoryTable t(kChargeColumns);
    ChargeEntry e(t, withTank);
    ASSERT_FALSE(e.departmentStep(1, "OX").stopped);
    EXPECT_TRUE(e.itemStep(1, "OX-TANK-01").stopped);
    EXPECT_EQ(boxes.last().text, "Sorry, patient still has an open oxygen tank.");
    // The open tank bars the tank item, not the department: the reading item is taken on the very
    // row where the tank was refused.
    EXPECT_FALSE(e.itemStep(1, "OX-PSI").stopped);
}

TEST_F(LineEntryTest, APsiOxygenLineIsChargedByTheReading)
{
    ASSERT_TRUE(item("OX", "OX-PSI"));
    EXPECT_EQ(cell(colUnitPrice), "200");
    // Yes leads to the reading dialog, whose tank, initial and last readings are queued next.
    boxes.queue(ui::Answer::Yes);
    queueReading("555", "1800", "1500");
    EXPECT_FALSE(entry->quantityStep(1, "9").stopped);
    // The reading replaces the typed 9: 1800 - 1500 = 300. The amount is 200 x 300 / 100 = 600, so
    // the price covers a hundred units of the reading, whereas a typed quantity of 2 below is
    // charged at 2 x 200 = 400.
    EXPECT_EQ(cell(colQuantity), "300");
    EXPECT_EQ(cell(colAmount), "600");
    EXPECT_EQ(cell(colPsiFlag), "1");
    EXPECT_EQ(cell(colInitialPsi), "1800");
    EXPECT_EQ(cell(colLastPsi), "1500");
    EXPECT_EQ(cell(colTank), "555");

    // Answered No: the typed quantity, no reading.
    boxes.queue(ui::Answer::No);
    EXPECT_FALSE(entry->quantityStep(1, "2").stopped);
    EXPECT_EQ(cell(colPsiFlag), "0");
    EXPECT_EQ(cell(colAmount), "400");
    EXPECT_TRUE(cell(colTank).isEmpty());
}

TEST_F(LineEntryTest, TheReadingDialogGoesOnFromAKnownTank)
{
    ui::MemoryTable t(kChargeColumns);
    struct Case {
        const char *tank, *initial, *last;
        const char *message;  // empty: saved
        qint32 consumed;
    };
    // The last reading must lie below the initial one; equal readings are refused, and so is an
    // empty last reading. Halves go to the even neighbour, so 100 - 87.5 = 12.5 counts as 12 and
    // 100 - 86.5 = 13.5 as 14.
    const Case cases[] = {
        {"100", "", "1200", "", 300},  // goes on from 1500
        {"777", "1800", "1500", "", 300},
        {"777", "1800", "1800", "INVALID Last Reading! It should be less than the Initial Reading", 0},
        {"777", "1800", "", "INVALID Last Reading! It should be zero or equal to zero(0).", 0},
        {"777", "0", "0", "INVALID Initial Reading! It should be greater than zero(0)", 0},
        {"777", "100", "87.5", "", 12},  // 12.5: halves to the even neighbour
        {"777", "100", "86.5", "", 14},  // 13.5
    };
    for (const Case &c : cases) {
        boxes.clear();
        // The dialog leaves its result in this global. It is zeroed for each case so that a
        // refusal can be seen to leave it untouched.
        gConsumedPsi = 0;
        t.setCell(1, colPsiFlag, "1");
        frmPSIReading dlg;
        dlg.Code = "OX-PSI";
        dlg.Description = "OXYGEN";
        dlg.Grid = &t;
        dlg.SelectedRow = 1;
        QString initialShown;
        bool initialLocked = false;
        dialogs.queue([&](QDialog &d) {
            auto *tankBox = child<QLineEdit>(d, "txtTank");
            tankBox->setText(c.tank);
            // Return makes the dialog look the tank up. It has to come before the initial reading
            // is inspected, because a known tank fills that box and locks it.
            QTest::keyClick(tankBox, Qt::Key_Return);
            auto *init = child<QLineEdit>(d, "txtInitialReading");
            initialShown = init->text();
            initialLocked = init->isReadOnly();
            // setText works on a read-only box too, so the test itself must leave a locked reading
            // alone; otherwise it would overwrite the 1500 carried on from the tank.
            if (!initialLocked)
                init->setText(c.initial);
            child<QLineEdit>(d, "txtLastReading")->setText(c.last);
            // This button saves; lblExit_0, used further down, closes without a reading.
            child<QPushButton>(d, "lblExit_1")->click();
            return int(QDialog::Rejected);
        });
        ui::execModal(dlg);
        if (QLatin1String(c.tank) == QLatin1String("100")) {
            EXPECT_EQ(initialShown, "1500");
            EXPECT_TRUE(initialLocked);
        }
        if (QLatin1String(c.message).isEmpty()) {
            EXPECT_EQ(gConsumedPsi, c.consumed) << c.tank << " " << c.last;
            EXPECT_EQ(t.cell(1, colTank), QLatin1String(c.tank));
        } else {
            EXPECT_EQ(boxes.last().text, QLatin1String(c.message));
            EXPECT_EQ(gConsumedPsi, 0);
        }
    }
    // Close: no PSI line any more.
    frmPSIReading dlg;
    dlg.Grid = &t;
    dlg.SelectedRow = 1;
    dialogs.queue([](QDialog &d) {
        child<QPushButton>(d, "lblExit_0")->click();
        return int(QDialog::Rejected);
    });
    ui::execModal(dlg);
    EXPECT_EQ(t.cell(1, colPsiFlag), "0");
    EXPECT_TRUE(t.cell(1, colTank).isEmpty());
}

// "Qty. Consumed" is what Save charges, however the last reading's box is
// left after it was changed: with Tab or straight to Save.
TEST_F(LineEntryTest, TheConsumptionShownIsTheOneCharged)
{
    ui::MemoryTable t(kChargeColumns);
    enum class Leave { Tab, Save };
    // The shown value is read before the click on Save in each case. The 600 (1800 - 1200) must
    // therefore appear while the box is being typed in, not just once it is left, and a refused
    // reading must blank the earlier 300.
    const struct {
        const char *changedLast;
        Leave leave;
        const char *shown;  // after leaving the box, before Save
        qint32 charged;     // 0: Save refused
    } cases[] = {
        {"1200", Leave::Tab, "600", 600},
        {"1200", Leave::Save, "600", 600},
        {"1900", Leave::Tab, "", 0},  // above the initial reading: refused
        {"", Leave::Save, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.changedLast) + (c.leave == Leave::Tab ? " tab" : " save"));
        boxes.clear();
        gConsumedPsi = 0;
        t.setCell(1, colPsiFlag, "1");
        frmPSIReading dlg;
        dlg.Code = "OX-PSI";
        dlg.Description = "OXYGEN";
        dlg.Grid = &t;
        dlg.SelectedRow = 1;
        QString afterEnter, shownAtSave;
        dialogs.queue([&](QDialog &d) {
            auto *tankBox = child<QLineEdit>(d, "txtTank");
            tankBox->setText("777");
            QTest::keyClick(tankBox, Qt::Key_Return);
            auto *initial = child<QLineEdit>(d, "txtInitialReading");
            // Typed key by key, as a user would: setText emits no textEdited and passes through no
            // key handling, so it would not exercise the updates this test is about.
            QTest::keyClicks(initial, "1800");
            QTest::keyClick(initial, Qt::Key_Return);
            auto *last = child<QLineEdit>(d, "txtLastReading");
            QTest::keyClicks(last, "1500");
            QTest::keyClick(last, Qt::Key_Return);
            auto *consumed = child<QLabel>(d, "lblConsumed");
            afterEnter = consumed->text();
            last->setFocus();
            last->selectAll();
            // Delete empties the selected text before the new reading is typed. For the case with
            // an empty reading nothing follows, and the box stays blank.
            QTest::keyClick(last, Qt::Key_Delete);
            QTest::keyClicks(last, c.changedLast);
            if (c.leave == Leave::Tab)
                QTest::keyClick(last, Qt::Key_Tab);
            shownAtSave = consumed->text();
            child<QPushButton>(d, "lblExit_1")->click();
            return int(QDialog::Rejected);
        });
        ui::execModal(dlg);
        // The first reading gave 1800 - 1500 = 300, which proves that the label held a value the
        // change then had to replace.
        EXPECT_EQ(afterEnter, "300");
        EXPECT_EQ(shownAtSave, QLatin1String(c.shown));
        EXPECT_EQ(gConsumedPsi, c.charged);
        if (c.charged > 0)
            EXPECT_EQ(t.cell(1, colLastPsi), QLatin1String(c.changedLast));
    }
}

// A line typed as one item and typed over as another holds, column by
// column (the hidden ones too: location, receivable code, base price,
// readings, dosage), what the second item typed on a fresh line holds.
TEST_F(LineEntryTest, ALineTypedOverHoldsOnlyTheNewItem)
{
    struct Line {
        const char *dept;
        const char *typed;
        const char *quantity;  // nullptr: none typed
        std::function<void()> answers;  // the pick-lists and pickers it opens
    };
    // Queues one pick each time it is called, so it must be called once for every doctor's line
    // that is typed.
    const auto feePick = [this] {
        dialogs.queue([](QDialog &d) {
            dynamic_cast<frmDoctorsFee &>(d).pickRow(2);
            return int(QDialog::Accepted);
        });
    };
    const Line supply{"CS", "50001", "3", {}};
    const Line otherSupply{"CS", "GAU", "2", [this] { pickFromList(1); }};
    const Line service{"NWX", "NWX-NEB", "2", {}};
    const Line medicine{"PH", "10001", "4", [this] { pickFromList(4); }};
    const Line doctor{"MD", "D001", nullptr, feePick};
    const struct {
        const char *name;
        Line first, over;
    } cases[] = {{"supply, then a service", supply, service},
                 {"service, then a supply", service, supply},
                 {"supply, then another supply", supply, otherSupply},
                 {"medicine with its dosage, then a supply", medicine, supply},
                 {"supply, then a doctor", supply, doctor},
                 {"doctor, then a service", doctor, service}};
    // A failed ASSERT in here leaves this lambda, not the test, so the checks after the call still
    // run. The answers are tested before the call because calling an empty std::function throws.
    const auto typeLine = [](ChargeEntry &e, const Line &line) {
        if (line.answers)
            line.answers();
        ASSERT_FALSE(e.departmentStep(1, QString::fromLatin1(line.dept)).stopped);
        ASSERT_FALSE(e.itemStep(1, QString::fromLatin1(line.typed)).stopped);
        if (line.quantity)
            ASSERT_FALSE(e.quantityStep(1, QString::fromLatin1(line.quantity)).stopped);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The reference line: the second item typed on an untouched row. Its queued answers are
        // used up before the same item is typed over the first.
        ui::MemoryTable fresh(kChargeColumns);
        ChargeEntry freshEntry(fresh, ctx);
        typeLine(freshEntry, c.over);
        ui::MemoryTable typedOver(kChargeColumns);
        ChargeEntry overEntry(typedOver, ctx);
        typeLine(overEntry, c.first);
        // The first line has to be finished, or there would be too little on the row to show what
        // typing over leaves behind.
        ASSERT_TRUE(CompleteRow(typedOver, 1));
        typeLine(overEntry, c.over);
        // Compared column by column so that a leftover is reported by its number.
        for (int col = colDept; col < kChargeColumns; ++col)
            EXPECT_EQ(typedOver.cell(1, col), fresh.cell(1, col)) << "column " << col;
    }
}

// A finished line entered again under its own department or with its own
// item keeps every column (dosage, location, receivable code, fee), and no
// pick-list or fee picker opens again; another department or item empties
// what the line held.
TEST_F(LineEntryTest, AFinishedLineIsKeptWhenItsOwnCodeOrDepartmentIsEnteredAgain)
{
    const auto feePick = [this] {
        dialogs.queue([](QDialog &d) {
            dynamic_cast<frmDoctorsFee &>(d).pickRow(2);
            return int(QDialog::Accepted);
        });
    };
    const struct {
        const char *name;
        const char *dept;
        const char *code;
        const char *quantity;  // nullptr: none typed
        // The medicine's quantity is 6 although its dosage gives 4, and the supply and service
        // have more than 1. Re-entry that priced the item afresh would put the default quantity
        // back and be noticed.
        std::function<void()> answers;
    } lines[] = {{"medicine with its dosage", "PH", "10001", "6", [this] { pickFromList(4); }},
                 {"supply", "CS", "50001", "3", {}},
                 {"service", "NWX", "NWX-NEB", "2", {}},
                 {"doctor", "MD", "D001", nullptr, feePick}};
    enum class Again { Code, CodeWithBlanks, DepartmentWithBlanks, RefusedThenSame, AnotherDepartment };
    const struct {
        Again again;
        const char *name;
    } agains[] = {{Again::Code, "the code as it stands"},
                  {Again::CodeWithBlanks, "the code with blanks around it"},
                  {Again::DepartmentWithBlanks, "the department with blanks around it"},
                  {Again::RefusedThenSame, "a refused department, then the line's own"},
                  {Again::AnotherDepartment, "another department"}};
    for (const auto &l : lines) {
        for (const auto &a : agains) {
            SCOPED_TRACE(std::string(l.name) + ": " + a.name);
            ui::MemoryTable t(kChargeColumns);
            ChargeEntry e(t, ctx);
            // Answers are queued for the first entry alone; re-entry must open nothing that would
            // need one.
            if (l.answers)
                l.answers();
            ASSERT_FALSE(e.departmentStep(1, QString::fromLatin1(l.dept)).stopped);
            ASSERT_FALSE(e.itemStep(1, QString::fromLatin1(l.code)).stopped) << boxes.texts().join(" / ").toStdString();
            if (l.quantity)
                ASSERT_FALSE(e.quantityStep(1, QString::fromLatin1(l.quantity)).stopped);
            ASSERT_TRUE(CompleteRow(t, 1));
            // A copy of the finished row from the department onward, so index 0 is the department
            // and mid(1) is all that must survive.
            QStringList finished;
            for (int col = colDept; col < kChargeColumns; ++col)
                finished << t.cell(1, col);
            const int dialogsBefore = dialogs.count();

            const QString dept = QString::fromLatin1(l.dept);
            const QString code = QString::fromLatin1(l.code);
            switch (a.again) {
            case Again::Code:
                EXPECT_FALSE(e.itemStep(1, code).stopped);
                break;
            case Again::CodeWithBlanks:
                EXPECT_FALSE(e.itemStep(1, QStringLiteral(" ") + code + QStringLiteral(" ")).stopped);
                break;
            case Again::DepartmentWithBlanks:
                EXPECT_FALSE(e.departmentStep(1, QStringLiteral(" ") + dept + QStringLiteral(" ")).stopped);
                break;
            case Again::RefusedThenSame:
                // The refused ZZ replaces the department's text in its cell, yet the rest of the
                // line must outlast it, so that the line is whole again once its own department
                // returns.
                EXPECT_TRUE(e.departmentStep(1, QStringLiteral("ZZ")).stopped);
                EXPECT_FALSE(e.departmentStep(1, dept).stopped);
                break;
            case Again::AnotherDepartment:
                // A CS line goes to NWX and the others to CS, so the new department differs from
                // the line's own in every case.
                EXPECT_FALSE(e.departmentStep(1, dept == QLatin1String("CS") ? QStringLiteral("NWX")
                                                                             : QStringLiteral("CS"))
                                 .stopped);
                break;
            }
            QStringList line;
            for (int col = colDept; col < kChargeColumns; ++col)
                line << t.cell(1, col);
            if (a.again == Again::AnotherDepartment) {
                // The joined text is empty only if every column after the department is. On
                // failure the whole line is printed with bars between the columns.
                EXPECT_EQ(line.mid(1).join(QString()), QString()) << line.join(QLatin1Char('|')).toStdString();
                continue;
            }
            EXPECT_EQ(line.mid(1), finished.mid(1));
            // The department is compared apart from the rest and trimmed, since blanks typed
            // around it may remain in the cell without the line being a different one.
            EXPECT_EQ(line.at(0).trimmed(), dept);
            EXPECT_EQ(dialogs.count(), dialogsBefore) << "no pick-list or picker opens again";
        }
    }
}
