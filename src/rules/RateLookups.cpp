#include "rules/RateLookups.h"

#include "platform/components/Drug.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "rules/AccountChecks.h"
#include "rules/Mailboxes.h"
#include "shell/Session.h"
#include "shell/clsParameters.h"

namespace {

// The first row's field as text ("" for Null), or "" when there is no row.
QString firstText(const db::Recordset &rs, const QString &field)
{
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
    const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_PatientType"),
                                                               {admissionId.trimmed(), patientType.trimmed()});
    if (rs.eof())
        return QStringLiteral("A");
    const QVariant isSpecial = rs.value(QStringLiteral("isSpecial"));
    if (!isSpecial.isValid() || isSpecial.isNull())
        return GetRoomClassId(roomId);
    const QString asText = db::Recordset::valueToText(isSpecial);
    const std::optional<db::Decimal> asNumber = db::Decimal::parse(asText);
    if (asNumber && *asNumber == db::Decimal(0))
        // Only the procedure's argument was trimmed: "O " is not "O".
        return patientType == QLatin1String("O") ? QStringLiteral("A") : GetRoomClassId(roomId);
    if ((asNumber && *asNumber == db::Decimal(1)) || asText == QLatin1String("9"))
        return QStringLiteral("F");
    return GetRoomClassId(roomId);
}

rules::PatientPricing rules::patientPricing(const QString &admissionId, const QString &patientType,
                                            const QString &roomId, bool hmoRate, bool internationalRate)
{
    PatientPricing p;
    p.rateClass = GetPatientRateClass(admissionId, patientType, roomId);
    // An HMO member is priced at the HMO's rates, a special patient too.
    if (hmoRate && IsHmoPatient(admissionId))
        p.rateClass = QStringLiteral("H");
    p.international = internationalRate && IsInternationalPatient(admissionId);
    p.visit = admissionId.trimmed().endsWith(QLatin1Char('B'));
    return p;
}

rules::PatientPricing rules::patientPricing(const QString &admissionId, const QString &patientType,
                                            const QString &roomId)
{
    return patientPricing(admissionId, patientType, roomId, gParameters.EnableHMORate(),
                          gParameters.AllowInternationalRate());
}

rules::PatientPricing rules::walkInPricing()
{
    PatientPricing p;
    p.rateClass = QStringLiteral("A");
    p.visit = true;
    return p;
}

db::Decimal rules::PatientPricing::price(const db::Decimal &classPrice) const
{
    return international ? classPrice * *db::Decimal::parse(QStringLiteral("1.1")) : classPrice;
}

namespace {

std::optional<db::Decimal> aboveZero(const std::optional<db::Decimal> &d)
{
    if (!d || *d <= db::Decimal())
        return std::nullopt;
    return d;
}

bool isClassLetter(const QString &c, char last)
{
    return c.size() == 1 && c[0] >= u'A' && c[0] <= QChar::fromLatin1(last);
}

} // namespace

std::optional<db::Decimal> rules::PatientPricing::classRate(const clsCodeSearch::clsListingRecord &record) const
{
    if (!isClassLetter(rateClass, 'H'))
        return std::nullopt;
    const QString text = record.field(QStringLiteral("Rate") + rateClass).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return aboveZero(record.Rate(rateClass));
}

std::optional<db::Decimal> rules::PatientPricing::servicePrice(const clsCodeSearch::clsListingRecord &record,
                                                               const std::optional<db::Decimal> &icuRate) const
{
    const std::optional<db::Decimal> base = icuRate ? aboveZero(icuRate) : classRate(record);
    if (!base)
        return std::nullopt;
    return price(*base);
}

std::optional<db::Decimal> rules::PatientPricing::itemPrice(const components::DrugItem &item) const
{
    return aboveZero(visit ? item.Invent.SellingPriceOut : item.Invent.SellingPriceIn);
}

QString rules::missingRateMessage()
{
    return QStringLiteral("Record(s) indicate that the amount of the item is zero(0). \r\n"
                          "Please contact EDP for further assistance.");
}

QString GetRoomClassId(const QString &roomId)
{
    return firstText(shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_RoomClassification"),
                                                       {roomId.trimmed()}),
                     QStringLiteral("RoomClassID"));
}

db::Decimal GetDoctorRate(const QString &doctorCode, const QString &rateClass)
{
    return firstNumber(shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Doctors_Rate"),
                                                         {doctorCode.trimmed(), rateClass.trimmed()}),
                       QStringLiteral("Amount"));
}

bool HasDoctorFees(const QString &doctorCode)
{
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
    if (rs.eof())
        return false;
    const QString location = rs.text(QStringLiteral("LocationID"));
    gRevenueLocationId = location;
    return !location.isEmpty();
}

QString GetInventoryType(const QString &locationId)
{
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
        return !shell::connection()
                    .open(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoRevenueCode "
                                         "WHERE RevenueID = ? AND StockCardRevenueID = 'PH'"),
                          {revenueCode})
                    .isEmpty();
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    }
    return false;
}
