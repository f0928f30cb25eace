#pragma once

#include "platform/ui/FlexGrid.h"

#include <QList>
#include <QSet>
#include <functional>

class QLineEdit;

namespace ui {

// An entry grid with the old windows' floating edit box: one line edit laid
// over the current cell, into which the nurse types; the window's
// line-entry engine takes the box's text when Enter is pressed. The grid
// knows which columns take the box (not the excluded ones), each column's
// maximum length, the numeric columns (digits, '.' and '/' only; letters
// elsewhere are upper-cased, a typed apostrophe is dropped everywhere), and moves
// the box with the current cell: Home and End go to the nearest column that
// takes the box, Up and Down to the row above or below.
class EntryGrid : public FlexGrid {
    Q_OBJECT
public:
    explicit EntryGrid(QWidget *parent = nullptr);

    // The box (the window's own txtEntry); it is moved onto the grid.
    void attachEditor(QLineEdit *editor);
    QLineEdit *editor() const { return m_editor; }

    // The excluded columns (ExcemptCol): the box is never shown on them and
    // Home, End and the cursor steps pass over them.
    QList<int> excluded;
    bool isExcluded(int col) const { return excluded.contains(col); }
    // Maximum lengths by column (0: none); a column past the list takes no box.
    // Typing stops at a column's length; a longer paste or drop is refused
    // whole with a message naming the column, and goes through the column's
    // rules as typed keys do (an apostrophe pasted stays: values are bound).
    QList<int> maxLengths;
    QSet<int> numericColumns;
    // The prompt of a column; an empty text leaves the prompt as it was.
    std::function<QString(int col)> prompt;
    // Whether the row may be edited at all (package rows may not).
    std::function<bool(int row)> canEditRow;
    // The last column End may reach (-1: the last column). End steps right
    // up to it; when no column up to it takes the box, the cursor stays.
    int endBound = -1;
    // A click on the grid runs the cell-entry steps, on the current cell
    // too: after a refusal hid the box, a click on its cell lays it there
    // again. The box lies over its cell, so a click on the box is a click on
    // the cell: the cell's text comes back into it, all of it selected.
    bool clickEntersCell = false;

    // PutTextBox: shows the column's prompt, places the box over the cell
    // (unless the column is excluded) and puts the cell's text into it.
    void putTextBox(int col, int row);
    // The cell-entry steps for the current cell: the box placed, filled,
    // its text selected and focused.
    void enterCell();
    // Makes the cell current and runs the cell-entry steps.
    void moveTo(int row, int col);
    // The nearest column from `col` in direction dir (+1/-1) that takes the
    // box, between 1 and the last column (or `bound`, when given); -1 when
    // none.
    int nextEditableColumn(int col, int dir, int bound = -1) const;
    // Hides and empties the box.
    void hideEditor();
    // What a numeric column takes: the digits 0-9, '.' and '/'.
    static bool isNumericCellChar(QChar ch);

signals:
    void promptChanged(const QString &text);
    // Enter in the box, on the current cell.
    void enterPressed(int row, int col);
    // The current cell was left (the box has been hidden).
    void cellLeft(int row, int col);
    // A function key pressed in the box or the grid (F3 deletes a row).
    void functionKey(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A window opened for typing takes the first keys in its current cell:
    // the box is placed and focused when the grid is shown, unless the
    // window has already put the focus elsewhere.
    void showEvent(QShowEvent *event) override;

private:
    void onCellChanged();
    // Moves the open box onto the current cell after the columns changed.
    void followCell();
    // Lines removed or inserted above the current one move it: the box goes
    // with its line.
    void followLine();
    bool handleKey(QKeyEvent *event);

    QLineEdit *m_editor = nullptr;
    int m_lastRow = 1;
    int m_lastCol = 1;
    bool m_moving = false;
};

} // namespace ui
