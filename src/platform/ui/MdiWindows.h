#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QObject;

namespace ui {

// The work area a window stands in as a sub-window, or null.
QMdiArea *mdiAreaOf(const QWidget *window);

// Puts a new window into the work area as a sub-window that is deleted with
// it, shown (maximized when asked). Null, and nothing done, without an area.
QMdiSubWindow *addToArea(QMdiArea *area, QWidget *window, bool maximized);

// Shows an open window again in front: its sub-window made the active one
// (maximized when asked) or, outside a work area, the window raised.
void bringToFront(QWidget *window, bool maximized);

// From now on, a modal dialog that closes gives the window it was opened
// from the keyboard back (see activateAgain), wherever the window system
// would put it. Installed once for the application.
void returnKeyboardFromDialogs();

// The window that is closing and the window it goes back to. `areaPicks`:
// it is the work area's active child, so the area hands its place to a
// child of its own choosing as it closes.
struct ClosingWindow {
    QPointer<QWidget> window;
    QPointer<QWidget> opener;
    bool areaPicks = false;
};

// Runs `handBack` (giving the keyboard back to a window below the one that
// is closing) once the closing is over, in the event loop, unless a window
// was opened or brought to the front meanwhile and is still open: then the
// one opened last is made active instead, so that handing back never buries
// a window opened after the one that closed, and it takes over where the
// closing window goes back to (`closing`'s opener), when it was to go back
// to the closing window or to the child the work area chose as that one
// closed. Nothing runs when `context` is gone by then.
void handBackAfterClosing(QObject *context, const std::function<void()> &handBack, const ClosingWindow &closing = {});

// When `window` (a child window's widget or sub-window, or a window of its
// own) closes, `opener` is made active again by the rule of
// handBackAfterClosing.
void handBackOnClose(QWidget *window, QWidget *opener);

// The name a child window goes by in the main window's Window menu: its
// caption, or, for a window whose caption is blank (a viewer left without
// one), the text given it here, so that no entry of the menu is blank.
void setWindowMenuText(QWidget &window, const QString &text);
// `window` is the sub-window or the window it holds.
QString windowMenuText(const QWidget &window);

// Closes the window, or its sub-window when it stands in a work area.
void closeWindow(QWidget *window);

// Makes `window` the one the nurse works in again: the modal window still
// open in front when there is one (the window below the one that closed),
// otherwise `window`'s sub-window made the active one and its top-level
// window activated, the keyboard on the control that last had it, or on its
// first control in tab order when none of its controls has had it yet (a
// dialog shown a moment ago, which the window system has not yet made
// active).
void activateAgain(QWidget *window);

// Runs `open`, which opens windows from `opener`. Whatever `open` leaves
// open (a new or re-shown sub-window of the opener's work area, a new
// top-level window) gives the opener back the keyboard when it closes; when
// nothing is left open (a modal window came and went) the window the nurse
// was in (the opener's, or a menu open in front of it) has it back at once. Windows that never take the keyboard (the assistant, tool tips)
// are left alone.
void openFrom(QWidget *opener, const std::function<void()> &open);

} // namespace ui
