/*
 * Answers each query for the lock keys afresh, from a replacement reader if one is set, otherwise
 * from the X server's keyboard indicators.
 */
#include "platform/ui/KeyboardLocks.h"

#include <QGuiApplication>

#ifdef NS_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace ui {

namespace {

// Built on first call, so a reader can be set even during static initialisation.
std::function<KeyboardLocks()> &reader()
{
    static std::function<KeyboardLocks()> r;
    return r;
}

#ifdef NS_HAVE_X11
std::optional<bool> namedIndicator(Display *display, const char *name)
{
    // True asks only for an existing atom: a name the server has never seen gives None, hence no
    // value rather than "off".
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return std::nullopt;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
}
#endif

KeyboardLocks platformLocks()
{
    KeyboardLocks locks;
#ifdef NS_HAVE_X11
    // Under another windowing system the interface is null and both locks stay without a value.
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display *display = x11->display()) {
            locks.capsLock = namedIndicator(display, "Caps Lock");
            locks.numLock = namedIndicator(display, "Num Lock");
        }
    }
#endif
    return locks;
}

} // namespace

KeyboardLocks keyboardLocks()
{
    return reader() ? reader()() : platformLocks();
}

void setKeyboardLocksReader(std::function<KeyboardLocks()> r)
{
    reader() = std::move(r);
}

} // namespace ui
