#include "ReceivablesFixture.h"

#include "receivables/ReceivableEntry.h"

using namespace charges;
using namespace receivables;
using testsupport::ReceivablesTest;

namespace {

class ReceivableEntryTest : public ReceivablesTest {
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        table = std::make_unique<ui::MemoryTable>(kChargeColumns, 2);
        entry = std::make_unique<ReceivableEntry>(*table, ctx);
    }
    QString cell(int col, int row = 1) const { return table->cell(row, col); }
    std::unique_ptr<ReceivableEntry> entry;
};

} // namespace

TEST_F(ReceivableEntryTest, DepartmentRefusedOrChangedOnlyWhenConfirmed)
{
    EXPECT_TRUE(entry->departmentStep(1, "ZZ").stopped);
    EXPECT_EQ(boxes.last().text, "Department code does not exist.");
    EXPECT_EQ(cell(colDept), "ZZ");
    table->setRow(1, {"NWX", "NWX-NEB", "NEBULIZATION", "1", "225", "225"});
    boxes.queue(ui::Answer::No);
    EXPECT_TRUE(entry->departmentStep(1, "CS").stopped);
    EXPECT_EQ(boxes.last().text, "This will remove NEBULIZATION.\r\n\r\nAre you sure you want to continue?");
    EXPECT_EQ(cell(colDept), "NWX");
    EXPECT_EQ(cell(colCode), "NWX-NEB");
    boxes.queue(ui::Answer::Yes);
    EXPECT_FALSE(entry->departmentStep(1, "CS").stopped);
    EXPECT_EQ(cell(colDept), "CS");
    EXPECT_TRUE(cell(colCode).isEmpty());
    // The skip set follows the line: the unit price opens on a doctors' line only.
    EXPECT_TRUE(entry->excludedFor(1).contains(colUnitPrice));
    table->setCell(1, colDept, "MD");
    EXPECT_FALSE(entry->excludedFor(1).contains(colUnitPrice));
}

TEST_F(ReceivableEntryTest, ServicesArePricedByThePatientsClass)
{
    struct Case {
        QString room;
        bool international;
        QString price;
    };
    const Case cases[] = {
        {"312-B", false, "225"},  // class C
        {"303", false, "250"},    // class D
        {"303", true, "275"},
        {"NOROOM", false, ""},  // a room without a class: no price, refused
    };
    setHospital("IsShowAmount", 1);
    setSwitch("NWXAllowInternationalRate", "1");
    for (const Case &c : cases) {
        exec("DELETE FROM STATION..tbNursePatientClass WHERE IDNum = '261201'");
        exec("INSERT INTO STATION..tbNursePatientClass (IDNum, isSpecial, isInternational) VALUES ('261201', 0, ?)",
             {c.international ? QStringLiteral("Y") : QStringLiteral("N")});
        ctx.header.txtRoom = c.room;
        table = std::make_unique<ui::MemoryTable>(kChargeColumns, 2);
        entry = std::make_unique<ReceivableEntry>(*table, ctx);
        table->setCell(1, colDept, "NWX");
        const EntryOutcome out = entry->itemStep(1, "NWX-NEB");
        EXPECT_EQ(out.stopped, c.price.isEmpty()) << c.room.toStdString();
        EXPECT_EQ(cell(colUnitPrice), c.price) << c.room.toStdString();
        if (!c.price.isEmpty())
            EXPECT_EQ(cell(colQuantity), "1");
    }
}

TEST_F(ReceivableEntryTest, QuantityRules)
{
    struct Case {
        QString dept;
        QString typed;
        QString message;  // empty: accepted
        QString amount;
    };
    const Case cases[] = {
        {"NWX", "0", "Quantity should be greater than zero(0).", ""},
        {"NWX", "", "Quantity should be greater than zero(0).", ""},
        {"NWX", "2.5", "You are only allowed to enter whole number for quantity.", ""},
        {"NWX", "3/4", "You are only allowed to enter whole number for quantity.", ""},
        {"NWX", "2", "", "400"},
        {"OX", "3/4", "Quantity should be greater than zero(0).", ""},
        {"OX", "1.2.3", "Quantity should be greater than zero(0).", ""},
        {"OX", "1.5", "", "300"},
    };
    for (const Case &c : cases) {
        table = std::make_unique<ui::MemoryTable>(kChargeColumns, 2);
        entry = std::make_unique<ReceivableEntry>(*table, ctx);
        table->setRow(1, {c.dept, "X1", "LINE", "1", "200", "200"});
        boxes.clear();
        if (c.dept == "OX")
            boxes.queue(ui::Answer::No);  // not a PSI reading
        const EntryOutcome out = entry->quantityStep(1, c.typed);
        EXPECT_EQ(out.stopped, !c.message.isEmpty()) << c.typed.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes.last().text, c.message) << c.typed.toStdString();
            EXPECT_EQ(cell(colQuantity), "1");
        } else {
            EXPECT_EQ(cell(colAmount), c.amount);
            EXPECT_EQ(cell(colQuantity), c.typed);
        }
    }
}

TEST_F(ReceivableEntryTest, ADoctorsFeeCanBeRaisedNotLowered)
{
    table->setRow(1, {"MD", "D001", "Santiago, Emilio", "1", "500", "500"});
    table->setCell(1, colBasePrice, "500");
    EXPECT_FALSE(entry->unitPriceStep(1, "650").stopped);
    EXPECT_EQ(cell(colAmount), "650");
    const EntryOutcome low = entry->unitPriceStep(1, "400");
    EXPECT_TRUE(low.stopped);
    EXPECT_EQ(boxes.last().text, "Unit Price should be greater >= 500");
    EXPECT_EQ(cell(colUnitPrice), "500");
    // A line read by PSI keeps its price.
    table->setCell(1, colPsiFlag, "1");
    EXPECT_FALSE(entry->unitPriceStep(1, "900").stopped);
    EXPECT_EQ(cell(colUnitPrice), "500");
}
