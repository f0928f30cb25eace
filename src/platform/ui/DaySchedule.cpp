/*
 * Draws a scrollable day of bookings and sizes it so their text fits. Each change to rooms, day
 * settings or bookings runs relayout(), which derives one column width and one row height shared
 * by the whole view, sets the scroll ranges and asks for a repaint. contentRect() turns a booking
 * into a box in unscrolled content coordinates; painting draws those boxes under a translated
 * painter, while double-clicks test the same boxes shifted by the scroll values. The current
 * booking is an index into the list, with -1 for none.
 */
#include "platform/ui/DaySchedule.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QtMath>

namespace ui {

namespace {

// A booking's text wrapped into the width of its box: at the blanks, and
// within a word that is wider than the box by itself, so that nothing runs
// past the box's right edge.
struct WrappedText {
    WrappedText(const QString &text, const QFont &font, qreal width)
        : layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font)
    {
        // A text layout handles one paragraph and does not break at a plain newline, hence the
        // line separators put in above; they keep the category on a line of its own.
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A line holds its text only once it has a width, so the width comes before the height
            // is read. The minimum of 1 keeps a very narrow box from passing zero or less.
            line.setLineWidth(qMax<qreal>(1, width));
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
    }
    QTextLayout layout;
    qreal height = 0;
};

// The margins of a booking's text within its box.
constexpr int kTextMarginX = 3;
constexpr int kTextMarginY = 2;

} // namespace

DaySchedule::DaySchedule(QWidget *parent) : QAbstractScrollArea(parent), m_dayStart(QDate(2000, 1, 1), QTime(7, 0))
{
    // These two columns stand until the owner calls clearRooms(); addRoom() alone would append to
    // them.
    m_rooms = {QStringLiteral("Room1"), QStringLiteral("Room2")};
    setMinimumSize(300, 200);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    relayout();
}

void DaySchedule::clearRooms()
{
    // Bookings are kept: those whose room is gone get an empty rectangle and are neither drawn nor
    // hit, and they show again once a room of that name is added.
    m_rooms.clear();
    relayout();
}

void DaySchedule::addRoom(const QString &name, int)
{
    m_rooms << name;
    relayout();
}

void DaySchedule::setDayStart(const QDateTime &start)
{
    m_dayStart = start;
    relayout();
}

void DaySchedule::setDayLength(int hours)
{
    // At least one hour, so that there is always a row to draw.
    m_dayLength = qMax(1, hours);
    relayout();
}

void DaySchedule::setScheduleIncrement(int minutes)
{
    // The increment is a divisor in rowCount(), contentY() and boxHeight(), so it must never reach
    // zero.
    m_increment = qMax(1, minutes);
    relayout();
}

void DaySchedule::clearBookings(int)
{
    m_bookings.clear();
    // The index would otherwise point into the emptied list, and the current...() getters test
    // only for a negative value.
    m_current = -1;
    relayout();
}

void DaySchedule::addBooking(const QString &key, const QDate &date, const QString &room, const QDateTime &start,
                             int length, const QString &description, const QString &category, int)
{
    // The values must follow the order of Booking's fields. Each call wraps the text of the
    // bookings held so far again, so the cost of filling the list grows faster than its length.
    m_bookings.append({key, date, room, start, length, description, category});
    relayout();
}

void DaySchedule::setCurrentBooking(int index)
{
    // An index outside the list becomes -1, which is what lets the getters below index the list
    // after a single sign test.
    m_current = index >= 0 && index < m_bookings.size() ? index : -1;
    viewport()->update();
}

QString DaySchedule::currentDescription() const
{
    return m_current < 0 ? QString() : m_bookings[m_current].description;
}

QString DaySchedule::currentRoom() const
{
    return m_current < 0 ? QString() : m_bookings[m_current].room;
}

QDate DaySchedule::currentDate() const
{
    return m_current < 0 ? QDate() : m_bookings[m_current].date;
}

QDateTime DaySchedule::currentStart() const
{
    return m_current < 0 ? QDateTime() : m_bookings[m_current].start;
}

int DaySchedule::currentLength() const
{
    return m_current < 0 ? 0 : m_bookings[m_current].length;
}

void DaySchedule::HitTest(int &)
{
}

int DaySchedule::rowCount() const
{
    // Rounds up so that a last partial step still gets a row: 12 hours in steps of 7 minutes is
    // 720 / 7, giving 103 rows.
    return (m_dayLength * 60 + m_increment - 1) / m_increment;
}

int DaySchedule::contentY(const QTime &t) const
{
    // Only the clock time counts, not the date. With a 7:00 start, 24-pixel rows and 6-minute
    // steps, 8:00 is 60 minutes on and lands at 24 + 240 = 264. An earlier time gives a negative
    // offset and so a place above the first row.
    const int minutes = m_dayStart.time().secsTo(t) / 60;
    return kHeader + minutes * m_rowHeight / m_increment;
}

int DaySchedule::boxHeight(int length) const
{
    // Half a row is the least height, so a booking of zero length still has a box to see and
    // click. Multiplying before dividing keeps the minutes that fill only part of a row.
    return qMax(m_rowHeight / 2, length * m_rowHeight / m_increment);
}

QString DaySchedule::bookingText(int index) const
{
    if (index < 0 || index >= m_bookings.size())
        return {};
    const Booking &b = m_bookings[index];
    return b.category.isEmpty() ? b.description : b.category + QLatin1Char('\n') + b.description;
}

QFont DaySchedule::bookingFont() const
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(8.25);
    return font;
}

QSize DaySchedule::viewportSizeHint() const
{
    // The size of the whole content, which relayout() sets against the viewport to get the scroll
    // ranges.
    return {kTimeColumn + int(m_rooms.size()) * m_columnWidth + 1, kHeader + rowCount() * m_rowHeight + 1};
}

void DaySchedule::relayout()
{
    // Showing or hiding a scroll bar resizes the viewport, which comes back
    // here: the outer call lays out again until the viewport keeps its size.
    if (m_inRelayout)
        return;
    m_inRelayout = true;
    // Three passes at most, so that a scroll bar whose coming and going keeps changing the size
    // cannot loop forever.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize view = viewport()->size();
        const int rooms = int(m_rooms.size());
        // Two rooms in a viewport 801 wide get (801 - 81) / 2 = 360 each; at 300 wide the share
        // would be 109, so the minimum of 150 holds and the view scrolls sideways.
        m_columnWidth = rooms ? qMax(kColumnWidth, (view.width() - kTimeColumn - 1) / rooms) : kColumnWidth;
        // Rows grow until the text of every booking fits its box whole.
        const QFont font = bookingFont();
        // Must equal the text width used in paintEvent(), or the text would wrap differently from
        // what was measured here. The 4 is the gap contentRect() leaves beside the box.
        const qreal textWidth = m_columnWidth - 4 - 2 * kTextMarginX;
        int row = kRowHeight;
        for (int i = 0; i < m_bookings.size(); ++i) {
            const Booking &b = m_bookings[i];
            // Bookings without a box must not stretch the rows, and the length is a divisor below.
            if (b.length <= 0 || !m_rooms.contains(b.room) || !b.start.isValid())
                continue;
            const QString text = bookingText(i);
            if (text.isEmpty())
                continue;
            const int needed = qCeil(WrappedText(text, font, textWidth).height) + 2 * kTextMarginY + 1;
            // Inverts boxHeight(), rounding up: 92 pixels for 15 minutes in 6-minute steps needs
            // (552 + 14) / 15 = 37 per row, and the box is then 15 * 37 / 6 = 92. The largest need
            // sets every row, up to the cap.
            row = qMax(row, qMin(kMaxRowHeight, (needed * m_increment + b.length - 1) / b.length));
        }
        m_rowHeight = row;
        const QSize content = viewportSizeHint();
        // A page is the area below the fixed heading, so paging does not skip the rows hidden
        // behind it.
        verticalScrollBar()->setPageStep(qMax(1, view.height() - kHeader));
        verticalScrollBar()->setSingleStep(m_rowHeight);
        verticalScrollBar()->setRange(0, qMax(0, content.height() - view.height()));
        horizontalScrollBar()->setPageStep(qMax(1, view.width() - kTimeColumn));
        horizontalScrollBar()->setSingleStep(qMax(1, m_columnWidth / 4));
        horizontalScrollBar()->setRange(0, qMax(0, content.width() - view.width()));
        if (viewport()->size() == view)
            break;
    }
    m_inRelayout = false;
    viewport()->update();
}

QRect DaySchedule::contentRect(int index) const
{
    if (index < 0 || index >= m_bookings.size())
        return {};
    const Booking &b = m_bookings[index];
    // Rooms are matched by name, and the first column wins when two share one.
    const int column = int(m_rooms.indexOf(b.room));
    if (column < 0 || !b.start.isValid())
        return {};
    return {kTimeColumn + column * m_columnWidth + 2, contentY(b.start.time()), m_columnWidth - 4, boxHeight(b.length)};
}

QRect DaySchedule::bookingRect(int index) const
{
    return contentRect(index).translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

void DaySchedule::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void DaySchedule::keyPressEvent(QKeyEvent *event)
{
    // The arrows and the page keys scroll as in any scrolling view; Home and
    // End go to the day's start and end.
    if (event->key() == Qt::Key_Home) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    }
    if (event->key() == Qt::Key_End) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void DaySchedule::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const int dx = horizontalScrollBar()->value();
    const int dy = verticalScrollBar()->value();
    const QRect view = viewport()->rect();
    p.fillRect(view, Qt::white);
    QFont timeFont(QStringLiteral("Arial"));
    timeFont.setPointSize(9);
    timeFont.setBold(true);
    QFont roomFont(QStringLiteral("Arial"));
    roomFont.setPointSize(10);
    const int right = kTimeColumn + int(m_rooms.size()) * m_columnWidth;

    // The rows and the bookings, under the heading and right of the times.
    p.save();
    // Set before the translation, so the clip stays fixed in the viewport while the content moves
    // beneath it.
    p.setClipRect(QRect(kTimeColumn, kHeader, view.width() - kTimeColumn, view.height() - kHeader));
    p.translate(-dx, -dy);
    for (int r = 0; r < rowCount(); ++r) {
        const int y = kHeader + r * m_rowHeight;
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawLine(kTimeColumn, y, right, y);
    }
    p.setFont(bookingFont());
    const qreal textWidth = m_columnWidth - 4 - 2 * kTextMarginX;
    for (int i = 0; i < m_bookings.size(); ++i) {
        const QRect box = contentRect(i);
        if (box.isEmpty())
            continue;
        p.fillRect(box, i == m_current ? QColor(0xFF, 0xFF, 0xC0) : QColor(0xE0, 0xEC, 0xFF));
        p.setPen(QColor(0x00, 0x00, 0x80));
        // A one-pixel outline reaches one pixel beyond the rectangle given, hence the smaller one.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.save();
        // Intersecting keeps the outer clip too; replacing it would let a half-scrolled booking
        // write over the heading or the times. It also cuts text that the row height cap left too
        // tall.
        p.setClipRect(box.adjusted(1, 1, -1, -1), Qt::IntersectClip);
        WrappedText(bookingText(i), bookingFont(), textWidth)
            .layout.draw(&p, QPointF(box.left() + kTextMarginX, box.top() + kTextMarginY));
        p.restore();
    }
    p.restore();

    // The time column scrolls with the rows only.
    p.save();
    p.setClipRect(QRect(0, kHeader, kTimeColumn, view.height() - kHeader));
    p.translate(0, -dy);
    p.setFont(timeFont);
    // The C locale gives English AM and PM whatever the user's settings.
    const QLocale c = QLocale::c();
    for (int r = 0; r < rowCount(); ++r) {
        const int y = kHeader + r * m_rowHeight;
        const QTime t = m_dayStart.time().addSecs(r * m_increment * 60);
        // Labels stand at full hours and on the first row: from 7:00 in 6-minute steps, that is
        // every tenth row.
        if (t.minute() == 0 || r == 0)
            p.drawText(QRect(0, y, kTimeColumn - 4, qMin(m_rowHeight, kRowHeight)), Qt::AlignRight | Qt::AlignVCenter,
                       c.toString(t, QStringLiteral("h:mm AP")));
    }
    p.restore();

    // The rooms' heading scrolls with the columns only.
    p.save();
    p.setClipRect(QRect(kTimeColumn, 0, view.width() - kTimeColumn, kHeader));
    p.translate(-dx, 0);
    p.setFont(roomFont);
    for (int col = 0; col < m_rooms.size(); ++col) {
        const QRect cell(kTimeColumn + col * m_columnWidth, 0, m_columnWidth, kHeader);
        p.fillRect(cell, QColor(0xD4, 0xD0, 0xC8));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.drawText(cell, Qt::AlignCenter, m_rooms[col]);
    }
    p.restore();
    // The corner lies outside the three clips above, so it is filled without any scroll offset.
    p.fillRect(QRect(0, 0, kTimeColumn, kHeader), QColor(0xD4, 0xD0, 0xC8));
}

void DaySchedule::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const bool inRows = at.x() >= kTimeColumn && at.y() >= kHeader;
    // Runs from last to first because later bookings are painted over earlier ones, so the topmost
    // box under the pointer wins. Points over the heading or the times are left out, as a scrolled
    // box may lie hidden there.
    for (int i = int(m_bookings.size()) - 1; inRows && i >= 0; --i) {
        if (bookingRect(i).contains(at)) {
            // Made current before the signal, so that a handler can already read the booking
            // through the getters.
            setCurrentBooking(i);
            emit DblClick(i);
            return;
        }
    }
    setCurrentBooking(-1);
    emit DblClick(-1);
}

} // namespace ui
