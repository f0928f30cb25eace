#include "app/Subsystems.h"
#include "../patients/PatientsFixture.h"
#include "SeedPatients.h"

#include "assessments/frmAssessmentClinical.h"
#include "patients/Patients.h"
#include "rules/clsCodeSearch.h"
#include "platform/ui/EntryGrid.h"
#include "shell/Assistant.h"
#include "shell/mdiOrMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

using testsupport::child;
using testsupport::PatientsTest;

namespace {

const QSize kScreen(1366, 768);
constexpr int kTitleBar = 20;
const QString kSentence = QStringLiteral("There are available patients ready to be discharge!");

using namespace layouttest;

// The part of a widget that shows, cut by the frames it lies in.
QRect shownPart(const QWidget *w)
{
    QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        r &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    return r;
}

// What the nurse reads or works with in a window, found here without the
// assistant's own rules: its captions and message lines, buttons, boxes,
// lists and page tabs, and its title bar.
struct Part {
    QString name;
    QRect rect;
    bool read = false;  // a caption or message line
    bool focus = false; // the control with the keyboard
};
QList<Part> partsOf(const QWidget *window)
{
    QList<Part> parts;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        const auto *label = qobject_cast<const QLabel *>(w);
        const bool part = (label && !label->text().trimmed().isEmpty()) || qobject_cast<const QAbstractButton *>(w)
                          || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
                          || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w)
                          || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
                          || qobject_cast<const QTabBar *>(w);
        if (part && !shownPart(w).isEmpty())
            parts.append({w->objectName() + QLatin1Char(' ') + (label ? label->text().left(40) : QString()), shownPart(w),
                          label != nullptr, w->hasFocus()});
    }
    if (window->isWindow()) {
        // Where the window manager draws its title bar and buttons.
        const QRect inside = window->geometry();
        parts.append({QStringLiteral("title bar"), QRect(inside.left(), inside.top() - 24, inside.width(), 24)});
    } else if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()); sub && window->y() > 0) {
        parts.append({QStringLiteral("title bar"), QRect(sub->mapToGlobal(QPoint(0, 0)), QSize(sub->width(), window->y()))});
    }
    return parts;
}

// The ward's desktop at 1366x768 with the main window over all of it, its
// assistant out and speaking.
class AssistantBesideTheWindowInUse : public PatientsTest {
protected:
    void SetUp() override
    {
        PatientsTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
        app::registerSubsystems();
        main = std::make_unique<mdiOrMenu>();
        // Under the window manager's title bar.
        main->setGeometry(QRect(QPoint(0, kTitleBar), kScreen - QSize(0, kTitleBar)));
        main->show();
        QApplication::processEvents();
        // The exam look-ups of the clinical assessment.
        auto search = std::make_unique<clsCodeSearch>();
        search->InitConnection(wardDb());
        gCodeSearch = std::move(search);
        agent = std::make_unique<Assistant>(QLatin1String(Assistant::kCharacterId), QString());
        agent->setDesktop(QRect(QPoint(0, 0), kScreen));
        agent->setWorkArea(main->mdiArea());
    }
    void TearDown() override
    {
        agent.reset();
        closeWindows();
        main.reset();
        gCodeSearch.reset();
        PatientsTest::TearDown();
    }

    frmFinal &chartOf(const Patient &p)
    {
        patients::setReloadFlags(true);
        frmFinal *chart = frmFinal::open(main->mdiArea(), QLatin1String(p.hospitalNumber), QLatin1String(p.admissionId), 0);
        runFirstTick(*chart);
        return *chart;
    }
    void openFromChart(const Patient &p, const QString &name, const QVariantMap &properties = {})
    {
        patients::ChartLaunch launch;
        launch.windowName = name;
        launch.properties = properties;
        patients::openChartWindow(chartOf(p), launch);
    }

    // As the window manager shows a dialog: maximised over the whole screen,
    // else centred over the window it belongs to.
    void asTheWindowManagerShows(QWidget &window)
    {
        if (window.isMaximized()) {
            window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
            window.setGeometry(QRect(QPoint(0, 24), kScreen - QSize(0, 24)));
        } else {
            const QWidget *owner = window.parentWidget() ? window.parentWidget()->window() : main.get();
            QRect r(QPoint(0, 0), window.size());
            r.moveCenter(owner->geometry().center());
            r.moveTo(qBound(0, r.x(), kScreen.width() - r.width()), qBound(24, r.y(), kScreen.height() - r.height()));
            window.move(r.topLeft());
        }
        QApplication::processEvents();
    }

    // Runs the placing that follows a window's opening, moving or sizing.
    void runPlacing()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            if (auto *t = agent->findChild<QTimer *>(QStringLiteral("placeSoon")); t && t->isActive()) {
                t->stop();
                QMetaObject::invokeMethod(t, "timeout");
            }
        }
    }

    // How much room the windows in use leave.
    enum class Room {
        Free,          // a place beside all of them
        BesideDialog,  // a place beside the dialog in front only
        None,          // a window over the whole screen
    };
    // The assistant, where it stands and where its hops lift it, hides
    // nothing of the window in use nor of the dialogs over it. Where they
    // leave no room it hides no caption or message line, not the control
    // with the keyboard, and, where that leaves room, nothing of the dialog
    // in front.
    void expectClear(const char *what, Room room = Room::Free)
    {
        SCOPED_TRACE(what);
        runPlacing();
        ASSERT_TRUE(agent->isVisible()) << "the assistant stood aside";
        const auto reach = [](const QRect &r) { return r.isEmpty() ? r : r.adjusted(0, -Assistant::kHopHeight, 0, 0); };
        const QRect picture = reach(agent->pictureGeometry());
        const QRect balloon = reach(agent->balloonGeometry());
        QList<const QWidget *> inUse;
        if (QMdiSubWindow *sub = main->mdiArea()->activeSubWindow(); sub && sub->widget())
            inUse << sub->widget();
        for (const QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != main.get() && w != agent.get() && w->parentWidget() != agent.get()
                && !qobject_cast<const QMenu *>(w) && w->windowType() != Qt::ToolTip)
                inUse << w;
        ASSERT_FALSE(inUse.isEmpty());
        const QWidget *dialogInFront = QApplication::activeModalWidget();
        for (const QWidget *window : std::as_const(inUse)) {
            QList<Part> parts = partsOf(window);
            // A maximised child window's title buttons, at the right end of
            // the main window's menu bar past its last menu, however they
            // are drawn there.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()); sub && sub->isMaximized()) {
                const QMenuBar *bar = main->menuBar();
                int end = 0;
                for (QAction *a : bar->actions())
                    if (a->isVisible())
                        end = qMax(end, bar->actionGeometry(a).right() + 1);
                ASSERT_LT(end, bar->width() - 40) << "no room for the title buttons";
                const QWidget *buttons = bar->cornerWidget(Qt::TopRightCorner);
                parts.append({QStringLiteral("title buttons"),
                              buttons && buttons->isVisible()
                                  ? shownPart(buttons)
                                  : QRect(bar->mapToGlobal(QPoint(end, 0)), QSize(bar->width() - end, bar->height()))});
            }
            for (const Part &part : std::as_const(parts)) {
                const bool mustShow = room == Room::Free || part.read || part.focus
                                      || (room == Room::BesideDialog && window == dialogInFront);
                if (!mustShow)
                    continue;
                const std::string name = window->objectName().toStdString() + ": " + part.name.toStdString();
                EXPECT_FALSE(picture.intersects(part.rect)) << name;
                EXPECT_FALSE(balloon.intersects(part.rect)) << name;
            }
        }
        // The main window's own toolbar and menus, worked with whatever
        // child window is in use, where the room beside them allows (a
        // modal dialog shuts them until it closes).
        if (room == Room::Free && !dialogInFront)
            for (const QWidget *w : main->findChildren<QWidget *>()) {
                const bool bar = qobject_cast<const QToolBar *>(w->parentWidget()) || qobject_cast<const QMenuBar *>(w);
                if (!bar || !w->isVisible() || w->window() != main.get() || main->mdiArea()->isAncestorOf(w))
                    continue;
                if (const auto *menus = qobject_cast<const QMenuBar *>(w)) {
                    for (QAction *a : menus->actions())
                        if (a->isVisible()) {
                            const QRect r(menus->mapToGlobal(menus->actionGeometry(a).topLeft()), menus->actionGeometry(a).size());
                            EXPECT_FALSE(picture.intersects(r) || balloon.intersects(r)) << "menu " << a->text().toStdString();
                        }
                    continue;
                }
                if (qobject_cast<const QAbstractButton *>(w))
                    EXPECT_FALSE(picture.intersects(shownPart(w)) || balloon.intersects(shownPart(w)))
                        << "toolbar button " << w->objectName().toStdString();
            }
        const QRect desktop(QPoint(0, 0), kScreen);
        EXPECT_TRUE(desktop.contains(agent->pictureGeometry()));
        EXPECT_TRUE(agent->balloonGeometry().isEmpty() || desktop.contains(agent->balloonGeometry()));
    }

    std::unique_ptr<mdiOrMenu> main;
    std::unique_ptr<Assistant> agent;
};

// The windows where the nurse found the assistant in her way: each opened as
// she opens it, with the assistant out and speaking, which stands where it
// hides no control, caption, message line or title bar of the window in use
// or of a dialog over it.
TEST_F(AssistantBesideTheWindowInUse, HidesNothingOfTheWindowInUse)
{
    struct Case {
        const char *what;
        std::function<void()> open;
    };
    const QList<Case> cases = {
        {"the clinical assessment's message while the specimen is asked",
         [this] {
             dialogs.queue([this](QDialog &d) {
                 asTheWindowManagerShows(d);
                 auto &w = dynamic_cast<frmAssessmentClinical &>(d);
                 dialogs.queue([this](QDialog &specimen) {
                     asTheWindowManagerShows(specimen);
                     expectClear("the specimen over the assessment", Room::BesideDialog);
                     return int(QDialog::Rejected);
                 });
                 // A laboratory exam typed on the first line: its specimen
                 // is asked while the message line tells the nurse to press
                 // Enter.
                 ui::EntryGrid *grid = w.entryGrid();
                 grid->editor()->setText(QStringLiteral("LB"));
                 w.onEnter(grid->row(), grid->col());
                 EXPECT_TRUE(child<QLabel>(d, QStringLiteral("lblMessage"))->text().contains(QLatin1String("<Enter>")));
                 expectClear("the assessment over the whole screen", Room::None);
                 grid->editor()->setText(QStringLiteral("CBC"));
                 w.onEnter(grid->row(), grid->col());
                 child<QPushButton>(d, QStringLiteral("Command1_2"))->click();
                 return int(QDialog::Rejected);
             });
             frmFinal &chart = chartOf(kClinicalPatient);
             child<QPushButton>(chart, QStringLiteral("cmdNextPatient_11"))->click();
         }},
        {"the chart's x-ray results",
         [this] {
             frmFinal &chart = chartOf(kChartPatient);
             auto *inner = chart.findChild<QTabWidget *>(QStringLiteral("tabSSTab2"));
             ASSERT_TRUE(inner);
             for (int page = 0; page < chart.tabs()->count(); ++page)
                 if (chart.tabs()->widget(page)->isAncestorOf(inner))
                     chart.tabs()->setCurrentIndex(page);
             inner->setCurrentIndex(0);
             expectClear("the x-ray page");
         }},
        {"Verified Results",
         [this] {
             dialogs.queue([this](QDialog &d) {
                 asTheWindowManagerShows(d);
                 expectClear("the verified results");
                 return int(QDialog::Rejected);
             });
             chartOf(kChartPatient);
             main->openWindow(QStringLiteral("frmAutoPrint"));
         }},
        {"Post Returned Medicines from the pharmacy menu",
         [this] {
             dialogs.queue([this](QDialog &menu) {
                 asTheWindowManagerShows(menu);
                 dialogs.queue([this](QDialog &d) {
                     asTheWindowManagerShows(d);
                     expectClear("the returns over the menu");
                     // Moved by the nurse, it takes its title bar along.
                     d.move(d.pos() + QPoint(120, 60));
                     expectClear("the returns moved");
                     return int(QDialog::Rejected);
                 });
                 child<QPushButton>(menu, QStringLiteral("cmdRequest_3"))->click();
                 return int(QDialog::Accepted);
             });
             openFromChart(kReturnsPatient, QStringLiteral("frmPharmacyRequest"),
                             {{QStringLiteral("SetRevenue"), QStringLiteral("PH")}});
         }},
        {"Cash Assessment Entry over the whole work area",
         [this] {
             openFromChart(kCashPatient, QStringLiteral("frmCashAssessment"));
             QMdiSubWindow *sub = main->mdiArea()->activeSubWindow();
             ASSERT_TRUE(sub && sub->isMaximized() && sub->widget()->objectName() == QLatin1String("frmCashAssessment"));
             expectClear("the cash assessment");
             // Its title buttons are where the menu bar has them, in its
             // corner: the room between its last menu and them is free for
             // the assistant, as the toolbar's empty end under it.
             const QMenuBar *bar = main->menuBar();
             const QWidget *buttons = bar->cornerWidget(Qt::TopRightCorner);
             ASSERT_TRUE(buttons && buttons->isVisible());
             int end = 0;
             for (QAction *a : bar->actions())
                 if (a->isVisible())
                     end = qMax(end, bar->actionGeometry(a).right() + 1);
             const QRect room(bar->mapToGlobal(QPoint(end + 1, 0)), QSize(buttons->x() - end - 2, bar->height()));
             QList<QRect> texts, front, never, answerFirst;
             agent->controlsToKeepClear(&texts, &front, &never, &answerFirst);
             EXPECT_TRUE(front.contains(shownPart(buttons)));
             for (const QRect &r : std::as_const(front))
                 EXPECT_FALSE(r.intersects(room)) << "kept clear: " << r.x() << "," << r.y() << " " << r.width() << "x"
                                                  << r.height();
         }},
        {"Entry for Administered Medicines over the chart",
         [this] {
             dialogs.queue([this](QDialog &d) {
                 asTheWindowManagerShows(d);
                 expectClear("the administered medicines");
                 return int(QDialog::Rejected);
             });
             openFromChart(kSuppliesPatient, QStringLiteral("frmAdministeredMeds"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        agent->Show();
        agent->Speak(kSentence);
        c.open();
        EXPECT_EQ(dialogs.pending(), 0) << "a window did not open";
        agent->Stop();
        closeWindows();
    }
}

// A child window of the work area that the nurse moves or sizes takes its
// controls and title bar along: the assistant steps out of their way again.
TEST_F(AssistantBesideTheWindowInUse, StepsAsideForAChildWindowMovedOverIt)
{
    frmFinal &chart = chartOf(kChartPatient);
    QMdiSubWindow *sub = main->mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub && sub->widget() == &chart);
    sub->showNormal();
    sub->resize(700, 500);
    sub->move(0, 0);
    agent->Show();
    agent->Speak(kSentence);
    expectClear("the chart at the upper left");
    const QRect stand = agent->pictureGeometry();
    // Its title bar across where the assistant stands.
    sub->move(main->mdiArea()->viewport()->mapFromGlobal(stand.topLeft()) - QPoint(40, 0));
    expectClear("the chart moved over it");
    sub->resize(kScreen.width() - sub->x() - 40, sub->height());
    expectClear("the chart widened");
}

} // namespace
