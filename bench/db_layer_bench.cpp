// The database layer against the raw SQLite API on the same query of a
// hospital-size demo database: a 1,000-row page of a ward's station log.
// Target: the layer's overhead at most 10% (the translation is cached).
//
// NS_BENCH_DB names the generated file (default: in the temp folder);
// NS_BENCH_LOGS the number of station-log rows (default 2,000,000).
#include "builder/Generator.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/SqlServerEmulation.h"
#include "builder/HospitalDb.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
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

QString databasePath()
{
    static const QString path = [] {
        hospitaldb::GeneratorOptions o;
        const QByteArray logs = qgetenv("NS_BENCH_LOGS");
        if (!logs.isEmpty())
            o.stationLogs = logs.toInt();
        QString file = QString::fromLocal8Bit(qgetenv("NS_BENCH_DB"));
        if (file.isEmpty())
            file = QDir::temp().filePath(QStringLiteral("ns-bench-hospital.db"));
        return hospitaldb::generatedDatabase(file, o);
    }();
    return path;
}

struct Raw {
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    db::ServerEnvironment env;
    Raw()
    {
        sqlite3_open_v2(databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        env.now = [] { return QDateTime::currentDateTime(); };
        db::registerSqlServerEmulation(db, &env);  // the schema's collation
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
};

std::unique_ptr<db::DemoConnection> layer()
{
    db::DemoOptions o;
    o.path = databasePath();
    o.procedures = hospitaldb::catalog();
    return db::DemoConnection::open(o);
}

void BM_Layer(benchmark::State &state)
{
    auto conn = layer();
    for (auto _ : state) {
        db::Recordset rs = conn->open(kLayerSql, {"NWX", kFrom});
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_Layer)->Unit(benchmark::kMicrosecond);

void BM_RawSqlite(benchmark::State &state)
{
    Raw raw;
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run());
}
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMicrosecond);

// Both in one loop, alternating, so that the ratio is measured under the
// same conditions; reported as the counter "ratio" (layer / raw).
void BM_LayerOverRaw(benchmark::State &state)
{
    auto conn = layer();
    Raw raw;
    using clock = std::chrono::steady_clock;
    clock::duration tLayer{}, tRaw{};
    for (auto _ : state) {
        auto a = clock::now();
        db::Recordset rs = conn->open(kLayerSql, {"NWX", kFrom});
        auto b = clock::now();
        const size_t n = raw.run();
        auto c = clock::now();
        if (rs.recordCount() != int(n))
            state.SkipWithError("the layer and the raw API disagree on the row count");
        tLayer += b - a;
        tRaw += c - b;
    }
    state.counters["ratio"] = double(tLayer.count()) / double(tRaw.count());
}
BENCHMARK(BM_LayerOverRaw)->Unit(benchmark::kMicrosecond);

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
