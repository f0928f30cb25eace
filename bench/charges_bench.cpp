// Charge posting on a hospital-size demo database. Every save of the charge
// window and every opening of its posted list runs these, so each must stay
// well below what a nurse notices. Target: each at most 100 ms (median);
// the counter "median_ms" is the median of the timed calls, "within_target"
// is 1 when it meets the target.
//
// The database is the generator's hospital with years of charges added:
// stock-card, log-book and daily-bill rows spread over its shared past
// stays and the seeded admission the benchmark posts to (BenchSupport.h).
//
// NS_BENCH_DB and NS_BENCH_LOGS choose the generated file, shared with the
// other benchmarks (BenchSupport.h); NS_BENCH_CHARGE_ROWS the number of
// charge rows of each table (default 1,000,000). The five-line posting runs
// on a hospital a tenth of its size too (TenthHospital, with a tenth of the
// charge rows), beside it, so that a plan that reads a whole table at one
// size shows.
#include "BenchSupport.h"
#include "charges/ChargeLines.h"
#include "charges/ChargePosting.h"
#include "charges/clsDrug.h"
#include "platform/db/SqlServerEmulation.h"
#include "shell/Components.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

int chargeRows()
{
    const QByteArray n = qgetenv("NS_BENCH_CHARGE_ROWS");
    return n.isEmpty() ? 1000000 : n.toInt();
}

bool hasChargeRows(db::DemoConnection &conn, int rows)
{
    return conn.runNative(QStringLiteral("SELECT COUNT(*) FROM STATION__tbNurseLogBook")).value(0).toInt() >= rows / 2;
}

// The seeded admission every timed call works on.
const QString kAdmission = QStringLiteral("261113");

void addChargeRows(db::DemoConnection &conn, int n)
{
    bench::Picker pick;
    std::vector<QString> admissions = bench::sharedPastStays(conn);
    admissions.push_back(kAdmission);
    const char *const items[] = {"GAUZE44", "IVSET", "SYR-3CC", "PARA500", "AMOX500", "NWX-NEB", "NWX-CBG", "OX-PSI"};
    const QDateTime start = QDateTime::currentDateTime().addDays(-3 * 365);
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    for (int i = 0; i < n; ++i) {
        const QString id = admissions[size_t(pick(int(admissions.size())))];
        const QString item = QString::fromLatin1(items[pick(8)]);
        const QString slip = QStringLiteral("B%1A").arg(i);
        const QString when = db::demoDateTimeText(start.addSecs(qint64(i) * 90));
        const bool inventory = !item.startsWith(QLatin1String("NWX")) && !item.startsWith(QLatin1String("OX"));
        const QString revenue = item.startsWith(QLatin1String("NWX")) ? QStringLiteral("NWX")
                                : item.startsWith(QLatin1String("OX")) ? QStringLiteral("OX")
                                : item == QLatin1String("PARA500") || item == QLatin1String("AMOX500") ? QStringLiteral("PH")
                                                                                                        : QStringLiteral("CS");
        conn.runNative(QStringLiteral("INSERT INTO STATION__tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, "
                                      "TransDate, RevenueID, RecordStatus, UserID, Description, StationID, ReferenceNum, "
                                      "LocationID, PackageID, DosageID, EntryMode) "
                                      "VALUES ('H', ?, ?, 100, 1, ?, ?, 'X', 'NURSE', 'CHARGE', 'NWX', ?, ?, '', '', '')"),
                       {id, item, when, revenue, slip, inventory ? QStringLiteral("CSR") : QString()});
        conn.runNative(QStringLiteral("INSERT INTO BILLING__tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, "
                                      "Amount, TransDate, UserID) VALUES (?, ?, ?, ?, 1, 100, ?, 'NURSE')"),
                       {slip, id, revenue, item, when});
        conn.runNative(QStringLiteral("INSERT INTO INVENTORY__tbInvStockcard (Refnum, LocationID, ItemID, Quantity, "
                                      "TransDate, IDNum, Amount) VALUES (?, 'CSR', ?, 1, ?, ?, 100)"),
                       {slip, item, when, id});
    }
    tx.commit();
    conn.runNativeScript(QStringLiteral("ANALYZE"));
    std::fprintf(stderr, "%d charge rows of each kind added\n", n);
}

bench::HospitalDatabase gDatabase({[](db::DemoConnection &c) { return hasChargeRows(c, chargeRows()); },
                                   [](db::DemoConnection &c) { addChargeRows(c, chargeRows()); }});
// The posting on a hospital a tenth of its size too, with a tenth of the
// charges, generated beside it at the first use.
bench::HospitalDatabase gTenth(
    {[](db::DemoConnection &c) { return hasChargeRows(c, chargeRows() / bench::kTenthHospital.divisor); },
     [](db::DemoConnection &c) { addChargeRows(c, chargeRows() / bench::kTenthHospital.divisor); }},
    bench::kTenthHospital);

// A signed-in session on the benchmark's database, with the item component.
void signInOn(bench::HospitalDatabase &database)
{
    bench::signIn(database);
    bench::installComponent<charges::clsDrug>(gDrug);
    gValidatedUserId = QStringLiteral("SNURSE");
}

void signIn()
{
    signInOn(gDatabase);
}

void BM_FiveLinePosting(benchmark::State &state, bench::HospitalDatabase *database)
{
    signInOn(*database);
    charges::ChargeContext ctx;
    ctx.header.txtId = kAdmission;
    ctx.header.txtPno = QStringLiteral("104223");
    ctx.header.txtRoom = QStringLiteral("312-B");
    ctx.deptCode = QStringLiteral("NWX");
    ui::MemoryTable t(charges::kChargeColumns, 1);
    const QList<QStringList> lines = {
        {"CS", "GAUZE44", "GAUZE PAD 4X4 STERILE", "2", "15", "30", "CSR", "AR-CS-NWX"},
        {"PH", "PARA500", "PARACETAMOL 500MG TABLET", "4", "5", "20", "PHMAIN", "AR-PH-NWX"},
        {"NWX", "NWX-NEB", "NEBULIZATION", "1", "175", "175", "", "AR-NWX"},
        {"MD", "D001", "Santiago, Emilio", "1", "350", "350", "", ""},
        {"OX", "OX-PSI", "OXYGEN BY PRESSURE", "300", "200", "600", "", "AR-OX"},
    };
    for (const QStringList &l : lines) {
        t.appendRow();
        t.setRow(t.lastRow(), l);
    }
    t.setCell(2, charges::colDosage, QStringLiteral("QID"));
    t.setCell(5, charges::colPsiFlag, QStringLiteral("1"));
    t.setCell(5, charges::colInitialPsi, QStringLiteral("1800"));
    t.setCell(5, charges::colLastPsi, QStringLiteral("1500"));
    t.setCell(5, charges::colTank, QStringLiteral("555"));
    db::Connection &conn = gSession->sqlConnection();
    // The lines as the window hands them over: each item and service line
    // keeps the mark its repeat question left at the tick (the doctor's line
    // is asked none), which the posting holds it to under its hold.
    for (int r = 1; r <= t.lastRow(); ++r)
        if (t.cell(r, charges::colDept) != QLatin1String("MD"))
            t.setCell(r, charges::colRepeatSeen,
                      bench::tickMark(conn, rules::chargeGates(), {kAdmission, {}, {}}, charges::gateLine(t, r),
                                      rules::LineCondition::NotPostedToday));
    // Each posting runs inside a transaction rolled back after it (untimed),
    // so that the posted list and the repeat check measure the same rows from
    // run to run.
    // Its commit's flush to disk is therefore not in the time; db_layer_bench's
    // BM_CommitOneRow measures it.
    const auto logBookRows = [&] {
        return conn.open(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = ?"), {ctx.header.txtId})
            .integer(0);
    };
    const qint64 before = logBookRows();
    bench::Timings timings;
    int done = 0;
    for (auto _ : state) {
        charges::ChargePosting posting(t, ctx);
        conn.beginTransaction();
        const auto t0 = std::chrono::steady_clock::now();
        const charges::PostedSlip slip = posting.post(conn, QDateTime::currentDateTime());
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(slip.linesPosted);
        timings.add(t1 - t0);
        state.PauseTiming();
        done += !slip.slipNumber.isEmpty() && slip.linesPosted == int(lines.size()) && logBookRows() > before ? 1 : 0;
        conn.rollbackTransaction();
        state.ResumeTiming();
    }
    timings.report(state);
    state.counters["done"] = done;
    bench::signOut();
}

void BM_Procedure(benchmark::State &state, const char *procedure, QStringList args)
{
    signIn();
    db::Connection &conn = gSession->sqlConnection();
    db::Params params;
    for (const QString &a : args)
        params << a;
    bench::timed(
        state, [&] { return conn.callProcedure(QString::fromLatin1(procedure), params); }, bench::kAfterWarmUp);
    bench::signOut();
}

// The repeat check's two answers for an item of the admission: the charge
// posted today (a log-book row added for the benchmark, in a transaction
// rolled back after it), and nothing posted today. "done" counts the checks
// that gave the answer the benchmark names.
void BM_RepeatCheck(benchmark::State &state, bool postedToday)
{
    signIn();
    db::Connection &conn = gSession->sqlConnection();
    const db::Params params{kAdmission, QStringLiteral("GAUZE44"), QStringLiteral("CS")};
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    if (postedToday)
        conn.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, "
                                    "TransDate, RevenueID, RecordStatus, UserID, Description, StationID, ReferenceNum, "
                                    "LocationID, PackageID, DosageID, EntryMode) "
                                    "VALUES ('104223', ?, ?, 30, 2, GETDATE(), ?, 'X', 'SNURSE', 'GAUZE PAD 4X4 STERILE', "
                                    "'NWX', 'BENCH-REPEAT', 'CSR', '', '', '')"),
                     params);
    bench::timed(
        state, [&] { return conn.callProcedure(QStringLiteral("STATION..Nurse_CheckExam_Posted"), params); },
        bench::kAfterWarmUp, {}, [&](int rows) { return postedToday ? rows == 1 : rows == 0; });
    tx.rollback();
    bench::signOut();
}

BENCHMARK_CAPTURE(BM_FiveLinePosting, Hospital, &gDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FiveLinePosting, TenthHospital, &gTenth)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Procedure, PostedList, "STATION..List_All_NWXCharges", {"104223", "261113", "NWX"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RepeatCheck, PostedToday, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RepeatCheck, NothingToday, false)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // No window is shown: the benchmark runs where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gDatabase.path();
    return bench::runBenchmarks(argc, argv);
}
