#include "orders/ExamListMeasures.h"

#include <QApplication>
#include <QHash>
#include <QListWidget>
#include <QStyle>

namespace orders {

namespace {

struct LineLook {
    QString text;
    QFont font;
    QSize decorationSize;
    const QStyle *style = nullptr;
    int features = 0;
    int direction = 0;
    int dpi = 0;  // the screen's, which the font's measures follow

    bool operator==(const LineLook &o) const
    {
        return text == o.text && features == o.features && direction == o.direction && dpi == o.dpi && style == o.style
               && decorationSize == o.decorationSize && font == o.font;
    }
};

size_t qHash(const LineLook &k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.font, k.features, k.direction, k.dpi, k.decorationSize.width(),
                      k.decorationSize.height(), k.style);
}

// Shared by every list of every chart; emptied when it grows past a few
// catalogues' worth of lines.
QHash<LineLook, QSize> &measures()
{
    static QHash<LineLook, QSize> m;
    return m;
}

constexpr qsizetype kMostMeasures = 50000;

} // namespace

QSize MeasuredLinesDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (const QVariant own = index.data(Qt::SizeHintRole); own.isValid())
        return qvariant_cast<QSize>(own);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // Lines with a picture or wrapped text, and style sheets (whose measures
    // can depend on the widget), are measured every time.
    if (!opt.icon.isNull() || (opt.features & QStyleOptionViewItem::WrapText) || style->inherits("QStyleSheetStyle"))
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    LineLook key{opt.text,           opt.font,
                 opt.decorationSize, style,
                 int(opt.features),  int(opt.direction),
                 widget ? widget->logicalDpiX() * 10000 + widget->logicalDpiY() : 0};
    QHash<LineLook, QSize> &known = measures();
    if (const auto it = known.constFind(key); it != known.cend())
        return it.value();
    const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    if (known.size() >= kMostMeasures)
        known.clear();
    known.insert(std::move(key), size);
    return size;
}

void keepLineMeasures(QListWidget *list)
{
    if (!list)
        return;
    QAbstractItemDelegate *current = list->itemDelegate();
    if (dynamic_cast<MeasuredLinesDelegate *>(current)
        || (current && current->metaObject() != &QStyledItemDelegate::staticMetaObject))
        return;
    list->setItemDelegate(new MeasuredLinesDelegate(list));
    // The view's own delegate is the view's child; nothing else uses it.
    if (current && current->parent() == list)
        delete current;
}

} // namespace orders
