#include "../patients/PatientsFixture.h"

#include "chart/ChartRecords.h"
#include "orders/Orders.h"
#include "patients/Patients.h"
#include "platform/ui/FlexGrid.h"
#include "results/Results.h"
#include "shell/Assistant.h"
#include "shell/mdiOrMenu.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

using testsupport::child;
using testsupport::PatientsTest;

namespace {

// The chart as the nurse sees it in the main window, with every page the
// other subsystems lay into it, on the ward's two screen sizes.
class ChartOnScreen : public PatientsTest {
protected:
    void SetUp() override
    {
        PatientsTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
        patients::registerWithShell();
        orders::registerWithShell();
        results::registerWithShell();
        chartrecords::registerWithShell();
        main = std::make_unique<mdiOrMenu>();
        main->show();
    }
    void TearDown() override
    {
        closeWindows();
        main.reset();
        PatientsTest::TearDown();
    }

    // The main window takes the whole screen, as it does on a bare X
    // server; the chart opens maximised in its work area.
    frmFinal *openChartOn(const QSize &screen)
    {
        main->setGeometry(QRect(QPoint(0, 0), screen));
        QApplication::processEvents();
        frmFinal *chart = frmFinal::open(main->mdiArea(), QStringLiteral("104226"), QStringLiteral("261116"), 0);
        runFirstTick(*chart);
        return chart;
    }
    // Shows a page without loading it: only its layout matters here.
    static void showPage(frmFinal &chart, int page)
    {
        const QSignalBlocker quiet(chart.tabs());
        chart.tabs()->setCurrentIndex(page);
        QApplication::processEvents();
    }
    // The work area on the screen.
    QRect workArea() const
    {
        QWidget *viewport = main->mdiArea()->viewport();
        return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    }
    static QRect onScreen(const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

    std::unique_ptr<mdiOrMenu> main;
};

// A control cut by the frames it lies in.
QRect shownPart(const QWidget *w)
{
    QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        r &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    return r;
}

const QSize kScreens[] = {QSize(1366, 768), QSize(1600, 1000)};

// Whatever page is in front, the chart is no taller than the work area,
// every control of the page and of the side column lies inside it, and the
// order grid keeps room for several order lines above Delete and Save.
TEST_F(ChartOnScreen, EveryPageFitsTheWorkArea)
{
    for (const QSize &screen : kScreens) {
        frmFinal *chart = openChartOn(screen);
        const QRect area = workArea();
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        EXPECT_LE(chart->minimumSizeHint().height(), area.height());
        EXPECT_LE(chart->minimumSizeHint().width(), area.width());
        ASSERT_TRUE(area.contains(onScreen(chart)));

        for (int page = 0; page < chart->tabs()->count(); ++page) {
            showPage(*chart, page);
            SCOPED_TRACE(chart->tabs()->tabText(page).toStdString());
            for (QWidget *w : chart->findChildren<QWidget *>()) {
                const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                                     || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w)
                                     || qobject_cast<QPlainTextEdit *>(w);
                // Controls of a page's own scrolling frame may lie beyond it.
                if (control && w->isVisible() && !shownPart(w).isEmpty())
                    EXPECT_TRUE(area.contains(shownPart(w))) << w->objectName().toStdString();
            }
        }

        showPage(*chart, 0);
        for (const char *name : {"cmdSave", "cmdDelete", "cmdExit", "cmdNextPatient_12"}) {
            auto *b = child<QPushButton>(*chart, QLatin1String(name));
            ASSERT_TRUE(b);
            EXPECT_TRUE(b->isVisible()) << name;
            EXPECT_TRUE(area.contains(onScreen(b))) << name;
            EXPECT_EQ(shownPart(b), onScreen(b)) << name;
        }
        ui::FlexGrid *grid = chart->ordersGrid();
        EXPECT_GE(grid->viewport()->height(), 5 * grid->verticalHeader()->defaultSectionSize());
        delete chart;
        QApplication::processEvents();
    }
}

// The hemodialysis button shows for some wards: the side column still fits.
TEST_F(ChartOnScreen, TheSideColumnFitsWithEveryButtonShown)
{
    frmFinal *chart = openChartOn(kScreens[0]);
    for (QPushButton *b : chart->findChildren<QPushButton *>())
        if (b->objectName().startsWith(QLatin1String("cmdNextPatient_")) || b->objectName() == QLatin1String("cmdPrecautions"))
            b->setVisible(true);
    QApplication::processEvents();
    const QRect area = workArea();
    EXPECT_LE(chart->minimumSizeHint().height(), area.height());
    for (const char *name : {"cmdNextPatient_8", "cmdExit"})
        EXPECT_TRUE(area.contains(onScreen(child<QPushButton>(*chart, QLatin1String(name))))) << name;
}

// The controls a nurse works with on a page, found here without the
// assistant's own rules.
QList<const QWidget *> controlsShown(const QWidget &window)
{
    QList<const QWidget *> controls;
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        const bool control = qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
                             || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
                             || qobject_cast<const QTabBar *>(w) || qobject_cast<const QAbstractItemView *>(w)
                             || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)
                             || qobject_cast<const QCalendarWidget *>(w);
        if (control && w->isVisible() && !shownPart(w).isEmpty())
            controls << w;
    }
    return controls;
}

// On every page of the chart, at both screen sizes, silent or with a
// sentence in its balloon, the assistant stands on the screen where neither
// its picture nor its balloon covers a control of the page, of the side
// column or of the main window's menus and toolbar.
TEST_F(ChartOnScreen, TheAssistantCoversNoControlOfTheActivePage)
{
    Assistant assistant(QLatin1String(Assistant::kCharacterId), QString());
    const QString sentences[] = {QString(), QStringLiteral("There are available patients ready to be discharge!"),
                                 QStringLiteral("REYES, JOSE CRUZ is due for discharge since 12/13/2026 2:50:00 PM.")};
    for (const QSize &screen : kScreens) {
        frmFinal *chart = openChartOn(screen);
        const QRect screenRect(QPoint(0, 0), screen);
        for (int page = 0; page < chart->tabs()->count(); ++page) {
            showPage(*chart, page);
            QList<QRect> texts;
            QList<QRect> keepClear = Assistant::controlsOf(main.get(), main->mdiArea(), &texts);
            keepClear << Assistant::controlsOf(chart, nullptr, &texts);
            QList<const QWidget *> controls = controlsShown(*chart);
            for (const char *toolbar : {"Open", "Report", "Exit"})
                controls << static_cast<const QWidget *>(main->toolbarButton(QLatin1String(toolbar)));
            for (const QString &text : sentences) {
                SCOPED_TRACE(std::to_string(screen.width()) + " " + chart->tabs()->tabText(page).toStdString() + " "
                             + text.toStdString());
                const Assistant::Stand stand =
                    Assistant::standFor(assistant.pictureGeometry().size(), text, assistant.font(),
                                        QRect(main->mapToGlobal(QPoint(0, 0)), main->size()), keepClear, screenRect,
                                        texts);
                EXPECT_TRUE(screenRect.contains(stand.picture));
                EXPECT_EQ(stand.balloon.isEmpty(), text.isEmpty());
                if (!text.isEmpty())
                    EXPECT_TRUE(screenRect.contains(stand.balloon));
                // Where it stands and where its hops lift it, picture and
                // balloon together.
                const auto reach = [](const QRect &r) {
                    return r.isEmpty() ? r : r.adjusted(0, -Assistant::kHopHeight, 0, 0);
                };
                for (const QWidget *c : std::as_const(controls)) {
                    EXPECT_FALSE(reach(stand.picture).intersects(shownPart(c))) << c->objectName().toStdString();
                    EXPECT_FALSE(reach(stand.balloon).intersects(shownPart(c))) << c->objectName().toStdString();
                }
            }
        }
        delete chart;
        QApplication::processEvents();
    }
}

} // namespace
