#include "platform/ui/MdiWindows.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>

namespace ui {

namespace {

// A window the nurse works in: not the assistant, its balloon, a tool tip or
// a menu, which never take the keyboard.
bool takesKeyboard(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) && type != Qt::ToolTip && type != Qt::Popup
           && type != Qt::SplashScreen && !w->testAttribute(Qt::WA_ShowWithoutActivating);
}

// Notes the order in which windows open: a window of its own shown, a child
// window put into a work area (shown the first time: the work area shows and
// hides its children as it pleases), or one brought to the front again. A
// hand-back queued as a window closes looks here to learn whether a window
// opened after the closing began.
class OpenedWindows : public QObject {
public:
    static OpenedWindows &instance()
    {
        static QPointer<OpenedWindows> watcher;
        if (!watcher) {
            watcher = new OpenedWindows(qApp);
            qApp->installEventFilter(watcher);
            // The child windows already open opened before any closing to
            // come.
            for (QWidget *w : QApplication::allWidgets())
                if (auto *sub = qobject_cast<QMdiSubWindow *>(w); sub && sub->isVisible())
                    sub->setProperty(kShown, true);
        }
        return *watcher;
    }
    quint64 mark() const { return m_count; }
    void opened(QWidget *window)
    {
        ++m_count;
        m_opened.removeIf([window](const Opened &o) { return !o.window || o.window == window; });
        m_opened.append({window, m_count});
    }
    // The window opened last after `mark` that is still open, or null.
    QWidget *openedSince(quint64 mark) const
    {
        for (auto o = m_opened.crbegin(); o != m_opened.crend(); ++o)
            if (o->order > mark && o->window && o->window->isVisible())
                return o->window;
        return nullptr;
    }

protected:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
                if (!sub->property(kShown).toBool()) {
                    sub->setProperty(kShown, true);
                    opened(sub);
                }
            } else if (w->isWindow() && takesKeyboard(w)) {
                opened(w);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr const char *kShown = "ui_openedInArea";
    struct Opened {
        QPointer<QWidget> window;
        quint64 order = 0;
    };
    QList<Opened> m_opened;
    quint64 m_count = 0;
};

// Watches a window opened from another one: when it is hidden (closed), the
// window it was opened from is made active again, once the closing is over
// (the work area first activates a window of its own choosing, and the
// keyboard moves to the next control in line, which may be in another
// window).
class ReturnOnClose : public QObject {
public:
    ReturnOnClose(QWidget *watched, QWidget *opener, bool chosen)
        : QObject(watched), m_watched(watched), m_opener(opener), m_chosen(chosen)
    {
        setObjectName(QStringLiteral("returnOnClose"));
        watched->installEventFilter(this);
    }
    void setOpener(QWidget *opener, bool chosen)
    {
        m_opener = opener;
        m_chosen = chosen;
    }
    QWidget *opener() const { return m_opener; }
    // Named by the code that opened the window, not taken from whichever
    // child window the work area had active.
    bool chosen() const { return m_chosen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Closed, or a window of its own hidden by itself (a dialog's done);
        // a sub-window the work area hides behind a maximised one, or a
        // window hidden with its main window, is not closed.
        const bool closing = event->type() == QEvent::Close;
        const bool hidden = event->type() == QEvent::Hide && m_watched && m_watched->isWindow() && m_watched->isHidden();
        if ((closing || hidden) && m_opener) {
            const QPointer<QWidget> opener = m_opener;
            const QPointer<QWidget> window = m_watched;
            // While the closing window is the work area's active child, the
            // area gives its place to a child of its own choosing: a window
            // opened meanwhile took that one for its opener.
            QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(m_watched);
            if (!sub && m_watched)
                sub = qobject_cast<QMdiSubWindow *>(m_watched->parentWidget());
            const bool areaPicks = sub && sub->mdiArea() && sub->mdiArea()->currentSubWindow() == sub;
            // Once the closing is over, and only if it was not refused.
            handBackAfterClosing(
                opener.data(),
                [opener, window] {
                    if (opener && (!window || window->isHidden()))
                        activateAgain(opener);
                },
                {window, opener, areaPicks});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_watched;
    QPointer<QWidget> m_opener;
    bool m_chosen = false;
};

ReturnOnClose *returnOnCloseOf(QWidget *window)
{
    return window ? window->findChild<ReturnOnClose *>(QStringLiteral("returnOnClose"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void returnOnClose(QWidget *watched, QWidget *opener, bool chosen = false)
{
    if (auto *existing = returnOnCloseOf(watched))
        existing->setOpener(opener, chosen);
    else
        new ReturnOnClose(watched, opener, chosen);
}

// The window that closed was what `newer` would go back to, or the work
// area chose it: `newer`, which took the keyboard as the other closed, goes
// back to where the closed window would have gone, so that closing it in its
// turn brings that window forward (the chart, not the patient list).
void passOpenerOn(QWidget *newer, const ClosingWindow &closed)
{
    QWidget *opener = closed.opener;
    if (!newer || !opener || newer == opener || newer->isAncestorOf(opener))
        return;
    auto *sub = qobject_cast<QMdiSubWindow *>(newer);
    ReturnOnClose *watch = returnOnCloseOf(newer);
    if (!watch && sub && sub->widget())
        watch = returnOnCloseOf(sub->widget());
    if (!watch) {
        // A modal dialog goes back to its owner by itself.
        if (!sub && newer->isModal())
            return;
        returnOnClose(newer, opener);
        return;
    }
    QWidget *own = watch->opener();
    const bool ownIsTheClosed = !own || (closed.window && (own == closed.window || closed.window->isAncestorOf(own)));
    if (ownIsTheClosed || (closed.areaPicks && !watch->chosen()))
        watch->setOpener(opener, false);
}

// Gives the window a modal dialog was opened from the keyboard back when the
// dialog closes. The window system is free to hand it to any window, or to
// none, when the dialog goes.
class DialogOwnerReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->isHidden() && w->windowModality() != Qt::NonModal && w->parentWidget()
                && w->inherits("QDialog")) {
                const QPointer<QWidget> owner = w->parentWidget();
                handBackAfterClosing(
                    owner.data(),
                    [owner] {
                        if (owner && owner->isVisible())
                            activateAgain(owner);
                    },
                    {w, owner, false});
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The control that takes the keyboard first in the window's tab order, the
// one Qt gives it when it activates a window none of whose controls has had
// the keyboard yet. Such a window (a pick-list shown a moment ago, whose
// activation by the window system is still to come) is not given the
// keyboard itself: it would keep it once activated, and no key would reach
// its list.
QWidget *firstInTabOrder(QWidget *window)
{
    // The focus chain is a ring; once round is enough.
    QWidget *w = window->nextInFocusChain();
    for (int guard = 0; w && w != window && guard < 10000; ++guard, w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()
            && w->isEnabled())
            return w;
    return nullptr;
}

} // namespace

QMdiArea *mdiAreaOf(const QWidget *window)
{
    if (window) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            return sub->mdiArea();
    }
    return nullptr;
}

QMdiSubWindow *addToArea(QMdiArea *area, QWidget *window, bool maximized)
{
    if (!area)
        return nullptr;
    QMdiSubWindow *below = area->currentSubWindow();
    QMdiSubWindow *sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Closed, it hands the work area back to the child window the nurse
    // opened it from, not to whichever the area would pick.
    if (below && below->widget())
        returnOnClose(sub, below->widget());
    if (maximized)
        sub->showMaximized();
    else
        sub->show();
    return sub;
}

void handBackAfterClosing(QObject *context, const std::function<void()> &handBack, const ClosingWindow &closing)
{
    if (!context || !qApp)
        return;
    const quint64 mark = OpenedWindows::instance().mark();
    const QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        context,
        [guard, mark, handBack, closing] {
            if (!guard)
                return;
            // A window opened in the same step as the closing (the form a
            // save prints, the slip a posting makes) is the one the nurse
            // turns to next: it stays in front and has the keyboard, and
            // goes back where the closed window would have gone.
            if (QWidget *newer = OpenedWindows::instance().openedSince(mark)) {
                passOpenerOn(newer, closing);
                auto *sub = qobject_cast<QMdiSubWindow *>(newer);
                activateAgain(sub && sub->widget() ? sub->widget() : newer);
                return;
            }
            handBack();
        },
        Qt::QueuedConnection);
}

void handBackOnClose(QWidget *window, QWidget *opener)
{
    if (window && opener)
        returnOnClose(window, opener);
}

void bringToFront(QWidget *window, bool maximized)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        if (QMdiArea *area = sub->mdiArea()) {
            if (QMdiSubWindow *below = area->currentSubWindow(); below && below != sub && below->widget())
                returnOnClose(sub, below->widget());
            area->setActiveSubWindow(sub);
        }
        if (maximized)
            sub->showMaximized();
        else
            sub->show();
        OpenedWindows::instance().opened(sub);
    } else {
        window->show();
        window->raise();
        window->activateWindow();
        OpenedWindows::instance().opened(window);
    }
}

void activateAgain(QWidget *window)
{
    if (!window)
        return;
    // A modal window still open in front (a menu the closed window was
    // opened from) is the window below: it keeps the keyboard.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window->window() && modal->isVisible()) {
        if (!modal->isActiveWindow())
            modal->activateWindow();
        return;
    }
    if (!window->isVisible())
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    window->window()->activateWindow();
    QWidget *last = window->focusWidget();
    if (last && last->isVisible() && last->isEnabled())
        last->setFocus(Qt::OtherFocusReason);
    else if (QWidget *first = firstInTabOrder(window))
        first->setFocus(Qt::OtherFocusReason);
    else
        window->setFocus(Qt::OtherFocusReason);
}

void openFrom(QWidget *opener, const std::function<void()> &open)
{
    const QPointer<QWidget> guard(opener);
    // The window the nurse was in: a menu the opener's window stands below,
    // or the opener's own.
    const QPointer<QWidget> workedIn = QApplication::activeWindow();
    const QPointer<QMdiArea> area = opener ? mdiAreaOf(opener) : nullptr;
    QSet<const QObject *> before;
    const QObject *activeBefore = area ? area->currentSubWindow() : nullptr;
    if (area)
        for (QMdiSubWindow *sub : area->subWindowList())
            before.insert(sub);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before.insert(w);
    open();
    if (!guard)
        return;
    QList<QWidget *> left;
    if (area) {
        QMdiSubWindow *active = area->currentSubWindow();
        for (QMdiSubWindow *sub : area->subWindowList())
            if (sub->widget() != opener && sub->isVisible()
                && (!before.contains(sub) || (sub == active && active != activeBefore)))
                left << sub;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.contains(w) && w != opener->window() && takesKeyboard(w))
            left << w;
    for (QWidget *w : std::as_const(left))
        returnOnClose(w, opener, true);
    if (!left.isEmpty())
        return;
    if (workedIn && workedIn != opener->window() && workedIn->isVisible() && takesKeyboard(workedIn))
        activateAgain(workedIn);
    else
        activateAgain(opener);
}

void returnKeyboardFromDialogs()
{
    static QPointer<DialogOwnerReturn> filter;
    if (filter || !qApp)
        return;
    filter = new DialogOwnerReturn(qApp);
    qApp->installEventFilter(filter);
}

void closeWindow(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

namespace {
constexpr const char *kWindowMenuText = "windowMenuText";
} // namespace

void setWindowMenuText(QWidget &window, const QString &text)
{
    window.setProperty(kWindowMenuText, text);
}

QString windowMenuText(const QWidget &window)
{
    if (!window.windowTitle().trimmed().isEmpty())
        return window.windowTitle();
    if (const QVariant text = window.property(kWindowMenuText); text.isValid())
        return text.toString();
    if (const auto *sub = qobject_cast<const QMdiSubWindow *>(&window); sub && sub->widget())
        return windowMenuText(*sub->widget());
    return {};
}

} // namespace ui
