#include <QTest>
#include "PatientsFixture.h"

#include "patients/KeptChart.h"
#include "patients/Patients.h"
#include "platform/app/ProgramLog.h"
#include "platform/ui/FlexGrid.h"
#include "shell/mdiOrMenu.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include "platform/ui/MdiWindows.h"

using testsupport::child;
using testsupport::PatientsTest;

namespace {

// The patient windows as the main window opens them.
class InTheMainWindow : public PatientsTest {
protected:
    void SetUp() override
    {
        PatientsTest::SetUp();
        patients::registerWithShell();
        main = std::make_unique<mdiOrMenu>();
        main->show();
    }
    void TearDown() override
    {
        closeWindows();
        main.reset();
        for (const char *w : {"frmSearch", "frmInfo", "frmNewPatients", "frmMaintainedRoom", "frmCancelMaintainedRoom"})
            mdiOrMenu::setOpener(QLatin1String(w), nullptr);
        PatientsTest::TearDown();
    }
    bool enabled(const char *item) { return main->menuItem(QLatin1String(item))->isEnabled(); }
    int rowOf(frmSearch &list, const char *admission)
    {
        for (int r = 1; r < list.grid()->rows(); ++r)
            if (list.grid()->textMatrix(r, frmSearch::colAdmNum) == QLatin1String(admission))
                return r;
        return -1;
    }
    // The ward list opened in the main window, the patient chosen on it and
    // the chart opened from it, past the chart's first tick.
    frmSearch *openChartFromList(const char *admission)
    {
        main->openWindow(QStringLiteral("frmSearch"));
        frmSearch *list = frmSearch::instance();
        const int row = rowOf(*list, admission);
        list->grid()->setRow(row);
        list->choosePatient(row);
        list->openChart();
        if (frmFinal *chart = frmFinal::instance())
            runFirstTick(*chart);
        return list;
    }

    std::unique_ptr<mdiOrMenu> main;
};

TEST_F(InTheMainWindow, TheListOpensAsAChildAndDrivesThePatientMenus)
{
    ASSERT_TRUE(main->openWindow(QStringLiteral("frmSearch")));
    frmSearch *list = frmSearch::instance();
    ASSERT_TRUE(list);
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(main->mdiArea()->subWindowList().first()->isMaximized());
    // Opening it again brings the same list forward.
    main->openWindow(QStringLiteral("frmSearch"));
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);

    EXPECT_FALSE(enabled("mnuInquiry"));
    EXPECT_FALSE(enabled("mnuInfo"));
    // A hidden menu reads as disabled; shown here to see what the list sets.
    main->menuItem(QStringLiteral("mnuMaintained"))->setVisible(true);
    list->choosePatient(rowOf(*list, "261104"));  // keeps a maintained room
    for (const char *item : {"mnuInquiry", "mnuRS", "mnuInfo", "mnuLedger", "mnuMaintained"})
        EXPECT_TRUE(enabled(item)) << item;
    list->choosePatient(rowOf(*list, "261101"));
    EXPECT_FALSE(enabled("mnuMaintained"));

    // Personal Info through the menu.
    QString shown;
    dialogs.queue([&](QDialog &d) {
        shown = child<QLabel>(d, QStringLiteral("lblPatient"))->text();
        return int(QDialog::Rejected);
    });
    main->menuItem(QStringLiteral("mnuInfo"))->trigger();
    EXPECT_EQ(shown, "SANTOS, MARIA LOPEZ");

    list->search();
    EXPECT_FALSE(enabled("mnuInquiry"));
    EXPECT_FALSE(enabled("mnuRS"));

    list->choosePatient(rowOf(*list, "261104"));
    list->close();
    QApplication::processEvents();
    for (const char *item : {"mnuRS", "mnuMaintained", "mnuInfo", "mnuLedger"})
        EXPECT_FALSE(enabled(item)) << item;
}

// A link opens the chart as the double-click does, for the patient chosen:
// the list is searched again with the nurse's criterion, which stays in its
// box for Refresh, and of the patient's menus only Inquiry and Request
// Status wait for the next click.
TEST_F(InTheMainWindow, ALinkKeepsTheChosenPatientsMenusAndTheNursesSearch)
{
    main->openWindow(QStringLiteral("frmSearch"));
    frmSearch *list = frmSearch::instance();
    QLineEdit *name = child<QLineEdit>(*list, QStringLiteral("txtSearch_0"));
    const auto listed = [&] {
        QStringList ids;
        for (int r = 1; r < list->grid()->rows(); ++r)
            ids << list->grid()->textMatrix(r, frmSearch::colAdmNum);
        return ids;
    };
    name->setFocus();
    QApplication::processEvents();
    name->setText(QStringLiteral("SANT"));
    QTest::keyClick(name, Qt::Key_Return);
    const QStringList found = listed();
    ASSERT_EQ(QStringList(found).size(), 2);
    ASSERT_TRUE(found.contains(QStringLiteral("261121")));
    for (int link = 0; link < 3; ++link) {
        SCOPED_TRACE(link);
        const int row = rowOf(*list, "261121");
        QTest::mouseClick(list->grid()->viewport(), Qt::LeftButton, {},
                          list->grid()->visualRect(list->grid()->model()->index(row - 1, 1)).center());
        ASSERT_EQ(gSelectedPatient.admissionId, "261121");
        QTest::mouseClick(child<QLabel>(*list, QStringLiteral("lblProcedures_%1").arg(link)), Qt::LeftButton);
        frmFinal *chart = frmFinal::instance();
        ASSERT_TRUE(chart);
        runFirstTick(*chart);
        QApplication::processEvents();
        for (const char *item : {"mnuInquiry", "mnuRS"})
            EXPECT_FALSE(enabled(item)) << item;
        for (const char *item : {"mnuInfo", "mnuLedger"})
            EXPECT_TRUE(enabled(item)) << item;
        EXPECT_EQ(gSelectedPatient.admissionId, "261121");
        EXPECT_EQ(listed(), found);

        // Back to the list: the nurse's search is still there to refresh.
        boxes.queue(ui::Answer::Yes);
        chart->cmdExit_Click();
        QApplication::processEvents();
        ASSERT_FALSE(frmFinal::instance());
        EXPECT_EQ(name->text(), "SANT");
        child<QPushButton>(*list, QStringLiteral("Command2"))->click();
        EXPECT_EQ(listed(), found);
    }
}

TEST_F(InTheMainWindow, TheChartOpensBesideTheListAndGoesBackToIt)
{
    frmSearch *list = openChartFromList("261102");
    frmFinal *chart = frmFinal::instance();
    ASSERT_TRUE(chart);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(chart->box(QStringLiteral("txtPatient")), "REYES, JOSE CRUZ");
    EXPECT_TRUE(child<QLabel>(*list, QStringLiteral("lblProcedures_0"))->isEnabled());

    boxes.queue(ui::Answer::Yes);
    chart->cmdExit_Click();
    QApplication::processEvents();
    EXPECT_FALSE(frmFinal::instance());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(child<QLabel>(*list, QStringLiteral("lblProcedures_0"))->isEnabled());
}

// A chart closed in the main window is kept, hidden, and taken again by the
// next opening: the form is not built again, yet the chart is as a new one
// for its patient. Nothing of the patient it showed is left in it, before
// its first tick, after it, or when the next admission is not found.
TEST_F(InTheMainWindow, AClosedChartIsTakenAgainAsANewChartForTheNextPatient)
{
    frmSearch *list = openChartFromList("261102");
    QPointer<frmFinal> first = frmFinal::instance();
    ASSERT_TRUE(first);
    const QString builtTitle = QStringLiteral("Clinical Procedures");
    ASSERT_EQ(first->box(QStringLiteral("txtPatient")), "REYES, JOSE CRUZ");
    ASSERT_NE(first->windowTitle(), builtTitle);
    // What the nurse left in it: a box typed into, a side button disabled.
    first->findChild<QLineEdit *>(QStringLiteral("txtMannerOfAdmission"))->setText(QStringLiteral("BY AMBULANCE"));
    first->sideButton(frmFinal::btnPharmacy)->setEnabled(false);
    first->pendingRequestsGrid()->setTextMatrix(1, 1, QStringLiteral("REYES'S REQUEST"));

    boxes.queue(ui::Answer::Yes);
    first->cmdExit_Click();
    QApplication::processEvents();
    ASSERT_TRUE(first);  // kept
    EXPECT_FALSE(frmFinal::instance());
    EXPECT_EQ(patients::keptChart(), first.data());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(gChartPatient.admissionId.isEmpty());

    // The next patient, seen before the first tick and after it.
    const int row = rowOf(*list, "261101");
    ASSERT_GT(row, 0);
    list->grid()->setRow(row);
    list->choosePatient(row);
    list->openChart();
    frmFinal *chart = frmFinal::instance();
    ASSERT_EQ(chart, first.data());
    EXPECT_FALSE(patients::keptChart());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), chart);
    const auto nothingOfReyes = [&] {
        for (const char *box : {"txtPatient", "txtRoom", "txtDoctor1", "txtDiagnosis", "txtMannerOfAdmission"}) {
            EXPECT_FALSE(chart->box(QLatin1String(box)).contains(QLatin1String("REYES"))) << box;
            EXPECT_FALSE(chart->box(QLatin1String(box)).contains(QLatin1String("AMBULANCE"))) << box;
        }
        EXPECT_FALSE(chart->pendingRequestsGrid()->textMatrix(1, 1).contains(QLatin1String("REYES")));
        EXPECT_TRUE(chart->sideButton(frmFinal::btnPharmacy)->isEnabled());
    };
    {
        SCOPED_TRACE("before the first tick");
        EXPECT_EQ(chart->box(QStringLiteral("txtId")), "261101");
        EXPECT_EQ(chart->windowTitle(), builtTitle);
        EXPECT_EQ(chart->box(QStringLiteral("txtPatient")).trimmed(), QString());
        EXPECT_TRUE(chart->tabs()->currentIndex() == 0);
        nothingOfReyes();
    }
    runFirstTick(*chart);
    QApplication::processEvents();
    {
        SCOPED_TRACE("after the first tick");
        EXPECT_TRUE(chart->isVisible());
        EXPECT_EQ(gChartPatient.admissionId, "261101");
        EXPECT_FALSE(chart->box(QStringLiteral("txtPatient")).trimmed().isEmpty());
        nothingOfReyes();
    }

    // Closed again and opened for an admission that is not there: the
    // header stays blank, as a new chart's does.
    boxes.queue(ui::Answer::Yes);
    chart->cmdExit_Click();
    QApplication::processEvents();
    ASSERT_EQ(patients::keptChart(), first.data());
    chart = frmFinal::open(main->mdiArea(), QStringLiteral("999999"), QStringLiteral("9999999"), 0);
    ASSERT_EQ(chart, first.data());
    runFirstTick(*chart);
    QApplication::processEvents();
    EXPECT_EQ(chart->box(QStringLiteral("txtPatient")).trimmed(), QString());
    EXPECT_EQ(chart->windowTitle(), builtTitle);
    EXPECT_TRUE(gChartPatient.admissionId.isEmpty());
}

// While the kept chart is in use, or where no main window's area is given, a
// chart of its own is built; a chart whose later pages were built goes when
// it closes; the kept chart goes with the main window.
TEST_F(InTheMainWindow, AChartIsKeptOnlyForTheMainWindowAndOnlyOnce)
{
    openChartFromList("261102");
    QPointer<frmFinal> first = frmFinal::instance();
    boxes.queue(ui::Answer::Yes);
    first->cmdExit_Click();
    QApplication::processEvents();
    ASSERT_EQ(patients::keptChart(), first.data());

    // Outside the main window's area: another chart, the kept one untouched.
    QPointer<frmFinal> outside = frmFinal::open(nullptr, QStringLiteral("104211"), QStringLiteral("261101"), 0);
    ASSERT_TRUE(outside);
    EXPECT_NE(outside.data(), first.data());
    EXPECT_EQ(patients::keptChart(), first.data());
    runFirstTick(*outside);
    // Its own state: the kept chart shows nobody.
    EXPECT_FALSE(outside->box(QStringLiteral("txtPatient")).trimmed().isEmpty());
    EXPECT_TRUE(first->box(QStringLiteral("txtPatient")).trimmed().isEmpty());
    outside->close();
    QApplication::processEvents();
    EXPECT_FALSE(outside);  // not in the area: not kept
    EXPECT_EQ(patients::keptChart(), first.data());

    // In the area again: the kept chart; its later pages built, it goes.
    openChartFromList("261102");
    frmFinal *chart = frmFinal::instance();
    ASSERT_EQ(chart, first.data());
    chart->buildPages();
    boxes.queue(ui::Answer::Yes);
    chart->cmdExit_Click();
    QApplication::processEvents();
    EXPECT_FALSE(first);
    EXPECT_FALSE(patients::keptChart());

    // A new chart, kept, goes with the main window.
    openChartFromList("261102");
    QPointer<frmFinal> second = frmFinal::instance();
    boxes.queue(ui::Answer::Yes);
    second->cmdExit_Click();
    QApplication::processEvents();
    ASSERT_EQ(patients::keptChart(), second.data());
    closeWindows();
    main.reset();
    EXPECT_FALSE(second);
    EXPECT_FALSE(patients::keptChart());
}

} // namespace

namespace {

// After a link the list shows the patient the menus act on: the chart's
// patient is the highlighted, current row, counted in "Rec. No.", and
// Personal Info shows that patient. When the search the link runs again no
// longer lists the patient, no patient is chosen, as after any search.
TEST_F(InTheMainWindow, ALinkLeavesTheChosenPatientHighlighted)
{
    main->openWindow(QStringLiteral("frmSearch"));
    frmSearch *list = frmSearch::instance();
    ui::FlexGrid *g = list->grid();
    for (const char *admission : {"261121", "261104"}) {
        SCOPED_TRACE(admission);
        const int row = rowOf(*list, admission);
        ASSERT_GT(row, 1);  // not the row a search makes current
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, 1)).center());
        ASSERT_EQ(gSelectedPatient.admissionId, QLatin1String(admission));
        list->openChartByLink(0);
        ASSERT_TRUE(frmFinal::instance());
        runFirstTick(*frmFinal::instance());
        QApplication::processEvents();
        EXPECT_EQ(g->row(), row);
        const QModelIndexList selected = g->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.first().row(), row - 1);
        EXPECT_EQ(gPatientListHoverRow, row);
        EXPECT_EQ(child<QLabel>(*list, QStringLiteral("lblRecNum"))->text(),
                  frmSearch::recNumText(row, g->rows() - 1));
        EXPECT_TRUE(enabled("mnuInfo"));
        EXPECT_TRUE(enabled("mnuLedger"));
        QString shown;
        dialogs.queue([&](QDialog &d) {
            shown = child<QLabel>(d, QStringLiteral("lblPatient"))->text();
            return int(QDialog::Rejected);
        });
        main->menuItem(QStringLiteral("mnuInfo"))->trigger();
        EXPECT_EQ(shown.trimmed(), gSelectedPatient.patientName.trimmed());
        EXPECT_FALSE(shown.isEmpty());
        boxes.queue(ui::Answer::Yes);
        frmFinal::instance()->cmdExit_Click();
        QApplication::processEvents();
    }

    // A name typed without searching: the link's search finds another list.
    const int row = rowOf(*list, "261121");
    list->choosePatient(row);
    list->grid()->setRow(row);
    child<QLineEdit>(*list, QStringLiteral("txtSearch_0"))->setText(QStringLiteral("NOSUCHPATIENT"));
    list->openChartByLink(0);
    ASSERT_TRUE(frmFinal::instance());
    EXPECT_EQ(rowOf(*list, "261121"), -1);
    EXPECT_TRUE(gSelectedPatient.admissionId.isEmpty());
    EXPECT_FALSE(enabled("mnuInfo"));
    EXPECT_FALSE(enabled("mnuLedger"));
}

TEST_F(InTheMainWindow, EveryLinkOfTheListEndsWithTheChartInFront)
{
    main->openWindow(QStringLiteral("frmSearch"));
    frmSearch *list = frmSearch::instance();
    for (int link = 0; link < 3; ++link) {
        SCOPED_TRACE(link);
        const int row = rowOf(*list, "261102");
        list->grid()->setRow(row);
        list->choosePatient(row);
        list->openChartByLink(link);
        frmFinal *chart = frmFinal::instance();
        ASSERT_TRUE(chart);
        runFirstTick(*chart);
        ASSERT_TRUE(main->mdiArea()->activeSubWindow());
        EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), chart);
        QWidget *focused = chart->window()->focusWidget();
        EXPECT_TRUE(chart->isAncestorOf(focused) || focused == chart);
        // The chart's function keys work at once, wherever the focus landed.
        chart->timer(QStringLiteral("Timer1"))->stop();
        QTest::keyClick(focused ? focused : chart, Qt::Key_F5);
        EXPECT_TRUE(chart->timer(QStringLiteral("Timer1"))->isActive());
    }
}

} // namespace

namespace {

// A window name that is no window of the program is reported where the
// opener is registered (a typo would otherwise show "not available yet"
// without a word); known names pass silently and nothing stops.
TEST_F(InTheMainWindow, OpenersUnderUnknownNamesAreReportedInTheProgramLog)
{
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("program.log"));
    app::setProgramLogPath(logPath);
    const auto logged = [&logPath] {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const struct {
        const char *name;
        bool chart;
        bool reported;
    } cases[] = {
        {"frmSerch", false, true},         {"frmDischargeComm", false, false},
        {"frmChrage", true, true},         {"frmCharge", true, false},
        {"frmPTRequestEntry", true, false}, {"frmHBPSCaseRate", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        if (c.chart) {
            patients::setChartOpener(name, [](frmFinal &, const patients::ChartLaunch &) {});
            EXPECT_TRUE(bool(patients::chartOpener(name)));  // registered all the same
            patients::setChartOpener(name, nullptr);
        } else {
            mdiOrMenu::setOpener(name, [](mdiOrMenu &) {});
            EXPECT_TRUE(bool(mdiOrMenu::opener(name)));
            mdiOrMenu::setOpener(name, nullptr);
        }
        EXPECT_EQ(logged().contains(QLatin1Char('"') + name + QLatin1Char('"')), c.reported);
    }
    app::setProgramLogPath(QString());
}

} // namespace

namespace {

// Whatever work window the chart opens (a child window beside it, as Post
// Charges and Cash Assessment; a modal window closed through its
// confirmation, as the request entries), once it closes the chart is the
// active child again and has the keyboard, though the work area or the
// window system would have handed it to the Patient List.
TEST_F(InTheMainWindow, TheChartIsInFrontAgainWhenAWindowItOpenedCloses)
{
    frmSearch *list = openChartFromList("261102");
    frmFinal *chart = frmFinal::instance();
    ASSERT_TRUE(chart);
    QPointer<QWidget> beside;
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    const struct {
        const char *window;
        bool modal;
    } cases[] = {{"frmCharge", false}, {"frmCashAssessment", false}, {"frmPHEntry", true}, {"frmCSREntry", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        const QString name = QLatin1String(c.window);
        recordChartWindows({name});
        patients::setChartOpener(name, [&, modal = c.modal](frmFinal &chart, const patients::ChartLaunch &) {
            auto *w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            auto *box = new QLineEdit(w);
            if (modal) {
                // Shown, worked in, closed after its Yes; the keyboard goes
                // elsewhere as it closes.
                QDialog entry(&chart);
                entry.show();
                settle();
                entry.hide();
                list->grid()->setFocus();
                delete w;
                return;
            }
            ui::addToArea(ui::mdiAreaOf(&chart), w, true);
            box->setFocus();
            beside = w;
        });
        patients::ChartLaunch launch;
        launch.windowName = name;
        patients::openChartWindow(*chart, launch);
        settle();
        if (beside) {
            ui::closeWindow(beside);
            // The work area and the keyboard move on to the list.
            list->grid()->setFocus();
            settle();
        }
        ASSERT_TRUE(main->mdiArea()->activeSubWindow());
        EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), chart);
        QWidget *focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == chart || chart->isAncestorOf(focused));
    }
}

} // namespace
