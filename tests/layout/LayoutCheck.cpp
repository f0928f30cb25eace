#include "LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QRubberBand>
#include <QSizeGrip>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QtMath>
#include <algorithm>
#include <functional>
#include <utility>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace layoutcheck {

namespace {

// Grids of thousands of rows are held to their first rows: the seed data's
// widest texts are among them.
constexpr int kRowsMeasured = 400;
// The padding a grid may keep around a cell's text beyond what the check
// measures it to need.
constexpr int kPadding = 16;

QString quoted(const QString &text)
{
    QString t = text.simplified();
    if (t.size() > 70)
        t = t.left(67) + QStringLiteral("...");
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString nameOf(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    return QString::fromLatin1(w->metaObject()->className());
}

// The widest line of a text in the font.
int textWidth(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}

// A caption without its access-key marks ("&Save" shows "Save").
QString shownCaption(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    return text;
}

bool isScrollViewport(const QWidget *w)
{
    const auto *area = w->parentWidget() ? qobject_cast<const QAbstractScrollArea *>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

// The width of the control that the frames it lies in let show, up to the
// window; a scrolling frame shows its content by scrolling, so it cuts none.
int shownWidth(const QWidget *w, const QWidget &window)
{
    QRect shown(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (isScrollViewport(p) && p->parentWidget() != &window && !qobject_cast<const QTableView *>(p->parentWidget()))
            return w->width();
        shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p == &window)
            break;
    }
    return shown.width();
}


// The parts a composite control lays out itself.
bool isPartOfControl(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QComboBox *>(p) || qobject_cast<const QTabBar *>(p))
            return true;
        if (p->isWindow())
            break;
    }
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    const QWidget *p = w->parentWidget();
    return qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QTabWidget *>(p)
           || qobject_cast<const QStackedWidget *>(p) || qobject_cast<const QMdiSubWindow *>(p)
           || qobject_cast<const QScrollBar *>(w) || qobject_cast<const QSizeGrip *>(w)
           || qobject_cast<const QSplitterHandle *>(w) || qobject_cast<const QRubberBand *>(w);
}

// What a nurse reads or works: texts, boxes, buttons, lists and frames;
// not bare panels without text of their own.
bool isControl(const QWidget *w)
{
    if (isPartOfControl(w))
        return false;
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return !l->text().trimmed().isEmpty() && l->pixmap().isNull();
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QGroupBox *>(w)
           || qobject_cast<const QTabWidget *>(w);
}

// A control that frames others by design.
bool isPanel(const QWidget *w)
{
    return qobject_cast<const QGroupBox *>(w) || qobject_cast<const QTabWidget *>(w)
           || (qobject_cast<const QFrame *>(w) && !qobject_cast<const QAbstractScrollArea *>(w)
               && !qobject_cast<const QLabel *>(w));
}


// Where a control shows itself in its parent: a label only where its text
// stands (a transparent label's empty room covers nothing), anything else
// its whole box.
QRect inkRect(const QWidget *w)
{
    const auto *l = qobject_cast<const QLabel *>(w);
    if (!l || l->wordWrap() || l->frameShape() != QFrame::NoFrame || l->autoFillBackground()
        || l->styleSheet().contains(QLatin1String("background")))
        return w->geometry();
    const QFontMetrics fm = l->fontMetrics();
    QSize text(0, 0);
    for (const QString &line : shownCaption(l->text()).split(QLatin1Char('\n'))) {
        text.setWidth(qMax(text.width(), fm.horizontalAdvance(line)));
        text.setHeight(text.height() + fm.height());
    }
    const QRect inside = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QRect ink = QStyle::alignedRect(l->layoutDirection(), QStyle::visualAlignment(l->layoutDirection(), l->alignment()),
                                          text.boundedTo(inside.size()), inside);
    return ink.translated(l->pos());
}

// A control lying within the rows of a list that shows nothing, clear of
// its headings.
bool notesEmptyList(const QWidget *list, const QWidget *note)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(list);
    if (!view || !view->model())
        return false;
    const QAbstractItemModel *m = view->model();
    for (int r = 0; r < qMin(m->rowCount(), kRowsMeasured); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (!m->index(r, c).data(Qt::DisplayRole).toString().trimmed().isEmpty())
                return false;
    const QRect rows(view->viewport()->mapTo(list->parentWidget(), QPoint(0, 0)), view->viewport()->size());
    const QRect n = note->geometry();
    return n.top() >= rows.top() && n.bottom() <= rows.bottom();
}

enum class Kind { Telling, FreeText, Other };

// A column that tells lines apart holds numbers, amounts, dates, times or
// short codes, or says so in its heading; a free-text column holds names and
// descriptions of several words.
Kind kindOf(const QAbstractItemModel *model, int column, const QString &heading)
{
    static const QRegularExpression tellingHeading(
        QStringLiteral("^(qty|quantity|amount|amt|date|time|code|stat|sta|room|fee|prof\\.? fee|price|unit ?p.*|total|no\\.?|#|"
                       "result date|admission date|adm\\.? date|date .*|.* date|.*\\bdate\\b.*|.*\\btime\\b.*|.* code|.*qty.*|"
                       ".*amount.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression freeHeading(
        QStringLiteral("desc|remark|name|particular|diagnos|procedure|item|instruction|message|note|medicine|exam"),
        QRegularExpression::CaseInsensitiveOption);
    if (tellingHeading.match(heading).hasMatch())
        return Kind::Telling;
    if (freeHeading.match(heading).hasMatch())
        return Kind::FreeText;
    const int rows = qMin(model->rowCount(), kRowsMeasured);
    int words = 0;
    int filled = 0;
    for (int r = 0; r < rows; ++r) {
        const QString t = model->index(r, column).data(Qt::DisplayRole).toString().trimmed();
        if (t.isEmpty())
            continue;
        ++filled;
        // A date and time ("12/13/2026 10:00:00 AM") is no words.
        static const QRegularExpression dateOrNumber(QStringLiteral("^[-+0-9.,:/ ]+( ?[AP]M)?$"),
                                                     QRegularExpression::CaseInsensitiveOption);
        if (t.contains(QLatin1Char(' ')) && t.size() > 15 && !dateOrNumber.match(t).hasMatch())
            ++words;
    }
    if (filled > 0 && words * 2 >= filled)
        return Kind::FreeText;
    return Kind::Other;
}

class Checker {
public:
    Checker(const QWidget &window, QStringList &out) : m_window(window), m_out(out) {}

    void fault(const QWidget *w, const QString &what)
    {
        m_out << QStringLiteral("%1 > %2: %3").arg(windowName(m_window), nameOf(w), what);
    }

    void label(const QLabel *l)
    {
        if (l->text().trimmed().isEmpty() || !l->pixmap().isNull())
            return;
        const int shown = shownWidth(l, m_window);
        if (l->wordWrap()) {
            const int needed = l->heightForWidth(qMin(l->width(), shown));
            if (needed > l->height() + 1)
                fault(l, QStringLiteral("label %1 wraps past its height (%2 px needed, %3 px shown)")
                             .arg(quoted(l->text()))
                             .arg(needed)
                             .arg(l->height()));
            return;
        }
        const int needed = l->minimumSizeHint().width();
        const int has = qMin(l->width(), shown);
        if (needed > has)
            fault(l, QStringLiteral("label %1 cut (%2 px needed, %3 px shown)").arg(quoted(l->text())).arg(needed).arg(has));
    }

    void button(const QAbstractButton *b)
    {
        const QString text = shownCaption(b->text());
        if (text.trimmed().isEmpty())
            return;
        int needed = 0;
        if (qobject_cast<const QPushButton *>(b)) {
            const QStyle *s = b->style();
            // The text whole inside the frame, clear of it by a few pixels.
            needed = textWidth(b->fontMetrics(), text) + 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) + 4;
            if (!b->icon().isNull())
                needed += b->iconSize().width() + 4;
        } else if (const auto *tool = qobject_cast<const QToolButton *>(b)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly || (tool->toolButtonStyle() == Qt::ToolButtonFollowStyle && !b->icon().isNull()))
                return;
            needed = b->sizeHint().width();
        } else {
            needed = b->sizeHint().width();   // tick boxes and options: indicator, spacing and text
        }
        const int has = qMin(b->width(), shownWidth(b, m_window));
        if (needed > has)
            fault(b, QStringLiteral("caption %1 cut (%2 px needed, %3 px shown)").arg(quoted(text)).arg(needed).arg(has));
    }

    void frame(const QGroupBox *g)
    {
        const QString title = shownCaption(g->title());
        if (title.trimmed().isEmpty())
            return;
        int needed = g->fontMetrics().horizontalAdvance(title + QLatin1Char(' ')) + 12;
        if (g->isCheckable())
            needed += g->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g) + 6;
        const int has = qMin(g->width(), shownWidth(g, m_window));
        if (needed > has)
            fault(g, QStringLiteral("frame caption %1 cut (%2 px needed, %3 px shown)").arg(quoted(title)).arg(needed).arg(has));
    }

    void textBox(const QLineEdit *e)
    {
        if (e->text().isEmpty() || e->echoMode() != QLineEdit::Normal || e->hasFocus())
            return;
        const QFontMetrics fm = e->fontMetrics();
        int room = e->contentsRect().width() - e->textMargins().left() - e->textMargins().right() - 4;
        if (e->hasFrame())
            room -= 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        if (fm.horizontalAdvance(e->text()) <= room)
            return;
        if (fm.horizontalAdvance(e->text().left(e->cursorPosition())) > room)
            fault(e, QStringLiteral("text box shows %1 from the middle").arg(quoted(e->text())));
    }

    void cutByFrame(const QWidget *w)
    {
        const int shown = shownWidth(w, m_window);
        if (shown < w->width() - 1)
            fault(w, QStringLiteral("cut by its frame (%1 of %2 px shown)").arg(shown).arg(w->width()));
    }

    static int cellNeeds(const QAbstractItemView *view, const QModelIndex &idx, const QString &text)
    {
        const QVariant font = idx.data(Qt::FontRole);
        const QFontMetrics fm(font.isValid() ? font.value<QFont>() : view->font());
        const QStyle *s = view->style();
        int needed = textWidth(fm, text) + 2 * (s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        if (idx.data(Qt::CheckStateRole).isValid())
            needed += s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + 6;
        if (idx.data(Qt::DecorationRole).isValid())
            needed += view->iconSize().width() + 4;
        return needed;
    }

    // What a column's heading needs: its text without the blanks after it
    // (which widen a column but show nothing) and the heading's margins.
    static int headingNeeds(const QAbstractItemView *view, const QHeaderView *header, int c)
    {
        const QAbstractItemModel *model = view->model();
        const QVariant font = model->headerData(c, Qt::Horizontal, Qt::FontRole);
        return textWidth(QFontMetrics(font.isValid() ? font.value<QFont>() : header->font()),
                         model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().trimmed())
               + 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    }

    // The widest of a column's cells among the rows measured and shown (the
    // first of them when several are as wide): what it needs and its text;
    // none when every such cell is blank.
    struct WidestCell {
        int needs = 0;
        QString text;
    };
    static std::optional<WidestCell> widestCell(const QAbstractItemView *view, int c,
                                                const std::function<bool(int)> &rowShown, int indentOfColumn0)
    {
        const QAbstractItemModel *model = view->model();
        std::optional<WidestCell> widest;
        for (int r = 0; r < qMin(model->rowCount(), kRowsMeasured); ++r) {
            if (!rowShown(r))
                continue;
            const QModelIndex idx = model->index(r, c);
            const QString text = idx.data(Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty())
                continue;
            const int needs = cellNeeds(view, idx, text) + (c == 0 ? indentOfColumn0 : 0);
            if (!widest || needs > widest->needs)
                widest = WidestCell{needs, text};
        }
        return widest;
    }

    // Headings and cells of a grid or a tree with columns.
    void columns(const QAbstractItemView *view, const QHeaderView *header, const std::function<bool(int)> &rowShown,
                 int indentOfColumn0)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) <= 1)
                continue;
            const int has = header->sectionSize(c);
            const QString heading = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (header->isVisible() && !heading.trimmed().isEmpty()) {
                const int needed = headingNeeds(view, header, c);
                if (needed > has)
                    fault(view, QStringLiteral("heading %1 of column %2 cut or wrapped (%3 px needed, %4 px wide)")
                                    .arg(quoted(heading))
                                    .arg(c)
                                    .arg(needed)
                                    .arg(has));
            }
            // A text column that gives way to the others shows its whole
            // text on hover; a date, amount or code must stay whole.
            const bool mayCut = givesWay(view, c) && kindOf(model, c, heading) != Kind::Telling;
            const int rows = qMin(model->rowCount(), kRowsMeasured);
            for (int r = 0; r < rows; ++r) {
                if (!rowShown(r))
                    continue;
                const QModelIndex idx = model->index(r, c);
                const QString text = idx.data(Qt::DisplayRole).toString();
                if (text.trimmed().isEmpty())
                    continue;
                const int needed = cellNeeds(view, idx, text) + (c == 0 ? indentOfColumn0 : 0);
                if (needed <= has)
                    continue;
                if (!mayCut) {
                    fault(view, QStringLiteral("cell %1 of column %2 (%3) cut or wrapped (%4 px needed, %5 px wide)")
                                    .arg(quoted(text))
                                    .arg(c)
                                    .arg(quoted(heading))
                                    .arg(needed)
                                    .arg(has));
                    break;   // one cell per column tells it
                }
                // Cut in a grid that scrolls sideways all the same: the
                // nurse scrolls to the columns beyond it anyway, so the cut
                // buys no column in view and only hides the text. (A text
                // wider than the grid shows at once is read on hover.)
                if (header->length() > view->viewport()->width() + 1 && has < qMin(needed, view->viewport()->width()) - 1) {
                    fault(view, QStringLiteral("cell %1 of column %2 (%3) cut to %4 px in a grid that scrolls sideways all "
                                               "the same (its columns run %5 px past its width)")
                                    .arg(quoted(text))
                                    .arg(c)
                                    .arg(quoted(heading))
                                    .arg(has)
                                    .arg(header->length() - view->viewport()->width()));
                    break;
                }
                // Cut while the room that would show it lies unused in
                // another column, or while a wider text column keeps its
                // width: the widest text gives way first.
                // (A cell's few pixels of padding beyond its text are no room.)
                const auto [spareCol, spare] = widestSpare(view, header, c, rowShown, indentOfColumn0);
                if (spareCol >= 0 && spare > kPadding && spare >= needed - has) {
                    fault(view, QStringLiteral("cell %1 of column %2 (%3) cut to %4 px while column %5 (%6) holds %7 px "
                                               "beyond its text")
                                    .arg(quoted(text))
                                    .arg(c)
                                    .arg(quoted(heading))
                                    .arg(has)
                                    .arg(spareCol)
                                    .arg(quoted(model->headerData(spareCol, Qt::Horizontal, Qt::DisplayRole).toString()))
                                    .arg(spare));
                    break;
                }
                for (int k = 0; k < model->columnCount(); ++k) {
                    if (k == c || header->isSectionHidden(k) || header->sectionSize(k) <= has + 4)
                        continue;
                    const QString other = model->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString();
                    if (kindOf(model, k, other.simplified()) != Kind::FreeText)
                        continue;
                    // A text column given way down to its heading has no
                    // more to give.
                    if (header->sectionSize(k) <= headingNeeds(view, header, k) + kPadding)
                        continue;
                    fault(view, QStringLiteral("cell %1 of column %2 (%3) cut to %4 px while the wider text column %5 (%6) "
                                               "keeps %7 px")
                                    .arg(quoted(text))
                                    .arg(c)
                                    .arg(quoted(heading))
                                    .arg(has)
                                    .arg(k)
                                    .arg(quoted(other))
                                    .arg(header->sectionSize(k)));
                    break;
                }
                if (!reported(view)) {
                    if (const QString room = roomBeside(view, needed - has); !room.isEmpty())
                        fault(view, QStringLiteral("cell %1 of column %2 (%3) cut to %4 px while %5")
                                        .arg(quoted(text))
                                        .arg(c)
                                        .arg(quoted(heading))
                                        .arg(has)
                                        .arg(room));
                }
                break;
            }
        }
        cutAtRightEdge(view, header, rowShown, indentOfColumn0);
        if (header->length() > view->viewport()->width() + 1
            && view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            fault(view, QStringLiteral("columns run %1 px past the grid's width with no scroll bar")
                            .arg(header->length() - view->viewport()->width()));
    }

    // The column the grid's right edge (or its vertical scroll bar) cuts as
    // the grid opens, its heading or a cell read only in part, while the
    // room that would show it whole lies unused: beyond the texts of the
    // grid's other columns, or beside the grid (see roomBeside). A grid
    // wider than all the room there is scrolls; one that merely keeps its
    // room elsewhere cuts a text the nurse came to read.
    void cutAtRightEdge(const QAbstractItemView *view, const QHeaderView *header, const std::function<bool(int)> &rowShown,
                        int indentOfColumn0)
    {
        const QAbstractItemModel *model = view->model();
        const int edge = view->viewport()->width();
        if (!model || header->length() - header->offset() <= edge + 1 || reported(view))
            return;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) <= 1)
                continue;
            const int start = header->sectionViewportPosition(c);
            if (start >= edge || start + header->sectionSize(c) <= edge + 1)
                continue;
            const QString heading = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            int needed = heading.trimmed().isEmpty() ? 0 : headingNeeds(view, header, c);
            QString widest = heading.trimmed();
            if (const auto cell = widestCell(view, c, rowShown, indentOfColumn0); cell && cell->needs > needed) {
                needed = cell->needs;
                widest = cell->text;
            }
            const int shown = edge - start;
            if (needed <= shown)
                return;
            const int wanted = qMin(needed, header->sectionSize(c)) - shown;
            QString room;
            const auto [spareCol, spare] = widestSpare(view, header, c, rowShown, indentOfColumn0);
            if (spareCol >= 0 && spare > kPadding && spare >= wanted)
                room = QStringLiteral("column %1 (%2) holds %3 px beyond its text")
                           .arg(spareCol)
                           .arg(quoted(model->headerData(spareCol, Qt::Horizontal, Qt::DisplayRole).toString()))
                           .arg(spare);
            else
                room = roomBeside(view, wanted, false);
            if (!room.isEmpty())
                fault(view, QStringLiteral("%1 of column %2 (%3) cut by the grid's right edge to %4 px while %5")
                                .arg(widest == heading.trimmed() ? QStringLiteral("heading") : QStringLiteral("cell %1").arg(quoted(widest)))
                                .arg(c)
                                .arg(quoted(heading))
                                .arg(shown)
                                .arg(room));
            return;
        }
    }

    // Whether a fault of the control was reported already.
    bool reported(const QWidget *w) const
    {
        const QString prefix = QStringLiteral("%1 > %2: ").arg(windowName(m_window), nameOf(w));
        return std::any_of(m_out.begin(), m_out.end(), [&](const QString &f) { return f.startsWith(prefix); });
    }

    // Where a text that gives way would find the `wanted` pixels it lacks
    // without taking them from another column: a window that could be that
    // much wider within the work area (when `widerWindow`), a grid beside it
    // holding that much empty room right of its columns, a list beside it
    // holding that much beyond its columns' texts, or a box beside it that
    // much wider than the characters it takes. Empty when there is
    // none.
    QString roomBeside(const QAbstractItemView *view, int wanted, bool widerWindow = true) const
    {
        const QWidget *frame = m_window.parentWidget() && qobject_cast<const QMdiSubWindow *>(m_window.parentWidget())
                                   ? m_window.parentWidget()
                                   : &m_window;
        const int width = frame->isWindow() ? frame->frameGeometry().width() : frame->width();
        if (widerWindow && !frame->isMaximized() && !frame->isFullScreen() && m_workArea.isValid()
            && width + wanted <= m_workArea.width())
            return QStringLiteral("the window could be %1 px wider within the work area").arg(m_workArea.width() - width);
        const QRect mine(view->mapTo(&m_window, QPoint(0, 0)), view->size());
        for (const QWidget *w : m_window.findChildren<const QWidget *>()) {
            if (w == view || !w->isVisible() || isPartOfControl(w) || w->isAncestorOf(view) || view->isAncestorOf(w))
                continue;
            const QRect other(w->mapTo(&m_window, QPoint(0, 0)), w->size());
            // Side by side: level with each other for most of the lower
            // one's height, neither above the other.
            const int level = qMin(mine.bottom(), other.bottom()) - qMax(mine.top(), other.top());
            if (level < qMin(mine.height(), other.height()) / 2 || mine.intersects(other))
                continue;
            // A box far wider than the characters it takes.
            if (const auto *box = qobject_cast<const QLineEdit *>(w); box && box->maxLength() < 32767) {
                const int spare = box->contentsRect().width() - 12
                                  - box->fontMetrics().horizontalAdvance(QString(box->maxLength(), QLatin1Char('0')));
                if (spare >= wanted && spare > kPadding)
                    return QStringLiteral("%1 beside it, taking %2 characters, holds %3 px beyond them")
                        .arg(nameOf(w))
                        .arg(box->maxLength())
                        .arg(spare);
                continue;
            }
            // A list beside whose columns hold that much beyond their
            // headings and widest texts (a wide last column's empty room).
            if (const auto *list = qobject_cast<const QTreeView *>(w); list && list->header()->count() > 0) {
                const QHeaderView *header = list->header();
                const auto rowShown = [list](int r) { return !list->isRowHidden(r, QModelIndex()); };
                const int indent = list->rootIsDecorated() ? list->indentation() : 0;
                int needs = 0;
                for (int k = 0; k < list->model()->columnCount(); ++k) {
                    if (header->isSectionHidden(k) || header->sectionSize(k) <= 1)
                        continue;
                    const auto cell = widestCell(list, k, rowShown, indent);
                    needs += qMax(headingNeeds(list, header, k), cell ? cell->needs : 0);
                }
                const int spare = list->viewport()->width() - needs;
                if (spare >= wanted && spare > kPadding)
                    return QStringLiteral("%1 beside it holds %2 px beyond its columns' texts").arg(nameOf(w)).arg(spare);
                continue;
            }
            const auto *grid = qobject_cast<const QTableView *>(w);
            if (!grid)
                continue;
            // Room right of its last column, where its rows show nothing.
            const int spare = grid->viewport()->width() - grid->horizontalHeader()->length();
            if (spare >= wanted && spare > kPadding)
                return QStringLiteral("%1 beside it holds %2 px of empty room").arg(nameOf(w)).arg(spare);
        }
        return QString();
    }

    // Whether the grid lets the column give way, its cut texts whole on
    // hover: its "freeTextColumn" or one of its "givingWayColumns".
    static bool givesWay(const QAbstractItemView *view, int c)
    {
        const QVariant freeText = view->property("freeTextColumn");
        if (freeText.isValid() && freeText.toInt() == c)
            return true;
        return view->property("givingWayColumns").toList().contains(QVariant(c));
    }

    // The column, other than `except`, holding the most width beyond its
    // heading and its widest cell, and how much.
    static std::pair<int, int> widestSpare(const QAbstractItemView *view, const QHeaderView *header, int except,
                                           const std::function<bool(int)> &rowShown, int indentOfColumn0)
    {
        const QAbstractItemModel *model = view->model();
        std::pair<int, int> best{-1, 0};
        for (int k = 0; k < model->columnCount(); ++k) {
            if (k == except || header->isSectionHidden(k) || header->sectionSize(k) <= 1)
                continue;
            // An empty column keeps its room for what is typed into it.
            const auto cell = widestCell(view, k, rowShown, indentOfColumn0);
            if (!cell)
                continue;
            const int spare = header->sectionSize(k) - qMax(headingNeeds(view, header, k), cell->needs);
            if (spare > best.second)
                best = {k, spare};
        }
        return best;
    }

    void grid(const QTableView *t)
    {
        columns(t, t->horizontalHeader(), [t](int r) { return !t->isRowHidden(r) && t->rowHeight(r) > 0; }, 0);
        wholeRows(t);
    }

    // A list of several lines shows at least two of them whole: one line
    // and part of the next reads as no list at all.
    void wholeRows(const QTableView *t)
    {
        const QAbstractItemModel *model = t->model();
        if (!model || model->rowCount() < 2 || t->rowHeight(0) <= 0)
            return;
        int filled = 0;
        for (int r = 0; r < qMin(model->rowCount(), kRowsMeasured) && filled < 2; ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (!t->isColumnHidden(c) && !model->index(r, c).data(Qt::DisplayRole).toString().trimmed().isEmpty()) {
                    ++filled;
                    break;
                }
        if (filled < 2)
            return;
        int whole = 0;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (t->isRowHidden(r) || t->rowHeight(r) <= 0)
                continue;
            if (t->rowViewportPosition(r) + t->rowHeight(r) > t->viewport()->height())
                break;
            ++whole;
        }
        if (whole < 2)
            fault(t, QStringLiteral("shows %1 of its %2 rows whole").arg(whole).arg(model->rowCount()));
    }

    void tree(const QTreeView *t)
    {
        if (t->header()->count() == 0)
            return;
        columns(t, t->header(), [t](int r) { return !t->isRowHidden(r, QModelIndex()); },
                t->rootIsDecorated() ? t->indentation() : 0);
    }

    // A message window is as large as its text: no more than a line of
    // empty space under it, and none of it cut.
    void messageText(const QAbstractScrollArea *box, QTextDocument *doc)
    {
        const int line = box->fontMetrics().lineSpacing();
        const int shown = box->viewport()->height();
        qreal height = 2 * doc->documentMargin();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            height += doc->documentLayout()->blockBoundingRect(b).height();
        const int needed = qCeil(height);
        const QString text = doc->toPlainText();
        if (needed > shown + 1)
            fault(box, QStringLiteral("message %1 cut (%2 px needed, %3 px shown)").arg(quoted(text)).arg(needed).arg(shown));
        else if (shown - needed > 2 * line)
            fault(box, QStringLiteral("message %1 in a box %2 px taller than its text").arg(quoted(text)).arg(shown - needed));
    }

    void windowSize(const QRect &workArea)
    {
        const QWidget *frame = m_window.parentWidget() && qobject_cast<const QMdiSubWindow *>(m_window.parentWidget())
                                   ? m_window.parentWidget()
                                   : &m_window;
        // A maximised window takes the work area, whatever it is, as long as
        // its least size fits.
        const QSize size = frame->isMaximized() ? frame->minimumSizeHint().expandedTo(frame->minimumSize())
                           : frame->isWindow() ? frame->frameGeometry().size()
                                               : frame->size();
        if (size.width() > workArea.width() || size.height() > workArea.height())
            fault(&m_window, QStringLiteral("window %1x%2 larger than the work area %3x%4")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(workArea.width())
                                 .arg(workArea.height()));
        else if (!frame->isWindow()) {
            const QRect onScreen(frame->mapToGlobal(QPoint(0, 0)), frame->size());
            if (!workArea.contains(onScreen))
                fault(&m_window, QStringLiteral("window lies partly outside the work area"));
        }
    }


    // The title of a window of its own, in the title bar a window manager
    // draws: the desktop's sans-serif face in bold at 9 points, beside the
    // window's icon and its buttons.
    void title()
    {
        const Qt::WindowFlags flags = m_window.windowFlags();
        if (!m_window.isWindow() || m_window.windowTitle().trimmed().isEmpty() || flags.testFlag(Qt::FramelessWindowHint)
            || (flags.testFlag(Qt::CustomizeWindowHint) && !flags.testFlag(Qt::WindowTitleHint)))
            return;
        QFont font(QStringLiteral("Sans Serif"));
        font.setPointSizeF(9);
        font.setBold(true);
        constexpr int kIconButtonsAndMargins = 104;
        const int needed = QFontMetrics(font).horizontalAdvance(m_window.windowTitle()) + kIconButtonsAndMargins;
        const int has = m_window.frameGeometry().width();
        if (needed > has)
            fault(&m_window, QStringLiteral("title cut in its title bar (%1 px needed, %2 px wide)").arg(needed).arg(has));
    }

    // A control standing partly outside the frame or window it lies in
    // shows only part of itself. Controls in a scrolling frame move into
    // view; the parts of composite controls (a grid's scroll bars, a list
    // box's button) are theirs to place.
    void outside(const QWidget *w)
    {
        const QWidget *p = w->parentWidget();
        if (!p || w == &m_window || w->isWindow() || isScrollViewport(p) || isPartOfControl(w))
            return;
        const QRect r = w->geometry();
        const int right = r.right() - p->rect().right();
        const int below = r.bottom() - p->rect().bottom();
        const int left = -r.left();
        const int above = -r.top();
        if (qMax(qMax(right, below), qMax(left, above)) <= 1)
            return;
        QStringList sides;
        if (right > 1)
            sides << QStringLiteral("%1 px past the right").arg(right);
        if (below > 1)
            sides << QStringLiteral("%1 px past the bottom").arg(below);
        if (left > 1)
            sides << QStringLiteral("%1 px past the left").arg(left);
        if (above > 1)
            sides << QStringLiteral("%1 px past the top").arg(above);
        fault(w, QStringLiteral("stands partly outside %1 (%2)")
                     .arg(p == &m_window ? QStringLiteral("its window") : nameOf(p), sides.join(QStringLiteral(", "))));
    }

    // Two controls side by side in the same frame that cover each other.
    // A frame, panel or picture holding a control wholly within it is its
    // frame by design; partly over it, the control hides its edge or title.
    void overlaps(const QWidget *parent)
    {
        QList<const QWidget *> shown;
        for (const QObject *o : parent->children()) {
            const auto *w = qobject_cast<const QWidget *>(o);
            if (w && !w->isWindow() && w->isVisible() && w->width() > 1 && w->height() > 1 && isControl(w))
                shown << w;
        }
        for (qsizetype i = 0; i < shown.size(); ++i) {
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                const QWidget *a = shown[i];
                const QWidget *b = shown[j];
                const QRect both = inkRect(a) & inkRect(b);
                if (both.width() <= 2 || both.height() <= 2)
                    continue;
                if ((isPanel(a) && a->geometry().contains(b->geometry())) || (isPanel(b) && b->geometry().contains(a->geometry())))
                    continue;
                // A frame laid over another swaps one part of the window for
                // another; a notice over an empty list's rows says it is empty.
                if ((isPanel(a) && isPanel(b)) || notesEmptyList(a, b) || notesEmptyList(b, a))
                    continue;
                fault(a, QStringLiteral("overlaps %1 (%2x%3 px)").arg(nameOf(b)).arg(both.width()).arg(both.height()));
            }
        }
    }

    // A box the program filled whose end the nurse cannot see: a read-only
    // box narrower than its text, or a text stopped at the box's length
    // limit while its width has room for more.
    void cutEnd(const QLineEdit *e)
    {
        const QString text = e->text();
        if (e->isModified() || text.trimmed().isEmpty() || e->echoMode() != QLineEdit::Normal)
            return;
        const QFontMetrics fm = e->fontMetrics();
        int room = e->contentsRect().width() - e->textMargins().left() - e->textMargins().right() - 4;
        if (e->hasFrame())
            room -= 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        const int needed = fm.horizontalAdvance(text.trimmed());
        if (e->isReadOnly() && needed > room) {
            fault(e, QStringLiteral("text box cuts the end of %1 (%2 px needed, %3 px shown)").arg(quoted(text)).arg(needed).arg(room));
            return;
        }
        // A box the program filled narrower than its text while the room
        // that would show it lies empty to its left, in its row.
        if (needed > room) {
            const int free = emptyToTheLeft(e);
            if (free >= needed - room)
                fault(e, QStringLiteral("text box cuts the end of %1 while %2 px to its left lie empty").arg(quoted(text)).arg(free));
        }
        if (e->maxLength() >= 32767 || text.size() != e->maxLength())
            return;
        // Codes and numbers fill their limit by design; words are cut.
        static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}[ ,/.-]+[A-Za-z]"));
        if (!words.match(text).hasMatch())
            return;
        if (fm.horizontalAdvance(text + QStringLiteral("WW")) <= room)
            fault(e, QStringLiteral("text box cuts %1 at its limit of %2 characters with room for more")
                         .arg(quoted(text))
                         .arg(e->maxLength()));
    }

    // The empty room between a control and the nearest control to its
    // left in its row (or its frame's edge), less the usual spacing.
    static int emptyToTheLeft(const QWidget *w)
    {
        const QWidget *p = w->parentWidget();
        if (!p)
            return 0;
        int edge = 0;
        for (const QObject *o : p->children()) {
            const auto *other = qobject_cast<const QWidget *>(o);
            if (!other || other == w || other->isWindow() || !other->isVisible() || !isControl(other))
                continue;
            const QRect r = other->geometry();
            if (r.bottom() < w->y() || r.top() > w->geometry().bottom() || r.left() >= w->x())
                continue;
            edge = qMax(edge, r.right() + 1);
        }
        return qMax(0, w->x() - edge - 12);
    }

    // A window that opens with a grid's telling columns (quantity, amount,
    // date, code) past its right edge while a free-text column takes the
    // room that would show them: the lines cannot be told apart without
    // scrolling. A grid may give its free-text column way, its whole text a
    // hover away (its "freeTextColumn" property).
    void tellingColumnsInView(const QAbstractItemView *view, const QHeaderView *header)
    {
        const QAbstractItemModel *model = view->model();
        if (!model || header->length() <= view->viewport()->width() + 1)
            return;
        const int edge = view->viewport()->width() + header->offset();
        int past = 0;
        QString firstPast;
        int freeRoom = 0;
        QString freeName;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) <= 1)
                continue;
            const QString heading = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
            const int end = header->sectionViewportPosition(c) + header->offset() + header->sectionSize(c);
            const Kind kind = kindOf(model, c, heading);
            if (kind == Kind::Telling && end > edge + 1) {
                past = qMax(past, end - edge);
                if (firstPast.isEmpty())
                    firstPast = heading.isEmpty() ? QString::number(c) : heading;
            } else if (kind == Kind::FreeText) {
                const QFontMetrics fm(header->font());
                const int least = qMax(fm.horizontalAdvance(heading) + 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header),
                                       fm.averageCharWidth() * 12);
                if (header->sectionSize(c) - least > freeRoom) {
                    freeRoom = header->sectionSize(c) - least;
                    freeName = heading.isEmpty() ? QString::number(c) : heading;
                }
            }
        }
        if (past > 0 && freeRoom >= past)
            fault(view, QStringLiteral("column %1 opens %2 px past the grid's right edge while column %3 holds %4 px of free text")
                            .arg(quoted(firstPast))
                            .arg(past)
                            .arg(quoted(freeName))
                            .arg(freeRoom));
    }

    void setWorkArea(const QRect &workArea) { m_workArea = workArea; }

private:
    const QWidget &m_window;
    QStringList &m_out;
    QRect m_workArea;
};

} // namespace

QString windowName(const QWidget &window)
{
    QString name = nameOf(&window);
    if (!window.windowTitle().isEmpty())
        name += QStringLiteral(" (") + window.windowTitle() + QLatin1Char(')');
    return name;
}

QStringList faults(const QWidget &window, const QRect &workArea)
{
    QStringList out;
    Checker check(window, out);
    check.setWorkArea(workArea);
    check.windowSize(workArea);
    check.title();
    check.overlaps(&window);
    const bool message = qobject_cast<const QMessageBox *>(&window) || window.objectName() == QLatin1String("frmCustomMessage");
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() <= 1 || w->height() <= 1)
            continue;
        check.outside(w);
        if (!isPartOfControl(w) && !qobject_cast<const QAbstractScrollArea *>(w))
            check.overlaps(w);
        if (const auto *l = qobject_cast<const QLabel *>(w)) {
            check.label(l);
        } else if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
            // The scroll buttons of tab bars and the corner of grids are no captions.
            if (!qobject_cast<const QAbstractItemView *>(b->parentWidget()))
                check.button(b);
        } else if (const auto *g = qobject_cast<const QGroupBox *>(w)) {
            check.frame(g);
        } else if (const auto *e = qobject_cast<const QLineEdit *>(w)) {
            if (!qobject_cast<const QAbstractSpinBox *>(e->parentWidget()))
                check.textBox(e);
            if (!isPartOfControl(e))
                check.cutEnd(e);
            check.cutByFrame(e);
        } else if (const auto *t = qobject_cast<const QTableView *>(w)) {
            check.grid(t);
            check.tellingColumnsInView(t, t->horizontalHeader());
            check.cutByFrame(t);
        } else if (const auto *t = qobject_cast<const QTreeView *>(w)) {
            check.tree(t);
            if (t->header()->count() > 0 && !t->isHeaderHidden())
                check.tellingColumnsInView(t, t->header());
            check.cutByFrame(t);
        } else if (const auto *p = qobject_cast<const QPlainTextEdit *>(w); p && message && p->isReadOnly()) {
            check.messageText(p, p->document());
        } else if (const auto *x = qobject_cast<const QTextEdit *>(w); x && message && x->isReadOnly()) {
            check.messageText(x, x->document());
        }
    }
    return out;
}

} // namespace layoutcheck
