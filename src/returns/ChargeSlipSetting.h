#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace returns {

// The ward's next charge-slip number (STATION..tbNWXChargeSlip.ChargeSlip).
struct ChargeSlipSave {
    enum Status { Saved, NotWholeNumber, NoCounterRow };
    Status status = Saved;
    // The number as the box then shows it: the typed text (trimmed) when its
    // reference was free, else the first number after it whose was.
    QString number;
};

// The counter as text without blanks; empty when the table has no row.
QString LoadChargeSlipSequence(db::Connection &conn);

// SaveChargeSlipSequence: stores the typed number, moved forward past every
// number whose reference "C" + number + "A" is already used, in one
// transaction. A lower number is accepted and an empty text stores 0. A
// number with "." or "/" and a table without its row store nothing.
// Database errors reach the caller, with nothing stored.
ChargeSlipSave SaveChargeSlipSequence(db::Connection &conn, const QString &typed);

} // namespace returns
