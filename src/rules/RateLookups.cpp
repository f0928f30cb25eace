/*
 * Answers what a patient is charged for exams, services and stock items, and looks up related
 * rates, locations and codes. A caller first gets a PatientPricing or an ItemRule for the
 * admission or a walk-in, then asks it for prices; the calculation itself is left to the pricing
 * namespace, with PatientPricing converted to a pricing::Rule on each call. Settings come from
 * gParameters and gIsCompanyPrice when a rule is built, and LoadRevenueLocation leaves its answer
 * in gRevenueLocationId. Database errors reach the caller, except in IsPharmacyRevenue.
 */
#include "rules/RateLookups.h"

#include "platform/components/Drug.h"
#include "platform/db/Connection.h"
#include "platform/pricing/PatientPricing.h"
#include "platform/ui/ErrorBox.h"
#include "rules/AccountChecks.h"
#include "rules/Mailboxes.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"

namespace {

// The first row's field as text ("" for Null), or "" when there is no row.
QString firstText(const db::Recordset &rs, const QString &field)
{
    // The row test comes first because a field can only be read from a current row. The caller
    // therefore cannot tell a missing row from an empty field.
    return rs.eof() ? QString() : rs.text(field);
}

// The first row's field as a number (0 for Null), or 0 when there is no row.
db::Decimal firstNumber(const db::Recordset &rs, const QString &field)
{
    return rs.eof() ? db::Decimal() : rs.number(field);
}

} // namespace

QString GetPatientRateClass(const QString &admissionId, const QString &patientType, const QString &roomId)
{
    return pricing::rateClass(shell::connection(), admissionId, patientType, roomId);
}

namespace {

// Together with pricingOf this carries exactly two values, the rate class and the international
// flag. Anything else a pricing::Rule might need has to be added in both directions, or it is lost
// between building the pricing and asking for a price.
pricing::Rule ruleOf(const rules::PatientPricing &p)
{
    pricing::Rule r;
    r.rateClass = p.rateClass;
    r.international = p.international;
    return r;
}

rules::PatientPricing pricingOf(const pricing::Rule &r)
{
    rules::PatientPricing p;
    p.rateClass = r.rateClass;
    p.international = r.international;
    return p;
}

std::function<QString(const QString &)> ratesOf(const clsCodeSearch::clsListingRecord &record)
{
    // The function holds a reference to the record, not a copy, so it may be used only while the
    // record exists. The callers here use it up within a single call.
    return [&record](const QString &column) { return record.field(column); };
}

} // namespace

rules::PatientPricing rules::patientPricing(const QString &admissionId, const QString &patientType,
                                            const QString &roomId, bool hmoRate, bool internationalRate)
{
    // Each setting stands before its check, so with the HMO or international rate switched off the
    // matching patient check is not run at all. The arguments may be evaluated in any order, so
    // none of these lookups may depend on another having run.
    return pricingOf(pricing::Rule::of(GetPatientRateClass(admissionId, patientType, roomId),
                                       hmoRate && IsHmoPatient(admissionId),
                                       internationalRate && IsInternationalPatient(admissionId)));
}

rules::PatientPricing rules::patientPricing(const QString &admissionId, const QString &patientType,
                                            const QString &roomId)
{
    return patientPricing(admissionId, patientType, roomId, gParameters.EnableHMORate(),
                          gParameters.AllowInternationalRate());
}

rules::PatientPricing rules::walkInPricing()
{
    // A walk-in has no admission to look up, so the class is fixed and the international flag
    // keeps its default.
    PatientPricing p;
    p.rateClass = QStringLiteral("A");
    return p;
}

pricing::ItemRule rules::itemRule(const QString &admissionId, const QString &revenue, bool roomClassRate,
                                  bool companyPrice)
{
    return pricing::itemRule(shell::connection(), admissionId, revenue, roomClassRate, companyPrice);
}

pricing::ItemRule rules::itemRule(const QString &admissionId, const QString &revenue)
{
    // Both settings are read now and go into the rule; a caller that must follow a later change
    // has to ask for a new rule.
    return itemRule(admissionId, revenue, gParameters.InventoryRoomClassRate(), gIsCompanyPrice);
}

pricing::ItemRule rules::walkInItemRule()
{
    pricing::ItemRule r;
    r.visit = true;
    return r;
}

namespace {

pricing::ItemPrices pricesOf(const pricing::ItemRule &rule, const components::DrugItem &item)
{
    // Hands over the item's in and out selling prices and its average cost together, and leaves
    // the choice among them to the rule.
    return rule.pricesOf(shell::connection(), item.DrugCode, item.Invent.SellingPriceIn, item.Invent.SellingPriceOut,
                         item.Invent.averagecost);
}

} // namespace

std::optional<QString> rules::admissionType(const QString &admissionId)
{
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("Select AdmissiontypeID from Patient_data..tbPatient2 where idnum = ?"), {admissionId});
    // No row answers nothing, which keeps an unknown admission apart from one whose type is empty.
    if (rs.eof())
        return std::nullopt;
    return rs.text(0).trimmed();
}

std::optional<db::Decimal> rules::itemPrice(const pricing::ItemRule &rule, const components::DrugItem &item)
{
    // Unlike sellingPrice, this can answer nothing, so callers must test the result before using
    // it. Both start from the same pricesOf figures.
    return rule.itemPrice(pricesOf(rule, item));
}

db::Decimal rules::sellingPrice(const pricing::ItemRule &rule, const components::DrugItem &item)
{
    return rule.sellingPrice(pricesOf(rule, item));
}

db::Decimal rules::PatientPricing::price(const db::Decimal &classPrice) const
{
    return ruleOf(*this).price(classPrice);
}

std::optional<db::Decimal> rules::PatientPricing::classRate(const clsCodeSearch::clsListingRecord &record) const
{
    return ruleOf(*this).classRate(ratesOf(record));
}

std::optional<db::Decimal> rules::PatientPricing::servicePrice(const clsCodeSearch::clsListingRecord &record,
                                                               const std::optional<db::Decimal> &icuRate) const
{
    return ruleOf(*this).servicePrice(ratesOf(record), icuRate);
}

// Reuses the rule's servicePrice with a lookup that ignores the column name it is given, since the
// procedure already selects by rate class. The lookup refers to this object and to the arguments,
// which is sound because it is used only during the call.
std::optional<db::Decimal> rules::PatientPricing::examPrice(const QString &section, const QString &examCode) const
{
    // The section's procedure answers the class's rate; it is asked only for
    // a patient whose class has one.
    return ruleOf(*this).servicePrice([&](const QString &) {
        const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..Nurse_GetExamAmount"),
                                                                   {section, rateClass, examCode});
        // A missing row and a Null amount both become empty text rather than "0", so the rule can
        // tell them from a stored amount of zero. The row test must stay first, as isNull needs a
        // row to look at.
        return rs.eof() || rs.isNull(QStringLiteral("Amount")) ? QString() : rs.text(QStringLiteral("Amount"));
    });
}

QString rules::missingRateMessage()
{
    return QStringLiteral("Record(s) indicate that the amount of the item is zero(0). \r\n"
                          "Please contact EDP for further assistance.");
}

QString GetRoomClassId(const QString &roomId)
{
    return pricing::roomClass(shell::connection(), roomId);
}

db::Decimal GetDoctorRate(const QString &doctorCode, const QString &rateClass)
{
    // An answer of 0 can mean no row, a Null amount or a stored zero; the caller cannot tell
    // which.
    return firstNumber(shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Doctors_Rate"),
                                                         {doctorCode.trimmed(), rateClass.trimmed()}),
                       QStringLiteral("Amount"));
}

bool HasDoctorFees(const QString &doctorCode)
{
    // One active row with an amount above zero is enough; a doctor with only inactive or zero rows
    // counts as having no fees.
    return !shell::connection()
                .open(QStringLiteral("Select * from BUILD_FILE..tbCoDoctorBill Where DoctorID = ? "
                                     "and Status = 1 and Amount >0"),
                      {doctorCode.trimmed()})
                .isEmpty();
}

QString GetOpdRateType(const QString &admissionId)
{
    return firstText(shell::connection().callProcedure(QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification"),
                                                       {admissionId.trimmed()}),
                     QStringLiteral("RateType"));
}

db::Decimal GetIcuItemRate(const QString &revenueCode, const QString &itemCode)
{
    const db::Recordset rs =
        shell::connection().callProcedure(QStringLiteral("STATION..GetICURate"), {revenueCode, itemCode});
    // An item without an ICU rate row answers 0, not an error. The codes are passed on untrimmed,
    // unlike those of GetDoctorRate.
    if (rs.recordCount() == 0)
        return db::Decimal();
    return rs.number(QStringLiteral("ICURate"));
}

QString GetARCode(const QString &departmentCode, const QString &secondCode, const QString &mode)
{
    const db::Recordset rs = shell::connection().callProcedure(
        QStringLiteral("STATION..sp_Get_ARCodes"), {departmentCode.trimmed(), secondCode.trimmed(), mode.trimmed()});
    return firstText(rs, QStringLiteral("ARCode"));
}

bool LoadRevenueLocation(const QString &revenueCode)
{
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("Select isnull(locationid,'') AS LocationID from BUILD_FILE..tbCoRevenueCode "
                       "where revenueid = ?"),
        {revenueCode.trimmed()});
    // For an unknown revenue code the mailbox is left alone and still holds the location of an
    // earlier lookup. A known code without a location overwrites it with empty text and also
    // answers False, so the mailbox is meaningful only after True.
    if (rs.eof())
        return false;
    const QString location = rs.text(QStringLiteral("LocationID"));
    gRevenueLocationId = location;
    return !location.isEmpty();
}

QString GetInventoryType(const QString &locationId)
{
    // Uses the shared connection; the other form lets a caller run the same query on a connection
    // of its own, for instance one that holds an open transaction.
    return GetInventoryType(shell::connection(), locationId);
}

QString GetInventoryType(db::Connection &conn, const QString &locationId)
{
    return firstText(conn.open(QStringLiteral("Select Isnull(InventoryType,'') As InventoryType "
                                                             "From INVENTORY..tbInvLocation Where LocationID = ?"),
                                              {locationId.trimmed()}),
                     QStringLiteral("InventoryType"));
}

bool IsPharmacyRevenue(const QString &revenueCode)
{
    try {
        // The test is on the revenue code's stock card, not on the code itself, so any code whose
        // StockCardRevenueID is 'PH' answers True.
        return !shell::connection()
                    .open(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoRevenueCode "
                                         "WHERE RevenueID = ? AND StockCardRevenueID = 'PH'"),
                          {revenueCode})
                    .isEmpty();
    } catch (const db::DbError &e) {
        // The error is shown here and goes no further, so False means either not a pharmacy code
        // or a failed query.
        ShowErrorMessage(e);
    }
    return false;
}
