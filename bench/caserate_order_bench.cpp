// The case-rate discharge order on a hospital-size demo database: the
// statements the window runs while it loads an admission with 9 final
// diagnoses, 3 posted procedures, 6 doctor lines and 10 checklist items (the
// fee grids, the posted procedures, the saved diagnoses with their packages,
// fees, descriptions and saved tags, the checklist), and the Send
// transaction that rewrites all of it with the notice and the checklist.
// Target: each at most 100 ms (median); "median_ms" is the median of the
// timed calls, "within_target" 1 when it meets the target.
//
// The database is the generator's hospital with a saved order and checklist
// for each shared past stay and for the admission the benchmark times, a
// patient of today of its own ward, and the diagnosis catalogues at
// hospital size (BenchSupport.h). NS_BENCH_DB and NS_BENCH_LOGS choose the generated file, shared with the
// other benchmarks (BenchSupport.h).
#include "BenchSupport.h"
#include "discharge/caserate/CaseRateLookups.h"
#include "discharge/order/DischargeNotice.h"
#include "platform/db/LoadedRecord.h"
#include "platform/db/SqlServerEmulation.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

namespace {

using bench::icdCode;
constexpr int kCaseRates = bench::kCaseRates;
constexpr int kItems = bench::kCheckListItems;

// The benchmark's admission: the first patient still in its own ward that
// billing has not taken on or revoked a discharge notice of, so that its
// order can be sent.
QString benchAdmission(db::DemoConnection &conn)
{
    return conn.runNative(QStringLiteral("SELECT P.IDNum FROM PATIENT_DATA__tbPatient P WHERE P.IDNum >= '9000000' "
                                         "AND P.StationID = ? AND P.DcrDate IS NULL AND NOT EXISTS (SELECT 1 FROM "
                                         "STATION__TBNURSEDISCHARGENOTICE N WHERE N.IDNUM = P.IDNum "
                                         "AND N.RECORDSTATUS IN ('P', 'Y', 'R')) ORDER BY P.IDNum LIMIT 1"),
                          {QString::fromLatin1(bench::kCaseRateWard)})
        .text(0);
}

bool hasOrderRows(db::DemoConnection &conn)
{
    try {
        // Its own saved diagnoses, all added in one transaction: a count
        // would not tell a smaller hospital's rows from none.
        return conn.runNative(QStringLiteral("SELECT COUNT(*) FROM STATION__tbPxICDRVS WHERE ICDDESCRIPTION = 'SAVED'"))
                   .value(0)
                   .toInt()
               > 0;
    } catch (const db::DbError &) {
        return false;
    }
}

void addOrderRows(db::DemoConnection &conn)
{
    bench::addDiagnosisCatalogues(conn);
    bench::Picker pick;
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    std::vector<QString> admissions = bench::sharedPastStays(conn);
    admissions.push_back(benchAdmission(conn));
    for (const QString &id : admissions) {
        for (int d = 1; d <= 9; ++d) {
            const QString code = icdCode(pick(kCaseRates));
            conn.runNative(QStringLiteral("INSERT INTO PATIENT_DATA__TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, ORDERNUMBER, "
                                          "PRIMARYDIAGNOSIS) VALUES (?, ?, ?, ?)"),
                           {id, code, d, d == 1 ? QStringLiteral("Y") : QStringLiteral("N")});
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbPxICDRVS (IDNUM, CASETYPE, RVS, ICD, ICDDESCRIPTION, "
                                          "RVSDESCRIPTION) VALUES (?, ?, '', ?, 'SAVED', '')"),
                           {id, d == 1 ? QStringLiteral("1") : QString(), code});
        }
        for (int p = 0; p < 3; ++p)
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbNursePostedProcedure (IdNum, RVSCode, Description, RUV, "
                                          "HospitalFee, ProfessionalFee) VALUES (?, ?, 'PROCEDURE', 5, 1000, 500)"),
                           {id, QStringLiteral("%1").arg(44950 + p)});
        for (int f = 1; f <= 6; ++f)
            conn.runNative(QStringLiteral("INSERT INTO STATION__TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, "
                                          "CASETYPE) VALUES (?, ?, 'DOCTOR', 1000, ?, ?)"),
                           {id, QStringLiteral("D00%1").arg(f), f, f == 1 ? QStringLiteral("1") : QString()});
        for (int c = 1; c <= kItems; ++c)
            if (pick(2))
                conn.runNative(QStringLiteral("INSERT INTO STATION__tbNurse_BillingCheckList (IDNum, ItemNo, UserID) "
                                              "VALUES (?, ?, 'NURSE')"),
                               {id, c});
    }
    tx.commit();
    conn.runNativeScript(QStringLiteral("ANALYZE"));
    std::fprintf(stderr, "case-rate order rows added\n");
}

bench::HospitalDatabase gDatabase({hasOrderRows, addOrderRows});

// The statements of the window's loading, in its order.
void BM_CaseRateLoad(benchmark::State &state)
{
    auto conn = gDatabase.open();
    const QString id = benchAdmission(*conn);
    // A loading did its work when it went through the admission's diagnoses.
    int diagnoses = 0;
    bench::timed(state, [&] {
        db::Connection &c = *conn;
        diagnoses = 0;
        benchmark::DoNotOptimize(c.open(QStringLiteral("SELECT 1 FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ?"), {id}));
        for (const char *ct : {"", "1", "2"})
            benchmark::DoNotOptimize(
                c.open(QStringLiteral("SELECT DoctorID as [Doctor's ID], DoctorName as [Doctor's Name], PF as Amount "
                                      "FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? and isnull(casetype,'') = ? "
                                      "ORDER BY ORDERNUMBER ASC"),
                       {id, QString::fromLatin1(ct)}));
        const db::Recordset posted =
            c.callProcedure(QStringLiteral("Station..sp_Get_Patient_CurrentPostedProcedure"), {id});
        db::Recordset dx = c.callProcedure(QStringLiteral("STATION..Nurse_GetICDDiagnosis"), {id});
        for (dx.moveFirst(); !dx.eof(); dx.moveNext(), ++diagnoses) {
            const QString code = dx.text(0);
            const QString pkg = GetPackageIdByIcd(c, code);
            benchmark::DoNotOptimize(GetPackageName(c, pkg));
            benchmark::DoNotOptimize(GetHospitalFee(c, pkg, 1));
            benchmark::DoNotOptimize(GetProfessionalFee(c, pkg, 1));
            if (GetSavedIcdDescription(c, code, id).isEmpty())
                benchmark::DoNotOptimize(GetCaseRateDescription(c, code));
            benchmark::DoNotOptimize(
                c.open(QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND ICD = ?"), {id, code}));
        }
        for (int r = 0; r < posted.recordCount(); ++r) {
            const QString rvs = db::Recordset::valueToText(posted.at(r, 0));
            benchmark::DoNotOptimize(GetPackageNameByRvs(c, rvs));
            benchmark::DoNotOptimize(
                c.open(QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND RVS = ?"), {id, rvs}));
        }
        benchmark::DoNotOptimize(discharge::DischargeNotice::check(c, id));
        benchmark::DoNotOptimize(c.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Patient_BillingCheckList"), {id}));
    }, bench::kAfterWarmUp, {}, [&] { return diagnoses > 0; });
}

// The Send: the notice re-read and every row of the order rewritten in one
// transaction.
void BM_CaseRateSend(benchmark::State &state)
{
    auto conn = gDatabase.open();
    const QString id = benchAdmission(*conn);
    discharge::NoticeValues v;
    v.admissionId = id;
    v.user = QStringLiteral("SNURSE");
    v.orderedDate = QDateTime::currentDateTime();
    v.billUpTo = v.orderedDate;
    v.operationDate = v.orderedDate;
    v.finalDiagnosis = QStringLiteral("DIAGNOSIS");
    v.status = QStringLiteral("S");
    v.patientName = QStringLiteral("PATIENT, BENCH");
    v.patientType = QStringLiteral("I");
    // Each Send runs in a transaction rolled back after it (untimed): a sent
    // notice cannot be sent again. Its commit's flush to disk is therefore
    // not in the time; db_layer_bench's BM_CommitOneRow measures it.
    bench::timed(state, [&] {
        db::Connection &c = *conn;
        c.beginTransaction();
        db::Transaction tx(c, db::Hold::ownRecordOnly());
        benchmark::DoNotOptimize(discharge::DischargeNotice::check(c, id));
        c.execute(QStringLiteral("DELETE PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?"), {id});
        for (int d = 1; d <= 9; ++d)
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM,DIAGNOSISID,ORDERNUMBER,PRIMARYDIAGNOSIS) "
                                     "VALUES (?, ?, ?, ?)"),
                      {id, icdCode(d), d, d == 1 ? QStringLiteral("Y") : QStringLiteral("N")});
        c.execute(QStringLiteral("DELETE STATION..tbPxICDRVS WHERE IDNUM = ?"), {id});
        for (int d = 1; d <= 12; ++d)
            c.execute(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM,CASETYPE,RVS,ICD,ICDDESCRIPTION,RVSDESCRIPTION) "
                                     "VALUES (?, ?, ?, ?, 'DESCRIPTION', '')"),
                      {id, d == 1 ? QStringLiteral("1") : QString(), d > 9 ? QString::number(44940 + d) : QString(),
                       d <= 9 ? icdCode(d) : QString()});
        for (const char *ct : {"1", "2", ""}) {
            c.execute(QStringLiteral("DELETE STATION..TBNURSEPROFFEES WHERE IDNUM = ? and ISNULL(CASETYPE,'') = ?"),
                      {id, QString::fromLatin1(ct)});
            for (int f = 1; f <= 2; ++f)
                c.execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER,CASETYPE) "
                                         "VALUES (?, ?, 'DOCTOR', ?, ?, ?)"),
                          {id, QStringLiteral("D00%1").arg(f), db::Decimal(1500), f, QString::fromLatin1(ct)});
        }
        v.noticeDate = c.serverNow();
        // The window compared the notice (the check above); the send runs
        // inside the write of a compare, as the save's does.
        db::writeBackIfUnchanged(c, db::Hold::ownRecordOnly(), db::LoadedRecord(),
                                 [](db::Connection &) { return db::LoadedRecord(); },
                                 [&] { discharge::DischargeNotice::send(c, v); });
        c.execute(QStringLiteral("DELETE STATION..tbNurse_BillingCheckList WHERE IDNum = ?"), {id});
        for (int i = 1; i <= kItems; i += 2)
            c.callProcedure(QStringLiteral("STATION..sp_Nurse_Save_Patient_BillingCheckList"), {id, i, QStringLiteral("SNURSE")});
        tx.commit();
    }, bench::kAfterWarmUp, [&] { conn->rollbackTransaction(); }, [&] {
        // Sent: the notice now holds the case-rate order.
        return discharge::DischargeNotice::check(*conn, id).state.trimmed() == QLatin1String("S");
    });
}

BENCHMARK(BM_CaseRateLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaseRateSend)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gDatabase.path();
    return bench::runBenchmarks(argc, argv);
}
