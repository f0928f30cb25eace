/*
 * Exercises the list of an admission's posted medicines or supplies and the reprint of a credit
 * memo slip from it. The query, the totals and the line description are tested on their own first.
 * Then the window is driven over the same ward database, and its reprint stages lines in
 * tbInvCMPrint and leaves the slip's values in gReport. The last test reaches the list through the
 * return window's button. Message boxes and dialogs go through the fixture's recorders, so a
 * dialog's answer has to be queued before the click that opens it.
 */
#include "ReturnsFixture.h"

#include "platform/ui/FlexGrid.h"
#include "returns/PostedItems.h"
#include "returns/frmListPosted.h"
#include "returns/frmReturn.h"
#include "shell/Reports.h"

#include <QPushButton>

using namespace returns;
using testsupport::ReturnsTest;
using testsupport::child;

namespace {

// 261190 (Sorrel Ward, discharged) holds medicines of every kind: a vaccine
// issued (2,500.00) and partly returned on credit memo 990 (1,250.00, with
// billing's note), and paracetamol issued (1,500.00) then adjusted (1,100.00).
class PostedListTest : public ReturnsTest {
protected:
    // GoogleTest runs only the most derived SetUp, so the fixture's own is called explicitly,
    // ahead of the insert. The note carries Refnum 990 and item HEPBVAX, the credit memo and item
    // of the return it belongs to; the list's note column and the slip's last value are both
    // checked against its text.
    void SetUp() override
    {
        ReturnsTest::SetUp();
        // Billing's note of the return, which the slip prints as its reason.
        exec(QStringLiteral("INSERT INTO BILLING..tbBillAdjustInfo (IDNum, RevenueID, ItemID, Amount, SupervisorID, "
                            "Quantity, Refnum, Remarks) VALUES ('261190', 'PC', 'HEPBVAX', 1250, 'CNURSE', 1, '990', "
                            "'DAMAGED VIAL')"));
    }
    // Mode and admission are handed over as fields, so both must be set before loadWindow, which
    // takes no arguments and fills the title, header, grid and totals. A window for another
    // admission is opened anew here, not reloaded.
    std::unique_ptr<frmListPosted> open(bool csr, const QString &id)
    {
        auto w = std::make_unique<frmListPosted>();
        w->resize(1000, 560);
        w->isCSRMode = csr;
        w->IdNum = id;
        w->loadWindow();
        return w;
    }
    // Gives the first matching row, starting below the heading in row 0. The comparison is exact,
    // so the letter case must be that of the list: "ISSUED" but "Returned". -1 means no such row
    // and must not reach setRow, hence the check for a row above 0 in the window test.
    int rowOfKind(frmListPosted &w, const QString &kind)
    {
        for (int r = 1; r < w.grid().rows(); ++r)
            if (w.grid().textMatrix(r, postedKind) == kind)
                return r;
        return -1;
    }
    // Reads back what a reprint staged, keyed by user and credit memo together, one text per line
    // in the order of the description. Amounts come out plain here (1250), unlike the posted
    // list's 1,250.00.
    QStringList staged(const QString &user, const QString &cm)
    {
        QStringList out;
        const db::Recordset rs = wardDb().open(
            QStringLiteral("SELECT Description, Quantity, Amount, ChargeSlip, QtyIssued FROM INVENTORY..tbInvCMPrint "
                           "WHERE UserID = ? AND RefNum = ? ORDER BY Description"),
            {user, cm});
        for (int r = 0; r < rs.recordCount(); ++r)
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(rs.displayText(r, 0), rs.displayText(r, 1), rs.displayText(r, 2), rs.displayText(r, 3), rs.displayText(r, 4));
        return out;
    }
};

TEST_F(PostedListTest, TheListShowsEveryKindWithTheCreditMemoOfAReturn)
{
    const db::Recordset meds = ListPosted(wardDb(), QStringLiteral("261190"), false);
    ASSERT_EQ(meds.fieldCount(), int(postedColumns));
    EXPECT_EQ(meds.columnNames().at(3), "Drug Name");
    QStringList rows;
    for (int r = 0; r < meds.recordCount(); ++r)
        rows << meds.displayText(r, 1) + QLatin1Char('|') + meds.displayText(r, 4) + QLatin1Char('|') + meds.displayText(r, 5)
                    + QLatin1Char('|') + meds.displayText(r, 6) + QLatin1Char('|') + meds.displayText(r, 7);
    EXPECT_EQ(rows, QStringList({"C099996A|HEPBVAX|ISSUED|2|2,500.00", "C099996A|PARA500|ISSUED|300|1,500.00",
                                 "C099997A|PARA500|ADJUSTED|220|1,100.00", "990|HEPBVAX|Returned|1|1,250.00"}));
    // Row 3 is the return, as the order checked just above shows; its note is where billing's
    // remark appears.
    EXPECT_TRUE(meds.displayText(3, postedNote).contains(QStringLiteral("DAMAGED VIAL")));

    // Supplies of 261118: the gauze issued and its return on credit memo 1000;
    // no medicine of the admission is listed with them.
    const db::Recordset supplies = ListPosted(wardDb(), QStringLiteral("261118"), true);
    ASSERT_EQ(supplies.recordCount(), 2);
    EXPECT_EQ(supplies.columnNames().at(3), "Supply Name");
    EXPECT_EQ(supplies.displayText(1, 1), "1000");
    EXPECT_EQ(supplies.displayText(1, postedKind), "Returned");
    // Column 1 of a return holds its credit memo, so the slip the item was issued on is found in
    // column 9 instead.
    EXPECT_EQ(supplies.displayText(1, 9), "C099981A");
}

TEST_F(PostedListTest, TotalsByKind)
{
    struct Case {
        const char *name;
        QList<std::pair<QString, QString>> rows;
        const char *issued, *returned, *adjusted, *total;
    };
    // The total is issued less returned less adjusted: 4,000.00 - 1,250.50 - 100.00 = 2,649.50 in
    // the first case. Kinds match without regard to case or surrounding blanks. An amount is read
    // up to its first unreadable character, so "12abc" gives 12 and "n/a" gives 0; with 30 counted
    // as returned, that case ends at -18.00. Totals may go below zero.
    const Case cases[] = {
        {"letter case of the kind and commas",
         {{"Issued", "1,500.00"}, {" issued ", "2,500.00"}, {"ADJUSTED", "100"}, {"Returned", "1,250.50"}},
         "4,000.00", "1,250.50", "100.00", "2,649.50"},
        {"another kind counts as returned; no number reads 0",
         {{"ISSUED", "n/a"}, {"CANCELLED", "30"}, {"ISSUED", "12abc"}}, "12.00", "30.00", "0.00", "-18.00"},
        {"returned and adjusted above issued", {{"ISSUED", "10"}, {"ADJUSTED", "1,000"}, {"Returned", "5"}}, "10.00",
         "5.00", "1,000.00", "-995.00"},
        {"nothing", {}, "0.00", "0.00", "0.00", "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PostedTotals t = ComputePostedTotals(c.rows);
        EXPECT_EQ(totalText(t.issued), c.issued);
        EXPECT_EQ(totalText(t.returned), c.returned);
        EXPECT_EQ(totalText(t.adjusted), c.adjusted);
        EXPECT_EQ(totalText(t.total()), c.total);
    }
}

TEST_F(PostedListTest, CreditMemoLineDescriptions)
{
    components::DrugItem item;
    item.DrugName = QStringLiteral("ENGERIX B 20MCG ");
    item.Description = QStringLiteral(" 1 ML VIAL");
    item.Classification.Classification = QStringLiteral("IMMUNIZATION");
    struct Case {
        const char *generic, *code, *expected;
    };
    const Case cases[] = {
        {"HEPATITIS B VACCINE", "I", "HEPATITIS B VACCINE 1 ML VIAL (ENGERIX B 20MCG) (IMMUNIZATION)"},
        {"HEPATITIS B VACCINE", "A", "HEPATITIS B VACCINE 1 ML VIAL (ENGERIX B 20MCG)"},
        {"", "I", "ENGERIX B 20MCG 1 ML VIAL (IMMUNIZATION)"},
        {"", "", "ENGERIX B 20MCG 1 ML VIAL"},
        // A generic name of blanks still counts as one.
        {"  ", "", " 1 ML VIAL (ENGERIX B 20MCG)"},
    };
    for (const Case &c : cases) {
        item.GenericName = QString::fromLatin1(c.generic);
        EXPECT_EQ(creditMemoLineDescription(item, QString::fromLatin1(c.code)), c.expected) << c.generic << c.code;
    }
}

TEST_F(PostedListTest, ReprintStagesTheCreditMemoOnceAndAnswersTheSlipValues)
{
    // A line whose item the component does not know is left off.
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, Amount, IDNum, "
                        "UserID, TransType, CreditMemoNum) VALUES ('C099990A', 'PHMAIN', 'GONE01', -1, -20, '261190', "
                        "'CNURSE', 'C', '990')"));
    // The second run must replace the lines of the first: if they were added again, the list
    // checked below would hold the vaccine twice. The padded admission and credit memo also have
    // to come back trimmed among the values.
    for (int run = 0; run < 2; ++run) {
        const std::optional<QVariantList> values =
            GetChargeRecords(wardDb(), QStringLiteral(" 261190 "), QStringLiteral(" 990"), false, QStringLiteral("SNURSE"));
        ASSERT_TRUE(values);
        EXPECT_EQ(*values, QVariantList({"QUIRANTE, ESTELA MANALO", "261190", "", "104290", "Pascual, Liza",
                                         "Dizon, Ramona", "SNURSE", "990", gHospitalName, gHospitalAddress,
                                         "DAMAGED VIAL"}));
    }
    EXPECT_EQ(staged(QStringLiteral("SNURSE"), QStringLiteral("990")),
              QStringList({"HEPATITIS B VACCINE 1 ML VIAL (ENGERIX B 20MCG) (IMMUNIZATION)|1|1250|C099996A|0"}));

    // A credit memo without lines stages nothing and still has its values.
    const auto empty = GetChargeRecords(wardDb(), QStringLiteral("261190"), QStringLiteral("4711"), false,
                                        QStringLiteral("SNURSE"));
    // Having values at all depends on the admission being found, not on the memo having lines. The
    // two names at 4 and 5 and the remark at 10 belong to the credit memo, so they stay empty
    // here.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->at(4).toString(), "");
    EXPECT_EQ(empty->at(5).toString(), "");
    EXPECT_EQ(empty->at(10).toString(), "");
    EXPECT_TRUE(staged(QStringLiteral("SNURSE"), QStringLiteral("4711")).isEmpty());

    // An unknown admission prints nothing.
    EXPECT_FALSE(GetChargeRecords(wardDb(), QStringLiteral("999999"), QStringLiteral("990"), false,
                                  QStringLiteral("SNURSE")));
}

TEST_F(PostedListTest, WindowShowsHeaderTotalsAndReprintsOnlyAReturn)
{
    auto w = open(false, QStringLiteral("261190"));
    EXPECT_EQ(w->windowTitle(), "List of Posted Medicines");
    EXPECT_EQ(w->headerBox(0), " 261190");
    EXPECT_EQ(w->headerBox(2), " QUIRANTE, ESTELA MANALO");
    EXPECT_EQ(w->headerBox(4), " SRW - Sorrel Ward");
    EXPECT_EQ(w->headerBox(7), " F");
    EXPECT_EQ(w->totalBox(0), "4,000.00");
    EXPECT_EQ(w->totalBox(1), "1,250.00");
    EXPECT_EQ(w->totalBox(2), "1,100.00");
    // 4,000.00 issued - 1,250.00 returned - 1,100.00 adjusted.
    EXPECT_EQ(w->totalBox(3), "1,650.00");
    EXPECT_EQ(w->grid().colWidthTwips(12), 0);
    EXPECT_EQ(w->grid().colWidthTwips(13), 0);
    QPushButton *print = child<QPushButton>(*w, "cmdPrint");
    EXPECT_FALSE(print->isEnabled());

    const int returned = rowOfKind(*w, QStringLiteral("Returned"));
    ASSERT_GT(returned, 0);
    w->grid().setRow(returned);
    // The signal stands in for a mouse click. Print is off after loading and comes on through the
    // window's handling of a clicked return.
    emit w->grid().cellClickedAt(returned, 2);
    EXPECT_TRUE(print->isEnabled());
    QVariantList shown;
    QString caption;
    // The report's parameters are copied while the dialog is open, and Rejected closes it again.
    dialogs.queue([&](QDialog &d) {
        shown = gReport.parameters;
        caption = d.windowTitle();
        return int(QDialog::Rejected);
    });
    print->click();
    EXPECT_EQ(caption, "Reprint Credit Memo Slip") << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    // Stops the test on a wrong count, since at(7) and at(10) below need all eleven values.
    ASSERT_EQ(shown.size(), 11);
    EXPECT_EQ(shown.at(7).toString(), "990");
    EXPECT_EQ(shown.at(10).toString(), "DAMAGED VIAL");
    EXPECT_TRUE(print->isEnabled());

    // Moved to an issue with the button still on: the row is tested again
    // and nothing prints.
    w->grid().setRow(rowOfKind(*w, QStringLiteral("ISSUED")));
    const int before = dialogs.count();
    print->click();
    EXPECT_EQ(dialogs.count(), before);
}

TEST_F(PostedListTest, UnknownPatientAndEmptyList)
{
    auto unknown = open(false, QStringLiteral("999999"));
    EXPECT_EQ(boxes.last().text, "Patient number not found.");
    EXPECT_EQ(unknown->headerBox(0), "");
    // An empty grid keeps two rows, the heading and one blank row, so a row count of 2 alone does
    // not mean that something is listed.
    EXPECT_EQ(unknown->grid().rows(), 2);
    EXPECT_EQ(unknown->grid().textMatrix(1, 1), "");

    // A known patient without supplies: one empty row, blank totals.
    auto none = open(true, QStringLiteral("261190"));
    EXPECT_EQ(none->windowTitle(), "List of Posted Supplies");
    EXPECT_EQ(none->headerBox(0), " 261190");
    EXPECT_EQ(none->grid().rows(), 2);
    // ComputePostedTotals answers 0.00 for no rows, so a blank box shows that the window leaves
    // the totals of an empty list unwritten.
    EXPECT_EQ(none->totalBox(3), "");
}

TEST_F(PostedListTest, AReprintFailureShowsTheErrorBoxAndLeavesTheButtonOn)
{
    auto w = open(false, QStringLiteral("261190"));
    const int returned = rowOfKind(*w, QStringLiteral("Returned"));
    w->grid().setRow(returned);
    emit w->grid().cellClickedAt(returned, 1);
    auto &demo = dynamic_cast<db::DemoConnection &>(wardDb());
    // The table is dropped only after the list has loaded, so the failure falls in the reprint's
    // staging and not in opening the window. On the demo database the table
    // INVENTORY..tbInvCMPrint goes by the name INVENTORY__tbInvCMPrint.
    demo.runNativeScript(QStringLiteral("DROP TABLE \"INVENTORY__tbInvCMPrint\""));
    child<QPushButton>(*w, "cmdPrint")->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Please notify your IT department.")));
    EXPECT_TRUE(child<QPushButton>(*w, "cmdPrint")->isEnabled());
}

TEST_F(PostedListTest, TheReturnWindowOpensTheListOfItsKindAndPatient)
{
    frmReturn window;
    window.isCSRMode = true;
    // The trailing blank is deliberate: the list must receive the admission without it.
    window.PatientID = QStringLiteral("261118 ");
    window.loadWindow();
    QString title, admission;
    dialogs.queue([&](QDialog &d) {
        // Casting to a reference throws if the button opened any other dialog, so the values read
        // next can only be the list's.
        auto &list = dynamic_cast<frmListPosted &>(d);
        title = list.windowTitle();
        admission = list.currentAdmission();
        return int(QDialog::Rejected);
    });
    child<QPushButton>(window, "cmdPosted")->click();
    EXPECT_EQ(dialogs.shownNames(), QStringList({"frmListPosted"}));
    EXPECT_EQ(title, "List of Posted Supplies");
    EXPECT_EQ(admission, "261118");
}

} // namespace
