// What the benchmarks share: the generated hospital-size database each one
// measures on (with its own rows added once), the ward signed in on it, and
// the counters of timed calls ("median_ms", "within_target", "rows", and
// "p90_ms" where asked).
#pragma once

#include "builder/Generator.h"
#include "platform/components/OutsideComponent.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/Recordset.h"
#include "rules/SaveGates.h"
#include "shell/Session.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <type_traits>
#include <vector>

namespace bench {

// The check for a benchmark's own rows and the function that adds them.
struct ExtraRows {
    bool (*present)(db::DemoConnection &) = nullptr;
    void (*add)(db::DemoConnection &) = nullptr;
};

// The generator's options of the benchmarks' hospital: its defaults, or
// NS_BENCH_PATIENTS, NS_BENCH_ADMISSIONS, NS_BENCH_LOGS (station-log rows)
// and NS_BENCH_REQUESTS where set (a smaller hospital, to try the programs
// out quickly).
hospitaldb::GeneratorOptions generatorOptions();

// A share of the benchmarks' hospital: a hospital `divisor` times smaller
// (its patients, admissions, station-log rows and requests; the same wards,
// as full now), in a file beside the hospital's named with `name` before
// its extension. A plan that reads a whole table at one size and seeks at
// the other shows as a figure that does not hold from one size to the other.
struct Share {
    int divisor = 1;
    const char *name = "";
};
inline constexpr Share kWholeHospital{};
inline constexpr Share kQuarterHospital{4, "quarter"};
inline constexpr Share kTenthHospital{10, "tenth"};

// The generator's hospital that every benchmark program measures on: the
// file NS_BENCH_DB names (default: ns-bench-hospital.db in the temp folder)
// of generatorOptions(), generated at the first use and then kept; or a
// share of it beside that file. A benchmark that needs more rows than the
// generator makes gives a check for them and the function that adds them,
// run once when the check fails; the rows stay in the file for the next
// programs, so that one generated file serves them all.
class HospitalDatabase {
public:
    enum class Clock { Desktop, Generated };

    explicit HospitalDatabase(ExtraRows extra = {}, Share share = kWholeHospital);

    // The file, generated and completed at the first call.
    const QString &path();
    // A connection as the program opens one; Clock::Generated fixes the
    // server clock where the generated hospital stands.
    std::unique_ptr<db::DemoConnection> open(Clock clock = Clock::Desktop);

private:
    ExtraRows m_extra;
    Share m_share;
    std::optional<QString> m_path;
};

// The same random choices on every generation of a benchmark's rows.
class Picker {
public:
    int operator()(int n) { return int(m_rng() % unsigned(n)); }

private:
    std::mt19937 m_rng{20261214};
};

// Every admission of the database, in IDNum order.
std::vector<QString> admissionIds(db::DemoConnection &conn);

// Where a benchmark program's own rows go. The programs time the ward NWX's
// patients of today (the ward list, the chart and the windows opened from
// it, the polls, the discharge list), the generated patients discharged and
// not yet billed (Receivable Update), the seeded ward's patients, and a few
// admissions that one program times with rows of its own. Rows one program
// added to any of those would change what another shows and how long it
// takes, so that its figures would depend on which programs ran before it.
// So a program adds its rows to the shared past stays below, and to the
// admissions it times itself, which no other program touches.

// The past stays two programs time with rows of their own.
inline constexpr char kMedicinesAdmission[] = "9000124";     // supplies_bench
inline constexpr char kChartRecordsAdmission[] = "9002500";  // chart_records_bench
// A past stay of a patient of its own, added by the program that times it.
inline constexpr char kIssueLeftAdmission[] = "L0000600";    // issue_left_bench
// The wards whose patients of today a program times with rows of its own
// (no other program times a patient of these wards).
inline constexpr char kResultsWard[] = "MED1";     // results_bench
inline constexpr char kCaseRateWard[] = "SURG";    // caserate_order_bench

// The generated admission with the most of the generator's exam requests:
// orders_bench's busy patient. Counted on the generator's own requests, so
// that rows added by the programs do not move it.
QString busiestAdmission(db::DemoConnection &conn);

// The generated past stays (discharged and billed) that no program times,
// in IDNum order: every program may add rows to these.
std::vector<QString> sharedPastStays(db::DemoConnection &conn);

// The diagnosis catalogues at hospital size, which the discharge order, the
// case-rate order and the windows opened from the chart all read: 14,000
// ICD codes, 8,000 case rates (three in four of them current) of one
// package, and ten billing-checklist items (the seed's seven and three
// more). Every program that reads them adds the same rows (made with their
// own random choices, each kept when already there), so that what each
// shows does not depend on which of them ran first.
inline constexpr int kIcdCodes = 14000;
inline constexpr int kCaseRates = 8000;
inline constexpr int kCheckListItems = 10;
QString icdCode(int i);
bool hasDiagnosisCatalogues(db::DemoConnection &conn);
void addDiagnosisCatalogues(db::DemoConnection &conn);

// The mark a window's repeat question leaves on a line at its tick
// (rules::GateLine::repeatSeen), which the line keeps for its save: the
// line asked from nothing seen; the posting the nurse answered Yes to
// repeating, or nothingSeen() when nothing of the item was posted (or
// processed) today.
QString tickMark(db::Connection &conn, const rules::SaveGates &gates, const rules::GateSubject &subject,
                 rules::GateLine line, rules::LineCondition asked);

// A nurse of ward NWX signed in on the database, as start-up leaves her.
struct SignIn {
    // The staff nurse; the charge nurse holds every right of the ward.
    QString userId = QStringLiteral("SNURSE");
    QString employeeName = QStringLiteral("S. NURSE");
    // The signed-in station and password department, when given.
    QString station = QString();
    HospitalDatabase::Clock clock = HospitalDatabase::Clock::Desktop;
    bool loadSettings = true;
};
db::Connection &signIn(HospitalDatabase &database, const SignIn &how = SignIn());
// The same on a connection of another file (how.clock is not used).
db::Connection &signIn(std::unique_ptr<db::DemoConnection> conn, const SignIn &how = SignIn());

// A component of the start-up table on the session's connection.
template <class Component>
void installComponent(std::unique_ptr<components::OutsideComponent> &global)
{
    auto component = std::make_unique<Component>();
    component->InitConnection(gSession->sqlConnection());
    global = std::move(component);
}

// Lets the components and the session go.
void signOut();

struct Target {
    double medianMs = 100.0;  // "within_target" is 1 when the median is at most this
    bool warmUp = false;      // one untimed call first: translations are made once per run
    bool p90 = false;         // "p90_ms" too
};
inline constexpr Target kAfterWarmUp{.warmUp = true};

// Times of the timed calls in milliseconds.
class Timings {
public:
    void add(std::chrono::steady_clock::duration d)
    {
        m_ms.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    // "median_ms", "within_target" and, when asked, "p90_ms".
    void report(benchmark::State &state, const Target &target = Target());

private:
    std::vector<double> m_ms;
};

inline int rowsOf(int rows)
{
    return rows;
}
inline int rowsOf(const db::Recordset &rs)
{
    return rs.recordCount();
}

// Nothing to put back after a call.
struct KeepChanges {
    void operator()() const {}
};

// A call that gives rows did its work when it gave at least one.
struct HasRows {
    bool operator()(int rows) const { return rows > 0; }
};

// Times call once per run of the benchmark and reports the timings. The call
// takes the run's index when it has an int parameter. When it gives a row
// count or a recordset, its rows of the last run are the counter "rows"; a
// recordset is let go after the clock stops. after runs untimed after each
// call, the warm-up's included: it puts back what a call changed that would
// refuse the next one. done runs untimed after each timed call, before
// after: it is given the call's rows (nothing when the call gives nothing)
// and tells whether the call did the work the benchmark names; the counter
// "done" counts those calls, so that it equals the iterations when every
// timed call did.
template <class Call, class After = KeepChanges, class Done = HasRows>
void timed(benchmark::State &state, Call &&call, const Target &target = Target(), After &&after = After(),
           Done &&done = Done())
{
    using clock = std::chrono::steady_clock;
    int index = 0;
    const auto invoke = [&] {
        if constexpr (std::is_invocable_v<Call &, int>)
            return call(index++);
        else
            return call();
    };
    using Result = decltype(invoke());
    if (target.warmUp) {
        invoke();
        after();
    }
    Timings timings;
    int rows = 0;
    int doneCount = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        if constexpr (std::is_void_v<Result>) {
            invoke();
            timings.add(clock::now() - t0);
            doneCount += done() ? 1 : 0;
        } else {
            const Result result = invoke();
            const auto t1 = clock::now();
            rows = rowsOf(result);
            benchmark::DoNotOptimize(rows);
            timings.add(t1 - t0);
            doneCount += done(rows) ? 1 : 0;
        }
        after();
    }
    timings.report(state, target);
    if constexpr (!std::is_void_v<Result>)
        state.counters["rows"] = rows;
    state.counters["done"] = doneCount;
}

// Google Benchmark's run with the command line's options.
int runBenchmarks(int &argc, char **argv);

} // namespace bench
