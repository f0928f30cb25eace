#include "LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QCheckBox>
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
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace layoutcheck {

namespace {

// Grids of thousands of rows are held to their first rows: the seed data's
// widest texts are among them.
constexpr int kRowsMeasured = 400;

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

    // Headings and cells of a grid or a tree with columns.
    void columns(const QAbstractItemView *view, const QHeaderView *header, const std::function<bool(int)> &rowShown,
                 int indentOfColumn0)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        const QStyle *s = view->style();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) <= 1)
                continue;
            const int has = header->sectionSize(c);
            const QString heading = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (header->isVisible() && !heading.trimmed().isEmpty()) {
                const QVariant font = model->headerData(c, Qt::Horizontal, Qt::FontRole);
                const QFontMetrics fm(font.isValid() ? font.value<QFont>() : header->font());
                const int needed = textWidth(fm, heading) + 2 * s->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
                if (needed > has)
                    fault(view, QStringLiteral("heading %1 of column %2 cut or wrapped (%3 px needed, %4 px wide)")
                                    .arg(quoted(heading))
                                    .arg(c)
                                    .arg(needed)
                                    .arg(has));
            }
            const int rows = qMin(model->rowCount(), kRowsMeasured);
            for (int r = 0; r < rows; ++r) {
                if (!rowShown(r))
                    continue;
                const QModelIndex idx = model->index(r, c);
                const QString text = idx.data(Qt::DisplayRole).toString();
                if (text.trimmed().isEmpty())
                    continue;
                const int needed = cellNeeds(view, idx, text) + (c == 0 ? indentOfColumn0 : 0);
                if (needed > has) {
                    fault(view, QStringLiteral("cell %1 of column %2 (%3) cut or wrapped (%4 px needed, %5 px wide)")
                                    .arg(quoted(text))
                                    .arg(c)
                                    .arg(quoted(heading))
                                    .arg(needed)
                                    .arg(has));
                    break;   // one cell per column tells it
                }
            }
        }
        if (header->length() > view->viewport()->width() + 1
            && view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            fault(view, QStringLiteral("columns run %1 px past the grid's width with no scroll bar")
                            .arg(header->length() - view->viewport()->width()));
    }

    void grid(const QTableView *t)
    {
        columns(t, t->horizontalHeader(), [t](int r) { return !t->isRowHidden(r) && t->rowHeight(r) > 0; }, 0);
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

private:
    const QWidget &m_window;
    QStringList &m_out;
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
    check.windowSize(workArea);
    const bool message = qobject_cast<const QMessageBox *>(&window) || window.objectName() == QLatin1String("frmCustomMessage");
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() <= 1 || w->height() <= 1)
            continue;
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
            check.cutByFrame(e);
        } else if (const auto *t = qobject_cast<const QTableView *>(w)) {
            check.grid(t);
            check.cutByFrame(t);
        } else if (const auto *t = qobject_cast<const QTreeView *>(w)) {
            check.tree(t);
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
