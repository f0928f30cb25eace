#pragma once

#include "platform/db/DemoConnection.h"

#include <QDateTime>
#include <QString>

namespace hospitaldb {

struct GeneratorOptions {
    int patients = 40000;
    int admissions = 50000;
    int stationLogs = 2000000;
    int requests = 2000000;  // exam requests of the generated admissions
    unsigned seed = 20261214;
};

// Fills a freshly created demo database up to hospital size, for
// benchmarks: a believable hospital of three years. Nearly every past stay
// is discharged and billed, with its poll rows (verified results, discharge
// notice and slip, claim slip, discharge sheet); each ward has 30 to 60
// patients in it now, a few of them on the way out or not yet acknowledged;
// years of station-log rows. Deterministic for a given seed. The generated
// hospital numbers ("G0000001"...) and admission numbers ("9000001"...) stay
// apart from the seeded ward's.
void generateHospitalSize(db::DemoConnection &conn, const GeneratorOptions &options);

// The server's clock at which the generated hospital stands: benchmarks fix
// the demo clock there, so that "now" falls where the data says.
QDateTime generatedNow();

// Creates (or reuses, when it was made with the same options by this
// generator) a generated database file; answers its path.
QString generatedDatabase(const QString &path, const GeneratorOptions &options);

} // namespace hospitaldb
