/*
 * Fills the switch holder from the rows of STATION..tbNurseSetup. LoadParameters runs the query,
 * prepares a separate object with resetToDefaults, hands it each row's Field and value through
 * apply, and copies it over the live object at the end. apply looks the key up in two tables that
 * pair keys with members, flags before texts, and treats the one numeric switch on its own through
 * toLong. A bad number comes back as a NotANumber exception, which ends the row loop but still
 * lets the copy happen.
 */
#include "shell/clsParameters.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/Connection.h"

#include <limits>
#include <optional>

namespace {

// Whole 32-bit number of a text as the old conversion made it: rounds a
// fraction half to even; nothing for a text that is no number or too big.
std::optional<qint32> toLong(const QString &text)
{
    const auto d = db::Decimal::parse(text);
    if (!d)
        return std::nullopt;
    // units() counts in steps of 1/kFactor, so division and remainder split the value into whole
    // part and fraction. Both truncate toward zero and the fraction keeps the sign: -2.5 gives
    // whole -2 and a fraction of minus one half.
    const std::int64_t units = d->units();
    std::int64_t whole = units / db::Decimal::kFactor;
    const std::int64_t frac = units % db::Decimal::kFactor;
    const std::int64_t half = db::Decimal::kFactor / 2;
    // At exactly one half only an odd whole part moves, away from zero: 2.5 stays 2, 3.5 becomes
    // 4, -3.5 becomes -4. The test is != 0 because a negative odd number leaves -1, not 1.
    if (frac > half || (frac == half && (whole % 2) != 0))
        ++whole;
    else if (frac < -half || (frac == -half && (whole % 2) != 0))
        --whole;
    // Checked after rounding, because rounding itself can pass the limit: 2147483647.5 has an odd
    // whole part and would become 2147483648.
    if (whole > std::numeric_limits<qint32>::max() || whole < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return qint32(whole);
}

// Carries the refused text from apply to the log line in LoadParameters. It has no base class, so
// a handler for std::exception does not catch it.
struct NotANumber {
    QString value;
};

} // namespace

// The fresh object brings the header's member initialisers, so a switch needs a line here only
// when its default after a load differs from its initialiser. The assignment must come first, or
// it would wipe the values set below it.
void clsParameters::resetToDefaults()
{
    *this = clsParameters();
    m_portableAmount = 100;
    // The text of a false Boolean: slip numbering under FifteenCSlipFormat
    // uses it as its pattern when no row gives one.
    m_birCSlipFormat = QStringLiteral("False");
}

void clsParameters::apply(const QString &field, const QString &value)
{
    struct Flag {
        const char *key;
        bool clsParameters::*member;
    };
    // A new on/off switch needs its key here beside its member; a key found in no table and not
    // handled below is ignored without a log entry.
    static const Flag flags[] = {
        {"NWXShowNewPatients", &clsParameters::m_showNewPatients},
        {"NWXAllowInternationalRate", &clsParameters::m_allowInternationalRate},
        {"NWXShowFluidIO", &clsParameters::m_showFluidIO},
        {"NurseHas3rd4thDxFields", &clsParameters::m_has3rd4thDxFields},
        {"NWXshowUserLogs", &clsParameters::m_showUserLogs},
        {"NurseShowDietCounsel", &clsParameters::m_showDietCounsel},
        {"FifteenCSlipFormat", &clsParameters::m_fifteenCSlipFormat},
        {"DcrOrderValidateCF4", &clsParameters::m_dcrOrderValidateCF4},
        {"NWXPrintCF4", &clsParameters::m_nursePrintCF4},
        {"NWXShowCF4", &clsParameters::m_showCF4},
        {"AskForHAMADetails", &clsParameters::m_askForHAMADetails},
        {"AskForReasonTransfer", &clsParameters::m_askForReasonTransfer},
        {"NoPNFByPass", &clsParameters::m_noPNFByPass},
        {"CheckPNF", &clsParameters::m_checkPNF},
        {"NWXAllowOpenCloseTank", &clsParameters::m_allowOpenCloseTank},
        {"HideServerIP", &clsParameters::m_hideServerIP},
        {"PipeOXNoInitialCharge", &clsParameters::m_pipeOXNoInitialCharge},
        {"ChkUnpaidAssessDOrder", &clsParameters::m_chkUnpaidAssessDOrder},
        {"EnableNWXHMORate", &clsParameters::m_enableHMORate},
        {"DisableRoomTransferNotice", &clsParameters::m_disableRoomTransferNotice},
        {"NurseHideCSPHRequestAmt", &clsParameters::m_hideCSPHRequestAmt},
        {"NWXUseICURatePostCharge", &clsParameters::m_useICURatePostCharge},
        {"UseICURatesClinical", &clsParameters::m_useICURatesClinical},
        {"ClinAssessRequireDx", &clsParameters::m_clinAssessRequireDx},
        {"HidePackageItemPrice", &clsParameters::m_hidePackageItemPrice},
        {"OnlyShowPackageCSlip", &clsParameters::m_onlyShowPackageCSlip},
        {"DontMixPackages", &clsParameters::m_dontMixPackages},
        {"NoDirectReturnSupplies", &clsParameters::m_noDirectReturnSupplies},
        {"NoPackageItemExclude", &clsParameters::m_noPackageItemExclude},
        {"DisablePackageIfNotTagged", &clsParameters::m_disablePackageIfNotTagged},
        {"DisableAutoUCaseHBPS", &clsParameters::m_disableAutoUCaseHBPS},
        {"InventoryRoomClassRate", &clsParameters::m_inventoryRoomClassRate},
        {"NWXShowDosagePostMedicines", &clsParameters::m_showDosagePostMedicines},
        {"NWXERFeeOnDischarge", &clsParameters::m_erFeeOnDischarge},
        {"FreeTypingPT", &clsParameters::m_freeTypingPT},
        {"NurseClinicalAssessmentGetPF", &clsParameters::m_nurseClinicalAssessmentGetPF},
        {"ReqDoctorAssessment", &clsParameters::m_reqDoctorAssessment},
    };
    struct Text {
        const char *key;
        QString clsParameters::*member;
    };
    static const Text texts[] = {
        {"BirCSlipFormat", &clsParameters::m_birCSlipFormat},
        {"CSlipFormat", &clsParameters::m_newCSlipFormat},
        {"CF4RequireStart", &clsParameters::m_requireCF4Start},
        {"TestServerIP", &clsParameters::m_testServer},
        {"LiveServerIP", &clsParameters::m_liveServer},
        {"NWXOXTankItemCode", &clsParameters::m_oxTankItemCode},
    };
    for (const Flag &f : flags) {
        if (field == QLatin1String(f.key)) {
            // Only an exact "1" turns a flag on; nothing turns it off again
            // within one load, so the order of rows does not matter.
            if (value == QLatin1String("1"))
                this->*f.member = true;
            return;
        }
    }
    for (const Text &t : texts) {
        if (field == QLatin1String(t.key)) {
            // An empty value leaves the default or an earlier row's text in place; of two filled
            // rows for one key, the later one wins.
            if (!value.isEmpty())
                this->*t.member = value;
            return;
        }
    }
    // An empty amount is skipped before the conversion, so it does not end the load as "abc" does.
    // A value of "12.5" is stored as 12.
    if (field == QLatin1String("RadioPortableAmount") && !value.isEmpty()) {
        const auto n = toLong(value);
        if (!n)
            throw NotANumber{value};
        m_portableAmount = *n;
    }
}

void clsParameters::LoadParameters(db::Connection &conn)
{
    db::Recordset rs = conn.open(QStringLiteral("select * from STATION..tbNurseSetup where status = '1'"));
    // Rows go into this separate object, so a database error leaves the current switches
    // untouched. With the rows NWXShowCF4 = 1, RadioPortableAmount = abc, CheckPNF = 1 in that
    // order, the result has ShowCF4 on, the amount at 100 and CheckPNF off.
    clsParameters next;
    next.resetToDefaults();
    try {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            next.apply(rs.text(QStringLiteral("Field")), rs.text(QStringLiteral("value")));
    } catch (const NotANumber &e) {
        app::programLog(QStringLiteral("Setup switch RadioPortableAmount is not a number (%1); the switches after it were not read.")
                            .arg(e.value));
    }
    *this = next;
}
