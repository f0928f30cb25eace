#include "platform/ui/WindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#ifdef NS_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

// The picture is compiled into the static library; registered before its
// first use.
static void ensureProgramPicture()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(program_picture);
        return true;
    }();
    Q_UNUSED(done);
}

namespace ui {

namespace {

constexpr const char *kButtonsProperty = "titleBarButtons";
constexpr const char *kMovableProperty = "windowMovable";

bool isDialogType(const QWidget &window)
{
    const Qt::WindowType type = window.windowType();
    return type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

// The top-level windows whose frame the program states in full: dialogs,
// tool windows and message boxes, and any window given its buttons. Main
// windows keep the toolkit's frame; windows without a frame have none.
bool framedByRule(const QWidget &window)
{
    if (!window.isWindow() || window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    return window.property(kButtonsProperty).isValid() || isDialogType(window);
}

bool isFixedSize(const QWidget &window)
{
    return window.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint)
           || window.minimumSize() == window.maximumSize();
}

#ifdef NS_HAVE_X11
Display *x11Display()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

void writeHints(QWidget &window, const FrameHints &h)
{
    Display *display = x11Display();
    if (!display || !window.windowHandle())
        return;
    unsigned long hints[5] = {h.flags, h.functions, h.decorations, 0, 0};
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, Window(window.winId()), atom, atom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(hints), 5);
    XFlush(display);
}
#endif

// A state the window asks for no button of, undone.
void undoRefusedState(QWidget &w, Qt::WindowStates before)
{
    const int buttons = titleBarButtons(w);
    Qt::WindowStates refused;
    if (!(buttons & MinimiseButton))
        refused |= Qt::WindowMinimized;
    if (!(buttons & MaximiseButton))
        refused |= Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!(w.windowState() & refused))
        return;
    // Set back once the window system's change has been taken in.
    QMetaObject::invokeMethod(
        &w, [window = QPointer<QWidget>(&w), state = before & ~refused] {
            if (window)
                window->setWindowState(state);
        },
        Qt::QueuedConnection);
}

// The frames' rule on every window of the program. The hints are written
// as the window is shown, before the window manager maps it, each time (a
// window hidden and shown again is mapped anew).
class FrameRule : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Close
            && event->type() != QEvent::WindowStateChange)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !framedByRule(*w))
            return false;
        if (event->type() == QEvent::WindowStateChange) {
            // Likewise a minimise or maximise the window manager performs
            // for a window that asks for no such button is undone; the
            // program's own changes of state are not spontaneous.
            if (event->spontaneous())
                undoRefusedState(*w, static_cast<QWindowStateChangeEvent *>(event)->oldState());
            return false;
        }
        if (event->type() == QEvent::Close) {
            // A close the window manager asks for (a frame button or menu
            // it offers whatever the hints say) reaches the window as a
            // spontaneous close; the program's own closes do not.
            if (event->spontaneous() && !(titleBarButtons(*w) & CloseButton)) {
                event->ignore();
                return true;
            }
            return false;
        }
#ifdef NS_HAVE_X11
        writeHints(*w, frameHints(*w));
#endif
        return false;
    }
};

} // namespace

void installWindowFrames()
{
    static FrameRule *rule = nullptr;
    if (rule || !qApp)
        return;
    rule = new FrameRule(qApp);
    qApp->installEventFilter(rule);
    ensureProgramPicture();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/program/nursing-station.png")));
}

void setTitleBarButtons(QWidget &window, int buttons)
{
    Qt::WindowFlags flags = window.windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags |= window.windowFlags() & Qt::MSWindowsFixedSizeDialogHint;
    if (buttons & MinimiseButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (buttons & MaximiseButton)
        flags |= Qt::WindowMaximizeButtonHint;
    if (buttons & CloseButton)
        flags |= Qt::WindowCloseButtonHint;
    window.setWindowFlags(flags);
    window.setProperty(kButtonsProperty, buttons);
}

void setWindowMovable(QWidget &window, bool movable)
{
    window.setProperty(kMovableProperty, movable);
}

int titleBarButtons(const QWidget &window)
{
    if (const QVariant set = window.property(kButtonsProperty); set.isValid())
        return set.toInt();
    const Qt::WindowFlags flags = window.windowFlags();
    if (flags.testFlag(Qt::FramelessWindowHint))
        return NoTitleBarButtons;
    if (!flags.testFlag(Qt::CustomizeWindowHint) && !isDialogType(window))
        return MinimiseButton | MaximiseButton | CloseButton;
    if (flags.testFlag(Qt::CustomizeWindowHint) && !flags.testFlag(Qt::WindowTitleHint))
        return NoTitleBarButtons;
    int buttons = 0;
    if (flags.testFlag(Qt::WindowMinimizeButtonHint))
        buttons |= MinimiseButton;
    if (flags.testFlag(Qt::WindowMaximizeButtonHint))
        buttons |= MaximiseButton;
    if (flags.testFlag(Qt::WindowCloseButtonHint))
        buttons |= CloseButton;
    // A main window naming none leaves the window manager every one; a
    // dialog's frame is stated in full (frameHints), so none is none.
    if (!buttons && !isDialogType(window))
        return MinimiseButton | MaximiseButton | CloseButton;
    return buttons;
}

FrameHints frameHints(const QWidget &window)
{
    FrameHints h;
    if (!framedByRule(window))
        return h;
    const Qt::WindowFlags flags = window.windowFlags();
    const bool titleBar = !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowTitleHint);
    const int buttons = titleBarButtons(window);
    h.flags = FrameHints::GivesFunctions | FrameHints::GivesDecorations;
    h.decorations = FrameHints::DecorBorder;
    if (titleBar)
        h.decorations |= FrameHints::DecorTitle;
    if (window.property(kMovableProperty).toBool() || !window.property(kMovableProperty).isValid())
        h.functions |= FrameHints::FuncMove;
    if (!isFixedSize(window)) {
        h.functions |= FrameHints::FuncResize;
        h.decorations |= FrameHints::DecorResizeHandle;
    }
    if (buttons & MinimiseButton) {
        h.functions |= FrameHints::FuncMinimise;
        h.decorations |= FrameHints::DecorMinimise;
    }
    if (buttons & MaximiseButton) {
        h.functions |= FrameHints::FuncMaximise;
        h.decorations |= FrameHints::DecorMaximise;
    }
    if (buttons & CloseButton) {
        h.functions |= FrameHints::FuncClose;
        h.decorations |= FrameHints::DecorMenu;
    }
    return h;
}

std::optional<FrameHints> carriedFrameHints(const QWidget &window)
{
#ifdef NS_HAVE_X11
    Display *display = x11Display();
    if (!display || !window.windowHandle() || !window.isVisible())
        return std::nullopt;
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, Window(window.winId()), atom, 0, 5, False, AnyPropertyType, &type, &format, &count,
                           &after, &data)
            != Success
        || !data)
        return std::nullopt;
    FrameHints h;
    if (format == 32 && count >= 3) {
        const auto *values = reinterpret_cast<const unsigned long *>(data);
        h = {values[0], values[1], values[2]};
    }
    XFree(data);
    return h;
#else
    Q_UNUSED(window);
    return std::nullopt;
#endif
}

} // namespace ui
