#pragma once

#include "charges/LineEntry.h"

#include <functional>

class QLineEdit;

namespace ui {
class CellTable;
class EntryGrid;
}

namespace charges {

// The prompts of the charge and receivable grids by column.
QString chargeEntryPrompt(int col);

// Runs a column step of Enter in the edit box and gives its outcome to the
// box and the grid: the box's text, the box emptied or hidden, the cursor
// moved. True when the key goes on to the row-and-cursor step; false when
// the step refused or ended, or failed (its error shown).
bool applyEntryStep(ui::EntryGrid &grid, QLineEdit &box, int row, const std::function<EntryOutcome()> &step,
                    bool focusGridWhenHidden = false);

// The Delete button of an entry window: a line with nothing in it is
// refused, any other goes when the nurse confirms; the only line is
// emptied (and the box with it), any other removed; the lines are numbered
// again. True when the line went.
bool deleteEntryLine(ui::EntryGrid &grid, QLineEdit &box, ui::CellTable &cells, int row, int columns,
                     bool qualified);

// F3 in an entry window: the current line goes without a question. Line 1
// is emptied from firstColumn on, any other removed; the cursor goes to the
// department of the last line. True when a line was removed.
bool removeLineAtOnce(ui::EntryGrid &grid, ui::CellTable &cells, int row, int firstColumn, int columns);

} // namespace charges
