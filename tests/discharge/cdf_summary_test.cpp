/*
 * Checks how hospital charges are grouped, how the CDF figures are worked out from them, and that
 * the CDF window and the printed statement of account agree with those figures. The plain rule
 * tests work on rows built in memory. The fixture tests insert billing rows through wardDb(), run
 * ComputeCdfSummary for an admission and a hospital number, and compare the five amounts and the
 * hasBalance flag. The last tests carry the same summary on into the dialog, the global
 * patients::gCdf hooks and the rendered report text. The hooks and the application folder are
 * process-wide, so the code that sets them also puts them back.
 */
#include "DischargeOrderFixture.h"

#include "discharge/Discharge.h"
#include "discharge/cdf/CdfSummary.h"
#include "discharge/cdf/frmCdfViewing.h"

#include "platform/app/Folders.h"
#include "shell/Reports.h"
#include "shell/report/ReportEngine.h"
#include "support/TestFolders.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <tuple>

using discharge::CdfTransaction;

namespace {

// The defaults are chosen to be neutral: an unknown revenue code with a blank item, "C", "I", no
// location and no hemorequest lands in "OTHER". A case therefore spells out just the fields that
// should decide its group.
CdfTransaction tx(const char *revenue, const char *item = "", const char *drcr = "C", const char *lgrp = "I",
                  const char *location = "", qint64 hemo = 0)
{
    CdfTransaction t;
    t.RevenueID = QString::fromLatin1(revenue);
    t.ItemID = QString::fromLatin1(item);
    t.DrCr = QString::fromLatin1(drcr);
    t.LGRP = QString::fromLatin1(lgrp);
    t.LocationID = QString::fromLatin1(location);
    t.hemorequest = hemo;
    return t;
}

} // namespace

TEST(CdfRules, TransactionsFallIntoTheirRevenueGroups)
{
    // Codes match whatever their case and outer blanks: " or " gives X4 and " 109 " gives X8.
    // Locations are compared as text, not as numbers, so "114" is OTHER while "0114" is X2.
    // Location 22 under CS needs hemorequest set to reach X7. An SS row with an unlisted item
    // gives an empty group rather than OTHER. For the unknown code ZZ the item, then DrCr "P" or
    // LGRP "D", still finds a group before OTHER is the answer.
    const struct {
        CdfTransaction row;
        const char *group;
    } cases[] = {
        {tx("CP"), "CP"},
        {tx(" or "), "X4"},
        {tx("RM"), "X4"},
        {tx("RA"), "X1"},
        {tx("PH", "", "C", "I", "103"), "X4"},
        {tx("PH", "", "C", "I", "114"), "OTHER"},
        {tx("PH", "", "C", "I", "0114"), "X2"},
        {tx("pc", "", "C", "I", " 109 "), "X8"},
        {tx("PH", "", "C", "I", "113"), "Y5"},
        {tx("CS", "", "C", "I", "22", 1), "X7"},
        {tx("CS", "", "C", "I", "22"), "OTHER"},
        {tx("NS", "", "C", "I", "100"), "X4"},
        {tx("CC", "", "C", "I", "43"), "X8"},
        {tx("CS", "", "C", "I", "41"), "X7"},
        {tx("CS", "", "C", "I", "31"), "Y5"},
        {tx("CS", "", "C", "I", "36"), "X4"},
        {tx("CS", "", "C", "I", "5"), "X3"},
        {tx("KS"), "X7"},
        {tx("CT"), "X8"},
        {tx("NU"), "X9"},
        {tx("LB"), "Y1"},
        {tx("PT"), "Y2"},
        {tx("NE"), "Y3"},
        {tx("HS"), "Y4"},
        {tx("PA"), "Y5"},
        {tx("PN"), "Y6"},
        {tx("SS", "SS1"), "Z1"},
        {tx("SS", "ss4"), "Z4"},
        {tx("SS", "SS5"), ""},
        {tx("PY"), "Z5"},
        {tx("CD"), "Z6"},
        {tx("PP"), "Z7"},
        {tx("QF"), "Z8"},
        {tx("MD"), "MD"},
        {tx("ZZ", " ss3"), "Z3"},
        {tx("ZZ", "", "p"), "MD"},
        {tx("ZZ", "", "C", "d"), "Z6"},
        {tx("ZZ", "", "C", "I"), "OTHER"},
        {tx(""), "OTHER"},
    };
    // The message prints revenue, item and location, since many cases share a revenue code and
    // would be hard to tell apart in a failure.
    for (const auto &c : cases)
        EXPECT_EQ(discharge::cdfGroupOf(c.row), c.group)
            << c.row.RevenueID.toStdString() << "/" << c.row.ItemID.toStdString() << "/" << c.row.LocationID.toStdString();
    EXPECT_TRUE(discharge::isCreditGroup("CP"));
    EXPECT_TRUE(discharge::isCreditGroup("Z6"));
    EXPECT_FALSE(discharge::isCreditGroup("MD"));
    EXPECT_FALSE(discharge::isCreditGroup("OTHER"));
    // Blanks inside the text survive; just the outer ones go.
    EXPECT_EQ(TrimUpper("  or x "), "OR X");
}

TEST(CdfRules, AnEmergencyRoomStayUsesTheConsolidatedCall)
{
    // The deciding mark is a capital "B" at the end once trailing blanks are ignored. Unlike the
    // revenue codes, a lower-case "b" doesn't count.
    const struct {
        const char *admission;
        bool consolidated;
    } cases[] = {{"A00123B", true}, {"A00123b", false}, {"A00123", false}, {"A00123B  ", true}};
    for (const auto &c : cases) {
        const discharge::KidneyCall call = discharge::kidneyCallFor(c.admission);
        const QString id = QString::fromLatin1(c.admission);
        EXPECT_EQ(call.procedure.endsWith("_Consolidated"), c.consolidated) << c.admission;
        // The admission number goes into exactly one of the two arguments and the other stays
        // empty. It is compared with the untrimmed text, so "A00123B  " must be passed on with its
        // blanks.
        EXPECT_EQ(call.first, c.consolidated ? QString() : id) << c.admission;
        EXPECT_EQ(call.second, c.consolidated ? id : QString()) << c.admission;
    }
}

namespace {

// Adds short helpers that insert one row each into the three billing tables the summary draws on.
// Charges are tied to an admission, while CDF rows and utilized amounts are tied to a hospital
// number.
class CdfSummaryTest : public testsupport::DischargeOrderTest {
protected:
    // HospNum is fixed at 'K1' although the figures test asks for 'H1', 'H2' and so on. The
    // charges can thus be found by IdNum alone, and a lookup that also matched the hospital number
    // would lose them.
    void charge(const QString &admission, const char *revenue, const char *amount, const char *lgrp = "I")
    {
        wardDb().execute("INSERT INTO BILLING..tbBillPatientTransaction (IdNum, HospNum, RevenueID, ItemID, DrCr, LGRP, "
                         "LocationID, hemorequest, Amount) VALUES (?, 'K1', ?, '', 'C', ?, '', NULL, ?)",
                         {admission, revenue, lgrp, *db::Decimal::parse(amount)});
    }
    void cdfRow(const QString &hospnum, const char *amount)
    {
        wardDb().execute("INSERT INTO BILLING..tbParsCDFTransaction (hospnum, Amount) VALUES (?, ?)",
                         {hospnum, *db::Decimal::parse(amount)});
    }
    void utilized(const QString &hospnum, const char *amount)
    {
        wardDb().execute("INSERT INTO BILLING..tbParsCDFUtilized (hospnum, Amount) VALUES (?, ?)",
                         {hospnum, *db::Decimal::parse(amount)});
    }
    // The parse result is dereferenced unchecked, so the text must be a valid decimal.
    static db::Decimal d(const char *text) { return *db::Decimal::parse(text); }
};

} // namespace

TEST_F(CdfSummaryTest, TheFiguresFromTransactionsCdfRowsAndUtilized)
{
    // Amounts are kept as text and parsed to decimals, so sums such as 500.00 + 250.25 + 0.25 =
    // 750.5 are compared exactly, without floating-point rounding.
    struct Case {
        const char *name;
        QList<std::pair<const char *, const char *>> transactions;  // revenue, amount
        QList<const char *> cdfRows;
        QList<const char *> used;
        const char *bill, *total, *paid, *balance, *net;
        bool hasBalance;
    };
    // Across these cases NetHospBill = HospBill - TotalCDF - PaidCDF. For "one cdf row" that is
    // 900 - 500 - 200 = 200; for "cp negative" it is -30 - 0 + 40 = 10. The pairs that differ in
    // sign alone pin down how each stored sign is treated.
    const QList<Case> cases = {
        {"credits negative", {{"LB", "100.00"}, {"PY", "-25.00"}}, {}, {}, "75", "0", "0", "0", "75", false},
        {"credits positive", {{"LB", "100.00"}, {"PY", "25.00"}}, {}, {}, "75", "0", "0", "0", "75", false},
        {"cp negative", {{"CP", "-30.00"}}, {}, {"10.00"}, "-30", "0", "-40", "40", "10", false},
        {"cp positive", {{"CP", "30.00"}}, {}, {"10.00"}, "-30", "0", "40", "-40", "-70", false},
        {"utilized zero", {{"CP", "30.00"}}, {}, {"0"}, "-30", "0", "30", "-30", "-60", false},
        {"utilized negative", {{"CP", "30.00"}}, {}, {"-10.00"}, "-30", "0", "30", "-30", "-60", false},
        {"one cdf row", {{"LB", "900.00"}}, {"500.00"}, {"200.00"}, "900", "500", "200", "300", "200", true},
        {"several cdf rows", {{"LB", "900.00"}}, {"500.00", "250.25", "0.25"}, {}, "900", "750.5", "0", "750.5", "149.5", true},
        {"balance zero", {}, {"200.00"}, {"200.00"}, "0", "200", "200", "0", "-400", false},
        {"no cdf rows, utilized", {}, {}, {"150.00"}, "0", "0", "150", "-150", "-150", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets its own admission and hospital number (K1 with H1, K2 with H2), because
        // the rows of earlier cases are still in the tables and would otherwise be added in.
        const QString admission = QStringLiteral("K%1").arg(++n);
        const QString hospnum = QStringLiteral("H%1").arg(n);
        for (const auto &[revenue, amount] : c.transactions)
            charge(admission, revenue, amount);
        for (const char *amount : c.cdfRows)
            cdfRow(hospnum, amount);
        for (const char *amount : c.used)
            utilized(hospnum, amount);
        const patients::CdfSummary s = ComputeCdfSummary(wardDb(), admission, hospnum);
        // A credit lowers the bill by its size whichever sign it is stored with: 100 with a
        // payment of -25 or of 25 gives 75 both times, and a lone CP of 30 or -30 gives -30.
        EXPECT_EQ(s.HospBill, d(c.bill)) << c.name;
        EXPECT_EQ(s.TotalCDF, d(c.total)) << c.name;
        // The CP amount keeps its stored sign here, and a utilized amount above zero moves it
        // further from zero: 30 and 10 give 40, but -30 and 10 give -40. A utilized amount of zero
        // or less changes nothing, so 30 with -10 stays 30.
        EXPECT_EQ(s.PaidCDF, d(c.paid)) << c.name;
        // This is TotalCDF - PaidCDF, so a negative paid figure raises it: 0 - (-40) = 40.
        EXPECT_EQ(s.CDFBalance, d(c.balance)) << c.name;
        EXPECT_EQ(s.NetHospBill, d(c.net)) << c.name;
        // A non-zero balance isn't enough. "cp negative" has a balance of 40 but no CDF row, so
        // the flag stays false; "balance zero" has a row but nothing left, 200 - 200, and is false
        // too.
        EXPECT_EQ(s.hasBalance, c.hasBalance) << c.name;
    }
}

TEST_F(CdfSummaryTest, TheDialysisPatientAndAnEmergencyRoomVisit)
{
    const patients::CdfSummary s = ComputeCdfSummary(wardDb(), "261104", "104214");
    // Charges 72,405.00 of billing's own (the doctors' fees included; room
    // and board 50,600.00: two days in ICU-2 at 8,500.00 and eight in 304 at
    // 4,200.00; her exams at class D and her medicines and supplies at their
    // in-patient prices, 14,305.00) and 8,045.00 on the daily bill (the ward's postings and the
    // exams the sections charged, at her room's class D: her international
    // flag "y" is not "Y"); credits -6,200.00: the SS1 and senior discounts,
    // the payment and the CDF credit.
    EXPECT_EQ(s.HospBill, d("74250"));
    EXPECT_EQ(s.TotalCDF, d("30000"));
    EXPECT_EQ(s.PaidCDF, d("-5500"));
    // The negative paid figure adds to both results: 30,000 + 5,500 = 35,500 here, and 74,250 -
    // 30,000 + 5,500 = 49,750 for the net bill.
    EXPECT_EQ(s.CDFBalance, d("35500"));
    EXPECT_EQ(s.NetHospBill, d("49750"));
    EXPECT_TRUE(s.hasBalance);

    // The visit's rows come through the consolidated call; with trailing
    // blanks too: the blood count and the emergency room's fee at rate A
    // (350.00 and 300.00) and the doctor's 800.00.
    const patients::CdfSummary er = ComputeCdfSummary(wardDb(), "45001B  ", "104260");
    EXPECT_EQ(er.HospBill, d("1450"));
    EXPECT_FALSE(er.hasBalance);
}

TEST_F(CdfSummaryTest, TheWindowShowsTheGivenFigures)
{
    // The figures deliberately don't fit together: 0 - (-12.5) would be 12.5, not 0.5. A window
    // that recalculated instead of showing what it was given would fail.
    patients::CdfSummary s;
    s.HospBill = d("1234567.5");
    s.TotalCDF = d("0");
    s.PaidCDF = d("-12.5");
    s.CDFBalance = d("0.5");
    s.NetHospBill = d("-1000");
    frmCdfViewing w(s);
    const auto box = [&w](const char *name) { return testsupport::child<QLineEdit>(w, name)->text(); };
    EXPECT_EQ(box("txtHospBill"), "1,234,567.50");
    EXPECT_EQ(box("txtTotalCDF"), "0.00");
    // Negative amounts are shown in parentheses instead of with a minus sign.
    EXPECT_EQ(box("txtPaidCDF"), "(12.50)");
    EXPECT_EQ(box("txtCDFBalance"), "0.50");
    EXPECT_EQ(box("txtNetHospBill"), "(1,000.00)");
    EXPECT_TRUE(testsupport::child<QLineEdit>(w, "txtHospBill")->isReadOnly());
    EXPECT_EQ(w.windowTitle(), "CDF");

    // The hook the charge and assessment windows call.
    discharge::registerDischargeOrder();
    // An empty hook would throw when called on the next line, so the test stops here if
    // registration didn't fill it.
    ASSERT_TRUE(patients::gCdf.compute);
    EXPECT_EQ(patients::gCdf.compute("261104", "104214").TotalCDF, d("30000"));
    QStringList seen;
    // The handler has to be queued before show is called, as it stands in for the user: it reads
    // the dialog while it is open, then returns Rejected to end it. It fills seen by reference, so
    // the list must outlive the call.
    dialogs.queue([&seen](QDialog &dlg) {
        seen << dlg.objectName() << testsupport::child<QLineEdit>(dlg, "txtPaidCDF")->text();
        return int(QDialog::Rejected);
    });
    patients::gCdf.show(s, nullptr);
    EXPECT_EQ(seen, (QStringList{"frmCdfViewing", "(12.50)"}));
    // The hooks and chart openers outlive this test, so they are cleared to keep later tests from
    // reaching the discharge code through them.
    patients::gCdf = patients::CdfHooks();
    patients::setChartOpener("frmHBPS", nullptr);
    patients::setChartOpener("ValidateICDCode", nullptr);
}

namespace {

// The statement of account (F11) of an admission, as the chart fills it.
QString statementOf(const QString &admission)
{
    // The folder is set before the template path is built and cleared after rendering, so no later
    // test inherits it.
    app::setApplicationFolder(testsupport::applicationFolder());
    // Only the first value, the admission, is filled; the others stay as invalid variants.
    QVariantList values(17);
    values[0] = admission;
    // The main report is opened first and the two subreports after it, each given the same
    // admission. The text is then rendered from the shared gReport, so another report opened in
    // between could change what is read.
    OpenCrystalReport(reportTemplatePath(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT")), values);
    OpenCrystalSubreport(QStringLiteral("HospitalBill"), {admission});
    OpenCrystalSubreport(QStringLiteral("MedicalFee"), {admission});
    const QString text = report::renderToText(gReport);
    app::setApplicationFolder(QString());
    return text;
}

// The figure printed after a label of the statement's totals.
QString statementFigure(const QString &text, const QString &label)
{
    // The label is escaped so that its characters are matched literally. The capture takes in
    // commas and parentheses, so a negative figure comes back as printed. The first match wins,
    // and a missing label gives an empty string, which fails the comparison in the caller.
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral("\\s+([(),.0-9]+)"));
    return re.match(text).captured(1);
}

} // namespace

// The statement of account and the CDF figures read what billing holds for
// the admission, the ward's postings and billing's own rooms, fees,
// discounts and payments alike, and so show one hospital bill.
TEST_F(CdfSummaryTest, TheStatementOfAccountShowsTheBillTheCdfFiguresShow)
{
    // An admission with a posted medicine and its return on the daily bill,
    // billing's room, doctor's fee, discount and payment, and a doctor's fee
    // its discharge order sent.
    wardDb().execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount) "
                                    "VALUES ('T-SLIP', 'T7001', 'PH', 'PARA500', 10, 50), "
                                    "('T-MEMO', 'T7001', 'PC', 'PARA500', -4, -20)"));
    // With the 50 and -20 above, the hospital part is 30 + 3,500 - 700 - 1,000 = 1,830. The fees
    // are 1,500 here plus the 800 inserted next, 2,300, which makes 4,130 due in all.
    for (const auto &[revenue, item, drcr, lgrp, amount] :
         {std::tuple{"RM", "RM-PRIV", "C", "I", 3500}, std::tuple{"MD", "D001", "P", "I", 1500},
          std::tuple{"DS", "SENIOR", "C", "D", -700}, std::tuple{"PY", "OR-1", "C", "I", -1000}})
        wardDb().execute(QStringLiteral("INSERT INTO BILLING..tbBillPatientTransaction (IdNum, HospNum, RevenueID, ItemID, "
                                        "DrCr, LGRP, LocationID, Amount, TransDate) VALUES ('T7001', 'T-H', ?, ?, ?, ?, '', ?, ?)"),
                         {QString::fromLatin1(revenue), QString::fromLatin1(item), QString::fromLatin1(drcr),
                          QString::fromLatin1(lgrp), amount, DischargeOrderTest::serverNow()});
    wardDb().execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, "
                                    "CASETYPE) VALUES ('T7001', 'D004', 'SANTOS, MIGUEL L.', 800, 1, '1')"));
    // A visit (its number ends in "B"), whose figures come through billing's
    // consolidated search: the ward posted 90 and 150 on its daily bill;
    // billing holds its emergency-room fee and the discharge order sent a
    // doctor's fee.
    wardDb().execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount) "
                                    "VALUES ('T-SLIP2', 'T7002B', 'NWX', 'NWX-CBG', 1, 90), "
                                    "('T-SLIP3', 'T7002B', 'LB', 'LB-VENI', 3, 150)"));
    // With the ward's 90 and 150 this makes 740 for the hospital part; the fee of 600 brings the
    // amount due to 1,340.
    wardDb().execute(QStringLiteral("INSERT INTO BILLING..tbBillPatientTransaction (IdNum, HospNum, RevenueID, ItemID, DrCr, "
                                    "LGRP, LocationID, Amount, TransDate) VALUES ('T7002B', 'T-V', 'ER', 'ER-FEE', 'C', 'I', "
                                    "'', 500, ?)"),
                     {DischargeOrderTest::serverNow()});
    wardDb().execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, "
                                    "CASETYPE) VALUES ('T7002B', 'D004', 'SANTOS, MIGUEL L.', 600, 1, '1')"));

    struct Case {
        const char *admission;
        const char *hospnum;
        // Null means that this figure isn't checked for the admission; its amount due and fees
        // still are.
        const char *hospitalBill;  // the statement's hospital bill, fees apart
        const char *fees;
    };
    for (const Case &c : {Case{"T7001", "T-H", "1,830.00", "2,300.00"}, Case{"T7002B", "T-V", "740.00", "600.00"},
                          Case{"261104", "104214", nullptr, "7,500.00"}}) {
        const QString text = statementOf(QLatin1String(c.admission));
        const patients::CdfSummary s = ComputeCdfSummary(wardDb(), QLatin1String(c.admission), QLatin1String(c.hospnum));
        const QString due = statementFigure(text, QStringLiteral("TOTAL AMOUNT DUE"));
        // HospBill includes the doctors' fees, so it is held against the amount due and not
        // against the statement's hospital bill line. Both sides are formatted text, and the whole
        // statement is printed on a mismatch.
        EXPECT_EQ(due, s.HospBill.format()) << c.admission << "\n" << text.toStdString();
        if (c.hospitalBill)
            EXPECT_EQ(statementFigure(text, QStringLiteral("Total hospital bill")), QLatin1String(c.hospitalBill))
                << c.admission;
        EXPECT_EQ(statementFigure(text, QStringLiteral("Total professional fees")), QLatin1String(c.fees)) << c.admission;
        EXPECT_FALSE(text.contains(QStringLiteral("No professional fees entered."))) << c.admission;
    }
    const QString text = statementOf(QStringLiteral("T7001"));
    // The totals could agree even if detail lines were absent, so the printed text is searched for
    // them as well.
    for (const char *line : {"ROOM AND BOARD", "DISCOUNT", "PAYMENT", "PHARMACY CREDIT", "Santiago, Emilio Reyes", "FIRST CASE RATE"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
}
