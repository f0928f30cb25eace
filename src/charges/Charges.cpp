/*
 * Supplies the service and dosage pick-lists of the code search and ties charge entry to the
 * patient chart. Each list is a pair of queries, one for an exact code and one for text that
 * starts a code or a name, and both return the code under the alias Code. registerWithShell sets
 * up the item components, the listings and the opener through which the chart launches frmCharge.
 */
#include "charges/Charges.h"

#include "charges/clsDrug.h"
#include "charges/frmCharge.h"
#include "patients/ChartTargets.h"
#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "rules/clsCodeSearch.h"

namespace charges {

namespace {

db::Recordset servicesByCode(db::Connection &conn, const QString &text, const clsCodeSearch &cs)
{
    // A NULL Status counts as active. The section is part of the condition, so a code that belongs
    // to another section is not found.
    return conn.open(QStringLiteral("SELECT OtherRevenueID AS Code, OtherRevenue, RateA, RateB, RateC, RateD, RateE, "
                                    "RateF, RateG, RateH FROM BUILD_FILE..tbCoOtherRevenue "
                                    "WHERE OtherRevenueID = ? AND OtherSectionID = ? AND ISNULL(Status, 'A') = 'A'"),
                     {text, cs.OtherSectionID.trimmed()});
}

db::Recordset servicesMatching(db::Connection &conn, const QString &text, const clsCodeSearch &cs)
{
    // The pattern and the ESCAPE clauses belong together: the backslash named there must be the
    // one likePrefix escapes with.
    const QString pattern = clsCodeSearch::likePrefix(text);
    // The brackets around the OR are needed, because AND binds tighter: without them a match on
    // the name would ignore section and status.
    return conn.open(QStringLiteral("SELECT OtherRevenueID AS Code, OtherRevenue, RateA, RateB, RateC, RateD, RateE, "
                                    "RateF, RateG, RateH FROM BUILD_FILE..tbCoOtherRevenue "
                                    "WHERE OtherSectionID = ? AND ISNULL(Status, 'A') = 'A' "
                                    "AND (OtherRevenueID LIKE ? ESCAPE '\\' OR OtherRevenue LIKE ? ESCAPE '\\') "
                                    "ORDER BY OtherRevenue, OtherRevenueID"),
                     {cs.OtherSectionID.trimmed(), pattern, pattern});
}

// Dosages are not divided into sections, so the search object goes unused; the parameter stays to
// fit the listing's signature.
db::Recordset dosagesByCode(db::Connection &conn, const QString &text, const clsCodeSearch &)
{
    return conn.open(QStringLiteral("SELECT DosageID AS Code, Dosage, Frequency FROM BUILD_FILE..tbCoDosage "
                                    "WHERE DosageID = ?"),
                     {text});
}

db::Recordset dosagesMatching(db::Connection &conn, const QString &text, const clsCodeSearch &)
{
    const QString pattern = clsCodeSearch::likePrefix(text);
    return conn.open(QStringLiteral("SELECT DosageID AS Code, Dosage, Frequency FROM BUILD_FILE..tbCoDosage "
                                    "WHERE DosageID LIKE ? ESCAPE '\\' OR Dosage LIKE ? ESCAPE '\\' ORDER BY DosageID"),
                     {pattern, pattern});
}

} // namespace

void registerListings()
{
    // The guards make repeated calls harmless and leave a listing already registered under the
    // same id in place.
    if (!clsCodeSearch::hasListing(clsCodeSearch::OtherRevenue))
        clsCodeSearch::registerListing(clsCodeSearch::OtherRevenue,
                                       {QStringLiteral("List of Services"), servicesByCode, servicesMatching});
    if (!clsCodeSearch::hasListing(clsCodeSearch::Dosages))
        clsCodeSearch::registerListing(clsCodeSearch::Dosages,
                                       {QStringLiteral("List of Dosages"), dosagesByCode, dosagesMatching});
}

void registerWithShell()
{
    registerItemComponents();
    registerListings();
    // The lambda runs when the chart opens the window, not at registration, so chart.patient() is
    // read at that moment.
    patients::setChartOpener(QStringLiteral("frmCharge"), [](frmFinal &chart, const patients::ChartLaunch &launch) {
        frmCharge::open(&chart, launch, chart.patient());
    });
}

} // namespace charges
