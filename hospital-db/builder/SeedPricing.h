#pragma once

namespace db {
class DemoConnection;
}

namespace hospitaldb {

// Prices the seeded money rows as the program prices a line: each service
// and exam the ward charged, requested or assessed, on the log book, the
// requests, the bill and the cash assessments, at the patient's price for it
// (pricing::Rule: the class, the HMO and international rules, the
// intensive-care rate where Post Charges charges by it), read from the
// catalogues, so that the seed cannot disagree with the windows. A line
// whose item has no price for the patient is left as written; an oxygen
// reading's line carries the reading's consumption and charge. A day of
// room and board on billing's transactions is charged at the rate of the
// room it names, as the chart shows it for a stay there.
void priceSeededCharges(db::DemoConnection &conn);

} // namespace hospitaldb
