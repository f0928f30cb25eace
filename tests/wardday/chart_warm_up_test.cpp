#include "WardFixture.h"

#include "patients/KeptChart.h"
#include "patients/Patients.h"
#include "patients/frmFinal.h"
#include "patients/frmSearch.h"
#include "shell/mdiOrMenu.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>

#include <sqlite3.h>

using testsupport::WardTest;

namespace {

// The chart built and painted off-screen after start-up and kept hidden in
// the main window, so that the nurse's first chart is taken from it as the
// later ones are from the chart closed before them.
class ChartWarmUp : public WardTest {
protected:
    void SetUp() override
    {
        WardTest::SetUp();
        main = std::make_unique<mdiOrMenu>();
        main->resize(1366, 768);
        main->show();
        main->openWindow(QStringLiteral("frmSearch"));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        closeWindows();
        main.reset();
        WardTest::TearDown();
    }

    static QSet<QWidget *> shownWindows()
    {
        QSet<QWidget *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                out.insert(w);
        return out;
    }
    qlonglong databaseChanges()
    {
        auto *demo = dynamic_cast<db::DemoConnection *>(&wardDb());
        return demo ? sqlite3_total_changes64(demo->handle()) : -1;
    }

    frmFinal *openChart(const QString &admission)
    {
        frmSearch *list = frmSearch::instance();
        for (int row = 1; row < list->grid()->rows(); ++row)
            if (list->grid()->textMatrix(row, frmSearch::colAdmNum) == admission) {
                list->choosePatient(row);
                list->openChart();
            }
        frmFinal *chart = frmFinal::instance();
        if (chart)
            runFirstTick(*chart);
        return chart;
    }

    std::unique_ptr<mdiOrMenu> main;
};

TEST_F(ChartWarmUp, KeepsAChartForNobodyThatTheFirstChartTakesWhole)
{
    const QSet<QWidget *> shown = shownWindows();
    const qsizetype subWindows = main->mdiArea()->subWindowList().size();
    const qlonglong changes = databaseChanges();

    patients::warmUpChart(*main);
    QApplication::processEvents();

    // Kept, hidden, in the main window, for nobody: not the open chart, no
    // timer of it running.
    QPointer<frmFinal> warm = patients::keptChart();
    ASSERT_TRUE(warm);
    EXPECT_FALSE(frmFinal::instance());
    EXPECT_EQ(warm->window(), main.get());
    EXPECT_FALSE(warm->isVisible());
    for (const char *timer : {"Timer1", "tmrPrecautions", "tmrBlinkPrecautions"})
        EXPECT_FALSE(warm->timer(QLatin1String(timer))->isActive()) << timer;
    EXPECT_EQ(warm->box(QStringLiteral("txtId")), "");
    EXPECT_TRUE(warm->patient().admissionId.isEmpty());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), subWindows);
    EXPECT_EQ(shownWindows(), shown);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(gChartPatient.admissionId.isEmpty());
    EXPECT_EQ(databaseChanges(), changes);
    // Once is enough.
    patients::warmUpChart(*main);
    EXPECT_EQ(patients::keptChart(), warm.data());

    frmFinal *chart = openChart(QStringLiteral("261102"));
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart, warm.data());
    EXPECT_FALSE(patients::keptChart());
    // Its function keys work at once: the focus is the chart's.
    EXPECT_TRUE(chart->isAncestorOf(main->focusWidget()));
    EXPECT_EQ(chart->box(QStringLiteral("txtPatient")), "REYES, JOSE CRUZ");
    EXPECT_EQ(gChartPatient.admissionId, "261102");
    auto *sub = qobject_cast<QMdiSubWindow *>(chart->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_TRUE(chart->isVisible());
    // The exam lists the warm-up built in its own chart are filled in this one.
    const QListWidget *lab = chart->findChild<QListWidget *>(QStringLiteral("lstListLaboratory"));
    ASSERT_TRUE(lab);
    EXPECT_GT(lab->count(), 0);
}

TEST_F(ChartWarmUp, LeavesAnOpenChartAsItIs)
{
    frmFinal *chart = openChart(QStringLiteral("261102"));
    ASSERT_TRUE(chart);
    const qsizetype subWindows = main->mdiArea()->subWindowList().size();

    patients::warmUpChart(*main);
    QApplication::processEvents();

    EXPECT_EQ(frmFinal::instance(), chart);
    EXPECT_FALSE(patients::keptChart());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), subWindows);
    EXPECT_EQ(chart->box(QStringLiteral("txtPatient")), "REYES, JOSE CRUZ");
    EXPECT_EQ(gChartPatient.admissionId, "261102");
    EXPECT_TRUE(chart->isVisible());
}

} // namespace
