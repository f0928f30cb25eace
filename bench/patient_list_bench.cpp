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
#include "BenchSupport.h"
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

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdio>

namespace {

bench::HospitalDatabase gDatabase;

// The ward signed in on the generated hospital, as start-up leaves it.
void signIn()
{
    bench::signIn(gDatabase, {.employeeName = QStringLiteral("Staff Nurse"),
                              .station = QStringLiteral("NWX"),
                              .clock = bench::HospitalDatabase::Clock::Generated});
    gStationName = QStringLiteral("Nexwald Ward");
    bench::installComponent<patients::clsPatientSearch>(gPatientSearch);
}

// The patient list's counters: the median and the 90th percentile.
const bench::Target kTarget{.warmUp = true, .p90 = true};

// The list window searching: its search type and last-name box, then
// "&Search".
void BM_PatientList(benchmark::State &state, bool allPatients, const char *lastName)
{
    ui::ScriptedResponder boxes;
    frmSearch list;
    list.findChild<QRadioButton *>(allPatients ? QStringLiteral("optSearchType_1") : QStringLiteral("optSearchType_0"))
        ->setChecked(true);
    list.findChild<QLineEdit *>(QStringLiteral("txtSearch_0"))->setText(QString::fromLatin1(lastName));
    // Translations and statements are made once per run.
    // A search did its work when it listed patients and raised no message.
    bench::timed(state, [&] { list.search(); }, kTarget, {},
                 [&] { return boxes.count() == 0 && list.grid()->rows() > 1; });
    if (boxes.count() > 0)
        state.SkipWithError(qPrintable(boxes.last().text));
    state.counters["rows"] = list.grid()->rows() - 1;
}

BENCHMARK_CAPTURE(BM_PatientList, WardList, false, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PatientList, WardNameSearch, false, "Santos")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PatientList, AllPatientsNameSearch, true, "Santos")->Unit(benchmark::kMillisecond);

// The list procedure alone, to tell its part from the grid's.
void BM_ListProcedure(benchmark::State &state, bool allPatients, const char *lastName)
{
    db::Connection &c = gSession->sqlConnection();
    const db::Params args{allPatients ? "A" : "C", QString::fromLatin1(lastName), "", ""};
    bench::timed(
        state, [&] { return c.callProcedure(QStringLiteral("STATION..sp_Get_NWX_PatientList"), args).recordCount(); },
        kTarget);
}
BENCHMARK_CAPTURE(BM_ListProcedure, WardList, false, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListProcedure, AllPatientsNameSearch, true, "Santos")->Unit(benchmark::kMillisecond);

// The ward list's procedure on the hospital and on one a quarter of its size
// (a quarter of the patients, admissions, station-log rows and requests;
// the same wards, as full now): the ward has as many patients in both, so
// the list should cost as much in both. The quarter hospital is the file
// NS_BENCH_DB names with ".quarter" before its extension, generated at its
// first use. "vs_quarter" is the hospital's median over the quarter's, from
// the same run.
bench::HospitalDatabase gQuarter({}, bench::kQuarterHospital);

double gQuarterMedian = 0;

void BM_WardListBySize(benchmark::State &state, bool quarter)
{
    db::DemoOptions o;
    o.path = quarter ? gQuarter.path() : gDatabase.path();
    o.procedures = hospitaldb::catalog();
    o.clock.fixed = hospitaldb::generatedNow();
    auto conn = db::DemoConnection::open(o);
    const db::Params args{"C", "", "", ""};
    bench::timed(
        state, [&] { return conn->callProcedure(QStringLiteral("STATION..sp_Get_NWX_PatientList"), args).recordCount(); },
        kTarget);
    // The generator's admissions (the other programs add stays of their own).
    state.counters["admissions"] = double(
        conn->runNative(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA__tbPatient WHERE IDNum >= '9000000' AND IDNum <= '9999999'"))
            .integer(0));
    if (quarter)
        gQuarterMedian = state.counters["median_ms"];
    else if (gQuarterMedian > 0)
        state.counters["vs_quarter"] = state.counters["median_ms"] / gQuarterMedian;
}
BENCHMARK_CAPTURE(BM_WardListBySize, QuarterHospital, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WardListBySize, Hospital, false)->Unit(benchmark::kMillisecond);

// The chart of a patient of the ward, its header loaded again.
void BM_ChartHeader(benchmark::State &state)
{
    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    const db::Recordset patient = gSession->sqlConnection().open(
        QStringLiteral("SELECT TOP 1 HospNum, IDNum FROM PATIENT_DATA..tbPatient WHERE StationID = 'NWX' AND DcrDate IS NULL "
                       "ORDER BY IDNum DESC"));
    frmFinal *chart = frmFinal::open(nullptr, patient.text(0), patient.text(1), 0);
    // The title is the patient's, set only when the header was found and
    // shown; it is cleared after each load so that each load must set it.
    bench::timed(
        state, [&] { chart->LoadPatientHeader(); }, kTarget, [&] { chart->setWindowTitle(QString()); },
        [&] { return boxes.count() == 0 && !chart->windowTitle().trimmed().isEmpty(); });
    if (boxes.count() > 0)
        state.SkipWithError(qPrintable(boxes.last().text));
    state.counters["rows"] = 1;
    delete chart;
}
BENCHMARK(BM_ChartHeader)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gDatabase.path();
    shell::registerShellComponents();
    signIn();
    {
        db::Connection &c = gSession->sqlConnection();
        std::printf("Generated hospital (%s): %lld patients, %lld admissions, %lld in ward NWX now\n",
                    qPrintable(gDatabase.path()),
                    static_cast<long long>(c.open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")).integer(0)),
                    static_cast<long long>(c.open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient")).integer(0)),
                    static_cast<long long>(c.open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient "
                                                                 "WHERE StationID = 'NWX' AND DcrDate IS NULL"))
                                               .integer(0)));
        std::fflush(stdout);
    }
    bench::runBenchmarks(argc, argv);
    bench::signOut();
    return 0;
}
