#include "platform/ui/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QVariant>
#include <QWidget>

#ifdef NS_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace ui {

namespace {

constexpr const char *kButtonsProperty = "titleBarButtons";

#ifdef NS_HAVE_X11
// The window manager hints that name the title bar's functions one by one.
void writeHints(QWidget &window, int buttons)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display || !window.windowHandle())
        return;
    enum : unsigned long {
        HintFunctions = 1, HintDecorations = 2,
        FuncMove = 4, FuncMinimise = 8, FuncMaximise = 16, FuncClose = 32,
        DecorBorder = 2, DecorTitle = 8, DecorMenu = 16, DecorMinimise = 32, DecorMaximise = 64,
    };
    unsigned long hints[5] = {HintFunctions | HintDecorations, FuncMove, DecorBorder | DecorTitle, 0, 0};
    if (buttons & MinimiseButton) {
        hints[1] |= FuncMinimise;
        hints[2] |= DecorMinimise;
    }
    if (buttons & MaximiseButton) {
        hints[1] |= FuncMaximise;
        hints[2] |= DecorMaximise;
    }
    if (buttons & CloseButton) {
        hints[1] |= FuncClose;
        hints[2] |= DecorMenu;
    }
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, Window(window.winId()), atom, atom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(hints), 5);
    XFlush(display);
}
#endif

// Writes the hints as the window is shown, before the window manager maps
// it, each time (a window hidden and shown again is mapped anew).
class FrameHints : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
#ifdef NS_HAVE_X11
        if (event->type() == QEvent::Show)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow())
                writeHints(*w, w->property(kButtonsProperty).toInt());
#else
        Q_UNUSED(watched);
        Q_UNUSED(event);
#endif
        return false;
    }
};

} // namespace

void setTitleBarButtons(QWidget &window, int buttons)
{
    Qt::WindowFlags flags = window.windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons & MinimiseButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (buttons & MaximiseButton)
        flags |= Qt::WindowMaximizeButtonHint;
    if (buttons & CloseButton)
        flags |= Qt::WindowCloseButtonHint;
    window.setWindowFlags(flags);
    window.setProperty(kButtonsProperty, buttons);
    if (!window.findChild<FrameHints *>(QString(), Qt::FindDirectChildrenOnly))
        window.installEventFilter(new FrameHints(&window));
}

int titleBarButtons(const QWidget &window)
{
    if (const QVariant set = window.property(kButtonsProperty); set.isValid())
        return set.toInt();
    const Qt::WindowFlags flags = window.windowFlags();
    if (flags.testFlag(Qt::FramelessWindowHint))
        return NoTitleBarButtons;
    if (!flags.testFlag(Qt::CustomizeWindowHint))
        return MinimiseButton | MaximiseButton | CloseButton;
    if (!flags.testFlag(Qt::WindowTitleHint))
        return NoTitleBarButtons;
    int buttons = 0;
    if (flags.testFlag(Qt::WindowMinimizeButtonHint))
        buttons |= MinimiseButton;
    if (flags.testFlag(Qt::WindowMaximizeButtonHint))
        buttons |= MaximiseButton;
    if (flags.testFlag(Qt::WindowCloseButtonHint))
        buttons |= CloseButton;
    // Naming none leaves the window manager every one.
    return buttons ? buttons : MinimiseButton | MaximiseButton | CloseButton;
}

} // namespace ui
