/*
 * A grid on top of QTableWidget that is addressed with row 0 as the heading row and data lines
 * from 1. Row 0 lives in the horizontal header, so line r is table row r - 1, and the public
 * methods and signals translate between the two. Cells are made on demand by cellItem, and
 * validCell guards access by logging and refusing a bad position. Alignment and twip widths are
 * kept per column in lists that follow the model's column signals. Changes to texts, fonts or
 * structure are reported to contentsChanged, which serves the fitting of column widths.
 */
#include "platform/ui/FlexGrid.h"

#include <QSignalBlocker>
#include <QStyle>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QtDebug>
#include <algorithm>
#include <limits>

namespace ui {

namespace {

// Marks a cell whose alignment was set for the cell itself.
constexpr int kCellAlignmentRole = Qt::UserRole + 0x4F1;

// Reads the application's palette at the moment of the call, so a colour already stored in a cell
// does not follow a later palette change. A number without a case gets the window colour.
QColor systemColor(quint32 index)
{
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 0x00: return pal.color(QPalette::Mid);                       // scroll bars
    case 0x01: return pal.color(QPalette::Dark);                      // desktop
    case 0x02: case 0x03: return pal.color(QPalette::Highlight);      // caption
    case 0x04: return pal.color(QPalette::Window);                    // menu
    case 0x05: return pal.color(QPalette::Base);                      // window background
    case 0x06: return pal.color(QPalette::Shadow);                    // window frame
    case 0x07: return pal.color(QPalette::WindowText);                // menu text
    case 0x08: return pal.color(QPalette::Text);                      // window text
    case 0x09: return pal.color(QPalette::HighlightedText);           // caption text
    case 0x0C: return pal.color(QPalette::Window);                    // MDI background
    case 0x0D: return pal.color(QPalette::Highlight);
    case 0x0E: return pal.color(QPalette::HighlightedText);
    case 0x0F: return pal.color(QPalette::Button);                    // button face
    case 0x10: return pal.color(QPalette::Dark);                      // button shadow
    case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 0x12: return pal.color(QPalette::ButtonText);
    case 0x14: return pal.color(QPalette::Light);                     // 3D highlight
    case 0x15: return pal.color(QPalette::Shadow);                    // 3D dark shadow
    case 0x16: return pal.color(QPalette::Midlight);                  // 3D light
    case 0x17: return pal.color(QPalette::ToolTipText);
    case 0x18: return pal.color(QPalette::ToolTipBase);
    default: return pal.color(QPalette::Window);
    }
}

// Commas are dropped before the test: "1,234.50" is read as 1234.50 and counts as a number, while
// "12 mg" and blank text do not. applyAlignment uses this to choose a side.
bool looksNumeric(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    t.remove(QLatin1Char(','));
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

} // namespace

// The red byte is the lowest: 0x0000FF is pure red and 0xFF0000 pure blue. With the top bit set,
// the low byte is a system colour number instead, so 0x8000000F gives the button face.
QColor vbColor(quint32 bbggrr)
{
    if (bbggrr & 0x80000000u)
        return systemColor(bbggrr & 0xFFu);
    return QColor(int(bbggrr & 0xFFu), int((bbggrr >> 8) & 0xFFu), int((bbggrr >> 16) & 0xFFu));
}

// 1440 twips make an inch, so at 96 dots per inch a pixel is 15 twips. 1000 twips give 66.67,
// rounded to 67 pixels; 7 twips or fewer round to 0, which hides a column in setColWidthTwips.
int FlexGrid::twipsToPixels(int twips)
{
    return qRound(twips / 15.0);
}

FlexGrid::FlexGrid(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSortingEnabled(false);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);

    // Qt calls slots in the order they were connected, so these run before the contentsChanged
    // connections below: the column lists and fixed cells are up to date when widths are
    // considered.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { onRowsInserted(first, last); });
    connect(model(), &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex &, int first, int last) { onColumnsInserted(first, last); });
    connect(model(), &QAbstractItemModel::columnsRemoved, this,
            [this](const QModelIndex &, int first, int last) { onColumnsRemoved(first, last); });

    // The table counts data rows from 0, hence r + 1. A click on a heading comes from the header
    // instead and is reported as row 0.
    connect(this, &QTableWidget::cellClicked, this,
            [this](int r, int c) { emit cellClickedAt(r + 1, c); });
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int c) { emit cellDoubleClickedAt(r + 1, c); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { emit cellClickedAt(0, c); });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        // Qt reports -1 when the current cell goes away, for instance when the last line is
        // removed; that is not passed on.
        if (r >= 0 && c >= 0)
            emit rowColChanged(r + 1, c);
    });

    // Fitting waits for the end of the change: a grid filled cell by cell
    // is measured once, not once per cell. Only the columns whose texts or
    // fonts changed are measured again; a colour changes no width.
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                // An empty role list means by Qt's convention that anything may have changed, so
                // it counts as a change of widths.
                const bool widths = roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole)
                                    || roles.contains(Qt::FontRole);
                if (!widths || !topLeft.isValid() || !bottomRight.isValid())
                    return;
                contentsChanged(topLeft.column(), bottomRight.column());
            });
    connect(model(), &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
        if (o == Qt::Horizontal)
            contentsChanged(first, last);
    });
    // Inserted or removed rows and columns can affect widths anywhere, so the range runs from
    // column 0 with no upper limit.
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                               &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(model(), changed, this, [this] { contentsChanged(0, std::numeric_limits<int>::max()); });
    connect(model(), &QAbstractItemModel::modelReset, this,
            [this] { contentsChanged(0, std::numeric_limits<int>::max()); });
    connect(model(), &QAbstractItemModel::layoutChanged, this,
            [this] { contentsChanged(0, std::numeric_limits<int>::max()); });
    // Widths the window or the nurse set are fitted again at the next
    // change of the grid's width.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!m_applyingWidths)
            m_fitStale = true;
    });

    // Must come after the connections: onColumnsInserted fills m_colAlign and m_widthTwips for
    // these two columns. Setting the counts earlier would leave the lists shorter than the grid.
    // One row here is the table's first data line, so rows() starts at 2.
    setColumnCount(2);
    setRowCount(1);
}

FlexGrid::~FlexGrid()
{
    // The table empties its model as it goes: what that tells is no change
    // to fit, and this grid's caches are gone by then.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(horizontalHeader(), nullptr, this, nullptr);
}

// --- structure ---------------------------------------------------------------

void FlexGrid::onRowsInserted(int first, int last)
{
    // Only a fixed first column needs its cells at once, for their button-coloured look; cells
    // elsewhere wait until cellItem needs them.
    if (columnCount() == 0 || !m_fixedFirstColumn)
        return;
    for (int r = first; r <= last; ++r) {
        if (!item(r, 0))
            setItem(r, 0, newFixedItem());
    }
}

void FlexGrid::onColumnsInserted(int first, int last)
{
    // Both lists hold one entry per column and must shift with the columns. No alignment means the
    // side is chosen by text, and -1 means no width was set in twips. The entries go in before
    // headingItem, which reads the alignment of its column.
    const int n = last - first + 1;
    m_colAlign.insert(first, n, Qt::Alignment());
    m_widthTwips.insert(first, n, -1);
    for (int c = first; c <= last; ++c)
        headingItem(c);
    // A new column 0 has no cells yet in the rows already there, so they get their fixed cells
    // now.
    if (first == 0)
        onRowsInserted(0, rowCount() - 1);
}

void FlexGrid::onColumnsRemoved(int first, int last)
{
    m_colAlign.remove(first, last - first + 1);
    m_widthTwips.remove(first, last - first + 1);
}

void FlexGrid::setFixedFirstColumn(bool fixed)
{
    if (fixed == m_fixedFirstColumn)
        return;
    // Set before the loop, because applyAlignment asks isFixedCol, which depends on the new state.
    m_fixedFirstColumn = fixed;
    if (columnCount() == 0)
        return;
    // The cells of column 0 take the look and flags of their new kind.
    for (int r = 0; r < rowCount(); ++r) {
        QTableWidgetItem *old = item(r, 0);
        // The text is copied first because setItem deletes the item it replaces. Colours, font and
        // an alignment set for the cell itself do not carry over.
        const QString text = old ? old->text() : QString();
        QTableWidgetItem *it;
        if (fixed) {
            it = newFixedItem();
        } else {
            it = new QTableWidgetItem;
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            applyAlignment(it, 0, false);
        }
        it->setText(text);
        setItem(r, 0, it);
    }
}

QTableWidgetItem *FlexGrid::newFixedItem() const
{
    auto *it = new QTableWidgetItem;
    // Enabled but not selectable or editable, so a fixed cell cannot be selected like a data cell.
    it->setFlags(Qt::ItemIsEnabled);
    it->setBackground(palette().color(QPalette::Button));
    it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return it;
}

void FlexGrid::setRows(int rows)
{
    // The heading is counted in rows but is no table row: setRows(5) gives four data lines, and
    // setRows(1), 0 or less gives none.
    setRowCount(qMax(rows, 1) - 1);
}

void FlexGrid::setCols(int cols)
{
    setColumnCount(qMax(cols, 0));
}

bool FlexGrid::validCell(int row, int col, const char *what) const
{
    // Accepts the heading row, so callers that only have a column to check pass row 0. A bad
    // position is logged with the grid's name and refused; the caller then returns without
    // changing anything.
    if (row >= 0 && row < rows() && col >= 0 && col < cols())
        return true;
    qWarning().nospace() << "FlexGrid " << objectName() << ": " << what << " (" << row << ", " << col
                         << ") outside " << rows() << " rows x " << cols() << " columns";
    return false;
}

QTableWidgetItem *FlexGrid::headingItem(int col)
{
    QTableWidgetItem *it = horizontalHeaderItem(col);
    if (!it) {
        it = new QTableWidgetItem;
        applyAlignment(it, col, true);
        setHorizontalHeaderItem(col, it);
    }
    return it;
}

QTableWidgetItem *FlexGrid::cellItem(int row, int col)
{
    // Makes the cell when it is not there yet, with the look of its column. The position must have
    // passed validCell. Readers use existingItem instead, which may answer null, so that reading
    // fills no empty cells.
    if (row == 0)
        return headingItem(col);
    QTableWidgetItem *it = item(row - 1, col);
    if (!it) {
        if (isFixedCol(col)) {
            it = newFixedItem();
        } else {
            it = new QTableWidgetItem;
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            applyAlignment(it, col, false);
        }
        setItem(row - 1, col, it);
    }
    return it;
}

const QTableWidgetItem *FlexGrid::existingItem(int row, int col) const
{
    return row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
}

// --- layout ------------------------------------------------------------------

void FlexGrid::setFormatString(const QString &format)
{
    // Example: "<Name|>Amount|^Day|Note" sets columns 0 to 3 left, right, centred and unset, and
    // the signs are cut from the headings. The grid grows to fit the headings but does not shrink,
    // and columns past the last heading stay as they are.
    const QStringList headings = format.split(QLatin1Char('|'));
    if (headings.size() > cols())
        setCols(int(headings.size()));
    const QFontMetrics fm = horizontalHeader()->fontMetrics();
    for (int c = 0; c < headings.size(); ++c) {
        QString heading = headings.at(c);
        Qt::Alignment align;
        if (heading.startsWith(QLatin1Char('<')))
            align = Qt::AlignLeft;
        else if (heading.startsWith(QLatin1Char('>')))
            align = Qt::AlignRight;
        else if (heading.startsWith(QLatin1Char('^')))
            align = Qt::AlignHCenter;
        if (align)
            heading.remove(0, 1);
        setColAlignment(c, align);
        setTextMatrix(0, c, heading);
        showColumn(c);
        // The heading's text plus two average characters of room. The width comes from pixels, so
        // the twip entry is put back to -1.
        setColumnWidth(c, fm.horizontalAdvance(heading) + 2 * fm.averageCharWidth());
        m_widthTwips[c] = -1;
    }
}

void FlexGrid::setColWidthTwips(int col, int twips)
{
    if (!validCell(0, col, "setColWidthTwips"))
        return;
    m_fitStale = true;
    // A negative width asks for the default width and also brings a hidden column back.
    if (twips < 0) {
        showColumn(col);
        setColumnWidth(col, horizontalHeader()->defaultSectionSize());
        m_widthTwips[col] = -1;
        return;
    }
    const int px = twipsToPixels(twips);
    if (px == 0) {
        hideColumn(col);
    } else {
        showColumn(col);
        setColumnWidth(col, px);
    }
    // The twips are kept as given because the rounding to pixels loses them; colWidthTwips needs
    // them to answer with the same number.
    m_widthTwips[col] = twips;
}

int FlexGrid::colWidthTwips(int col) const
{
    if (!validCell(0, col, "colWidthTwips"))
        return 0;
    const int set = m_widthTwips.at(col);
    const int px = isColumnHidden(col) ? 0 : columnWidth(col);
    // The stored twips hold only while the column still has their pixel width. After setting 1000
    // (67 pixels) the answer is 1000, not 67 * 15 = 1005; once the column is dragged to 80 pixels
    // it is 1200. A hidden column measures 0.
    if (set >= 0 && twipsToPixels(set) == px)
        return set;
    return px * 15;
}

void FlexGrid::setRowHeightTwips(int row, int twips)
{
    if (!validCell(row, 0, "setRowHeightTwips"))
        return;
    const int px = qMax(twipsToPixels(twips), 0);
    // The heading's height is that of the header widget, which is fixed so that its content no
    // longer decides it. Negative heights become 0.
    if (row == 0)
        horizontalHeader()->setFixedHeight(px);
    else
        setRowHeight(row - 1, px);
}

int FlexGrid::rowHeightTwips(int row) const
{
    if (!validCell(row, 0, "rowHeightTwips"))
        return 0;
    return (row == 0 ? horizontalHeader()->height() : rowHeight(row - 1)) * 15;
}

void FlexGrid::setRowHeightMinTwips(int twips)
{
    const int px = qMax(twipsToPixels(twips), 0);
    QHeaderView *vh = verticalHeader();
    // The header's minimum and default cover rows added later; the loop raises the rows already
    // there. Rows that are higher keep their height.
    vh->setMinimumSectionSize(px);
    if (vh->defaultSectionSize() < px)
        vh->setDefaultSectionSize(px);
    for (int r = 0; r < rowCount(); ++r) {
        if (rowHeight(r) < px)
            setRowHeight(r, px);
    }
}

void FlexGrid::setRedraw(bool on)
{
    // Turning updates off holds back painting only; the model and its signals go on as usual.
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void FlexGrid::applyAlignment(QTableWidgetItem *item, int col, bool heading) const
{
    // The order of precedence: an alignment set for the cell itself, then the column's, then the
    // text. With neither set, numbers in data cells go right, and headings, fixed cells and other
    // texts go left.
    if (item->data(kCellAlignmentRole).toBool())
        return;
    Qt::Alignment h = col < m_colAlign.size() ? m_colAlign.at(col) : Qt::Alignment();
    if (!h)
        h = (!heading && !isFixedCol(col) && looksNumeric(item->text())) ? Qt::AlignRight : Qt::AlignLeft;
    item->setTextAlignment(h | Qt::AlignVCenter);
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (!validCell(0, col, "setColAlignment"))
        return;
    // Vertical bits are dropped here, since applyAlignment adds the vertical centring itself.
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    // An explicit alignment does not depend on the text, and every cell made
    // since it was set carries it: setting it again (as each refill of a list
    // does) leaves thousands of cells as they are.
    const bool unchanged = horizontal && m_colAlign[col] == horizontal;
    m_colAlign[col] = horizontal;
    if (QTableWidgetItem *h = horizontalHeaderItem(col))
        applyAlignment(h, col, true);
    if (isFixedCol(col) || unchanged)
        return;
    // With the alignment cleared, the side depends on each text, so the cells are gone through
    // again. Cells not made yet get their alignment in cellItem.
    for (int r = 0; r < rowCount(); ++r) {
        if (QTableWidgetItem *it = item(r, col))
            applyAlignment(it, col, false);
    }
}

Qt::Alignment FlexGrid::colAlignment(int col) const
{
    return (col >= 0 && col < m_colAlign.size()) ? m_colAlign.at(col) : Qt::Alignment();
}

void FlexGrid::setCellAlignment(int row, int col, Qt::Alignment alignment)
{
    if (!validCell(row, col, "setCellAlignment"))
        return;
    QTableWidgetItem *it = cellItem(row, col);
    // The mark makes applyAlignment leave this cell alone when its text or its column's alignment
    // changes, until resetCell takes it off. The alignment is stored as given, so the caller
    // includes the vertical part.
    it->setData(kCellAlignmentRole, true);
    it->setTextAlignment(alignment);
}

// --- text --------------------------------------------------------------------

QString FlexGrid::textMatrix(int row, int col) const
{
    if (!validCell(row, col, "textMatrix"))
        return QString();
    const QTableWidgetItem *it = existingItem(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!validCell(row, col, "setTextMatrix"))
        return;
    QTableWidgetItem *it = cellItem(row, col);
    it->setText(text);
    // After the text, because the number test reads it: a cell going from "abc" to "12" moves to
    // the right in a column without an alignment.
    applyAlignment(it, col, row == 0);
}

void FlexGrid::addItem(const QString &tabSeparatedCells, int row)
{
    const int at = (row >= 1 && row < rows()) ? row : rows();
    insertRow(at - 1);
    const QStringList cells = tabSeparatedCells.split(QLatin1Char('\t'));
    for (int c = 0; c < cells.size() && c < cols(); ++c)
        setTextMatrix(at, c, cells.at(c));
}

void FlexGrid::removeItem(int row)
{
    // The heading row is refused without a log entry; a row past the end is logged by validCell.
    if (row < 1 || !validCell(row, 0, "removeItem"))
        return;
    removeRow(row - 1);
}

void FlexGrid::resetCell(int row, int col, bool keepText)
{
    // A cell that was never made has nothing to reset and is not made here.
    QTableWidgetItem *it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    if (!it)
        return;
    if (!keepText)
        it->setText(QString());
    if (row > 0 && isFixedCol(col))
        it->setBackground(palette().color(QPalette::Button));
    else
        it->setData(Qt::BackgroundRole, QVariant());
    it->setData(Qt::ForegroundRole, QVariant());
    it->setData(Qt::FontRole, QVariant());
    // The mark must go before applyAlignment, which would otherwise return early and keep the
    // cell's own alignment.
    it->setData(kCellAlignmentRole, QVariant());
    applyAlignment(it, col, row == 0);
}

void FlexGrid::changeQuietly(int firstRow, int lastRow, bool heading, const std::function<void()> &change)
{
    QAbstractItemModel *m = model();
    // A sorting grid moves rows as cells change: the views must hear each.
    if (isSortingEnabled()) {
        change();
        return;
    }
    {
        // The model's signals are blocked, so the views hear nothing until the one dataChanged
        // below. The change may therefore alter cells but must not add or remove rows or columns,
        // which the views would miss.
        const QSignalBlocker quiet(m);
        change();
    }
    // Lines are counted from 1 here and the range is cut to the grid. In a grid with no lines last
    // is 0, below firstRow, and no cell change is sent. The signal names no roles, so the
    // constructor's slot takes it as a change of widths.
    const int last = qMin(lastRow, rows() - 1);
    if (cols() > 0 && firstRow >= 1 && last >= firstRow)
        emit m->dataChanged(m->index(firstRow - 1, 0), m->index(last - 1, cols() - 1));
    if (heading && cols() > 0)
        emit m->headerDataChanged(Qt::Horizontal, 0, cols() - 1);
}

void FlexGrid::clearGrid()
{
    // Empties texts, colours, fonts and cell alignments, headings included; the numbers of rows
    // and columns stay.
    changeQuietly(1, rows() - 1, true, [this] {
        for (int r = 0; r < rows(); ++r) {
            for (int c = 0; c < cols(); ++c)
                resetCell(r, c, false);
        }
    });
}

// --- current cell ------------------------------------------------------------

int FlexGrid::row() const
{
    // Without a current cell the first line is answered, or 0 when there is no line.
    const int r = currentRow();
    if (r >= 0)
        return r + 1;
    return rowCount() > 0 ? 1 : 0;
}

void FlexGrid::setRow(int row)
{
    if (row < 1 || !validCell(row, 0, "setRow"))
        return;
    // Keeps the current column. Moving the current cell also emits rowColChanged through the
    // constructor's connection.
    setCurrentCell(row - 1, qMin(col(), cols() - 1));
}

int FlexGrid::col() const
{
    const int c = currentColumn();
    if (c >= 0)
        return c;
    return columnCount() > firstDataCol() ? firstDataCol() : 0;
}

void FlexGrid::setCol(int col)
{
    // With no line there is no cell to make current; past this check row() is at least 1, so row()
    // - 1 is a valid table row.
    if (!validCell(0, col, "setCol") || rowCount() == 0)
        return;
    setCurrentCell(row() - 1, col);
}

// --- colours and fonts -------------------------------------------------------

void FlexGrid::setCellBackColor(int row, int col, const QColor &color)
{
    if (!validCell(row, col, "setCellBackColor"))
        return;
    QTableWidgetItem *it = cellItem(row, col);
    // An invalid colour means back to the default look: the button colour for a fixed cell, no
    // background of its own for others.
    if (color.isValid())
        it->setBackground(color);
    else if (row > 0 && isFixedCol(col))
        it->setBackground(palette().color(QPalette::Button));
    else
        it->setData(Qt::BackgroundRole, QVariant());
}

QColor FlexGrid::cellBackColor(int row, int col) const
{
    if (!validCell(row, col, "cellBackColor"))
        return QColor();
    const QTableWidgetItem *it = existingItem(row, col);
    // A cell without a brush of its own answers an invalid colour, which setCellBackColor
    // understands as the default, so a colour read here can be put back later.
    if (!it || it->background().style() == Qt::NoBrush)
        return QColor();
    return it->background().color();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor &color)
{
    if (!validCell(row, col, "setCellForeColor"))
        return;
    QTableWidgetItem *it = cellItem(row, col);
    if (color.isValid())
        it->setForeground(color);
    else
        it->setData(Qt::ForegroundRole, QVariant());
}

QColor FlexGrid::cellForeColor(int row, int col) const
{
    if (!validCell(row, col, "cellForeColor"))
        return QColor();
    const QTableWidgetItem *it = existingItem(row, col);
    if (!it || it->foreground().style() == Qt::NoBrush)
        return QColor();
    return it->foreground().color();
}

void FlexGrid::setRowBackColor(int row, const QColor &color)
{
    // Starts past the fixed column, which keeps its button look.
    for (int c = firstDataCol(); c < cols(); ++c)
        setCellBackColor(row, c, color);
}

void FlexGrid::setCellBold(int row, int col, bool bold)
{
    if (!validCell(row, col, "setCellBold"))
        return;
    QTableWidgetItem *it = cellItem(row, col);
    // Starts from the font the cell has, so its other settings stay. The cell keeps a font of its
    // own even when bold is taken off, until resetCell clears it.
    QFont f = it->font();
    f.setBold(bold);
    it->setFont(f);
}

bool FlexGrid::cellBold(int row, int col) const
{
    if (!validCell(row, col, "cellBold"))
        return false;
    const QTableWidgetItem *it = existingItem(row, col);
    return it && it->data(Qt::FontRole).isValid() && it->font().bold();
}

// --- one data row at least ---------------------------------------------------

bool FlexGrid::isEmptyGrid() const
{
    if (rows() < 2 || cols() <= firstDataCol())
        return true;
    return textMatrix(1, firstDataCol()).isEmpty();
}

int FlexGrid::appendLine(const QStringList &cells)
{
    int target;
    if (isEmptyGrid()) {
        if (rows() < 2)
            setRows(2);
        target = 1;
    } else {
        setRows(rows() + 1);
        target = rows() - 1;
    }
    const int first = firstDataCol();
    if (cells.size() + first > cols())
        qWarning() << "FlexGrid" << objectName() << ": appendLine drops cells past column" << cols() - 1;
    // Texts start after the fixed column. When the list is shorter than the grid, the remaining
    // cells are left as they are.
    for (int i = 0; i < cells.size() && i + first < cols(); ++i)
        setTextMatrix(target, i + first, cells.at(i));
    return target;
}

void FlexGrid::removeLine(int row)
{
    if (row < 1 || !validCell(row, 0, "removeLine"))
        return;
    // rows() of 2 is the heading and one line. That line is emptied and not removed, which keeps
    // the state appendLine fills again; its fixed cell and its colours stay.
    if (rows() > 2) {
        removeRow(row - 1);
        return;
    }
    for (int c = firstDataCol(); c < cols(); ++c)
        setTextMatrix(row, c, QString());
}

void FlexGrid::resetToOneEmptyRow()
{
    setRows(2);
    for (int c = 0; c < cols(); ++c)
        resetCell(1, c, false);
}

} // namespace ui
