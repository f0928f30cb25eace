#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace ui {

// A read-only day view of rooms and their bookings: the rooms are columns,
// the rows run from the day's start in steps of the increment, and each
// booking is a box over its time in its room. Nothing is added, moved or
// edited in the view; a double-click on a booking makes it current and is
// reported.
class DaySchedule : public QWidget {
    Q_OBJECT
public:
    struct Booking {
        QString key;
        QDate date;
        QString room;
        QDateTime start;
        int length = 0;  // minutes
        QString description;
        QString category;
    };

    explicit DaySchedule(QWidget *parent = nullptr);

    void clearRooms();
    void addRoom(const QString &name, int reserved = 0);
    const QStringList &rooms() const { return m_rooms; }

    // The first row's time, the day's length in hours and the minutes of
    // one row.
    void setDayStart(const QDateTime &start);
    QDateTime dayStart() const { return m_dayStart; }
    void setDayLength(int hours);
    int dayLength() const { return m_dayLength; }
    void setScheduleIncrement(int minutes);
    int scheduleIncrement() const { return m_increment; }

    void clearBookings(int reserved = 0);
    void addBooking(const QString &key, const QDate &date, const QString &room, const QDateTime &start, int length,
                    const QString &description, const QString &category, int reserved = 0);
    const QList<Booking> &bookings() const { return m_bookings; }

    // The current booking (-1: none) and its values (empty when none).
    int currentBooking() const { return m_current; }
    void setCurrentBooking(int index);
    QString currentDescription() const;
    QString currentRoom() const;
    QDate currentDate() const;
    QDateTime currentStart() const;
    int currentLength() const;

    // The method the owner hands an event's value that is not about a
    // booking; the view has nothing to do with it.
    void HitTest(int &value);

    // The box of a booking in the view's coordinates (empty when outside).
    QRect bookingRect(int index) const;
    QSize sizeHint() const override;

signals:
    // A double-click: on a booking (now current) or elsewhere (value -1).
    void DblClick(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int rowCount() const;
    int yOf(const QTime &t) const;
    static constexpr int kTimeColumn = 80;
    static constexpr int kHeader = 24;
    static constexpr int kColumnWidth = 150;
    static constexpr int kRowHeight = 24;

    QStringList m_rooms;
    QList<Booking> m_bookings;
    QDateTime m_dayStart;
    int m_dayLength = 12;
    int m_increment = 6;
    int m_current = -1;
};

} // namespace ui
