#pragma once

class QAbstractButton;
class QWidget;

namespace ui {

// What Esc does at window level, that is when the key reaches the window
// itself because no control of it used the key (a box does not use Esc, so
// Esc typed in a text box or a grid's cell editor reaches its window too).
//
// A window states what Esc does, one line where it is built:
// - setCancelButton: the window's cancel button; Esc does exactly what a
//   click on it does (its questions included) while it is enabled.
// - setEscCloses: Esc closes the window as its close box does (a dialog's
//   cancel path, reject(); a child window of the work area closes).
// A window that states neither has no cancel button: Esc does nothing, and
// nothing typed into the window is thrown away. Qt's dialogs close on Esc by
// themselves; this rule replaces that for every window of the program.
// A dialog built in code with a button box has the box's Cancel or Close
// button as its cancel button. Qt's own dialogs (message boxes, file and
// print dialogs) keep their handling: each has its own cancel button.
void setCancelButton(QWidget *window, QAbstractButton *button);
void setEscCloses(QWidget *window);

enum class EscAction { Nothing, PressesCancelButton, Closes, OwnHandling };
// What Esc does in this window, as stated (or found in its button box).
EscAction escActionOf(QWidget *window);
// The window's cancel button; null when it has none.
QAbstractButton *cancelButtonOf(QWidget *window);

// Installs the rule on the application (installInputDefaults does so).
void installEscRule();

} // namespace ui
