#pragma once

#include "charges/LineEntry.h"

#include <QList>
#include <QSet>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace ui {
class CellTable;
class EntryGrid;
class FlexGrid;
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

// What the entry windows wire alike: the edit box laid over the entry grid
// in the entry colour, the grid's prompts shown in a label, Enter, leaving a
// cell and F3 in the grid, the buttons Command1_0 up to Command1_<buttons-1>
// and cmdOption_0/cmdOption_1, and the clicks on the list of what was
// posted. Each window gives its own columns, prompts and handlers.
struct EntryWindowWiring {
    ui::EntryGrid *grid = nullptr;
    QLineEdit *box = nullptr;
    QLabel *promptLabel = nullptr;
    bool boldBox = true;
    QList<int> maxLengths;
    QSet<int> numericColumns;
    std::function<QString(int col)> prompt;
    std::function<bool(int row)> canEditRow;
    std::function<void(int row, int col)> enter;
    std::function<void(int row, int col)> cellLeft;  // empty: not wired
    std::function<void()> f3;                        // empty: not wired
    int buttons = 0;
    std::function<void(int index)> button;
    std::function<void(int index)> option;
    ui::FlexGrid *list = nullptr;
    std::function<void()> listClick;
    std::function<void()> listDoubleClick;
    // The list keeps its lines unwrapped (otherwise as the list is made).
    bool listUnwrapped = true;
};

// Wires the window by the value; the connections end with the window.
void wireEntryWindow(QWidget &window, const EntryWindowWiring &wiring);

} // namespace charges
