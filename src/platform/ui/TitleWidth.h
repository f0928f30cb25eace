#pragma once

#include <QString>

class QFont;
class QWidget;

namespace ui {

// The width a top-level window needs for its title bar to show the whole
// title: the title in the title bar's font (the wider of the window's font
// and the desktop's title font, both in bold and the latter at 9 points at
// least, as window managers commonly draw it) with room for the window's
// icon and its buttons.
int titleBarWidth(const QString &title, const QFont &font);

// Widens a fixed-size or laid-out window so that its title is not cut;
// never narrows it. Call after the title is set.
void fitWidthToTitle(QWidget &window);

// Gives a top-level window its caption; an empty caption leaves the title
// bar blank. The window system's title bar shows the application's name for
// a window whose title is empty, a name the nurse cannot place; a single
// space shows nothing.
void setCaption(QWidget &window, const QString &caption);

} // namespace ui
