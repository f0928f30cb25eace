// The main window's five polls on a hospital-size demo database. Every
// desktop of every ward runs them every few seconds, so each must cost the
// database almost nothing. Target: each poll at most 5 ms (median); the
// counter "median_ms" is the median of the timed calls, "within_target" is 1
// when it meets the target, "rows" the rows the poll answered.
//
// The database is the generator's hospital: three years of admissions, each
// with its verified results (about 500,000), and every discharge with its
// notice, discharge slip, claim slip and discharge sheet (tens of thousands
// each), a few of each still waiting at every ward. The row counts measured
// on are printed before the benchmarks run. The server clock is fixed where
// the generated hospital stands.
//
// NS_BENCH_DB names the file (default: in the temp folder, shared with the
// other benchmarks); NS_BENCH_LOGS the number of station-log rows (default
// 2,000,000).
#include "builder/Generator.h"
#include "builder/HospitalDb.h"
#include "platform/db/DemoConnection.h"
#include "shell/Polls.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

QString databasePath()
{
    static const QString path = [] {
        hospitaldb::GeneratorOptions o;
        const QByteArray logs = qgetenv("NS_BENCH_LOGS");
        if (!logs.isEmpty())
            o.stationLogs = logs.toInt();
        QString file = QString::fromLocal8Bit(qgetenv("NS_BENCH_DB"));
        if (file.isEmpty())
            file = QDir::temp().filePath(QStringLiteral("ns-bench-hospital.db"));
        return hospitaldb::generatedDatabase(file, o);
    }();
    return path;
}

std::unique_ptr<db::DemoConnection> openBenchDatabase()
{
    db::DemoOptions o;
    o.path = databasePath();
    o.procedures = hospitaldb::catalog();
    o.clock.fixed = hospitaldb::generatedNow();
    return db::DemoConnection::open(o);
}

void printRowCounts()
{
    auto conn = openBenchDatabase();
    const char *const tables[] = {"STATION..tbNurseVerifiedResults", "STATION..TBNURSEDISCHARGENOTICE",
                                  "BILLING..tbBillDischargeSlip",     "BILLING..tbBillClaimSlip",
                                  "STATION..tbNurseDischargeInstructions", "PATIENT_DATA..tbPatient",
                                  "STATION..tbStationLogs"};
    std::printf("Rows measured on (%s):\n", qPrintable(databasePath()));
    for (const char *table : tables)
        std::printf("  %-40s %10lld\n", table,
                    static_cast<long long>(conn->open(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).integer(0)));
    std::fflush(stdout);
}

void BM_Poll(benchmark::State &state, shell::PollKind kind)
{
    auto conn = openBenchDatabase();
    const QString station = QStringLiteral("NWX");
    shell::openPoll(*conn, kind, station);  // the translation is made once per run
    std::vector<double> ms;
    int rows = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const db::Recordset rs = shell::openPoll(*conn, kind, station);
        const auto t1 = std::chrono::steady_clock::now();
        rows = rs.recordCount();
        benchmark::DoNotOptimize(rows);
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["within_target"] = median <= 5.0 ? 1 : 0;
    state.counters["rows"] = rows;
}

BENCHMARK_CAPTURE(BM_Poll, VerifiedResults, shell::PollKind::VerifiedResults)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Poll, Discharge, shell::PollKind::Discharge)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Poll, ClaimSlip, shell::PollKind::ClaimSlip)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Poll, DischargeInstructions, shell::PollKind::DischargeInstructions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Poll, NewPatients, shell::PollKind::NewPatients)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    printRowCounts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
