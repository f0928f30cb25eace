#pragma once

#include "platform/ui/MessageBox.h"

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace db {
class Connection;
}

// The conditions a kind of save is allowed on, written once per kind: a list
// of rows, each a check on a connection and the words its window refuses
// with. The window asks its list before its question and sign-in boxes, as a
// hint; the save asks the same list again on its own connection once it holds
// the admission, and refuses with the same words when a row no longer holds
// (another desktop's discharge, billing or request landed in between). So a
// save cannot check one set in its window and another when it writes.
namespace rules {

// Whom a list is asked about.
struct GateSubject {
    QString admissionId;
    QString patientName;  // as the chart shows it, for the texts that name the patient
    QString department;   // the department whose clearance closes the kind
};

// A refusal, as the window shows it.
struct GateRefusal {
    QString text;
    QString title;
    ui::Icon icon = ui::Icon::Information;
};

// When the window asks a row: as it opens, when the save is pressed (before
// anything else), or just before the sign-in box; Shown: the window reads
// the row from a list it has just reloaded by the same rule (the chart's
// pending requests); Saving: the window does not ask it, the save does
// after the sign-in. The save asks every row.
enum class GateStage { Shown, Opening, Pressed, BeforeSignIn, Saving };

// The name of a row a window reads from a list of its own (a Shown row), so
// that the window tells that row's words and no other's.
enum class GateRow { Unnamed, PendingRequest };

struct SaveGate {
    // True when the save must be refused.
    std::function<bool(db::Connection &, const GateSubject &)> refuses;
    std::function<GateRefusal(const GateSubject &)> words;
    GateStage stage = GateStage::Pressed;
    GateRow row = GateRow::Unnamed;
};
using SaveGates = std::vector<SaveGate>;

// The first row of the list that refuses, in the list's order; with a stage,
// only the rows its window asks then. Database errors reach the caller.
std::optional<GateRefusal> firstRefusal(db::Connection &conn, const SaveGates &gates, const GateSubject &subject);
std::optional<GateRefusal> firstRefusal(db::Connection &conn, const SaveGates &gates, const GateSubject &subject,
                                        GateStage stage);

// Shows a refusal (OK button only).
void tell(const GateRefusal &refusal);

// The window's hint: the rows of the stage asked, the first refusal shown.
// False when the window stops there.
bool passes(db::Connection &conn, const SaveGates &gates, const GateSubject &subject,
            GateStage stage = GateStage::Pressed);

// The window's hint for the Shown row it names: when the list the window has
// just reloaded shows what that row refuses on, the row's words are shown.
// A list without that row (its setting allows it) lets the window through.
// False when the window stops there.
bool passesShown(const SaveGates &gates, GateRow row, const GateSubject &subject, bool listShowsIt);

// A save found, under its hold, that a condition of its kind no longer
// holds; nothing was written. The window shows refusal() as it is.
class SaveRefused : public std::runtime_error {
public:
    explicit SaveRefused(GateRefusal refusal) : std::runtime_error("save refused"), m_refusal(std::move(refusal)) {}
    const GateRefusal &refusal() const { return m_refusal; }

private:
    GateRefusal m_refusal;
};

// The save's own asking, inside its held transaction: every row, in order;
// throws SaveRefused at the first that refuses.
void checkAgain(db::Connection &conn, const SaveGates &gates, const GateSubject &subject);

// The words of a closed account, as IsAccountClosed shows them.
GateRefusal accountClosedRefusal();

// The checks the lists are made of that are not account checks.
// Whether a request of the admission is pending (the one rule of a pending
// request, requests::pendingRequestCondition).
bool hasPendingRequest(db::Connection &conn, const QString &admissionId);
// Whether the admission has remote-control charges not yet credited.
bool hasRemoteControlCharges(db::Connection &conn, const QString &admissionId);
// Whether the admission has unpaid cash-assessment lines in the department.
bool hasUnpaidAssessments(db::Connection &conn, const QString &admissionId, const QString &deptCode);
// Whether an oxygen tank is still open at the admission's bedside.
bool hasOpenOxygenTank(db::Connection &conn, const QString &admissionId);

// The lists, one per kind of save.

// Post Charges: the account open, the ward (department) not clearing the
// patient.
SaveGates chargeGates();
// The revocation of a posted charge from Post Charges: the account open.
// (Receivable Update revokes on discharged accounts on purpose and has its
// own check of the invoice.)
SaveGates chargeRevocationGates();
// The return of medicines and supplies: the account open.
SaveGates returnGates();
// Send Requests' exam orders: the account open; with the setting, no final
// discharge order on record.
SaveGates examOrderGates(bool noRequestingAfterFinalNotice);
// A pharmacy (department "PH") or central-supply ("CS") request: the
// account open, the department not clearing the patient, and, with the
// setting, no final discharge order on record.
SaveGates requestGates(bool noRequestingAfterFinalNotice);

// "Save New Room": the account open; unless the setting allows them, no
// pending request (the window reads it from the chart's reloaded list);
// with the open-tank setting, no oxygen tank open (asked by the save only).
SaveGates roomTransferGates(bool allowPendingRequest, bool refuseOpenTank);

// "Save Discharge" of the transfer window's discharge tab, in this order:
// the discharge order sent and processed by billing, the discharge date
// the window holds valid (the caller's verdict: it is the window's own
// value), and no request pending as the hospital's list of them
// (STATION..List_PendingRequest) has it. Asked when the save is pressed and
// again under the hold.
SaveGates dischargeTabGates(bool dischargeDateValid);

// The two discharge order windows and what their send is allowed on.
enum class DischargeOrderWindow { Plain, CaseRate };
struct DischargeOrderSettings {
    DischargeOrderWindow window = DischargeOrderWindow::Plain;
    QString noUnpaidAssessmentsIn;  // the department; empty: not checked
    bool noOpenTank = false;        // AllowOpenCloseTank
};
// The final discharge order sent to billing: no pending request (as the
// chart's reloaded pending list shows them) and no remote-control charge
// (asked as the chart opens the window), no unpaid assessment (when
// pressed) and no open tank (before the sign-in).
SaveGates dischargeOrderGates(const DischargeOrderSettings &settings);

} // namespace rules
