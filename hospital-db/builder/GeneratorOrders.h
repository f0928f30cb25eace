#pragma once

#include "platform/db/DemoConnection.h"

namespace hospitaldb {

// The exam orders of a hospital-size database: catalogues of hospital size
// for the eleven lists the chart and the pick-lists show, and the ward's
// requests of the generated admissions (processed, revoked, pending, with
// results), with their staged laboratory lines. Deterministic for a seed.
struct OrderRowsOptions {
    int admissions = 50000;   // the generator's admissions "9000001"...
    int requests = 2000000;
    unsigned seed = 20261214;
};
void generateOrderRows(db::DemoConnection &conn, const OrderRowsOptions &options);

} // namespace hospitaldb
