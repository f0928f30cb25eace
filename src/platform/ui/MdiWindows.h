#pragma once

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace ui {

// The work area a window stands in as a sub-window, or null.
QMdiArea *mdiAreaOf(const QWidget *window);

// Puts a new window into the work area as a sub-window that is deleted with
// it, shown (maximized when asked). Null, and nothing done, without an area.
QMdiSubWindow *addToArea(QMdiArea *area, QWidget *window, bool maximized);

// Shows an open window again in front: its sub-window made the active one
// (maximized when asked) or, outside a work area, the window raised.
void bringToFront(QWidget *window, bool maximized);

// Closes the window, or its sub-window when it stands in a work area.
void closeWindow(QWidget *window);

} // namespace ui
