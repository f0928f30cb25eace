#pragma once

class QWidget;

namespace ui {

// The buttons of a window's title bar, besides the title itself.
enum TitleBarButton { NoTitleBarButtons = 0, MinimiseButton = 1, MaximiseButton = 2, CloseButton = 4 };

// Gives the window (a dialog or window of its own) a title bar to move it
// by with exactly the buttons named: none at all for a window that closes
// only through its own buttons. The window flags alone cannot ask for a
// title bar without buttons: a window that names no button is given every
// one (minimise, maximise and close) by the window managers that read the
// program's hints, so the hints are written out in full when the window is
// shown.
void setTitleBarButtons(QWidget &window, int buttons);

// The buttons a window manager shows on the window's title bar, read from
// what the program tells it: the buttons set above, else those its window
// flags name, and every one when a title bar names none.
int titleBarButtons(const QWidget &window);

} // namespace ui
