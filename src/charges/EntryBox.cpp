/*
 * Holds the behaviour that entry windows share: wiring the grid, edit box, buttons and list,
 * applying the outcome of an entry step, deleting lines, and placing the window in the chart's
 * area. A window first hands its grid and list to EntryWindowParts::holdParts, on which the cell
 * and list methods depend, and passes its own handlers to wireEntryWindow. Row 0 of a grid or list
 * is the header, so data lines start at 1.
 */
#include "charges/EntryBox.h"

#include "charges/ChargeGrids.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MdiWindows.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace charges {

QString chargeEntryPrompt(int col)
{
    switch (col) {
    case colDept:
        return QStringLiteral("Type the Charging Code..(See Department Codes for the list)");
    case colCode:
        return QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key");
    case colQuantity:
        return QStringLiteral("Type how many quantity to charge.");
    case colAmount:
        return QStringLiteral("Type the total amount to charge.");
    default:
        return QString();
    }
}

bool applyEntryStep(ui::EntryGrid &grid, QLineEdit &box, int row, const std::function<EntryOutcome()> &step,
                    bool focusGridWhenHidden)
{
    EntryOutcome out;
    // A step that fails ends here, before the box or the grid has been touched.
    if (!ui::guarded([&] { out = step(); }))
        return false;
    // The text is applied whether or not the step stopped. An empty text that is set still
    // replaces what the box shows; only an unset one leaves it alone.
    if (out.boxText)
        box.setText(*out.boxText);
    // The clear, hide and move wishes below count only for a step that stopped. Clearing follows
    // the text above, so it wins when both are given.
    if (!out.stopped)
        return true;
    if (out.clearBox)
        box.clear();
    if (out.hideBox) {
        box.hide();
        if (focusGridWhenHidden)
            grid.setFocus();
    }
    // Column 0 is a valid target; a negative column leaves the cursor where it is.
    if (out.moveToCol >= 0)
        grid.moveTo(row, out.moveToCol);
    return false;
}

bool deleteEntryLine(ui::EntryGrid &grid, QLineEdit &box, ui::CellTable &cells, int row, int columns, bool qualified)
{
    if (!ui::confirmLineDelete(qualified, ui::deleteQuestion(cells.cell(row, colDescription))))
        return false;
    // Counted before the removal: fewer than 3 rows means the header and at most one line, which
    // is emptied and not removed. With 3 rows, one line remains and the box keeps its text.
    if (cells.rows() < 3)
        box.clear();
    ui::removeOrEmptyLine(cells, row, columns);
    grid.hideEditor();
    // Numbering comes after the removal so that it closes the gap the line left.
    ui::renumberLines(cells);
    return true;
}

bool removeLineAtOnce(ui::EntryGrid &grid, ui::CellTable &cells, int row, int firstColumn, int columns)
{
    bool removed = false;
    if (row == 1) {
        for (int c = firstColumn; c < columns; ++c)
            cells.setCell(1, c, QString());
    } else if (row > 1 && row < cells.rows()) {
        cells.removeRow(row);
        removed = true;
    }
    // The row count is read after the removal: deleting row 3 of 4 leaves 3 rows and puts the
    // cursor on row 2. The cursor moves even when the row was out of range and nothing changed.
    grid.moveTo(cells.rows() - 1, colDept);
    return removed;
}

void wireEntryWindow(QWidget &window, const EntryWindowWiring &w)
{
    ui::EntryGrid *grid = w.grid;
    grid->attachEditor(w.box);
    w.box->setStyleSheet(w.boldBox ? QStringLiteral("background-color: rgb(192, 255, 255); font: bold 9pt Arial;")
                                   : QStringLiteral("background-color: rgb(192, 255, 255);"));
    grid->maxLengths = w.maxLengths;
    grid->numericColumns = w.numericColumns;
    grid->prompt = w.prompt;
    grid->canEditRow = w.canEditRow;
    // A click on the grid, the current cell included, runs the cell entry.
    grid->clickEntersCell = true;
    QObject::connect(grid, &ui::EntryGrid::promptChanged, w.promptLabel, &QLabel::setText);
    QObject::connect(grid, &ui::EntryGrid::enterPressed, &window, w.enter);
    if (w.cellLeft)
        QObject::connect(grid, &ui::EntryGrid::cellLeft, &window, w.cellLeft);
    if (w.f3) {
        // Other function keys are ignored. The handler is copied into the lambda, as the wiring
        // value need not outlive this call.
        QObject::connect(grid, &ui::EntryGrid::functionKey, &window, [f3 = w.f3](int key) {
            if (key == Qt::Key_F3)
                f3();
        });
    }
    // Buttons are found by object name, so one renamed in the form loses its handler. The index is
    // captured by value because the loop variable is gone by the time of a click.
    for (int i = 0; i < w.buttons; ++i) {
        auto *b = window.findChild<QPushButton *>(QStringLiteral("Command1_%1").arg(i));
        QObject::connect(b, &QPushButton::clicked, &window, [button = w.button, i] { button(i); });
    }
    for (int i = 0; i <= 1; ++i) {
        auto *b = window.findChild<QPushButton *>(QStringLiteral("cmdOption_%1").arg(i));
        QObject::connect(b, &QPushButton::clicked, &window, [option = w.option, i] { option(i); });
    }
    // The clicked position is dropped, so the handlers have to ask the list for its current line.
    QObject::connect(w.list, &ui::FlexGrid::cellClickedAt, &window, [click = w.listClick](int, int) { click(); });
    QObject::connect(w.list, &ui::FlexGrid::cellDoubleClickedAt, &window,
                     [click = w.listDoubleClick](int, int) { click(); });
    w.list->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (w.listUnwrapped)
        w.list->setWordWrap(false);
}

// Constructor and destructor are defined here because the unique_ptr member needs the full
// GridCells type, which the header only declares.
EntryWindowParts::EntryWindowParts() = default;
EntryWindowParts::~EntryWindowParts() = default;

ui::CellTable &EntryWindowParts::cells()
{
    // Valid only after holdParts, which creates the object returned here.
    return *m_cells;
}

void EntryWindowParts::holdParts(ui::EntryGrid *grid, ui::FlexGrid *list)
{
    m_grid = grid;
    m_list = list;
    m_cells = std::make_unique<ui::GridCells>(*grid);
}

void EntryWindowParts::Command1_Click(int index)
{
    // An index outside the list or an empty action does nothing; calling an empty std::function
    // would throw.
    if (index >= 0 && index < m_buttonActions.size() && m_buttonActions[index])
        m_buttonActions[index]();
}

bool confirmLeaving(const QString &windowName)
{
    // Any answer but Yes counts as staying.
    return ui::msgBox(QStringLiteral("Are you sure you want to leave ") + windowName + QStringLiteral("?"),
                      ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation"))
           == ui::Answer::Yes;
}

bool EntryWindowParts::listLineChosen() const
{
    return m_list->isEnabled() && m_list->row() >= 1 && m_list->row() < m_list->rows();
}

std::optional<PostedCharge> EntryWindowParts::postedLine(int row) const
{
    return postedChargeAt(*m_list, row);
}

void placeInChartArea(QWidget *chartWindow, QWidget *window, const std::function<void()> &refresh)
{
    // The refresh is connected only when the window was laid into an area; one shown on its own
    // gets no refresh from here.
    QMdiArea *area = ui::mdiAreaOf(chartWindow);
    if (QMdiSubWindow *sub = ui::addToArea(area, window, true)) {
        // The signal comes for every window of the area, and with null when none is active, hence
        // the comparison. Using the window as context drops the connection when it is destroyed.
        QObject::connect(area, &QMdiArea::subWindowActivated, window, [sub, refresh](QMdiSubWindow *active) {
            if (active == sub)
                refresh();
        });
    } else {
        window->show();
    }
}

} // namespace charges
