#pragma once

namespace ui {

// Says that the program is waiting for another desktop's save to end: the
// wait cursor and "Waiting for another desktop to finish saving..." laid
// over the status bar of the active window's main window (or of the visible
// one), painted at once. It runs no events (the waiting statement is still
// in progress on the connection), so it is safe to call from inside a
// database call. false takes the notice away and paints the status bar as
// it was.
void setDatabaseWaiting(bool waiting);

} // namespace ui
