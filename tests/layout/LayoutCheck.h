#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace layoutcheck {

// What a nurse could not read on a window as it stands, one line per fault,
// naming the window, the control and the text:
// - a grid's heading or cell that its column cuts or wraps, or a grid whose
//   columns run past its width without a scroll bar to reach them;
// - a grid of several rows that shows fewer than two of them whole;
// - a grid whose right edge cuts a column's heading or cell as it opens
//   while another of its columns holds the room beyond its text that would
//   show it, or a grid or a box beside it holds that room unused (a grid
//   wider than all that room scrolls);
// - a label, button, tick box, option or frame caption narrower than its
//   text, or cut by the frame it lies in (a scrolling frame excepted);
// - a text box whose text is shown from the middle rather than its start;
// - a message window taller or wider than its text needs by more than a
//   line, or too small for it;
// - the window itself larger than the work area;
// - a control standing partly outside its window or the frame it lies in;
// - two controls side by side covering each other (a frame holding a
//   control wholly within it excepted);
// - a box the program filled whose text stops at its length limit with
//   room for more in its width;
// - a grid that opens with a column that tells lines apart (quantity,
//   amount, date, code) past its right edge while a free-text column holds
//   the room that would show it. A grid's text columns that give way (its
//   "freeTextColumn" and "givingWayColumns" properties, whole texts on
//   hover) may cut their cells, but a date, amount or code never, and a
//   text only when no other column holds the room beyond its own text that
//   would show it, no wider text column keeps its width, the window could
//   not be that much wider within the work area, no grid beside it
//   holds that much empty room right of its columns and no list beside it
//   that much room beyond its columns' texts, and never in a grid that
//   scrolls sideways all the same (unless the text is wider than the grid);
// - a box the program filled that cuts the end of its text while the room
//   that would show it lies empty to its left;
// - a window narrower than its title in the title bar a window manager
//   draws.
// Texts are measured in each control's own font, so that the check holds on
// any platform's fonts.
QStringList faults(const QWidget &window, const QRect &workArea);

// The window's name for the report: its object name, or its class.
QString windowName(const QWidget &window);

} // namespace layoutcheck
