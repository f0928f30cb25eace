// The main window's five polls on a hospital-size demo database. Every
// desktop of every ward runs them every few seconds, so each must cost the
// database almost nothing. Target: each poll at most 5 ms (median); the
// counter "median_ms" is the median of the timed calls, "within_target" is 1
// when it meets the target.
//
// The database is the generator's hospital (patients, admissions, years of
// station log) with years of poll rows added: verified results (nearly all
// printed), a discharge order, a discharge slip, a claim slip and a
// discharge sheet for every discharged admission, and a few of each still
// waiting at every ward.
//
// NS_BENCH_POLLS_DB names the file (default: in the temp folder);
// NS_BENCH_LOGS the number of station-log rows (default 2,000,000).
#include "builder/Generator.h"
#include "builder/HospitalDb.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/SqlServerEmulation.h"
#include "shell/Polls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <vector>

namespace {

const char *const kStations[] = {"NWX", "QOVA", "ICU", "NICU", "OB", "PEDIA", "SURG", "MED1", "MED2", "ER", "OR", "DR"};
constexpr int kResultsPerAdmission = 10;

bool hasPollRows(db::DemoConnection &conn)
{
    try {
        return conn.runNative(QStringLiteral("SELECT COUNT(*) FROM STATION__tbNurseVerifiedResults")).value(0).toInt()
               > 1000;
    } catch (const db::DbError &) {
        return false;  // made before the poll tables existed
    }
}

// Years of poll rows for the generated admissions, then a few waiting rows
// at every ward.
void addPollRows(db::DemoConnection &conn)
{
    std::mt19937 rng(20261214);
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    const QDateTime now = QDateTime::currentDateTime();
    db::Transaction tx(conn);
    db::Recordset adm = conn.runNative(
        QStringLiteral("SELECT IDNum, StationID, AdmDate, DcrDate FROM PATIENT_DATA__tbPatient WHERE IDNum >= '100000' "
                       "AND IDNum < '200000' ORDER BY IDNum"));
    int waiting = 0;
    for (; !adm.eof(); adm.moveNext()) {
        const QString id = adm.text(0);
        const QString station = adm.text(1);
        const QDateTime admitted = adm.dateTime(2);
        const QDateTime discharged = adm.dateTime(3);
        const bool inWard = !discharged.isValid();
        for (int r = 0; r < kResultsPerAdmission; ++r) {
            const QDateTime verified = admitted.addSecs(3600 + pick(72 * 3600));
            // Results of patients still in the ward are printed but for one in fifty.
            const bool printed = !inWard || pick(50) != 0;
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbNurseVerifiedResults (RequestNum, IDNum, StationID, "
                                          "SectionID, ExamName, ChargeSlip, VerifiedDate, VerifiedBy, PrintedDate, "
                                          "PrintedMark) VALUES (?, ?, ?, ?, 'EXAM', ?, ?, 'MEDTECH', ?, ?)"),
                           {QStringLiteral("R%1-%2").arg(id).arg(r), id, station,
                            QString::fromLatin1(r % 4 == 0 ? "XR" : "LB"), QString::number(500000 + pick(400000)),
                            db::demoDateTimeText(verified),
                            printed ? QVariant(db::demoDateTimeText(verified.addSecs(1800))) : QVariant(),
                            printed ? QVariant(QStringLiteral("LB")) : QVariant()});
        }
        if (inWard) {
            // One in twenty patients in the ward is on the way out.
            if (pick(20) == 0) {
                conn.runNative(QStringLiteral("INSERT INTO STATION__TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, "
                                              "RECORDSTATUS) VALUES (?, ?, 'NURSE', ?)"),
                               {id, db::demoDateTimeText(now.addSecs(-7200)), pick(2) ? "P" : "F"});
                conn.runNative(QStringLiteral("INSERT INTO BILLING__tbBillDischargeSlip (IDNum, SlipDate, GoodUpTo, "
                                              "IssuedBy) VALUES (?, ?, ?, 'BILLING')"),
                               {id, db::demoDateTimeText(now.addSecs(-3600)),
                                db::demoDateTimeText(now.addSecs(-1800 + pick(3600)))});
                ++waiting;
            }
            continue;
        }
        conn.runNative(QStringLiteral("INSERT INTO STATION__TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                                      "VALUES (?, ?, 'NURSE', 'Y')"),
                       {id, db::demoDateTimeText(discharged.addSecs(-6 * 3600))});
        conn.runNative(QStringLiteral("INSERT INTO BILLING__tbBillDischargeSlip (IDNum, SlipDate, GoodUpTo, IssuedBy) "
                                      "VALUES (?, ?, ?, 'BILLING')"),
                       {id, db::demoDateTimeText(discharged.addSecs(-3600)), db::demoDateTimeText(discharged)});
        conn.runNative(QStringLiteral("INSERT INTO BILLING__tbBillClaimSlip (IDNum, ClaimSlipDate, PreparedBy, NurseID, "
                                      "status) VALUES (?, ?, 'BILLING', 'NURSE', 'P')"),
                       {id, db::demoDateTimeText(discharged.addSecs(-1800))});
        conn.runNative(QStringLiteral("INSERT INTO STATION__tbNurseDischargeInstructions (IDNum, Instructions, "
                                      "Medications, UserID, TransDate) VALUES (?, 'Rest.', 'None.', 'NURSE', ?)"),
                       {id, db::demoDateTimeText(discharged.addSecs(-900))});
    }
    // The generator's admissions were all acknowledged at their wards but
    // a few; every ward has a claim slip to print.
    conn.runNative(QStringLiteral("UPDATE PATIENT_DATA__tbPatient SET StationAcknowledged = AdmDate "
                                  "WHERE IDNum >= '100000' AND IDNum < '200000' AND StationAcknowledged IS NULL"));
    for (const char *station : kStations) {
        db::Recordset current = conn.runNative(
            QStringLiteral("SELECT IDNum FROM PATIENT_DATA__tbPatient WHERE StationID = ? AND DcrDate IS NULL "
                           "AND IDNum >= '100000' AND IDNum < '200000' ORDER BY IDNum LIMIT 3"),
            {QString::fromLatin1(station)});
        for (int i = 0; !current.eof(); current.moveNext(), ++i) {
            if (i == 0)
                conn.runNative(QStringLiteral("UPDATE PATIENT_DATA__tbPatient SET StationAcknowledged = NULL WHERE IDNum = ?"),
                               {current.text(0)});
            if (i == 1)
                conn.runNative(QStringLiteral("INSERT INTO BILLING__tbBillClaimSlip (IDNum, ClaimSlipDate, PreparedBy, "
                                              "status) VALUES (?, ?, 'BILLING', 'R')"),
                               {current.text(0), db::demoDateTimeText(now.addSecs(-600))});
        }
    }
    tx.commit();
    conn.runNativeScript(QStringLiteral("ANALYZE"));
    std::fprintf(stderr, "poll rows added (%d discharges under way)\n", waiting);
}

QString databasePath()
{
    static const QString path = [] {
        hospitaldb::GeneratorOptions o;
        const QByteArray logs = qgetenv("NS_BENCH_LOGS");
        if (!logs.isEmpty())
            o.stationLogs = logs.toInt();
        QString file = QString::fromLocal8Bit(qgetenv("NS_BENCH_POLLS_DB"));
        if (file.isEmpty())
            file = QDir::temp().filePath(QStringLiteral("ns-bench-polls.db"));
        for (int attempt = 0; attempt < 2; ++attempt) {
            hospitaldb::generatedDatabase(file, o);
            db::DemoOptions opts;
            opts.path = file;
            opts.procedures = hospitaldb::catalog();
            auto conn = db::DemoConnection::open(opts);
            bool ok = true;
            try {
                if (!hasPollRows(*conn))
                    addPollRows(*conn);
            } catch (const db::DbError &e) {
                // A file of an older schema: made again from the current one.
                std::fprintf(stderr, "regenerating %s: %s\n", qPrintable(file), qPrintable(e.description()));
                ok = false;
            }
            conn.reset();
            if (ok)
                break;
            QFile::remove(file + QStringLiteral(".stamp"));
        }
        return file;
    }();
    return path;
}

void BM_Poll(benchmark::State &state, shell::PollKind kind)
{
    db::DemoOptions o;
    o.path = databasePath();
    o.procedures = hospitaldb::catalog();
    auto conn = db::DemoConnection::open(o);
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
    databasePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
