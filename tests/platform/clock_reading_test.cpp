#include "platform/db/Connection.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/Param.h"
#include "platform/db/SqlServerConnection.h"
#include "platform/text/OldForms.h"
#include "support/TestDatabase.h"
#include "support/TimeZone.h"

#include <QSqlField>
#include <gtest/gtest.h>
#include <sql.h>

using testsupport::DemoDbTest;
using testsupport::ScopedTimeZone;

namespace {

// Readings around New York's changes of 2027: the hour skipped on 14 March
// (02:00 to 03:00 does not exist there), its neighbours, and the hour
// repeated on 7 November (01:00 to 02:00 comes twice).
struct Reading {
    const char *stored;
    QDate date;
    QTime time;
    const char *shown;
};
const Reading kNewYorkChanges[] = {
    {"2027-03-14 01:59:59", QDate(2027, 3, 14), QTime(1, 59, 59), "3/14/2027 1:59:59 AM"},
    {"2027-03-14 02:00:00", QDate(2027, 3, 14), QTime(2, 0), "3/14/2027 2:00:00 AM"},
    {"2027-03-14 02:15:00", QDate(2027, 3, 14), QTime(2, 15), "3/14/2027 2:15:00 AM"},
    {"2027-03-14 03:00:00", QDate(2027, 3, 14), QTime(3, 0), "3/14/2027 3:00:00 AM"},
    {"2027-11-07 00:59:59", QDate(2027, 11, 7), QTime(0, 59, 59), "11/7/2027 12:59:59 AM"},
    {"2027-11-07 01:30:00", QDate(2027, 11, 7), QTime(1, 30), "11/7/2027 1:30:00 AM"},
    {"2027-11-07 02:00:00", QDate(2027, 11, 7), QTime(2, 0), "11/7/2027 2:00:00 AM"},
};

class ClockReadingTest : public DemoDbTest {
protected:
    // Whether the tank's closing time is stored as this text, compared as
    // text on the server's side.
    bool closingStoredAs(int tank, const QString &text)
    {
        return conn()
                   .open(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOpenCloseTank "
                                        "WHERE TankID = ? AND CONVERT(varchar(19), ClosingTime, 120) = ?"),
                         {tank, text})
                   .integer(0)
               == 1;
    }
};

} // namespace

// A date-time is a clock reading without a zone: on a desktop whose zone
// skips or repeats it, it is read, shown, compared and written back as it
// was stored.
TEST_F(ClockReadingTest, ADateTimeReadsBackAsItsClockReadingOnEveryDayOfTheDesktopsZone)
{
    const ScopedTimeZone newYork("America/New_York");
    ASSERT_TRUE(ScopedTimeZone::skips(QDate(2027, 3, 14), QTime(2, 15))) << "the machine has no New York zone";

    QDateTime before;
    for (const Reading &r : kNewYorkChanges) {
        SCOPED_TRACE(r.stored);
        conn().execute(QStringLiteral("INSERT INTO STATION..tbOpenCloseTank (StationID, IDNum, Status, OpeningTime) "
                                      "VALUES ('NWX', 'CLOCK', 1, ?)"),
                       {QString::fromLatin1(r.stored)});
        const int tank = int(conn().open(QStringLiteral("SELECT MAX(TankID) FROM STATION..tbOpenCloseTank")).integer(0));

        // Read and shown.
        const db::Recordset rs = conn().open(
            QStringLiteral("SELECT OpeningTime FROM STATION..tbOpenCloseTank WHERE TankID = ?"), {tank});
        const QDateTime read = rs.dateTime(0);
        ASSERT_TRUE(read.isValid());
        EXPECT_EQ(read.date(), r.date);
        EXPECT_EQ(read.time(), r.time);
        EXPECT_EQ(rs.text(0), QLatin1String(r.shown));
        EXPECT_EQ(rs.displayText(0, 0), QLatin1String(r.shown));

        // Compared: in the order of the clock, and equal to what the
        // program builds from the same date and time.
        if (before.isValid())
            EXPECT_LT(before, read);
        before = read;
        const QDateTime typed = text::parseOldDateTime(QLatin1String(r.shown));
        ASSERT_TRUE(typed.isValid());
        EXPECT_EQ(typed, read);
        EXPECT_EQ(conn().open(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOpenCloseTank WHERE OpeningTime = ?"),
                              {read})
                      .integer(0),
                  1);

        // Written back unchanged, whether read from the database or typed.
        conn().execute(QStringLiteral("UPDATE STATION..tbOpenCloseTank SET ClosingTime = ? WHERE TankID = ?"), {read, tank});
        EXPECT_TRUE(closingStoredAs(tank, QLatin1String(r.stored)));
        conn().execute(QStringLiteral("UPDATE STATION..tbOpenCloseTank SET ClosingTime = ? WHERE TankID = ?"),
                       {typed, tank});
        EXPECT_TRUE(closingStoredAs(tank, QLatin1String(r.stored)));
        conn().execute(QStringLiteral("UPDATE STATION..tbOpenCloseTank SET ClosingTime = ? WHERE TankID = ?"),
                       {read.date(), tank});
        EXPECT_TRUE(closingStoredAs(tank, QString::fromLatin1(r.stored).left(10) + QStringLiteral(" 00:00:00")));
    }
}

// The hospital's server hands its date-times over through the ODBC driver
// as local times of the desktop, which the desktop's zone may skip; what
// the program keeps is the reading the server sent.
TEST(ClockReadingDriverValues, TheServersReadingIsKeptWhateverTheDesktopsZone)
{
    const ScopedTimeZone newYork("America/New_York");
    QSqlField field(QStringLiteral("AdmDate"), QMetaType(QMetaType::QDateTime));
    field.setSqlType(SQL_TYPE_TIMESTAMP);
    for (const Reading &r : kNewYorkChanges) {
        SCOPED_TRACE(r.stored);
        const QVariant fromDriver(QDateTime(r.date, r.time));
        const QDateTime kept = db::Recordset::valueToDateTime(db::SqlServerConnection::fromDriverValue(fromDriver, field));
        ASSERT_TRUE(kept.isValid());
        EXPECT_EQ(kept.date(), r.date);
        EXPECT_EQ(kept.time(), r.time);
        // And it goes back as a date-time argument, not as NULL.
        const db::Param back(kept);
        EXPECT_EQ(back.kind(), db::Param::Kind::DateTime);
        EXPECT_EQ(back.dateTime().date(), r.date);
        EXPECT_EQ(back.dateTime().time(), r.time);
    }
}

// The demo database's fixed clock is a reading of the server's clock too,
// in a skipped hour as well.
TEST_F(ClockReadingTest, TheDemoServersFixedClockIsAClockReading)
{
    const ScopedTimeZone newYork("America/New_York");
    for (const char *fixed : {"2027-03-14T02:30:00", "2027-11-07T01:30:00", "2027-03-14T10:00:00"}) {
        SCOPED_TRACE(fixed);
        const QString text = QLatin1String(fixed);
        conn().setClock(db::ClockSetting::fromText(QStringLiteral("fixed:") + text));
        const QDateTime now = conn().serverNow();
        ASSERT_TRUE(now.isValid());
        EXPECT_EQ(now.date(), QDate::fromString(text.left(10), Qt::ISODate));
        EXPECT_EQ(now.time(), QTime::fromString(text.mid(11), Qt::ISODate));
        EXPECT_EQ(conn()
                      .open(QStringLiteral("SELECT CASE WHEN CONVERT(varchar(19), GETDATE(), 120) = ? THEN 1 ELSE 0 END"),
                            {QString(text).replace(QLatin1Char('T'), QLatin1Char(' '))})
                      .integer(0),
                  1);
    }
}
