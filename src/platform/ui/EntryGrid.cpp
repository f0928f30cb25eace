#include "platform/ui/EntryGrid.h"

#include "platform/ui/KeyFilter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShowEvent>

#include <algorithm>

namespace ui {

EntryGrid::EntryGrid(QWidget *parent) : FlexGrid(parent)
{
    // Hiding the focused box must not move the current cell as a Tab would.
    setTabKeyNavigation(false);
    connect(this, &FlexGrid::rowColChanged, this, [this](int, int) {
        if (!m_moving)
            onCellChanged();
    });
    // Columns widen to their content after a line is filled: the open box
    // follows its cell rather than staying where the cell was.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { followCell(); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { followCell(); });
    connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (clickEntersCell && !m_moving && r + 1 == row() && c == col())
            enterCell();
    });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { followLine(); });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { followLine(); });
}

namespace {

// The box laid over a cell is the cell's width, or wider while what is
// typed into it is longer (up to the grid's right edge), so that the whole
// entry reads as it is typed rather than a part of it.
void placeOverCell(QLineEdit &editor, const QRect &cell)
{
    editor.setProperty("cellWidth", cell.width());
    QRect r = cell;
    const int needed = editor.fontMetrics().horizontalAdvance(editor.text()) + 8;
    if (QWidget *viewport = editor.parentWidget(); viewport && needed > r.width())
        r.setWidth(qMax(r.width(), qMin(needed, viewport->width() - r.x())));
    editor.setGeometry(r);
}

} // namespace

void EntryGrid::followLine()
{
    // The current cell stays on its line when lines above it go or come;
    // the cell left next is that line's.
    if (currentRow() >= 0 && currentColumn() >= 0) {
        m_lastRow = row();
        m_lastCol = col();
    }
    followCell();
}

void EntryGrid::followCell()
{
    if (!m_editor || m_editor->isHidden() || isExcluded(col()))
        return;
    const QRect r = visualRect(model()->index(row() - 1, col()));
    if (r.width() > 2 && r.height() > 2)
        placeOverCell(*m_editor, r);
}

bool EntryGrid::isNumericCellChar(QChar ch)
{
    return (ch.isDigit() && ch.unicode() < 128) || ch == u'.' || ch == u'/';
}

void EntryGrid::attachEditor(QLineEdit *editor)
{
    m_editor = editor;
    editor->setParent(viewport());
    editor->setFrame(false);
    editor->hide();
    editor->installEventFilter(this);
    // What is pasted or dropped into a cell meets the rules of typed keys,
    // and a text longer than the column holds is refused whole; the rules
    // follow the cell (enterCell).
    KeyFilter::install(editor, KeyFilter::UpperCase);
    connect(editor, &QLineEdit::textChanged, this, [editor] {
        if (!editor->isHidden())
            placeOverCell(*editor, QRect(editor->pos(), QSize(editor->property("cellWidth").toInt(), editor->height())));
    });
}

int EntryGrid::nextEditableColumn(int col, int dir, int bound) const
{
    // Columns past the length table and columns too narrow to show the box
    // count as skipped too.
    int last = maxLengths.isEmpty() ? cols() : std::min(cols(), int(maxLengths.size()));
    if (dir > 0 && bound >= 0)
        last = std::min(last, bound + 1);
    for (int c = col + dir; c >= 1 && c < last; c += dir) {
        if (!isExcluded(c) && columnWidth(c) > 2)
            return c;
    }
    return -1;
}

void EntryGrid::hideEditor()
{
    if (!m_editor)
        return;
    if (m_editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_editor->hide();
    m_editor->clear();
}

void EntryGrid::putTextBox(int col, int row)
{
    if (prompt) {
        const QString p = prompt(col);
        if (!p.isEmpty())
            emit promptChanged(p);
    }
    if (!m_editor)
        return;
    if (!isExcluded(col)) {
        const QRect r = visualRect(model()->index(row - 1, col));
        if (r.width() > 2 && r.height() > 2) {
            placeOverCell(*m_editor, r);
            if (m_editor->isHidden())
                m_editor->show();
        } else {
            m_editor->hide();
        }
    }
    m_editor->setText(textMatrix(row, col));
}

void EntryGrid::enterCell()
{
    const int r = row();
    const int c = col();
    if (canEditRow && !canEditRow(r))
        return;
    if (c >= maxLengths.size() || !m_editor)
        return;  // the columns past the list take no box
    // The column's length is the box's limit, kept by its filter: typing
    // stops there, a longer paste is refused in words rather than cut.
    m_editor->setMaxLength(32767);
    if (KeyFilter *filter = KeyFilter::of(m_editor)) {
        const bool numeric = numericColumns.contains(c);
        filter->setModes(numeric ? KeyFilter::Modes() : KeyFilter::Modes(KeyFilter::UpperCase));
        filter->setAllowed(numeric ? KeyFilter::CharRule(isNumericCellChar) : KeyFilter::CharRule());
        QString name = textMatrix(0, c).trimmed();
        if (name.isEmpty())
            name = QStringLiteral("this cell");
        filter->setLimit(qMax(0, maxLengths[c]), name);
    }
    putTextBox(c, r);
    m_editor->selectAll();
    if (m_editor->isVisible())
        m_editor->setFocus();
}

void EntryGrid::moveTo(int r, int c)
{
    m_moving = true;
    setRow(r);
    setCol(c);
    m_moving = false;
    onCellChanged();
}

void EntryGrid::onCellChanged()
{
    const int leftRow = m_lastRow;
    const int leftCol = m_lastCol;
    m_lastRow = row();
    m_lastCol = col();
    hideEditor();
    if (leftRow != m_lastRow || leftCol != m_lastCol)
        emit cellLeft(leftRow, leftCol);
    enterCell();
}

bool EntryGrid::handleKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        emit functionKey(key);
        return true;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed(row(), col());
        return true;
    case Qt::Key_Home: {
        const int c = nextEditableColumn(col(), -1);
        if (c > 0)
            moveTo(row(), c);
        return true;
    }
    case Qt::Key_End: {
        const int c = nextEditableColumn(col(), +1, endBound);
        if (c > 0)
            moveTo(row(), c);
        return true;
    }
    case Qt::Key_Up:
        if (row() > 1)
            moveTo(row() - 1, col());
        return true;
    case Qt::Key_Down:
        if (row() < rows() - 1)
            moveTo(row() + 1, col());
        return true;
    default:
        break;
    }
    // Esc carries a character of its own, but it is the window's key (its
    // leaving question or cancel), not one typed into a cell.
    const QString typed = event->text();
    if (typed.isEmpty() || event->modifiers().testFlag(Qt::ControlModifier) || key == Qt::Key_Backspace
        || key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Tab
        || key == Qt::Key_Escape)
        return false;
    if (typed == QLatin1String("'"))
        return true;
    if (numericColumns.contains(col())) {
        for (const QChar ch : typed) {
            if (!isNumericCellChar(ch))
                return true;
        }
        return false;
    }
    const QString upper = typed.toUpper();
    if (upper != typed && m_editor) {
        m_editor->insert(upper);
        return true;
    }
    return false;
}

bool EntryGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        if (handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    if (watched == m_editor && clickEntersCell) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton || mouse->buttons().testFlag(Qt::LeftButton)) {
                // The press is the cell's click; the rest of it would move
                // the caret or drag a selection out of the text selected.
                if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
                    enterCell();
                return true;
            }
        }
    }
    return FlexGrid::eventFilter(watched, event);
}

void EntryGrid::showEvent(QShowEvent *event)
{
    FlexGrid::showEvent(event);
    if (event->spontaneous() || !m_editor || !isEnabled())
        return;
    QWidget *focus = window()->focusWidget();
    if (focus && focus != this && !isAncestorOf(focus))
        return;
    enterCell();
}

void EntryGrid::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        emit functionKey(key);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        enterCell();
        return;
    }
    FlexGrid::keyPressEvent(event);
}

} // namespace ui
