#include "platform/ui/FlexGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

// The grid's fitting: the widths its columns take from their contents, and
// how the columns give way to one another when the grid is too narrow for
// them all. Its cells and their drawing are FlexGrid.cpp's.

namespace ui {

void FlexGrid::setColumnsFitContents(bool on)
{
    m_fitContents = on;
    m_fitStale = true;
    if (on && isVisible())
        widenColumnsToContents();
}

void FlexGrid::contentsChanged(int firstCol, int lastCol)
{
    const int last = qMin(lastCol, int(m_measured.size()) - 1);
    for (int c = qMax(firstCol, 0); c <= last; ++c)
        m_measured[size_t(c)] = {};
    m_fitStale = true;
    scheduleFit();
}

void FlexGrid::scheduleFit()
{
    if (!m_fitContents || m_fitPending || !isVisible())
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitPending = false;
            fitIfChanged();
        },
        Qt::QueuedConnection);
}

void FlexGrid::fitIfChanged()
{
    if (!m_fitContents || !isVisible())
        return;
    // Only a grid that gives way depends on its width.
    if (!m_fitStale && (!fitsEachWidth() || roomForColumns() == m_fittedRoom))
        return;
    widenColumnsToContents();
}

void FlexGrid::showEvent(QShowEvent *event)
{
    QTableWidget::showEvent(event);
    // A page shown again with nothing changed keeps its widths.
    fitIfChanged();
}

void FlexGrid::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        contentsChanged(0, std::numeric_limits<int>::max());
}

namespace {

// The level at which the widest of the widths are cut so that together they
// give up `excess` pixels, none below its floor: each width becomes
// max(floor, min(width, level)).
int levelGivingUp(const std::vector<int> &widths, const std::vector<int> &floors, int excess)
{
    const auto given = [&](int level) {
        long long sum = 0;
        for (size_t i = 0; i < widths.size(); ++i)
            sum += widths[i] - qMax(floors[i], qMin(widths[i], level));
        return sum;
    };
    int low = 0;
    int high = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    // The highest level that gives up enough (or the floors, if none does).
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (given(mid) >= excess)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

bool looksLikeDateOrNumber(const QString &text)
{
    static const QRegularExpression stamp(
        QStringLiteral("^[0-9][0-9/:.,\\- ]*( ?[AaPp]\\.?[Mm]\\.?)?$"));
    return stamp.match(text).hasMatch();
}

} // namespace

// A column of names, descriptions or remarks, as opposed to one of the
// dates, amounts, quantities and codes that tell lines apart.
bool FlexGrid::isTextColumn(int col) const
{
    if (isFixedCol(col))
        return false;
    if (col == freeTextColumn())
        return true;
    // A heading that names a date, an amount, a quantity or a code tells
    // lines apart, whatever its cells hold.
    static const QRegularExpression telling(
        QStringLiteral("\\b(date|time|qty|quantity|amount|amt|code|no|fee|price|total|stat|status)\\b|#"),
        QRegularExpression::CaseInsensitiveOption);
    if (const QTableWidgetItem *h = horizontalHeaderItem(col); h && telling.match(h->text()).hasMatch())
        return false;
    Measured &m = measured(col);
    if (m.words < 0) {
        // Words: a name, a description, remarks.
        static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}.* .*[A-Za-z]"));
        int filled = 0;
        int text = 0;
        for (int r = 0; r < qMin(rowCount(), 400); ++r) {
            const QTableWidgetItem *cell = item(r, col);
            const QString t = cell ? cell->text().trimmed() : QString();
            if (t.isEmpty())
                continue;
            ++filled;
            if (!looksLikeDateOrNumber(t) && words.match(t).hasMatch())
                ++text;
        }
        m.words = filled > 0 && text * 2 >= filled ? 1 : 0;
    }
    return m.words == 1;
}

FlexGrid::Measured &FlexGrid::measured(int col) const
{
    // Texts measured in other fonts are measured again.
    if (m_measuredFont != font() || m_measuredHeadingFont != horizontalHeader()->font()) {
        m_measuredFont = font();
        m_measuredHeadingFont = horizontalHeader()->font();
        std::fill(m_measured.begin(), m_measured.end(), Measured{});
    }
    if (m_measured.size() != size_t(columnCount()))
        m_measured.assign(size_t(columnCount()), Measured{});
    return m_measured[size_t(col)];
}

int FlexGrid::roomForColumns() const
{
    // The grid's own width inside its frame, the vertical scroll bar taken
    // off when it shows or will: the viewport may not have its final size
    // yet while the grid is being shown.
    int room = contentsRect().width();
    if (verticalHeader()->isVisible())
        room -= verticalHeader()->width();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || verticalScrollBar()->isVisible()
        || (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
            && rowCount() * verticalHeader()->defaultSectionSize() > viewport()->height()))
        room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return room;
}

void FlexGrid::widenColumnsToContents()
{
    ++m_fitCount;
    std::vector<int> cols;
    std::vector<int> widths;
    std::vector<int> content;  // what shows its heading and cells whole
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c) || columnWidth(c) <= 1)
            continue;
        // Wide enough for its text, and for the width the window gave it
        // once the grid has the room again.
        const int needs = contentWidth(c);
        int wanted = qMax(columnWidth(c), needs);
        if (c < m_widthTwips.size() && m_widthTwips.at(c) > 0)
            wanted = qMax(wanted, twipsToPixels(m_widthTwips.at(c)));
        cols.push_back(c);
        widths.push_back(wanted);
        content.push_back(needs);
    }
    giveWayToOtherColumns(cols, widths, content);
}

void FlexGrid::giveWayToOtherColumns(const std::vector<int> &cols, std::vector<int> &widths,
                                     const std::vector<int> &content)
{
    const int room = roomForColumns();
    long long total = 0;
    for (const int w : widths)
        total += w;
    // Only a grid that names its free-text column gives way; any other
    // scrolls, its texts whole, giving up first the room beyond them when
    // it is told to.
    if (isVisible() && total > room && fitsEachWidth()) {
        const std::vector<int> wanted = widths;
        // First the room beyond each column's text, widest first.
        int excess = int(total - room);
        std::vector<int> floors(content.size());
        // (No column is narrower than the heading's least section.)
        const int least = horizontalHeader()->minimumSectionSize();
        for (size_t i = 0; i < widths.size(); ++i)
            floors[i] = qMin(qMax(content[i], least), widths[i]);
        const int level = levelGivingUp(widths, floors, excess);
        for (size_t i = 0; i < widths.size(); ++i) {
            const int w = qMax(floors[i], qMin(widths[i], level));
            excess -= widths[i] - w;
            widths[i] = w;
        }
        // Then the text columns together, widest first, down to their
        // headings.
        if (excess > 0 && freeTextColumn() >= 0) {
            std::vector<size_t> text;
            std::vector<int> textWidths;
            std::vector<int> textFloors;
            for (size_t i = 0; i < cols.size(); ++i) {
                if (!isTextColumn(cols[i]))
                    continue;
                int least = 16;
                if (const QTableWidgetItem *heading = horizontalHeaderItem(cols[i])) {
                    const QVariant own = heading->data(Qt::FontRole);
                    least += QFontMetrics(own.isValid() ? own.value<QFont>() : horizontalHeader()->font())
                                 .horizontalAdvance(heading->text().trimmed());
                }
                text.push_back(i);
                textWidths.push_back(widths[i]);
                textFloors.push_back(qMin(qMax(least, horizontalHeader()->minimumSectionSize()), widths[i]));
            }
            long long canGive = 0;
            for (size_t k = 0; k < text.size(); ++k)
                canGive += textWidths[k] - textFloors[k];
            if (canGive >= excess) {
                const int textLevel = levelGivingUp(textWidths, textFloors, excess);
                for (size_t k = 0; k < text.size(); ++k)
                    widths[text[k]] = qMax(textFloors[k], qMin(textWidths[k], textLevel));
                excess = 0;
            } else {
                // Cut to their headings the columns would still not fit:
                // the grid scrolls all the same, and a cut would only hide
                // the texts, not bring a column into view. Each text stays
                // whole, but none wider than the grid shows at once.
                for (size_t k = 0; k < text.size(); ++k)
                    widths[text[k]] = qMax(textFloors[k], qMin(textWidths[k], room));
            }
        }
        // A list that still scrolls opens with whole columns: the room
        // left of the first column the grid's edge would cut goes back to
        // the columns before it, so that this one shows whole once
        // scrolled to rather than cut as the list opens.
        if (excess > 0)
            endAtAColumn(cols, widths, wanted, room);
    }
    // The layout check and the hover read them: these columns' cells may be
    // cut, whole on hover.
    QVariantList givingWay;
    m_applyingWidths = true;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (columnWidth(cols[i]) != widths[i])
            setColumnWidth(cols[i], widths[i]);
        if (widths[i] < content[i])
            givingWay << cols[i];
    }
    m_applyingWidths = false;
    if (property("givingWayColumns").toList() != givingWay)
        setProperty("givingWayColumns", givingWay);
    const int c = freeTextColumn();
    if (property("freeTextColumn").toInt() != c || !property("freeTextColumn").isValid())
        setProperty("freeTextColumn", c >= 0 ? QVariant(c) : QVariant());
    // Fitted for this width and these contents: nothing to do until either
    // changes. (Setting the widths may bring the horizontal scroll bar and
    // so change the room: that is a change of width, fitted once more.)
    m_fittedRoom = room;
    m_fitStale = !isVisible();
}

void FlexGrid::endAtAColumn(const std::vector<int> &cols, std::vector<int> &widths, const std::vector<int> &wanted,
                            int room) const
{
    // Where each fitted column starts, the columns left out (hidden, or
    // of a pixel or none) as they stand.
    int start = 0;
    size_t next = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (next < cols.size() && cols[next] == c) {
            if (start + widths[next] > room)
                break;
            start += widths[next];
            ++next;
        } else if (!isColumnHidden(c)) {
            start += columnWidth(c);
        }
    }
    if (next == 0 || next >= cols.size() || start >= room)
        return;
    // The columns before it grow back towards the widths they were given,
    // the last first; the last takes what they cannot.
    int left = room - start;
    for (size_t i = next; i-- > 0 && left > 0;) {
        const int back = qMin(left, qMax(0, wanted[i] - widths[i]));
        widths[i] += back;
        left -= back;
    }
    widths[next - 1] += left;
}

void FlexGrid::setFreeTextColumn(int col)
{
    m_freeTextColumn = col;
    m_freeTextHeading.clear();
    m_fitStale = true;
    setProperty("freeTextColumn", col >= 0 ? QVariant(col) : QVariant());
    if (isVisible() && m_fitContents)
        widenColumnsToContents();
}

void FlexGrid::setRoomBeyondTextsGivesWay(bool on)
{
    m_roomBeyondTextsGivesWay = on;
    m_fitStale = true;
    if (isVisible() && m_fitContents)
        widenColumnsToContents();
}

void FlexGrid::setFreeTextColumn(const QString &heading)
{
    m_freeTextColumn = -1;
    m_freeTextHeading = heading.simplified();
    m_fitStale = true;
    if (isVisible() && m_fitContents)
        widenColumnsToContents();
}

int FlexGrid::freeTextColumn() const
{
    if (m_freeTextHeading.isEmpty())
        return m_freeTextColumn;
    for (int c = 0; c < columnCount(); ++c)
        if (const QTableWidgetItem *h = horizontalHeaderItem(c);
            h && h->text().simplified().compare(m_freeTextHeading, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void FlexGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // A grid that gives way lets its columns grow back or give way as it
    // widens or narrows (once the resizing is done, and only if its width
    // changed); any other keeps its widths.
    if (m_fitContents && (m_fitStale || fitsEachWidth()))
        scheduleFit();
}

bool FlexGrid::viewportEvent(QEvent *event)
{
    // A scroll bar coming or going changes the room the columns share.
    if (event->type() == QEvent::Resize && m_fitContents && (m_fitStale || fitsEachWidth()))
        scheduleFit();
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex idx = indexAt(help->pos());
        if (idx.isValid()
            && (idx.column() == freeTextColumn() || property("givingWayColumns").toList().contains(QVariant(idx.column())))) {
            const QString text = idx.data(Qt::DisplayRole).toString();
            const QVariant own = idx.data(Qt::FontRole);
            const QFontMetrics fm(own.isValid() ? own.value<QFont>() : font());
            if (fm.horizontalAdvance(text) + 12 > columnWidth(idx.column())) {
                QToolTip::showText(help->globalPos(), text, viewport(), visualRect(idx));
                return true;
            }
        }
    }
    return QTableWidget::viewportEvent(event);
}

int FlexGrid::contentWidth(int col) const
{
    if (col < 0 || col >= columnCount())
        return 0;
    Measured &m = measured(col);
    if (m.width < 0) {
        ++m_measureCount;
        m.width = measureContentWidth(col);
    }
    return m.width;
}

int FlexGrid::measureContentWidth(int col) const
{
    int wanted = 0;
    if (const QTableWidgetItem *heading = horizontalHeaderItem(col))
        wanted = QFontMetrics(horizontalHeader()->font()).horizontalAdvance(heading->text()) + 16;
    // Shaping every text of a list of thousands of rows takes longer than
    // filling it. A Latin text is no wider than its characters' unrounded
    // advances added up, so texts are measured whole from the widest such
    // bound down, and only while a bound could still beat the widest found.
    // Other scripts (joining, combining marks) are always measured whole.
    const QFontMetrics fm(font());
    const QFontMetricsF fmF(font());
    std::array<qreal, 0x250> advance;
    advance.fill(-1);
    const auto bound = [&](const QString &t) {
        qreal w = 0;
        for (const QChar ch : t) {
            if (ch.unicode() >= advance.size())
                return std::numeric_limits<int>::max();
            qreal &a = advance[ch.unicode()];
            if (a < 0)
                a = fmF.horizontalAdvance(ch);
            w += a;
        }
        return qRound(w);
    };
    std::vector<std::pair<int, int>> bounds;  // bound, row
    bounds.reserve(size_t(rowCount()));
    int widest = 0;
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem *cell = item(r, col);
        if (!cell)
            continue;
        // A cell in a font of its own (a bold line) is measured in it.
        if (const QVariant own = cell->data(Qt::FontRole); own.isValid())
            widest = qMax(widest, QFontMetrics(own.value<QFont>()).horizontalAdvance(cell->text()));
        else
            bounds.emplace_back(bound(cell->text()), r);
    }
    std::sort(bounds.begin(), bounds.end(), std::greater<>());
    for (const auto &[b, r] : bounds) {
        if (b <= widest)
            break;
        widest = qMax(widest, fm.horizontalAdvance(item(r, col)->text()));
    }
    return widest > 0 ? qMax(wanted, widest + 12) : wanted;
}

int FlexGrid::widthForAllColumns() const
{
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (verticalHeader()->isVisible())
        width += verticalHeader()->width();
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    return width;
}

} // namespace ui
