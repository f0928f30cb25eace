#pragma once

namespace db {
class DemoConnection;
}

namespace hospitaldb {

// Prices the seeded money rows as the program prices a line: each service
// and exam the ward charged or requested, on the log book, the requests and
// the bill, at the patient's price for it (pricing::Rule: the class, the HMO
// and international rules, the intensive-care rate where Post Charges
// charges by it), read from the catalogues, so that the seed cannot disagree
// with the windows. A line whose item has no price for the patient is left
// as written; an oxygen reading's line carries the reading's consumption and
// charge. Billing's transactions of a stay are priced the same way, an item
// by the stay's item rule (pricing::ItemRule), and a day of room and board
// at the rate of the room it names, as the chart shows it for a stay there.
// An assessment's service or exam is priced as the assessment windows
// price it: by the class of the patient's room on the cash assessment, at
// rate A for a visit or a walk-in, by the patient's price class on the
// clinical assessment.
void priceSeededCharges(db::DemoConnection &conn);

} // namespace hospitaldb
