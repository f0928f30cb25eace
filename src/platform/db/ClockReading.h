#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace db {

// The hospital's server keeps its date-times without a time zone: each is a
// clock reading, the date and time its clock showed. The program holds such
// a reading as a QDateTime whose time spec is UTC, built from those fields:
// UTC has no skipped or repeated hour, so no reading is made invalid or moved
// by the desktop's zone, date() and time() give the reading back unchanged,
// and comparing two readings, adding seconds to one or counting between two
// goes by the clock's face. Everything read from the database is a reading,
// and so is everything the program builds from a date and a time to compare
// with them or to write.
inline QDateTime clockReading(QDate date, QTime time = QTime(0, 0))
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

// The reading a date-time shows on its face, whatever its time spec: a
// local time that falls in the desktop zone's skipped hour is invalid as an
// instant but keeps its date and time, and reads as them.
inline QDateTime clockReading(const QDateTime &dt)
{
    if (dt.timeSpec() == Qt::UTC)
        return dt;
    return clockReading(dt.date(), dt.time());
}

} // namespace db
