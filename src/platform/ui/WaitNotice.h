#pragma once

namespace ui {

// Says that the program is waiting for another desktop's save to end: the
// wait cursor and a line in the status bar of the active window's main
// window, painted at once. It runs no events (the waiting statement is still
// in progress on the connection), so it is safe to call from inside a
// database call. false takes the notice away.
void setDatabaseWaiting(bool waiting);

} // namespace ui
