#pragma once

#include <QString>

namespace report {

// Why a report may not be written at path, in the words that tell the
// nurse, or an empty text when it may: path names one of the program's own
// files (the demo database file, the files beside it that hold its latest
// saves and its locks, the connection settings, the program's log), by that
// name or any other (a link, another way to the same folder). A report
// written there would destroy the file, and even trying it would open the
// database file beside the engine, which drops the engine's locks.
// Compared by name and by the file on disk; nothing is opened.
QString ownFileRefusal(const QString &path);

} // namespace report
