#pragma once

#include <QString>
#include <optional>

namespace testsupport {

// Another program of the same computer on a demo file, as the engine's own
// shell is (`sqlite3 FILE "select ..."`). The engine's locks on a file
// belong to a process, and closing any descriptor of the file drops all of
// them: a second connection of the test's process, or a fork (which inherits
// the engine's table of locks), cannot show that. The other program is a
// copy of the test program, started anew, that does only this and ends.
//
// It first asks whether another process holds the engine's shared lock on
// the file (what every connection in write-ahead logging keeps while it is
// open), then opens the file, runs the query, closes it and ends. Answers
// "locked <value>" or "unlocked <value>", or what went wrong.
QString anotherProgramLooks(const QString &file, const QString &query);

// In a copy started by anotherProgramLooks: its look, and the exit code the
// copy ends with; nothing otherwise. The test program's main asks this first.
std::optional<int> runAsAnotherProgramIfAsked();

} // namespace testsupport
