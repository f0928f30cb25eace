#pragma once

#include <QAbstractScrollArea>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

// A read-only day view of rooms and their bookings: the rooms are columns,
// the rows run from the day's start in steps of the increment, and each
// booking is a box over its time in its room. Nothing is added, moved or
// edited in the view; a double-click on a booking makes it current and is
// reported.
//
// The whole day is reachable: the view scrolls (scroll bars, the wheel over
// the rooms or the time column, the arrow, page, Home and End keys) with the
// rooms' heading and the time column kept in view. The rooms share the width
// the view has (never narrower than a room's designed width), and the rows
// are tall enough that every booking's text, wrapped within its box, shows
// whole.
class DaySchedule : public QAbstractScrollArea {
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

    // The box of a booking where it stands in the viewport as scrolled
    // (empty when it has no room or start).
    QRect bookingRect(int index) const;
    // The text a booking's box shows (its category above its description)
    // and the font it is written in.
    QString bookingText(int index) const;
    QFont bookingFont() const;
    // The height of the rooms' heading, which stays at the top of the
    // viewport.
    int headerHeight() const { return kHeader; }

signals:
    // A double-click: on a booking (now current) or elsewhere (value -1).
    void DblClick(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QSize viewportSizeHint() const override;

private:
    int rowCount() const;
    int contentY(const QTime &t) const;
    QRect contentRect(int index) const;
    int boxHeight(int length) const;
    // Widths, row height and scroll ranges from the viewport's size and the
    // bookings.
    void relayout();

    static constexpr int kTimeColumn = 80;
    static constexpr int kHeader = 24;
    static constexpr int kColumnWidth = 150;
    static constexpr int kRowHeight = 24;
    // A row never grows beyond this for a booking too short for its text.
    static constexpr int kMaxRowHeight = 120;

    QStringList m_rooms;
    QList<Booking> m_bookings;
    QDateTime m_dayStart;
    int m_dayLength = 12;
    int m_increment = 6;
    int m_current = -1;
    int m_columnWidth = kColumnWidth;
    int m_rowHeight = kRowHeight;
    bool m_inRelayout = false;
};

} // namespace ui
