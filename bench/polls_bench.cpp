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
#include "BenchSupport.h"
#include "shell/Polls.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

bench::HospitalDatabase gDatabase;

void printRowCounts()
{
    auto conn = gDatabase.open(bench::HospitalDatabase::Clock::Generated);
    const char *const tables[] = {"STATION..tbNurseVerifiedResults", "STATION..TBNURSEDISCHARGENOTICE",
                                  "BILLING..tbBillDischargeSlip",     "BILLING..tbBillClaimSlip",
                                  "STATION..tbNurseDischargeInstructions", "PATIENT_DATA..tbPatient",
                                  "STATION..tbStationLogs"};
    std::printf("Rows measured on (%s):\n", qPrintable(gDatabase.path()));
    for (const char *table : tables)
        std::printf("  %-40s %10lld\n", table,
                    static_cast<long long>(conn->open(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).integer(0)));
    std::fflush(stdout);
}

void BM_Poll(benchmark::State &state, shell::PollKind kind)
{
    auto conn = gDatabase.open(bench::HospitalDatabase::Clock::Generated);
    const QString station = QStringLiteral("NWX");
    // The translation is made once per run.
    bench::timed(state, [&] { return shell::openPoll(*conn, kind, station); }, {.medianMs = 5.0, .warmUp = true});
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
    return bench::runBenchmarks(argc, argv);
}
