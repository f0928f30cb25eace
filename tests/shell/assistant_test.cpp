#include "shell/Assistant.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBitmap>
#include <QDialog>
#include <QGraphicsRectItem>
#include <QGridLayout>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

QRect onScreen(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// A main window whose work area holds one child window of two pages; each
// page leaves only a strip free, on opposite sides.
class AssistantInAWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        main.setGeometry(QRect(screen.topLeft(), QSize(qMin(760, screen.width()), qMin(560, screen.height()))));
        main.setCentralWidget(area);
        auto *child = new QWidget;
        auto *layout = new QVBoxLayout(child);
        layout->setContentsMargins(0, 0, 0, 0);
        tabs = new QTabWidget;
        layout->addWidget(tabs);
        // Page one: a button over all but a strip at its left; page two:
        // over all but a strip at its right.
        for (const bool freeLeft : {true, false}) {
            auto *page = new QWidget;
            auto *row = new QHBoxLayout(page);
            row->setContentsMargins(0, 0, 0, 0);
            auto *button = new QPushButton(freeLeft ? QStringLiteral("Right") : QStringLiteral("Left"));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            if (freeLeft)
                row->addSpacing(260);
            row->addWidget(button, 1);
            if (!freeLeft)
                row->addSpacing(260);
            tabs->addTab(page, freeLeft ? QStringLiteral("One") : QStringLiteral("Two"));
            buttons << button;
        }
        QMdiSubWindow *sub = area->addSubWindow(child, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        main.show();
        sub->showMaximized();
        QApplication::processEvents();
        agent.setWorkArea(area);
    }
    // Runs the placing that follows a page change or a resize.
    void runPlacing()
    {
        QApplication::processEvents();
        if (auto *t = agent.findChild<QTimer *>(QStringLiteral("placeSoon")); t && t->isActive()) {
            t->stop();
            QMetaObject::invokeMethod(t, "timeout");
        }
    }
    bool clearOf(const QWidget *w) const
    {
        return !agent.pictureGeometry().intersects(onScreen(w)) && !agent.balloonGeometry().intersects(onScreen(w));
    }

    QMainWindow main;
    QMdiArea *area = new QMdiArea;
    QTabWidget *tabs = nullptr;
    QList<QPushButton *> buttons;
    Assistant agent{QLatin1String(Assistant::kCharacterId), QString()};
};

// Shown, speaking and on another page, the character steps out of the way
// of the page's controls and keeps its balloon on the screen.
TEST_F(AssistantInAWindow, StandsClearOfThePageInFrontAndFollowsPageChanges)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    agent.Show();
    EXPECT_TRUE(clearOf(buttons[0]));
    agent.Speak(QStringLiteral("There are available patients ready to be discharge!"));
    EXPECT_TRUE(clearOf(buttons[0]));
    EXPECT_TRUE(screen.contains(agent.balloonGeometry()));

    tabs->setCurrentIndex(1);
    runPlacing();
    EXPECT_TRUE(clearOf(buttons[1]));
    EXPECT_TRUE(screen.contains(agent.pictureGeometry()));
    EXPECT_TRUE(screen.contains(agent.balloonGeometry()));

    // The balloon closes: the character alone still stands clear.
    agent.Stop();
    EXPECT_TRUE(agent.balloonGeometry().isEmpty());
    EXPECT_TRUE(clearOf(buttons[1]));
}

// A dialog opened in front of the main window (a request window, a sign-in)
// is worked with: the character steps out of the way of its controls too,
// and back when it closes.
TEST_F(AssistantInAWindow, StepsAsideForADialogInFront)
{
    agent.Show();
    agent.Speak(QStringLiteral("There are available patients ready to be discharge!"));
    ASSERT_TRUE(clearOf(buttons[0]));
    // The dialog covers the strip the page leaves free, with a button over
    // all of it.
    QDialog dialog(&main);
    auto *row = new QHBoxLayout(&dialog);
    row->setContentsMargins(0, 0, 0, 0);
    auto *close = new QPushButton(QStringLiteral("Close"));
    close->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(close);
    dialog.setGeometry(agent.pictureGeometry().united(agent.balloonGeometry()).adjusted(-20, -20, 20, 20));
    dialog.show();
    runPlacing();
    EXPECT_TRUE(clearOf(close));
    dialog.hide();
    runPlacing();
    EXPECT_TRUE(clearOf(buttons[0]));
}

// Any window the nurse works with in front of the main window, a dialog or
// a window of its own (a clinical assessment), is kept clear of, also when it
// moves over the character after it showed (a window centring itself).
TEST_F(AssistantInAWindow, StepsAsideForAWindowInFrontWhereverItGoes)
{
    struct Case {
        const char *what;
        bool dialog;
        bool movesAfterShowing;
    };
    for (const Case &c : {Case{"a dialog", true, false}, Case{"a window of its own", false, false},
                          Case{"a dialog moved over the character", true, true},
                          Case{"a window of its own moved over the character", false, true}}) {
        SCOPED_TRACE(c.what);
        agent.Show();
        agent.Speak(QStringLiteral("There are available patients ready to be discharge!"));
        runPlacing();
        ASSERT_TRUE(clearOf(buttons[0]));
        std::unique_ptr<QWidget> window(c.dialog ? static_cast<QWidget *>(new QDialog(&main)) : new QWidget);
        auto *row = new QHBoxLayout(window.get());
        row->setContentsMargins(0, 0, 0, 0);
        auto *box = new QLineEdit;
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->addWidget(box);
        // Over the strip the page leaves free, with a box over all of it.
        const QRect over = agent.pictureGeometry().united(agent.balloonGeometry()).adjusted(-20, -20, 20, 20);
        window->setGeometry(c.movesAfterShowing ? over.translated(0, 2 * over.height()) : over);
        window->show();
        runPlacing();
        if (c.movesAfterShowing) {
            window->move(over.topLeft());
            runPlacing();
        }
        EXPECT_TRUE(clearOf(box));
        window->hide();
        runPlacing();
        agent.Stop();
    }
}

// In a report viewer the page is what the nurse reads (a slip's number at
// its top right): the page is kept clear of, the grey beside it is room to
// stand on, though the whole viewer is one control that takes the keyboard.
TEST(Assistant, KeepsClearOfTheReportPageNotOfTheGreyBesideIt)
{
    QDialog viewer;
    auto *row = new QHBoxLayout(&viewer);
    row->setContentsMargins(0, 0, 0, 0);
    auto *view = new QGraphicsView;
    auto *scene = new QGraphicsScene(view);
    view->setScene(scene);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(view);
    viewer.resize(700, 500);
    // The page takes the left part of the viewer.
    scene->setSceneRect(0, 0, 300, 400);
    QGraphicsRectItem *page = scene->addRect(scene->sceneRect(), QPen(Qt::black), QBrush(Qt::white));
    viewer.show();
    QApplication::processEvents();
    const QRect inView = view->mapFromScene(page->sceneBoundingRect()).boundingRect();
    const QRect pageOnScreen(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
    const QPoint grey = view->viewport()->mapToGlobal(QPoint(view->viewport()->width() - 50, 250));

    const QList<QRect> controls = Assistant::controlsOf(&viewer);
    bool pageKept = false;
    for (const QRect &r : controls) {
        EXPECT_FALSE(r.contains(grey)) << "the grey beside the page is taken";
        pageKept = pageKept || r.contains(pageOnScreen.center());
    }
    EXPECT_TRUE(pageKept);
}

// A control that shows up later on the page in front (a page that fills
// itself when first shown) sends the character out of its way too.
TEST_F(AssistantInAWindow, StepsAsideForAControlThatShowsLater)
{
    agent.Show();
    runPlacing();
    ASSERT_TRUE(clearOf(buttons[0]));
    // A box shown after the placing, where the character stands.
    auto *placing = agent.findChild<QTimer *>(QStringLiteral("placeSoon"));
    ASSERT_TRUE(placing);
    ASSERT_FALSE(placing->isActive());
    QWidget *page = tabs->widget(0);
    auto *late = new QPushButton(QStringLiteral("Late"), page);
    late->setGeometry(QRect(page->mapFromGlobal(agent.pictureGeometry().topLeft()), QSize(60, 30)));
    late->show();
    EXPECT_TRUE(placing->isActive());
    runPlacing();
    EXPECT_TRUE(clearOf(late));
}

// A framed label is a box of data (a result's radiologist): the character
// does not stand on it, while a plain caption it may cover.
TEST_F(AssistantInAWindow, KeepsOffFramedDataBoxes)
{
    QWidget holder;
    auto *row = new QHBoxLayout(&holder);
    row->addWidget(new QLabel(QStringLiteral("Radiologist")));
    auto *box = new QLabel(QStringLiteral("REYES, ANTONIO CRUZ"));
    box->setFrameShape(QFrame::Box);
    row->addWidget(box);
    holder.show();
    QApplication::processEvents();
    QList<QRect> captions;
    const QList<QRect> controls = Assistant::controlsOf(&holder, nullptr, &captions);
    ASSERT_EQ(controls.size(), 1);
    EXPECT_EQ(controls.first(), onScreen(box));
    EXPECT_EQ(captions.size(), 1);
}

// Once the nurse has dragged the character it stays where she left it, its
// balloon following it, on the screen.
TEST_F(AssistantInAWindow, StaysWhereTheNurseDragsIt)
{
    agent.Show();
    agent.Speak(QStringLiteral("Double click me to view the list!"));
    const QPoint grab = agent.pictureGeometry().center();
    const QPoint drop = onScreen(buttons[0]).center();
    QMouseEvent press(QEvent::MouseButtonPress, agent.mapFromGlobal(grab), grab, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&agent, &press);
    QMouseEvent move(QEvent::MouseMove, agent.mapFromGlobal(drop), drop, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&agent, &move);
    EXPECT_TRUE(agent.isDraggedByNurse());
    const QRect dropped = agent.pictureGeometry();
    EXPECT_TRUE(dropped.contains(drop));

    tabs->setCurrentIndex(1);
    runPlacing();
    agent.Show();
    EXPECT_EQ(agent.pictureGeometry(), dropped);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(agent.balloonGeometry()));
    EXPECT_TRUE(agent.balloonGeometry().adjusted(-20, -20, 20, 20).intersects(dropped));
}

// Clicks beside the picture, or on the balloon, reach the window below.
TEST(Assistant, OnlyThePictureTakesClicks)
{
    Assistant agent(QLatin1String(Assistant::kCharacterId), QString());
    agent.Speak(QStringLiteral("Double click me to view the list!"));
    agent.Show();
    const QRegion takesClicks = agent.mask();
    ASSERT_FALSE(takesClicks.isEmpty());
    EXPECT_FALSE(takesClicks.contains(QPoint(0, 0)));  // a corner beside the figure
    EXPECT_TRUE(takesClicks.contains(agent.rect().center()));
    auto *balloon = agent.findChild<QWidget *>(QStringLiteral("balloon"));
    ASSERT_TRUE(balloon);
    EXPECT_TRUE(balloon->isWindow());
    EXPECT_TRUE(balloon->windowFlags().testFlag(Qt::WindowTransparentForInput));
}

} // namespace

// A child window maximised under the main window's menu bar shows its title
// buttons in the bar's corner: the character and its balloon keep clear of
// them, with the page in front leaving a strip free below.
TEST(Assistant, KeepsClearOfAMaximisedChildsTitleButtons)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow main;
    main.setGeometry(QRect(screen.topLeft(), QSize(qMin(760, screen.width()), qMin(560, screen.height()))));
    main.menuBar()->addMenu(QStringLiteral("&File"));
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    auto *child = new QWidget;
    auto *layout = new QVBoxLayout(child);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(QStringLiteral("Page"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button, 1);
    layout->addSpacing(200);
    QMdiSubWindow *sub = area->addSubWindow(child);
    main.show();
    sub->showMaximized();
    QApplication::processEvents();
    QWidget *corner = main.menuBar()->cornerWidget(Qt::TopRightCorner);
    ASSERT_TRUE(corner && corner->isVisible());
    const QRect titleButtons(corner->mapToGlobal(QPoint(0, 0)), corner->size());

    Assistant agent{QLatin1String(Assistant::kCharacterId), QString()};
    agent.setWorkArea(area);
    agent.Show();
    agent.Speak(QStringLiteral("There are available patients ready to be discharge!"));

    EXPECT_FALSE(agent.pictureGeometry().intersects(titleButtons));
    EXPECT_FALSE(agent.balloonGeometry().intersects(titleButtons));
    EXPECT_FALSE(agent.pictureGeometry().intersects(onScreen(button)));
}

namespace {

// The character is looked at and clicked, never typed at: neither it nor its
// balloon takes the keyboard, so that when a window closes the window system
// hands it on to a window the nurse works in. (The offscreen platform hands
// the keyboard to every window shown, whatever it asks: the window system is
// told through the windows' flags.)
TEST(Assistant, NeverTakesTheKeyboard)
{
    Assistant agent(QLatin1String(Assistant::kCharacterId), QString());
    agent.Show();
    agent.Speak(QStringLiteral("There are available patients ready to be discharge!"));
    QApplication::processEvents();
    auto *balloon = agent.findChild<QWidget *>(QStringLiteral("balloon"));
    ASSERT_TRUE(balloon);
    for (const QWidget *w : {static_cast<const QWidget *>(&agent), static_cast<const QWidget *>(balloon)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
        ASSERT_TRUE(w->windowHandle());
        EXPECT_TRUE(w->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    }
}

// The title bar of every window in front (a modal dialog centred over the
// main window, a window of its own) holds buttons the nurse clicks: the
// character and its balloon step off it. The bar is taken as the top strip
// of the window's frame.
TEST_F(AssistantInAWindow, KeepsClearOfTheTitleBarsOfTheWindowsInFront)
{
    agent.Show();
    agent.Speak(QStringLiteral("There are available patients ready to be discharge!"));
    const QRect stand = agent.pictureGeometry().united(agent.balloonGeometry());
    for (const bool dialog : {true, false}) {
        SCOPED_TRACE(dialog ? "a dialog" : "a window of its own");
        std::unique_ptr<QWidget> window(dialog ? static_cast<QWidget *>(new QDialog(&main)) : new QWidget);
        // Its title bar runs across the middle of where the character
        // stands; nothing else of it is a control.
        window->setGeometry(QRect(stand.left() - 40, stand.center().y(), stand.width() + 80, 200));
        window->show();
        runPlacing();
        const QRect frame = window->frameGeometry();
        const QRect titleBar(frame.topLeft(), QSize(frame.width(), 24));
        EXPECT_FALSE(agent.pictureGeometry().intersects(titleBar));
        EXPECT_FALSE(agent.balloonGeometry().intersects(titleBar));
        window->hide();
        runPlacing();
    }
}

} // namespace

namespace {

// Where the character stands, for the screen and the main window given: on
// the screen, whole, in every case, and clear of the controls where the
// screen has room for it.
TEST(Assistant, StandsWholeOnTheScreenAndClearWhereThereIsRoom)
{
    const QSize picture(96, 120);
    const QFont font;
    const QString sentence = QStringLiteral("There are available patients ready to be discharge!");
    const QRect screen(0, 0, 1366, 738);
    struct Case {
        const char *what;
        QRect area;
        QList<QRect> controls;
        QString text;
        bool roomLeft;  // a free place is there, on the screen
    };
    const QList<Case> cases = {
        {"a free strip at the left", screen, {QRect(300, 0, 1066, 738)}, sentence, true},
        {"the window runs past the screen's lower edge", QRect(0, 600, 1366, 768), {}, sentence, true},
        {"the window runs past the right edge, its free part off the screen", QRect(1000, 0, 1000, 738),
         {QRect(1000, 0, 366, 738)}, sentence, false},
        {"the window is shorter than the character", QRect(200, 300, 800, 60), {}, sentence, true},
        {"a page covered with controls but for a corner", screen,
         {QRect(0, 0, 1366, 500), QRect(0, 500, 1100, 238)}, QString(), true},
        {"nowhere free", screen, {screen}, sentence, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Assistant::Stand stand = Assistant::standFor(picture, c.text, font, c.area, c.controls, screen);
        EXPECT_TRUE(screen.contains(stand.picture)) << stand.picture.x() << "," << stand.picture.y();
        if (!c.text.isEmpty())
            EXPECT_TRUE(screen.contains(stand.balloon)) << stand.balloon.x() << "," << stand.balloon.y();
        if (c.roomLeft)
            for (const QRect &control : c.controls) {
                EXPECT_FALSE(stand.picture.intersects(control));
                EXPECT_FALSE(stand.balloon.intersects(control));
            }
    }
}

} // namespace

namespace {

// The labels and controls of a window, found here without the assistant's
// own rules.
QList<const QWidget *> labelsAndControls(const QWidget &window)
{
    QList<const QWidget *> out;
    for (const QWidget *w : window.findChildren<QWidget *>())
        if ((qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
             || qobject_cast<const QLineEdit *>(w))
            && w->isVisible())
            out << w;
    return out;
}

// A window full of captions and buttons, one caption per cell and a
// message line left empty until a step fills it.
std::unique_ptr<QWidget> crowdedWindow(QWidget *owner, QLabel **message)
{
    std::unique_ptr<QWidget> window(owner ? static_cast<QWidget *>(new QDialog(owner)) : new QWidget);
    auto *grid = new QGridLayout(window.get());
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 8; ++c) {
            QWidget *cell = (r + c) % 2 ? static_cast<QWidget *>(new QPushButton(QStringLiteral("Close")))
                                        : new QLabel(QStringLiteral("Follow-up"));
            cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            grid->addWidget(cell, r, c);
        }
    *message = new QLabel;
    (*message)->setWordWrap(true);
    grid->addWidget(*message, 12, 0, 1, 8);
    return window;
}

} // namespace

// The window the nurse works in (a dialog over the main window, a window of
// its own) is never covered: not a control, not a caption, not the message
// line a step fills later. Where its balloon has no room beside the window
// the character stands there silent; where it has no room at all it stands
// aside, and comes back once the window has gone.
TEST_F(AssistantInAWindow, NeverCoversTheWindowInFront)
{
    const QRect mainRect = main.frameGeometry();
    struct Case {
        const char *what;
        bool dialog;
        QRect geometry;  // where the window stands
        bool roomBeside;  // a strip beside it holds the picture
    };
    const QList<Case> cases = {
        {"a dialog with narrow strips beside it", true, mainRect.adjusted(110, 0, -110, 0), true},
        {"a window of its own with narrow strips beside it", false, mainRect.adjusted(110, 0, -110, 0), true},
        {"a dialog over the whole screen", true, QGuiApplication::primaryScreen()->geometry(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        agent.Show();
        agent.Speak(QStringLiteral("There are available patients ready to be discharge!"));
        runPlacing();
        QLabel *message = nullptr;
        std::unique_ptr<QWidget> window = crowdedWindow(c.dialog ? &main : nullptr, &message);
        if (c.dialog)
            window->setWindowModality(Qt::ApplicationModal);
        window->setGeometry(c.geometry);
        window->show();
        window->activateWindow();
        runPlacing();
        message->setText(QStringLiteral("Enter the Service Code or First letters of Service Name then Press the <Enter> Key"));
        runPlacing();
        const QRect picture = agent.isVisible() ? agent.pictureGeometry() : QRect();
        const QRect balloon = agent.balloonGeometry();
        for (const QWidget *w : labelsAndControls(*window)) {
            const QRect r = onScreen(w);
            EXPECT_FALSE(picture.intersects(r)) << w->metaObject()->className();
            EXPECT_FALSE(balloon.intersects(r)) << w->metaObject()->className();
        }
        EXPECT_EQ(agent.isVisible(), c.roomBeside);
        window->hide();
        runPlacing();
        // Gone: the character stands and speaks again.
        EXPECT_TRUE(agent.isVisible());
        EXPECT_FALSE(agent.balloonGeometry().isEmpty());
        agent.Stop();
    }
}
