#pragma once

#include <QString>

namespace app {

// The program's own log file, for failures that must not be lost silently
// (a component that could not be created, a statement that failed). Each
// call appends one line, prefixed with the local date and time; line breaks
// inside the text become indented continuation lines. Writing never throws:
// when the file cannot be written the line goes to qWarning instead.
// Never pass a password or other secret.
void programLog(const QString &line);

// <AppLocalDataLocation>/nursing-station.log unless overridden.
QString programLogPath();
// Tests point the log at a temporary file; an empty path restores the default.
void setProgramLogPath(const QString &path);

} // namespace app
