// The database layer against the raw SQLite API on the same query of a
// hospital-size demo database: a 1,000-row page of a ward's station log.
// Target: the layer's overhead at most 10% (the translation is cached).
//
// BM_LayerOverRaw measures each side in its steady state: blocks of runs of
// one side, then of the other (which side goes first alternates), after a
// warm-up of both; each pair of blocks gives one ratio of mean times. The
// counters are the median ratio and its interquartile range, and each
// side's median time per run. Both sides run the same SQL text (the
// layer's translation of its T-SQL, with the same query plan) with the same
// connection settings (page cache, memory mapping, no connection mutex).
//
// The raw side copies values out as UTF-8 std::string (short ones without
// an allocation), the cheapest a program can do; BM_RawSqliteQt is the raw
// API making a QString in a QVariant of every value, for comparison (a
// Recordset keeps texts as bytes and makes the QString when one is read).
//
// NS_BENCH_DB names the generated file (default: in the temp folder);
// NS_BENCH_LOGS the number of station-log rows (default 2,000,000).
#include "BenchSupport.h"
#include "builder/HospitalDb.h"
#include "platform/db/SqlServerEmulation.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

const QString kLayerSql = QStringLiteral(
    "SELECT TOP 1000 Idnum, Transdate, Remarks, UserID, Hostname FROM STATION..tbStationLogs "
    "WHERE StationID = ? AND Transdate >= ? ORDER BY Transdate");
const char *kRawSql =
    "SELECT Idnum, Transdate, Remarks, UserID, Hostname FROM STATION__tbStationLogs "
    "WHERE StationID = ? AND Transdate >= ? ORDER BY Transdate LIMIT 1000";
const QDateTime kFrom(QDate(2025, 6, 1), QTime(0, 0));

bench::HospitalDatabase gDatabase;

struct Raw {
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    db::ServerEnvironment env;
    Raw()
    {
        sqlite3_open_v2(gDatabase.path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        env.now = [] { return QDateTime::currentDateTime(); };
        db::registerSqlServerEmulation(db, &env);  // the schema's collation
        const db::DemoOptions same;
        const std::string pragmas = QStringLiteral("PRAGMA cache_size=-%1; PRAGMA mmap_size=%2;")
                                        .arg(same.cacheKiB)
                                        .arg(same.mmapBytes)
                                        .toStdString();
        sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, kRawSql, -1, &stmt, nullptr);
    }
    ~Raw()
    {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    // What a program on the bare API does: bind, step, copy every value out.
    size_t run()
    {
        struct Row {
            std::string idnum, transdate, remarks, user, host;
        };
        std::vector<Row> rows;
        rows.reserve(1000);
        const std::string from = db::demoDateTimeText(kFrom).toStdString();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, "NWX", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, from.c_str(), -1, SQLITE_TRANSIENT);
        auto col = [this](int c) {
            const auto *t = sqlite3_column_text(stmt, c);
            return t ? std::string(reinterpret_cast<const char *>(t), size_t(sqlite3_column_bytes(stmt, c))) : std::string();
        };
        while (sqlite3_step(stmt) == SQLITE_ROW)
            rows.push_back({col(0), col(1), col(2), col(3), col(4)});
        return rows.size();
    }
    // The same, making QString values in a list of QVariant.
    size_t runQt()
    {
        QList<QVariant> values;
        values.reserve(5000);
        const std::string from = db::demoDateTimeText(kFrom).toStdString();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, "NWX", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, from.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < 5; ++c)
                values.append(QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                                         sqlite3_column_bytes(stmt, c))));
        return size_t(values.size() / 5);
    }
};

void BM_Layer(benchmark::State &state)
{
    auto conn = gDatabase.open();
    int done = 0;
    for (auto _ : state) {
        db::Recordset rs = conn->open(kLayerSql, {"NWX", kFrom});
        const int rows = rs.recordCount();
        benchmark::DoNotOptimize(rows);
        done += rows > 0 ? 1 : 0;
    }
    state.counters["done"] = done;
}
BENCHMARK(BM_Layer)->Unit(benchmark::kMicrosecond);

void BM_RawSqlite(benchmark::State &state)
{
    Raw raw;
    int done = 0;
    for (auto _ : state) {
        const size_t rows = raw.run();
        benchmark::DoNotOptimize(rows);
        done += rows > 0 ? 1 : 0;
    }
    state.counters["done"] = done;
}
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMicrosecond);

void BM_RawSqliteQt(benchmark::State &state)
{
    Raw raw;
    int done = 0;
    for (auto _ : state) {
        const size_t rows = raw.runQt();
        benchmark::DoNotOptimize(rows);
        done += rows > 0 ? 1 : 0;
    }
    state.counters["done"] = done;
}
BENCHMARK(BM_RawSqliteQt)->Unit(benchmark::kMicrosecond);

// Reading the date cells of a fetched result, as a list does that compares
// its rows' times or shows them in the old form: every row's date-time, its
// text, and its order against the row before.
void BM_ReadDates(benchmark::State &state)
{
    auto conn = gDatabase.open();
    const db::Recordset rs = conn->open(kLayerSql, {"NWX", kFrom});
    int done = 0;
    for (auto _ : state) {
        QDateTime before;
        int ordered = 0;
        qsizetype shown = 0;
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QDateTime at = db::Recordset::valueToDateTime(rs.at(r, 1));
            ordered += before <= at ? 1 : 0;
            shown += db::Recordset::valueToText(rs.at(r, 1)).size();
            before = at;
        }
        benchmark::DoNotOptimize(shown);
        done += ordered == rs.recordCount() && ordered > 0 ? 1 : 0;
    }
    state.counters["done"] = done;
    state.counters["rows"] = rs.recordCount();
}
BENCHMARK(BM_ReadDates)->Unit(benchmark::kMicrosecond);

double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1) + 0.5)];
}

void BM_LayerOverRaw(benchmark::State &state)
{
    constexpr int kBlock = 25;
    auto conn = gDatabase.open();
    Raw raw;
    using clock = std::chrono::steady_clock;
    const auto layerBlock = [&] {
        const auto a = clock::now();
        int n = 0;
        for (int i = 0; i < kBlock; ++i) {
            db::Recordset rs = conn->open(kLayerSql, {"NWX", kFrom});
            n = rs.recordCount();
        }
        return std::pair{std::chrono::duration<double, std::milli>(clock::now() - a).count() / kBlock, n};
    };
    const auto rawBlock = [&] {
        const auto a = clock::now();
        size_t n = 0;
        for (int i = 0; i < kBlock; ++i)
            n = raw.run();
        return std::pair{std::chrono::duration<double, std::milli>(clock::now() - a).count() / kBlock, int(n)};
    };
    layerBlock();
    rawBlock();
    std::vector<double> ratios, layerMs, rawMs;
    bool layerFirst = true;
    int done = 0;
    for (auto _ : state) {
        std::pair<double, int> l, r;
        if (layerFirst) {
            l = layerBlock();
            r = rawBlock();
        } else {
            r = rawBlock();
            l = layerBlock();
        }
        layerFirst = !layerFirst;
        if (l.second != r.second)
            state.SkipWithError("the layer and the raw API disagree on the row count");
        done += l.second > 0 && l.second == r.second ? 1 : 0;
        layerMs.push_back(l.first);
        rawMs.push_back(r.first);
        ratios.push_back(l.first / r.first);
    }
    state.counters["ratio_median"] = quantile(ratios, 0.5);
    state.counters["ratio_q1"] = quantile(ratios, 0.25);
    state.counters["ratio_q3"] = quantile(ratios, 0.75);
    state.counters["layer_ms"] = quantile(layerMs, 0.5);
    state.counters["raw_ms"] = quantile(rawMs, 0.5);
    state.counters["within_target"] = quantile(ratios, 0.5) <= 1.10 ? 1 : 0;
    state.counters["done"] = done;
}
BENCHMARK(BM_LayerOverRaw)->Iterations(20)->Unit(benchmark::kMillisecond);

// The price of durable commits: one station-log row saved per transaction
// (the procedure the wards call most), with synchronous=FULL (what the demo
// database runs) against NORMAL (what it ran before, which a power cut can
// undo). On a fresh demo database in the temp folder.
void BM_CommitOneRow(benchmark::State &state)
{
    const bool full = state.range(0) == 1;
    QTemporaryDir dir;
    db::DemoOptions o;
    o.path = dir.filePath(QStringLiteral("commits.db"));
    hospitaldb::createDemoDatabase(o.path);
    o.procedures = hospitaldb::catalog();
    auto conn = db::DemoConnection::open(o);
    if (!full)
        conn->runNativeScript(QStringLiteral("PRAGMA synchronous=NORMAL"));
    const auto logRows = [&] {
        return int(conn->runNative(QStringLiteral("SELECT COUNT(*) FROM STATION__tbStationLogs")).integer(0));
    };
    const int before = logRows();
    int i = 0;
    for (auto _ : state)
        conn->callProcedure(QStringLiteral("STATION..sp_Save_Station_Logs"), {QString::number(++i), "PX ACKNOWLEDGED", "N0001", "NWX"});
    // Every commit wrote its row: the rows added, counted once at the end.
    state.counters["done"] = logRows() - before;
    state.SetLabel(full ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(BM_CommitOneRow)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gDatabase.path();
    return bench::runBenchmarks(argc, argv);
}
