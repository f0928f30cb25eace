#pragma once

#include "platform/db/Decimal.h"

#include <QString>
#include <optional>

class QWidget;

// The pricing rules of a charge line that need no database: the list-cost
// share, the STAT surcharge, the oxygen reading and the class rate.
namespace charges {

// List cost (admission type 9): quantity x unit price, plus 0.9 of one unit.
db::Decimal listCostAmount(const db::Decimal &quantity, const db::Decimal &unitPrice);

// The STAT or holiday surcharge on the line's amount: Yes adds
// unit price x rate / 100 once; No keeps the amount.
db::Decimal statAmount(const db::Decimal &amount, const db::Decimal &unitPrice, const db::Decimal &ratePercent,
                       bool isStat);

// The amount of a PSI oxygen line: computation type 1 charges by the PSI;
// any other charges by the hundred PSI, at least one unit price. A reading
// of 0 (closed without one) is one unit.
db::Decimal oxygenAmount(int computationType, qint32 consumed, const db::Decimal &unitPrice);

// The service's rate for the class letter: exactly "A" to "H" (a lower-case
// or other letter has no rate).
bool isRateClass(const QString &classLetter);

// The international factor (x 1.1).
db::Decimal internationalPrice(const db::Decimal &unitPrice);

} // namespace charges
