#pragma once

class QListWidget;

namespace ui {

// A list of tickable lines ticks or unticks a line on a click anywhere on
// it, its text as well as its tick box (which has already changed the tick
// by the time the click is reported, and is then left alone). Space keeps
// Qt's own ticking. The list's itemChanged reports each tick as before.
void tickOnClick(QListWidget *list);

} // namespace ui
