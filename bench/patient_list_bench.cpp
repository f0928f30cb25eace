// What a nurse waits for on the patient list, on the generator's
// hospital-size database, through the program's own windows (offscreen):
// the ward's list, a name search in the ward and in all patients (the
// procedure and the filling of the grid), and the chart header's load.
// Target: each at most 100 ms (median); the counter "median_ms" is the
// median of the timed runs, "within_target" 1 when it meets the target,
// "rows" the grid's data rows.
//
// NS_BENCH_DB names the generated file (default: in the temp folder, shared
// with the other benchmarks); NS_BENCH_LOGS the number of station-log rows
// (default 2,000,000).
#include "builder/Generator.h"
#include "builder/HospitalDb.h"
#include "patients/PatientContext.h"
#include "patients/clsPatientSearch.h"
#include "patients/frmFinal.h"
#include "patients/frmSearch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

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

// The ward signed in on the generated hospital, as start-up leaves it.
void signIn()
{
    db::DemoOptions o;
    o.path = databasePath();
    o.procedures = hospitaldb::catalog();
    o.clock.fixed = hospitaldb::generatedNow();
    gSession = std::make_unique<clsCurrentuser>();
    gSession->PasswordDeptCode = QStringLiteral("NWX");
    gSession->adopt(db::DemoConnection::open(o), QStringLiteral("SNURSE"), QStringLiteral("Staff Nurse"),
                    QStringLiteral("SN"), QStringLiteral("NWX"));
    gStationCode = QStringLiteral("NWX");
    gStationName = QStringLiteral("Nexwald Ward");
    auto ps = std::make_unique<patients::clsPatientSearch>();
    ps->InitConnection(gSession->sqlConnection());
    gPatientSearch = std::move(ps);
    LoadSettingsFrom(gSession->sqlConnection());
}

struct Timings {
    std::vector<double> ms;
    void add(std::chrono::steady_clock::duration d) { ms.push_back(std::chrono::duration<double, std::milli>(d).count()); }
    void report(benchmark::State &state, int rows)
    {
        std::sort(ms.begin(), ms.end());
        const double median = ms.empty() ? 0 : ms[ms.size() / 2];
        state.counters["median_ms"] = median;
        state.counters["p90_ms"] = ms.empty() ? 0 : ms[ms.size() * 9 / 10];
        state.counters["within_target"] = median <= 100.0 ? 1 : 0;
        state.counters["rows"] = rows;
    }
};

// The list window searching: its search type and last-name box, then
// "&Search".
void BM_PatientList(benchmark::State &state, bool allPatients, const char *lastName)
{
    ui::ScriptedResponder boxes;
    frmSearch list;
    list.findChild<QRadioButton *>(allPatients ? QStringLiteral("optSearchType_1") : QStringLiteral("optSearchType_0"))
        ->setChecked(true);
    list.findChild<QLineEdit *>(QStringLiteral("txtSearch_0"))->setText(QString::fromLatin1(lastName));
    list.search();  // translations and statements are made once per run
    Timings t;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        list.search();
        t.add(std::chrono::steady_clock::now() - t0);
    }
    if (boxes.count() > 0)
        state.SkipWithError(qPrintable(boxes.last().text));
    t.report(state, list.grid()->rows() - 1);
}

BENCHMARK_CAPTURE(BM_PatientList, WardList, false, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PatientList, WardNameSearch, false, "Santos")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PatientList, AllPatientsNameSearch, true, "Santos")->Unit(benchmark::kMillisecond);

// The list procedure alone, to tell its part from the grid's.
void BM_ListProcedure(benchmark::State &state, bool allPatients, const char *lastName)
{
    db::Connection &c = gSession->sqlConnection();
    const db::Params args{allPatients ? "A" : "C", QString::fromLatin1(lastName), "", ""};
    c.callProcedure(QStringLiteral("STATION..sp_Get_NWX_PatientList"), args);
    Timings t;
    int rows = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rows = c.callProcedure(QStringLiteral("STATION..sp_Get_NWX_PatientList"), args).recordCount();
        t.add(std::chrono::steady_clock::now() - t0);
    }
    t.report(state, rows);
}
BENCHMARK_CAPTURE(BM_ListProcedure, WardList, false, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListProcedure, AllPatientsNameSearch, true, "Santos")->Unit(benchmark::kMillisecond);

// The chart of a patient of the ward, its header loaded again.
void BM_ChartHeader(benchmark::State &state)
{
    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    const db::Recordset patient = gSession->sqlConnection().open(
        QStringLiteral("SELECT TOP 1 HospNum, IDNum FROM PATIENT_DATA..tbPatient WHERE StationID = 'NWX' AND DcrDate IS NULL "
                       "ORDER BY IDNum DESC"));
    frmFinal *chart = frmFinal::open(nullptr, patient.text(0), patient.text(1), 0);
    chart->LoadPatientHeader();
    Timings t;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        chart->LoadPatientHeader();
        t.add(std::chrono::steady_clock::now() - t0);
    }
    if (boxes.count() > 0)
        state.SkipWithError(qPrintable(boxes.last().text));
    t.report(state, 1);
    delete chart;
}
BENCHMARK(BM_ChartHeader)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    databasePath();
    shell::registerShellComponents();
    signIn();
    {
        db::Connection &c = gSession->sqlConnection();
        std::printf("Generated hospital (%s): %lld patients, %lld admissions, %lld in ward NWX now\n",
                    qPrintable(databasePath()),
                    static_cast<long long>(c.open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")).integer(0)),
                    static_cast<long long>(c.open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient")).integer(0)),
                    static_cast<long long>(c.open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient "
                                                                 "WHERE StationID = 'NWX' AND DcrDate IS NULL"))
                                               .integer(0)));
        std::fflush(stdout);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gPatientSearch.reset();
    gSession.reset();
    return 0;
}
