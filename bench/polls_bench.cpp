// The main window's five polls on a hospital-size demo database, and the
// discharge sheets' poll of a ward with more and more past stays. Every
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
#include "builder/Generator.h"
#include "platform/db/SqlServerEmulation.h"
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

// The discharge sheets' poll of ward NWX with 0, 2,000 and 22,000 past
// emergency-room visits moved into its rooms, discharged over the three
// years before the generated hospital's day, each with its notice and its
// sheet written: the poll must cost the same whatever the ward's history.
// The visits are added in a transaction that is rolled back after the run,
// so the file keeps none of them (the poll runs inside that transaction,
// as a call within a save does; the same for every size).
void BM_DischargeInstructionsByHistory(benchmark::State &state)
{
    auto conn = gDatabase.open(bench::HospitalDatabase::Clock::Generated);
    const int visits = int(state.range(0));
    db::Transaction tx(*conn, db::Hold::ownRecordOnly());
    const QDateTime day = hospitaldb::generatedNow();
    for (int i = 0; i < visits; ++i) {
        const QString id = QStringLiteral("%1B").arg(970000 + i);
        const QDateTime discharged = day.addSecs(-qint64(86400) * (1 + i % 1095) - 3600 * (i % 12));
        const QString dcr = db::demoDateTimeText(discharged);
        conn->runNative(QStringLiteral("INSERT INTO PATIENT_DATA__tbOutPatient (IDNum, HospNum, AdmDate, DcrDate, "
                                       "BillingDate, RoomID, StationID, Doctor1) VALUES (?, ?, ?, ?, ?, '318', 'NWX', "
                                       "'D001')"),
                        {id, QString::number(100000 + i % 40000), db::demoDateTimeText(discharged.addSecs(-86400)),
                         dcr, dcr});
        conn->runNative(QStringLiteral("INSERT INTO STATION__TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, "
                                       "RECORDSTATUS) VALUES (?, ?, 'NURSE', 'Y')"),
                        {id, db::demoDateTimeText(discharged.addSecs(-7200))});
        conn->runNative(QStringLiteral("INSERT INTO STATION__tbNurseDischargeInstructions (IDNum, Instructions, "
                                       "UserID, TransDate) VALUES (?, 'Rest', 'NURSE', ?)"),
                        {id, dcr});
    }
    bench::timed(state, [&] { return shell::openPoll(*conn, shell::PollKind::DischargeInstructions, QStringLiteral("NWX")); },
                 {.medianMs = 5.0, .warmUp = true});
    tx.rollback();
}

BENCHMARK_CAPTURE(BM_Poll, VerifiedResults, shell::PollKind::VerifiedResults)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Poll, Discharge, shell::PollKind::Discharge)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Poll, ClaimSlip, shell::PollKind::ClaimSlip)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Poll, DischargeInstructions, shell::PollKind::DischargeInstructions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Poll, NewPatients, shell::PollKind::NewPatients)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DischargeInstructionsByHistory)->Arg(0)->Arg(2000)->Arg(22000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    printRowCounts();
    return bench::runBenchmarks(argc, argv);
}
