#include "rules/RateLookups.h"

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

rules::ExamPricing rules::examPricing(const QString &admissionId, const QString &patientType, const QString &roomId)
{
    ExamPricing p;
    p.rateClass = GetPatientRateClass(admissionId, patientType, roomId);
    // A special patient keeps his class whatever pays for him.
    if (p.rateClass != QLatin1String("F") && gParameters.EnableHMORate() && IsHmoPatient(admissionId))
        p.rateClass = QStringLiteral("H");
    p.international = gParameters.AllowInternationalRate() && IsInternationalPatient(admissionId);
    return p;
}

db::Decimal rules::ExamPricing::price(const db::Decimal &classPrice) const
{
    return international ? classPrice * *db::Decimal::parse(QStringLiteral("1.1")) : classPrice;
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
