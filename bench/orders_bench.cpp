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
//                    admission; "done" counts the saves that wrote them
//   TenLineRepeatSave  the same ten lines as the windows hand them over when
//                    each exam was processed earlier today and the nurse
//                    answered Yes to repeating it at the tick: the save asks
//                    every line's postings of today again under its hold
//
// The database is the generator's hospital (patients, admissions, station
// log, hospital-size catalogues and 2,000,000 requests). NS_BENCH_DB
// and NS_BENCH_LOGS choose the generated file, shared with the other
// benchmarks (BenchSupport.h).
#include "BenchSupport.h"
#include "orders/CatalogLines.h"
#include "orders/OrderSave.h"
#include "orders/RequestLists.h"
#include "rules/AccountChecks.h"
#include "rules/SaveGates.h"

#include <QCoreApplication>

namespace {

bench::HospitalDatabase gDatabase;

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

TenLineCase nextTenLineCase(db::Connection &conn, int &candidate, const QDateTime &serverNow)
{
    TenLineCase c;
    QString admission;
    for (;; ++candidate) {
        admission = QString::number(9000001 + (candidate * 7919) % 50000);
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

// Each timed save is one the server takes: its admission and exams are
// chosen, untimed, among the open accounts with none of the ten pending. Each save runs
// inside a transaction rolled back after it (untimed), so that the file is
// the same from run to run; its commit's flush to disk is therefore not in
// the time (db_layer_bench's BM_CommitOneRow measures it). "done" counts the
// saves that wrote their ten requests.
void BM_TenLineSave(benchmark::State &state)
{
    auto conn = gDatabase.open();
    bench::Timings timings;
    int candidate = 0;
    int done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const TenLineCase c = nextTenLineCase(*conn, candidate, QDateTime::currentDateTime());
        conn->beginTransaction();
        done += timedSave(state, timings, *conn, c) ? 1 : 0;
        conn->rollbackTransaction();
        state.ResumeTiming();
    }
    timings.report(state);
    state.counters["done"] = done;
}

// The ten lines of BM_TenLineSave, each exam processed earlier today, the
// lines carrying the nurse's Yes to repeating it. Untimed, in the rolled-back
// transaction: the morning's save of the same ten lines, the section's
// processing of them, and the window's question at each tick, whose mark
// (the posting the nurse was asked about) the line keeps. The timed save
// asks each line's postings again under its hold and lets the ten through.
// "done" counts the saves that wrote their ten requests again.
void BM_TenLineRepeatSave(benchmark::State &state)
{
    auto conn = gDatabase.open();
    bench::Timings timings;
    int candidate = 0;
    int done = 0;
    const rules::SaveGates gates = rules::examOrderGates(false);
    for (auto _ : state) {
        state.PauseTiming();
        TenLineCase c = nextTenLineCase(*conn, candidate, conn->serverNow());
        const QString admission = c.in.admissionId;
        conn->beginTransaction();
        bool asked = true;
        try {
            orders::saveExamRequests(*conn, c.in, c.rows);
            for (const orders::OrderRow &r : c.rows)
                conn->execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X', "
                                             "ProcessDate = GETDATE(), ProcessBy = 'BENCH' WHERE IDNum = ? AND "
                                             "ItemID = ? AND RevenueID = ? AND ISNULL(RecordStatus, '') = ''"),
                              {admission, r.code, r.dept});
            for (int i = 0; i < c.rows.size(); ++i) {
                rules::GateLine line = orders::examGateLine(c.rows[i], i + 1);
                line.repeatSeen = rules::GateLine::nothingSeen();
                const auto found = rules::lineFinding(*conn, gates, {admission, {}, {}}, line,
                                                      rules::LineCondition::NotProcessedToday);
                asked = asked && found && !found->question.isEmpty();
                c.rows[i].repeatSeen = found ? found->mark : line.repeatSeen;
            }
        } catch (const rules::SaveRefused &) {
            asked = false;
        }
        done += timedSave(state, timings, *conn, c) && asked ? 1 : 0;
        conn->rollbackTransaction();
        state.ResumeTiming();
    }
    timings.report(state);
    state.counters["done"] = done;
}

BENCHMARK(BM_CatalogueReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickChecks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenLineSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenLineRepeatSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gDatabase.path();
    return bench::runBenchmarks(argc, argv);
}
