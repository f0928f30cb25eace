#pragma once

class QWidget;

namespace ui {

// The keyboard defaults of every window of the program, installed once on
// the application (the program's start and the tests' start):
// - Tab and Shift+Tab in a multi-line text box move to the next or previous
//   control instead of typing a TAB into the text (a box whose "insertsTab"
//   property is true keeps Qt's typing of tabs).
// - Tab and Shift+Tab in a date or time box move to the next or previous
//   control rather than through its day, month and year sections (the arrow
//   keys still move between sections).
void installInputDefaults();

// Moves the focus from `from` to the next (or previous) control of its window
// that takes the focus by Tab; false when there is none.
bool moveFocusFrom(QWidget *from, bool forward);

} // namespace ui
