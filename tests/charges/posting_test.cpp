#include "ChargesFixture.h"
#include "support/ChargeLedger.h"

#include "charges/ChargePosting.h"
#include "charges/ChargeRevocation.h"
#include "charges/Oxygen.h"

using namespace charges;
using testsupport::ChargesTest;

namespace {

class PostingTest : public ChargesTest {
public:
    void SetUp() override
    {
        ChargesTest::SetUp();
        setServerNow(db::clockReading(QDate(2026, 12, 14), QTime(9, 30)));
        table = std::make_unique<ui::MemoryTable>(kChargeColumns, 1);
    }
    // A line from column 1: department, code, description, quantity, unit
    // price, amount, location, AR code; then PSI flag, readings and tank,
    // package and dosage by column.
    int line(const QStringList &cells, const QHash<int, QString> &more = {})
    {
        table->appendRow();
        const int r = table->lastRow();
        table->setCell(r, colNumber, QString::number(r));
        table->setRow(r, cells);
        table->setCell(r, colBasePrice, table->cell(r, colUnitPrice));
        for (auto it = more.begin(); it != more.end(); ++it)
            table->setCell(r, it.key(), it.value());
        return r;
    }
    void fiveLines()
    {
        line({"CS", "GAUZE44", "GAUZE PAD 4X4 STERILE", "2", "15", "30", "CSR", "AR-CS-NWX"});
        line({"PH", "PARA500", "PARACETAMOL 500MG TABLET", "4", "5", "20", "PHMAIN", "AR-PH-NWX"}, {{colDosage, "QID"}});
        line({"NWX", "NWX-NEB", "NEBULIZATION", "1", "225", "225", "", "AR-NWX"});
        line({"MD", "D001", "Santiago, Emilio", "1", "350", "350", "", ""});
        line({"OX", "OX-PSI", "OXYGEN BY PRESSURE (PER 100 PSI)", "300", "200", "600", "", "AR-OX"},
             {{colPsiFlag, "1"}, {colInitialPsi, "1800"}, {colLastPsi, "1500"}, {colTank, "555"}});
        table->appendRow();  // the empty line entry always leaves at the end
    }
    std::optional<PostedSlip> save()
    {
        boxes.queue(ui::Answer::Yes);  // "Please verify ..."
        queueSignIn();
        ChargePosting posting(*table, ctx);
        return posting.save();
    }
    int rowsOf(const QString &table, const QString &slipColumn, const QString &slip)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + slipColumn
                         + QStringLiteral(" = ?"),
                     {slip});
    }
    QString counter() { return scalar("SELECT ChargeSlip FROM STATION..tbNWXChargeSlip").toString(); }
    std::unique_ptr<ui::MemoryTable> table;
};

} // namespace

TEST_F(PostingTest, OneSlipCarriesEveryLineOfTheSave)
{
    fiveLines();
    const auto slip = save();
    ASSERT_TRUE(slip.has_value());
    EXPECT_EQ(slip->slipNumber, "C100000A");
    EXPECT_EQ(slip->linesPosted, 5);
    EXPECT_EQ(counter(), "100001");
    EXPECT_EQ(rowsOf("INVENTORY..tbInvStockcard", "Refnum", "C100000A"), 2);
    EXPECT_EQ(rowsOf("STATION..tbNurseLogBook", "ReferenceNum", "C100000A"), 5);
    EXPECT_EQ(rowsOf("BILLING..tbBillDailyBill", "Refnum", "C100000A"), 5);
    EXPECT_EQ(rowsOf("STATION..tbNWXChargePrint", "RefNum", "C100000A"), 5);
    EXPECT_EQ(rowsOf("INVENTORY..tbCSROxygen", "RefNum", "C100000A"), 1);
    EXPECT_EQ(scalar("SELECT LastR FROM INVENTORY..tbCSROxygen WHERE RefNum = 'C100000A'").toInt(), 1500);
    // The supply's stock moved, the medicine kept its dosage.
    EXPECT_EQ(scalar("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = 'GAUZE44'").toInt(), 298);
    EXPECT_EQ(scalar("SELECT DosageID FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C100000A' AND ItemID = 'PARA500'")
                  .toString(),
              "QID");
    EXPECT_EQ(scalar("SELECT UserID FROM STATION..tbNurseLogBook WHERE ReferenceNum = 'C100000A' AND ItemID = 'NWX-NEB'")
                  .toString(),
              "SNURSE");
    // Other slips' print rows stay.
    line({"CS", "IVSET", "IV SET, MACRO DRIP", "1", "185", "185", "CSR", ""});
    table = std::make_unique<ui::MemoryTable>(kChargeColumns, 1);
    line({"CS", "IVSET", "IV SET, MACRO DRIP", "1", "185", "185", "CSR", ""});
    table->appendRow();
    const auto second = save();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->slipNumber, "C100001A");
    EXPECT_EQ(rowsOf("STATION..tbNWXChargePrint", "RefNum", "C100000A"), 5);
}

TEST_F(PostingTest, EveryRefusalComesBeforeAnyWrite)
{
    struct Case {
        std::function<void(PostingTest &)> fill;
        const char *message;
    };
    const QList<Case> cases = {
        {[](PostingTest &t) { t.table->appendRow(); }, "Can't save a blank charge. Please enter charges first."},
        {[](PostingTest &t) {
             t.line({"CS", "GAUZE44", "GAUZE PAD 4X4 STERILE", "", "15", "", "CSR", ""});
             t.table->appendRow();
         },
         "Please enter quantity to request for GAUZE PAD 4X4 STERILE."},
        {[](PostingTest &t) {
             t.line({"CS", "", "", "", "", "", "", ""});
             t.line({"", "", "", "", "", "", "", ""});
         },
         "Can't save a blank data. Please enter charges first."},
        {[](PostingTest &t) {
             t.line({"CS", "GAUZE44", "GAUZE PAD 4X4 STERILE", "1", "15", "15", "CSR", ""});
             t.line({"CS", "GAUZE44", "GAUZE PAD 4X4 STERILE", "1", "15", "15", "CSR", ""});
             t.table->appendRow();
         },
         "Please double-check list for duplicate items."},
        // A pharmacy line without a dosage, third of three: refused before
        // the first two are written, naming its own item.
        {[](PostingTest &t) {
             t.line({"CS", "GAUZE44", "GAUZE PAD 4X4 STERILE", "1", "15", "15", "CSR", ""});
             t.line({"NWX", "NWX-NEB", "NEBULIZATION", "1", "225", "225", "", ""});
             t.line({"PH", "AMOX500", "AMOXICILLIN 500MG CAPSULE", "1", "12.5", "12.5", "PHMAIN", ""});
             t.table->appendRow();
         },
         "DOSAGE ID for AMOXICILLIN 500MG CAPSULE is empty. The system can't process the specified item."},
        // A line the posting would leave out (no amount), second of three:
        // refused in words before anything is written, never dropped.
        {[](PostingTest &t) {
             t.line({"CS", "GAUZE44", "GAUZE PAD 4X4 STERILE", "1", "15", "15", "CSR", ""});
             t.line({"OX", "OX-PSI", "OXYGEN BY PRESSURE (PER 100 PSI)", "0", "200", "0", "", "AR-OX"},
                    {{colPsiFlag, "0"}});
             t.line({"NWX", "NWX-NEB", "NEBULIZATION", "1", "225", "225", "", ""});
             t.table->appendRow();
         },
         "OXYGEN BY PRESSURE (PER 100 PSI) has no quantity to charge. Please enter the quantity used."},
        {[](PostingTest &t) {
             t.line({"NWX", "NWX-NEB", "NEBULIZATION", "1", "0", "0", "", ""});
             t.table->appendRow();
         },
         "NEBULIZATION has no price, so it cannot be charged. Please delete the line, or contact EDP for further "
         "assistance."},
    };
    for (const Case &c : cases) {
        table = std::make_unique<ui::MemoryTable>(kChargeColumns, 1);
        c.fill(*this);
        boxes.clear();
        boxes.queue(ui::Answer::Ok);  // the refusal; a question after it is not answered Yes
        ChargePosting posting(*table, ctx);
        EXPECT_FALSE(posting.save().has_value()) << c.message;
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.shown().first().text, QLatin1String(c.message));
        EXPECT_EQ(dialogs.count(), 0);
    }
    EXPECT_EQ(counter(), "100000");
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = '261113'"), 2);  // the seeded ones
}

TEST_F(PostingTest, AFailureOnTheThirdLineLeavesNothing)
{
    line({"CS", "GAUZE44", "GAUZE PAD 4X4 STERILE", "1", "15", "15", "CSR", ""});
    line({"NWX", "NWX-IVINS", "IV INSERTION", "1", "250", "250", "", ""});
    line({"OX", "OX-PSI", "OXYGEN BY PRESSURE (PER 100 PSI)", "300", "200", "600", "", ""},
         {{colPsiFlag, "1"}, {colInitialPsi, "1800"}, {colLastPsi, "1500"}, {colTank, "555"}});
    table->appendRow();
    // The readings cannot be stored: the third line fails after its charge.
    dynamic_cast<db::DemoConnection &>(wardDb()).runNativeScript(QStringLiteral("DROP TABLE \"INVENTORY__tbCSROxygen\""));
    const int before = count("SELECT COUNT(*) FROM STATION..tbNurseLogBook");
    const char *issued = "SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = '261113'";
    const int issuedBefore = count(issued);  // the seeded issue of the salbutamol charged earlier
    EXPECT_FALSE(save().has_value());
    EXPECT_TRUE(boxes.last().text.contains("Please notify your IT department."));
    EXPECT_EQ(counter(), "100000");
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATION..tbNurseLogBook"), before);
    EXPECT_EQ(count(issued), issuedBefore);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATION..tbNWXChargePrint"), 0);
    EXPECT_EQ(scalar("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = 'GAUZE44'").toInt(), 300);
    EXPECT_TRUE(CompleteRow(*table, 1));  // the grid is kept
}

TEST_F(PostingTest, TheTankItemOpensATank)
{
    setSwitch("PipeOXNoInitialCharge", "1");
    line({"OX", "OX-TANK-01", "OXYGEN TANK (PER TANK)", "1", "1300", "1300", "", "AR-OX"});
    table->appendRow();
    const auto slip = save();
    ASSERT_TRUE(slip.has_value());
    EXPECT_TRUE(slip->tankOpened);
    EXPECT_EQ(boxes.last().text, "Oxygen tank successfully opened.");
    const db::Recordset tank = wardDb().open(
        "SELECT RefNum, Status, Quantity, Amount, OpenBy FROM STATION..tbOpenCloseTank WHERE IDNum = '261113'");
    ASSERT_EQ(tank.recordCount(), 1);
    EXPECT_EQ(tank.text("RefNum"), slip->slipNumber);
    EXPECT_EQ(tank.integer("Status"), 1);
    EXPECT_EQ(tank.number("Amount"), db::Decimal(1300));
    EXPECT_TRUE(HasOpenTank("261113"));
    // No initial charge: the line stays, at nothing.
    EXPECT_EQ(scalar("SELECT Amount FROM STATION..tbNurseLogBook WHERE ReferenceNum = ?", {slip->slipNumber}).toInt(), 0);
    EXPECT_EQ(scalar("SELECT Amount FROM BILLING..tbBillDailyBill WHERE Refnum = ?", {slip->slipNumber}).toInt(), 0);
}

TEST_F(PostingTest, PackageLinesAreTaggedAndPrintAsOneWhenAsked)
{
    setSwitch("OnlyShowPackageCSlip", "1");
    line({"PH", "PARA500", "PARACETAMOL 500MG TABLET", "12", "5", "60", "PHMAIN", ""},
         {{colPackage, "AP03"}, {colDosage, "QID"}});
    line({"NWX", "NWX-CBG", "CAPILLARY BLOOD GLUCOSE MONITORING", "4", "75", "300", "", ""}, {{colPackage, "AP03"}});
    table->appendRow();
    const auto slip = save();
    ASSERT_TRUE(slip.has_value());
    EXPECT_EQ(scalar("SELECT PackageID FROM INVENTORY..tbInvStockcard WHERE Refnum = ?", {slip->slipNumber}).toString(),
              "AP03");
    // Only the service's own print row until the slip is rebuilt.
    EXPECT_EQ(rowsOf("STATION..tbNWXChargePrint", "RefNum", slip->slipNumber), 1);
    wardDb().callProcedure("STATION..sp_NWX_ReprintChargeSlip", {slip->slipNumber});
    const db::Recordset rows = wardDb().open("SELECT ItemID, Amount FROM STATION..tbNWXChargePrint WHERE RefNum = ?",
                                             {slip->slipNumber});
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text("ItemID"), "AP03");
    EXPECT_EQ(rows.number("Amount"), db::Decimal(360));
}

TEST_F(PostingTest, TheValuesHandedToThePostingDecideWhoPostsAndHow)
{
    // The mailboxes and switches say otherwise: the posting goes by the values.
    gValidatedUserId = QStringLiteral("NOBODY");
    gRequestingDoctorCode = QStringLiteral("D999");
    gRequestingDoctorName = QStringLiteral("Nobody, None");
    struct Case {
        bool onlyPackageSlip;
        bool pipeNoInitialCharge;
        int printRows;      // the package's two lines and the tank's line
        int tankLineAmount;
    };
    const Case cases[] = {{true, true, 2, 0}, {false, false, 3, 1300}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "package slip " << c.onlyPackageSlip << " no initial " << c.pipeNoInitialCharge);
        exec("DELETE FROM STATION..tbOpenCloseTank");
        table = std::make_unique<ui::MemoryTable>(kChargeColumns, 1);
        line({"PH", "PARA500", "PARACETAMOL 500MG TABLET", "12", "5", "60", "PHMAIN", ""},
             {{colPackage, "AP03"}, {colDosage, "QID"}});
        line({"NWX", "NWX-CBG", "CAPILLARY BLOOD GLUCOSE MONITORING", "4", "75", "300", "", ""}, {{colPackage, "AP03"}});
        line({"OX", "OX-TANK-01", "OXYGEN TANK (PER TANK)", "1", "1300", "1300", "", "AR-OX"});
        table->appendRow();
        PostingValues values;
        values.userId = QStringLiteral("SNURSE");
        values.stationCode = gStationCode;
        values.doctorCode = QStringLiteral("D001");
        values.doctorName = QStringLiteral("Santiago, Emilio");
        values.onlyPackageSlip = c.onlyPackageSlip;
        values.openCloseTank = true;
        values.tankItemCode = QStringLiteral("OX-TANK-01");
        values.pipeNoInitialCharge = c.pipeNoInitialCharge;
        ChargePosting posting(*table, ctx);
        const PostedSlip slip = posting.post(wardDb(), db::clockReading(QDate(2026, 12, 14), QTime(9, 30)), values);
        EXPECT_TRUE(slip.tankOpened);
        const db::Params ref{slip.slipNumber};
        EXPECT_EQ(rowsOf("STATION..tbNWXChargePrint", "RefNum", slip.slipNumber), c.printRows);
        EXPECT_EQ(count("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ReferenceNum = ? AND UserID = 'SNURSE' "
                        "AND DoctorID = 'D001' AND DoctorName = 'Santiago, Emilio'",
                        ref),
                  2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = ? AND UserID = 'SNURSE'", ref), 1);
        EXPECT_EQ(scalar("SELECT OpenBy FROM STATION..tbOpenCloseTank WHERE Refnum = ?", ref).toString(), "SNURSE");
        EXPECT_EQ(scalar("SELECT Amount FROM STATION..tbNurseLogBook WHERE ReferenceNum = ? AND ItemID = 'OX-TANK-01'", ref)
                      .toInt(),
                  c.tankLineAmount);
    }
}

TEST_F(PostingTest, HostileTextIsStoredAndListedAsTyped)
{
    const QString description = QStringLiteral("O'Brien's ward; -- 100% _x_ niño");
    line({"NWX", "NWX-NEB", description, "1", "225", "225", "", ""});
    table->appendRow();
    const auto slip = save();
    ASSERT_TRUE(slip.has_value());
    const db::Recordset listed =
        wardDb().callProcedure("STATION..List_All_NWXCharges", {ctx.hospitalNumber(), ctx.admissionId(), "NWX"});
    bool found = false;
    for (int r = 0; r < listed.recordCount(); ++r)
        found = found || (listed.at(r, 5).toString() == slip->slipNumber && listed.at(r, 2).toString() == description);
    EXPECT_TRUE(found);
    EXPECT_EQ(scalar("SELECT Description FROM STATION..tbNWXChargePrint WHERE RefNum = ?", {slip->slipNumber}).toString(),
              description);
}

namespace {

class RevocationTest : public PostingTest {
protected:
    // The posted list's line of an item.
    PostedCharge posted(const QString &item, const QString &slip = QStringLiteral("C100000A"))
    {
        const auto line = testsupport::ledger::postedLine(wardDb(), ctx.hospitalNumber(), ctx.admissionId(),
                                                          QStringLiteral("NWX"), item, slip);
        if (!line)
            ADD_FAILURE() << "not posted: " << item.toStdString();
        return line.value_or(PostedCharge{});
    }
    void postFive()
    {
        fiveLines();
        ASSERT_TRUE(save().has_value());
        boxes.clear();
        dialogs.clear();
    }
};

} // namespace

TEST_F(RevocationTest, AnInventoryLineIsReversedWithTheSupervisorsNote)
{
    postFive();
    ASSERT_TRUE(gIsAllowSupervisorCodeForCancellationOfCharges);
    boxes.queue(ui::Answer::Yes);
    queueCancelSignIn("CNURSE", "charge123", "wrong item; it's 100%");
    queueSupervisor();
    EXPECT_TRUE(revokeCharge(ctx, posted("GAUZE44"), nullptr));
    const db::Recordset card = wardDb().open(
        "SELECT Quantity, Amount, TransType FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C100000A' AND ItemID = "
        "'GAUZE44' AND Quantity < 0");
    ASSERT_EQ(card.recordCount(), 1);
    EXPECT_EQ(card.number("Quantity"), db::Decimal(-2));
    EXPECT_EQ(card.number("Amount"), db::Decimal(-30));
    EXPECT_EQ(card.text("TransType"), "D");
    const db::Recordset note = wardDb().open(
        "SELECT RevenueID, Amount, Quantity, SupervisorID, Remarks FROM BILLING..tbBillAdjustInfo WHERE Refnum = 'C100000A'");
    ASSERT_EQ(note.recordCount(), 1);
    EXPECT_EQ(note.text("RevenueID"), "CS");
    EXPECT_EQ(note.number("Amount"), db::Decimal(-30));
    EXPECT_EQ(note.text("SupervisorID"), "CNURSE");
    EXPECT_EQ(note.text("Remarks"), "Allowed");
    EXPECT_EQ(scalar("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = 'GAUZE44'").toInt(), 300);

    // Again: nothing left to revoke.
    boxes.clear();
    EXPECT_FALSE(revokeCharge(ctx, posted("GAUZE44"), nullptr));
    EXPECT_EQ(boxes.last().text, "Can't revoke this charge. The Total Amount is already zero.");
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(RevocationTest, AServiceIsCancelledWithTheNursesReason)
{
    postFive();
    exec("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowSupervisorCodeForCancellationOfCharges = 0");
    LoadSettingsFrom(wardDb());
    gSupervisorId = "OLDSUPER";
    boxes.queue(ui::Answer::Yes);
    const QString reason = QStringLiteral("O'Neil said; -- 50% _x_ ni\u00f1o");
    queueCancelSignIn("CNURSE", "charge123", reason);
    EXPECT_TRUE(revokeCharge(ctx, posted("NWX-NEB"), nullptr));
    const db::Recordset rev = wardDb().open(
        "SELECT Quantity, Amount, Remarks, SupervisorID, ChargeType FROM STATION..tbNurseLogBook "
        "WHERE ReferenceNum = 'C100000A' AND ItemID = 'NWX-NEB' AND Quantity < 0");
    ASSERT_EQ(rev.recordCount(), 1);
    EXPECT_EQ(rev.number("Amount"), db::Decimal(-225));
    EXPECT_EQ(rev.text("Remarks"), reason);
    EXPECT_EQ(rev.text("SupervisorID"), "");
    EXPECT_EQ(scalar("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE Refnum = 'C100000A' AND ItemID = 'NWX-NEB'")
                  .toInt(),
              0);
}

TEST_F(RevocationTest, RefusalsWriteNothing)
{
    postFive();
    const int before = count("SELECT COUNT(*) FROM STATION..tbNurseLogBook");
    // Without the right to revoke.
    boxes.queue(ui::Answer::Yes);
    queueCancelSignIn("SNURSE", "nurse123", "no right");
    EXPECT_FALSE(revokeCharge(ctx, posted("NWX-NEB"), nullptr));
    EXPECT_EQ(boxes.last().text, "Sorry, you don't have access right to revoke charges.");
    // The sign-in left, then not asked again.
    boxes.clear();
    boxes.queue({ui::Answer::Yes, ui::Answer::No});
    dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(revokeCharge(ctx, posted("NWX-NEB"), nullptr));
    EXPECT_EQ(boxes.last().text, "Selected charges will not be revoked! \r\nAre you sure you want to revoke this charge?");
    // The supervisor refused, then not asked again.
    boxes.clear();
    boxes.queue({ui::Answer::Yes, ui::Answer::No});
    queueCancelSignIn("CNURSE", "charge123", "x");
    dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(revokeCharge(ctx, posted("NWX-NEB"), nullptr));
    EXPECT_TRUE(boxes.last().text.startsWith("Selected charge(s) will not be cancelled! "));
    // Package items, when the ward forbids it.
    setSwitch("NoPackageItemExclude", "1");
    PostedCharge pkg = posted("NWX-NEB");
    pkg.package = "AP03";
    boxes.clear();
    EXPECT_FALSE(revokeCharge(ctx, pkg, nullptr));
    EXPECT_EQ(boxes.last().text, "Sorry, you are not allowed to revoke package items.");
    // A line without a slip is ignored.
    pkg.slip.clear();
    boxes.clear();
    EXPECT_FALSE(revokeCharge(ctx, pkg, nullptr));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATION..tbNurseLogBook"), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo"), 0);
}

TEST_F(RevocationTest, RevokingTheTankLineClosesItsTank)
{
    line({"OX", "OX-TANK-01", "OXYGEN TANK (PER TANK)", "1", "1300", "1300", "", "AR-OX"});
    table->appendRow();
    ASSERT_TRUE(save().has_value());
    exec("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowSupervisorCodeForCancellationOfCharges = 0");
    LoadSettingsFrom(wardDb());
    boxes.queue(ui::Answer::Yes);
    queueCancelSignIn("CNURSE", "charge123", "not used");
    EXPECT_TRUE(revokeCharge(ctx, posted("OX-TANK-01"), nullptr));
    EXPECT_FALSE(HasOpenTank("261113"));
    EXPECT_EQ(scalar("SELECT CloseBy FROM STATION..tbOpenCloseTank WHERE IDNum = '261113'").toString(), "CNURSE");
}

TEST_F(PostingTest, CloseTankChargesTheConsumptionAndClosesAtServerTime)
{
    ChargeContext withTank = contextFor("261110", "104220", "310");
    // Not the tank item.
    EXPECT_FALSE(closeTank(withTank, "NWX", "NWX-NEB", "C099990A", nullptr));
    EXPECT_EQ(boxes.last().text, "Please select oxygen tank to close.");
    // The sign-in cancelled: nothing, silently.
    boxes.clear();
    boxes.queue(ui::Answer::Yes);
    queueSignInCancelled();
    EXPECT_FALSE(closeTank(withTank, "OX", "OX-TANK-01", "C099991A", nullptr));
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(HasOpenTank("261110"));

    boxes.queue(ui::Answer::Yes);
    queueSignIn();
    EXPECT_TRUE(closeTank(withTank, "OX", "OX-TANK-01", "C099991A", nullptr));
    EXPECT_EQ(boxes.last().text, "Tank successfully closed.");
    EXPECT_FALSE(HasOpenTank("261110"));
    EXPECT_TRUE(HasTankRecord("C099991A", "261110"));
    EXPECT_TRUE(IsTankClosed("C099991A", "261110", true));
    const db::Recordset tank = wardDb().open(
        "SELECT CloseBy, ClosingTime FROM STATION..tbOpenCloseTank WHERE IDNum = '261110' AND RefNum = 'C099991A'");
    EXPECT_EQ(tank.text("CloseBy"), "SNURSE");
    EXPECT_EQ(tank.dateTime("ClosingTime"), db::clockReading(QDate(2026, 12, 14), QTime(9, 30)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = '261110' AND EntryMode = 'AUTO' "
                    "AND Quantity > 0"),
              1);
    boxes.clear();
    EXPECT_FALSE(closeTank(withTank, "OX", "OX-TANK-01", "C099991A", nullptr));
    EXPECT_EQ(boxes.last().text, "Sorry, this tank is already closed.");
}

// Closing a tank charges, under its slip, the hours the clock has struck
// since it was opened, at its unit price, as the piped oxygen counts them:
// a tank opened 50 hours before at 1,350 is 50 hours and 67,500.00; 10:30
// to 12:29 strikes two hours; 10:05 to 10:55 none, and then no line.
TEST_F(PostingTest, ATanksConsumptionIsTheHoursTheClockStruckSinceItOpened)
{
    const QDate day(2026, 12, 14);
    const struct {
        QDateTime opened, closed;
        int hours;  // 0: no line
        const char *amount;
    } cases[] = {
        {db::clockReading(day.addDays(-2), QTime(7, 30)), db::clockReading(day, QTime(9, 30)), 50, "67500"},
        {db::clockReading(day, QTime(10, 30)), db::clockReading(day, QTime(12, 29)), 2, "2700"},
        {db::clockReading(day, QTime(10, 5)), db::clockReading(day, QTime(10, 55)), 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opened.toString(Qt::ISODate).toStdString());
        exec("DELETE FROM STATION..tbOpenCloseTank WHERE IDNum = '261113'");
        exec("INSERT INTO STATION..tbOpenCloseTank (StationID, HospNum, IDNum, ItemID, RefNum, Status, OpeningTime, "
             "OpenBy, Quantity, Amount) VALUES ('NWX', '104223', '261113', 'OX-TANK-01', 'C099995A', 1, ?, 'SNURSE', 1, "
             "1350)",
             {c.opened});
        setServerNow(c.closed);
        wardDb().callProcedure(QStringLiteral("STATION..Nurse_ComputePipeOxygen"), {QStringLiteral("261113")});
        const db::Recordset line = wardDb().open(
            "SELECT Quantity, Amount FROM STATION..tbNurseLogBook WHERE IDNum = '261113' AND ReferenceNum = 'C099995A' "
            "AND EntryMode = 'AUTO'");
        const db::Recordset bill = wardDb().open(
            "SELECT Quantity, Amount FROM BILLING..tbBillDailyBill WHERE IDNum = '261113' AND RefNum = 'C099995A' "
            "AND UserID = 'AUTO'");
        if (c.hours == 0) {
            EXPECT_EQ(line.recordCount(), 0);
            EXPECT_EQ(bill.recordCount(), 0);
            continue;
        }
        ASSERT_EQ(line.recordCount(), 1);
        ASSERT_EQ(bill.recordCount(), 1);
        EXPECT_EQ(line.number("Quantity"), db::Decimal(c.hours));
        EXPECT_EQ(line.number("Amount").toPlainString(), QLatin1String(c.amount));
        EXPECT_EQ(bill.number("Quantity"), db::Decimal(c.hours));
        EXPECT_EQ(bill.number("Amount").toPlainString(), QLatin1String(c.amount));
        exec("DELETE FROM STATION..tbNurseLogBook WHERE ReferenceNum = 'C099995A'");
        exec("DELETE FROM BILLING..tbBillDailyBill WHERE RefNum = 'C099995A'");
    }
}

TEST_F(PostingTest, OnlyPostedOxygenLinesKeepTheirReadings)
{
    line({"NWX", "NWX-NEB", "NEBULIZATION", "1", "175", "175", "", ""});
    // Not complete (no price): the save is refused in words, and neither
    // the line nor its readings are written.
    line({"OX", "OX-PSI", "OXYGEN BY PRESSURE (PER 100 PSI)", "300", "0", "0", "", ""},
         {{colPsiFlag, "1"}, {colInitialPsi, "1800"}, {colLastPsi, "1500"}, {colTank, "556"}});
    table->appendRow();
    boxes.clear();
    boxes.queue(ui::Answer::Ok);  // the refusal; a question after it is not answered Yes
    ChargePosting posting(*table, ctx);
    EXPECT_FALSE(posting.save().has_value());
    EXPECT_EQ(boxes.texts(), QStringList{"OXYGEN BY PRESSURE (PER 100 PSI) has no price, so it cannot be charged. "
                                         "Please delete the line, or contact EDP for further assistance."});
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTORY..tbCSROxygen WHERE TankNum = '556'"), 0);
    EXPECT_EQ(counter(), "100000");
}

TEST_F(RevocationTest, AFailureAfterTheReversalLeavesNothing)
{
    postFive();
    // The adjustment note cannot be written after the stock-card reversal.
    dynamic_cast<db::DemoConnection &>(wardDb()).runNativeScript(QStringLiteral("DROP TABLE \"BILLING__tbBillAdjustInfo\""));
    boxes.queue(ui::Answer::Yes);
    queueCancelSignIn("CNURSE", "charge123", "x");
    queueSupervisor();
    EXPECT_FALSE(revokeCharge(ctx, posted("GAUZE44"), nullptr));
    EXPECT_TRUE(boxes.last().text.contains("Please notify your IT department."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C100000A' AND Quantity < 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ReferenceNum = 'C100000A' AND Quantity < 0"), 0);
}
