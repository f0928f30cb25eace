// What the nurse waits for when a window opens, on the generator's
// hospital-size database, through the program's own windows (offscreen):
//   ChartOpen/New      the patient list's double-click on a generated ward
//                      patient until the chart shows her (header, first
//                      page, the request lists the header load fills)
//   ChartOpen/Reopen   the same on the chart that is open, for another
//                      patient
//   Window/<name>      each work window opened from the chart, through the
//                      chart's own button, key or menu call, until it is
//                      shown filled; and Receivable Update's patient
// Targets (median): the chart at most 80 ms, every work window at most
// 100 ms. Counters: "median_ms", "within_target", "rows" (the grid rows and
// list lines the window holds once filled) and "done" (how many timed
// iterations opened the window they name; it equals the iterations).
//
// NS_BENCH_DB names the generated file (default: in the temp folder, shared
// with the other benchmarks); NS_BENCH_LOGS the number of station-log rows.
#include "app/Subsystems.h"
#include "BenchSupport.h"
#include "assessments/Assessments.h"
#include "chart/ChartRecords.h"
#include "charges/Charges.h"
#include "discharge/Discharge.h"
#include "orders/Orders.h"
#include "patients/Patients.h"
#include "patients/frmFinal.h"
#include "patients/frmSearch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "receivables/Receivables.h"
#include "receivables/RecvContext.h"
#include "receivables/frmRecievable.h"
#include "results/Results.h"
#include "returns/Returns.h"
#include "rules/clsCodeSearch.h"
#include "supplies/Supplies.h"
#include "shell/Components.h"
#include "shell/Settings.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

bench::HospitalDatabase gDatabase("NS_BENCH_DB", "ns-bench-hospital.db",
                                  bench::HospitalDatabase::StationLogs::FromEnvironment);

const bench::Target kChart{.medianMs = 80.0};
const bench::Target kWindow{.medianMs = 100.0};

// The grid rows and list lines a window holds.
int rowsIn(const QWidget &w)
{
    int rows = 0;
    for (const QTableWidget *g : w.findChildren<QTableWidget *>())
        rows += g->rowCount();
    for (const QListWidget *l : w.findChildren<QListWidget *>())
        rows += l->count();
    return rows;
}

// Lets posted events (layouts, paints, deferred deletes) run.
void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The chart's first tick (its header load) run now rather than after the
// 1 ms timer: the same work, without the wait.
void runFirstTick(frmFinal &chart)
{
    QApplication::processEvents();
    if (QTimer *t = chart.timer(QStringLiteral("Timer1")); t && t->isActive())
        QMetaObject::invokeMethod(t, "timeout");
    QApplication::processEvents();
}

void closeChart()
{
    if (frmFinal *chart = frmFinal::instance())
        chart->close();
    settle();
}

// The ward's patient list as start-up leaves it, and the rows of its
// generated patients.
frmSearch &wardList()
{
    static frmSearch *list = [] {
        auto *l = new frmSearch;
        l->show();
        l->search();
        return l;
    }();
    return *list;
}

std::vector<int> generatedRows()
{
    std::vector<int> rows;
    ::ui::FlexGrid *g = wardList().grid();
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, frmSearch::colAdmNum).startsWith(QLatin1Char('9')))
            rows.push_back(r);
    return rows;
}

QString admissionOfRow(int row)
{
    return wardList().grid()->textMatrix(row, frmSearch::colAdmNum);
}

// The patient list's click and double-click on a row; the chart shows the
// patient once its first tick ran.
frmFinal *openChartFromList(int row)
{
    frmSearch &list = wardList();
    list.choosePatient(row);
    list.openChart();
    frmFinal *chart = frmFinal::instance();
    if (chart)
        runFirstTick(*chart);
    settle();
    return chart;
}

bool showsPatient(const frmFinal *chart, const QString &admission)
{
    return chart && chart->box(QStringLiteral("txtId")) == admission
           && !chart->box(QStringLiteral("txtPatient")).startsWith(QLatin1Char(' '));
}

void BM_ChartOpen(benchmark::State &state, bool reopen)
{
    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    const std::vector<int> rows = generatedRows();
    if (rows.size() < 2) {
        state.SkipWithError("no generated patients in the ward");
        return;
    }
    closeChart();
    // A first opening makes the run's translations and statements.
    openChartFromList(rows.back());
    if (!reopen)
        closeChart();
    bench::Timings timings;
    int done = 0;
    int filled = 0;
    size_t next = 0;
    for (auto _ : state) {
        const int row = rows[next++ % rows.size()];
        const auto t0 = Clock::now();
        frmFinal *chart = openChartFromList(row);
        timings.add(Clock::now() - t0);
        if (showsPatient(chart, admissionOfRow(row)))
            ++done;
        filled = chart ? rowsIn(*chart) : 0;
        if (!reopen)
            closeChart();
    }
    closeChart();
    timings.report(state, kChart);
    state.counters["rows"] = filled;
    state.counters["done"] = done;
    if (boxes.count() > 0)
        state.SkipWithError(qPrintable(QStringLiteral("a box was shown: ") + boxes.last().text));
}
BENCHMARK_CAPTURE(BM_ChartOpen, New, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartOpen, Reopen, true)->Unit(benchmark::kMillisecond);

// One work window: how the chart opens it, and whether a patient is one
// the window opens for (a generated one; the benchmark takes the first of
// the ward whose gates let the window open).
struct WorkWindow {
    std::function<void(frmFinal &)> open;
    bool caseRate = false;
};

// Opens the window once: answers the time until it was shown filled, its
// rows, and whether it opened. A modal window is timed until it is shown
// (the responder sees it after its show-time work), a window beside the
// chart until the opener returned and the events it posted ran; then it is
// closed, untimed.
struct Opening {
    Clock::duration took{};
    int rows = 0;
    bool opened = false;
    QString refusal;  // the last box shown, when the window did not open
};

Opening openOnce(frmFinal &chart, const WorkWindow &w)
{
    ui::ModalResponder dialogs;
    ui::ScriptedResponder boxes;
    Opening o;
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    const auto t0 = Clock::now();
    bool modal = false;
    dialogs.queue([&](QDialog &dlg) {
        o.took = Clock::now() - t0;
        o.rows = rowsIn(dlg);
        o.opened = true;
        modal = true;
        return int(QDialog::Rejected);
    });
    const bool caseRate = gDOrderCaseRate;
    gDOrderCaseRate = w.caseRate;
    w.open(chart);
    if (!modal) {
        QApplication::processEvents();
        o.took = Clock::now() - t0;
    }
    gDOrderCaseRate = caseRate;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (before.contains(top) || top == &chart || !top->isVisible())
            continue;
        if (!modal) {
            o.rows = rowsIn(*top);
            o.opened = true;
        }
        top->setAttribute(Qt::WA_DeleteOnClose);
        top->close();
    }
    settle();
    if (!o.opened && boxes.count() > 0)
        o.refusal = boxes.last().text;
    return o;
}

void BM_Window(benchmark::State &state, const WorkWindow &w)
{
    ui::ScriptedResponder quiet;
    closeChart();
    // The first generated ward patient whose window opens; that opening
    // makes the run's translations and statements.
    frmFinal *chart = nullptr;
    QString refusal;
    for (int row : generatedRows()) {
        chart = openChartFromList(row);
        if (!chart)
            continue;
        const Opening first = openOnce(*chart, w);
        if (first.opened)
            break;
        refusal = first.refusal;
        chart = nullptr;
    }
    if (!chart) {
        state.SkipWithError(qPrintable(QStringLiteral("no generated ward patient opens this window: ") + refusal));
        closeChart();
        return;
    }
    bench::Timings timings;
    int done = 0;
    int rows = 0;
    for (auto _ : state) {
        const Opening o = openOnce(*chart, w);
        timings.add(o.took);
        done += o.opened ? 1 : 0;
        rows = o.rows;
    }
    closeChart();
    timings.report(state, kWindow);
    state.counters["rows"] = rows;
    state.counters["done"] = done;
}

void button(frmFinal &chart, int index)
{
    chart.cmdNextPatient_Click(index);
}

void key(frmFinal &chart, int qtKey)
{
    chart.handleFunctionKey(qtKey);
}

// The pharmacy menu's "Post Returned Medicines" for the chart's patient.
void returnedMedicines(frmFinal &chart)
{
    patients::ChartLaunch launch;
    launch.windowName = QStringLiteral("frmReturn");
    launch.properties.insert(QStringLiteral("isCSRMode"), false);
    launch.properties.insert(QStringLiteral("PatientID"), chart.box(QStringLiteral("txtId")));
    launch.properties.insert(QStringLiteral("ReturnOrAdjustment"), 1);
    patients::openChartWindow(chart, launch);
}

const WorkWindow kPostCharges{[](frmFinal &c) { button(c, frmFinal::btnPostCharges); }};
const WorkWindow kPharmacyEntry{[](frmFinal &c) { key(c, Qt::Key_F6); }};
const WorkWindow kSupplyEntry{[](frmFinal &c) { key(c, Qt::Key_F7); }};
const WorkWindow kCashAssessment{[](frmFinal &c) { button(c, frmFinal::btnCashAssessment); }};
const WorkWindow kClinicalAssessment{[](frmFinal &c) { button(c, frmFinal::btnClinicalAssessment); }};
const WorkWindow kDischargeOrder{[](frmFinal &c) { button(c, frmFinal::btnDischargeOrder); }, false};
const WorkWindow kCaseRateOrder{[](frmFinal &c) { button(c, frmFinal::btnDischargeOrder); }, true};
const WorkWindow kReturnedMedicines{returnedMedicines};

BENCHMARK_CAPTURE(BM_Window, PostCharges, kPostCharges)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, PharmacyRequestEntry, kPharmacyEntry)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, CentralSupplyRequestEntry, kSupplyEntry)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, CashAssessment, kCashAssessment)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, ClinicalAssessment, kClinicalAssessment)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, DischargeOrder, kDischargeOrder)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, CaseRateDischargeOrder, kCaseRateOrder)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, PostReturnedMedicines, kReturnedMedicines)->Unit(benchmark::kMillisecond);

// Receivable Update after its search picked a generated patient discharged
// and not invoiced yet: the window loads that patient.
void BM_ReceivablePatient(benchmark::State &state)
{
    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    closeChart();
    const db::Recordset picked = gSession->sqlConnection().open(
        QStringLiteral("SELECT TOP 8 P.HospNum, P.IDNum FROM PATIENT_DATA..tbPatient P "
                       "WHERE P.IDNum LIKE '9%' AND P.DcrDate IS NOT NULL AND P.BillingDate IS NULL ORDER BY P.IDNum"));
    if (picked.eof()) {
        state.SkipWithError("no generated patient waits for billing");
        return;
    }
    std::vector<std::pair<QString, QString>> patients;
    for (int r = 0; r < picked.recordCount(); ++r)
        patients.emplace_back(picked.at(r, 0).toString(), picked.at(r, 1).toString());
    frmRecievable window;
    window.show();
    settle();
    size_t next = 0;
    const auto pick = [&] {
        const auto &[hospitalNumber, admission] = patients[next++ % patients.size()];
        gRecvHospitalNumber = hospitalNumber;
        gRecvAdmissionId = admission;
        gRecvAccountCompany = QStringLiteral("PERSONAL");
        window.LoadReceivablePatient();
        settle();
        return admission;
    };
    pick();
    bench::Timings timings;
    int done = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const QString admission = pick();
        timings.add(Clock::now() - t0);
        done += window.context().admissionId().trimmed() == admission ? 1 : 0;
    }
    timings.report(state, kWindow);
    state.counters["rows"] = rowsIn(window);
    state.counters["done"] = done;
    receivables::clearRecvContext();
}
BENCHMARK(BM_ReceivablePatient)->Unit(benchmark::kMillisecond);

// The outside components as start-up creates and connects them.
void installStartupComponents()
{
    using namespace shell::progid;
    db::Connection &conn = gSession->sqlConnection();
    const auto create = [](const char *progId) { return shell::CreateComObject(QLatin1String(progId)); };
    gOrderDrugList = create(gIsByGeneric ? ListGeneric : ListDrugs);
    gPatientSearch = create(PatientSearch);
    gDrug = create(Drug);
    gDrugList = create(ListDrugs);
    gLabResultViewer = create(LabResultViewer);
    gKeyPressFilter = components::createObjectAs<components::KeyPressFilter>(QLatin1String(KeyPress));
    gCodeSearch = create(CodeSearch);
    gKeyPressFilter2 = components::createObjectAs<components::KeyPressFilter>(QLatin1String(KeyPress));
    gICDCodeSearch = create(ICDCodeSearch);
    gActivityRequests = create(ActivityRequest);
    gActivityResults = create(ActivityResults);
    gConfinementResults = create(ConfinementResults);
    gConfinement = create(Confinement);
    gChargeSlipList = create(ChargeSlip);
    gIssuedMedicines = create(IssuedMedicines);
    gPatientInfo = create(PatientInfo);
    gICDCodeSearch->setActiveConnection(conn);
    gCodeSearch->setProperty(QStringLiteral("SearchMode"), true);
    gCodeSearch->Initialize_Classes();
    gCodeSearch->InitConnection(conn);
    for (auto *g : {&gActivityRequests, &gActivityResults, &gConfinementResults, &gConfinement, &gOrderDrugList,
                    &gIssuedMedicines, &gChargeSlipList, &gDrugList})
        (*g)->InitConnection(conn);
    gPatientSearch->InitConnection(conn, gMtsServerName);
    gDrug->InitConnect(conn);
    gPatientInfo->InitConnect(conn);
    gSession->getKelvorclasses().UseClasses = true;
    gSession->getKelvorclasses().InitWithDB(conn);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gDatabase.path();
    // The subsystems as the program registers them.
    app::registerSubsystems();
    shell::registerShellComponents();
    bench::signIn(gDatabase, {.userId = QStringLiteral("CNURSE"),
                              .employeeName = QStringLiteral("Charge Nurse"),
                              .station = QStringLiteral("NWX"),
                              .clock = bench::HospitalDatabase::Clock::Generated});
    gStationName = QStringLiteral("Nexwald Ward");
    installStartupComponents();
    {
        const std::vector<int> rows = generatedRows();
        std::printf("Generated hospital (%s): %d generated patients in ward NWX now, %d in the list\n",
                    qPrintable(gDatabase.path()), int(rows.size()), wardList().grid()->rows() - 1);
        std::fflush(stdout);
    }
    bench::runBenchmarks(argc, argv);
    closeChart();
    delete &wardList();
    for (auto *g : {&gOrderDrugList, &gDrugList, &gLabResultViewer, &gCodeSearch, &gICDCodeSearch, &gActivityRequests,
                    &gActivityResults, &gConfinementResults, &gConfinement, &gChargeSlipList, &gIssuedMedicines,
                    &gPatientInfo})
        g->reset();
    gKeyPressFilter.reset();
    gKeyPressFilter2.reset();
    bench::signOut();
    return 0;
}
