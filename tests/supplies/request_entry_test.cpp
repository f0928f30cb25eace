#include "SuppliesFixture.h"

#include "charges/clsDrug.h"
#include "rules/RateLookups.h"
#include "supplies/RequestEntry.h"

#include <QLabel>

using testsupport::SuppliesTest;
using supplies::RequestEntry;
using supplies::RequestPolicy;

namespace {

class RequestEntryTest : public SuppliesTest {
protected:
    void SetUp() override
    {
        SuppliesTest::SetUp();
        setHospital(QStringLiteral("AllowZeroOnHand"), 1);
        setHospital(QStringLiteral("isCompanyPrice"), 0);
        setHospital(QStringLiteral("HighAlert"), 0);
        setHospital(QStringLiteral("Bygeneric"), 0);
        setHospital(QStringLiteral("PHQtyBaseFrequency"), 0);
        setWard(QStringLiteral("NWXClinicalDFSTAT"), 0);
        setWard(QStringLiteral("ValidateUnusedMedClearance"), 0);
    }
    std::unique_ptr<RequestEntry> engine(ui::MemoryTable &t, bool pharmacy, const QString &admission = QStringLiteral("261101"))
    {
        return std::make_unique<RequestEntry>(t, pharmacy ? RequestPolicy::forPharmacy() : RequestPolicy::forSupply(),
                                              [admission] { return admission; });
    }
};

TEST_F(RequestEntryTest, ATypedCodeWritesThePharmacyLineAndMovesToTheDosage)
{
    ui::MemoryTable t(10);
    auto e = engine(t, true);
    // 261101 is an insurance member and the item is off the formulary.
    boxes.queue(ui::Answer::Yes);
    const auto o = e->enter(1, 1, QStringLiteral("10001"));
    EXPECT_FALSE(o.stopped);
    EXPECT_EQ(t.cell(1, 1), "10001");
    EXPECT_EQ(t.cell(1, 2), "ASCORBIC ACID 500MG TABLET TAB") << "the description appended";
    EXPECT_EQ(t.cell(1, 5), "3");
    EXPECT_EQ(t.cell(1, 7), "0");
    EXPECT_EQ(t.cell(1, 8), "3");
    EXPECT_EQ(t.cell(1, 9), "N");
    EXPECT_EQ(o.col, 3);
    EXPECT_TRUE(e->ExcemptCol(2)) << "the description is skipped after the first code";
    EXPECT_FALSE(e->CompleteRow(1)) << "a plain line needs its dosage and quantity";
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Item is not under PNF list. Would you like to continue?");

    // A dosage of frequency 2 sets the quantity and the amount with it.
    const auto d = e->enter(1, 3, QStringLiteral("BID"));
    EXPECT_EQ(t.cell(1, 3), "BID");
    EXPECT_EQ(t.cell(1, 4), "2");
    EXPECT_EQ(t.cell(1, 5), "6");
    EXPECT_TRUE(e->CompleteRow(1));
    EXPECT_EQ(t.rows(), 3) << "the complete line adds the next one";
    EXPECT_EQ(t.cell(2, 0), "2");
    EXPECT_EQ(d.col, 4);
}

TEST_F(RequestEntryTest, QuantityChecksOfBothWindows)
{
    struct Case {
        bool pharmacy;
        const char *typed;
        const char *message;   // nullptr: accepted
        const char *amount;
    };
    const Case cases[] = {
        {true, "0", "Quantity should be greater than zero(0).", ""},
        {true, ".", "Quantity should be greater than zero(0).", ""},
        {true, "", "Quantity should be greater than zero(0).", ""},
        {true, "1.5", "You are only allowed to enter whole number for quantity.", ""},
        {true, "1/2", "You are only allowed to enter whole number for quantity.", ""},
        {true, "301", "Stock is not enough for the quantity entered. Remaining stock is: 300", ""},
        {true, "007", nullptr, "21"},
        {false, "0", "Quantity should be greater than zero(0).", ""},
        {false, "3", nullptr, "285"},
        // Twenty digits are beyond what a quantity is counted in.
        {true, "12345678901234567890", "Quantity is too large. Please enter the quantity used.", ""},
        {false, "12345678901234567890", "Quantity is too large. Please enter the quantity used.", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pharmacy ? "PH " : "CS ") + c.typed);
        ui::MemoryTable t(c.pharmacy ? 10 : 9);
        auto e = engine(t, c.pharmacy);
        e->enter(1, 1, c.pharmacy ? QStringLiteral("10001") : QStringLiteral("50001"));
        boxes.clear();
        const supplies::RequestOutcome o = e->enter(1, 4, QString::fromLatin1(c.typed));
        if (c.message) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, c.message);
            EXPECT_TRUE(o.stopped);
            EXPECT_EQ(o.col, 4);
        } else {
            EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(t.cell(1, 4), QString::fromLatin1(c.typed));
            EXPECT_EQ(t.cell(1, 5), c.amount);
        }
    }
}

TEST_F(RequestEntryTest, StockRulesTestTheLinesOwnItem)
{
    ui::MemoryTable t(10);
    auto e = engine(t, true);
    e->enter(1, 1, QStringLiteral("10001"));   // 300 on hand
    // The component's last item is now one with only 30 on hand.
    ASSERT_TRUE(charges::drug().SearchDrug(QStringLiteral("HEPA5000"), QStringLiteral("PHMAIN")));
    boxes.clear();
    e->enter(1, 4, QStringLiteral("100"));
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t.cell(1, 4), "100");

    // With the stock switch off nothing is tested.
    setHospital(QStringLiteral("AllowZeroOnHand"), 0);
    ui::MemoryTable t2(9);
    auto cs = engine(t2, false);
    cs->enter(1, 1, QStringLiteral("50001"));   // 40 in the supply room
    cs->enter(1, 4, QStringLiteral("41"));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(t2.cell(1, 4), "41");
}

TEST_F(RequestEntryTest, RefusedCodesAndTheirMessages)
{
    // The same medicine on another line.
    ui::MemoryTable t(10);
    auto e = engine(t, true);
    t.setRow(1, {QStringLiteral("10001"), QStringLiteral("ASCORBIC ACID"), QStringLiteral("OD"), QStringLiteral("1"),
                 QStringLiteral("3"), QString(), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("N")});
    t.appendRow();
    const auto o = e->enter(2, 1, QStringLiteral("10001"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Can't request the same medicine! Please check previous requests.");
    EXPECT_TRUE(o.stopped);
    EXPECT_TRUE(t.cell(2, 1).isEmpty());

    // A code that does not exist leaves the line as it was.
    boxes.clear();
    e->enter(2, 1, QStringLiteral("99999"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Code does not exist.");

    // A supply's STAT answer other than Y or N.
    ui::MemoryTable s(9);
    auto cs = engine(s, false);
    cs->enter(1, 1, QStringLiteral("50001"));
    boxes.clear();
    cs->enter(1, 8, QStringLiteral("X"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Invalid entry! Please Enter <Y> STAT and <N> Non STAT.");
    EXPECT_EQ(s.cell(1, 8), "N");
    cs->enter(1, 8, QStringLiteral(" y "));
    EXPECT_EQ(s.cell(1, 8), " y ") << "stored as typed";
}

TEST_F(RequestEntryTest, CompanyPriceOrTheItemsOwnSellingPrice)
{
    setHospital(QStringLiteral("isCompanyPrice"), 1);
    struct Case {
        const char *admission;
        const char *code;
        const char *amount;
    };
    const Case cases[] = {
        {"261113", "PARA500", "4"},    // company account, company price
        {"261113", "10001", "3"},      // company account, no company price: its own price
        {"261101", "PARA500", "5"},    // personal account
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ui::MemoryTable t(10);
        auto e = engine(t, true, QString::fromLatin1(c.admission));
        const auto item = charges::drug().SearchDrug(QString::fromLatin1(c.code), QStringLiteral("PHMAIN"));
        ASSERT_TRUE(item);
        EXPECT_EQ(rules::sellingPrice(e->itemRule(), *item).toPlainString(), c.amount);
    }
}

TEST_F(RequestEntryTest, MedicineChecks)
{
    ui::MemoryTable t(10);
    auto e = engine(t, true, QStringLiteral("261119"));
    // Switch off: the clearance neither fills the medicines nor checks.
    const QString lines = QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePatientMedicines WHERE IDNum = '261119'");
    exec(QStringLiteral("DELETE FROM STATION..tbNursePatientMedicines WHERE IDNum = '261119'"));
    EXPECT_FALSE(e->CheckUnadministeredMeds(QStringLiteral("AMOX500")));
    EXPECT_EQ(count(lines), 0);

    setWard(QStringLiteral("ValidateUnusedMedClearance"), 1);
    EXPECT_TRUE(e->CheckUnadministeredMeds(QStringLiteral("AMOX500"))) << "6 issued, 2 given";
    // The check ran the hospital's procedure first: the stay's lines are
    // written again, one a pharmacy issue.
    EXPECT_EQ(count(lines), count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = '261119' "
                                                 "AND RevenueID = 'PH' AND Quantity > 0")));
    EXPECT_GT(count(lines), 0);
    EXPECT_EQ(boxes.last().text, "Please administer previously requested medicines before requesting again. \r\n"
                                 "Please check list of medicines for this patient.");
    boxes.clear();
    EXPECT_FALSE(e->CheckUnadministeredMeds(QStringLiteral("10001"))) << "nothing issued";
    EXPECT_EQ(boxes.count(), 0);
    // The four not given went back to the pharmacy (a credit memo on the
    // slip): none is left to give.
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, "
                        "Amount, UserID, RevenueID, TransType, CreditMemoNum) VALUES ('C099995A', 'PHMAIN', 'AMOX500', -4, "
                        "'2026-12-14 09:00:00', '261119', -50, 'SNURSE', 'PC', 'C', '1001')"));
    EXPECT_FALSE(e->CheckUnadministeredMeds(QStringLiteral("AMOX500"))) << "6 issued, 2 given, 4 returned";
    EXPECT_EQ(boxes.count(), 0);

    // The high-alert notice.
    struct Notice {
        const char *code;
        const char *text;   // nullptr: none
    };
    const Notice notices[] = {{"HEPA5000", "ITEM IS TAGGED AS HIGH ALERT AND REFRIGERATED!"},
                              {"CEFTX1G", "ITEM IS TAGGED AS REFRIGERATED!"},
                              {"AMOX500", nullptr},
                              {"10001", nullptr}};
    for (const Notice &n : notices) {
        SCOPED_TRACE(n.code);
        const int before = dialogs.count();
        QString shown;
        if (n.text)
            dialogs.queue([&shown](QDialog &d) {
                shown = d.findChild<QLabel *>(QStringLiteral("lblMessage"))->text();
                return int(QDialog::Accepted);
            });
        e->ShowHighAlertNotice(QString::fromLatin1(n.code));
        EXPECT_EQ(dialogs.count() - before, n.text ? 1 : 0);
        if (n.text)
            EXPECT_EQ(shown, n.text);
    }
}

} // namespace

// A code typed over another item's takes the whole line: the dosage and
// quantity chosen for the earlier medicine, its amount and price, are not
// requested with the new one, whichever grid and however the item is found.
TEST_F(RequestEntryTest, ACodeTypedOverTakesTheWholeLine)
{
    struct Case {
        const char *name;
        bool pharmacy;
        const char *first;
        int firstCol;  // the column of the first line's own entry
        const char *firstEntry;
        const char *over;  // found through the pick-list
        // The line after the code typed over, from column 2 on.
        QStringList line;
        bool complete;
    };
    const QList<Case> cases{
        // description, dosage, quantity, amount, remarks, generic mark, price, STAT
        {"medicine with its dosage, then another medicine", true, "10001", 3, "BID", "PARA500",
         {"PARACETAMOL 500MG TABLET TAB", "", "", "5", "", "0", "5", "N"}, false},
        {"medicine with a quantity, then another medicine", true, "10001", 4, "6", "PARA500",
         {"PARACETAMOL 500MG TABLET TAB", "", "", "5", "", "0", "5", "N"}, false},
        // description, (dosage), quantity, amount, remarks, price, STAT
        {"supply with a quantity, then another supply", false, "50001", 4, "5", "IVSET",
         {"IV SET, MACRO DRIP SET", "", "1", "185", "", "185", "N"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::MemoryTable t(c.pharmacy ? 10 : 9);
        auto e = engine(t, c.pharmacy);
        e->enter(1, 1, QString::fromLatin1(c.first));
        e->enter(1, c.firstCol, QString::fromLatin1(c.firstEntry));
        ASSERT_FALSE(t.cell(1, c.firstCol).isEmpty()) << boxes.texts().join(" / ").toStdString();
        testsupport::pickCodeFromCodeList(dialogs, QString::fromLatin1(c.over));
        const auto o = e->enter(1, 1, QString::fromLatin1(c.over).left(4));
        ASSERT_FALSE(o.stopped) << boxes.texts().join(" / ").toStdString();
        EXPECT_EQ(t.cell(1, 1), QString::fromLatin1(c.over));
        QStringList line;
        for (int col = 2; col < t.cols(); ++col)
            line << t.cell(1, col);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(e->CompleteRow(1), c.complete);
    }
}

// A finished line whose own item is entered again is kept as the nurse
// finished it: its dosage, quantity, amount, remarks and STAT stay, whether
// the code is entered as it stands, with blanks around it or found through
// the pick-list. Only another item empties it.
TEST_F(RequestEntryTest, AFinishedLineIsKeptWhenItsOwnItemIsEnteredAgain)
{
    struct Grid {
        const char *name;
        bool pharmacy;
        const char *code;
        QList<QPair<int, QString>> entries;  // the line finished after its code
        const char *other;                   // another item, found through the pick-list
    };
    const Grid grids[] = {
        {"pharmacy", true, "10001", {{3, "BID"}, {4, "6"}, {6, "AFTER MEALS"}}, "PARA500"},
        {"central supply", false, "50001", {{4, "5"}, {6, "HANDLE WITH CARE"}}, "IVSET"},
    };
    enum class Again { AsItStands, WithBlanks, Picked, AnotherItem };
    const struct {
        Again again;
        const char *name;
    } agains[] = {{Again::AsItStands, "the code as it stands"},
                  {Again::WithBlanks, "the code with blanks around it"},
                  {Again::Picked, "the item found through the pick-list"},
                  {Again::AnotherItem, "another item"}};
    for (const Grid &g : grids) {
        for (const auto &a : agains) {
            SCOPED_TRACE(std::string(g.name) + ": " + a.name);
            ui::MemoryTable t(g.pharmacy ? 10 : 9);
            auto e = engine(t, g.pharmacy);
            const QString code = QString::fromLatin1(g.code);
            ASSERT_FALSE(e->enter(1, 1, code).stopped) << boxes.texts().join(" / ").toStdString();
            for (const auto &[col, text] : g.entries)
                e->enter(1, col, text);
            QStringList finished;
            for (int col = 1; col < t.cols(); ++col)
                finished << t.cell(1, col);
            for (const auto &[col, text] : g.entries)
                ASSERT_EQ(t.cell(1, col), text) << boxes.texts().join(" / ").toStdString();
            ASSERT_TRUE(e->CompleteRow(1));

            // The nurse clicks the code cell and presses Enter (the
            // formulary question, where asked, answered Yes again).
            QString typed = code;
            switch (a.again) {
            case Again::AsItStands:
                break;
            case Again::WithBlanks:
                typed = QStringLiteral(" ") + code + QStringLiteral("  ");
                break;
            case Again::Picked:
                testsupport::pickCodeFromCodeList(dialogs, code);
                typed = t.cell(1, 2).left(4).toLower();
                break;
            case Again::AnotherItem:
                testsupport::pickCodeFromCodeList(dialogs, QString::fromLatin1(g.other));
                typed = QString::fromLatin1(g.other).left(4).toLower();
                break;
            }
            const supplies::RequestOutcome o = e->enter(1, 1, typed);
            EXPECT_FALSE(o.stopped) << boxes.texts().join(" / ").toStdString();
            QStringList line;
            for (int col = 1; col < t.cols(); ++col)
                line << t.cell(1, col);
            if (a.again != Again::AnotherItem) {
                EXPECT_EQ(line, finished);
                continue;
            }
            EXPECT_EQ(t.cell(1, 1), QString::fromLatin1(g.other));
            for (const auto &[col, text] : g.entries) {
                // The supply room's new line is one of the item.
                const QString fresh = !g.pharmacy && col == 4 ? QStringLiteral("1") : QString();
                EXPECT_EQ(t.cell(1, col), fresh) << "column " << col;
            }
        }
    }
}
