/*
 * Turns a stay's billing transactions and a patient's CDF rows into one summary of bill, CDF and
 * balance. ComputeCdfSummary picks the stored procedure through kidneyCallFor, has cdfGroupOf
 * place each row in a revenue group and adds the amounts per group. isCreditGroup then splits the
 * group totals into charges and credits. The CP total is used twice: as one of the credits in the
 * hospital bill and as the starting value of the utilized CDF. The grouping functions touch no
 * database, so their rules can be checked on plain rows.
 */
#include "discharge/cdf/CdfSummary.h"

#include "platform/db/Connection.h"
#include "rules/AccountChecks.h"

#include <QHash>

// Codes are compared in this form, so " ph " from the database matches "PH" in the tables below.
QString TrimUpper(const QString &text)
{
    return text.trimmed().toUpper();
}

namespace discharge {

namespace {

// How a line of the revenue table places its rows.
enum class Rule { Group, ByLocation, ByDialysis, ByItem };

// The group is null on lines whose rule works it out from the location, dialysis flag or item.
struct RevenueLine {
    QStringList codes;
    Rule rule;
    const char *group;  // for Rule::Group
};

// Read from the top; the first line holding the row's revenue code decides.
// A code on no line goes by item, doctor's fee and discount (fallback).
const QList<RevenueLine> &revenueTable()
{
    static const QList<RevenueLine> lines = {
        {{"CP"}, Rule::Group, "CP"},
        {{"X1", "RA"}, Rule::Group, "X1"},
        {{"X2", "PH", "PC"}, Rule::ByLocation, nullptr},
        {{"X3", "CS", "CC", "NS"}, Rule::ByDialysis, nullptr},
        {{"X4", "OR", "OS", "RM"}, Rule::Group, "X4"},
        {{"X5"}, Rule::Group, "X5"},
        {{"X6"}, Rule::Group, "X6"},
        {{"X7", "DI", "KS"}, Rule::Group, "X7"},
        {{"X8", "XR", "US", "CT"}, Rule::Group, "X8"},
        {{"X9", "NU"}, Rule::Group, "X9"},
        {{"Y1", "LB"}, Rule::Group, "Y1"},
        {{"Y2", "PT"}, Rule::Group, "Y2"},
        {{"Y3", "NE"}, Rule::Group, "Y3"},
        {{"Y4", "EL", "HS"}, Rule::Group, "Y4"},
        {{"Y5", "PA"}, Rule::Group, "Y5"},
        {{"Y6", "PN"}, Rule::Group, "Y6"},
        {{"SS"}, Rule::ByItem, nullptr},
        {{"Z1"}, Rule::Group, "Z1"},
        {{"Z2"}, Rule::Group, "Z2"},
        {{"Z3"}, Rule::Group, "Z3"},
        {{"Z4"}, Rule::Group, "Z4"},
        {{"Z5", "PY"}, Rule::Group, "Z5"},
        {{"Z6", "CD"}, Rule::Group, "Z6"},
        {{"Z7", "PP"}, Rule::Group, "Z7"},
        {{"Z8", "QF"}, Rule::Group, "Z8"},
        {{"MD"}, Rule::Group, "MD"},
    };
    return lines;
}

struct LocationLine {
    QStringList locations;
    const char *group;
};

// Pharmacy rows (line X2) by location; any other location is X2.
const QList<LocationLine> kPharmacyLocations = {
    {{"114"}, "OTHER"},
    {{"93", "109", "110"}, "X8"},
    {{"113"}, "Y5"},
    {{"103"}, "X4"},
};

// Supply rows (line X3) that are no dialysis request, by location; any
// other location is X3.
const QList<LocationLine> kSupplyLocations = {
    {{"22"}, "OTHER"},
    {{"100"}, "X4"},
    {{"30", "26", "43"}, "X8"},
    {{"41"}, "X7"},
    {{"31"}, "Y5"},
    {{"36"}, "X4"},
};

// The first line containing the location wins. With the pharmacy table, "109" gives X8, while "55"
// is on no line and gives the fallback X2.
QString byLocation(const QList<LocationLine> &table, const QString &location, const char *otherwise)
{
    for (const LocationLine &line : table) {
        if (line.locations.contains(location))
            return QString::fromLatin1(line.group);
    }
    return QString::fromLatin1(otherwise);
}

// An unknown item gives an empty string. For an SS row that means it is counted nowhere; in the
// fallback of cdfGroupOf it means the next test is tried.
QString byItem(const QString &item)
{
    static const QHash<QString, QString> items = {
        {QStringLiteral("SS1"), QStringLiteral("Z1")},
        {QStringLiteral("SS2"), QStringLiteral("Z2")},
        {QStringLiteral("SS3"), QStringLiteral("Z3")},
        {QStringLiteral("SS4"), QStringLiteral("Z4")},
    };
    return items.value(item);
}

// Holds each group that cdfGroupOf can return. A new group in the tables above belongs here too.
const QStringList kGroups = {QStringLiteral("X1"), QStringLiteral("X2"), QStringLiteral("X3"), QStringLiteral("X4"),
                             QStringLiteral("X5"), QStringLiteral("X6"), QStringLiteral("X7"), QStringLiteral("X8"),
                             QStringLiteral("X9"), QStringLiteral("Y1"), QStringLiteral("Y2"), QStringLiteral("Y3"),
                             QStringLiteral("Y4"), QStringLiteral("Y5"), QStringLiteral("Y6"), QStringLiteral("MD"),
                             QStringLiteral("OTHER"), QStringLiteral("Z1"), QStringLiteral("Z2"), QStringLiteral("Z3"),
                             QStringLiteral("Z4"), QStringLiteral("Z5"), QStringLiteral("Z6"), QStringLiteral("Z7"),
                             QStringLiteral("Z8"), QStringLiteral("CP")};

} // namespace

// The X and Y groups, MD and OTHER are charges. A new group whose name starts with Z would count
// as a credit without a change here.
bool isCreditGroup(const QString &group)
{
    return group.startsWith(QLatin1Char('Z')) || group == QLatin1String("CP");
}

// The revenue code decides first. For example, PH at location 93 gives X8, and SS with item SS2
// gives Z2. Only a code on no line reaches the tests after the loop.
QString cdfGroupOf(const CdfTransaction &row)
{
    const QString revenue = TrimUpper(row.RevenueID);
    const QString item = TrimUpper(row.ItemID);
    const QString location = TrimUpper(row.LocationID);
    for (const RevenueLine &line : revenueTable()) {
        if (!line.codes.contains(revenue))
            continue;
        switch (line.rule) {
        case Rule::Group:
            return QString::fromLatin1(line.group);
        case Rule::ByLocation:
            return byLocation(kPharmacyLocations, location, "X2");
        // The dialysis flag outranks the location: a CS row from location 100 is X7 when the flag
        // is 1, otherwise X4.
        case Rule::ByDialysis:
            if (row.hemorequest == 1)
                return QStringLiteral("X7");
            return byLocation(kSupplyLocations, location, "X3");
        case Rule::ByItem:
            return byItem(item);
        }
    }
    // The order matters here: a row with item SS1 goes to Z1 even if its DrCr is P or its LGRP is
    // D.
    if (const QString group = byItem(item); !group.isEmpty())
        return group;
    if (TrimUpper(row.DrCr) == QLatin1String("P"))
        return QStringLiteral("MD");
    if (TrimUpper(row.LGRP) == QLatin1String("D"))
        return QStringLiteral("Z6");
    return QStringLiteral("OTHER");
}

// Both procedures take two arguments, of which one stays empty: the consolidated one gets the
// number second, the other gets it first.
KidneyCall kidneyCallFor(const QString &admissionId)
{
    if (rules::isOutPatientNumber(admissionId))
        return {QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated"), QString(),
                admissionId};
    return {QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney"), admissionId, QString()};
}

} // namespace discharge

patients::CdfSummary ComputeCdfSummary(db::Connection &conn, const QString &admissionId, const QString &hospitalNumber)
{
    using namespace discharge;
    QHash<QString, db::Decimal> totals;
    for (const QString &g : kGroups)
        totals.insert(g, db::Decimal());

    const KidneyCall call = kidneyCallFor(admissionId);
    db::Recordset rows = conn.callProcedure(call.procedure, {call.first, call.second});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        CdfTransaction t;
        t.RevenueID = rows.text(QStringLiteral("RevenueID"));
        t.Amount = rows.number(QStringLiteral("Amount"));
        t.ItemID = rows.text(QStringLiteral("ItemID"));
        t.DrCr = rows.text(QStringLiteral("DrCr"));
        t.LGRP = rows.text(QStringLiteral("LGRP"));
        t.LocationID = rows.text(QStringLiteral("LocationID"));
        t.hemorequest = rows.integer(QStringLiteral("hemorequest"));
        const QString group = cdfGroupOf(t);
        // An empty group must be skipped. Added under an empty key, the amount would later count
        // as a charge, since isCreditGroup is false for it.
        if (!group.isEmpty())
            totals[group] += t.Amount;
    }
    db::Decimal charges, credits;
    // The conditional yields a reference to one of the two sums, so each group total is added to
    // exactly one of them.
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        (isCreditGroup(it.key()) ? credits : charges) += it.value();

    patients::CdfSummary s;
    // Credits reduce the bill whichever sign billing gives them: charges of 1000 with credits of
    // 200 or of -200 both give 800. The sign is taken from the credit total, not from single rows.
    s.HospBill = credits >= db::Decimal(0) ? charges - credits : charges + credits;

    // Every CDF row of the patient, summed exactly.
    db::Recordset cdf =
        conn.open(QStringLiteral("Select * from Billing..tbParsCDFTransaction where hospnum = ?"), {hospitalNumber});
    // Kept apart from the sum, because rows that cancel out to 0 still count as having CDF rows.
    const bool hasCdfRows = !cdf.isEmpty();
    for (cdf.moveFirst(); !cdf.eof(); cdf.moveNext())
        s.TotalCDF += cdf.number(QStringLiteral("Amount"));

    const db::Decimal cp = totals.value(QStringLiteral("CP"));
    s.PaidCDF = cp;
    const db::Recordset used = conn.callProcedure(QStringLiteral("Billing..sp_Pars_Get_UtilizedCDF"), {hospitalNumber});
    // Only the first row is read. No row, or an amount of 0 or less, leaves the CP total as it is.
    if (!used.eof()) {
        const db::Decimal amount = used.number(QStringLiteral("Amount"));
        // The amount enlarges the CP total in its own direction: with an amount of 200, a CP total
        // of 300 becomes 500 and one of -300 becomes -500.
        if (amount > db::Decimal(0))
            s.PaidCDF = cp >= db::Decimal(0) ? cp + amount : cp - amount;
    }
    s.CDFBalance = s.TotalCDF - s.PaidCDF;
    s.NetHospBill = s.HospBill - s.TotalCDF - s.PaidCDF;
    // Without CDF rows this stays false even if the balance is not 0: a total of 0 and a utilized
    // CDF of 300 give a balance of -300, but no flag.
    s.hasBalance = hasCdfRows && !s.CDFBalance.isZero();
    return s;
}
