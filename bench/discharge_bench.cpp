// The discharge and transfer work of a ward on a hospital-size demo
// database: the discharge list, a discharge save, a room-transfer save, the
// room-transfer notification list and a patient's rehabilitation requests.
// Target: each at most 100 ms (median); the counter "median_ms" is the
// median of the timed calls, "within_target" is 1 when it meets the target.
//
// The database is the generator's hospital with, for every tenth admission,
// a room-transfer notification (most settled) and rehabilitation requests,
// and a processed discharge order for one in twenty patients in the wards.
// The saves run in a transaction that is rolled back, so every run finds
// the same rows.
//
// NS_BENCH_DISCHARGE_DB names the file (default: in the temp folder).
#include "builder/Generator.h"
#include "builder/HospitalDb.h"
#include "discharge/transfer/DischargeSave.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/SqlServerEmulation.h"
#include "shell/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <random>
#include <vector>

namespace {

bool hasTransferRows(db::DemoConnection &conn)
{
    try {
        return conn.runNative(QStringLiteral("SELECT COUNT(*) FROM STATION__tbNursePTRequestLink")).value(0).toInt() > 1000;
    } catch (const db::DbError &) {
        return false;
    }
}

void addTransferRows(db::DemoConnection &conn)
{
    std::mt19937 rng(20261214);
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    const QDateTime now = QDateTime::currentDateTime();
    db::Transaction tx(conn);
    db::Recordset adm = conn.runNative(QStringLiteral(
        "SELECT IDNum, HospNum, StationID, RoomID, AdmDate, DcrDate FROM PATIENT_DATA__tbPatient "
        "WHERE IDNum >= '100000' AND IDNum < '200000' ORDER BY IDNum"));
    int n = 0;
    for (; !adm.eof(); adm.moveNext(), ++n) {
        const QString id = adm.text(0);
        const bool inWard = !adm.dateTime(5).isValid();
        if (inWard && pick(20) == 0)
            conn.runNative(QStringLiteral("INSERT INTO STATION__TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, "
                                          "RECORDSTATUS) VALUES (?, ?, 'NURSE', 'P')"),
                           {id, db::demoDateTimeText(now.addSecs(-7200))});
        if (n % 10 != 0)
            continue;
        const bool pending = inWard && pick(10) == 0;
        conn.runNative(QStringLiteral("INSERT INTO PATIENT_DATA__tbRoom_Transfer_Communication (IDNum, HospNum, "
                                      "OriginalRoomID, DestinationRoomID, OriginalStationID, DestinationStationID, RoomRate, "
                                      "RequestDate, RequestedBy, RecordStatus) VALUES (?, ?, 'ICU-1', ?, 'ICU', ?, 1200, ?, "
                                      "'NURSE', ?)"),
                       {id, adm.text(1), adm.text(3), adm.text(2), db::demoDateTimeText(adm.dateTime(4).addSecs(3600)),
                        pending ? QVariant() : QVariant(QStringLiteral("C"))});
        for (int r = 0; r < 3; ++r)
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbNursePTRequestLink (IDNum, NurseID, Remarks, "
                                          "RequestDocID, RequestDate, Status) VALUES (?, 'NURSE', 'Therapy', 'D001', ?, ?)"),
                           {id, db::demoDateTimeText(adm.dateTime(4).addSecs(7200 * (r + 1))),
                            QString::fromLatin1(r == 0 ? "X" : (r == 1 ? "C" : "P"))});
    }
    tx.commit();
    conn.runNativeScript(QStringLiteral("ANALYZE"));
}

QString databasePath()
{
    static const QString path = [] {
        QString file = QString::fromLocal8Bit(qgetenv("NS_BENCH_DISCHARGE_DB"));
        if (file.isEmpty())
            file = QDir::temp().filePath(QStringLiteral("ns-bench-discharge.db"));
        hospitaldb::generatedDatabase(file, hospitaldb::GeneratorOptions());
        db::DemoOptions opts;
        opts.path = file;
        opts.procedures = hospitaldb::catalog();
        auto conn = db::DemoConnection::open(opts);
        if (!hasTransferRows(*conn))
            addTransferRows(*conn);
        return file;
    }();
    return path;
}

// The session's own connection, as the windows use it.
db::Connection &session()
{
    if (!gSession) {
        db::DemoOptions o;
        o.path = databasePath();
        o.procedures = hospitaldb::catalog();
        gSession = std::make_unique<clsCurrentuser>();
        gSession->adopt(db::DemoConnection::open(o), QStringLiteral("SNURSE"), QStringLiteral("SNURSE (bench)"),
                        QStringLiteral("SN"));
        gStationCode = QStringLiteral("NWX");
    }
    return gSession->sqlConnection();
}

QString firstInWard(db::Connection &conn)
{
    return conn
        .open(QStringLiteral("SELECT TOP 1 IDNum FROM PATIENT_DATA..tbPatient WHERE StationID = 'NWX' AND DcrDate IS NULL "
                             "AND IDNum >= '100000' ORDER BY IDNum"))
        .text(0);
}

void timed(benchmark::State &state, const std::function<int()> &call)
{
    call();  // translations are made once per run
    std::vector<double> ms;
    int rows = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rows = call();
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(rows);
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["within_target"] = median <= 100.0 ? 1 : 0;
    state.counters["rows"] = rows;
}

void BM_DischargeList(benchmark::State &state)
{
    db::Connection &conn = session();
    timed(state, [&conn] {
        return conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischarge"), {QStringLiteral("NWX")})
            .recordCount();
    });
}

void BM_DischargeSave(benchmark::State &state)
{
    db::Connection &conn = session();
    discharge::DischargeEntry entry;
    entry.admissionId = firstInWard(conn);
    entry.finalDiagnosis = QStringLiteral("COMMUNITY-ACQUIRED PNEUMONIA");
    entry.resultCode = QStringLiteral("2");
    entry.dispositionCode = QStringLiteral("2");
    entry.reason = QStringLiteral("For further management");
    entry.transferTo = QStringLiteral("NEXWALD HEART INSTITUTE");
    timed(state, [&] {
        discharge::saveDischarge(conn, nullptr, entry, discharge::SaveMode::SaveOnly, false, QStringLiteral("SNURSE"),
                                 QStringLiteral("NWX"));
        return 1;
    });
}

void BM_TransferSave(benchmark::State &state)
{
    db::Connection &conn = session();
    const QString id = firstInWard(conn);
    timed(state, [&] {
        db::Transaction tx(conn);
        conn.open(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbpatient2 AS A LEFT OUTER JOIN station..tbOpenCloseTank AS B "
                                 "ON A.idnum = B.idnum WHERE A.Idnum = ? and B.Status = 1"),
                  {id});
        conn.callProcedure(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
                           {id, QStringLiteral("401"), QDateTime::currentDateTime(), QStringLiteral("SNURSE"),
                            db::Decimal(4100), QStringLiteral("1"), QStringLiteral("NWX")});
        const int kept =
            conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Check_Maintained_Room"), {id}).recordCount();
        if (kept)
            conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room"),
                               {id, QStringLiteral("SNURSE"), QStringLiteral("R")});
        tx.rollback();
        return 1;
    });
}

void BM_NotificationList(benchmark::State &state, int kind)
{
    db::Connection &conn = session();
    timed(state, [&conn, kind] {
        return conn
            .callProcedure(QStringLiteral("STATION..sp_Nurse_Process_Pending_NotificationOfRoomTransfer"),
                           {QStringLiteral("NWX"), kind})
            .recordCount();
    });
}

void BM_LoadPTRequests(benchmark::State &state)
{
    db::Connection &conn = session();
    const QString id = conn
                           .open(QStringLiteral("SELECT TOP 1 IDNum FROM STATION..tbNursePTRequestLink "
                                                "WHERE IDNum >= '100000' ORDER BY IDNum DESC"))
                           .text(0);
    timed(state, [&conn, id] {
        return conn.callProcedure(QStringLiteral("STATION..LoadPTRequests"), {id}).recordCount();
    });
}

BENCHMARK(BM_DischargeList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DischargeSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransferSave)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NotificationList, Incoming, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NotificationList, Sent, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPTRequests)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    databasePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gSession.reset();
    return 0;
}
