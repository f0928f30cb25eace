#include "shell/Assistant.h"
#include "shell/SpeechBalloon.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFontMetrics>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QStyleOption>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <optional>

namespace {

// A child window's title bar with its buttons, in global coordinates (none
// shows while it is maximised under a menu bar, which then holds them).
QRect childTitleBar(const QMdiSubWindow *sub)
{
    return QRect(sub->mapToGlobal(QPoint(0, 0)), QSize(sub->width(), sub->widget()->y()));
}

QRect shownRect(const QWidget *w);

// The main window's own menu bar (not one of a window inside it).
const QMenuBar *menuBarOf(const QWidget *window)
{
    if (const auto *main = qobject_cast<const QMainWindow *>(window))
        return qobject_cast<const QMenuBar *>(main->menuWidget());
    return window->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
}

// Where a maximised child window's system menu and title buttons stand in
// the menu bar: its corners. The buttons are not always a corner widget the
// bar reports (the window system or the style may draw them there): then
// the bar's right end past its last menu counts. (Where the bar reports
// them, that end is empty room, as the toolbar under it.)
QList<QRect> maximisedChildButtons(const QMenuBar *bar)
{
    QList<QRect> rects;
    if (!bar || !bar->isVisible())
        return rects;
    int end = 0;
    for (QAction *a : bar->actions())
        if (const QRect r = bar->actionGeometry(a); a->isVisible() && !r.isEmpty())
            end = qMax(end, r.right() + 1);
    bool buttonsReported = false;
    for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
        if (const QWidget *c = bar->cornerWidget(corner); c && c->isVisible())
            if (const QRect r = shownRect(c); !r.isEmpty()) {
                rects << r;
                buttonsReported = buttonsReported || corner == Qt::TopRightCorner;
            }
    if (!buttonsReported && end < bar->width())
        rects << (QRect(bar->mapToGlobal(QPoint(end, 0)), QSize(bar->width() - end, bar->height())) & shownRect(bar));
    rects.removeIf([](const QRect &r) { return r.isEmpty(); });
    return rects;
}

} // namespace

void Assistant::placeOnDesktop()
{
    const QRect area = desktop().isValid() ? desktop() : QRect(0, 0, 1024, 768);
    standAt(standFor(m_fullPicture.size(), m_balloon->text(), m_balloon->font(),
                     area.adjusted(0, 0, -16, -16), {}, area));
}

void Assistant::setWorkArea(QMdiArea *area)
{
    if (m_area) {
        m_area->viewport()->removeEventFilter(this);
        disconnect(m_area, nullptr, this, nullptr);
    }
    m_area = area;
    if (!area)
        return;
    area->viewport()->installEventFilter(this);
    // A dialog that comes up in front (a request window, a sign-in) is
    // worked with too: the character steps aside for it as well.
    qApp->installEventFilter(this);
    connect(area, &QMdiArea::subWindowActivated, this, [this] {
        watchPages();
        placeSoon();
    });
    watchPages();
}

void Assistant::watchPages()
{
    for (const QMetaObject::Connection &c : std::as_const(m_pageWatch))
        disconnect(c);
    m_pageWatch.clear();
    QMdiSubWindow *active = m_area ? m_area->activeSubWindow() : nullptr;
    if (!active || !active->widget())
        return;
    // Another page shows other controls: the character steps aside again.
    for (QTabWidget *tabs : active->widget()->findChildren<QTabWidget *>())
        m_pageWatch << connect(tabs, &QTabWidget::currentChanged, this, &Assistant::placeSoon);
}

void Assistant::placeSoon()
{
    // The window's new page or size is laid out when the events already
    // posted have run; the controls are where they will stay only then.
    if (m_shown && !m_dragged)
        m_placeSoon->start();
}

bool Assistant::eventFilter(QObject *watched, QEvent *event)
{
    if (m_area && watched == m_area->viewport() && event->type() == QEvent::Resize)
        placeSoon();
    // A window in front that opens, closes, or is moved or sized (a dialog
    // centring itself once shown) puts its controls somewhere else.
    const QEvent::Type type = event->type();
    const bool shownOrHidden = type == QEvent::Show || type == QEvent::Hide;
    const bool movedOrSized = type == QEvent::Move || type == QEvent::Resize;
    if ((shownOrHidden || movedOrSized) && watched != this && watched != m_balloon && watched->isWidgetType()) {
        const auto *w = static_cast<QWidget *>(watched);
        if (hasTitleBar(w) && (shownOrHidden || w->isVisible()))
            placeSoon();
        // A child window of the work area moved or sized by the nurse, its
        // title bar and controls with it.
        if (movedOrSized && w->isVisible())
            if (auto *sub = qobject_cast<const QMdiSubWindow *>(w); sub && m_area && sub->mdiArea() == m_area)
                placeSoon();
    }
    // A message line that grows with the text a step put in it.
    if (type == QEvent::Resize && m_shown && qobject_cast<QLabel *>(watched)
        && static_cast<QWidget *>(watched)->isVisible() && static_cast<QWidget *>(watched)->window() != this)
        placeSoon();
    // A page that fills itself when it first shows (the chart's result
    // tabs) brings controls the last placing did not see.
    if (event->type() == QEvent::Show && m_area && watched->isWidgetType()) {
        const QWidget *w = static_cast<QWidget *>(watched);
        const QWidget *window = w->window();
        if (window != this && window != m_balloon && (window == m_area->window() || isWorkedWindow(window)))
            placeSoon();
    }
    return QWidget::eventFilter(watched, event);
}

QRect Assistant::standingArea() const
{
    if (!m_area)
        return {};
    // The whole main window: its menu bar and toolbar have room beside
    // their items.
    const QWidget *main = m_area->window();
    return QRect(main->mapToGlobal(QPoint(0, 0)), main->size());
}

bool Assistant::isWorkedWindow(const QWidget *w) const
{
    // Not the character and its balloon, nor a tool tip, a menu or a
    // splash, which are only looked at.
    if (!w || w == this || w == m_balloon || !w->isWindow() || !w->isVisible())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::ToolTip && type != Qt::Popup && type != Qt::SplashScreen && type != Qt::Tool
           && !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

QWidget *Assistant::frontWindow() const
{
    // A modal window, or a window of its own the nurse is in (a clinical
    // assessment), stands in front of the work area.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && isWorkedWindow(modal))
        return modal;
    if (QWidget *active = QApplication::activeWindow();
        active && isWorkedWindow(active) && (!m_area || active != m_area->window()))
        return active;
    QMdiSubWindow *sub = workedSubWindow();
    return sub ? sub->widget() : nullptr;
}

QMdiSubWindow *Assistant::workedSubWindow() const
{
    if (!m_area)
        return nullptr;
    QMdiSubWindow *sub = m_area->activeSubWindow();
    if (!sub && !m_area->subWindowList().isEmpty())
        sub = m_area->subWindowList().last();
    return sub && sub->isVisible() && sub->widget() ? sub : nullptr;
}

QList<QWidget *> Assistant::frontWindows() const
{
    QList<QWidget *> windows;
    if (!m_area)
        return windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isWorkedWindow(w) && w != m_area->window())
            windows << w;
    if (QMdiSubWindow *sub = workedSubWindow())
        windows << sub->widget();
    return windows;
}

QList<QRect> Assistant::controlsToKeepClear(QList<QRect> *texts, QList<QRect> *front, QList<QRect> *never,
                                            QList<QRect> *answerFirst) const
{
    QList<QRect> controls;
    if (!m_area)
        return controls;
    // The main window's own controls, less the work area's child windows.
    controls = controlsOf(m_area->window(), m_area, texts);
    // The windows the nurse works in: the one in front and those under it,
    // down to the child window of the work area. A dialog over a window
    // leaves the window under it in use (its message line tells the nurse
    // what to do in the dialog), so all their controls, labels and title
    // bars are kept clear of alike.
    const QList<QWidget *> inUse = frontWindows();
    const QWidget *top = frontWindow();
    for (const QWidget *w : inUse) {
        QList<QRect> labels;
        const QList<QRect> own = controlsOf(w, nullptr, &labels);
        QList<QRect> titleBars;
        if (hasTitleBar(w)) {
            titleBars << titleBarOf(w);
        } else if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
            titleBars << childTitleBar(sub);
            // Maximised, its title buttons stand in the corners of the main
            // window's menu bar.
            if (sub->isMaximized())
                titleBars << maximisedChildButtons(menuBarOf(m_area->window()));
        }
        titleBars.removeIf([](const QRect &r) { return r.isEmpty(); });
        if (front) {
            *front << own << labels << titleBars;
        } else {
            controls << own << titleBars;
            if (texts)
                *texts << labels;
        }
        // What is read there and the buttons that close and move the
        // window, which even a window with no room left is never covered
        // at; and the dialog over another window, which the nurse answers
        // first.
        if (never)
            *never << labels << titleBars;
        if (answerFirst && w == top && inUse.size() > 1)
            *answerFirst << own << titleBars;
    }
    // The control with the keyboard, where the nurse types or picks next.
    if (never)
        if (const QWidget *focus = QApplication::focusWidget(); focus && focus->window() != this)
            if (const QRect r = shownRect(focus); !r.isEmpty())
                *never << r;
    // ...and the title bars of every other window, whose buttons close, move
    // and size it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w != m_balloon && w->isVisible() && hasTitleBar(w))
            controls << titleBarOf(w);
    return controls;
}

bool Assistant::hasTitleBar(const QWidget *w)
{
    if (!w->isWindow() || w->windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

QRect Assistant::titleBarOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    const int height = qMax(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), 24);
    if (inside.top() - frame.top() >= height / 2)
        return QRect(frame.left(), frame.top(), frame.width(), inside.top() - frame.top());
    // The window system has not told the frame (not yet, or never), or told
    // only a thin border: a title bar's height over and under the window's
    // top edge, which holds the title bar wherever it is drawn.
    return QRect(frame.left(), inside.top() - height, frame.width(), 2 * height);
}

namespace {

// The pages a drawing surface shows (the report viewer's paper), in global
// coordinates, each cut to the part in view: the grey around them holds
// nothing the nurse reads.
QList<QRect> pagesOf(const QGraphicsView *view)
{
    QList<QRect> pages;
    if (!view->scene())
        return pages;
    const QWidget *port = view->viewport();
    const QRect shown(QPoint(0, 0), port->size());
    for (const QGraphicsItem *item : view->scene()->items())
        if (!item->parentItem() && item->isVisible()) {
            const QRect r = view->mapFromScene(item->sceneBoundingRect()).boundingRect() & shown;
            if (!r.isEmpty())
                pages << QRect(port->mapToGlobal(r.topLeft()), r.size());
        }
    return pages;
}

bool isControl(const QWidget *w)
{
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QTabBar *>(w) || qobject_cast<const QAbstractItemView *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QCalendarWidget *>(w))
        return true;
    // A framed label is a box of data the nurse reads (a result's
    // radiologist, a patient's room), not a caption beside one.
    if (auto *label = qobject_cast<const QLabel *>(w); label && label->frameShape() != QFrame::NoFrame)
        return true;
    // Whatever else takes the keyboard is worked with too; the frames that
    // only hold controls are not.
    if (qobject_cast<const QTabWidget *>(w) || qobject_cast<const QScrollArea *>(w) || qobject_cast<const QMdiArea *>(w)
        || qobject_cast<const QMdiSubWindow *>(w) || qobject_cast<const QGroupBox *>(w) || w->isWindow())
        return false;
    return w->focusPolicy() != Qt::NoFocus;
}

// The part of a widget that shows, in global coordinates: the widget cut
// by the frames it lies in (a scrolling frame shows only part of what it
// holds). What covers a widget's own face, such as its children, is no
// matter here.
QRect shownRect(const QWidget *w)
{
    QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && !r.isEmpty(); p = p->parentWidget()) {
        r &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p->isWindow())
            break;
    }
    return r;
}

void collectControls(const QWidget *parent, const QWidget *skip, QList<QRect> &controls, QList<QRect> *texts)
{
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w == skip || w->isWindow() || !w->isVisible())
            continue;
        if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            // The menu bar's items, not the bar across the window.
            for (QAction *a : bar->actions()) {
                const QRect r = bar->actionGeometry(a);
                if (a->isVisible() && !r.isEmpty())
                    controls << QRect(bar->mapToGlobal(r.topLeft()), r.size());
            }
            // The corners hold a maximised child window's system menu and
            // its title buttons, drawn rather than made of buttons: the
            // whole corner is worked with.
            for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
                if (QWidget *c = bar->cornerWidget(corner); c && c->isVisible())
                    if (const QRect r = shownRect(c); !r.isEmpty())
                        controls << r;
            continue;
        }
        if (auto *view = qobject_cast<QGraphicsView *>(w)) {
            // Its pages and its scroll bars, not the surface around them.
            controls << pagesOf(view);
            collectControls(w, view->viewport(), controls, texts);
            continue;
        }
        if (isControl(w)) {
            if (const QRect r = shownRect(w); !r.isEmpty())
                controls << r;
            continue;
        }
        // A label is read where it stands, also one still empty (a message
        // line that a step of the window fills); a picture is not read.
        if (auto *label = qobject_cast<QLabel *>(w);
            label && texts && (!label->text().trimmed().isEmpty() || label->pixmap().isNull()))
            if (const QRect r = shownRect(label); !r.isEmpty())
                *texts << r;
        // A framed box's title is a caption too (a list's "List of
        // Examinations", a "Message" over the message line); one with a
        // check box in it is a control.
        if (auto *box = qobject_cast<QGroupBox *>(w); box && !box->title().isEmpty() && (texts || box->isCheckable())) {
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.textAlignment = box->alignment();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            if (box->isCheckable())
                option.subControls |= QStyle::SC_GroupBoxCheckBox;
            if (box->isFlat())
                option.features |= QStyleOptionFrame::Flat;
            QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
            if (box->isCheckable())
                title |= box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
            const QRect r = QRect(box->mapToGlobal(title.topLeft()), title.size()) & shownRect(box);
            if (!r.isEmpty())
                (box->isCheckable() ? controls : *texts) << r;
        }
        const qsizetype before = controls.size();
        collectControls(w, skip, controls, texts);
        // A surface worked with the mouse (a schedule drawn in a scrolling
        // frame) is a control of its own.
        if (controls.size() == before && qobject_cast<QScrollArea *>(w))
            if (const QRect r = shownRect(w); !r.isEmpty())
                controls << r;
    }
}

// How much of `controls` a rectangle covers; counting stops once past
// `enough` (when not negative).
qint64 coveredArea(const QRect &r, const QList<QRect> &controls, qint64 enough = -1)
{
    if (r.isEmpty())
        return 0;
    qint64 covered = 0;
    for (const QRect &c : controls) {
        const QRect overlap = r.intersected(c);
        if (!overlap.isEmpty()) {
            covered += qint64(overlap.width()) * overlap.height();
            if (enough >= 0 && covered > enough)
                break;
        }
    }
    return covered;
}

bool coversAny(const QRect &r, const QList<QRect> &controls)
{
    if (r.isEmpty())
        return false;
    for (const QRect &c : controls)
        if (r.intersects(c))
            return true;
    return false;
}

// The picture and the balloon of a stand, placed with the union's top left
// corner at the origin.
void arrange(const QSize &picture, const QSize &balloon, Qt::Edge tail, QRect &pictureRect, QRect &balloonRect)
{
    pictureRect = QRect(QPoint(0, 0), picture);
    balloonRect = QRect();
    if (balloon.isEmpty())
        return;
    balloonRect = QRect(QPoint(0, 0), balloon);
    switch (tail) {
    case Qt::BottomEdge:
        // The tail's tip, a little right of the balloon's middle, points at
        // the character's head.
        pictureRect.moveTo(int(balloon.width() * 0.55) + 4 - picture.width() / 2, balloon.height());
        break;
    case Qt::RightEdge:
        pictureRect.moveTo(balloon.width(), 0);
        balloonRect.moveTo(0, qMax(0, picture.height() / 8));
        break;
    case Qt::LeftEdge:
        balloonRect.moveTo(picture.width(), qMax(0, picture.height() / 8));
        break;
    case Qt::TopEdge:
        balloonRect.moveTo(int(picture.width() / 2) - int(balloon.width() * 0.55) - 4, picture.height());
        break;
    }
    const QPoint origin = pictureRect.united(balloonRect).topLeft();
    pictureRect.translate(-origin);
    balloonRect.translate(-origin);
}

} // namespace

QList<QRect> Assistant::controlsOf(const QWidget *window, const QWidget *skip, QList<QRect> *texts)
{
    QList<QRect> controls;
    if (window)
        collectControls(window, skip, controls, texts);
    return controls;
}

QSize Assistant::balloonSize(const QString &text, Qt::Edge tail, const QFont &font)
{
    return SpeechBalloon::sizeFor(text, tail, font);
}

Assistant::Stand Assistant::standFor(const QSize &picture, const QString &text, const QFont &balloonFont,
                                     const QRect &area, const QList<QRect> &controls, const QRect &screen,
                                     const QList<QRect> &texts, const QList<QRect> &front, const QList<QRect> &never,
                                     const QList<QRect> &answerFirst)
{
    constexpr int kMargin = 8;
    constexpr int kStep = 8;
    const QList<Qt::Edge> tails = text.isEmpty() ? QList<Qt::Edge>{Qt::BottomEdge}
                                                 : QList<Qt::Edge>{Qt::BottomEdge, Qt::RightEdge, Qt::LeftEdge};
    // What a stand reaches: where it stands and where its hops lift it.
    const auto reach = [](const QRect &r) { return r.isEmpty() ? r : r.adjusted(0, -kHopHeight, 0, 0); };
    // How much a stand hides of `weights` (each list with its weight);
    // counting stops once past `enough` (when not negative).
    struct Weight {
        const QList<QRect> *rects;
        qint64 factor;
    };
    const auto cost = [&](const QRect &pic, const QRect &bal, const QList<Weight> &weights, qint64 enough) {
        qint64 total = 0;
        for (const Weight &w : weights)
            for (const QRect &r : {pic, bal}) {
                const qint64 left = enough < 0 ? -1 : (enough - total) / w.factor;
                total += w.factor * coveredArea(r, *w.rects, left);
                if (enough >= 0 && total > enough)
                    return total;
            }
        return total;
    };
    // The places in `region` that hide nothing of `hard`, the lower right
    // corner first; with `weights`, the one of them that hides the least of
    // those.
    const auto scan = [&](const QRect &region, const QList<QRect> &hard, bool withBalloon,
                          const QList<Weight> &weights) -> std::optional<Stand> {
        QRect inside = region.adjusted(kMargin, kMargin, -kMargin, -kMargin);
        if (screen.isValid())
            inside = inside.intersected(screen);
        Stand best;
        qint64 bestCost = -1;
        // The full picture first, then smaller ones; for each the balloon
        // above the character, then beside it.
        for (const int percent : {100, 75, 50}) {
            const QSize pictureSize = picture * percent / 100;
            for (const Qt::Edge tail : withBalloon ? tails : QList<Qt::Edge>{Qt::BottomEdge}) {
                QRect pictureRect, balloonRect;
                arrange(pictureSize,
                        text.isEmpty() || !withBalloon ? QSize() : SpeechBalloon::sizeFor(text, tail, balloonFont), tail,
                        pictureRect, balloonRect);
                const QSize size = pictureRect.united(balloonRect).size();
                // Every place keeps picture and balloon whole on the screen,
                // also where the area runs past the screen's edge or has no
                // room for them.
                const QRect bounds = screen.isValid() ? screen : inside;
                const auto onScreenX = [&](int x) {
                    return qBound(bounds.left(), x, qMax(bounds.left(), bounds.right() - size.width() + 1));
                };
                const auto onScreenY = [&](int y) {
                    return qBound(bounds.top(), y, qMax(bounds.top(), bounds.bottom() - size.height() + 1));
                };
                const int left = onScreenX(inside.left());
                const int top = onScreenY(inside.top());
                const int right = onScreenX(qMax(inside.left(), inside.right() - size.width() + 1));
                const int bottom = onScreenY(qMax(inside.top(), inside.bottom() - size.height() + 1));
                // The corners first (lower right, lower left, upper right,
                // upper left), then across the area from the lower right.
                QList<QPoint> candidates = {{right, bottom}, {left, bottom}, {right, top}, {left, top}};
                for (int y = bottom; y >= top; y -= kStep)
                    for (int x = right; x >= left; x -= kStep)
                        candidates << QPoint(x, y);
                for (const QPoint &p : std::as_const(candidates)) {
                    const QRect pic = pictureRect.translated(p);
                    const QRect bal = balloonRect.isNull() ? QRect() : balloonRect.translated(p);
                    if (coversAny(reach(pic), hard) || coversAny(reach(bal), hard))
                        continue;
                    if (weights.isEmpty())
                        return Stand{pic, bal, tail, percent};
                    const qint64 total = cost(reach(pic), reach(bal), weights, bestCost < 0 ? -1 : bestCost - 1);
                    if (bestCost < 0 || total < bestCost) {
                        best = {pic, bal, tail, percent};
                        bestCost = total;
                        if (total == 0)
                            return best;
                    }
                }
            }
        }
        if (bestCost >= 0)
            return best;
        return std::nullopt;
    };
    // A place that hides no text either comes first; then one that hides no
    // control nor a label of the windows in front; then one that hides
    // nothing of the windows in front and as little as it can of the main
    // window's own, in the area, then anywhere on the screen.
    QList<QRect> everything = controls;
    everything << texts << front;
    QList<QRect> controlsAndFront = controls;
    controlsAndFront << front;
    const QList<Weight> behind = {{&controls, 1}};
    if (auto stand = scan(area, everything, true, {}))
        return *stand;
    if (!texts.isEmpty() || !front.isEmpty())
        if (auto stand = scan(area, controlsAndFront, true, {}))
            return *stand;
    if (auto stand = scan(area, front, true, behind))
        return *stand;
    if (front.isEmpty())
        return {};
    const bool screenBeyond = screen.isValid() && !screen.contains(area);
    if (screenBeyond)
        if (auto stand = scan(screen, front, true, behind))
            return *stand;
    // No room beside the windows in front for the balloon: the character
    // stands there silent.
    if (!text.isEmpty()) {
        if (auto stand = scan(area, front, false, behind))
            return *stand;
        if (screenBeyond)
            if (auto stand = scan(screen, front, false, behind))
                return *stand;
    }
    // No room at all: it stands where it hides the least of the windows in
    // front (and then of the main window), speaking where it can, but never
    // on the control with the keyboard nor on a line the nurse reads; where
    // every place hides one of those, it steps aside.
    const QList<Weight> least = {{&front, 1 << 16}, {&controls, 1}};
    const QRect anywhere = screenBeyond || !screen.isValid() ? screen.united(area) : area;
    // A dialog over another window, which the nurse answers first, is kept
    // clear of where the window under it leaves room.
    QList<QRect> neverNorDialog = never;
    neverNorDialog << answerFirst;
    const QList<const QList<QRect> *> stricter = {&neverNorDialog, &never};
    for (const QList<QRect> *hard : answerFirst.isEmpty() ? stricter.mid(1) : stricter) {
        const std::optional<Stand> speaking = scan(anywhere, *hard, true, least);
        if (text.isEmpty() && speaking)
            return *speaking;
        // Its balloon too is shown only where it hides nothing more.
        const std::optional<Stand> silent = text.isEmpty() ? std::nullopt : scan(anywhere, *hard, false, least);
        if (!speaking && silent)
            return *silent;
        const auto hidden = [&](const Stand &s) { return cost(reach(s.picture), reach(s.balloon), least, -1); };
        if (speaking)
            return silent && hidden(*silent) < hidden(*speaking) ? *silent : *speaking;
    }
    return {};
}

void Assistant::standAt(const Stand &stand)
{
    m_aside = stand.picture.isEmpty();
    m_silent = !m_aside && stand.balloon.isEmpty() && !m_balloon->text().isEmpty();
    if (m_aside) {
        // Nowhere clear of the window in front: out of sight until a place
        // is free again (the window closes, moves, or shows another page).
        hide();
        m_balloon->hide();
        m_placed = true;
        return;
    }
    if (m_shown && isHidden()) {
        show();
        raise();
    }
    if (stand.percent != m_percent)
        scalePicture(stand.percent);
    m_tail = stand.tail;
    m_balloon->setTail(m_tail);
    move(stand.picture.topLeft());
    m_bounceOffset = 0;
    followWithBalloon();
    m_placed = true;
}

void Assistant::followWithBalloon()
{
    if (m_balloon->text().isEmpty() || m_silent || m_aside) {
        if (m_silent || m_aside)
            m_balloon->hide();
        keepOnScreen();
        return;
    }
    const QRect s = desktop();
    // The side the stand chose, or the first other side that keeps the
    // balloon on the screen.
    QList<Qt::Edge> sides = {m_tail};
    for (const Qt::Edge e : {Qt::BottomEdge, Qt::RightEdge, Qt::LeftEdge, Qt::TopEdge})
        if (e != m_tail)
            sides << e;
    const auto placedOn = [this](Qt::Edge side) {
        QRect pic, bal;
        arrange(size(), SpeechBalloon::sizeFor(m_balloon->text(), side, m_balloon->font()), side, pic, bal);
        return bal.translated(pos() - pic.topLeft());
    };
    Qt::Edge chosen = m_tail;
    for (const Qt::Edge side : std::as_const(sides))
        if (!s.isValid() || s.contains(placedOn(side))) {
            chosen = side;
            break;
        }
    m_balloon->setTail(chosen);
    QRect balloonRect = placedOn(chosen);
    if (s.isValid())
        balloonRect.moveTo(qBound(s.left(), balloonRect.x(), qMax(s.left(), s.right() - balloonRect.width() + 1)),
                           qBound(s.top(), balloonRect.y(), qMax(s.top(), s.bottom() - balloonRect.height() + 1)));
    m_balloon->move(balloonRect.topLeft());
    if (m_shown && !m_balloon->isVisible())
        m_balloon->show();
    if (m_balloon->isVisible())
        m_balloon->raise();
}

void Assistant::place()
{
    if (!m_area || !m_area->isVisible()) {
        if (!m_placed)
            placeOnDesktop();
        keepOnScreen();
        followWithBalloon();
        return;
    }
    QList<QRect> texts;
    QList<QRect> front;
    QList<QRect> never;
    QList<QRect> answerFirst;
    const QList<QRect> controls = controlsToKeepClear(&texts, &front, &never, &answerFirst);
    standAt(standFor(m_fullPicture.size(), m_balloon->text(), m_balloon->font(), standingArea(), controls,
                     desktop(), texts, front, never, answerFirst));
}

QRect Assistant::desktop() const
{
    if (m_desktop.isValid())
        return m_desktop;
    // The screen of the work area, else the one the character stands on.
    const QScreen *screen = m_area && m_area->isVisible() ? m_area->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void Assistant::keepOnScreen()
{
    const QRect s = desktop();
    if (!s.isValid())
        return;
    move(qBound(s.left(), x(), qMax(s.left(), s.right() - width() + 1)),
         qBound(s.top(), y(), qMax(s.top(), s.bottom() - height() + 1)));
}
