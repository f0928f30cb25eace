#include "orders/ExamListMeasures.h"

#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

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

namespace {

// Where the code columns of an exam line begin (character 51).
constexpr int kExamTail = 50;
// The room a name takes before its code columns when the list has it.
constexpr int kNameRoom = 48;
constexpr int kGap = 2;
const QChar kCut(0x2026);

void split(const QString &line, ExamLinesDelegate::Layout layout, QString &name, QString &tail)
{
    if (layout == ExamLinesDelegate::Layout::Section) {
        tail = line.right(2);
        name = line.left(qMax(0, line.size() - 2)).trimmed();
    } else {
        tail = line.mid(kExamTail);
        name = line.left(kExamTail).trimmed();
    }
}

} // namespace

ExamLinesDelegate::ExamLinesDelegate(Layout layout, QObject *parent) : MeasuredLinesDelegate(parent), m_layout(layout) {}

QString ExamLinesDelegate::compactText(const QString &line, Layout layout)
{
    QString name, tail;
    split(line, layout, name, tail);
    return name.isEmpty() ? tail : name + QString(kGap, QLatin1Char(' ')) + tail;
}

QString ExamLinesDelegate::shownText(const QString &line, Layout layout, int columns)
{
    if (layout == Layout::Exam && line.size() <= columns)
        return line;
    QString name, tail;
    split(line, layout, name, tail);
    const int room = qMin(kNameRoom, columns - int(tail.size()) - kGap);
    if (room <= 0)
        return tail;
    if (name.size() > room)
        name = name.left(room - 1) + kCut;
    return name.leftJustified(room) + QString(kGap, QLatin1Char(' ')) + tail;
}

void ExamLinesDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    MeasuredLinesDelegate::initStyleOption(option, index);
    // Measured (and kept) as name and code, which is what a wide enough
    // list shows of it; the padding is the list's to give.
    option->text = compactText(option->text, m_layout);
}

int ExamLinesDelegate::columnsFor(const QStyleOptionViewItem &option) const
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const auto *view = qobject_cast<const QAbstractItemView *>(widget);
    const int viewportWidth = view ? view->viewport()->width() : -1;
    // The room depends on the row's place and look, not on its line.
    const Room key{option.rect.adjusted(0, -option.rect.top(), 0, -option.rect.top()),
                   viewportWidth,
                   option.font,
                   int(option.features),
                   int(option.direction),
                   option.decorationSize,
                   style};
    if (m_room.style == key.style && m_room.rect == key.rect && m_room.viewportWidth == key.viewportWidth
        && m_room.features == key.features && m_room.direction == key.direction
        && m_room.decorationSize == key.decorationSize && m_room.font == key.font)
        return m_room.columns;
    QStyleOptionViewItem opt = option;
    // The room is all the row leaves beside its tick box. Asked with the
    // line itself, the style lays the line out and shapes it only to answer
    // no more than that room, or the line's own width where the whole line
    // fits (and then it is shown whole either way); one character asked for
    // the whole room gives the same without it.
    if (!opt.text.isEmpty())
        opt.text = QStringLiteral("M");
    opt.showDecorationSelected = true;
    // The row no wider than the part of the list that shows.
    if (view)
        opt.rect.setWidth(qMin(opt.rect.width(), viewportWidth - opt.rect.left()));
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int width = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).width() - 2 * margin;
    const int advance = QFontMetrics(opt.font).horizontalAdvance(QLatin1Char('M'));
    m_room = key;
    m_room.columns = advance > 0 ? width / advance : 0;
    return m_room.columns;
}

void ExamLinesDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    MeasuredLinesDelegate::initStyleOption(&opt, index);
    if (const auto *view = qobject_cast<const QAbstractItemView *>(opt.widget))
        opt.rect.setWidth(qMin(opt.rect.width(), view->viewport()->width() - opt.rect.left()));
    opt.text = shownText(opt.text, m_layout, columnsFor(opt));
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

bool ExamLinesDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && index.isValid()) {
        QStyleOptionViewItem opt = option;
        MeasuredLinesDelegate::initStyleOption(&opt, index);
        const QString line = opt.text;
        if (shownText(line, m_layout, columnsFor(opt)).contains(kCut)) {
            QToolTip::showText(event->globalPos(), compactText(line, m_layout), view);
            return true;
        }
    }
    return MeasuredLinesDelegate::helpEvent(event, view, option, index);
}

QFont examListFont()
{
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPointSizeF(9.75);
    return fixed;
}

void showExamLines(QListWidget *list, ExamLinesDelegate::Layout layout)
{
    if (!list)
        return;
    list->setFont(examListFont());
    // The name gives way to the list's width rather than the code columns
    // to a scroll bar.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QAbstractItemDelegate *current = list->itemDelegate();
    list->setItemDelegate(new ExamLinesDelegate(layout, list));
    if (current && current->parent() == list)
        delete current;
}

} // namespace orders
