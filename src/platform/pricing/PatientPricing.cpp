#include "platform/pricing/PatientPricing.h"

#include "platform/db/Connection.h"
#include "platform/stays/StayNumber.h"

namespace pricing {

namespace {

std::optional<db::Decimal> aboveZero(const std::optional<db::Decimal> &d)
{
    if (!d || *d <= db::Decimal())
        return std::nullopt;
    return d;
}

bool isClassLetter(const QString &c)
{
    return c.size() == 1 && c[0] >= u'A' && c[0] <= u'H';
}

} // namespace

QString roomClass(db::Connection &conn, const QString &roomId)
{
    const db::Recordset rs =
        conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_RoomClassification"), {roomId.trimmed()});
    return rs.eof() ? QString() : rs.text(QStringLiteral("RoomClassID"));
}

QString rateClass(db::Connection &conn, const QString &admissionId, const QString &patientType, const QString &roomId)
{
    const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_PatientType"),
                                                {admissionId.trimmed(), patientType.trimmed()});
    if (rs.eof())
        return QStringLiteral("A");
    const QVariant isSpecial = rs.value(QStringLiteral("isSpecial"));
    if (!isSpecial.isValid() || isSpecial.isNull())
        return roomClass(conn, roomId);
    const QString asText = db::Recordset::valueToText(isSpecial);
    const std::optional<db::Decimal> asNumber = db::Decimal::parse(asText);
    if (asNumber && *asNumber == db::Decimal(0))
        // Only the procedure's argument was trimmed: "O " is not "O".
        return patientType == QLatin1String("O") ? QStringLiteral("A") : roomClass(conn, roomId);
    if ((asNumber && *asNumber == db::Decimal(1)) || asText == QLatin1String("9"))
        return QStringLiteral("F");
    return roomClass(conn, roomId);
}

bool isHmoMember(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs =
        conn.callProcedure(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), {admissionId.trimmed()});
    return !rs.eof() && rs.text(QStringLiteral("Class")) == QLatin1String("P");
}

bool isInternational(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..CheckIfInternational"), {admissionId});
    return !rs.eof() && rs.text(QStringLiteral("isInternational")) == QLatin1String("Y");
}

Rule Rule::forItems(const QString &admissionId)
{
    Rule r;
    r.visit = stays::isVisitNumber(admissionId);
    return r;
}

Rule Rule::of(const QString &admissionId, const QString &rateClass, bool hmoMember, bool international)
{
    Rule r;
    // An HMO member is priced at the HMO's rates, a special patient too.
    r.rateClass = hmoMember ? QStringLiteral("H") : rateClass;
    r.international = international;
    r.visit = stays::isVisitNumber(admissionId);
    return r;
}

db::Decimal Rule::price(const db::Decimal &classPrice) const
{
    return international ? classPrice * *db::Decimal::parse(QStringLiteral("1.1")) : classPrice;
}

std::optional<db::Decimal> Rule::classRate(const std::function<QString(const QString &column)> &rateText) const
{
    if (!isClassLetter(rateClass))
        return std::nullopt;
    const QString text = rateText(QStringLiteral("Rate") + rateClass);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return aboveZero(db::Recordset::valueToDecimal(text));
}

std::optional<db::Decimal> Rule::servicePrice(const std::function<QString(const QString &column)> &rateText,
                                              const std::optional<db::Decimal> &icuRate) const
{
    const std::optional<db::Decimal> base = icuRate ? aboveZero(icuRate) : classRate(rateText);
    if (!base)
        return std::nullopt;
    return price(*base);
}

db::Decimal Rule::sellingPrice(const db::Decimal &inPatientPrice, const db::Decimal &outPatientPrice) const
{
    return visit ? outPatientPrice : inPatientPrice;
}

std::optional<db::Decimal> Rule::itemPrice(const db::Decimal &inPatientPrice, const db::Decimal &outPatientPrice) const
{
    return aboveZero(sellingPrice(inPatientPrice, outPatientPrice));
}

Rule patientRule(db::Connection &conn, const QString &admissionId, const QString &patientType, const QString &roomId,
                 bool hmoRate, bool internationalRate)
{
    return Rule::of(admissionId, rateClass(conn, admissionId, patientType, roomId),
                    hmoRate && isHmoMember(conn, admissionId), internationalRate && isInternational(conn, admissionId));
}

} // namespace pricing
