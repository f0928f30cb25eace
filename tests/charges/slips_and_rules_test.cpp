#include "ChargesFixture.h"

#include "charges/ChargePricing.h"
#include "charges/ChargeSlips.h"
#include "platform/text/OldForms.h"

#include <thread>

using namespace charges;
using testsupport::ChargesTest;

namespace {

db::Decimal dec(const char *text)
{
    return *db::Decimal::parse(QLatin1String(text));
}

} // namespace

TEST(NumberPicture, LaysOutNumbersAsTheWardsPicturesSay)
{
    struct Case {
        const char *value;
        const char *picture;
        const char *expected;
    };
    const Case cases[] = {
        {"1500", "000000", "001500"},
        {"1234567", "000000", "1234567"},  // more digits than places
        {"1234", "#,###", "1,234"},
        {"1234567", "#,###", "1,234,567"},
        {"0", "#,###", ""},
        {"0.5", "###0.00", "0.50"},
        {"12.345", "###0.00", "12.35"},
        {"2.5", "####.000000000000", "2.500000000000"},
        {"2.5", "####.############", "2.5"},
        {"3", "####.############", "3."},
        {"1234", "00-00", "12-34"},
        {"7", "WX-000", "WX-007"},
        {"-42", "000", "-042"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text::numberPicture(dec(c.value), QLatin1String(c.picture)), QLatin1String(c.expected))
            << c.value << " " << c.picture;
}

TEST(SlipSeries, TheSettingsChooseTheColumnAndTheForm)
{
    struct Case {
        const char *admission;
        const char *newFormat;
        bool fifteen;
        const char *bir;
        std::int64_t number;
        const char *column;
        const char *expected;
    };
    const Case cases[] = {
        {"261113", "", false, "False", 1500, "Chargeslip", "C1500A"},
        {"261113", "", true, "0000", 1500, "Chargeslip", "C1500A"},  // the WX forms need CSlipFormat
        {"261113", "000000", false, "False", 1500, "Chargeslip", "C001500A"},
        {"45001B", "000000", true, "00000000", 77, "OChargeSlip", "WX100000077"},
        {"261113", "000000", true, "00000000", 77, "IChargeSlip", "WX200000077"},
        // A picture without a digit place keeps the numbers apart.
        {"261113", "000000", true, "False", 77, "IChargeSlip", "WX277"},
    };
    for (const Case &c : cases) {
        const SlipSeries s = slipSeriesFor(QLatin1String(c.admission), QLatin1String(c.newFormat), c.fifteen,
                                           QLatin1String(c.bir));
        EXPECT_EQ(s.column, QLatin1String(c.column)) << c.expected;
        EXPECT_EQ(s.format(c.number), QLatin1String(c.expected));
    }
}

TEST(ChargePricing, ListCostStatAndOxygen)
{
    // List cost: 0.9 of one unit, added once.
    EXPECT_EQ(listCostAmount(db::Decimal(1), db::Decimal(10)), db::Decimal(19));
    EXPECT_EQ(listCostAmount(db::Decimal(3), db::Decimal(10)), db::Decimal(39));
    // STAT: a surcharge of one unit on the amount; No keeps the amount.
    EXPECT_EQ(statAmount(db::Decimal(200), db::Decimal(100), db::Decimal(30), true), db::Decimal(230));
    EXPECT_EQ(statAmount(db::Decimal(300), db::Decimal(200), db::Decimal(30), false), db::Decimal(300));
    EXPECT_EQ(statAmount(db::Decimal(300), db::Decimal(200), db::Decimal(30), true), db::Decimal(360));
    EXPECT_EQ(statAmount(db::Decimal(200), db::Decimal(100), db::Decimal(0), true), db::Decimal(200));
    EXPECT_EQ(statAmount(db::Decimal(39), db::Decimal(10), db::Decimal(30), false), db::Decimal(39));
    // Oxygen by the hundred PSI, or by the PSI with computation type 1.
    EXPECT_EQ(oxygenAmount(0, 150, db::Decimal(200)), db::Decimal(300));
    EXPECT_EQ(oxygenAmount(0, 50, db::Decimal(200)), db::Decimal(200));
    EXPECT_EQ(oxygenAmount(0, 0, db::Decimal(200)), db::Decimal(200));
    EXPECT_EQ(oxygenAmount(1, 150, db::Decimal(200)), db::Decimal(30000));
    // International: 100 becomes 110.
    EXPECT_EQ(internationalPrice(db::Decimal(100)), db::Decimal(110));
    // Only the exact class letters price a service.
    EXPECT_TRUE(isRateClass("A"));
    EXPECT_TRUE(isRateClass("H"));
    for (const char *bad : {"a", "c", "I", "", "AB", " A"})
        EXPECT_FALSE(isRateClass(QLatin1String(bad))) << bad;
}

TEST(ChargeRows, DuplicatesCompareWholeKeys)
{
    struct Case {
        QList<QStringList> rows;
        bool duplicate;
    };
    const QList<Case> cases = {
        {{{"CS", "GAUZE44", "GAUZE PAD"}, {"CS", "GAUZE44", "GAUZE PAD"}}, true},
        {{{"CS", "GAUZE44", "GAUZE PAD"}, {"PH", "GAUZE44", "GAUZE PAD"}}, false},
        // One key inside another, or across two rows: no duplicate.
        {{{"CS", "GAUZE", "PAD"}, {"CS", "GAUZE", "PAD X"}}, false},
        {{{"C", "S", "X"}, {"CSX", "", ""}, {"", "", ""}}, false},
        {{{" CS ", "IVSET", "IV SET"}, {"CS", " IVSET", "IV SET "}}, true},
        {{{"", "", ""}, {"", "", ""}}, false},
    };
    for (const Case &c : cases) {
        ui::MemoryTable t(kChargeColumns, 1);
        for (const QStringList &r : c.rows) {
            t.appendRow();
            t.setRow(t.lastRow(), r);
        }
        EXPECT_EQ(HasDuplicateRows(t), c.duplicate) << c.rows.first().join('|').toStdString();
    }
}

TEST(ChargeRows, CheckCodeSkipsTheCurrentAndTheLastRow)
{
    ui::MemoryTable t(kChargeColumns, 1);
    for (const QStringList &r : QList<QStringList>{{"CS", "IVSET"}, {"CS", "GAUZE44"}, {"PH", "PARA500"}, {"CS", "SYR-3CC"}}) {
        t.appendRow();
        t.setRow(t.lastRow(), r);
    }
    EXPECT_TRUE(Check_Code(t, 2, "IVSET"));
    EXPECT_FALSE(Check_Code(t, 3, "IVSET"));  // another department
    EXPECT_FALSE(Check_Code(t, 1, "IVSET"));   // the current row itself
    EXPECT_FALSE(Check_Code(t, 1, "SYR-3CC")); // the last row
    EXPECT_FALSE(Check_Code(t, 1, "PARA500")); // another department
    EXPECT_TRUE(QualifiedRow(t, 1));
    t.appendRow();
    EXPECT_FALSE(QualifiedRow(t, t.lastRow()));
    t.setCell(t.lastRow(), colDept, "CS");
    EXPECT_TRUE(QualifiedRow(t, t.lastRow()));
}

class SlipDrawTest : public ChargesTest {};

TEST_F(SlipDrawTest, TheCounterGivesItsNumberAndMovesOnSkippingUsedNumbers)
{
    exec(QStringLiteral("UPDATE STATION..tbNWXChargeSlip SET ChargeSlip = '1500'"));
    const SlipSeries plainSeries = slipSeriesFor("261113", "", false, "False");
    {
        db::Transaction tx(wardDb(), db::Hold::ownRecordOnly());
        EXPECT_EQ(drawSlipNumber(wardDb(), plainSeries), "C1500A");
        tx.commit();
    }
    EXPECT_EQ(scalar("SELECT ChargeSlip FROM STATION..tbNWXChargeSlip").toString(), "1501");
    // C1501A already stands on a bill: it is skipped.
    exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, ItemID, Amount) VALUES ('C1501A', '261101', 'X', 1)"));
    EXPECT_EQ(drawSlipNumber(wardDb(), plainSeries), "C1502A");
    EXPECT_EQ(scalar("SELECT ChargeSlip FROM STATION..tbNWXChargeSlip").toString(), "1503");
    // A draw rolled back leaves the counter as it was.
    {
        db::Transaction tx(wardDb(), db::Hold::ownRecordOnly());
        drawSlipNumber(wardDb(), plainSeries);
    }
    EXPECT_EQ(scalar("SELECT ChargeSlip FROM STATION..tbNWXChargeSlip").toString(), "1503");
}

TEST_F(SlipDrawTest, TwoDesktopsDrawingAtOnceGetDifferentNumbers)
{
    const SlipSeries s = slipSeriesFor("261113", "000000", false, "False");
    auto second = database().openAnother();
    QStringList first, other;
    std::thread t([&] {
        for (int i = 0; i < 10; ++i)
            other << drawSlipNumber(*second, s);
    });
    for (int i = 0; i < 10; ++i)
        first << drawSlipNumber(wardDb(), s);
    t.join();
    QSet<QString> all;
    for (const QString &n : first + other)
        all.insert(n);
    EXPECT_EQ(all.size(), 20);
}
