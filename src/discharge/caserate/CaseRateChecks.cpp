/*
 * Decides whether a discharge order may go ahead and words the reason when it may not. The checks
 * run in a fixed order, code validity, diagnosis, tag, then fees, and the first that fails is
 * returned, so the nurse sees one message at a time. It reads the order value and the switches and
 * changes neither.
 */
#include "discharge/caserate/CaseRateChecks.h"

#include "platform/text/OldForms.h"

namespace discharge {

namespace {

CaseRateRefusal custom(const QString &text, CaseRateRefusal::Focus focus = CaseRateRefusal::Focus::None)
{
    return {text, true, focus};
}

QString missingDiagnosis()
{
    return QStringLiteral("Patient's final diagnosis must be entered before sending discharge order.");
}

QString missingFees()
{
    return QStringLiteral("Professional fees must be entered before sending discharge order.");
}

} // namespace

std::optional<CaseRateRefusal> refusalOf(const CaseRateOrderValue &order, const CaseRateCheckSettings &settings,
                                         bool send, const std::function<bool(const QString &)> &isValidIcd)
{
    // noFirst starts true and falls once a line tagged first case rate is met. An order in the
    // typed layout skips this block and leaves the three flags unused.
    bool hasDx = false, noFirst = true, hasCaseRate = false;
    if (order.diagnosisLayout) {
        for (const DiagnosisLine &l : order.diagnoses) {
            if (l.icd.isEmpty())
                continue;
            // A save tells it in a message box, a send in the window's own
            // dialog.
            if (!isValidIcd(l.icd))
                return CaseRateRefusal{l.icd + QStringLiteral(" is an invalid ICD. Please double-check the code."), send};
            // The search ends at the first line with a code, so a diagnosis counts as entered as
            // soon as that code is valid. This runs even when the final diagnosis is not required.
            hasDx = true;
            break;
        }
        // A separate pass, because the loop above stops early and a tag or case rate may stand on
        // a later line. The comparison ignores case, as the grid writes the same words as "No case
        // rate.".
        for (const DiagnosisLine &l : order.diagnoses) {
            noFirst = noFirst && l.tag != CaseTag::First;
            hasCaseRate = hasCaseRate ||
                          (!l.caseRate.isEmpty() && l.caseRate.compare(QStringLiteral("No Case Rate."), Qt::CaseInsensitive) != 0);
        }
    }
    if (settings.requireFinalDiagnosis) {
        if (order.diagnosisLayout) {
            if (!hasDx)
                return custom(missingDiagnosis());
            if (settings.requireCaseRateTag && hasCaseRate && noFirst)
                return CaseRateRefusal{QStringLiteral("Please tag PHIC First Case Rate."), false};
        } else if (order.typedDiagnosis.trimmed().isEmpty()) {
            return custom(missingDiagnosis(), CaseRateRefusal::Focus::TypedDiagnosis);
        }
    }
    if (settings.requireFees) {
        if (order.feeLayout) {
            const qint64 t1 = totalPF(order.caseRate1Doctors);
            const qint64 t2 = totalPF(order.caseRate2Doctors);
            const qint64 t3 = totalPF(order.otherDoctors);
            const QString plural = settings.multipleDoctors ? QStringLiteral("Doctors") : QStringLiteral("Doctor");
            // Words the shortfall with the grouped minimum, for example "must not be less than
            // 5,000.".
            const auto least = [&](int caseRate, qint64 v) {
                return custom(QStringLiteral("The total amount for 'Case Rate %1 %2' must not be less than ").arg(caseRate).arg(plural) +
                              text::formatNumber(db::Decimal(static_cast<long long>(v)), QStringLiteral("#,###")) +
                              QLatin1Char('.'));
            };
            if (t1 + t2 + t3 == 0)
                return custom(missingFees());
            // Each case rate is held to its own minimum. With a minimum of 5,000, doctors of case
            // rate 1 at 4,000 and others at 2,000, the sum of 6,000 passes the check above, but
            // 4,000 is refused here.
            if (t1 < order.caseRate1PF)
                return least(1, order.caseRate1PF);
            if (t2 < order.caseRate2PF)
                return least(2, order.caseRate2PF);
        } else if (order.typedFees.trimmed().isEmpty()) {
            return custom(missingFees(), CaseRateRefusal::Focus::TypedFees);
        }
    }
    return std::nullopt;
}

} // namespace discharge
