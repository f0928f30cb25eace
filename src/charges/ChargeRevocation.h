#pragma once

#include "charges/ChargeLines.h"

#include <QDateTime>

class QWidget;
namespace components {
struct StockCardEntry;
}

namespace charges {

// One line of the posted-charges list (List_All_NWXCharges), as text.
struct PostedCharge {
    QString dept, code, description, quantity, amount, slip, chargedAt, mark, location, package, dosage;
    // Whether the list has the dosage column.
    bool hasDosage = false;
};

// Revokes a posted line: checks it (package rule, net amount), asks to
// confirm, for the sign-in with the reason, the right 22 and, where the
// hospital asks for one, a supervisor; then writes the reversal in one
// transaction: an inventory line as a negative stock-card movement with its
// billing-adjustment note, a service line through the cancellation of the
// charge (and the tank item's tank closed). Answers whether it was revoked.
// A line without a slip is ignored.
bool revokeCharge(const ChargeContext &context, const PostedCharge &line, QWidget *parent);

// The negative stock-card movement ("D") that takes a posted inventory line
// back.
components::StockCardEntry reversalStockCard(const PostedCharge &line, const ChargeContext &context,
                                             const QDateTime &when, const QString &arCode, const QString &patientType);

} // namespace charges
