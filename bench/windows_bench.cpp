// What the nurse waits for when a window opens, on the generator's
// hospital-size database, through the program's own windows:
//   ChartOpen/New      the patient list's double-click on a generated ward
//                      patient until the chart shows her (header, first
//                      page, the request lists the header load fills, the
//                      paint that follows), the list and the chart top-level
//   ChartOpen/Reopen   the same on the chart that is open, for another
//                      patient
//   ChartOpen/Framed/WxH
//                      the same where the program opens it: the list and
//                      the chart maximised in the work area of the main
//                      window, which is W by H; "vs_top_level" is its median
//                      over ChartOpen/New's of the same run
//   FirstChartOpen/WxH the first chart opened after sign-in, framed as
//                      above: each iteration is a program of its own (this
//                      one, started again) that signs in, shows the ward
//                      list and times its first double-click
//   SeededChartOpen    a seeded patient's chart (admission 261101), framed
//                      at 1600x1000, on the generated hospital and on a
//                      fresh seed database, each in a program of its own
//                      (this one, started again): "hospital_ms" and
//                      "seed_ms" are the medians of its openings after a
//                      first, "vs_seed" the first over the second
//   KeptChartMemory    memory over 200 charts opened and closed in the main
//                      window through the kept chart (see below)
//   Window/<name>      each work window opened from the chart, through the
//                      chart's own button, key or menu call, until it is
//                      shown filled; and Receivable Update's patient
// Targets (median): the chart at most 80 ms, every work window at most
// 100 ms. Counters: "median_ms", "within_target", "rows" (the grid rows and
// list lines the window holds once filled) and "done" (how many timed
// iterations opened the window they name; it equals the iterations).
//
// The windows are shown on the display platform when there is a display
// (run it under xvfb-run where there is none: "xvfb-run -a -s '-screen 0
// 1920x1200x24'"), offscreen otherwise; the first line of the output names
// the platform. QT_QPA_PLATFORM chooses another.
//
// NS_BENCH_DB names the generated file (default: in the temp folder, shared
// with the other benchmarks); NS_BENCH_LOGS the number of station-log rows.
#include "app/Subsystems.h"
#include "BenchSupport.h"
#include "builder/Generator.h"
#include "builder/HospitalDb.h"
#include "assessments/Assessments.h"
#include "chart/ChartRecords.h"
#include "charges/Charges.h"
#include "discharge/Discharge.h"
#include "orders/Orders.h"
#include "patients/KeptChart.h"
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
#include "shell/mdiOrMenu.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

// The discharge orders' windows read the diagnosis catalogues that the
// order benchmarks add: the same rows, added here when they are not there
// yet, so that the windows show as much whichever program ran first.
bench::HospitalDatabase gDatabase({bench::hasDiagnosisCatalogues, bench::addDiagnosisCatalogues});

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

// Where the list and the chart open: top-level, or in a main window of the
// given size, maximised in its work area as the program opens them.
struct Desk {
    QSize mainWindow;  // empty: top-level
};

// The main windows, one per size, kept to the end: closing one releases the
// start-up components, as the program's end does. The list window is one at
// a time; it moves from desk to desk.
std::vector<std::unique_ptr<mdiOrMenu>> gMainWindows;
mdiOrMenu *gMainWindow = nullptr;
QPointer<frmSearch> gList;

mdiOrMenu &mainWindowOf(const QSize &size)
{
    for (const auto &w : gMainWindows)
        if (w->size() == size)
            return *w;
    gMainWindows.push_back(std::make_unique<mdiOrMenu>());
    mdiOrMenu &w = *gMainWindows.back();
    w.resize(size);
    return w;
}

// The ward's patient list as start-up leaves it, on the desk asked for.
frmSearch &wardList(const Desk &desk = {})
{
    const bool framed = !desk.mainWindow.isEmpty();
    if (gList && framed == bool(gMainWindow) && (!framed || gMainWindow->size() == desk.mainWindow))
        return *gList;
    if (frmFinal *chart = frmFinal::instance())
        chart->close();
    delete gList.data();
    if (gMainWindow)
        gMainWindow->hide();
    gMainWindow = nullptr;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (framed) {
        gMainWindow = &mainWindowOf(desk.mainWindow);
        gMainWindow->show();
        gList = frmSearch::showIn(*gMainWindow);
    } else {
        gList = new frmSearch;
        gList->show();
    }
    QApplication::processEvents();
    gList->search();
    QApplication::processEvents();
    return *gList;
}

// The list of the desk now in use.
frmSearch &currentList()
{
    return gList ? *gList : wardList();
}

std::vector<int> generatedRows()
{
    std::vector<int> rows;
    ::ui::FlexGrid *g = currentList().grid();
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, frmSearch::colAdmNum).startsWith(QLatin1Char('9')))
            rows.push_back(r);
    return rows;
}

QString admissionOfRow(int row)
{
    return currentList().grid()->textMatrix(row, frmSearch::colAdmNum);
}

// The patient list's click and double-click on a row; the chart shows the
// patient once its first tick ran.
frmFinal *openChartFromList(int row)
{
    frmSearch &list = currentList();
    list.choosePatient(row);
    list.openChart();
    frmFinal *chart = frmFinal::instance();
    if (chart)
        runFirstTick(*chart);
    settle();
    return chart;
}

// A timed opening of BM_ChartOpen: a function of its own, so that callgrind
// counts the timed openings alone (--collect-atstart=no
// --toggle-collect='*timedChartOpening*').
[[gnu::noinline]] frmFinal *timedChartOpening(int row)
{
    return openChartFromList(row);
}

bool showsPatient(const frmFinal *chart, const QString &admission)
{
    return chart && chart->box(QStringLiteral("txtId")) == admission
           && !chart->box(QStringLiteral("txtPatient")).startsWith(QLatin1Char(' '));
}

// ChartOpen/New's median, for the framed openings' ratio.
double gTopLevelMedian = 0;

void BM_ChartOpen(benchmark::State &state, bool reopen, Desk desk)
{
    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    wardList(desk);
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
        frmFinal *chart = timedChartOpening(row);
        timings.add(Clock::now() - t0);
        if (showsPatient(chart, admissionOfRow(row)))
            ++done;
        filled = chart ? rowsIn(*chart) : 0;
        if (!reopen)
            closeChart();
    }
    closeChart();
    timings.report(state, kChart);
    const double median = state.counters["median_ms"];
    if (desk.mainWindow.isEmpty() && !reopen)
        gTopLevelMedian = median;
    else if (!desk.mainWindow.isEmpty() && gTopLevelMedian > 0)
        state.counters["vs_top_level"] = median / gTopLevelMedian;
    state.counters["rows"] = filled;
    state.counters["done"] = done;
    wardList(Desk{});
    if (boxes.count() > 0)
        state.SkipWithError(qPrintable(QStringLiteral("a box was shown: ") + boxes.last().text));
}
const Desk kTopLevel{};
const Desk kLaptop{QSize(1366, 768)};
const Desk kDesktop{QSize(1600, 1000)};
BENCHMARK_CAPTURE(BM_ChartOpen, New, false, kTopLevel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartOpen, Reopen, true, kTopLevel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartOpen, Framed/1366x768, false, kLaptop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartOpen, Framed/1600x1000, false, kDesktop)->Unit(benchmark::kMillisecond);

// The process's resident memory in MB: its own (heap and stacks, RssAnon)
// and the pages of files mapped into it (RssFile: the program's libraries,
// and the database pages read through SQLite's memory map, up to its size).
struct Resident {
    double anonMb = 0;
    double fileMb = 0;
};
Resident resident()
{
    Resident r;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 2 && f[0] == "RssAnon:")
            r.anonMb = f[1].toDouble() / 1024.0;
        else if (f.size() >= 2 && f[0] == "RssFile:")
            r.fileMb = f[1].toDouble() / 1024.0;
    }
    return r;
}

// Every page of the chart shown once, as a nurse going through the tabs.
int showEveryTab(frmFinal &chart)
{
    int pages = 0;
    for (QTabWidget *tabs : chart.findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            ++pages;
        }
    return pages;
}

// The objects a chart could leave behind: under the main window (the work
// area, its menus and bars) and under the application.
qsizetype objects()
{
    return gMainWindow->findChildren<QObject *>().size() + qApp->findChildren<QObject *>().size();
}

// The memory benchmarks' counters: what was resident after each count of
// charts, the growth a chart between the two last counts, and the widgets
// and objects left since the charts began.
void memoryCounters(benchmark::State &state, std::map<int, Resident> &rss, int from, int to,
                    qsizetype widgetsBefore, qsizetype objectsBefore)
{
    for (const auto &[n, mb] : rss) {
        state.counters["anon_mb_" + std::to_string(n)] = mb.anonMb;
        state.counters["file_mb_" + std::to_string(n)] = mb.fileMb;
    }
    state.counters["anon_growth_kb_per_chart"] = (rss[to].anonMb - rss[from].anonMb) * 1024.0 / double(to - from);
    state.counters["widgets_left"] = double(QApplication::allWidgets().size() - widgetsBefore);
    state.counters["objects_left"] = double(objects() - objectsBefore);
}

// Memory over 100 charts opened, gone through tab by tab and closed, framed
// at 1600x1000: "anon_mb_<n>" and "file_mb_<n>" after n charts (see
// resident), "anon_growth_kb_per_chart" between the 50th and the 100th, "widgets_left" the widgets of the program that
// the 100 charts left behind and "objects_left" the objects left under the
// main window and the application (0 when each chart takes its own along).
void BM_ChartMemory(benchmark::State &state)
{
    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    wardList(kDesktop);
    const std::vector<int> rows = generatedRows();
    if (rows.empty()) {
        state.SkipWithError("no generated patients in the ward");
        return;
    }
    closeChart();
    // A first chart makes what the program makes once.
    if (frmFinal *first = openChartFromList(rows.front()))
        showEveryTab(*first);
    closeChart();
    int done = 0;
    for (auto _ : state) {
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        const qsizetype objectsBefore = objects();
        std::map<int, Resident> rss;
        int shown = 0;
        for (int n = 1; n <= 100; ++n) {
            const int row = rows[size_t(n) % rows.size()];
            frmFinal *chart = openChartFromList(row);
            if (chart && showsPatient(chart, admissionOfRow(row)) && showEveryTab(*chart) > 0)
                ++shown;
            closeChart();
            if (n == 1 || n == 10 || n == 50 || n == 100)
                rss[n] = resident();
        }
        memoryCounters(state, rss, 50, 100, widgetsBefore, objectsBefore);
        done += shown == 100 ? 1 : 0;
    }
    state.counters["done"] = done;
    wardList(Desk{});
}
BENCHMARK(BM_ChartMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Memory over 200 charts opened and closed in the main window, framed at
// 1600x1000, as a nurse goes from patient to patient without the later
// pages: each chart after the first is the one kept in the main window,
// taken again (BM_ChartMemory goes through every page, so its charts are
// never kept). The first chart is the warm-up's, as after sign-in, when no
// earlier benchmark of the run left one kept. Counters
// as BM_ChartMemory's, after 1, 10, 50, 100 and 200 charts;
// "anon_growth_kb_per_chart" between the 100th and the 200th; "kept" the
// openings that took the kept chart (all of them).
void BM_KeptChartMemory(benchmark::State &state)
{
    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    wardList(kDesktop);
    const std::vector<int> rows = generatedRows();
    if (rows.empty()) {
        state.SkipWithError("no generated patients in the ward");
        return;
    }
    closeChart();
    patients::warmUpChart(*gMainWindow);
    settle();
    int done = 0;
    for (auto _ : state) {
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        const qsizetype objectsBefore = objects();
        std::map<int, Resident> rss;
        int shown = 0;
        int kept = 0;
        for (int n = 1; n <= 200; ++n) {
            const int row = rows[size_t(n) % rows.size()];
            const frmFinal *before = patients::keptChart();
            frmFinal *chart = openChartFromList(row);
            if (chart && chart == before)
                ++kept;
            if (chart && showsPatient(chart, admissionOfRow(row)))
                ++shown;
            closeChart();
            if (n == 1 || n == 10 || n == 50 || n == 100 || n == 200)
                rss[n] = resident();
        }
        memoryCounters(state, rss, 100, 200, widgetsBefore, objectsBefore);
        state.counters["kept"] = kept;
        done += shown == 200 && kept == 200 ? 1 : 0;
    }
    state.counters["done"] = done;
    wardList(Desk{});
}
BENCHMARK(BM_KeptChartMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The option that makes this program time one first opening and end.
const char kFirstOpening[] = "--first-chart-opening=";

// One first opening after sign-in, framed in a main window of the given
// size: printed as "first_ms <time> <1 when it showed the patient>".
int firstOpening(const QSize &size)
{
    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    wardList(Desk{size});
    // The program's own warm-up while the list is read (main's first turn
    // of the event loop).
    patients::warmUpChart(*gMainWindow);
    settle();
    const std::vector<int> rows = generatedRows();
    if (rows.empty())
        return 1;
    const int row = rows.front();
    const auto t0 = Clock::now();
    // Counted alone as BM_ChartOpen's openings are (timedChartOpening).
    frmFinal *chart = timedChartOpening(row);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const bool shown = showsPatient(chart, admissionOfRow(row)) && boxes.count() == 0;
    std::printf("first_ms %.3f %d\n", ms, shown ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

void BM_FirstChartOpen(benchmark::State &state, QSize size)
{
    bench::Timings timings;
    int done = 0;
    QString failure;
    for (auto _ : state) {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("%1%2x%3").arg(QLatin1String(kFirstOpening)).arg(size.width()).arg(size.height())});
        program.waitForFinished(-1);
        const QStringList answer = QString::fromLocal8Bit(program.readAllStandardOutput()).split(QLatin1Char('\n'));
        bool found = false;
        for (const QString &line : answer) {
            const QStringList f = line.split(QLatin1Char(' '));
            if (f.size() == 3 && f[0] == QLatin1String("first_ms")) {
                timings.add(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(f[1].toDouble())));
                done += f[2] == QLatin1String("1") ? 1 : 0;
                found = true;
            }
        }
        if (!found)
            failure = QStringLiteral("the opening program gave no time (exit code %1)").arg(program.exitCode());
    }
    timings.report(state, kChart);
    state.counters["done"] = done;
    if (!failure.isEmpty())
        state.SkipWithError(qPrintable(failure));
}
BENCHMARK_CAPTURE(BM_FirstChartOpen, 1366x768, QSize(1366, 768))->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstChartOpen, 1600x1000, QSize(1600, 1000))->Unit(benchmark::kMillisecond)->Iterations(5);

const char kSeededOpening[] = "--seeded-chart-opening=";
const char kSeededAdmission[] = "261101";
constexpr int kSeededOpenings = 15;

// The seeded patient's chart opened framed at 1600x1000 after a first
// opening, kSeededOpenings times: printed as "seeded_ms <time> <1 when it
// showed the patient> <rows>" for each.
int seededOpenings()
{
    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    wardList(Desk{QSize(1600, 1000)});
    int row = -1;
    for (int r = 1; r < currentList().grid()->rows(); ++r)
        if (admissionOfRow(r) == QLatin1String(kSeededAdmission))
            row = r;
    if (row < 0)
        return 1;
    openChartFromList(row);
    closeChart();
    for (int i = 0; i < kSeededOpenings; ++i) {
        const auto t0 = Clock::now();
        frmFinal *chart = openChartFromList(row);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const bool shown = showsPatient(chart, admissionOfRow(row)) && boxes.count() == 0;
        std::printf("seeded_ms %.3f %d %d\n", ms, shown ? 1 : 0, chart ? rowsIn(*chart) : 0);
        closeChart();
    }
    std::fflush(stdout);
    return 0;
}

struct SeededRun {
    double medianMs = 0;
    int done = 0;
    int rows = 0;
    bool found = false;
};

// seededOpenings() in a program of its own, signed in on the given file.
SeededRun seededRun(const QString &file)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(), {QLatin1String(kSeededOpening) + file});
    program.waitForFinished(-1);
    std::vector<double> ms;
    SeededRun run;
    for (const QString &line : QString::fromLocal8Bit(program.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() == 4 && f[0] == QLatin1String("seeded_ms")) {
            ms.push_back(f[1].toDouble());
            run.done += f[2] == QLatin1String("1") ? 1 : 0;
            run.rows = f[3].toInt();
        }
    }
    std::sort(ms.begin(), ms.end());
    run.found = !ms.empty();
    run.medianMs = ms.empty() ? 0 : ms[ms.size() / 2];
    return run;
}

void BM_SeededChartOpen(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString seedFile = dir.filePath(QStringLiteral("seed.db"));
    db::ClockSetting clock;
    clock.fixed = hospitaldb::generatedNow();
    hospitaldb::createDemoDatabase(seedFile, clock);
    SeededRun hospital, seed;
    for (auto _ : state) {
        hospital = seededRun(gDatabase.path());
        seed = seededRun(seedFile);
    }
    state.counters["hospital_ms"] = hospital.medianMs;
    state.counters["seed_ms"] = seed.medianMs;
    state.counters["vs_seed"] = seed.medianMs > 0 ? hospital.medianMs / seed.medianMs : 0;
    state.counters["within_target"] = seed.medianMs > 0 && hospital.medianMs <= 1.25 * seed.medianMs ? 1 : 0;
    state.counters["hospital_rows"] = hospital.rows;
    state.counters["seed_rows"] = seed.rows;
    state.counters["done"] = (hospital.done + seed.done) / (2 * kSeededOpenings);
    if (!hospital.found || !seed.found)
        state.SkipWithError("an opening program gave no time");
}
BENCHMARK(BM_SeededChartOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QSize firstOpeningSize;
    QString seededFile;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String(kFirstOpening))) {
            const QStringList wh = a.mid(int(std::strlen(kFirstOpening))).split(QLatin1Char('x'));
            if (wh.size() == 2)
                firstOpeningSize = QSize(wh[0].toInt(), wh[1].toInt());
        } else if (a.startsWith(QLatin1String(kSeededOpening))) {
            seededFile = a.mid(int(std::strlen(kSeededOpening)));
        }
    }
    QApplication app(argc, argv);
    if (seededFile.isEmpty())
        gDatabase.path();
    // The subsystems as the program registers them.
    app::registerSubsystems();
    shell::registerShellComponents();
    const bench::SignIn chargeNurse{.userId = QStringLiteral("CNURSE"),
                                    .employeeName = QStringLiteral("Charge Nurse"),
                                    .station = QStringLiteral("NWX"),
                                    .clock = bench::HospitalDatabase::Clock::Generated};
    if (seededFile.isEmpty()) {
        bench::signIn(gDatabase, chargeNurse);
    } else {
        db::ClockSetting clock;
        clock.fixed = hospitaldb::generatedNow();
        bench::signIn(hospitaldb::openDemoDatabase(seededFile, clock), chargeNurse);
    }
    gStationName = QStringLiteral("Nexwald Ward");
    installStartupComponents();
    if (firstOpeningSize.isValid() || !seededFile.isEmpty()) {
        const int code = seededFile.isEmpty() ? firstOpening(firstOpeningSize) : seededOpenings();
        if (frmFinal *chart = frmFinal::instance())
            chart->close();
        delete gList.data();
        gMainWindows.clear();
        bench::signOut();
        return code;
    }
    std::printf("Display platform: %s%s\n", qPrintable(QGuiApplication::platformName()),
                QGuiApplication::platformName() == QLatin1String("offscreen") ? " (no display: nothing is painted on a screen)"
                                                                                : "");
    {
        const std::vector<int> rows = generatedRows();
        std::printf("Generated hospital (%s): %d generated patients in ward NWX now, %d in the list\n",
                    qPrintable(gDatabase.path()), int(rows.size()), wardList().grid()->rows() - 1);
        std::fflush(stdout);
    }
    bench::runBenchmarks(argc, argv);
    closeChart();
    delete gList.data();
    gMainWindows.clear();
    for (auto *g : {&gOrderDrugList, &gDrugList, &gLabResultViewer, &gCodeSearch, &gICDCodeSearch, &gActivityRequests,
                    &gActivityResults, &gConfinementResults, &gConfinement, &gChargeSlipList, &gIssuedMedicines,
                    &gPatientInfo})
        g->reset();
    gKeyPressFilter.reset();
    gKeyPressFilter2.reset();
    bench::signOut();
    return 0;
}
