#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class QWidget;

// Small utilities every window shares. The common error box itself lives in
// platform/ui/ErrorBox.h (ShowErrorMessage).

// Reads the database server's clock into gServerNow and answers it. The
// windows date what they write, show and compare by the server, never by the
// desktop. A database error passes to the caller; gServerNow then keeps its
// previous value.
QDateTime GetServerDateTime();

// The text form of a value read from the database: Null becomes one blank
// (" "), anything else its own text (empty stays empty). The argument is
// replaced by that text, which is also answered.
QString NullToSpace(QVariant &value);

// Closes every open window but the main window, the most recently opened
// first: modal dialogs (innermost first), then the other top-level windows,
// then the main window's child windows (newest first). Errors are ignored and
// a window that refuses to close is left open. With no main window given,
// the top-level window named "mdiOrMenu" is the one left open.
void UnloadAllForms(QWidget *mainWindow = nullptr);
