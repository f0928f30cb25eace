#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <vector>

namespace db {
class Recordset;
}

namespace ui {

// A colour value of the old program (&HBBGGRR: red in the low byte). Values
// with the high bit set (&H800000xx) are the system colours, taken from the
// application's palette.
QColor vbColor(quint32 bbggrr);

// The old flex grid's conventions over a QTableWidget, so that the windows'
// row and column numbers stay those of the old code:
// - row 0 is the fixed heading row, shown as the horizontal header; data rows
//   are 1 .. rows()-1 and sit at table row (row - 1);
// - column 0 is the fixed first column: a real column, grey and not
//   selectable, so column numbers are the table's own. A grid without a
//   fixed column (setFixedFirstColumn(false)) has column 0 as an ordinary,
//   selectable data column; its data then starts at column 0.
// Cells hold text. Editing in the grid itself is off (the windows lay their
// own editor over a cell); reads and writes outside the grid are ignored
// with a warning. Like the old grid it starts with 2 rows and 2 columns.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // "|"-separated headings starting at column 0; a leading '<', '>' or '^'
    // aligns that column left, right or centred (no sign: text left, numbers
    // right). Grows the grid to the headings named, never shrinks it, and
    // sizes each named column to its heading, blanks included.
    void setFormatString(const QString &format);

    // Widths and heights in twips, 15 to a pixel. A width of 0 hides the
    // column, -1 gives the default width. A width is read back as it was set
    // unless the column was resized since.
    void setColWidthTwips(int col, int twips);
    int colWidthTwips(int col) const;
    // Row 0 is the heading row.
    void setRowHeightTwips(int row, int twips);
    int rowHeightTwips(int row) const;
    void setRowHeightMinTwips(int twips);
    // Widens every shown column (wider than a pixel) to its heading and its
    // longest text in the grid's fonts, so that nothing is cut or wrapped.
    // The twip widths were made for another font. When the columns so
    // widened do not all fit the width of a grid that names a free-text
    // column (any other scrolls, its texts whole), they give way as a nurse
    // would want: first every column gives up the room it holds beyond its
    // text, widest first; then the text columns (names, descriptions: the
    // free-text column and those whose cells are words) are narrowed
    // together from the widest down, no narrower than their headings, so
    // that the dates, amounts, quantities and codes that tell lines apart
    // stay whole and in view. Text gives way only where that makes the
    // columns fit: a grid whose columns would not fit even with its texts
    // cut to their headings scrolls all the same, so its texts stay whole
    // (none wider than the grid shows at once) and it opens with whole
    // columns. A cell so cut shows its whole text on hover;
    // the columns cut are the grid's "givingWayColumns" property. A column
    // grows back to its width in twips, or its text, as the grid widens.
    void widenColumnsToContents();
    // The width a column needs to show its heading and every cell whole in
    // the grid's fonts. Measured once for each change of the column's texts
    // or the grid's fonts.
    int contentWidth(int col) const;
    // How many times the grid has fitted its columns, and measured a
    // column's texts, since it was made: a grid fits once for each change
    // of its contents or of the width it gives way in, and measures only
    // the columns whose texts changed.
    int fitCount() const { return m_fitCount; }
    int measureCount() const { return m_measureCount; }
    // On by default: whenever cells or headings change while the grid is
    // shown, and when it is shown after a change, its columns are widened to
    // their content once the change is done (widenColumnsToContents), so
    // that no text is cut or wrapped; a grid wider than its frame scrolls,
    // and one that gives way fits again when its width changes. Off leaves
    // the widths to the window.
    void setColumnsFitContents(bool on);
    bool columnsFitContents() const { return m_fitContents; }
    // The column of free text (a description, remarks) that gives way when
    // the columns do not all fit the grid's width, with the other text
    // columns (see widenColumnsToContents), whatever its cells hold. -1
    // (the default): the text columns are told by their cells.
    void setFreeTextColumn(int col);
    // The same for the column under the heading (blanks and case aside),
    // for grids whose columns come from the records they show.
    void setFreeTextColumn(const QString &heading);
    int freeTextColumn() const;
    // Off by default. On, for a list of more columns than a window shows
    // side by side: when the columns do not all fit the grid's width they
    // give up the room they hold beyond their texts, widest first, as those
    // of a grid with a free-text column do, but no text gives way: what
    // still does not fit scrolls, each column whole, so that the room the
    // window gave one column does not push the next out of view. Each
    // grows back to its width in twips as the grid widens.
    void setRoomBeyondTextsGivesWay(bool on);
    // The width the grid needs to show all its shown columns side by side
    // with room for the vertical scroll bar and the frame.
    int widthForAllColumns() const;

    // Switching redraw off while refilling avoids flicker, as in the old grid.
    void setRedraw(bool on);

    // Qt::Alignment() means general: text left, numbers right.
    void setColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment colAlignment(int col) const;
    // Overrides the column's alignment for one cell until it is cleared.
    void setCellAlignment(int row, int col, Qt::Alignment alignment);

    // Data rows + 1 (the heading row), like the old Rows; at least 1.
    int rows() const { return rowCount() + 1; }
    void setRows(int rows);
    int cols() const { return columnCount(); }
    void setCols(int cols);

    // Row 0 is the heading text.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // The current cell's text (the old Text).
    QString text() const { return textMatrix(row(), col()); }
    void setText(const QString &text) { setTextMatrix(row(), col(), text); }

    // Appends a row (or inserts it before data row `row`) whose cells, from
    // column 0, are the tab-separated parts of the text.
    void addItem(const QString &tabSeparatedCells, int row = -1);
    void removeItem(int row);
    // Empties every cell, headings included, and drops cell colours and
    // fonts; rows, columns, widths and column alignments stay.
    void clearGrid();
    // Runs `change`, which only sets the data of existing cells (no rows or
    // columns added or removed), telling the views once for the rows
    // [firstRow, lastRow] (grid rows, 1 = first data row) and, when
    // `heading`, the headings, instead of once for every property of every
    // cell: for filling a grid of thousands of rows.
    void changeQuietly(int firstRow, int lastRow, bool heading, const std::function<void()> &change);

    // The current cell. Without one, row() is 1 (0 when there is no data
    // row) and col() is 1 (0 when there is no second column), the old
    // grid's defaults.
    int row() const;
    void setRow(int row);
    int col() const;
    void setCol(int col);

    // Colours and fonts of a cell (row 0: of a heading). An invalid colour
    // restores the default.
    void setCellBackColor(int row, int col, const QColor &color);
    QColor cellBackColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor &color);
    QColor cellForeColor(int row, int col) const;
    // Every column but a fixed one.
    void setRowBackColor(int row, const QColor &color);
    void setCellBold(int row, int col, bool bold);
    bool cellBold(int row, int col) const;

    // The grid always keeps one data row; an empty grid is one whose row 1
    // has nothing in its first data column.
    bool isEmptyGrid() const;
    // cells[i] goes to column i + firstDataCol(). Writes into row 1 when
    // the grid is empty, else into a new last row; answers the row written.
    int appendLine(const QStringList &cells);
    // Removes the row, or, when it is the only data row, empties its cells
    // from column 1 on.
    void removeLine(int row);
    // One data row, empty and without cell formatting.
    void resetToOneEmptyRow();

    // Headings from the column names (from the first data column; a fixed
    // column 0 stays), one row per record (one empty row when there is none).
    // Replaces all text and cell formatting. colours, when given, tells the
    // background and text colours of each data row (1-based), set as its
    // cells are made, which a list of thousands of rows notices; an invalid
    // colour leaves the grid's own.
    using RowColours = std::function<void(int row, QColor &back, QColor &fore)>;
    void bindRecordset(const db::Recordset &recordset, const RowColours &colours = {});

    static int twipsToPixels(int twips);

    // Whether column 0 is the fixed column (the default) or a data column.
    void setFixedFirstColumn(bool fixed);
    bool hasFixedFirstColumn() const { return m_fixedFirstColumn; }
    // The first data column: 1 with the fixed column, else 0.
    int firstDataCol() const { return m_fixedFirstColumn ? 1 : 0; }

signals:
    // In grid coordinates; a click on a heading gives row 0.
    void cellClickedAt(int row, int col);
    void cellDoubleClickedAt(int row, int col);
    // The current cell moved (the old RowColChange/EnterCell).
    void rowColChanged(int row, int col);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // What is known of a column's cells until they change: the width that
    // shows them whole (-1: not measured) and whether they are words (-1:
    // not told).
    struct Measured {
        int width = -1;
        int words = -1;
    };
    void contentsChanged(int firstCol, int lastCol);
    void scheduleFit();
    void fitIfChanged();
    Measured &measured(int col) const;
    int measureContentWidth(int col) const;
    bool isTextColumn(int col) const;
    // The width the shown columns share.
    int roomForColumns() const;
    bool validCell(int row, int col, const char *what) const;
    QTableWidgetItem *cellItem(int row, int col);
    const QTableWidgetItem *existingItem(int row, int col) const;
    QTableWidgetItem *headingItem(int col);
    QTableWidgetItem *newFixedItem() const;
    void applyAlignment(QTableWidgetItem *item, int col, bool heading) const;
    void resetCell(int row, int col, bool keepText);
    void onRowsInserted(int first, int last);
    void onColumnsInserted(int first, int last);
    void onColumnsRemoved(int first, int last);

    QList<Qt::Alignment> m_colAlign;   // per column; empty = general
    QList<int> m_widthTwips;           // per column; -1 = not set by twips
    bool m_fixedFirstColumn = true;
    bool m_fitContents = true;
    bool m_fitPending = false;
    // Set by whatever may change the widths a fit gives: cells, headings,
    // fonts, widths set by the window, the free-text column.
    bool m_fitStale = true;
    bool m_applyingWidths = false;
    int m_fittedRoom = -1;
    int m_fitCount = 0;
    mutable int m_measureCount = 0;
    mutable std::vector<Measured> m_measured;
    mutable QFont m_measuredFont;
    mutable QFont m_measuredHeadingFont;
    int m_freeTextColumn = -1;
    bool m_roomBeyondTextsGivesWay = false;
    // Whether the columns are fitted again to each new width of the grid:
    // a free-text column or the room beyond the texts gives way.
    bool fitsEachWidth() const { return m_roomBeyondTextsGivesWay || freeTextColumn() >= 0; }
    QString m_freeTextHeading;
    // Makes room for the columns that tell lines apart out of the room
    // beyond the columns' texts and then out of the text columns, and sets
    // the shown columns `cols` to the widths so found.
    void giveWayToOtherColumns(const std::vector<int> &cols, std::vector<int> &widths, const std::vector<int> &content);
    void endAtAColumn(const std::vector<int> &cols, std::vector<int> &widths, const std::vector<int> &wanted, int room) const;
    bool isFixedCol(int col) const { return m_fixedFirstColumn && col == 0; }
};

} // namespace ui
