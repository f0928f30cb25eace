#pragma once

#include <QStyledItemDelegate>

class QListWidget;

namespace orders {

// The exam lists hold the same hundreds of long lines at every chart opening,
// and measuring each line's text is most of the work of laying a list out
// when it is shown. This delegate keeps each line's size by its text and its
// look (font, check box, icon size, direction, screen resolution, style), so
// a line is measured once; what it answers is what the plain delegate
// answers.
class MeasuredLinesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Gives the list the delegate above unless it already has a delegate of its
// own.
void keepLineMeasures(QListWidget *list);

// How the chart's exam lists show their lines. A line is built by character
// position (the name in 45 characters, five blanks, then department, section
// and code; or a section's name, 100 blanks and its two-character code), and
// is read by position, so its text stays as built. The lists draw it in a
// fixed-pitch face, where the positions make columns; where the list is
// narrower than the line, the name gives way (its whole line a hover away)
// and the columns that tell the lines apart stand whole at the right edge.
// Line sizes are kept as MeasuredLinesDelegate keeps them.
class ExamLinesDelegate : public MeasuredLinesDelegate {
public:
    enum class Layout {
        Exam,     // name in 1-45, department, section and code from 51
        Section,  // name, blanks, the section's code in the last two
    };
    ExamLinesDelegate(Layout layout, QObject *parent);

    // The line as shown in `columns` characters: the name, cut with a mark
    // where it must give way, then the code columns at the right; where the
    // whole line fits, the line itself.
    static QString shownText(const QString &line, Layout layout, int columns);
    // The name and the code columns of a line, without the padding.
    static QString compactText(const QString &line, Layout layout);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // The characters the line's text has room for in `option`'s row.
    int columnsFor(const QStyleOptionViewItem &option) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Layout m_layout;
    // columnsFor's last answer: the rows of one list, painted one after the
    // other, share their room.
    struct Room {
        QRect rect;
        int viewportWidth = -1;
        QFont font;
        int features = 0;
        int direction = 0;
        QSize decorationSize;
        const QStyle *style = nullptr;
        int columns = 0;
    };
    mutable Room m_room;
};

// The fixed-pitch face of the exam lists (that of the section pick-lists).
QFont examListFont();
// Draws a chart exam list's lines in that face as the delegate above says.
void showExamLines(QListWidget *list, ExamLinesDelegate::Layout layout);

} // namespace orders
