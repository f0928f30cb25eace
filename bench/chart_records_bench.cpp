// The chart-records pages on a hospital-size demo database: the lists a page
// loads when a nurse opens its tab, and the saves she makes on it. Target:
// each at most 100 ms (median); "median_ms" is the median of the timed
// calls, "within_target" is 1 when it meets the target.
//
// The database is the generator's hospital with years of nurses' notes and
// vital signs for every shared past stay and the admission the benchmark
// times (BenchSupport.h), a patient with many stays, and years of
// operating-room bookings. NS_BENCH_DB and NS_BENCH_LOGS choose the generated file, shared with the
// other benchmarks (BenchSupport.h).
#include "BenchSupport.h"
#include "chart/ChartRecords.h"
#include "chart/Confinement.h"
#include "platform/db/ClockReading.h"
#include "platform/db/SqlServerEmulation.h"

#include <QCoreApplication>
#include <vector>

namespace {

constexpr int kNotesPerAdmission = 12;
constexpr int kVitalsPerAdmission = 12;
const char *const kShifts[] = {"6AM-2PM", "2PM-10PM", "10PM-6AM"};

// Its own patient with many stays, added in the same transaction as its
// rows: a count would not tell a smaller hospital's rows from none.
bool hasChartRows(db::DemoConnection &conn)
{
    return conn.runNative(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA__tbPatient WHERE HospNum = 'G-MANY'")).value(0).toInt()
           > 0;
}

void addChartRows(db::DemoConnection &conn)
{
    bench::Picker pick;
    std::vector<QString> admissions = bench::sharedPastStays(conn);
    admissions.push_back(QString::fromLatin1(bench::kChartRecordsAdmission));
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    for (const QString &id : admissions) {
        const QDateTime admitted =
            conn.runNative(QStringLiteral("SELECT AdmDate FROM PATIENT_DATA__tbPatient WHERE IDNum = ?"), {id}).dateTime(0);
        for (int i = 0; i < kNotesPerAdmission; ++i) {
            const QDateTime when = admitted.addSecs(i * 8 * 3600 + pick(3600));
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbNurseNotes (IDNum, UserID, TransDate, Dayshift, Notes, "
                                          "StationID) VALUES (?, 'SNURSE', ?, ?, 'Patient rested comfortably.', 'NWX')"),
                           {id, db::demoDateTimeText(when), QString::fromLatin1(kShifts[i % 3])});
        }
        for (int i = 0; i < kVitalsPerAdmission; ++i) {
            const QDateTime when = admitted.addSecs(i * 4 * 3600 + pick(3600));
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbNurseVitalSigns (IDNum, TransDate, BloodPressure, "
                                          "Temperature, PulseRate, RespiratoryRate, Encoder) "
                                          "VALUES (?, ?, '120/80', '37.1', '82', '20', 'SNURSE')"),
                           {id, db::demoDateTimeText(when)});
        }
    }
    // One patient with many stays, each billed: none is a patient of today
    // in a ward's lists.
    for (int i = 0; i < 60; ++i) {
        const QDateTime admitted = QDateTime(QDate(2015, 1, 1), QTime(8, 0)).addDays(i * 60);
        conn.runNative(QStringLiteral("INSERT INTO PATIENT_DATA__tbPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, "
                                      "RoomID, StationID) VALUES (?, 'G-MANY', ?, ?, ?, '301', 'NWX')"),
                       {QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0')), db::demoDateTimeText(admitted),
                        db::demoDateTimeText(admitted.addDays(5)), db::demoDateTimeText(admitted.addDays(6))});
    }
    // Years of bookings, a dozen a day.
    for (int day = 0; day < 3 * 365; ++day) {
        const QDate d = QDate(2024, 1, 1).addDays(day);
        for (int b = 0; b < 12; ++b)
            conn.runNative(QStringLiteral("INSERT INTO SCHEDULE__tbORSchedule (RoomName, StartTime, Length, Description, "
                                          "CategoryName) VALUES (?, ?, 60, 'PROCEDURE', 'ELECTIVE')"),
                           {QStringLiteral("OR %1").arg(b % 2 + 1),
                            db::demoDateTimeText(QDateTime(d, QTime(7 + b, 0)))});
    }
    tx.commit();
    conn.runNativeScript(QStringLiteral("ANALYZE"));
    std::fprintf(stderr, "chart-record rows added\n");
}

bench::HospitalDatabase gDatabase({hasChartRows, addChartRows});

// The benchmark's own admission, a generated past stay (BenchSupport.h).
QString someAdmission(db::DemoConnection &)
{
    return QString::fromLatin1(bench::kChartRecordsAdmission);
}

void BM_NotesList(benchmark::State &state)
{
    auto conn = gDatabase.open();
    const QString id = someAdmission(*conn);
    bench::timed(
        state, [&] { return conn->callProcedure(QStringLiteral("STATION..Nurse_GetNotes"), {id}).recordCount(); },
        bench::kAfterWarmUp);
}

void BM_VitalSignsList(benchmark::State &state)
{
    auto conn = gDatabase.open();
    const QString id = someAdmission(*conn);
    bench::timed(state, [&] { return chartrecords::vitalSignSets(*conn, id).recordCount(); }, bench::kAfterWarmUp);
}

void BM_Confinements(benchmark::State &state)
{
    auto conn = gDatabase.open();
    chartrecords::clsConfinement confinement;
    confinement.InitConnection(*conn);
    const QDateTime last(QDate(2030, 1, 1), QTime(0, 0));
    bench::timed(
        state, [&] { return confinement.GetConfinementPeriod(QStringLiteral("G-MANY"), last).recordCount(); },
        bench::kAfterWarmUp);
}

void BM_DaysBookings(benchmark::State &state)
{
    auto conn = gDatabase.open();
    bench::timed(state, [&] {
        return conn->callProcedure(QStringLiteral("SCHEDULE..sp_Get_ORSCHEDULE"), {QDate(2025, 6, 16)}).recordCount();
    }, bench::kAfterWarmUp);
}

void BM_NoteSave(benchmark::State &state)
{
    auto conn = gDatabase.open();
    const QString id = someAdmission(*conn);
    // Each save runs in a transaction rolled back after it (untimed), once its
    // rows are found written.
    bench::timed(state, [&] {
        conn->beginTransaction();
        conn->callProcedure(QStringLiteral("STATION..Nurse_SaveNursingNotes"),
                            {id, db::clockReading(QDate(2026, 12, 14), QTime(10, 0)), QStringLiteral("Bench note."),
                             QStringLiteral("6AM-2PM"), QStringLiteral("SNURSE"), QStringLiteral("NWX")});
    }, bench::kAfterWarmUp, [&] { conn->rollbackTransaction(); }, [&] {
        return conn->runNative(QStringLiteral("SELECT COUNT(*) FROM STATION__tbNurseNotes WHERE IDNum = ? "
                                              "AND Notes = 'Bench note.'"), {id}).value(0).toInt() > 0;
    });
}

void BM_VitalSignSave(benchmark::State &state)
{
    auto conn = gDatabase.open();
    const QString id = someAdmission(*conn);
    // Done when the save added a row of the admission's: its seeded rows
    // hold the same values, so they are counted before and after (untimed,
    // before the rollback).
    const auto vitalSignRows = [&] {
        return conn->runNative(QStringLiteral("SELECT COUNT(*) FROM STATION__tbNurseVitalSigns WHERE IDNum = ?"), {id})
            .value(0)
            .toInt();
    };
    const int before = vitalSignRows();
    bench::timed(state, [&] {
        conn->beginTransaction();
        conn->callProcedure(QStringLiteral("STATION..Nurse_UpdateVitalSigns"),
                            {id, db::clockReading(QDate(2026, 12, 14), QTime(10, 0)), QStringLiteral("120/80"),
                             QStringLiteral("37.5"), QStringLiteral("80"), QStringLiteral("20"), QStringLiteral("SNURSE")});
    }, bench::kAfterWarmUp, [&] { conn->rollbackTransaction(); }, [&] { return vitalSignRows() == before + 1; });
}

void BM_ProfileSave(benchmark::State &state)
{
    auto conn = gDatabase.open();
    const QString id = someAdmission(*conn);
    const QString hosp = conn->runNative(QStringLiteral("SELECT HospNum FROM PATIENT_DATA__tbPatient WHERE IDNum = ?"), {id})
                             .text(0);
    bench::timed(state, [&] {
        conn->beginTransaction();
        conn->callProcedure(QStringLiteral("STATION..Nurse_Save_Allergy"),
                            {hosp, QStringLiteral("F1"), QStringLiteral("M2"), QString(), QString(), QString(),
                             QStringLiteral("dust")});
        db::Params profile{hosp, id, QStringLiteral("Brief history.")};
        for (int i = 0; i < 20; ++i)
            profile << QString();
        profile << db::clockReading(QDate(2026, 12, 14), QTime(10, 0)) << QStringLiteral("SNURSE") << QString() << QString();
        conn->callProcedure(QStringLiteral("STATION..Nurse_Save_Profile"), profile);
        conn->execute(QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set ADMDiagnosis = ?, ChiefComplaint = ?, "
                                     "BriefHistory = ?, PhysicalExamination = ? Where IDNum = ?"),
                      {QStringLiteral("DX"), QStringLiteral("CC"), QStringLiteral("BH"), QStringLiteral("PE"), id});
    }, bench::kAfterWarmUp, [&] { conn->rollbackTransaction(); }, [&] {
        return conn->runNative(QStringLiteral("SELECT COUNT(*) FROM STATION__tbNurseProfile WHERE IDNum = ? "
                                              "AND Hospnum = ?"), {id, hosp}).value(0).toInt() > 0
               && conn->runNative(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA__tbPatientHistory WHERE IDNum = ? "
                                                 "AND BriefHistory = 'BH'"), {id}).value(0).toInt() > 0;
    });
}

BENCHMARK(BM_NotesList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VitalSignsList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Confinements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DaysBookings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoteSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VitalSignSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gDatabase.path();
    return bench::runBenchmarks(argc, argv);
}
