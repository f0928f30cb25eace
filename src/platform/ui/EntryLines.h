#pragma once

#include <QString>

namespace ui {

class CellTable;

// The entry windows' question before a line goes: a line with no entry yet
// is refused with a note; any other goes once the nurse answers Yes to
// question. True when the line may go.
bool confirmLineDelete(bool hasEntry, const QString &question);
// The usual question: "Are you sure to delete <description>?"
QString deleteQuestion(const QString &description);

// Whether any cell of the line from column 1 on holds more than blanks.
bool rowHasEntry(const CellTable &cells, int row);

// Takes a line out of an entry grid: the only line stays, emptied from
// column 1 to columns - 1; any other is removed. True when one was removed.
bool removeOrEmptyLine(CellTable &cells, int row, int columns);

// Numbers the lines 1 up again in the given column.
void renumberLines(CellTable &cells, int column = 0);

// Whether two codes (items, departments) name the same thing as the
// database compares codes: blanks around them and case aside. An empty code
// names nothing.
bool sameCode(const QString &a, const QString &b);

} // namespace ui
