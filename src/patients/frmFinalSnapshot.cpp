/*
 * Remembers how a form and its named controls look and what they hold, and puts back what has
 * changed since. The constructor makes one Control for the form and one for each control that
 * isControl accepts, and take fills it; restore has each Control compare its widget with what was
 * taken and write only the differences. For table and list widgets, signals from the model raise
 * contentsChanged, so the cell-by-cell comparison is skipped when nothing was touched. The
 * snapshot has to be taken before the changes it should undo, and it can be restored more than
 * once.
 */
#include "patients/frmFinalSnapshot.h"

#include "platform/ui/FlexGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDataStream>
#include <QDate>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMetaProperty>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVariant>
#include <algorithm>

namespace patients {

namespace {

// Whether two values are the same. Pictures have no comparison of their
// own: one is the same as another when it is a copy of it.
bool same(const QVariant &a, const QVariant &b)
{
    // Differing types are unequal outright, so a number and a text that would convert to each
    // other still count as a change.
    if (a.metaType() != b.metaType())
        return false;
    switch (a.metaType().id()) {
    case QMetaType::QIcon:
        // Copies of a picture share one cache key. The same image loaded twice has two keys and
        // counts as different, which costs an unneeded write but misses no replaced picture.
        return a.value<QIcon>().cacheKey() == b.value<QIcon>().cacheKey();
    case QMetaType::QPixmap:
        return a.value<QPixmap>().cacheKey() == b.value<QPixmap>().cacheKey();
    case QMetaType::QImage:
        return a.value<QImage>().cacheKey() == b.value<QImage>().cacheKey();
    default:
        // At this point both have the same type, so an invalid a means that b is invalid too and
        // the two are equal.
        return !a.isValid() || a == b;
    }
}

bool same(const QMap<int, QVariant> &a, const QMap<int, QVariant> &b)
{
    // With equal sizes both maps can be walked side by side, because QMap keeps its keys in order;
    // the first differing key or value ends it. The size test also keeps j from running past the
    // end of b.
    if (a.size() != b.size())
        return false;
    for (auto i = a.cbegin(), j = b.cbegin(); i != a.cend(); ++i, ++j)
        if (i.key() != j.key() || !same(i.value(), j.value()))
            return false;
    return true;
}

// A cell of a grid or a line of a list: whether there is an item, and what
// it holds (every role it was given) and allows.
struct Cell {
    bool exists = false;
    Qt::ItemFlags flags;
    QMap<int, QVariant> data;

    bool operator==(const Cell &o) const
    {
        // Two missing items are equal whatever else the structs hold. For two existing ones the
        // cheap flag comparison comes before the walk through the roles.
        return exists == o.exists && (!exists || (flags == o.flags && same(data, o.data)));
    }
};

// The caller says whether there is an item, because a table's model gives a valid index for an
// empty cell too. Without an item the flags and roles stay at their defaults.
Cell cellOf(const QAbstractItemModel &model, int row, int col, bool exists)
{
    Cell c;
    c.exists = exists;
    if (exists) {
        const QModelIndex index = model.index(row, col);
        c.flags = model.flags(index);
        c.data = model.itemData(index);
    }
    return c;
}

// Builds an item that belongs to no widget yet. The caller must hand it to a table or list, which
// then owns it.
template <class Item>
Item *itemOf(const Cell &c)
{
    auto *item = new Item;
    item->setFlags(c.flags);
    for (auto i = c.data.cbegin(); i != c.data.cend(); ++i)
        item->setData(i.key(), i.value());
    return item;
}

// A heading item, whole (its roles as the item keeps them); empty: none.
QByteArray headingOf(const QTableWidgetItem *item)
{
    QByteArray bytes;
    if (item) {
        // The flags are written in front because the item's own write stores its roles and not its
        // flags. They take four bytes, so an existing item never yields an empty array, and empty
        // can stand for no heading.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << int(item->flags());
        item->write(out);
    }
    return bytes;
}

QTableWidgetItem *headingItem(const QByteArray &bytes)
{
    // Reads in the order headingOf wrote: flags, then roles. The new item belongs to the caller
    // until a header takes it, and null means that there was no heading.
    if (bytes.isEmpty())
        return nullptr;
    auto *item = new QTableWidgetItem;
    QDataStream in(bytes);
    int flags = 0;
    in >> flags;
    item->read(in);
    item->setFlags(Qt::ItemFlags(flags));
    return item;
}

struct Tab {
    bool visible = true;
    bool enabled = true;
    QString text;
    bool operator==(const Tab &) const = default;
};

using Position = std::pair<int, int>;

Position positionOf(const QModelIndex &index)
{
    // The pair (-1, -1) stands for no cell, which putView recognises by the negative row.
    return index.isValid() ? Position(index.row(), index.column()) : Position(-1, -1);
}

std::vector<Position> selectionOf(const QAbstractItemView &view)
{
    std::vector<Position> out;
    if (const QItemSelectionModel *s = view.selectionModel())
        for (const QModelIndex &i : s->selectedIndexes())
            out.push_back(positionOf(i));
    // Sorted so that the order of selecting plays no part: cells picked as (2, 0) then (1, 0)
    // compare equal to the same cells picked the other way round.
    std::sort(out.begin(), out.end());
    return out;
}

// A control of the form: a widget with a name of its own, not one of Qt's
// inner parts (named "qt_...", or the buttons and boxes inside a tab bar,
// a spin, date or combo box, or a calendar, which their owner lays out).
bool isControl(const QWidget &w, const QWidget &form)
{
    const QString name = w.objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return false;
    // The walk starts at the parent and stops short of the form, so a combo box itself is accepted
    // while a named line edit inside it is turned away. Restoring such an inner part separately
    // would compete with restoring its owner.
    for (const QWidget *p = w.parentWidget(); p && p != &form; p = p->parentWidget())
        if (qobject_cast<const QTabBar *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QComboBox *>(p) || qobject_cast<const QCalendarWidget *>(p))
            return false;
    return true;
}

} // namespace

// The remembered state of one widget. A single struct serves every kind of widget, so only the
// fields that suit the kind are filled and the others keep their defaults. take and put must
// branch alike: a field taken for one kind has to be put back in the same kind's branch.
struct FormSnapshot::Control {
    // Becomes null when the widget is deleted, and put then does nothing for it.
    QPointer<QWidget> widget;
    bool isForm = false;

    // Every widget.
    bool hidden = false;
    bool disabled = false;
    QString styleSheet;
    QString toolTip;
    QString windowTitle;
    bool ownPalette = false;
    QPalette palette;
    bool ownFont = false;
    QFont font;
    std::vector<std::pair<QByteArray, QVariant>> properties;

    // Boxes, labels and buttons.
    QString text;
    int cursor = 0;
    bool readOnly = false;
    bool checked = false;
    // The current choice, page or tab.
    int index = -1;
    std::vector<std::pair<QString, QVariant>> choices;
    // A spin or date box's value: its class's own (user) property.
    QVariant value;
    // Meters and sliders.
    int minimum = 0;
    int maximum = 0;
    int number = 0;
    // A calendar.
    QDate date;
    int shownYear = 0;
    int shownMonth = 0;
    std::vector<Tab> tabs;

    // Lists and grids: the items (a QListWidget's or QTableWidget's), and
    // whether the model said they changed since they were last compared.
    bool items = false;
    // Raised by the model's signals that the constructor connects, and lowered by putView once the
    // contents have been put back.
    bool contentsChanged = false;
    int rows = 0;
    int cols = 0;
    // Row by row: the cell at row r and column c is at r * cols + c. With 5 columns, row 2 and
    // column 3 is entry 13.
    std::vector<Cell> cells;
    std::vector<QByteArray> headings;
    std::vector<QByteArray> rowHeadings;
    // Any item view: its current cell and selection; a table's columns and
    // rows as its headers size and hide them.
    bool view = false;
    Position current{-1, -1};
    std::vector<Position> selected;
    bool table = false;
    std::vector<int> widths;
    std::vector<bool> columnHidden;
    int defaultHeight = 0;
    std::vector<int> heights;
    std::vector<bool> rowHidden;
    // A flex grid's own conventions.
    bool grid = false;
    bool fixedFirst = true;
    bool fitsContents = true;
    int freeText = -1;
    std::vector<int> twips;
    std::vector<Qt::Alignment> alignments;

    bool scrolls = false;
    int hScroll = 0;
    int vScroll = 0;

    void take(QWidget &w);
    void put();
    void takeItems();
    void putItems();
    void putView();
};

void FormSnapshot::Control::take(QWidget &w)
{
    widget = &w;
    // isHidden tells whether the widget itself was hidden. A control on a tab page not in front is
    // invisible without being hidden, and must not be hidden on restore.
    hidden = w.isHidden();
    // This attribute is set when the widget itself was disabled and not when it is only greyed by
    // a disabled parent. Using isEnabled would turn the parent's state into a lasting one of the
    // child.
    disabled = w.testAttribute(Qt::WA_ForceDisabled);
    styleSheet = w.styleSheet();
    toolTip = w.toolTip();
    windowTitle = w.windowTitle();
    // A palette is kept only when the widget has one of its own; otherwise put lets it inherit
    // again instead of fixing the inherited colours. The font is treated in the same way.
    ownPalette = w.testAttribute(Qt::WA_SetPalette);
    if (ownPalette)
        palette = w.palette();
    ownFont = w.testAttribute(Qt::WA_SetFont);
    if (ownFont)
        font = w.font();
    // Names beginning with "_q_" are reserved for Qt's own use, and put passes over them too.
    for (const QByteArray &name : w.dynamicPropertyNames())
        if (!name.startsWith("_q_"))
            properties.emplace_back(name, w.property(name.constData()));

    if (auto *line = qobject_cast<QLineEdit *>(&w)) {
        text = line->text();
        cursor = line->cursorPosition();
        readOnly = line->isReadOnly();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(&w)) {
        text = memo->toPlainText();
        cursor = memo->textCursor().position();
        readOnly = memo->isReadOnly();
    } else if (auto *rich = qobject_cast<QTextEdit *>(&w)) {
        text = rich->toHtml();
        cursor = rich->textCursor().position();
        readOnly = rich->isReadOnly();
    } else if (auto *label = qobject_cast<QLabel *>(&w)) {
        text = label->text();
    } else if (auto *button = qobject_cast<QAbstractButton *>(&w)) {
        text = button->text();
        checked = button->isChecked();
    } else if (auto *combo = qobject_cast<QComboBox *>(&w)) {
        // Each line is kept as its text and its user data, the two things put compares and adds
        // again.
        for (int i = 0; i < combo->count(); ++i)
            choices.emplace_back(combo->itemText(i), combo->itemData(i));
        index = combo->currentIndex();
        text = combo->currentText();
    } else if (qobject_cast<QAbstractSpinBox *>(&w)) {
        // The user property is the one a class marks as its main value: a number for QSpinBox, a
        // date for QDateEdit. Reading it through the meta-object lets one branch serve them all.
        value = w.metaObject()->userProperty().read(&w);
    } else if (auto *slider = qobject_cast<QAbstractSlider *>(&w)) {
        minimum = slider->minimum();
        maximum = slider->maximum();
        number = slider->value();
    } else if (auto *meter = qobject_cast<QProgressBar *>(&w)) {
        minimum = meter->minimum();
        maximum = meter->maximum();
        number = meter->value();
    } else if (auto *tabWidget = qobject_cast<QTabWidget *>(&w)) {
        index = tabWidget->currentIndex();
        for (int i = 0; i < tabWidget->count(); ++i)
            tabs.push_back({tabWidget->isTabVisible(i), tabWidget->isTabEnabled(i), tabWidget->tabText(i)});
    } else if (auto *stack = qobject_cast<QStackedWidget *>(&w)) {
        index = stack->currentIndex();
    } else if (auto *calendar = qobject_cast<QCalendarWidget *>(&w)) {
        date = calendar->selectedDate();
        shownYear = calendar->yearShown();
        shownMonth = calendar->monthShown();
    }

    // Outside the chain above, because view state applies to any item view, with or without items
    // of its own.
    if (auto *v = qobject_cast<QAbstractItemView *>(&w)) {
        view = true;
        // Only these two classes hold items that can be rebuilt. A view on some other model has
        // its selection, headers and scroll position restored, but not its data.
        items = qobject_cast<QTableWidget *>(&w) || qobject_cast<QListWidget *>(&w);
        if (items)
            takeItems();
        current = positionOf(v->currentIndex());
        selected = selectionOf(*v);
        if (auto *t = qobject_cast<QTableView *>(&w)) {
            table = true;
            const QHeaderView *h = t->horizontalHeader();
            for (int c = 0; c < h->count(); ++c) {
                // A hidden column reports a size of 0, which is why putView uses the stored width
                // only for columns that were visible.
                widths.push_back(h->sectionSize(c));
                columnHidden.push_back(h->isSectionHidden(c));
            }
            const QHeaderView *vh = t->verticalHeader();
            defaultHeight = vh->defaultSectionSize();
            for (int r = 0; r < vh->count(); ++r) {
                heights.push_back(vh->sectionSize(r));
                rowHidden.push_back(vh->isSectionHidden(r));
            }
        }
        if (auto *g = qobject_cast<::ui::FlexGrid *>(&w)) {
            grid = true;
            fixedFirst = g->hasFixedFirstColumn();
            fitsContents = g->columnsFitContents();
            freeText = g->freeTextColumn();
            for (int c = 0; c < g->cols(); ++c) {
                twips.push_back(g->colWidthTwips(c));
                alignments.push_back(g->colAlignment(c));
            }
        }
    }
    // Text boxes, item views and other scroll areas all pass here, in addition to their own
    // branch.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(&w)) {
        scrolls = true;
        hScroll = area->horizontalScrollBar()->value();
        vScroll = area->verticalScrollBar()->value();
    }
}

void FormSnapshot::Control::takeItems()
{
    // Filled from empty, because the vectors are addressed by position and leftovers would shift
    // each entry.
    cells.clear();
    headings.clear();
    rowHeadings.clear();
    if (auto *t = qobject_cast<QTableWidget *>(widget.data())) {
        rows = t->rowCount();
        cols = t->columnCount();
        cells.reserve(size_t(rows) * size_t(cols));
        // The null test tells an empty cell from one whose item has an empty text.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                cells.push_back(cellOf(*t->model(), r, c, t->item(r, c) != nullptr));
        for (int c = 0; c < cols; ++c)
            headings.push_back(headingOf(t->horizontalHeaderItem(c)));
        for (int r = 0; r < rows; ++r)
            rowHeadings.push_back(headingOf(t->verticalHeaderItem(r)));
    } else if (auto *l = qobject_cast<QListWidget *>(widget.data())) {
        rows = l->count();
        cols = 1;
        cells.reserve(size_t(rows));
        for (int r = 0; r < rows; ++r)
            cells.push_back(cellOf(*l->model(), r, 0, true));
    }
}

void FormSnapshot::Control::putItems()
{
    if (auto *t = qobject_cast<QTableWidget *>(widget.data())) {
        // With sorting on, writing a cell could move its row at once, and the rest of the loop
        // would then compare and write the wrong rows.
        const bool sorting = t->isSortingEnabled();
        t->setSortingEnabled(false);
        // The size is matched first, so that each r and c below exists both in the table and in
        // cells. Surplus rows and columns go with their items, and new ones start empty.
        if (t->columnCount() != cols)
            t->setColumnCount(cols);
        if (t->rowCount() != rows)
            t->setRowCount(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const Cell &was = cells[size_t(r) * size_t(cols) + size_t(c)];
                // A cell that still matches keeps its item object, so only changed cells are
                // replaced.
                if (cellOf(*t->model(), r, c, t->item(r, c) != nullptr) == was)
                    continue;
                // setItem takes ownership of the new item and deletes the old one. takeItem gives
                // ownership back, so the item has to be deleted here; deleting null does nothing.
                if (was.exists)
                    t->setItem(r, c, itemOf<QTableWidgetItem>(was));
                else
                    delete t->takeItem(r, c);
            }
        // Headings are compared as the bytes headingOf makes, so a changed flag or role counts as
        // much as a changed text. An empty entry means the heading has to be removed.
        for (int c = 0; c < cols; ++c)
            if (headingOf(t->horizontalHeaderItem(c)) != headings[size_t(c)]) {
                if (QTableWidgetItem *h = headingItem(headings[size_t(c)]))
                    t->setHorizontalHeaderItem(c, h);
                else
                    delete t->takeHorizontalHeaderItem(c);
            }
        for (int r = 0; r < rows; ++r)
            if (headingOf(t->verticalHeaderItem(r)) != rowHeadings[size_t(r)]) {
                if (QTableWidgetItem *h = headingItem(rowHeadings[size_t(r)]))
                    t->setVerticalHeaderItem(r, h);
                else
                    delete t->takeVerticalHeaderItem(r);
            }
        t->setSortingEnabled(sorting);
    } else if (auto *l = qobject_cast<QListWidget *>(widget.data())) {
        const bool sorting = l->isSortingEnabled();
        l->setSortingEnabled(false);
        // Once the count differs, lines can no longer be matched by place. With 5 lines taken and
        // 6 present, the list is emptied and the 5 are added again; with equal counts only the
        // differing lines are replaced.
        if (l->count() != rows) {
            l->clear();
            for (const Cell &c : cells)
                l->addItem(itemOf<QListWidgetItem>(c));
        } else {
            for (int r = 0; r < rows; ++r)
                if (!(cellOf(*l->model(), r, 0, true) == cells[size_t(r)])) {
                    // takeItem releases the line to the caller, who deletes it. The replacement
                    // goes in at the same row, so the lines after it keep their places.
                    delete l->takeItem(r);
                    l->insertItem(r, itemOf<QListWidgetItem>(cells[size_t(r)]));
                }
        }
        l->setSortingEnabled(sorting);
    }
}

// Works from the contents outward: items, then the grid's own settings, then headers, then
// selection and current cell. The later steps need the rows and columns that the earlier ones
// bring back.
void FormSnapshot::Control::putView()
{
    auto *v = qobject_cast<QAbstractItemView *>(widget.data());
    if (!v)
        return;
    if (items && contentsChanged)
        putItems();
    // Lowered after putItems, not before: its writes make the model signal again, and the blocker
    // in put silences only the widget, so the flag would otherwise stay up and force a needless
    // comparison next time.
    contentsChanged = false;
    if (auto *g = qobject_cast<::ui::FlexGrid *>(v)) {
        if (g->hasFixedFirstColumn() != fixedFirst)
            g->setFixedFirstColumn(fixedFirst);
        if (g->columnsFitContents() != fitsContents)
            g->setColumnsFitContents(fitsContents);
        if (g->freeTextColumn() != freeText)
            g->setFreeTextColumn(freeText);
        // Stops at the shorter of the two counts, so columns the grid gained or lost since the
        // snapshot are not addressed.
        for (int c = 0; c < g->cols() && c < int(twips.size()); ++c) {
            if (g->colAlignment(c) != alignments[size_t(c)])
                g->setColAlignment(c, alignments[size_t(c)]);
            if (g->colWidthTwips(c) != twips[size_t(c)])
                g->setColWidthTwips(c, twips[size_t(c)]);
        }
    }
    if (auto *t = qobject_cast<QTableView *>(v)) {
        QHeaderView *h = t->horizontalHeader();
        for (int c = 0; c < h->count() && c < int(widths.size()); ++c) {
            // A section is shown before it is sized, because Qt only stores a size given to a
            // hidden one. The sizing is skipped for columns that were hidden, whose stored width
            // of 0 is not their real one.
            if (h->isSectionHidden(c) != columnHidden[size_t(c)])
                h->setSectionHidden(c, columnHidden[size_t(c)]);
            if (!columnHidden[size_t(c)] && h->sectionSize(c) != widths[size_t(c)])
                h->resizeSection(c, widths[size_t(c)]);
        }
        QHeaderView *vh = t->verticalHeader();
        // The default goes before the single heights, because a new default is applied to rows
        // that already exist and would overwrite heights set earlier.
        if (vh->defaultSectionSize() != defaultHeight)
            vh->setDefaultSectionSize(defaultHeight);
        for (int r = 0; r < vh->count() && r < int(heights.size()); ++r) {
            if (vh->isSectionHidden(r) != rowHidden[size_t(r)])
                vh->setSectionHidden(r, rowHidden[size_t(r)]);
            if (!rowHidden[size_t(r)] && vh->sectionSize(r) != heights[size_t(r)])
                vh->resizeSection(r, heights[size_t(r)]);
        }
    }
    if (QItemSelectionModel *s = v->selectionModel()) {
        // When the selection differs it is built again from nothing, cell by cell. Comparing first
        // avoids needless selection signals, which the blocker on the widget would not hold back.
        if (selectionOf(*v) != selected) {
            s->clearSelection();
            for (const Position &p : selected)
                s->select(v->model()->index(p.first, p.second), QItemSelectionModel::Select);
        }
        if (positionOf(v->currentIndex()) != current) {
            // A negative row means that there was no current cell. NoUpdate moves the current cell
            // without altering the selection just restored.
            if (current.first < 0)
                s->clearCurrentIndex();
            else
                s->setCurrentIndex(v->model()->index(current.first, current.second), QItemSelectionModel::NoUpdate);
        }
    }
}

// Writes a property only where it differs from what was taken, which avoids needless repaints and
// side effects. Within a branch the order matters, since setting a text, range or list can move
// the cursor, value or index restored after it.
void FormSnapshot::Control::put()
{
    QWidget *w = widget.data();
    if (!w)
        return;
    // Handlers connected to this widget's own signals do not run while it is put back. The model,
    // document and child widgets are objects of their own and still signal.
    const QSignalBlocker block(w);

    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        if (line->isReadOnly() != readOnly)
            line->setReadOnly(readOnly);
        // Setting the text also forgets what undo would bring back.
        if (line->text() != text || line->isUndoAvailable() || line->isRedoAvailable() || line->isModified())
            line->setText(text);
        // Setting the text moves the cursor to the end, so the cursor comes second. With "abc" and
        // a cursor taken at 1, setText leaves it at 3 and this line returns it to 1.
        if (line->cursorPosition() != cursor || line->hasSelectedText())
            line->setCursorPosition(cursor);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
        if (memo->isReadOnly() != readOnly)
            memo->setReadOnly(readOnly);
        if (memo->toPlainText() != text || memo->document()->isUndoAvailable() || memo->document()->isRedoAvailable())
            memo->setPlainText(text);
        if (memo->textCursor().position() != cursor || memo->textCursor().hasSelection()) {
            // Moving the position of this copy moves its anchor too, so any selection is dropped
            // when the cursor is handed back.
            QTextCursor c = memo->textCursor();
            c.setPosition(cursor);
            memo->setTextCursor(c);
        }
    } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
        if (rich->isReadOnly() != readOnly)
            rich->setReadOnly(readOnly);
        // Compared as HTML, so a change of formatting alone is noticed as well.
        if (rich->toHtml() != text || rich->document()->isUndoAvailable() || rich->document()->isRedoAvailable())
            rich->setHtml(text);
        if (rich->textCursor().position() != cursor || rich->textCursor().hasSelection()) {
            QTextCursor c = rich->textCursor();
            c.setPosition(cursor);
            rich->setTextCursor(c);
        }
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text() != text)
            label->setText(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        if (button->text() != text)
            button->setText(text);
        // In an exclusive group Qt refuses to uncheck the checked button. If A was checked and now
        // B is, putting B back first changes nothing, and B goes off when A is checked in its
        // turn.
        if (button->isChecked() != checked)
            button->setChecked(checked);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        bool sameChoices = combo->count() == int(choices.size());
        // Stops at the first difference, and is not entered when the counts already differ.
        for (int i = 0; sameChoices && i < combo->count(); ++i)
            sameChoices = combo->itemText(i) == choices[size_t(i)].first
                          && same(combo->itemData(i), choices[size_t(i)].second);
        if (!sameChoices) {
            combo->clear();
            for (const auto &[t, d] : choices)
                combo->addItem(t, d);
        }
        if (combo->currentIndex() != index)
            combo->setCurrentIndex(index);
        // Choosing an index replaces the typed text, so free text that matches no line has to be
        // set last.
        if (combo->isEditable() && combo->currentText() != text)
            combo->setEditText(text);
    } else if (qobject_cast<QAbstractSpinBox *>(w)) {
        const QMetaProperty p = w->metaObject()->userProperty();
        if (!same(p.read(w), value))
            p.write(w, value);
    } else if (auto *slider = qobject_cast<QAbstractSlider *>(w)) {
        // The range goes first because a value is clamped to it. If 150 in 0 to 200 was taken and
        // the range is now 0 to 100, setting the value first would leave 100.
        if (slider->minimum() != minimum || slider->maximum() != maximum)
            slider->setRange(minimum, maximum);
        if (slider->value() != number)
            slider->setValue(number);
    } else if (auto *meter = qobject_cast<QProgressBar *>(w)) {
        if (meter->minimum() != minimum || meter->maximum() != maximum)
            meter->setRange(minimum, maximum);
        if (meter->value() != number) {
            // A meter not started yet stands below its minimum.
            if (number < minimum)
                meter->reset();
            else
                meter->setValue(number);
        }
    } else if (auto *tabWidget = qobject_cast<QTabWidget *>(w)) {
        // Tabs are matched by place, and only up to the shorter count.
        for (int i = 0; i < tabWidget->count() && i < int(tabs.size()); ++i) {
            const Tab &t = tabs[size_t(i)];
            if (tabWidget->isTabVisible(i) != t.visible)
                tabWidget->setTabVisible(i, t.visible);
            if (tabWidget->isTabEnabled(i) != t.enabled)
                tabWidget->setTabEnabled(i, t.enabled);
            if (tabWidget->tabText(i) != t.text)
                tabWidget->setTabText(i, t.text);
        }
        // After visibility, since hiding the current tab makes Qt choose another one.
        if (tabWidget->currentIndex() != index)
            tabWidget->setCurrentIndex(index);
    } else if (auto *stack = qobject_cast<QStackedWidget *>(w)) {
        if (stack->currentIndex() != index)
            stack->setCurrentIndex(index);
    } else if (auto *calendar = qobject_cast<QCalendarWidget *>(w)) {
        if (calendar->selectedDate() != date)
            calendar->setSelectedDate(date);
        // The page is kept apart from the date, because a user can leaf to another month without
        // picking a day.
        if (calendar->yearShown() != shownYear || calendar->monthShown() != shownMonth)
            calendar->setCurrentPage(shownYear, shownMonth);
    }

    if (view)
        putView();

    if (styleSheet != w->styleSheet())
        w->setStyleSheet(styleSheet);
    if (toolTip != w->toolTip())
        w->setToolTip(toolTip);
    if (windowTitle != w->windowTitle())
        w->setWindowTitle(windowTitle);
    // There are two cases. A widget that had its own palette gets it back if it was dropped or
    // changed; one that had none is touched only if it has one now, and the default QPalette makes
    // it inherit again. The font below follows the same rule.
    if (ownPalette ? !w->testAttribute(Qt::WA_SetPalette) || w->palette() != palette
                   : w->testAttribute(Qt::WA_SetPalette))
        w->setPalette(ownPalette ? palette : QPalette());
    if (ownFont ? !w->testAttribute(Qt::WA_SetFont) || w->font() != font : w->testAttribute(Qt::WA_SetFont))
        w->setFont(ownFont ? font : QFont());
    for (const QByteArray &name : w->dynamicPropertyNames()) {
        if (name.startsWith("_q_"))
            continue;
        const auto was = std::find_if(properties.begin(), properties.end(),
                                      [&](const auto &p) { return p.first == name; });
        // An invalid QVariant removes a dynamic property, so one added since the snapshot
        // disappears. The loop runs over a returned list of names, which the removal does not
        // alter.
        if (was == properties.end())
            w->setProperty(name.constData(), QVariant());
    }
    for (const auto &[name, v] : properties)
        if (!same(w->property(name.constData()), v))
            w->setProperty(name.constData(), v);
    // Whether the form itself is shown or enabled is left to whoever uses the snapshot; restoring
    // never hides, shows, enables or disables it.
    if (!isForm) {
        if (w->testAttribute(Qt::WA_ForceDisabled) != disabled)
            w->setEnabled(!disabled);
        if (w->isHidden() != hidden)
            w->setHidden(hidden);
    }

    // Scrolling comes last, because new text, rows, sizes or a new current cell can move the bars
    // or change their range, and a value outside the range is clamped.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
        if (area->horizontalScrollBar()->value() != hScroll)
            area->horizontalScrollBar()->setValue(hScroll);
        if (area->verticalScrollBar()->value() != vScroll)
            area->verticalScrollBar()->setValue(vScroll);
    }
}

FormSnapshot::FormSnapshot(QWidget &form)
{
    auto add = [this](QWidget &w, bool isForm) {
        auto c = std::make_unique<Control>();
        c->isForm = isForm;
        c->take(w);
        // Connected after take, so contentsChanged starts false against exactly the contents just
        // stored.
        if (c->items) {
            // The contents are compared again only after the model says
            // they changed.
            Control *control = c.get();
            // The lambda keeps a bare pointer to the Control. It stays good while m_controls
            // grows, because each Control is allocated by itself and only its unique_ptr moves.
            const QAbstractItemModel *model = qobject_cast<QAbstractItemView *>(&w)->model();
            auto changed = [control] { control->contentsChanged = true; };
            // These four signals share one signature and can go in one list; the ones below differ
            // and are connected singly. The widget is the context object, so its deletion ends the
            // connections as well.
            for (const auto signal :
                 {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                  &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
                m_watches.push_back(QObject::connect(model, signal, &w, changed));
            m_watches.push_back(QObject::connect(model, &QAbstractItemModel::dataChanged, &w, changed));
            m_watches.push_back(QObject::connect(model, &QAbstractItemModel::headerDataChanged, &w, changed));
            m_watches.push_back(QObject::connect(model, &QAbstractItemModel::layoutChanged, &w, changed));
            m_watches.push_back(QObject::connect(model, &QAbstractItemModel::modelReset, &w, changed));
            m_watches.push_back(QObject::connect(model, &QAbstractItemModel::rowsMoved, &w, changed));
            m_watches.push_back(QObject::connect(model, &QAbstractItemModel::columnsMoved, &w, changed));
        }
        m_controls.push_back(std::move(c));
    };
    // Taken as a shown form holds them: the style and the program's input
    // defaults act on each control when it is first polished.
    form.ensurePolished();
    // The form comes first here and so also in restore: its style sheet, palette and font reach
    // its children, whose own settings are compared after that.
    add(form, true);
    // The search goes through all levels, so controls inside frames and tab pages are included. A
    // control created after this point is not known to the snapshot and is left alone by restore.
    for (QWidget *w : form.findChildren<QWidget *>())
        if (isControl(*w, form))
            add(*w, false);
}

FormSnapshot::~FormSnapshot()
{
    // The widgets may outlive the snapshot. Without this, a later change in a grid would run the
    // lambda and write to a Control that has been deleted.
    for (const QMetaObject::Connection &c : m_watches)
        QObject::disconnect(c);
}

void FormSnapshot::restore()
{
    // What was taken is not used up, so another call brings back the same state. Controls are put
    // back in the order in which they were added.
    for (const auto &c : m_controls)
        c->put();
}

} // namespace patients
