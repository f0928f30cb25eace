#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtGlobal>
#include <ctime>

namespace testsupport {

// The desktop's time zone for the rest of a scope, given by its name
// ("America/New_York"); the zone the program had comes back at the scope's
// end. Qt reads the local zone from the C library at each conversion, so the
// change holds at once.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

    // Whether the desktop's zone skips this clock reading (a local time in a
    // change to summer time's gap): a test that means to read a skipped hour
    // checks it really is one on this machine.
    static bool skips(QDate date, QTime time) { return !QDateTime(date, time).isValid(); }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace testsupport
