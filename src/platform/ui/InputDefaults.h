#pragma once

class QEvent;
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
// - Return and Enter on a focused push or tool button press it, in dialogs
//   and windows alike, whatever the button's autoDefault.
// - Esc at window level does what the window states (EscKey.h): its cancel
//   button, its close, or nothing.
void installInputDefaults();

// Moves the focus from `from` to the next (or previous) control of its window
// that takes the focus by Tab; false when there is none.
bool moveFocusFrom(QWidget *from, bool forward);

// Whether a focus-out event is the nurse leaving a box for another control
// of its window, the moment a box checked on leaving should check its text.
// A message box, a pop-up or another window taking the focus is no leaving:
// a box checked on Enter too would otherwise show its refusal a second time
// while the first message takes the focus.
bool leavesForAnotherControl(const QEvent *event);

} // namespace ui
