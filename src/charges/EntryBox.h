#pragma once

#include "charges/ChargeRevocation.h"
#include "charges/LineEntry.h"

#include <QList>
#include <QSet>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QWidget;

namespace ui {
class CellTable;
class EntryGrid;
class FlexGrid;
class GridCells;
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

// "Are you sure you want to leave <window>?": true when the nurse answers Yes.
bool confirmLeaving(const QString &windowName);

// Lays a new entry window into the chart's window area (or shows it on its
// own without one); `refresh` reads its list again whenever it becomes the
// active window of the area.
void placeInChartArea(QWidget *chartWindow, QWidget *window, const std::function<void()> &refresh);

// Wires the window by the value; the connections end with the window.
void wireEntryWindow(QWidget &window, const EntryWindowWiring &wiring);

// What every entry window holds alike: its entry grid, the grid's cells as
// the line entry sees them, and the list beside it (of what was posted, or
// of the assessments and their status).
class EntryWindowParts {
public:
    ui::EntryGrid *entryGrid() const { return m_grid; }
    ui::CellTable &cells();

    // The button Command1_<index>: its action, when it has one.
    void Command1_Click(int index);

    // The list line as a posted charge (row 0 and a list without charges:
    // none).
    std::optional<PostedCharge> postedLine(int row) const;

protected:
    EntryWindowParts();
    ~EntryWindowParts();
    // Takes the window's grid and list once its form is set up.
    void holdParts(ui::EntryGrid *grid, ui::FlexGrid *list);
    ui::FlexGrid *listGrid() const { return m_list; }
    // The list's current line when the list is enabled and stands on one of
    // its data lines (not the header).
    bool listLineChosen() const;

    std::unique_ptr<ui::GridCells> m_cells;
    // The actions of the buttons Command1_0, Command1_1, ... in turn.
    QList<std::function<void()>> m_buttonActions;

private:
    ui::EntryGrid *m_grid = nullptr;
    ui::FlexGrid *m_list = nullptr;
};

} // namespace charges
