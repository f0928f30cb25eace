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

} // namespace orders
