/*
 * Checks the item lookups, pick lists and component registration that the charge window relies on,
 * mostly by calling them directly rather than through the window. A lookup runs against the
 * fixture's ward database and leaves its result in the component, which the test then reads back.
 * Lists open as modal dialogs, so the answer to one has to be queued before the call that shows
 * it. Hooks and chart openers are shared by the whole process, so a test that installs them takes
 * them out again at its end.
 */
#include "ChargesFixture.h"

#include "charges/frmCharge.h"
#include "platform/components/Registry.h"

#include <QPushButton>

using namespace charges;
using testsupport::ChargesTest;

namespace {

class ItemComponentTest : public ChargesTest {};

} // namespace

TEST_F(ItemComponentTest, TheItemIsAnsweredAndKeptAsTheLastSearch)
{
    components::Drug &d = drug();
    // The blanks around the code are dropped before the lookup: the code kept below is plain
    // CEFTX1G.
    const auto item = d.SearchDrug(" CEFTX1G ", "PHMAIN");
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->DrugName, "CEFTRIAXONE 1G VIAL");
    EXPECT_EQ(item->Invent.StockOnHand, db::Decimal(40));
    EXPECT_EQ(item->Invent.SellingPriceIn, db::Decimal(360));
    EXPECT_EQ(item->Invent.averagecost, db::Decimal(180));
    EXPECT_EQ(item->Generic.GenericName, "CEFTRIAXONE");
    EXPECT_FALSE(item->Status);
    // Not found: the last item stays.
    EXPECT_FALSE(d.SearchDrug("NOSUCH", "PHMAIN").has_value());
    // Checked before the INSULINR search, because a search that finds its item replaces the one
    // kept.
    EXPECT_EQ(d.DrugCode(), "CEFTX1G");
    EXPECT_TRUE(d.SearchDrug("INSULINR", "PHMAIN")->Status);
    EXPECT_TRUE(d.SearchGeneric("G-AMOX"));
    EXPECT_EQ(d.Generic().ClassificationName, "ANTIBIOTIC");
    EXPECT_FALSE(d.SearchGeneric("G-NONE"));
    EXPECT_EQ(d.OnHand("CSR", "GAUZE44"), db::Decimal(300));
    // An item without stock at the location answers a default Decimal, not an error.
    EXPECT_EQ(d.OnHand("CSR", "PARA500"), db::Decimal());
    EXPECT_EQ(d.QuantityIssued("261110", "GAUZE44"), db::Decimal(4));
    // A blank item code matches nothing; it does not add up all that was issued to the admission.
    EXPECT_EQ(d.QuantityIssued("261110", ""), db::Decimal());
}

TEST_F(ItemComponentTest, TheStartUpComponentsAreOurs)
{
    charges::registerWithShell();
    auto &reg = components::Registry::instance();
    // The cast gives null both when nothing is created and when the object is of another type, so
    // one check covers both.
    EXPECT_NE(dynamic_cast<components::Drug *>(reg.create("prjHolvex.clsDrug").get()), nullptr);
    EXPECT_NE(dynamic_cast<components::DrugList *>(reg.create("prjZarnel.clsListDrugs").get()), nullptr);
    // The name in capitals has to find its component too.
    EXPECT_NE(dynamic_cast<components::DrugList *>(reg.create("PRJMOSKIN.CLSLISTGENERIC").get()), nullptr);
    patients::setChartOpener("frmCharge", nullptr);
}

TEST_F(ItemComponentTest, ListsMatchTheTypedTextLiterally)
{
    clsListGeneric generics;
    generics.InitConnection(wardDb());
    QStringList listed;
    pickFromList(1, &listed);
    EXPECT_EQ(generics.ShowList("AMOX", false, QString(), pricing::ItemRule()), "G-AMOX");
    EXPECT_EQ(listed, QStringList({"G-AMOX"}));
    // Wildcards and quotes are text: nothing matches, no list.
    for (const char *text : {"%", "_ARA", "G'; --", "Ñ"}) {
        // As a LIKE pattern, % would match every item and _ARA would match PARA; the quote would
        // end an SQL string early.
        EXPECT_EQ(drugList().ShowList(QLatin1String(text), false, "PHMAIN", pricing::ItemRule()), "") << text;
        EXPECT_EQ(generics.ShowList(QString::fromUtf8(text), false, QString(), pricing::ItemRule()), "") << text;
    }
    // The one dialog is the AMOX list; the eight searches without a match opened none.
    EXPECT_EQ(dialogs.count(), 1);
}

// The item list shows each item's stock at the location asked for; asked
// for none (the pharmacy's request entry), the stock the hospital holds,
// not an On Hand of 0 for every item.
TEST_F(ItemComponentTest, TheItemListShowsTheStockOnHand)
{
    // A second location for PARA500, so that the blank location has something to add up: 500 + 20
    // = 520.
    wardDb().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStock (LocationID, ItemID, OnHand) VALUES ('ORPH', 'PARA500', 20)"));
    const struct {
        const char *location;
        const char *onHand;
    } cases[] = {{"PHMAIN", "500"}, {"ORPH", "20"}, {"", "520"}};
    for (const auto &c : cases) {
        QString shown = QStringLiteral("not listed");
        dialogs.queue([&shown](QDialog &d) {
            auto *grid = d.findChild<ui::FlexGrid *>(QStringLiteral("grdListing"));
            // The stock column is found by its heading in row 0, so the order of columns does not
            // matter. Without a grid or a matching row, the text stays "not listed".
            for (int r = 1; grid && r < grid->rows(); ++r)
                for (int col = 1; col < grid->cols(); ++col)
                    if (grid->textMatrix(r, 1).trimmed() == QLatin1String("PARA500") &&
                        grid->textMatrix(0, col).trimmed().compare(QLatin1String("OnHand"), Qt::CaseInsensitive) == 0)
                        shown = grid->textMatrix(r, col).trimmed();
            return int(QDialog::Rejected);
        });
        drugList().ShowList(QStringLiteral("PARA"), false, QLatin1String(c.location), pricing::ItemRule());
        // Compared as numbers, so the way the grid formats them does not matter. The fallbacks
        // differ (-1 and -2) so that two unreadable texts cannot pass as equal.
        EXPECT_EQ(db::Decimal::parse(shown).value_or(db::Decimal(-1)),
                  db::Decimal::parse(QLatin1String(c.onHand)).value_or(db::Decimal(-2)))
            << c.location << " shows " << shown.toStdString();
    }
}

TEST_F(ItemComponentTest, ServicesAreListedForTheDepartmentAlone)
{
    auto &cs = dynamic_cast<clsCodeSearch &>(*gCodeSearch);
    // The department is state on the shared search object, so it has to be set before each search
    // that depends on it.
    cs.OtherSectionID = "OX";
    QStringList listed;
    pickFromList(1, &listed);
    ASSERT_TRUE(cs.SearchListing("OX", clsCodeSearch::OtherRevenue));
    EXPECT_EQ(listed, QStringList({"OX-PSI", "OX-TANK-01", "OX-PIPE"}));  // by name
    EXPECT_EQ(cs.Record(clsCodeSearch::OtherRevenue).ResultCode, "OX-PSI");
    EXPECT_EQ(cs.Record(clsCodeSearch::OtherRevenue).Rate("C"), db::Decimal(200));
    // Another department's service is not found by its code.
    cs.OtherSectionID = "NWX";
    EXPECT_FALSE(cs.SearchListing("OX-TANK-01", clsCodeSearch::OtherRevenue));
    // Dosages are found while the department is still NWX.
    ASSERT_TRUE(cs.SearchListing("TID", clsCodeSearch::Dosages));
    EXPECT_EQ(cs.Record(clsCodeSearch::Dosages).field("Frequency"), "3");
}

TEST_F(ItemComponentTest, TheCdfButtonFollowsTheHook)
{
    charges::registerWithShell();
    // Installed before the window opens, since without these hooks the button is disabled for this
    // same patient.
    patients::gCdf.compute = [](const QString &id, const QString &) {
        patients::CdfSummary s;
        if (id == "261113") {
            s.CDFBalance = db::Decimal(1500);
            s.hasBalance = true;
        }
        return s;
    };
    // Counts the calls, because the check inside the hook would pass unnoticed if the hook never
    // ran.
    int shown = 0;
    patients::gCdf.show = [&shown](const patients::CdfSummary &s, QWidget *) {
        EXPECT_EQ(s.CDFBalance, db::Decimal(1500));
        ++shown;
    };
    frmFinal *chart = openChart("104223", "261113");
    chart->sideButton(5)->click();
    ASSERT_EQ(frmCharge::openWindows().size(), 1);
    frmCharge *w = frmCharge::openWindows().first();
    auto *cdf = w->findChild<QPushButton *>("cmdCDF");
    EXPECT_TRUE(cdf->isEnabled());
    cdf->click();
    EXPECT_EQ(shown, 1);
    delete w;
    // The show hook holds a reference to the local counter, so it must not outlive this test.
    patients::gCdf = patients::CdfHooks();
    patients::setChartOpener("frmCharge", nullptr);
}
