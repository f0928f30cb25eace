#include "platform/ui/DaySchedule.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

DaySchedule::DaySchedule(QWidget *parent) : QWidget(parent), m_dayStart(QDate(2000, 1, 1), QTime(7, 0))
{
    m_rooms = {QStringLiteral("Room1"), QStringLiteral("Room2")};
    setMinimumSize(300, 200);
}

void DaySchedule::clearRooms()
{
    m_rooms.clear();
    updateGeometry();
    update();
}

void DaySchedule::addRoom(const QString &name, int)
{
    m_rooms << name;
    updateGeometry();
    update();
}

void DaySchedule::setDayStart(const QDateTime &start)
{
    m_dayStart = start;
    update();
}

void DaySchedule::setDayLength(int hours)
{
    m_dayLength = qMax(1, hours);
    updateGeometry();
    update();
}

void DaySchedule::setScheduleIncrement(int minutes)
{
    m_increment = qMax(1, minutes);
    updateGeometry();
    update();
}

void DaySchedule::clearBookings(int)
{
    m_bookings.clear();
    m_current = -1;
    update();
}

void DaySchedule::addBooking(const QString &key, const QDate &date, const QString &room, const QDateTime &start,
                             int length, const QString &description, const QString &category, int)
{
    m_bookings.append({key, date, room, start, length, description, category});
    update();
}

void DaySchedule::setCurrentBooking(int index)
{
    m_current = index >= 0 && index < m_bookings.size() ? index : -1;
    update();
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
    return (m_dayLength * 60 + m_increment - 1) / m_increment;
}

int DaySchedule::yOf(const QTime &t) const
{
    const int minutes = m_dayStart.time().secsTo(t) / 60;
    return kHeader + minutes * kRowHeight / m_increment;
}

QSize DaySchedule::sizeHint() const
{
    return {kTimeColumn + int(m_rooms.size()) * kColumnWidth + 1, kHeader + rowCount() * kRowHeight + 1};
}

QRect DaySchedule::bookingRect(int index) const
{
    if (index < 0 || index >= m_bookings.size())
        return {};
    const Booking &b = m_bookings[index];
    const int column = int(m_rooms.indexOf(b.room));
    if (column < 0 || !b.start.isValid())
        return {};
    const int top = yOf(b.start.time());
    const int height = qMax(kRowHeight / 2, b.length * kRowHeight / m_increment);
    return {kTimeColumn + column * kColumnWidth + 2, top, kColumnWidth - 4, height};
}

void DaySchedule::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QFont timeFont(QStringLiteral("Arial"));
    timeFont.setPointSize(9);
    timeFont.setBold(true);
    QFont roomFont(QStringLiteral("Arial"));
    roomFont.setPointSize(10);
    QFont bookingFont(QStringLiteral("Courier New"));
    bookingFont.setStyleHint(QFont::Monospace);
    bookingFont.setPointSizeF(8.25);

    p.setFont(roomFont);
    for (int c = 0; c < m_rooms.size(); ++c) {
        const QRect cell(kTimeColumn + c * kColumnWidth, 0, kColumnWidth, kHeader);
        p.fillRect(cell, QColor(0xD4, 0xD0, 0xC8));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.drawText(cell, Qt::AlignCenter, m_rooms[c]);
    }
    p.setFont(timeFont);
    const QLocale c = QLocale::c();
    for (int r = 0; r < rowCount(); ++r) {
        const int y = kHeader + r * kRowHeight;
        const QTime t = m_dayStart.time().addSecs(r * m_increment * 60);
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawLine(kTimeColumn, y, kTimeColumn + int(m_rooms.size()) * kColumnWidth, y);
        p.setPen(Qt::black);
        if (t.minute() == 0 || r == 0)
            p.drawText(QRect(0, y, kTimeColumn - 4, kRowHeight), Qt::AlignRight | Qt::AlignVCenter,
                       c.toString(t, QStringLiteral("h:mm AP")));
    }
    p.setFont(bookingFont);
    for (int i = 0; i < m_bookings.size(); ++i) {
        const QRect box = bookingRect(i);
        if (box.isEmpty())
            continue;
        p.fillRect(box, i == m_current ? QColor(0xFF, 0xFF, 0xC0) : QColor(0xE0, 0xEC, 0xFF));
        p.setPen(QColor(0x00, 0x00, 0x80));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        const QString text = m_bookings[i].category.isEmpty()
                                 ? m_bookings[i].description
                                 : m_bookings[i].category + QLatin1Char('\n') + m_bookings[i].description;
        p.drawText(box.adjusted(3, 2, -3, -2), Qt::TextWordWrap, text);
    }
}

void DaySchedule::mouseDoubleClickEvent(QMouseEvent *event)
{
    for (int i = int(m_bookings.size()) - 1; i >= 0; --i) {
        if (bookingRect(i).contains(event->position().toPoint())) {
            setCurrentBooking(i);
            emit DblClick(i);
            return;
        }
    }
    setCurrentBooking(-1);
    emit DblClick(-1);
}

} // namespace ui
