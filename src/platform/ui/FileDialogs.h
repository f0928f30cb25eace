#pragma once

#include <QString>
#include <functional>
#include <memory>

class QAbstractFileIconProvider;
class QFileDialog;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace ui {

// Every file dialog and file-name completer of the program is made here.
//
// Qt's own file dialog, and the completer of the print dialog's "print to
// file" box, tell each file they list by reading its first bytes (its icon
// and its "Type" column come from the file's content). Opening and closing
// a file drops every lock this process holds on it: a listed demo database
// file would lose the program's locks on it, and the next program to close
// the file would delete the log the program still saves into. Those made
// here tell a file's kind by its name alone, and open no file of a folder
// they show (they stat it, as any listing does).

// The icon provider of them all: a folder's or a file's icon and type by the
// name alone. Lives as long as the program.
QAbstractFileIconProvider &nameOnlyIconProvider();

// What the program says when a name is not to be written, or an empty text
// when it may be: the caller's rule (the program's own files). A file dialog
// or print dialog told so keeps asking.
using NameRefusal = std::function<QString(const QString &path)>;

// A dialog that asks where to save a file: Qt's own dialog (never the
// desktop's, which reads what it lists), opened in the folder of
// proposedPath (or the home folder when that folder is not there) with
// proposedPath's file name typed in. Run it with execModal.
std::unique_ptr<QFileDialog> makeSaveFileDialog(QWidget *parent, const QString &caption, const QString &proposedPath,
                                                const QString &filter);

// The print dialog on printer. Its "print to file" box completes names by
// the rule above, its browse button opens makeSaveFileDialog, and a name
// refused (refusal) is told in a box while the dialog stays open, before
// the dialog tries the file (Qt opens the chosen file to see whether it can
// be written). Run it with execModal.
std::unique_ptr<QPrintDialog> makePrintDialog(QPrinter *printer, QWidget *parent, NameRefusal refusal = {});

// Whether path names the file `file`: the same file on disk where both are
// there (another name of it included: a link, a hard link, a folder reached
// another way), else the same name in the same folder once links are
// followed. Neither file is opened.
bool namesSameFile(const QString &path, const QString &file);

} // namespace ui
