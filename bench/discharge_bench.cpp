// The discharge and transfer work of a ward on a hospital-size demo
// database: the discharge list, a discharge save, a room-transfer save, the
// room-transfer notification list and a patient's rehabilitation requests.
// Target: each at most 100 ms (median); the counter "median_ms" is the
// median of the timed calls, "within_target" is 1 when it meets the target.
//
// The database is the generator's hospital with, for every tenth of its
// shared past stays, a room-transfer notification (most settled) and
// rehabilitation requests, and a processed discharge order for one in
// twenty; they are added once and kept. The saves run in a transaction that
// is rolled back, so every run finds the same rows.
//
// NS_BENCH_DB and NS_BENCH_LOGS choose the generated file, shared with the
// other benchmarks (BenchSupport.h).
#include "BenchSupport.h"
#include "discharge/transfer/DischargeSave.h"
#include "platform/db/SqlServerEmulation.h"
#include "shell/Session.h"

#include <QCoreApplication>
#include <QSet>
#include <vector>

namespace {

// The generator's past stays each program may add rows to: the rows below
// are kept in the file, so they go where no other program's figures read
// them (BenchSupport.h).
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
    bench::Picker pick;
    const std::vector<QString> shared = bench::sharedPastStays(conn);
    const QSet<QString> past(shared.begin(), shared.end());
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    db::Recordset adm = conn.runNative(QStringLiteral(
        "SELECT IDNum, HospNum, StationID, RoomID, AdmDate, DcrDate FROM PATIENT_DATA__tbPatient "
        "WHERE IDNum >= '9000000' AND IDNum <= '9999999' AND DcrDate IS NOT NULL ORDER BY IDNum"));
    int n = 0;
    for (; !adm.eof(); adm.moveNext()) {
        const QString id = adm.text(0);
        if (!past.contains(id))
            continue;
        const int k = n++;
        const QString station = adm.text(2);
        const QDateTime admitted = adm.dateTime(4);
        // A processed discharge order for one stay in twenty.
        if (k % 20 == 0)
            conn.runNative(QStringLiteral("INSERT INTO STATION__TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, "
                                          "RECORDSTATUS) VALUES (?, ?, 'NURSE', 'P')"),
                           {id, db::demoDateTimeText(adm.dateTime(5).addSecs(-7200))});
        if (k % 10 != 0)
            continue;
        // A room-transfer notification for one stay in ten, half into its
        // ward and half out of it; one in ten was never settled, so that
        // each ward's incoming and sent lists pick theirs out of thousands.
        const bool incoming = k % 20 == 0;
        const bool pending = pick(10) == 0;
        conn.runNative(QStringLiteral("INSERT INTO PATIENT_DATA__tbRoom_Transfer_Communication (IDNum, HospNum, "
                                      "OriginalRoomID, DestinationRoomID, OriginalStationID, DestinationStationID, RoomRate, "
                                      "RequestDate, RequestedBy, RecordStatus) VALUES (?, ?, ?, ?, ?, ?, 1200, ?, "
                                      "'NURSE', ?)"),
                       {id, adm.text(1), incoming ? QStringLiteral("ICU-1") : adm.text(3),
                        incoming ? adm.text(3) : QStringLiteral("ICU-1"), incoming ? QStringLiteral("ICU") : station,
                        incoming ? station : QStringLiteral("ICU"), db::demoDateTimeText(admitted.addSecs(3600)),
                        pending ? QVariant() : QVariant(QStringLiteral("C"))});
        for (int r = 0; r < 3; ++r)
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbNursePTRequestLink (IDNum, NurseID, Remarks, "
                                          "RequestDocID, RequestDate, Status) VALUES (?, 'NURSE', 'Therapy', 'D001', ?, ?)"),
                           {id, db::demoDateTimeText(admitted.addSecs(7200 * (r + 1))),
                            QString::fromLatin1(r == 0 ? "X" : (r == 1 ? "C" : "P"))});
    }
    tx.commit();
    // Only the tables given rows: the rest of the shared file keeps its
    // statistics, and is neither read whole nor written.
    conn.runNativeScript(QStringLiteral("ANALYZE STATION__TBNURSEDISCHARGENOTICE; "
                                        "ANALYZE PATIENT_DATA__tbRoom_Transfer_Communication; "
                                        "ANALYZE STATION__tbNursePTRequestLink;"));
}

bench::HospitalDatabase gDatabase({hasTransferRows, addTransferRows});

// The session's own connection, as the windows use it.
db::Connection &session()
{
    if (!gSession)
        bench::signIn(gDatabase, {.employeeName = QStringLiteral("SNURSE (bench)"), .loadSettings = false});
    return gSession->sqlConnection();
}

QString firstInWard(db::Connection &conn)
{
    return conn
        .open(QStringLiteral("SELECT TOP 1 IDNum FROM PATIENT_DATA..tbPatient WHERE StationID = 'NWX' AND DcrDate IS NULL "
                             "AND IDNum >= '100000' ORDER BY IDNum"))
        .text(0);
}

void BM_DischargeList(benchmark::State &state)
{
    db::Connection &conn = session();
    bench::timed(state, [&conn] {
        return conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischarge"), {QStringLiteral("NWX")})
            .recordCount();
    }, bench::kAfterWarmUp);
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
    // What the window showed when it opened the row, read then (untimed).
    entry.shown = discharge::dischargeRecordOf(conn, entry.admissionId);
    // Each save runs inside a transaction rolled back after it (untimed), once
    // its station-log row is found written.
    // Its commit's flush to disk is therefore not in the time; db_layer_bench's
    // BM_CommitOneRow measures it.
    const auto logRows = [&] {
        return conn.open(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = ?"), {entry.admissionId})
            .integer(0);
    };
    const qint64 before = logRows();
    bench::timed(state, [&] {
        conn.beginTransaction();
        return discharge::saveDischarge(conn, nullptr, entry, discharge::SaveMode::SaveOnly, false,
                                        QStringLiteral("SNURSE"), QStringLiteral("NWX"))
                       == discharge::SaveOutcome::Saved
                   ? 1
                   : 0;
    }, bench::kAfterWarmUp, [&] { conn.rollbackTransaction(); }, [&](int saved) {
        return saved == 1 && logRows() > before;
    });
}

void BM_TransferSave(benchmark::State &state)
{
    db::Connection &conn = session();
    const QString id = firstInWard(conn);
    // Each transfer runs in a transaction rolled back after it (untimed), once
    // the patient's room is checked to be the new one.
    bench::timed(state, [&] {
        conn.beginTransaction();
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
    }, bench::kAfterWarmUp, [&] { conn.rollbackTransaction(); }, [&] {
        return conn.open(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {id})
                   .text(0)
                   .trimmed()
               == QLatin1String("401");
    });
}

void BM_NotificationList(benchmark::State &state, int kind)
{
    db::Connection &conn = session();
    bench::timed(state, [&conn, kind] {
        return conn
            .callProcedure(QStringLiteral("STATION..sp_Nurse_Process_Pending_NotificationOfRoomTransfer"),
                           {QStringLiteral("NWX"), kind})
            .recordCount();
    }, bench::kAfterWarmUp);
}

void BM_LoadPTRequests(benchmark::State &state)
{
    db::Connection &conn = session();
    const QString id = conn
                           .open(QStringLiteral("SELECT TOP 1 IDNum FROM STATION..tbNursePTRequestLink "
                                                "WHERE IDNum >= '9000000' AND IDNum <= '9999999' ORDER BY IDNum DESC"))
                           .text(0);
    bench::timed(state, [&conn, id] {
        return conn.callProcedure(QStringLiteral("STATION..LoadPTRequests"), {id}).recordCount();
    }, bench::kAfterWarmUp);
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
    gDatabase.path();
    bench::runBenchmarks(argc, argv);
    bench::signOut();
    return 0;
}
