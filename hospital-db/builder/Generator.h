#pragma once

#include "platform/db/DemoConnection.h"

#include <QString>

namespace hospitaldb {

struct GeneratorOptions {
    int patients = 40000;
    int admissions = 50000;
    int stationLogs = 2000000;
    unsigned seed = 20261214;
};

// Fills a freshly created demo database up to hospital size, for
// benchmarks: many patients and admissions and years of station-log rows,
// spread over the hospital's wards. Deterministic for a given seed. The
// generated hospital numbers ("G0000001"...) and admission numbers
// ("9000001"...) stay apart from the seeded ward's.
void generateHospitalSize(db::DemoConnection &conn, const GeneratorOptions &options);

// Creates (or reuses, when it was made with the same options) a generated
// database file; answers its path.
QString generatedDatabase(const QString &path, const GeneratorOptions &options);

} // namespace hospitaldb
