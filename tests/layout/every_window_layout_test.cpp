#include "app/Subsystems.h"
#include "../patients/PatientsFixture.h"
#include "platform/ui/ErrorBox.h"
#include <iostream>
#include "LayoutCheck.h"
#include "SeedPatients.h"

#include "assessments/Assessments.h"
#include "assessments/frmClinicalAssessmentRemarks.h"
#include "chart/ChartRecords.h"
#include "charges/Charges.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmListPackage.h"
#include "discharge/cdf/frmCdfViewing.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/FlexGrid.h"
#include "shell/frmReportViewer.h"
#include "charges/frmPSIReading.h"
#include "charges/frmPipe.h"
#include "discharge/Discharge.h"
#include "discharge/caserate/frmSpecificDiagnosis.h"
#include "orders/Orders.h"
#include "orders/SectionWindows.h"
#include "orders/frmSectionExams.h"
#include "orders/frmPrintRequestForm.h"
#include "orders/frmReprintLabForm.h"
#include "patients/Patients.h"
#include "patients/frmSearcher.h"
#include "platform/ui/MessageBox.h"
#include "receivables/Receivables.h"
#include "receivables/frmSearchRecievable.h"
#include "results/Labresultviewer.h"
#include "results/Results.h"
#include "results/clsResults.h"
#include "results/frmLabResultViewer.h"
#include "shell/Session.h"
#include "returns/Returns.h"
#include "returns/frmListPosted.h"
#include "returns/frmPendingReturnedItems.h"
#include "rules/clsCodeSearch.h"
#include "rules/frmRemarks.h"
#include "rules/frmRequestingDoctor.h"
#include "shell/WindowNames.h"
#include "shell/frmCMRemarks.h"
#include "shell/frmCustomMessage.h"
#include "shell/frmMessage.h"
#include "shell/frmReport.h"
#include "shell/frmReportMedicationsheet.h"
#include "shell/frmSplash.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/frmUser.h"
#include "shell/frmUserLogs.h"
#include "shell/frmUserRights.h"
#include "shell/mdiOrMenu.h"
#include "supplies/Supplies.h"
#include "supplies/frmAdministeredMeds.h"
#include "supplies/frmMedQuantity.h"
#include "supplies/frmTranscriptionStatus.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTabWidget>

using testsupport::child;
using testsupport::PatientsTest;

namespace {

using namespace layouttest;

const QSize kScreens[] = {QSize(1366, 768), QSize(1600, 1000)};

class EveryWindow : public PatientsTest {
protected:
    void SetUp() override
    {
        PatientsTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
        // The clinical assessment's list with two assessments of its
        // patient besides the seed's.
        for (const char *number : {"400111", "400112"})
            wardDb().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (Refnum, IDNum, RevenueID, ItemID, Quantity, "
                                            "Amount, TransDate, RecordStatus, HospNum, PatientName, UserID) VALUES (?, ?, 'IC', "
                                            "'ICU-MON', 1, 1500, '2026-12-13 10:00:00', 'A', ?, 'DEL ROSARIO, LOURDES MACARAEG', "
                                            "'SNURSE')"),
                             {QString::fromLatin1(number), QString::fromLatin1(kClinicalPatient.admissionId),
                              QString::fromLatin1(kClinicalPatient.hospitalNumber)});
        app::registerSubsystems();
        // The component the chart's result lists read, as the main window
        // makes it at sign-in.
        auto results = std::make_unique<results::clsResults>();
        results->InitConnection(gSession->sqlConnection());
        gActivityResults = std::move(results);
        main = std::make_unique<mdiOrMenu>();
        main->show();
    }
    void TearDown() override
    {
        closeWindows();
        main.reset();
        gActivityResults.reset();
        PatientsTest::TearDown();
    }

public:
    // Every modal dialog that opens while a window is opened or shown is
    // checked as it stands, on each of its pages, and closed as by Esc.
    void checkDialogs()
    {
        while (dialogs.pending() < 20)
            dialogs.queue([this](QDialog &d) {
                asTheWindowManagerShows(d);
                check(d, QRect(QPoint(0, 0), screen));
                opened << layoutcheck::windowName(d);
                return int(QDialog::Rejected);
            });
    }

    // A window opened maximised takes the whole screen, as the window
    // manager gives it (the test's own screen is smaller).
    void asTheWindowManagerShows(QWidget &window)
    {
        if (!window.isMaximized())
            return;
        window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
        window.setGeometry(QRect(QPoint(0, 0), screen));
        QApplication::processEvents();
        window.resize(screen - (window.frameGeometry().size() - window.size()));
        QApplication::processEvents();
    }

    // Checks the window on each page of its tab frames, in the order a
    // nurse would turn them, and leaves it on its first pages.
    void check(QWidget &window, const QRect &area)
    {
        QApplication::processEvents();
        add(layoutcheck::faults(window, area));
        turnPages(window, window, area);
    }
    // Turns the pages of the tab frames shown within `part`, and of the
    // tab frames that each page it turns to holds (the sections of the
    // chart's results page, the lists of its nurses' activity).
    void turnPages(QWidget &window, QWidget &part, const QRect &area)
    {
        for (QTabWidget *tabs : part.findChildren<QTabWidget *>()) {
            if (!tabs->isVisible())
                continue;
            const int first = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                if (page == first || !tabs->isTabEnabled(page))
                    continue;
                tabs->setCurrentIndex(page);
                QApplication::processEvents();
                add(layoutcheck::faults(window, area));
                if (QWidget *shown = tabs->widget(page))
                    turnPages(window, *shown, area);
            }
            tabs->setCurrentIndex(first);
        }
    }
    void add(const QStringList &found)
    {
        for (const QString &f : found)
            if (!seen.contains(f)) {
                seen.insert(f);
                found_ << QStringLiteral("[%1x%2] ").arg(screen.width()).arg(screen.height()) + f;
            }
    }

    QRect workArea() const
    {
        QWidget *viewport = main->mdiArea()->viewport();
        return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    }

    frmFinal &chartOf(const Patient &p)
    {
        frmFinal *chart = frmFinal::instance();
        if (chart && chart->patient().admissionId == QLatin1String(p.admissionId))
            return *chart;
        delete chart;
        QApplication::processEvents();
        // As the patient list opens it: every page loads its records the
        // first time it is shown.
        patients::setReloadFlags(true);
        chart = frmFinal::open(main->mdiArea(), QLatin1String(p.hospitalNumber), QLatin1String(p.admissionId), 0);
        runFirstTick(*chart);
        return *chart;
    }

    void openFromChart(const QString &name, const Patient &p)
    {
        patients::ChartLaunch launch;
        launch.windowName = name;
        patients::openChartWindow(chartOf(p), launch);
    }
    void clickOnChart(const char *button, const Patient &p)
    {
        frmFinal &chart = chartOf(p);
        if (QPushButton *b = child<QPushButton>(chart, QLatin1String(button)))
            b->click();
    }

    // Shows a window built on its own, as a top-level window of its size.
    void showAlone(QWidget *window)
    {
        std::unique_ptr<QWidget> owned(window);
        window->show();
        QApplication::processEvents();
        check(*window, QRect(QPoint(0, 0), screen));
        opened << layoutcheck::windowName(*window);
    }

    // Checks the windows that a route left open beside the main window and
    // the chart, then closes them.
    void checkNewWindows(const QList<QMdiSubWindow *> &before, const QList<QWidget *> &topBefore)
    {
        QApplication::processEvents();
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList()) {
            if (before.contains(sub) || !sub->widget())
                continue;
            // Each is checked as the nurse sees it when she brings it
            // forward: turning another window's pages may have activated
            // that one over it.
            main->mdiArea()->setActiveSubWindow(sub);
            check(*sub->widget(), workArea());
            opened << layoutcheck::windowName(*sub->widget());
        }
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (topBefore.contains(top) || !top->isVisible() || top == main.get() || qobject_cast<QMenu *>(top))
                continue;
            asTheWindowManagerShows(*top);
            check(*top, QRect(QPoint(0, 0), screen));
            opened << layoutcheck::windowName(*top);
        }
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            if (!before.contains(sub))
                delete sub;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (!topBefore.contains(top) && top->isVisible() && top != main.get() && !qobject_cast<QMenu *>(top))
                top->deleteLater();
        QApplication::processEvents();
    }

    std::unique_ptr<mdiOrMenu> main;
    QSize screen;
    QSet<QString> seen;
    QStringList found_;
    QStringList opened;
};

// How each window of the program is reached: a route opens it as a nurse
// would (the main window's menus, the chart's buttons and links) on the
// patient whose records fill its lists; windows that only other windows
// open in the middle of their work are built on their own.
struct Route {
    const char *window;
    std::function<void(EveryWindow &)> open;
};

const Patient &patientFor(const QString &window)
{
    static const QHash<QString, const Patient *> patients = {
        {QStringLiteral("frmCharge"), &kChargesPatient},
        {QStringLiteral("frmReturn"), &kReturnsPatient},
        {QStringLiteral("frmPharmacyRequest"), &kSuppliesPatient},
        {QStringLiteral("frmPHEntry"), &kSuppliesPatient},
        {QStringLiteral("frmCSREntry"), &kSuppliesPatient},
        {QStringLiteral("frmAdministeredMeds"), &kSuppliesPatient},
        {QStringLiteral("frmTranscription"), &kSuppliesPatient},
        {QStringLiteral("frmHBPS"), &kCaseRatePatient},
        {QStringLiteral("frmHBPSCaseRate"), &kCaseRatePatient},
        {QStringLiteral("frmCashAssessment"), &kCashPatient},
        {QStringLiteral("frmAssessmentClinical"), &kClinicalPatient},
    };
    return *patients.value(window, &kChartPatient);
}

QList<Route> routes()
{
    QList<Route> out;
    // The chart's buttons build what the window needs from the chart.
    const QList<QPair<const char *, const char *>> chartButtons = {
        {"frmFinal", nullptr},
        {"frmHtWt", "cmdNextPatient_0"},
        {"frmCharge", "cmdNextPatient_5"},
        {"frmCashAssessment", "cmdNextPatient_7"},
        {"frmAssessmentClinical", "cmdNextPatient_11"},
        {"frmCheckData", "cmdNextPatient_12"},
        {"frmPrecautions", "cmdPrecautions"},
    };
    for (const auto &[window, button] : chartButtons)
        out << Route{window, [window, button](EveryWindow &t) {
                             const Patient &p = patientFor(QLatin1String(window));
                         if (button)
                             t.clickOnChart(button, p);
                         else
                             t.chartOf(p);
                     }};
    for (const orders::frmSectionExams::Member &m : orders::frmSectionExams::members())
        out << Route{m.window, [name = QLatin1String(m.window)](EveryWindow &t) {
                         orders::gSectionWindows.showPickList(t.chartOf(kChartPatient), name, QString());
                     }};
    out << Route{"frmRequest", [](EveryWindow &t) {
                     orders::gSectionWindows.showRequestEntry(t.chartOf(kChartPatient), QStringLiteral("Laboratory"),
                                                              QStringLiteral("LB"));
                 }};
    out << Route{"frmPrintRequestForm", [](EveryWindow &t) { t.showAlone(new orders::frmPrintRequestForm(t.chartOf(kChartPatient))); }};
    out << Route{"frmReprintLabForm", [](EveryWindow &t) { t.showAlone(new orders::frmReprintLabForm(t.chartOf(kChartPatient))); }};
    out << Route{"frmPendingReturnedItems", [](EveryWindow &t) {
                     t.showAlone(new returns::frmPendingReturnedItems(QLatin1String(kReturnsPatient.admissionId)));
                 }};
    out << Route{"frmListPosted", [](EveryWindow &t) {
                     auto *w = new returns::frmListPosted;
                     w->loadPatient(QLatin1String(kReturnsPatient.admissionId));
                     t.showAlone(w);
                 }};
    out << Route{"frmTranscriptionStatus", [](EveryWindow &t) {
                     t.showAlone(new supplies::frmTranscriptionStatus(QLatin1String(kSuppliesPatient.admissionId)));
                 }};
    out << Route{"frmAdministeredMeds", [](EveryWindow &t) {
                     // With the administrations of the first paracetamol
                     // issue listed, as the nurse sees them once she picks
                     // its line: the seed's two and six more, more than
                     // the list shows without scrolling.
                     for (int hoursAgo : {18, 16, 14, 10, 6, 4})
                         t.wardDb().execute(
                             QStringLiteral("INSERT INTO STATION..tbNurse_AdministeredMedicines (IDNum, ItemID, Quantity, "
                                            "RequestNum, DateAdministered, AdministeredBy, EnteredBy, TransRequestNum, "
                                            "Remarks, DateEntered) SELECT IDNum, ItemID, Quantity, RequestNum, "
                                            "DATEADD(hour, ?, GETDATE()), 'CNURSE', 'CNURSE', TransRequestNum, "
                                            "'FOR FEVER 38.2', DATEADD(hour, ?, GETDATE()) FROM "
                                            "STATION..tbNurse_AdministeredMedicines WHERE IDNum = ? AND ItemID = 'PARA500' "
                                            "AND AdministeredBy = 'CNURSE' AND Remarks = ''"),
                             {-hoursAgo, -hoursAgo, QString::fromLatin1(kSuppliesPatient.admissionId)});
                     auto *w = new supplies::frmAdministeredMeds(QLatin1String(kSuppliesPatient.admissionId), QString());
                     w->show();
                     auto *list = w->findChild<ui::FlexGrid *>(QStringLiteral("mshFlexList"));
                     for (int row = 1; list && row < list->rows(); ++row)
                         if (list->textMatrix(row, 1).trimmed() == QLatin1String("PARA500")) {
                             w->mshFlexList_Click(row);
                             break;
                         }
                     t.showAlone(w);
                 }};
    out << Route{"frmMedQuantity", [](EveryWindow &t) {
                     supplies::frmAdministeredMeds owner(QLatin1String(kSuppliesPatient.admissionId), QString());
                     t.showAlone(new supplies::frmMedQuantity(owner));
                 }};
    out << Route{"frmDoctorsFee",
                 [](EveryWindow &t) { t.showAlone(new frmDoctorsFee(QStringLiteral("D001"), QStringLiteral("DOCTOR"))); }};
    out << Route{"frmPipe", [](EveryWindow &t) { t.showAlone(new frmPipe(charges::ChargeContext{})); }};
    out << Route{"frmCustomMessage", [](EveryWindow &t) {
                     // The case-rate order's one-line and longer messages.
                     for (const QString &text :
                          {QStringLiteral("J18.9 is already selected. Please double-check the code."),
                           QStringLiteral("The total amount for 'Case Rate 1 Professional Fees' must not be less than "
                                          "5,000.00. Please check the professional fees of the doctors entered.")}) {
                         auto *w = new frmCustomMessage;
                         w->setMessage(text);
                         t.showAlone(w);
                     }
                 }};
    out << Route{"frmCdfViewing", [](EveryWindow &t) {
                     patients::CdfSummary s;
                     s.HospBill = *db::Decimal::parse(QStringLiteral("125430.50"));
                     s.TotalCDF = db::Decimal(60000);
                     s.PaidCDF = *db::Decimal::parse(QStringLiteral("22500.75"));
                     s.CDFBalance = *db::Decimal::parse(QStringLiteral("37499.25"));
                     s.NetHospBill = *db::Decimal::parse(QStringLiteral("87929.75"));
                     t.showAlone(new frmCdfViewing(s));
                 }};
    out << Route{"frmListPackage", [](EveryWindow &t) {
                     // With the items of the first package shown, as the
                     // nurse sees them once she clicks it, one of them
                     // described at length.
                     t.wardDb().execute(QStringLiteral(
                         "UPDATE STATION..tbNurseAdmPackageItem SET Description = 'IV SET, MACRO DRIP, ADULT, 15 DROPS PER ML, "
                         "WITH Y-INJECTION SITE' WHERE PackageID = 'AP01' AND ItemID = 'IVSET'"));
                     ui::MemoryTable lines(8);
                     auto *w = new frmListPackage(lines);
                     w->show();
                     w->packageClicked(1);
                     t.showAlone(w);
                 }};
    out << Route{"frmReport", [](EveryWindow &t) {
                     // The date prompt as the income report asks it, under
                     // its long caption.
                     if (auto *item = t.main->findChild<QAction *>(QStringLiteral("mnuDetailed")))
                         item->trigger();
                 }};
    out << Route{"frmSearchRecievable", [](EveryWindow &t) {
                     // With the ward's discharged patients listed.
                     auto *w = new frmSearchRecievable;
                     w->show();
                     w->SearchPatients();
                     t.showAlone(w);
                 }};
    out << Route{"frmLabResultViewer", [](EveryWindow &t) {
                     // The viewer's own component, as the results pages fill it.
                     static results::Labresultviewer viewer;
                     viewer.CSNumber = QStringLiteral("100201");
                     viewer.RequestNum.clear();
                     viewer.PatientName = QStringLiteral("SANTOS, MARIA LOPEZ");
                     t.showAlone(new results::frmLabResultViewer(
                         viewer, results::frmLabResultViewer::loadResults(shell::connection(), QString(), viewer.CSNumber)));
                 }};
    const QList<QPair<const char *, std::function<QWidget *()>>> alone = {
        {"frmPSIReading", [] { return new frmPSIReading; }},
        {"frmReportViewer", [] { return new frmReportViewer; }},
        {"frmSpecificDiagnosis", [] { return new frmSpecificDiagnosis; }},
        {"frmSpecificProcedure", [] { return new frmSpecificProcedure; }},
        {"frmClinicalAssessmentRemarks", [] { return new frmClinicalAssessmentRemarks; }},
        {"frmSearcher", [] { return new frmSearcher; }},
        {"frmRemarks", [] { return new frmRemarks; }},
        {"frmRequestingDoctor", [] { return new frmRequestingDoctor; }},
        {"frmCMRemarks", [] { return new frmCMRemarks; }},
        {"frmMessage", [] { return new frmMessage; }},
        {"frmReport", [] { return new frmReport; }},
        {"frmReportMedicationsheet", [] { return new frmReportMedicationsheet; }},
        {"frmSplash", [] { return new frmSplash; }},
        {"frmSupervisorAccessCode", [] { return new frmSupervisorAccessCode; }},
        {"frmTransaction_UserValidation", [] { return new frmTransaction_UserValidation; }},
        {"frmUser", [] { return new frmUser; }},
        {"frmUserRights", [] { return new frmUserRights; }},
        {"frmUserLogs", [] { return new frmUserLogs; }},
    };
    for (const auto &[window, make] : alone)
        out << Route{window, [make](EveryWindow &t) { t.showAlone(make()); }};
    return out;
}

// Names that are frames of another window, checked with it: the case-rate
// order's fee and operation frames and the discharge list's disposition
// choices.
const QStringList kFramesOfOtherWindows = {QStringLiteral("frmGridPF"), QStringLiteral("frmNewOR"),
                                           QStringLiteral("frmNewDisposition")};

// Faults the check finds that are not mended yet, each by the start of its
// report after the screen size; they are printed, not failed, and each
// should leave this list with its mend.
const QStringList kNotYetMended = {};

bool notYetMended(const QString &fault)
{
    const QString report = fault.mid(fault.indexOf(QLatin1String("] ")) + 2);
    return std::any_of(kNotYetMended.begin(), kNotYetMended.end(),
                       [&](const QString &known) { return report.startsWith(known); });
}

// Every window the program can open, opened on the seed data at the
// ward's two screen sizes, holds every heading, cell, caption and text
// whole, fits the work area, and every message it gave on the way reads
// whole in a box of its size.
TEST_F(EveryWindow, ShowsEveryTextWholeAtBothScreenSizes)
{
    const QList<Route> table = routes();
    QStringList noRoute;
    for (const QString &name : shell::knownWindowNames()) {
        const bool routed = std::any_of(table.begin(), table.end(), [&](const Route &r) { return name == QLatin1String(r.window); });
        if (!routed && !mdiOrMenu::opener(name) && !patients::chartOpener(name) && !kFramesOfOtherWindows.contains(name))
            noRoute << name;
    }
    EXPECT_TRUE(noRoute.isEmpty()) << "windows the check cannot open: " << noRoute.join(QStringLiteral(", ")).toStdString();

    for (const QSize &size : kScreens) {
        screen = size;
        main->setGeometry(QRect(QPoint(0, 0), size));
        QApplication::processEvents();
        auto run = [&](const QString &name, const std::function<void()> &open) {
            closeWindows();
            const QList<QMdiSubWindow *> before = main->mdiArea()->subWindowList();
            const QList<QWidget *> topBefore = QApplication::topLevelWidgets();
            const qsizetype count = opened.size();
            checkDialogs();
            ui::guarded(open);
            checkNewWindows(before, topBefore);
            if (frmFinal *chart = frmFinal::instance(); chart && name == QLatin1String("frmFinal")) {
                check(*chart, workArea());
                opened << name;
            }
            if (opened.size() == count)
                found_ << QStringLiteral("[%1x%2] %3: did not open").arg(size.width()).arg(size.height()).arg(name);
        };
        for (const QString &name : shell::knownWindowNames()) {
            if (const mdiOrMenu::Opener o = mdiOrMenu::opener(name))
                run(name, [&] { main->openWindow(name); });
            if (patients::chartOpener(name) && name != QLatin1String("frmCharge") && name != QLatin1String("frmCashAssessment")
                && name != QLatin1String("frmAssessmentClinical"))
                run(name, [&] { openFromChart(name, patientFor(name)); });
        }
        for (const Route &r : table)
            run(QLatin1String(r.window), [&] { r.open(*this); });
    }

    // Every message shown on the way, in the box the program shows.
    QSet<QString> texts;
    for (const ui::ShownBox &b : boxes.shown()) {
        if (texts.contains(b.text))
            continue;
        texts.insert(b.text);
        std::unique_ptr<QMessageBox> box(ui::createMessageBox(b.text, b.buttons, b.icon, b.title, b.defaultButton));
        box->show();
        QApplication::processEvents();
        screen = kScreens[0];
        add(layoutcheck::faults(*box, QRect(QPoint(0, 0), screen)));
    }

    QStringList known;
    for (const QString &f : std::as_const(found_))
        if (notYetMended(f))
            known << f;
    for (const QString &f : std::as_const(known))
        found_.removeOne(f);
    if (!known.isEmpty())
        std::cout << "not yet mended:\n" << known.join(QLatin1Char('\n')).toStdString() << "\n";
    EXPECT_TRUE(found_.isEmpty()) << found_.size() << " faults:\n" << found_.join(QLatin1Char('\n')).toStdString();
    std::cout << "windows checked: " << opened.size() << ", messages checked: " << texts.size() << "\n";
}

} // namespace
