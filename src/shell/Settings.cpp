#include "shell/Settings.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/ClockReading.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "shell/Session.h"
#include "shell/clsParameters.h"

#include <limits>
#include <optional>

namespace {

bool isNull(const db::Recordset &rs, int col)
{
    return col < 0 || rs.isNull(col);
}

// A flag: a true bit or a non-zero number is True, the text True or False
// counts as written; anything else converts to nothing.
std::optional<bool> toFlag(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        const auto d = db::Decimal::parse(t);
        if (!d)
            return std::nullopt;
        return !d->isZero();
    }
    if (v.typeId() == QMetaType::QDateTime)
        return std::nullopt;
    return !db::Recordset::valueToDecimal(v).isZero();
}

std::optional<db::Decimal> toNumber(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return db::Decimal::parse(v.toString());
    if (v.typeId() == QMetaType::QDateTime)
        return std::nullopt;
    return db::Recordset::valueToDecimal(v);
}

class RowReader {
public:
    explicit RowReader(const db::Recordset &rs) : m_rs(rs) {}

    void flag(const char *column, bool &target) const
    {
        const int c = m_rs.columnIndex(QLatin1String(column));
        if (isNull(m_rs, c))
            return;
        if (const auto f = toFlag(m_rs.value(c)))
            target = *f;
    }
    void text(const char *column, QString &target) const
    {
        const int c = m_rs.columnIndex(QLatin1String(column));
        if (!isNull(m_rs, c))
            target = m_rs.text(c);
    }
    void int16(const char *column, qint16 &target) const
    {
        const int c = m_rs.columnIndex(QLatin1String(column));
        if (isNull(m_rs, c))
            return;
        const auto n = toNumber(m_rs.value(c));
        if (!n)
            return;
        const std::int64_t whole = n->round(0).toInteger();
        if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
            return;
        target = qint16(whole);
    }
    void decimal(const char *column, db::Decimal &target) const
    {
        const int c = m_rs.columnIndex(QLatin1String(column));
        if (isNull(m_rs, c))
            return;
        if (const auto n = toNumber(m_rs.value(c)))
            target = *n;
    }
    void dateTime(const char *column, QDateTime &target) const
    {
        const int c = m_rs.columnIndex(QLatin1String(column));
        if (isNull(m_rs, c))
            return;
        const QDateTime dt = m_rs.dateTime(c);
        if (dt.isValid()) {
            target = dt;
            return;
        }
        // A bare time of day ("17:00:00") is how the cut-off is often kept.
        const QTime t = QTime::fromString(m_rs.text(c).trimmed(), QStringLiteral("H:mm:ss"));
        if (t.isValid())
            target = db::clockReading(QDate(1899, 12, 30), t);
    }

private:
    const db::Recordset &m_rs;
};

} // namespace

void WardSettings::clearForLoad()
{
    const bool byGeneric = isByGeneric;
    WardSettings cleared;
    // Keep what a load does not reset.
    cleared.hospitalName = hospitalName;
    cleared.hospitalAddress = hospitalAddress;
    cleared.isByGeneric = byGeneric;
    cleared.mtsServerName = mtsServerName;
    cleared.hospitalPhone = hospitalPhone;
    cleared.clientName = clientName;
    cleared.cutoffClearanceTime = cutoffClearanceTime;
    cleared.cashStatRate = cashStatRate;
    cleared.nwxAutoRemarks = nwxAutoRemarks;
    *this = cleared;
}

void WardSettings::readFrom(db::Connection &conn)
{
    db::Recordset h = conn.open(QStringLiteral("Select * from PATIENT_DATA..tbHospitalInfo"));
    if (!h.eof()) {
        const RowReader r(h);
        r.text("Company", hospitalName);
        r.text("Address1", hospitalAddress);
        r.flag("Bygeneric", isByGeneric);
        r.text("MTSServerName", mtsServerName);
        r.flag("IsNursePrint", isNursePrint);
        r.text("PhoneNum", hospitalPhone);
        r.text("clientname", clientName);
        r.flag("IsLBDirectCharging", isLBDirectCharging);
        r.flag("IsXRDirectCharging", isXRDirectCharging);
        r.flag("IsUSDirectCharging", isUSDirectCharging);
        r.flag("IsCTDirectCharging", isCTDirectCharging);
        r.flag("IsHSDirectCharging", isHSDirectCharging);
        r.flag("IsShowAmount", isShowAmount);
        r.flag("IsPrintChargeSlip", isPrintChargeSlip);
        r.flag("IsCutoffClearance", isCutoffClearance);
        r.dateTime("CutoffClearanceTime", cutoffClearanceTime);
        r.flag("IsValidateRoomTransfer", isValidateRoomTransfer);
        r.flag("IsAllowRoomTransferWithPendingRequest", isAllowRoomTransferWithPendingRequest);
        r.flag("IsAllowNWXPostChargesIfCashBasis", isAllowNWXPostChargesIfCashBasis);
        r.flag("IsAllowSupervisorCodeForCancellationOfCharges", isAllowSupervisorCodeForCancellationOfCharges);
        r.flag("IsAllowPostReturnMedicinesInNWX", isAllowPostReturnMedicinesInNWX);
        r.flag("IsAllowClinicalAssessmentWithoutValidation", isAllowClinicalAssessmentWithoutValidation);
        r.flag("IsAllowEntryOfReasonForCancellation", isAllowEntryOfReasonForCancellation);
        r.flag("IsAllowByPassClinicalDepartmentCashBasis", isAllowByPassClinicalDepartmentCashBasis);
        r.int16("PSIOxygenComputationType", psiOxygenComputationType);
        r.flag("isStat", isStat);
        r.decimal("CashStatRate", cashStatRate);
        r.flag("AllowZeroOnHand", allowZeroOnHand);
        r.flag("isListCost", isListCost);
        r.flag("MultipleDxNurseCaseRate", multipleDxNurseCaseRate);
        r.flag("UseICDNurseDischarge", useICDNurseDischarge);
        r.flag("isClearFinalDiag", isClearFinalDiag);
        r.flag("RequireCaseRateTag", requireCaseRateTag);
        r.flag("RequireNurseMedicalFee", requireNurseMedicalFee);
        r.flag("IsAutoSavingOfDischargeOrderDateTime", isAutoSavingOfDischargeOrderDateTime);
        r.flag("EnableSaveButtonDischargeOrder", enableSaveButtonDischargeOrder);
        r.flag("IsAllowBillingCheckListEntry", isAllowBillingCheckListEntry);
        r.flag("NurseNoPreprinted", nurseNoPreprinted);
        r.flag("PHQtyBaseFrequency", phQtyBaseFrequency);
        r.flag("isCompanyPrice", isCompanyPrice);
        r.flag("HighAlert", highAlert);
        r.flag("blnRequireRadioReason", requireRadioReason);
        r.flag("AutoBillingDate", autoBillingDate);
        r.flag("IsAllowNurseToDischarge", isAllowNurseToDischarge);
    }
    db::Recordset n = conn.open(QStringLiteral("Select * from STATION..tbNursing_Settings"));
    if (!n.eof()) {
        const RowReader r(n);
        r.flag("DOrderCaseRate", dOrderCaseRate);
        r.flag("ShowPrecautions", showPrecautions);
        r.flag("AdmMedsAdvQty", admMedsAdvQty);
        r.flag("AppendDrugDescCharge", appendDrugDescCharge);
        r.flag("NoRequestingAfterFinalNotice", noRequestingAfterFinalNotice);
        r.flag("ValidateUnusedMedClearance", validateUnusedMedClearance);
        r.flag("PrintPHCSRequest", printPHCSRequest);
        r.flag("NWXClinicalDFSTAT", nwxClinicalDFSTAT);
        r.text("NWXAutoRemarks", nwxAutoRemarks);
        r.int16("AssessmentMaxItems", assessmentMaxItems);
        r.flag("PHICOneDay", phicOneDay);
        r.flag("NurseResultDispositionOnly", nurseResultDispositionOnly);
    }
}

void LoadSettingsFrom(db::Connection &conn)
{
    WardSettings next = gSettings;
    next.clearForLoad();
    next.readFrom(conn);
    clsParameters switches;
    switches.LoadParameters(conn);
    // Only a complete load replaces what is in force.
    gSettings = next;
    gParameters = switches;
}

bool LoadSettings(bool quiet)
{
    try {
        LoadSettingsFrom(shell::connection());
        return true;
    } catch (const db::DbError &e) {
        app::programLog(QStringLiteral("The settings could not be loaded; the previous ones stay in force: ") + e.description());
        if (!quiet)
            ShowErrorMessage(e);
        return false;
    }
}

void shell::resetSettings()
{
    gSettings = WardSettings();
    gParameters = clsParameters();
}
