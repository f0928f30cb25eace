#pragma once

#include "discharge/caserate/CaseRateOrder.h"

#include <QString>
#include <functional>
#include <optional>

// What stops a case-rate discharge order from being saved or sent, judged
// from the order as entered and the ward's switches, apart from the window.
namespace discharge {

// The ward's switches the checks read.
struct CaseRateCheckSettings {
    bool requireFinalDiagnosis = false; // the final diagnosis must be entered
    bool requireCaseRateTag = false;    // a diagnosis with a case rate must be tagged first case rate
    bool requireFees = false;           // the professional fees must be entered
    bool multipleDoctors = false;       // several doctors per case rate ("Doctors" in the texts)
};

// A refusal, worded for the nurse.
struct CaseRateRefusal {
    QString text;
    // Shown in the window's own message dialog, or else in a message box.
    bool customMessage = true;
    // The typed box the nurse is put back in.
    enum class Focus { None, TypedDiagnosis, TypedFees } focus = Focus::None;
};

// The first refusal of a save (send false) or send, or none. The first ICD
// code of the grid is checked with `isValidIcd` (a database look-up in the
// window).
std::optional<CaseRateRefusal> refusalOf(const CaseRateOrderValue &order, const CaseRateCheckSettings &settings,
                                         bool send, const std::function<bool(const QString &)> &isValidIcd);

} // namespace discharge
