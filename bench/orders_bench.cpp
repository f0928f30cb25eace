// Exam ordering from the chart on a hospital-size demo database: what the
// nurse waits for. Target: each at most 100 ms (median); the counter
// "median_ms" is the median of the timed runs, "within_target" is 1 when it
// meets the target.
//   CatalogueReads   the order-entry reset's eleven catalogue reads
//   RequestLists     Get_CanPenProc's reads: the three request lists and the
//                    assessments of a patient with many requests
//   TickChecks       what ticking an exam asks: cleared, pending, processed
//                    today, profile, price, international
//   TenLineSave      a save of ten lines with laboratory, x-ray and
//                    ultrasound charging, of exams not pending for the
//                    admission, as the windows hand them over: none was
//                    processed today, and each line carries the mark the
//                    tick's repeat question leaves when it finds nothing;
//                    "done" counts the saves that wrote them
//   TenLineRepeatSave  the same ten lines when each exam was processed
//                    earlier today and the nurse answered Yes to repeating
//                    it at the tick. Both saves ask every line's postings of
//                    today again under their hold, after the same untimed
//                    work (the morning's save of the same lines and their
//                    processing, today or yesterday), so that the two
//                    figures differ by the repeat alone.
//
// The database is the generator's hospital (patients, admissions, station
// log, hospital-size catalogues and 2,000,000 requests). NS_BENCH_DB
// and NS_BENCH_LOGS choose the generated file, shared with the other
// benchmarks (BenchSupport.h). The two saves run on a hospital a tenth of
// its size too (TenthHospital: 200,000 requests), beside it, so that a plan
// that reads a whole table at one size shows.
#include "BenchSupport.h"
#include "orders/CatalogLines.h"
#include "orders/OrderSave.h"
#include "orders/RequestLists.h"
#include "rules/AccountChecks.h"
#include "rules/SaveGates.h"

#include <QCoreApplication>

namespace {

bench::HospitalDatabase gDatabase;
// The held saves on a hospital a tenth of its size too, generated beside it
// at the first use.
bench::HospitalDatabase gTenth({}, bench::kTenthHospital);

// The admission with the most requests, as a busy patient's chart; the
// other programs add no rows to it (BenchSupport.h).
QString busiestAdmission(db::DemoConnection &conn)
{
    return bench::busiestAdmission(conn);
}

void BM_CatalogueReads(benchmark::State &state)
{
    auto conn = gDatabase.open();
    int lines = 0;
    bench::timed(state, [&](int) {
        lines = 0;
        for (const orders::CatalogueInfo &c : orders::catalogues())
            lines += int(orders::loadCatalogue(*conn, c).size());
    }, {}, {}, [&] { return lines > 0; });
    state.counters["lines"] = lines;
}

void BM_RequestLists(benchmark::State &state)
{
    auto conn = gDatabase.open();
    const QString id = busiestAdmission(*conn);
    int rows = 0;
    bench::timed(state, [&](int) {
        rows = 0;
        for (const char *kind : {"2", "1", "3"})
            rows += orders::listRequests(*conn, id, QLatin1String(kind)).recordCount();
        rows += conn->callProcedure(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"), {id}).recordCount();
    }, {}, {}, [&] { return rows > 0; });
    state.counters["rows"] = rows;
}

void BM_TickChecks(benchmark::State &state)
{
    auto conn = gDatabase.open();
    const QString id = busiestAdmission(*conn);
    bench::timed(state, [&](int i) {
        const QString code = QStringLiteral("GLB%1").arg(1 + i % 3000, 4, 10, QLatin1Char('0'));
        conn->callProcedure(QStringLiteral("STATION..sp_Nurse_Check_ClearedDepartment"), {id, QStringLiteral("LB")});
        conn->callProcedure(QStringLiteral("STATION..Nurse_CheckExamStatus"), {id, code, QStringLiteral("LB")});
        conn->callProcedure(QStringLiteral("STATION..Nurse_CheckExam_Posted"), {id, code, QStringLiteral("LB")});
        conn->callProcedure(QStringLiteral("STATION..sp_Nurse_Get_ProfileList"), {code});
        const int priced =
            conn->callProcedure(QStringLiteral("STATION..Nurse_GetExamAmount"), {QStringLiteral("LB"), QStringLiteral("C"), code})
                .recordCount();
        conn->callProcedure(QStringLiteral("STATION..CheckIfInternational"), {id});
        // Done when the ticked exam was found priced.
        return priced;
    });
}

// The ten lines of a save: four laboratory, three x-ray and three
// ultrasound exams, picked by the candidate's number.
QList<orders::OrderRow> tenLines(int candidate)
{
    QList<orders::OrderRow> rows;
    const struct {
        const char *dept;
        int count;
    } lines[] = {{"LB", 4}, {"XR", 3}, {"US", 3}};
    int n = 0;
    for (const auto &l : lines)
        for (int k = 0; k < l.count; ++k, ++n) {
            orders::OrderRow r;
            r.dept = QLatin1String(l.dept);
            r.code = QStringLiteral("G%1%2").arg(QLatin1String(l.dept)).arg(1 + (candidate * 10 + n) % 700, 4, 10, QLatin1Char('0'));
            r.description = QStringLiteral("BENCH EXAM");
            r.quantity = QStringLiteral("1");
            r.amount = QStringLiteral("350");
            r.section = r.dept == QLatin1String("LB") ? QStringLiteral("CHEM") : QString();
            r.stat = QStringLiteral("N");
            r.specimen = QStringLiteral("0");
            r.amPickUp = QStringLiteral("0");
            rows << r;
        }
    return rows;
}

int pendingOf(db::Connection &conn, const QString &admission, const QList<orders::OrderRow> &rows)
{
    int pending = 0;
    for (const orders::OrderRow &r : rows)
        pending += conn.callProcedure(QStringLiteral("STATION..Nurse_CheckExamStatus"), {admission, r.code, r.dept})
                       .recordCount();
    return pending;
}

// The next save a timed run makes: an open account with none of its ten
// exams pending (a closed account refuses every exam order), and the save's
// input for it.
struct TenLineCase {
    QList<orders::OrderRow> rows;
    orders::OrderSaveInput in;
};

// The generator's admissions of the file ("9000001" on).
int generatedAdmissions(db::Connection &conn)
{
    return int(conn.open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum >= '9000001' "
                                        "AND IDNum <= '9999999'"))
                   .integer(0));
}

TenLineCase nextTenLineCase(db::Connection &conn, int admissions, int &candidate, const QDateTime &serverNow)
{
    TenLineCase c;
    QString admission;
    for (;; ++candidate) {
        admission = QString::number(9000001 + (candidate * 7919) % admissions);
        c.rows = tenLines(candidate);
        if (!rules::isAccountClosed(conn, admission) && pendingOf(conn, admission, c.rows) == 0)
            break;
    }
    ++candidate;
    c.in.admissionId = admission;
    c.in.hospitalNumber = QStringLiteral("G0000001");
    c.in.userId = QStringLiteral("BENCH");
    c.in.stationCode = QStringLiteral("NWX");
    c.in.doctorCode = QStringLiteral("D001");
    c.in.serverNow = serverNow;
    c.in.lbDirect = c.in.xrDirect = c.in.usDirect = true;
    return c;
}

// The timed save of one case, paused before and after; whether it wrote its
// ten requests. A refusal is not expected (the account was open and every
// line is one the save lets through) and counts as not done.
bool timedSave(benchmark::State &state, bench::Timings &timings, db::Connection &conn, const TenLineCase &c)
{
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    try {
        orders::saveExamRequests(conn, c.in, c.rows);
    } catch (const rules::SaveRefused &) {
    }
    timings.add(std::chrono::steady_clock::now() - t0);
    state.PauseTiming();
    return pendingOf(conn, c.in.admissionId, c.rows) == int(c.rows.size());
}

// The untimed work before a timed ten-line save, the same for both saves
// but for the day of the processing: the morning's save of the same ten
// lines, the section's processing of them (today, or yesterday), and the
// window's question at each tick, whose mark the line keeps as the window
// hands it over. Processed today, the nurse was asked at each tick and
// answered Yes: each line carries the posting she was asked about.
// Processed yesterday, nothing of the item was processed today: each line
// carries the window's mark of "asked, nothing posted". Either way the timed
// save asks each line's postings of today again under its hold, and finds
// them the ones the nurse was asked about, or none; and the same rows were
// written and read before it, so that the two figures differ by the repeat
// alone. Whether each tick found what the case names.
bool prepareTenLineSave(db::Connection &conn, TenLineCase &c, bool processedToday)
{
    const rules::SaveGates gates = rules::examOrderGates(false);
    const QString admission = c.in.admissionId;
    try {
        orders::saveExamRequests(conn, c.in, c.rows);
        for (const orders::OrderRow &r : c.rows)
            conn.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X', "
                                        "ProcessDate = DATEADD(day, ?, GETDATE()), ProcessBy = 'BENCH' WHERE IDNum = ? "
                                        "AND ItemID = ? AND RevenueID = ? AND ISNULL(RecordStatus, '') = ''"),
                         {processedToday ? 0 : -1, admission, r.code, r.dept});
        bool asExpected = true;
        for (int i = 0; i < c.rows.size(); ++i) {
            c.rows[i].repeatSeen = bench::tickMark(conn, gates, {admission, {}, {}}, orders::examGateLine(c.rows[i], i + 1),
                                                   rules::LineCondition::NotProcessedToday);
            asExpected = asExpected && (c.rows[i].repeatSeen != rules::GateLine::nothingSeen()) == processedToday;
        }
        return asExpected;
    } catch (const rules::SaveRefused &) {
        return false;
    }
}

// Each timed save is one the server takes: its admission and exams are
// chosen, untimed, among the open accounts with none of the ten pending.
// Each save runs inside a transaction rolled back after it (untimed), so
// that the file is the same from run to run; its commit's flush to disk is
// therefore not in the time (db_layer_bench's BM_CommitOneRow measures it).
// "done" counts the saves that wrote their ten requests after ticks that
// found what the benchmark names.
void tenLineSave(benchmark::State &state, bench::HospitalDatabase &database, bool processedToday)
{
    auto conn = database.open();
    const int admissions = generatedAdmissions(*conn);
    bench::Timings timings;
    int candidate = 0;
    int done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TenLineCase c = nextTenLineCase(*conn, admissions, candidate, conn->serverNow());
        conn->beginTransaction();
        const bool ticked = prepareTenLineSave(*conn, c, processedToday);
        done += timedSave(state, timings, *conn, c) && ticked ? 1 : 0;
        conn->rollbackTransaction();
        state.ResumeTiming();
    }
    timings.report(state);
    state.counters["done"] = done;
}

// The ten lines, none of them processed today.
void BM_TenLineSave(benchmark::State &state, bench::HospitalDatabase *database)
{
    tenLineSave(state, *database, false);
}

// The ten lines, each processed earlier today, the nurse's Yes to repeating
// it on each.
void BM_TenLineRepeatSave(benchmark::State &state, bench::HospitalDatabase *database)
{
    tenLineSave(state, *database, true);
}

BENCHMARK(BM_CatalogueReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickChecks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TenLineSave, Hospital, &gDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TenLineRepeatSave, Hospital, &gDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TenLineSave, TenthHospital, &gTenth)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TenLineRepeatSave, TenthHospital, &gTenth)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gDatabase.path();
    return bench::runBenchmarks(argc, argv);
}
