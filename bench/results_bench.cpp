// The result reads of one admission and the verified-results lists of a ward
// on a hospital-size demo database with years of results added (to the
// shared past stays and the patients still in the benchmark's own ward,
// MED1; BenchSupport.h): the
// component's four kinds, the two table-by-day procedures, the heart-station
// list, both verified-results lists of a ward and the printed mark. Target:
// each at most 100 ms (median); "median_ms" is the median of the timed calls,
// "within_target" 1 when it meets the target.
//
// NS_BENCH_DB and NS_BENCH_LOGS choose the generated file, shared with the
// other benchmarks (BenchSupport.h).
#include "BenchSupport.h"
#include "platform/db/SqlServerEmulation.h"
#include "results/clsResults.h"

#include <QCoreApplication>
#include <vector>

namespace {

const char *const kSections[] = {"HEMATOLOGY", "BLOOD CHEMISTRY", "SEROLOGY", "CLINICAL MICROSCOPY"};
const char *const kExams[] = {"HGB", "WBC", "PLT", "CREA", "K", "NA", "GLUC", "UA"};

// Its own results ("L<admission>-<n>"), all added in one transaction: a
// count would not tell a smaller hospital's rows from none.
bool hasResultRows(db::DemoConnection &conn)
{
    try {
        return conn.runNative(QStringLiteral("SELECT COUNT(*) FROM LABORATORY__tbLabResult WHERE RequestNum LIKE 'L9%'"))
                   .value(0)
                   .toInt()
               > 0;
    } catch (const db::DbError &) {
        return false;
    }
}

// For every shared past stay and every patient still in the benchmark's
// ward: a dozen laboratory results over its stay, two x-ray, one ultrasound
// and one CT result, two heart-station results and their verified rows
// (printed but for one in fifty of the patients still in the ward).
void addResultRows(db::DemoConnection &conn)
{
    bench::Picker pick;
    std::vector<QString> admissions = bench::sharedPastStays(conn);
    for (db::Recordset today = conn.runNative(QStringLiteral("SELECT IDNum FROM PATIENT_DATA__tbPatient WHERE StationID = ? "
                                                             "AND DcrDate IS NULL ORDER BY IDNum"),
                                              {QString::fromLatin1(bench::kResultsWard)});
         !today.eof(); today.moveNext())
        admissions.push_back(today.text(0));
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    for (const QString &id : admissions) {
        const db::Recordset adm = conn.runNative(
            QStringLiteral("SELECT IDNum, StationID, AdmDate, DcrDate FROM PATIENT_DATA__tbPatient WHERE IDNum = ?"), {id});
        const QString station = adm.text(1);
        const QDateTime admitted = adm.dateTime(2);
        const bool inWard = !adm.dateTime(3).isValid();
        for (int r = 0; r < 12; ++r) {
            const QDateTime when = admitted.addSecs(3600 + pick(96 * 3600));
            const int e = pick(8);
            conn.runNative(QStringLiteral("INSERT INTO LABORATORY__tbLabResult (RequestNum, IDNum, ChargeSlip, LabExamID, "
                                          "LabExam, SectionName, ResultDate, Result, NormalValue) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {QStringLiteral("L%1-%2").arg(id).arg(r), id, QStringLiteral("C%1-%2").arg(id).arg(r / 4),
                            QLatin1String(kExams[e]), QLatin1String(kExams[e]), QLatin1String(kSections[e % 4]),
                            db::demoDateTimeText(when), QString::number(pick(200)), QStringLiteral("1 - 100")});
        }
        for (const char *table : {"RADIOLOGY__tbXRResult", "RADIOLOGY__tbUlResult", "RADIOLOGY__tbCTResult"}) {
            const int n = QLatin1String(table) == QLatin1String("RADIOLOGY__tbXRResult") ? 2 : 1;
            for (int r = 0; r < n; ++r)
                conn.runNative(QStringLiteral("INSERT INTO %1 (Requestnum, IDNum, ExamName, RequestDate, ResultDate, "
                                              "DrLastName, DrFirstName, Interpretation) VALUES (?, ?, 'EXAM', ?, ?, "
                                              "'DOC', 'ONE', '{\\rtf1 Normal.\\par }')")
                                   .arg(QLatin1String(table)),
                               {QStringLiteral("%1%2-%3").arg(QLatin1String(table).right(8).left(2)).arg(id).arg(r), id,
                                db::demoDateTimeText(admitted.addSecs(7200)), db::demoDateTimeText(admitted.addSecs(9000))});
        }
        for (int r = 0; r < 2; ++r)
            conn.runNative(QStringLiteral("INSERT INTO HEARTSTATION__tbHSResult (RequestNum, IDNum, ExamName, RequestDate, "
                                          "ResultDate, FormType) VALUES (?, ?, 'ECG', ?, ?, 'I')"),
                           {QStringLiteral("H%1-%2").arg(id).arg(r), id, db::demoDateTimeText(admitted.addSecs(3600)),
                            db::demoDateTimeText(admitted.addSecs(7200))});
        for (int r = 0; r < 4; ++r) {
            const bool printed = !inWard || pick(50) != 0;
            const char *section = r == 0 ? "XR" : r == 1 ? "CT" : r == 2 ? "US" : "LB";
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbNurseVerifiedResults (RequestNum, IDNum, StationID, "
                                          "SectionID, ExamName, ChargeSlip, VerifiedDate, VerifiedBy, PrintedDate, "
                                          "PrintedMark) VALUES (?, ?, ?, ?, 'EXAM', 'CS', ?, 'T', ?, ?)"),
                           {QStringLiteral("V%1-%2").arg(id).arg(r), id, station, QLatin1String(section),
                            db::demoDateTimeText(admitted.addSecs(7200)),
                            printed ? QVariant(db::demoDateTimeText(admitted.addSecs(9000))) : QVariant(),
                            printed ? QVariant(QLatin1String(section)) : QVariant()});
        }
    }
    tx.commit();
    conn.runNativeScript(QStringLiteral("ANALYZE"));
}

bench::HospitalDatabase gDatabase({hasResultRows, addResultRows});

const QString kWard = QString::fromLatin1(bench::kResultsWard);

// An admission still in the benchmark's ward, with results.
QString admissionOf(db::DemoConnection &conn)
{
    return conn.runNative(QStringLiteral("SELECT IDNum FROM PATIENT_DATA__tbPatient WHERE DcrDate IS NULL AND StationID = ? "
                                         "ORDER BY IDNum DESC LIMIT 1"), {kWard})
        .text(0);
}

void BM_GetResults(benchmark::State &state, const char *kind)
{
    auto conn = gDatabase.open();
    results::clsResults component;
    component.InitConnection(*conn);
    const QString adm = admissionOf(*conn);
    bench::timed(
        state, [&] { return component.GetResults(adm, QLatin1String(kind)).recordCount(); }, bench::kAfterWarmUp);
}

void BM_Procedure(benchmark::State &state, const char *procedure)
{
    auto conn = gDatabase.open();
    const QString adm = admissionOf(*conn);
    bench::timed(
        state, [&] { return conn->callProcedure(QLatin1String(procedure), {adm}).recordCount(); },
        bench::kAfterWarmUp);
}

void BM_VerifiedList(benchmark::State &state, int type)
{
    auto conn = gDatabase.open();
    bench::timed(state, [&] {
        return type == 0 ? conn->callProcedure(QStringLiteral("STATION..sp_Nurse_Get_LabAutoPrint"), {kWard}).recordCount()
                         : conn->callProcedure(QStringLiteral("STATION..sp_Nurse_Get_RadiologyAutoPrint"),
                                               {kWard, type})
                               .recordCount();
    }, bench::kAfterWarmUp);
}

void BM_Mark(benchmark::State &state)
{
    auto conn = gDatabase.open();
    const QString request =
        conn->runNative(QStringLiteral("SELECT RequestNum FROM STATION__tbNurseVerifiedResults WHERE SectionID = 'LB' "
                                       "AND PrintedDate IS NULL ORDER BY ResultID LIMIT 1"))
            .text(0);
    // Marks a request not printed yet, in a transaction rolled back after it
    // (untimed) once the mark is found written: every run marks the same one.
    bench::timed(state, [&] {
        conn->beginTransaction();
        conn->callProcedure(QStringLiteral("STATION..sp_Comm_UpdateMasterFile"), {request, QStringLiteral("LB")});
    }, bench::kAfterWarmUp, [&] { conn->rollbackTransaction(); }, [&] {
        return !request.isEmpty()
               && conn->runNative(QStringLiteral("SELECT COUNT(*) FROM STATION__tbNurseVerifiedResults WHERE RequestNum = ? "
                                                 "AND SectionID = 'LB' AND PrintedDate IS NOT NULL"), {request})
                          .value(0).toInt() > 0;
    });
}

BENCHMARK_CAPTURE(BM_GetResults, Xray, "1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GetResults, Ultrasound, "2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GetResults, CT, "3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GetResults, Laboratory, "4")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Procedure, LabMaxCol, "STATION..sp_Nurse_GetPatient_LabResult_MaxCol")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Procedure, LabNormalValues, "STATION..sp_Nurse_GetPatient_LabResult_NormalValues")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Procedure, HeartStation, "STATION..Nurse_GetHrt")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VerifiedList, Laboratory, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VerifiedList, Xray, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mark)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gDatabase.path();
    return bench::runBenchmarks(argc, argv);
}
