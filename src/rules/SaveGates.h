#pragma once

#include "platform/db/Decimal.h"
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
//
// A check the window makes of each line while it is typed (the stock, the
// repeat of a posting, the open tank, the medicines not yet given) is a
// line row of the same list: the window asks it of the line at its own step
// and of every line when the save is pressed, and the save asks it again of
// every line under its hold. The line entries ask these conditions only
// through their kind's list, so a condition the save does not ask again
// cannot be checked by its window either.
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

// One line of a save as the line rows ask about it.
struct GateLine {
    int row = -1;             // the window's grid row; -1: none
    QString dept;             // the department, or the request's section
    QString code;
    QString description;      // named by the refusals
    QString location;         // the stock location; empty: the line takes no stock
    db::Decimal quantity;
    // What the window's repeat question stood on for this line: the mark of
    // the posting of the item today that the nurse chose to repeat, or
    // nothingSeen() when the window asked and nothing was posted. Empty: the
    // window never asked (a line no window entered), and there is no answer
    // to hold the line to.
    QString repeatSeen;
    static QString nothingSeen() { return QStringLiteral("-"); }
};
using GateLines = std::vector<GateLine>;

// What a line row guards, so that a line entry asks it at its own step.
enum class LineCondition {
    Any,
    InStock,
    EnoughStock,
    NotPostedToday,
    NoOpenTank,
    MedicinesGiven,
    NotRequestedPending,
    NotProcessedToday
};

// What a line row found against a line.
struct LineFinding {
    GateRefusal refusal;
    // Not empty: the window asks this instead of refusing; Yes lets the line
    // go with `mark` noted as seen (GateLine::repeatSeen). The save cannot
    // ask under its hold: it refuses with `refusal`, and the nurse saves
    // again to be asked.
    QString question;
    QString questionTitle = QStringLiteral("Confirmation");
    QString mark;
};

struct SaveGate {
    using Refuses = std::function<bool(db::Connection &, const GateSubject &)>;
    using Words = std::function<GateRefusal(const GateSubject &)>;
    using FindsOnLine = std::function<std::optional<LineFinding>(db::Connection &, const GateSubject &, const GateLine &)>;

    SaveGate() = default;
    SaveGate(Refuses r, Words w, GateStage s = GateStage::Pressed, GateRow named = GateRow::Unnamed)
        : refuses(std::move(r)), words(std::move(w)), stage(s), row(named)
    {
    }
    // A line row: what it guards and what it finds against one line.
    static SaveGate onLine(LineCondition guards, FindsOnLine finds)
    {
        SaveGate gate;
        gate.guards = guards;
        gate.findsOnLine = std::move(finds);
        return gate;
    }

    // True when the save must be refused.
    Refuses refuses;
    Words words;
    GateStage stage = GateStage::Pressed;
    GateRow row = GateRow::Unnamed;
    // A line row (refuses and words are then unset).
    LineCondition guards = LineCondition::Any;
    FindsOnLine findsOnLine;

    bool isLineRow() const { return bool(findsOnLine); }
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
// The same for a list with one named Shown row: that row's words.
bool passesShown(const SaveGates &gates, const GateSubject &subject, bool listShowsIt);

// A save found, under its hold, that a condition of its kind no longer
// holds; nothing was written. The window shows refusal() as it is.
class SaveRefused : public std::runtime_error {
public:
    explicit SaveRefused(GateRefusal refusal, int lineRow = -1)
        : std::runtime_error("save refused"), m_refusal(std::move(refusal)), m_lineRow(lineRow)
    {
    }
    const GateRefusal &refusal() const { return m_refusal; }
    // The grid row of the line refused by a line row; -1 for the save's own
    // rows.
    int lineRow() const { return m_lineRow; }
    bool byLine() const { return m_lineRow >= 0; }

private:
    GateRefusal m_refusal;
    int m_lineRow = -1;
};

// The save's own asking, inside its held transaction: every row, in order;
// throws SaveRefused at the first that refuses. A list with line rows is
// asked with the save's lines (a list asked without them would let its
// line rows pass unasked: std::logic_error).
void checkAgain(db::Connection &conn, const SaveGates &gates, const GateSubject &subject);
// The same with the save's lines: the rows of the save, then every line row
// of every line, in the lines' order; a question is a refusal here.
void checkAgain(db::Connection &conn, const SaveGates &gates, const GateSubject &subject, const GateLines &lines);

// The window's asking of a line: the first finding of the list's line rows
// guarding `which` (of every line row with Any). No line row of it in the
// list: nothing is found. Database errors reach the caller.
std::optional<LineFinding> lineFinding(db::Connection &conn, const SaveGates &gates, const GateSubject &subject,
                                       const GateLine &line, LineCondition which = LineCondition::Any);
// The same, told: a refusal is shown and the line stops (false); a question
// is asked, No stops, Yes notes its mark in line.repeatSeen and the next row
// is asked.
bool linePasses(db::Connection &conn, const SaveGates &gates, const GateSubject &subject, GateLine &line,
                LineCondition which = LineCondition::Any);

// The words of a closed account, as IsAccountClosed shows them.
GateRefusal accountClosedRefusal();
// The words of a quantity above the stock on hand.
GateRefusal notEnoughStockRefusal(const db::Decimal &onHand);
// The words of the tank item entered while a tank is open.
GateRefusal openTankRefusal();
// The words of an account billing has invoiced, to Receivable Update.
GateRefusal invoicedAccountRefusal();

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
// The stock on hand of an item at a location (0 when none is kept).
db::Decimal stockOnHand(db::Connection &conn, const QString &location, const QString &itemCode);
// Whether the database reports an unused quantity of the medicine for the
// admission (requested or issued and not yet given), by the mode.
bool hasUnadministeredMeds(db::Connection &conn, const QString &admissionId, const QString &itemCode, int mode);
// Whether Receivable Update may still post to or revoke on the account
// (billing has not invoiced it).
bool takesLateCharges(db::Connection &conn, const QString &admissionId);

// How a kind's line rows go by the ward's settings, as the window loaded
// them.
struct LineTerms {
    bool checkStock = false;      // AllowZeroOnHand
    bool openCloseTank = false;   // AllowOpenCloseTank
    QString tankItemCode;         // OXTankItemCode
};

// The lists, one per kind of save.

// The stock rows of a line that takes stock: some on hand when the item is
// entered, enough for the quantity. (A save's stock is not the admission's:
// under the hold the save asks them again, and its conditional write of the
// stock decides.)
SaveGates stockGates(const LineTerms &terms);

// Post Charges: the account open, the ward (department) not clearing the
// patient; per line the stock, the repeat of a posting made today and the
// tank item while a tank is open.
SaveGates chargeGates(const LineTerms &terms = {});
// The revocation of a posted charge from Post Charges: the account open.
SaveGates chargeRevocationGates();
// Receivable Update's posting of late charges: the account not invoiced by
// billing (the search refuses it too); per line the stock.
SaveGates receivableGates(const LineTerms &terms = {});
// Receivable Update's revocation of a late charge: the account not invoiced
// by billing. It revokes on discharged accounts, whose accounts are closed,
// on purpose.
SaveGates receivableRevocationGates();
// The return of medicines and supplies: the account open.
SaveGates returnGates();
// Send Requests' exam orders: the account open; with the setting, no final
// discharge order on record; per line (the exam and its section), no pending
// request of the exam and, unless the nurse chose to repeat it, none
// processed today. The exam lists, the section pick-lists and the request
// entry grid ask the line rows as an exam is added (ExamChecks.h).
SaveGates examOrderGates(bool noRequestingAfterFinalNotice);
// A pharmacy (department "PH") or central-supply ("CS") request: the
// account open, the department not clearing the patient, and, with the
// setting, no final discharge order on record; per pharmacy line, with the
// unused-medicine clearance on, no unused quantity of the medicine; per
// line, no pending request of the item and, unless the nurse chose to
// repeat it, none processed today.
SaveGates requestGates(bool noRequestingAfterFinalNotice, bool unusedMedClearance = false);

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
