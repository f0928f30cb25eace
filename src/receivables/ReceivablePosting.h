#pragma once

#include "charges/ChargeLines.h"
#include "charges/ChargeRevocation.h"
#include "charges/ChargeSlips.h"
#include "rules/SaveGates.h"

#include <QDateTime>
#include <optional>

class QWidget;

namespace db {
class Connection;
}

namespace receivables {

struct PostedLateCharges {
    QString slipNumber;  // empty when no line was complete
    QDateTime postedAt;
    int linesPosted = 0;
    // The window's message when the posting found, under the admission's
    // hold, that the account may no longer take late charges (billing has
    // invoiced it since the search picked it, or another save took the
    // stock of a line); nothing was written. refusalBox is how the window
    // shows it.
    QString refusal;
    rules::GateRefusal refusalBox;
};

// The series of late-charge slips: always "C", the counter (in the
// CSlipFormat picture when one is set) and "A".
charges::SlipSeries receivableSlipSeries();

// The checks of Save before anything is asked or written: blank grid,
// lines without quantity, all descriptions blank, duplicates, medicine lines
// without a dosage. Each refusal shows its message; False: nothing happens.
bool checkReceivableLines(const ui::CellTable &table);

// Save: the checks, the confirmation, the sign-in (asked again until a user
// signs in or the nurse gives up), then every complete line posted under one
// slip in one transaction. No value when refused, cancelled or failed (a
// failure shows the common error box and leaves nothing written).
std::optional<PostedLateCharges> saveLateCharges(ui::CellTable &table, const charges::ChargeContext &context,
                                                 QWidget *parent);

// The writes of a posting in one transaction under the admission's hold:
// the list (rules::receivableGates) asked again with every line, the account
// whether it still takes late charges and each line's stock (else a
// refusal), the number drawn at the first complete line, each line (stock
// card and print row, or the service charge), the PSI readings of oxygen
// lines and the account's late-charges mark reset. Throws on a failure
// (nothing stays written).
PostedLateCharges postLateCharges(db::Connection &conn, const ui::CellTable &table,
                                  const charges::ChargeContext &context, const QDateTime &now, const QString &userId,
                                  const QString &stationCode);
// The same by the signed-in user at the signed-in station.
PostedLateCharges postLateCharges(db::Connection &conn, const ui::CellTable &table,
                                  const charges::ChargeContext &context, const QDateTime &now);

// Prints the slip of a posting on the preprinted form (when slips are
// printed at all).
void printLateChargeSlip(const charges::ChargeContext &context, const QString &slipNumber, const QDateTime &when);
// Reprints a posted slip: its print rows rebuilt, the form asked unless the
// ward never uses preprinted paper.
void reprintLateChargeSlip(const charges::ChargeContext &context, const QString &slipNumber, const QDateTime &postedAt);

// Revokes a posted late charge after the checks and sign-ins, in one
// transaction under the admission's hold, where the account is asked again
// whether billing has invoiced it (rules::receivableRevocationGates): what is left of the line after its returns, the returns
// asked of the pharmacy, earlier revocations, the doses given and what is
// kept unused or going home (charges::revocationShare,
// decided again in the transaction), or a refusal saying why. `chargedAt` is
// the line's own charge time.
bool revokeLateCharge(const charges::ChargeContext &context, const charges::PostedCharge &line,
                      const QDateTime &chargedAt, QWidget *parent);

} // namespace receivables
