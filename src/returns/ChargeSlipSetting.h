#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace returns {

// The ward's next charge-slip number (STATION..tbNWXChargeSlip.ChargeSlip).
struct ChargeSlipSave {
    // ChangedElsewhere: the counter is no longer what the dialog showed
    // (another desktop set it, or drew a slip); nothing was stored.
    enum Status { Saved, NotWholeNumber, NoCounterRow, ChangedElsewhere };
    Status status = Saved;
    // The number as the box then shows it: the typed text (trimmed) when its
    // reference was free, else the first number after it whose was; when
    // the counter changed elsewhere, the counter as it is now.
    QString number;
    // The counter as stored once the save ended (as LoadChargeSlipSequence
    // reads it): what the dialog shows from then on.
    QString counter;
};

// The counter as text without blanks; empty when the table has no row.
QString LoadChargeSlipSequence(db::Connection &conn);

// SaveChargeSlipSequence: stores the typed number, moved forward past every
// number whose reference "C" + number + "A" is already used, in one
// transaction, only over the counter the dialog showed (`shown`, as
// LoadChargeSlipSequence gave it): a counter changed since is kept and
// answered. A lower number is accepted and an empty text stores 0. A
// number with "." or "/" and a table without its row store nothing.
// Database errors reach the caller, with nothing stored.
ChargeSlipSave SaveChargeSlipSequence(db::Connection &conn, const QString &typed, const QString &shown);
// The same for a caller that showed no counter: over the counter as it is
// now.
ChargeSlipSave SaveChargeSlipSequence(db::Connection &conn, const QString &typed);

} // namespace returns
