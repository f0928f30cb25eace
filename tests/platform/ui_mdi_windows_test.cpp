#include "platform/ui/MdiWindows.h"
#include "platform/ui/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window goes into the work area as a sub-window that dies with it, comes
// back to the front when asked, and closing it closes its sub-window.
TEST(MdiWindows, AWindowLivesAndDiesWithItsSubWindow)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto *first = new QLabel(QStringLiteral("first"));
    first->setAttribute(Qt::WA_DeleteOnClose);
    auto *second = new QLabel(QStringLiteral("second"));
    QMdiSubWindow *firstSub = ui::addToArea(&area, first, true);
    ASSERT_TRUE(firstSub);
    EXPECT_TRUE(firstSub->isMaximized());
    EXPECT_EQ(firstSub->widget(), first);
    EXPECT_TRUE(firstSub->testAttribute(Qt::WA_DeleteOnClose));
    QMdiSubWindow *secondSub = ui::addToArea(&area, second, false);
    ASSERT_TRUE(secondSub);
    EXPECT_EQ(ui::mdiAreaOf(first), &area);
    EXPECT_EQ(area.activeSubWindow(), secondSub);

    ui::bringToFront(first, true);
    EXPECT_EQ(area.activeSubWindow(), firstSub);

    const QPointer<QMdiSubWindow> watched(firstSub);
    const QPointer<QLabel> window(first);
    ui::closeWindow(first);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(area.subWindowList().size(), 1);

    // Outside a work area nothing is added and the window closes itself.
    QLabel alone(QStringLiteral("alone"));
    EXPECT_EQ(ui::addToArea(nullptr, &alone, true), nullptr);
    EXPECT_EQ(ui::mdiAreaOf(&alone), nullptr);
    EXPECT_EQ(ui::mdiAreaOf(nullptr), nullptr);
    alone.show();
    ui::closeWindow(&alone);
    EXPECT_FALSE(alone.isVisible());
}

} // namespace

namespace {

// A main window whose work area holds a list and, opened from it, a chart
// with a box that has the keyboard: the two children the nurse goes between.
class WindowsOpenedFromAChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.setCentralWidget(area);
        main.resize(900, 700);
        main.show();
        list = new QLineEdit(QStringLiteral("list"));
        ui::addToArea(area, list, true);
        chart = new QWidget;
        chartBox = new QLineEdit(chart);
        ui::addToArea(area, chart, true);
        main.activateWindow();
        chartBox->setFocus();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // A work window with a box of its own that takes the keyboard.
    static QWidget *workWindow()
    {
        auto *w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        auto *box = new QLineEdit(w);
        box->setObjectName(QStringLiteral("box"));
        return w;
    }
    bool chartInFront() const
    {
        return area->activeSubWindow() && area->activeSubWindow()->widget() == chart;
    }

public:
    QMainWindow main;
    QMdiArea *area = new QMdiArea;
    QLineEdit *list = nullptr;
    QWidget *chart = nullptr;
    QLineEdit *chartBox = nullptr;
};

// Whatever kind of window the chart opens (a child window beside it, one
// already open brought forward again, a window of its own, a modal window
// that came and went), once it closes the chart is the active child again
// and its box has the keyboard back.
TEST_F(WindowsOpenedFromAChild, TheChartIsInFrontWithTheKeyboardWhenTheWindowCloses)
{
    struct Case {
        const char *what;
        std::function<QWidget *(WindowsOpenedFromAChild &)> open;  // the window left open, or null
    };
    const QList<Case> cases = {
        {"a child window beside the chart",
         [](WindowsOpenedFromAChild &t) {
             QWidget *w = workWindow();
             ui::openFrom(t.chart, [&] { ui::addToArea(t.area, w, true); });
             return w;
         }},
        {"a child window opened earlier, brought forward",
         [](WindowsOpenedFromAChild &t) {
             QWidget *w = workWindow();
             ui::addToArea(t.area, w, true);
             t.area->setActiveSubWindow(t.area->subWindowList().at(1));
             settle();
             ui::openFrom(t.chart, [&] { ui::bringToFront(w, true); });
             return w;
         }},
        {"a window of its own",
         [](WindowsOpenedFromAChild &t) {
             QWidget *w = workWindow();
             w->setParent(t.chart, Qt::Window);
             ui::openFrom(t.chart, [&] { w->show(); });
             return w;
         }},
        {"a modal window that came and went",
         [](WindowsOpenedFromAChild &t) {
             ui::openFrom(t.chart, [&] {
                 QDialog dialog(t.chart);
                 auto *box = new QLineEdit(&dialog);
                 dialog.show();
                 dialog.activateWindow();
                 box->setFocus();
                 settle();
                 t.list->setFocus();  // the keyboard moved on as the window closed
                 dialog.hide();
             });
             return static_cast<QWidget *>(nullptr);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        chartBox->setFocus();
        settle();
        if (QWidget *w = c.open(*this)) {
            settle();
            w->activateWindow();
            w->findChild<QLineEdit *>(QStringLiteral("box"))->setFocus();
            settle();
            ui::closeWindow(w);
            // The keyboard moves on as the window closes, here to the list.
            list->setFocus();
        }
        settle();
        EXPECT_TRUE(chartInFront());
        EXPECT_EQ(QApplication::focusWidget(), chartBox);
    }
}

// A modal window still open in front (the menu the closed window was opened
// from) keeps the keyboard: the chart below it is not made active.
TEST_F(WindowsOpenedFromAChild, AModalWindowStillOpenKeepsTheKeyboard)
{
    QDialog menu(chart);
    auto *menuBox = new QLineEdit(&menu);
    menu.setWindowModality(Qt::ApplicationModal);
    menu.show();
    menu.activateWindow();
    menuBox->setFocus();
    settle();
    ui::openFrom(chart, [&] {
        QDialog entry(&menu);
        entry.show();
        settle();
        entry.hide();
    });
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &menu);
    EXPECT_EQ(QApplication::focusWidget(), menuBox);
}

} // namespace

namespace {

// A modal dialog opened anywhere (a sign-in, a message box) gives the window
// it was opened from the keyboard back when it closes, though the window
// system handed it elsewhere.
TEST_F(WindowsOpenedFromAChild, AModalDialogHandsTheKeyboardBackToItsOwner)
{
    ui::returnKeyboardFromDialogs();
    QDialog signIn(chart, Qt::Dialog | Qt::FramelessWindowHint);
    auto *box = new QLineEdit(&signIn);
    signIn.setWindowModality(Qt::ApplicationModal);
    signIn.show();
    signIn.activateWindow();
    box->setFocus();
    settle();
    signIn.hide();
    list->setFocus();
    settle();
    EXPECT_TRUE(chartInFront());
    EXPECT_EQ(QApplication::focusWidget(), chartBox);
}

} // namespace

namespace {

// A window opened in the same step as a modal dialog or a work window closes
// (the form a save prints after the sign-in, the slip a posting makes as its
// window closes) is where the nurse goes next: the hand-back to the chart,
// which comes once the closing is over, leaves it in front, and the chart
// comes back when it closes in its turn.
TEST_F(WindowsOpenedFromAChild, AWindowOpenedAsAnotherClosesStaysInFront)
{
    ui::returnKeyboardFromDialogs();
    struct Case {
        const char *what;
        // Opens the window that closes; the step that closes it opens `next`.
        std::function<void(WindowsOpenedFromAChild &, const std::function<void()> &next)> closeAndOpen;
        bool ownWindow;  // `next` is a window of its own, not a child window
    };
    const auto dialogCloses = [](WindowsOpenedFromAChild &t, const std::function<void()> &next) {
        QDialog signIn(t.chart);
        auto *box = new QLineEdit(&signIn);
        signIn.setWindowModality(Qt::ApplicationModal);
        signIn.show();
        signIn.activateWindow();
        box->setFocus();
        settle();
        signIn.hide();
        next();
    };
    const auto workWindowCloses = [](WindowsOpenedFromAChild &t, const std::function<void()> &next) {
        QWidget *work = workWindow();
        ui::openFrom(t.chart, [&] { ui::addToArea(t.area, work, true); });
        settle();
        ui::closeWindow(work);
        next();
    };
    const QList<Case> cases = {
        {"a modal dialog closes, a child window opens", dialogCloses, false},
        {"a work window closes, a child window opens", workWindowCloses, false},
        {"a modal dialog closes, a window of its own opens", dialogCloses, true},
        {"a work window closes, a window of its own opens", workWindowCloses, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(chart->parentWidget()));
        main.activateWindow();
        chartBox->setFocus();
        settle();
        QWidget *form = workWindow();
        const QPointer<QWidget> guard(form);
        c.closeAndOpen(*this, [&] {
            if (c.ownWindow) {
                form->setParent(&main, Qt::Window);
                form->show();
                form->activateWindow();
            } else {
                ui::addToArea(area, form, true);
            }
        });
        settle();
        ASSERT_TRUE(guard);
        if (c.ownWindow) {
            EXPECT_EQ(QApplication::activeWindow(), form);
        } else {
            ASSERT_TRUE(area->activeSubWindow());
            EXPECT_EQ(area->activeSubWindow()->widget(), form);
        }
        // It took the closed window's place: closing it brings the chart
        // back, not the child the work area chose as the other closed.
        form->findChild<QLineEdit *>(QStringLiteral("box"))->setFocus();
        settle();
        ui::closeWindow(form);
        list->setFocus();
        settle();
        EXPECT_TRUE(chartInFront());
        EXPECT_EQ(QApplication::focusWidget(), chartBox);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

namespace {

// A pick-list the chart opens: a list that takes the keyboard, then OK.
class PickList : public QDialog {
public:
    explicit PickList(QWidget *parent) : QDialog(parent)
    {
        rows = new QListWidget(this);
        rows->addItems({QStringLiteral("BID"), QStringLiteral("OD"), QStringLiteral("TID")});
        rows->setCurrentRow(0);
        new QPushButton(QStringLiteral("OK"), this);
    }
    QListWidget *rows = nullptr;
};

// A list opened as soon as another window closed (the dosage list after the
// item list) is shown before the hand-back of the closing comes round, and
// before the window system has made it active: the hand-back leaves the
// keyboard on the list's first control, where the window system would put
// it, so that the arrow keys move in the list at once.
TEST_F(WindowsOpenedFromAChild, AListOpenedAsAnotherClosesHasTheKeyboardOnItsRows)
{
    ui::returnKeyboardFromDialogs();
    struct Case {
        const char *what;
        std::function<void(WindowsOpenedFromAChild &)> closeFirst;  // ends as the next list opens
    };
    const QList<Case> cases = {
        {"a pick-list closes",
         [](WindowsOpenedFromAChild &t) {
             ui::ModalResponder first;
             first.queue([](QDialog &) { return QDialog::Accepted; });
             PickList items(t.chart);
             ui::execModal(items);
         }},
        {"a work window closes",
         [](WindowsOpenedFromAChild &t) {
             QWidget *work = workWindow();
             ui::openFrom(t.chart, [&] { ui::addToArea(t.area, work, true); });
             settle();
             ui::closeWindow(work);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        main.activateWindow();
        chartBox->setFocus();
        settle();
        c.closeFirst(*this);
        // The next list opens in the same step, its own event loop running
        // what the closing left for later.
        ui::ModalResponder next;
        PickList dosages(chart);
        QWidget *focused = nullptr;
        QWidget *active = nullptr;
        int rowAfterDown = -1;
        next.queue([&](QDialog &) {
            settle();
            focused = QApplication::focusWidget();
            active = QApplication::activeWindow();
            if (focused)
                QTest::keyClick(focused, Qt::Key_Down);
            rowAfterDown = dosages.rows->currentRow();
            return QDialog::Accepted;
        });
        ui::execModal(dosages);
        EXPECT_EQ(active, &dosages);
        EXPECT_EQ(focused, dosages.rows);
        EXPECT_EQ(rowAfterDown, 1);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
