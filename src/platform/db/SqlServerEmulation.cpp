/*
 * Installs SQL Server's rules on one SQLite handle as a collation and a table of callbacks, which
 * SQLite then runs itself while it evaluates a statement. A callback looks at the SQLite type of
 * its arguments, turns them into a Moment, a Number or a QString, computes, and leaves a result or
 * an error in the context. A helper that returns an empty optional or false has already set the
 * error, so its caller only has to return. Since SQLite has no date-time type, parseCanonical()
 * tells a date-time from a string by its shape alone, and canonicalText() must keep writing
 * exactly that shape. Between calls, state lives only in SQLite's keeping: the compiled LIKE
 * pattern, the running sums of ns_avg, and the pointer to the ServerEnvironment.
 */
#include "platform/db/SqlServerEmulation.h"

#include "platform/db/DbError.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cstring>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// SQL Server behaviour that the demo database reproduces on SQLite: the
// text collation, LIKE, the overloaded arithmetic operators, and the
// built-in functions the translator maps to ns_…() calls. Date-times are
// TEXT in the canonical form of demoDateTimeText(); errors carry SQL
// Server's own messages, so that the windows show the same text on both
// back ends.

namespace db {

namespace {

constexpr qint64 kMsPerDay = 86400000;

// Day zero of SQL Server's datetime numbers as a Qt Julian day (2415021). Every conversion between
// a number and a date-time uses this base, in both directions, so the two directions stay inverse
// to each other.
qint64 julianDay1900()
{
    static const qint64 jd = QDate(1900, 1, 1).toJulianDay();
    return jd;
}

// Division that rounds toward minus infinity, where C++ rounds toward zero. The two differ only
// for operands of opposite sign with a remainder: floorDiv(-1, 86400000) is -1, while plain
// division gives 0. The divisor must not be zero; the callers here pass positive constants.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// A date-time without a time zone: SQL Server's datetime has none, and
// doing the arithmetic on local time would trip over daylight saving.
struct Moment {
    // The day and the time are kept apart, so that adding days or months changes jd alone and
    // leaves the time of day as it was. The accessors below expect ms to lie in 0 to 86399999.
    qint64 jd = 0; // Julian day
    qint64 ms = 0; // milliseconds since midnight

    // Splits a count of milliseconds since Julian day 0 so that ms is never negative, whatever the
    // sign of the total: -1 becomes day -1 with ms 86399999. Sums that run past midnight go
    // through here to carry into the day.
    static Moment fromTotal(qint64 total)
    {
        const qint64 day = floorDiv(total, kMsPerDay);
        return {day, total - day * kMsPerDay};
    }
    // SQL Server reads a number as days since 1900-01-01, the fraction being the time: 1.5 is
    // 1900-01-02 12:00. Rounding to the nearest millisecond removes the binary error of fractions
    // such as 1/3, which would otherwise end a millisecond short.
    static Moment fromDaysSince1900(double days)
    {
        return fromTotal(julianDay1900() * kMsPerDay + std::llround(days * double(kMsPerDay)));
    }
    // The inverse of fromTotal(). Differences and comparisons are taken on this one number, so no
    // borrow between day and time is needed.
    qint64 total() const { return jd * kMsPerDay + ms; }
    double daysSince1900() const { return double(total() - julianDay1900() * kMsPerDay) / double(kMsPerDay); }
    QDate date() const { return QDate::fromJulianDay(jd); }
    int hour() const { return int(ms / 3600000); }
    int minute() const { return int(ms / 60000 % 60); }
    int second() const { return int(ms / 1000 % 60); }
    int msec() const { return int(ms % 1000); }
    // The years that the four-digit canonical text can hold. Arithmetic may leave this range
    // freely in between; the check has to come before the text is written, because
    // parseCanonical() would not read a five-digit year back as a date-time.
    bool inRange() const
    {
        const QDate d = date();
        return d.isValid() && d.year() >= 1 && d.year() <= 9999;
    }
};

// Writes the one form that parseCanonical() accepts. Every field has a fixed width, and the
// milliseconds appear only when they are not zero, so equal moments have equal texts and plain
// text order is time order: "2024-03-05 08:00:00" sorts before "2024-03-05 08:00:00.250". The
// moment must be in range.
QString canonicalText(const Moment &m)
{
    const QDate d = m.date();
    QString s = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), m.hour(), m.minute(),
                                  m.second());
    if (m.msec() != 0)
        s += QString::asprintf(".%03d", m.msec());
    return s;
}

const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char *const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Accepts a month name cut anywhere from its third letter on, in any letter case: "mar", "Sept"
// and "JANUARY" give 3, 9 and 1. Three letters are enough to tell the months apart. The 0 for an
// unknown name needs no check by the caller, because QDate then refuses the month.
int monthFromName(const QString &name)
{
    if (name.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i)
        if (QLatin1String(kMonths[i]).startsWith(name, Qt::CaseInsensitive))
            return i + 1;
    return 0;
}

// Sunday = 0 … Saturday = 6.
int sundayBasedWeekday(const QDate &d) { return d.dayOfWeek() % 7; }

// 49 becomes 2049 and 50 becomes 1950. A text of another length gives -1, which the date builder
// refuses as a year below 1.
int expandYear(const QString &digits)
{
    const int y = digits.toInt();
    if (digits.size() == 2)
        return y < 50 ? 2000 + y : 1900 + y; // SQL Server's two-digit year cut-off
    return digits.size() == 4 ? y : -1;
}

// "8:30", "08:30:15", "8:30:15.250", "10:00:00:123", "8:30 PM", "8PM".
std::optional<qint64> parseTimeOfDay(const QString &text)
{
    // The groups are 1 hour, 2 minute, 3 second, 4 the sign before the fraction, 5 the fraction
    // and 6 AM or PM. The expression checks only the number of digits; the ranges are checked
    // further down.
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{1,2})(?::(\\d{1,2})(?::(\\d{1,2})(?:([.:])(\\d{1,9}))?)?)?\\s*([AaPp][Mm])?$"));
    const auto m = re.match(text);
    // A bare number such as "8" is not a time: it needs minutes or an AM/PM mark.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(6).isEmpty()))
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    int msec = 0;
    if (!m.captured(5).isEmpty()) {
        if (m.captured(4) == QLatin1String(":")) {
            msec = m.captured(5).toInt(); // ":123" counts thousandths
            if (msec > 999)
                return std::nullopt;
        } else {
            // After a point the digits are a decimal fraction: ".5" is padded to "500" and means
            // 500 ms, and digits past the third are cut off, so ".1239" is 123 ms. After a colon
            // the same "5" would mean 5 ms.
            msec = (m.captured(5) + QStringLiteral("00")).left(3).toInt();
        }
    }
    const QString ampm = m.captured(6).toUpper();
    if (!ampm.isEmpty()) {
        // On the twelve-hour clock, 12 AM is hour 0 and 12 PM stays 12, while 8 PM becomes 20.
        // "13:00 PM" is refused here, before the general range check, which would let it through.
        if (hour > 12)
            return std::nullopt;
        if (ampm == QLatin1String("AM") && hour == 12)
            hour = 0;
        else if (ampm == QLatin1String("PM") && hour < 12)
            hour += 12;
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return qint64(hour) * 3600000 + qint64(minute) * 60000 + qint64(second) * 1000 + msec;
}

// The styles whose numeric form puts the day before the month. parseDateText() asks this only for
// texts such as "05/03/2024"; forms with a month name or a leading four-digit year read the same
// under any style.
bool isDayFirstStyle(int style)
{
    switch (style) {
    case 3: case 4: case 5: case 6: case 13:
    case 103: case 104: case 105: case 106: case 113:
        return true;
    default:
        return false;
    }
}

// The date-time texts SQL Server converts implicitly (and with a style).
std::optional<Moment> parseDateText(const QString &input, int style = -1)
{
    // The forms are tried in turn and the first whose shape matches decides: if its numbers make
    // no valid date, the text is refused and not tried as a later form. "20240230" has the compact
    // shape, names 30 February and so fails.
    const QString text = input.trimmed();
    // Shared end of all the forms. It takes the numbers unchecked and relies on QDate to refuse an
    // impossible month or day, including the 0 of an unknown month name. A missing time means
    // midnight; one that is there but unreadable fails the whole text.
    const auto build = [](int y, int mo, int d, const QString &timePart) -> std::optional<Moment> {
        const QDate date(y, mo, d);
        if (y < 1 || !date.isValid())
            return std::nullopt;
        qint64 ms = 0;
        if (!timePart.isEmpty()) {
            const auto t = parseTimeOfDay(timePart.trimmed());
            if (!t)
                return std::nullopt;
            ms = *t;
        }
        return Moment{date.toJulianDay(), ms};
    };
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:(?:\\s+|T)(.+))?$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?:\\s+(.+))?$"));
    // The back-reference asks for the same separator twice, so "3/5/2024" matches and "3/5-2024"
    // does not. The first number may have up to four digits because a year can stand there as
    // well.
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,4})([/.\\-])(\\d{1,2})\\2(\\d{2}|\\d{4})(?:\\s+(.+))?$"));
    static const QRegularExpression monthFirst(
        QStringLiteral("^([A-Za-z]{3,9})\\.?\\s+(\\d{1,2}),?\\s+(\\d{2}|\\d{4})(?:\\s+(.+))?$"));
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})\\s+([A-Za-z]{3,9})\\.?,?\\s+(\\d{2}|\\d{4})(?:\\s+(.+))?$"));
    QRegularExpressionMatch m = iso.match(text);
    if (m.hasMatch())
        return build(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4));
    m = compact.match(text);
    if (m.hasMatch())
        return build(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4));
    m = numeric.match(text);
    if (m.hasMatch()) {
        // Four digits in front are a year, and the rest is then month and day whatever the style
        // says.
        if (m.captured(1).size() == 4)
            return build(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5));
        if (m.captured(1).size() > 2)
            return std::nullopt;
        const int year = expandYear(m.captured(4));
        // With style 103, "05/03/2024" is 5 March; without a day-first style it is May 3, the
        // order of a us_english login.
        if (isDayFirstStyle(style))
            return build(year, m.captured(3).toInt(), m.captured(1).toInt(), m.captured(5));
        return build(year, m.captured(1).toInt(), m.captured(3).toInt(), m.captured(5));
    }
    m = monthFirst.match(text);
    if (m.hasMatch())
        return build(expandYear(m.captured(3)), monthFromName(m.captured(1)), m.captured(2).toInt(), m.captured(4));
    m = dayFirst.match(text);
    if (m.hasMatch())
        return build(expandYear(m.captured(3)), monthFromName(m.captured(2)), m.captured(1).toInt(), m.captured(4));
    // A time alone is that time on 1900-01-01.
    if (const auto t = parseTimeOfDay(text))
        return Moment{julianDay1900(), *t};
    return std::nullopt;
}

// Exactly the canonical form: a text in it is a date-time of the demo
// database, any other text is a string.
std::optional<Moment> parseCanonical(const QString &s)
{
    // The length decides first: 19 characters without a fraction, 21 to 23 with one to three
    // digits of it. Length 20 would be a point with nothing behind it. This test also makes the
    // fixed positions read below exist, and it turns most ordinary strings away cheaply, since
    // this runs for text operands and conversions.
    const qsizetype n = s.size();
    if (n != 19 && !(n >= 21 && n <= 23))
        return std::nullopt;
    // Gives -1 when any of the characters is not an ASCII digit. No field can really be negative,
    // so the range checks below, and QDate for month and day, refuse that value without a separate
    // flag.
    const auto digitsAt = [&](qsizetype from, qsizetype count) {
        int v = 0;
        for (qsizetype k = from; k < from + count; ++k) {
            if (s[k] < QLatin1Char('0') || s[k] > QLatin1Char('9'))
                return -1;
            v = v * 10 + (s[k].unicode() - '0');
        }
        return v;
    };
    if (s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') || s[10] != QLatin1Char(' ') || s[13] != QLatin1Char(':') ||
        s[16] != QLatin1Char(':') || (n > 19 && s[19] != QLatin1Char('.')))
        return std::nullopt;
    const int y = digitsAt(0, 4), mo = digitsAt(5, 2), d = digitsAt(8, 2);
    const int h = digitsAt(11, 2), mi = digitsAt(14, 2), sec = digitsAt(17, 2);
    int ms = 0;
    if (n > 19) {
        // The fraction is scaled to thousandths: ".5" is read as 5 and multiplied by ten twice,
        // giving 500. The -1 for a non-digit has to be caught before that.
        ms = digitsAt(20, n - 20);
        if (ms < 0)
            return std::nullopt;
        for (qsizetype k = n - 20; k < 3; ++k)
            ms *= 10;
    }
    const QDate date(y, mo, d);
    if (y < 1 || !date.isValid() || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
        return std::nullopt;
    return Moment{date.toJulianDay(), qint64(h) * 3600000 + qint64(mi) * 60000 + qint64(sec) * 1000 + ms};
}

// Writes a date-time in one of CONVERT's styles. Below 100 the numeric date styles have a
// two-digit year, and the same style plus 100 has four digits. Styles 0 and 9 pad day and hour
// with a blank, not a zero: style 0 gives "Mar  5 2024  2:07PM". A style added here must also be
// added to isSupportedDateStyle(), or nsConvert() refuses it before it gets here.
QString formatDate(const Moment &m, int style)
{
    const QDate d = m.date();
    const int y = d.year(), yy = d.year() % 100, mo = d.month(), day = d.day();
    const int h = m.hour(), mi = m.minute(), s = m.second(), ms = m.msec();
    // The twelve-hour clock has no hour 0: both 0 and 12 are shown as 12, and 13 as 1.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    const char *ampm = h < 12 ? "AM" : "PM";
    const QByteArray mon = QByteArray(kMonths[mo - 1]).left(3);
    switch (style) {
    case 0: case 100: return QString::asprintf("%s %2d %04d %2d:%02d%s", mon.constData(), day, y, h12, mi, ampm);
    case 1: return QString::asprintf("%02d/%02d/%02d", mo, day, yy);
    case 101: return QString::asprintf("%02d/%02d/%04d", mo, day, y);
    case 2: return QString::asprintf("%02d.%02d.%02d", yy, mo, day);
    case 102: return QString::asprintf("%04d.%02d.%02d", y, mo, day);
    case 3: return QString::asprintf("%02d/%02d/%02d", day, mo, yy);
    case 103: return QString::asprintf("%02d/%02d/%04d", day, mo, y);
    case 4: return QString::asprintf("%02d.%02d.%02d", day, mo, yy);
    case 104: return QString::asprintf("%02d.%02d.%04d", day, mo, y);
    case 5: return QString::asprintf("%02d-%02d-%02d", day, mo, yy);
    case 105: return QString::asprintf("%02d-%02d-%04d", day, mo, y);
    case 6: return QString::asprintf("%02d %s %02d", day, mon.constData(), yy);
    case 106: return QString::asprintf("%02d %s %04d", day, mon.constData(), y);
    case 7: return QString::asprintf("%s %02d, %02d", mon.constData(), day, yy);
    case 107: return QString::asprintf("%s %02d, %04d", mon.constData(), day, y);
    case 8: case 108: return QString::asprintf("%02d:%02d:%02d", h, mi, s);
    case 9: case 109:
        return QString::asprintf("%s %2d %04d %2d:%02d:%02d:%03d%s", mon.constData(), day, y, h12, mi, s, ms, ampm);
    case 10: return QString::asprintf("%02d-%02d-%02d", mo, day, yy);
    case 110: return QString::asprintf("%02d-%02d-%04d", mo, day, y);
    case 11: return QString::asprintf("%02d/%02d/%02d", yy, mo, day);
    case 111: return QString::asprintf("%04d/%02d/%02d", y, mo, day);
    case 12: return QString::asprintf("%02d%02d%02d", yy, mo, day);
    case 112: return QString::asprintf("%04d%02d%02d", y, mo, day);
    case 13: case 113:
        return QString::asprintf("%02d %s %04d %02d:%02d:%02d:%03d", day, mon.constData(), y, h, mi, s, ms);
    case 14: case 114: return QString::asprintf("%02d:%02d:%02d:%03d", h, mi, s, ms);
    case 20: case 120: return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", y, mo, day, h, mi, s);
    case 21: case 121: return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, day, h, mi, s, ms);
    case 126: {
        QString out = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", y, mo, day, h, mi, s);
        if (ms != 0)
            out += QString::asprintf(".%03d", ms);
        return out;
    }
    default:
        return canonicalText(m);
    }
}

// ---------------------------------------------------------------- numbers

std::optional<qint64> parseWholeText(const QString &input)
{
    const QString t = input.trimmed();
    if (t.isEmpty())
        return 0; // SQL Server converts '' to 0
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    for (QChar c : t)
        if (!(c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-')))
            return std::nullopt;
    return v;
}

std::optional<double> parseNumberText(const QString &input, bool allowExponent, bool emptyIsZero)
{
    const QString t = input.trimmed();
    if (t.isEmpty())
        return emptyIsZero ? std::optional<double>(0.0) : std::nullopt;
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    static const QRegularExpression exponent(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!(allowExponent ? exponent : plain).match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The shortest digits that read back as the same double, never with an exponent: 0.1 gives "0.1"
// and 2.0 gives "2". Numbers joined into text or measured by LEN therefore show no binary tail.
QString realText(double d) { return QString::number(d, 'f', QLocale::FloatingPointShortest); }

// Commas are put in from the right, starting at the decimal point, so that positions still to come
// do not shift: "1234567.50" becomes "1234,567.50", then "1,234,567.50". The sign is added last;
// counted as a character, it would give "-,123.00".
QString groupedText(double d, int places)
{
    QString s = QString::number(std::fabs(d), 'f', places);
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    for (qsizetype k = (point < 0 ? s.size() : point) - 3; k > 0; k -= 3)
        s.insert(k, QLatin1Char(','));
    return d < 0 ? QLatin1Char('-') + s : s;
}

// Rounds on the shortest decimal text of x, so that 2.675 rounds to 2.68 as
// it does for the decimal columns these values stand for.
double roundDecimal(double x, int places, bool truncate)
{
    if (!std::isfinite(x))
        return x;
    // The work is done on the digits of the absolute value, so halves round away from zero on both
    // sides: -2.675 gives -2.68. Multiplying by 100 in binary would not do, because the double
    // nearest to 2.675 lies slightly below it.
    const QString t = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = t.size();
    // The extra 0 in front gives a carry somewhere to go: 999.5 to no places keeps "0999" and
    // becomes "1000". The position of the point moves by one with it.
    QString digits = QLatin1Char('0') + QString(t).remove(QLatin1Char('.'));
    ++point;
    // The number of leading digits that survive. For 2.675 and two places the digits are "02675",
    // the point is at 2 and keep is 4, which leaves "0267" and a dropped 5. Negative places move
    // keep to the left of the point. When there is nothing to drop, x goes back untouched, without
    // a trip through text.
    const qsizetype keep = point + places;
    if (keep >= digits.size())
        return x;
    if (keep <= 0)
        return 0.0;
    QString kept = digits.left(keep);
    if (!truncate && digits[keep] >= QLatin1Char('5')) {
        // Carries by hand: trailing nines turn to zeros and the next digit goes up by one. "0267"
        // becomes "0268".
        qsizetype k = kept.size() - 1;
        while (k >= 0 && kept[k] == QLatin1Char('9'))
            kept[k--] = QLatin1Char('0');
        if (k >= 0)
            kept[k] = QChar(kept[k].unicode() + 1);
    }
    // Digits dropped to the left of the point are filled up with zeros, otherwise the number would
    // shrink: 1250 to -2 places keeps "012", carries to "013" and is filled to "01300", which is
    // 1300.
    const QString rebuilt = keep <= point ? kept + QString(point - keep, QLatin1Char('0'))
                                          : kept.left(point) + QLatin1Char('.') + kept.mid(point);
    const double r = rebuilt.toDouble();
    return x < 0 ? -r : r;
}

// ---------------------------------------------------------------- sqlite glue

QString valueText(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// A value as SQL Server would show it when converting it to varchar.
QString valueAsText(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return realText(sqlite3_value_double(v));
    default:
        return valueText(v);
    }
}

// SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the byte array is gone
// on return. An empty or null QString arrives as the empty text, not as NULL; a NULL result has to
// be set with sqlite3_result_null().
void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// SQLite copies the message during the call and makes the running statement fail with it. Callers
// return straight afterwards without setting a result.
void resultError(sqlite3_context *ctx, const QString &message)
{
    const QByteArray b = message.toUtf8();
    sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

// For the functions that answer NULL as soon as one argument is NULL. It has to run before the
// argument helpers, which treat NULL as a value they cannot convert and would raise an error.
bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

QString conversionFailedInt(const QString &text)
{
    return QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(text);
}

const QString &dateConversionFailed()
{
    static const QString s =
        QStringLiteral("Conversion failed when converting date and/or time from character string.");
    return s;
}

// A whole-number argument (a length, a count, a number of date parts).
std::optional<qint64> wholeArg(sqlite3_context *ctx, sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v);
    case SQLITE_FLOAT: {
        // Truncates toward zero, so 2.9 counts as 2 and -2.9 as -2. The limit lies just below
        // 2^63, beyond which casting a double to a 64-bit integer is undefined in C++.
        const double d = std::trunc(sqlite3_value_double(v));
        if (std::fabs(d) < 9.2e18)
            return qint64(d);
        break;
    }
    case SQLITE_TEXT: {
        const QString t = valueText(v);
        if (const auto w = parseWholeText(t))
            return w;
        resultError(ctx, conversionFailedInt(t));
        return std::nullopt;
    }
    default:
        break;
    }
    resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type int."));
    return std::nullopt;
}

// A date-time argument; on failure the error is set and nothing returned.
std::optional<Moment> momentArg(sqlite3_context *ctx, sqlite3_value *v, int style = -1)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // A number is a date here too, as days since 1900-01-01: 0 is that day itself, and
        // DATEDIFF and DATEADD with a literal 0 build on it.
        const Moment m = Moment::fromDaysSince1900(sqlite3_value_double(v));
        if (m.inRange())
            return m;
        break;
    }
    case SQLITE_TEXT:
        if (const auto m = parseDateText(valueText(v), style))
            return m;
        break;
    default:
        break;
    }
    // Reached for a text in no known form, a number outside the years 1 to 9999, and a NULL or
    // blob.
    resultError(ctx, dateConversionFailed());
    return std::nullopt;
}

// The way out for date arithmetic and conversions: it checks the range and only then writes the
// text. A result before year 1 or after 9999 thus becomes an error, as the bare text would no
// longer be recognised as a date-time.
bool resultMoment(sqlite3_context *ctx, const Moment &m)
{
    if (!m.inRange()) {
        resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type datetime."));
        return false;
    }
    resultText(ctx, canonicalText(m));
    return true;
}

// ---------------------------------------------------------------- arithmetic

struct Number {
    // Tells which of the two values counts. Whole operands stay in 64-bit integers for exact
    // arithmetic with an overflow check; real() is used as soon as one side is not whole.
    bool whole = true;
    qint64 i = 0;
    double d = 0;
    double real() const { return whole ? double(i) : d; }
};

// A numeric operand; a text is converted to the other operand's kind, as
// SQL Server converts varchar to int or to numeric.
std::optional<Number> numberOperand(sqlite3_context *ctx, sqlite3_value *v, bool otherWhole, const char *op)
{
    // The other side decides how a text is read: '5' + 2 is 7, '5.5' + 2 fails as a conversion to
    // int, and '5.5' + 2.0 is 7.5. A real number would not fit the whole path, and a whole text
    // beside a float is simply read as a double.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Number{true, sqlite3_value_int64(v), 0};
    case SQLITE_FLOAT:
        return Number{false, 0, sqlite3_value_double(v)};
    case SQLITE_TEXT: {
        const QString t = valueText(v);
        if (otherWhole) {
            if (const auto w = parseWholeText(t))
                return Number{true, *w, 0};
            resultError(ctx, conversionFailedInt(t));
        } else {
            if (const auto d = parseNumberText(t, true, true))
                return Number{false, 0, *d};
            resultError(ctx, QStringLiteral("Error converting data type varchar to numeric."));
        }
        return std::nullopt;
    }
    default:
        resultError(ctx, QStringLiteral("Operand data type varbinary is invalid for %1 operator.").arg(QLatin1String(op)));
        return std::nullopt;
    }
}

bool isNumberType(int t) { return t == SQLITE_INTEGER || t == SQLITE_FLOAT; }

// Both operands as numbers; false when the error is set.
bool numericOperands(sqlite3_context *ctx, sqlite3_value **argv, const char *op, Number &a, Number &b)
{
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    // With two texts neither side gives a kind to convert to, so this is an error, as in SQL
    // Server. nsAdd() never gets here with two texts, since it has joined them before.
    if (ta == SQLITE_TEXT && tb == SQLITE_TEXT) {
        resultError(ctx, QStringLiteral("Operand data type varchar is invalid for %1 operator.").arg(QLatin1String(op)));
        return false;
    }
    // Each operand is told about the type of the opposite one, hence the crossed tb and ta. The
    // left one is converted first, so when both are bad its error is the one reported.
    const auto x = numberOperand(ctx, argv[0], tb != SQLITE_FLOAT, op);
    if (!x)
        return false;
    const auto y = numberOperand(ctx, argv[1], ta != SQLITE_FLOAT, op);
    if (!y)
        return false;
    a = *x;
    b = *y;
    return true;
}

void overflow(sqlite3_context *ctx)
{
    resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type bigint."));
}

// Stops infinities and NaN from getting into the data. SQLite would store a NaN as NULL without a
// word, and an overflow would then look like a missing value.
void resultNumber(sqlite3_context *ctx, double d)
{
    if (!std::isfinite(d)) {
        resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type float."));
        return;
    }
    sqlite3_result_double(ctx, d);
}

// The plus sign depends on the operand types, which are known only when the row is there: two
// texts are joined, a date-time and a number give a later date-time, and anything else is added as
// numbers. The order of the tests matters: the date branch asks parseCanonical(), and a text that
// is no date falls through to be read as a number.
void nsAdd(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_TEXT && tb == SQLITE_TEXT) {
        // Joined as UTF-8 bytes, as they are: lists join many texts per row.
        const auto *a = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const int la = sqlite3_value_bytes(argv[0]);
        const auto *b = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        const int lb = sqlite3_value_bytes(argv[1]);
        // The buffer comes from SQLite's allocator because it is handed over with sqlite3_free
        // below: from there on SQLite owns and frees it, with no second copy. The extra byte is
        // for the closing zero, which is not part of the length passed on.
        char *joined = static_cast<char *>(sqlite3_malloc64(sqlite3_uint64(la) + sqlite3_uint64(lb) + 1));
        if (!joined) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        std::memcpy(joined, a, size_t(la));
        std::memcpy(joined + la, b, size_t(lb));
        joined[la + lb] = '\0';
        sqlite3_result_text64(ctx, joined, sqlite3_uint64(la) + sqlite3_uint64(lb), sqlite3_free, SQLITE_UTF8);
        return;
    }
    // date-time + number of days (either order)
    if ((ta == SQLITE_TEXT && isNumberType(tb)) || (tb == SQLITE_TEXT && isNumberType(ta))) {
        sqlite3_value *textArg = ta == SQLITE_TEXT ? argv[0] : argv[1];
        sqlite3_value *numArg = ta == SQLITE_TEXT ? argv[1] : argv[0];
        if (const auto m = parseCanonical(valueText(textArg))) {
            // The number counts days and may have a fraction: '2024-02-28 12:00:00' + 1.5 is
            // '2024-03-01 00:00:00'. A negative number goes back in time.
            resultMoment(ctx, Moment::fromTotal(m->total() +
                                                std::llround(sqlite3_value_double(numArg) * double(kMsPerDay))));
            return;
        }
    }
    Number a, b;
    if (!numericOperands(ctx, argv, "add", a, b))
        return;
    if (a.whole && b.whole) {
        qint64 r = 0;
        if (__builtin_add_overflow(a.i, b.i, &r))
            return overflow(ctx);
        sqlite3_result_int64(ctx, r);
        return;
    }
    resultNumber(ctx, a.real() + b.real());
}

void nsSub(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    std::optional<Moment> ma, mb;
    // Both sides are tested before any branch, because the meaning depends on the pair: a date
    // minus a date, a date minus a number, or a number minus a date. A date beside a text that is
    // neither ends in numericOperands() with the error for varchar.
    if (ta == SQLITE_TEXT)
        ma = parseCanonical(valueText(argv[0]));
    if (tb == SQLITE_TEXT)
        mb = parseCanonical(valueText(argv[1]));
    // datetime - datetime is the distance as a datetime after 1900-01-01.
    if (ma && mb) {
        // '2024-01-03 06:00:00' minus '2024-01-01 00:00:00' is 2.25 days and comes out as
        // '1900-01-03 06:00:00'. Taking the DATEPART of it, or converting it to a number, then
        // gives the duration back.
        resultMoment(ctx, Moment::fromTotal(julianDay1900() * kMsPerDay + ma->total() - mb->total()));
        return;
    }
    if (ma && isNumberType(tb)) {
        resultMoment(ctx, Moment::fromTotal(ma->total() - std::llround(sqlite3_value_double(argv[1]) * double(kMsPerDay))));
        return;
    }
    if (mb && isNumberType(ta)) {
        // The number is first read as a date itself, so that the same date minus date rule
        // applies.
        const Moment left = Moment::fromDaysSince1900(sqlite3_value_double(argv[0]));
        resultMoment(ctx, Moment::fromTotal(julianDay1900() * kMsPerDay + left.total() - mb->total()));
        return;
    }
    Number a, b;
    if (!numericOperands(ctx, argv, "subtract", a, b))
        return;
    if (a.whole && b.whole) {
        qint64 r = 0;
        if (__builtin_sub_overflow(a.i, b.i, &r))
            return overflow(ctx);
        sqlite3_result_int64(ctx, r);
        return;
    }
    resultNumber(ctx, a.real() - b.real());
}

void nsMul(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    Number a, b;
    if (!numericOperands(ctx, argv, "multiply", a, b))
        return;
    if (a.whole && b.whole) {
        qint64 r = 0;
        // The product is checked in 64 bits. Signed overflow is undefined in C++, so it has to be
        // caught by the builtin and cannot be noticed afterwards.
        if (__builtin_mul_overflow(a.i, b.i, &r))
            return overflow(ctx);
        sqlite3_result_int64(ctx, r);
        return;
    }
    resultNumber(ctx, a.real() * b.real());
}

void divideOrModulo(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool modulo)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    Number a, b;
    if (!numericOperands(ctx, argv, modulo ? "modulo" : "divide", a, b))
        return;
    // Tested on the converted value, so a divisor given as a text such as '0' is caught too. For
    // whole numbers this has to come first, as an integer division by zero would end the process.
    if (b.real() == 0) {
        resultError(ctx, QStringLiteral("Divide by zero error encountered."));
        return;
    }
    if (a.whole && b.whole) {
        // The one whole division whose result does not fit: the quotient would be 2^63. It is
        // refused for modulo as well, because C++ leaves % undefined for this pair.
        if (a.i == std::numeric_limits<qint64>::min() && b.i == -1)
            return overflow(ctx);
        // Whole operands give a whole result, cut toward zero: 7 / 2 is 3, -7 / 2 is -3, and -7 %
        // 2 is -1 with the sign of the dividend. With 2.0 as the divisor, the branch below gives
        // 3.5.
        sqlite3_result_int64(ctx, modulo ? a.i % b.i : a.i / b.i);
        return;
    }
    resultNumber(ctx, modulo ? std::fmod(a.real(), b.real()) : a.real() / b.real());
}

void nsDiv(sqlite3_context *ctx, int argc, sqlite3_value **argv) { divideOrModulo(ctx, argc, argv, false); }
void nsMod(sqlite3_context *ctx, int argc, sqlite3_value **argv) { divideOrModulo(ctx, argc, argv, true); }

// ---------------------------------------------------------------- CONVERT

struct TargetType {
    // The conversion that nsConvert() chooses. Types of one family share a function, and name then
    // settles what sets them apart, such as the range of int against tinyint or the padding of
    // char.
    enum Family { Text, Whole, Decimal, Float, DateTime } family = Text;
    QString name;
    // The defaults are those of a CONVERT without arguments: 30 characters for varchar and its
    // relatives, and 18 digits with none after the point for decimal.
    int length = 30; // -1: max
    int precision = 18;
    int scale = 0;
};

// Splits a type such as "decimal(10, 2)" into its name and numbers. Letter case and blanks around
// the name do not matter. An empty optional means an unknown name or a malformed length, which
// nsConvert() reports as an undefined type.
std::optional<TargetType> parseTargetType(const QString &text)
{
    TargetType t;
    QString args;
    const qsizetype open = text.indexOf(QLatin1Char('('));
    t.name = (open < 0 ? text : text.left(open)).trimmed().toLower();
    if (open >= 0) {
        if (!text.endsWith(QLatin1Char(')')))
            return std::nullopt;
        args = text.mid(open + 1, text.size() - open - 2);
    }
    const QStringList parts = args.isEmpty() ? QStringList() : args.split(QLatin1Char(','));
    static const QStringList textTypes = {QStringLiteral("varchar"), QStringLiteral("nvarchar"),
                                          QStringLiteral("char"), QStringLiteral("nchar")};
    if (textTypes.contains(t.name)) {
        t.family = TargetType::Text;
        if (parts.size() == 1)
            t.length = parts[0].trimmed().compare(QLatin1String("max"), Qt::CaseInsensitive) == 0 ? -1 : parts[0].toInt();
        // toInt() gives 0 for something that is not a number, so "varchar(x)" and "varchar(0)" are
        // both refused here.
        return t.length == 0 || parts.size() > 1 ? std::nullopt : std::optional<TargetType>(t);
    }
    if (t.name == QLatin1String("int") || t.name == QLatin1String("bigint") || t.name == QLatin1String("smallint") ||
        t.name == QLatin1String("tinyint") || t.name == QLatin1String("bit")) {
        t.family = TargetType::Whole;
        return t;
    }
    if (t.name == QLatin1String("decimal") || t.name == QLatin1String("numeric")) {
        t.family = TargetType::Decimal;
        if (!parts.isEmpty())
            t.precision = parts[0].toInt();
        if (parts.size() > 1)
            t.scale = parts[1].toInt();
        return t;
    }
    // Money types are treated as decimals with four places; 19 and 10 digits are the storage
    // precisions SQL Server gives them.
    if (t.name == QLatin1String("money") || t.name == QLatin1String("smallmoney")) {
        t.family = TargetType::Decimal;
        t.precision = t.name == QLatin1String("money") ? 19 : 10;
        t.scale = 4;
        return t;
    }
    if (t.name == QLatin1String("float") || t.name == QLatin1String("real")) {
        t.family = TargetType::Float;
        return t;
    }
    if (t.name == QLatin1String("datetime") || t.name == QLatin1String("smalldatetime") ||
        t.name == QLatin1String("date") || t.name == QLatin1String("datetime2")) {
        t.family = TargetType::DateTime;
        return t;
    }
    return std::nullopt;
}

void convertToText(sqlite3_context *ctx, const TargetType &t, sqlite3_value *v, int style)
{
    QString out;
    bool numeric = false;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out = QString::number(sqlite3_value_int64(v));
        numeric = true;
        break;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        // For a real number, styles 1 and 2 are those of money: 1234.5 is "1,234.50" under 1 and
        // "1234.5000" under 2. Other styles give the shortest text.
        out = style == 1 ? groupedText(d, 2) : style == 2 ? QString::number(d, 'f', 4) : realText(d);
        numeric = true;
        break;
    }
    default: {
        out = valueText(v);
        // A text in the canonical form is a stored date-time, so it is reformatted and not copied.
        // Without a style, 0 applies: '2024-03-05 14:07:00' becomes "Mar  5 2024  2:07PM", which
        // is why comparisons by day need an explicit style.
        if (const auto m = parseCanonical(out))
            out = formatDate(*m, style < 0 ? 0 : style);
        break;
    }
    }
    const bool national = t.name.startsWith(QLatin1Char('n'));
    // Too long a text is cut to fit, but a cut number would be a wrong number: 12345 as varchar(3)
    // is "*", and as nvarchar(3) an error. A length of -1 means max and skips this.
    if (t.length >= 0 && out.size() > t.length) {
        if (!numeric)
            out.truncate(t.length);
        else if (national) {
            resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(t.name));
            return;
        } else {
            out = QStringLiteral("*"); // SQL Server's mark for a number too long for varchar(n)
        }
    }
    // Fixed-length types are filled up with blanks, after any cutting: 'ab' as char(5) is five
    // characters long.
    if (t.length >= 0 && (t.name == QLatin1String("char") || t.name == QLatin1String("nchar")))
        out = out.leftJustified(t.length, QLatin1Char(' '));
    resultText(ctx, out);
}

void convertToWhole(sqlite3_context *ctx, const TargetType &t, sqlite3_value *v)
{
    qint64 value = 0;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        value = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT: {
        const double d = std::trunc(sqlite3_value_double(v));
        // Written as a negated "less than" so that a NaN, for which every comparison is false, is
        // refused together with values that are too large. Casting either would be undefined.
        if (!(std::fabs(d) < 9.2e18)) {
            resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(t.name));
            return;
        }
        value = qint64(d);
        break;
    }
    default: {
        const QString text = valueText(v);
        if (const auto m = parseCanonical(text)) {
            // Noon is the turning point: '1900-01-02 11:59:00' gives 1 and '1900-01-02 12:00:00'
            // gives 2. A date has to be tried before a number, as its text would fail the
            // whole-number reading.
            value = qint64(std::floor(m->daysSince1900() + 0.5)); // datetime to int rounds to the nearer day
        } else if (const auto w = parseWholeText(text)) {
            value = *w;
        } else if (t.name == QLatin1String("bit") && (text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                                       text.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)) {
            value = text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        } else {
            resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                                 .arg(text, t.name));
            return;
        }
        break;
    }
    }
    // A bit has no range to exceed: anything but 0 counts as 1, so it returns before the check
    // below, where 2 would be refused.
    if (t.name == QLatin1String("bit")) {
        sqlite3_result_int64(ctx, value != 0 ? 1 : 0);
        return;
    }
    // bigint keeps the full 64-bit limits set here; the narrower types replace them.
    qint64 lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
    if (t.name == QLatin1String("int")) {
        lo = std::numeric_limits<qint32>::min();
        hi = std::numeric_limits<qint32>::max();
    } else if (t.name == QLatin1String("smallint")) {
        lo = -32768;
        hi = 32767;
    } else if (t.name == QLatin1String("tinyint")) {
        lo = 0;
        hi = 255;
    }
    if (value < lo || value > hi) {
        resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(t.name));
        return;
    }
    sqlite3_result_int64(ctx, value);
}

void convertToNumber(sqlite3_context *ctx, const TargetType &t, sqlite3_value *v)
{
    double d = 0;
    bool whole = false;
    qint64 w = 0;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        // The integer is kept in w next to its double, since a double is exact only up to 2^53. A
        // large key converted to decimal therefore comes back unchanged.
        w = sqlite3_value_int64(v);
        d = double(w);
        whole = true;
        break;
    case SQLITE_FLOAT:
        d = sqlite3_value_double(v);
        break;
    default: {
        const QString text = valueText(v);
        if (const auto m = parseCanonical(text)) {
            d = m->daysSince1900();
            break;
        }
        const bool isFloat = t.family == TargetType::Float;
        const bool isMoney = t.name.endsWith(QLatin1String("money"));
        // Float and money read an empty text as 0, while decimal refuses it, and only float
        // accepts an exponent: '1e3' is 1000 as float and an error as decimal.
        const auto parsed = parseNumberText(text, isFloat, isFloat || isMoney);
        if (!parsed) {
            resultError(ctx, isFloat ? QStringLiteral("Error converting data type varchar to float.")
                                     : QStringLiteral("Error converting data type varchar to numeric."));
            return;
        }
        d = *parsed;
        break;
    }
    }
    if (t.family == TargetType::Float) {
        // The detour through float cuts the value to single precision, which is what real stores:
        // 0.1 becomes 0.10000000149011612.
        sqlite3_result_double(ctx, t.name == QLatin1String("real") ? double(float(d)) : d);
        return;
    }
    // Rounding has to come before the limit, because it can add a digit. decimal(5,2) leaves three
    // digits before the point, so the limit is 1000: 999.994 becomes 999.99 and fits, while
    // 999.995 becomes 1000 and is refused.
    const double rounded = whole ? d : roundDecimal(d, t.scale, false);
    const double limit = std::pow(10.0, t.precision - t.scale);
    if (!(std::fabs(rounded) < limit)) {
        resultError(ctx, QStringLiteral("Arithmetic overflow error converting %1 to data type numeric.")
                             .arg(whole ? QStringLiteral("int") : QStringLiteral("numeric")));
        return;
    }
    if (t.scale == 0 && !t.name.endsWith(QLatin1String("money"))) {
        sqlite3_result_int64(ctx, whole ? w : qint64(rounded));
        return;
    }
    if (whole)
        sqlite3_result_int64(ctx, w);
    else
        sqlite3_result_double(ctx, rounded);
}

void convertToDateTime(sqlite3_context *ctx, const TargetType &t, sqlite3_value *v, int style)
{
    // The style matters only for texts whose order of day and month is open. A number is read as
    // days since 1900.
    const auto m = momentArg(ctx, v, style);
    if (!m)
        return;
    Moment r = *m;
    if (t.name == QLatin1String("date"))
        r.ms = 0;
    else if (t.name == QLatin1String("smalldatetime"))
        r = Moment::fromTotal(floorDiv(r.total() + 30001, 60000) * 60000); // 29.999 s rounds up
    // Checked again although the input was in range: rounding to the minute can carry the last
    // half minute of year 9999 into year 10000.
    resultMoment(ctx, r);
}

// ns_convert(type, value[, style])
void nsConvert(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // The type is checked before the value, so a wrong type name fails even when the value is
    // NULL. A wrong style, by contrast, goes unnoticed for NULL.
    const auto target = parseTargetType(valueText(argv[0]));
    if (!target) {
        resultError(ctx, QStringLiteral("Type %1 is not a defined system type.").arg(valueText(argv[0])));
        return;
    }
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // -1 stands for no style, and a NULL style counts as none. The conversions choose their own
    // default for it.
    const int style = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? sqlite3_value_int(argv[2]) : -1;
    // Only text and date targets look at the style; for the others it is ignored, so it is not
    // checked either.
    if (style >= 0 && (target->family == TargetType::Text || target->family == TargetType::DateTime) &&
        !isSupportedDateStyle(style)) {
        resultError(ctx, QStringLiteral("%1 is not a valid style number when converting.").arg(style));
        return;
    }
    switch (target->family) {
    case TargetType::Text:
        return convertToText(ctx, *target, argv[1], style);
    case TargetType::Whole:
        return convertToWhole(ctx, *target, argv[1]);
    case TargetType::Decimal:
    case TargetType::Float:
        return convertToNumber(ctx, *target, argv[1]);
    case TargetType::DateTime:
        return convertToDateTime(ctx, *target, argv[1], style);
    }
}

// ---------------------------------------------------------------- dates

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond };

// Looks up the part by its full name in any letter case. Short forms such as dd or yy are not in
// the list and give the error, so the SQL has to arrive with full names. The callers do this
// before their NULL check, which makes a wrong part an error even on rows without a date.
std::optional<Part> partArg(sqlite3_context *ctx, sqlite3_value *v)
{
    static const std::pair<const char *, Part> names[] = {
        {"year", Part::Year},     {"quarter", Part::Quarter}, {"month", Part::Month},   {"dayofyear", Part::DayOfYear},
        {"day", Part::Day},       {"week", Part::Week},       {"weekday", Part::Weekday}, {"hour", Part::Hour},
        {"minute", Part::Minute}, {"second", Part::Second},   {"millisecond", Part::Millisecond}};
    const QString name = valueText(v);
    for (const auto &[n, p] : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return p;
    resultError(ctx, QStringLiteral("'%1' is not a recognized datepart option.").arg(name));
    return std::nullopt;
}

qint64 datePart(Part p, const Moment &m)
{
    const QDate d = m.date();
    switch (p) {
    case Part::Year: return d.year();
    case Part::Quarter: return (d.month() - 1) / 3 + 1;
    case Part::Month: return d.month();
    case Part::DayOfYear: return d.dayOfYear();
    case Part::Day: return d.day();
    case Part::Week: // week 1 holds 1 January; weeks start on Sunday (DATEFIRST 7)
        // Shifts the day of the year by the weekday of 1 January, so that each Sunday begins a new
        // group of seven. 2024 began on a Monday (1): Saturday the 6th gives (5 + 1) / 7 + 1 = 1,
        // and Sunday the 7th gives (6 + 1) / 7 + 1 = 2.
        return (d.dayOfYear() - 1 + sundayBasedWeekday(QDate(d.year(), 1, 1))) / 7 + 1;
    case Part::Weekday: return sundayBasedWeekday(d) + 1;
    case Part::Hour: return m.hour();
    case Part::Minute: return m.minute();
    case Part::Second: return m.second();
    case Part::Millisecond: return m.msec();
    }
    return 0;
}

void nsDatePart(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto part = partArg(ctx, argv[0]);
    if (!part)
        return;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (const auto m = momentArg(ctx, argv[1]))
        sqlite3_result_int64(ctx, datePart(*part, *m));
}

// Only month and weekday have names; for the other parts the number is returned as text. The
// answer is text in either case, so a plus sign joins it to other text.
void nsDateName(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto part = partArg(ctx, argv[0]);
    if (!part)
        return;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto m = momentArg(ctx, argv[1]);
    if (!m)
        return;
    if (*part == Part::Month)
        resultText(ctx, QLatin1String(kMonths[m->date().month() - 1]));
    else if (*part == Part::Weekday)
        resultText(ctx, QLatin1String(kWeekdays[sundayBasedWeekday(m->date())]));
    else
        resultText(ctx, QString::number(datePart(*part, *m)));
}

void nsDateAdd(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto part = partArg(ctx, argv[0]);
    if (!part)
        return;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto n = wholeArg(ctx, argv[1]); // fractions are truncated, as SQL Server does
    if (!n)
        return;
    const auto m = momentArg(ctx, argv[2]);
    if (!m)
        return;
    // The number of parts must fit an int, as in SQL Server. It also keeps the products below for
    // hours, minutes and seconds far inside 64 bits.
    if (*n > std::numeric_limits<qint32>::max() || *n < std::numeric_limits<qint32>::min()) {
        resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type int."));
        return;
    }
    Moment r = *m;
    const auto addMonths = [&](qint64 months) {
        // 31 January 2024 plus one month is 29 February. Only the day changes, the time of day
        // stays. When QDate gives no valid date, r.jd is set to a day far past year 9999, so that
        // the range check below reports the overflow.
        const QDate d = m->date().addMonths(int(months)); // clamps to the month's last day
        r.jd = d.isValid() ? d.toJulianDay() : std::numeric_limits<qint32>::max();
    };
    switch (*part) {
    case Part::Year: addMonths(*n * 12); break;
    case Part::Quarter: addMonths(*n * 3); break;
    case Part::Month: addMonths(*n); break;
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday: r.jd += *n; break;
    case Part::Week: r.jd += *n * 7; break;
    // Hours and smaller units go through the total, so that they carry over midnight: 23:30 plus
    // one hour is 00:30 of the next day.
    case Part::Hour: r = Moment::fromTotal(m->total() + *n * 3600000); break;
    case Part::Minute: r = Moment::fromTotal(m->total() + *n * 60000); break;
    case Part::Second: r = Moment::fromTotal(m->total() + *n * 1000); break;
    case Part::Millisecond: r = Moment::fromTotal(m->total() + *n); break;
    }
    if (!r.inRange()) {
        resultError(ctx, QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
        return;
    }
    resultText(ctx, canonicalText(r));
}

// The number of part boundaries crossed between a and b.
void nsDateDiff(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto part = partArg(ctx, argv[0]);
    if (!part)
        return;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto a = momentArg(ctx, argv[1]);
    if (!a)
        return;
    const auto b = momentArg(ctx, argv[2]);
    if (!b)
        return;
    // Calendar fields are compared, not elapsed time: from 2023-12-31 23:59 to 2024-01-01 00:01 is
    // 1 year, 1 month, 1 day and 1 hour, though only two minutes have passed. The result is
    // negative when b is earlier than a.
    const QDate da = a->date(), db = b->date();
    const qint64 days = b->jd - a->jd;
    qint64 r = 0;
    switch (*part) {
    case Part::Year: r = db.year() - da.year(); break;
    case Part::Quarter:
        // Year and quarter become one running number, so that the turn of the year counts as a
        // single step: from the fourth quarter of 2023 to the first of 2024 is 1.
        r = (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
        break;
    case Part::Month: r = (db.year() * 12 + db.month()) - (da.year() * 12 + da.month()); break;
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday: r = days; break;
    case Part::Week: // weeks begin on Sunday whatever DATEFIRST says
        // Julian day 0 was a Monday, so adding 1 makes each Sunday a multiple of 7 and the
        // division numbers whole Sunday weeks. From Saturday to the next day is 1, from Sunday to
        // the following Saturday 0.
        r = floorDiv(b->jd + 1, 7) - floorDiv(a->jd + 1, 7);
        break;
    case Part::Hour: r = days * 24 + b->hour() - a->hour(); break;
    // Each side is cut to whole minutes before the subtraction, which counts the boundaries:
    // 08:00:59 to 08:01:00 is 1. Cutting the difference instead would give 0.
    case Part::Minute: r = days * 1440 + (b->ms / 60000) - (a->ms / 60000); break;
    case Part::Second: r = days * 86400 + (b->ms / 1000) - (a->ms / 1000); break;
    case Part::Millisecond: r = b->total() - a->total(); break;
    }
    // DATEDIFF returns an int. In milliseconds that is passed after a little under 25 days.
    if (r > std::numeric_limits<qint32>::max() || r < std::numeric_limits<qint32>::min()) {
        resultError(ctx, QStringLiteral("The datediff function resulted in an overflow. The number of dateparts "
                                        "separating two date/time instances is too large. Try to use datediff with "
                                        "a less precise datepart."));
        return;
    }
    sqlite3_result_int64(ctx, r);
}

void nsGetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    // The clock can be supplied through the environment; without an environment or a clock in it,
    // the machine's time is used. The pointer is the one given at registration and is read at each
    // call, so a clock set later takes effect.
    const auto *env = static_cast<const ServerEnvironment *>(sqlite3_user_data(ctx));
    const QDateTime now = env && env->now ? env->now() : clockReading(QDateTime::currentDateTime());
    resultText(ctx, demoDateTimeText(now));
}

void nsHostName(sqlite3_context *ctx, int, sqlite3_value **)
{
    const auto *env = static_cast<const ServerEnvironment *>(sqlite3_user_data(ctx));
    resultText(ctx, env ? env->hostName : QString());
}

// ---------------------------------------------------------------- text

#define NS_NULL_IN_NULL_OUT                                                                                           \
    if (anyNull(argc, argv)) {                                                                                        \
        sqlite3_result_null(ctx);                                                                                     \
        return;                                                                                                       \
    }

void nsUpper(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NS_NULL_IN_NULL_OUT
    resultText(ctx, valueAsText(argv[0]).toUpper());
}

void nsLower(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NS_NULL_IN_NULL_OUT
    resultText(ctx, valueAsText(argv[0]).toLower());
}

// Removes blanks only, not tabs or line ends. LEN counts without them: LEN('ab  ') is 2, and a
// text of blanks alone has length 0.
QString withoutTrailingBlanks(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    s.truncate(n);
    return s;
}

void nsLen(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NS_NULL_IN_NULL_OUT
    sqlite3_result_int64(ctx, withoutTrailingBlanks(valueAsText(argv[0])).size());
}

void nsSubstring(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NS_NULL_IN_NULL_OUT
    const auto start = wholeArg(ctx, argv[1]);
    if (!start)
        return;
    const auto length = wholeArg(ctx, argv[2]);
    if (!length)
        return;
    if (*length < 0) {
        resultError(ctx, QStringLiteral("Invalid length parameter passed to the substring function."));
        return;
    }
    const QString text = valueAsText(argv[0]);
    // Characters start..start+length-1, of those that exist (1-based).
    const qint64 from = std::max<qint64>(*start, 1);
    const qint64 to = std::min<qint64>(*start + *length, qint64(text.size()) + 1);
    resultText(ctx, to > from ? text.mid(from - 1, to - from) : QString());
}

void leftOrRight(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool left)
{
    NS_NULL_IN_NULL_OUT
    const auto n = wholeArg(ctx, argv[1]);
    if (!n)
        return;
    if (*n < 0) {
        resultError(ctx, QStringLiteral("Invalid length parameter passed to the %1 function.")
                             .arg(left ? QStringLiteral("left") : QStringLiteral("right")));
        return;
    }
    const QString text = valueAsText(argv[0]);
    // A count larger than the text gives the whole text, and 0 the empty one.
    resultText(ctx, left ? text.left(*n) : text.right(*n));
}

void nsLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv) { leftOrRight(ctx, argc, argv, true); }
void nsRight(sqlite3_context *ctx, int argc, sqlite3_value **argv) { leftOrRight(ctx, argc, argv, false); }

// REPLACE and CHARINDEX follow the collation: they ignore letter case.
void nsReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NS_NULL_IN_NULL_OUT
    QString text = valueAsText(argv[0]);
    const QString find = valueAsText(argv[1]);
    // An empty search text leaves the text as it is. Qt would otherwise insert the replacement
    // around every character.
    if (!find.isEmpty())
        text.replace(find, valueAsText(argv[2]), Qt::CaseInsensitive);
    resultText(ctx, text);
}

void nsCharIndex(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NS_NULL_IN_NULL_OUT
    const QString find = valueAsText(argv[0]);
    const QString text = valueAsText(argv[1]);
    qint64 start = 1;
    if (argc > 2) {
        const auto s = wholeArg(ctx, argv[2]);
        if (!s)
            return;
        start = std::max<qint64>(*s, 1);
    }
    // An empty search text is never found, and a start past the end finds nothing: both give 0,
    // the answer for not found.
    if (find.isEmpty() || start > text.size()) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    // SQL positions count from 1 and Qt's from 0. Qt's -1 for not found becomes 0 by the same
    // addition: CHARINDEX('B', 'abcb', 3) searches from index 2, finds 3 and gives 4.
    sqlite3_result_int64(ctx, text.indexOf(find, start - 1, Qt::CaseInsensitive) + 1);
}

void nsSpace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NS_NULL_IN_NULL_OUT
    const auto n = wholeArg(ctx, argv[0]);
    if (!n)
        return;
    if (*n < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    // 8000 is the longest varchar(n) of SQL Server; a larger count is cut to that without an
    // error.
    resultText(ctx, QString(std::min<qint64>(*n, 8000), QLatin1Char(' ')));
}

void nsReplicate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NS_NULL_IN_NULL_OUT
    const auto n = wholeArg(ctx, argv[1]);
    if (!n)
        return;
    if (*n < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = valueAsText(argv[0]);
    // Limits the copies before they are made, since the count may be huge. For 'abc' it is at most
    // 8000 / 3 + 1 = 2667 copies, or 8001 characters, just enough to be cut to 8000. The empty
    // text is set apart to avoid dividing by zero.
    const qint64 times = text.isEmpty() ? 0 : std::min<qint64>(*n, 8000 / text.size() + 1);
    resultText(ctx, text.repeated(times).left(8000));
}

// ---------------------------------------------------------------- numbers

std::optional<double> realArg(sqlite3_context *ctx, sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        if (const auto d = parseNumberText(valueText(v), true, true))
            return d;
        resultError(ctx, QStringLiteral("Error converting data type varchar to float."));
        return std::nullopt;
    }
    return sqlite3_value_double(v);
}

void nsRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NS_NULL_IN_NULL_OUT
    const auto places = wholeArg(ctx, argv[1]);
    if (!places)
        return;
    bool truncate = false;
    if (argc > 2) {
        const auto f = wholeArg(ctx, argv[2]);
        if (!f)
            return;
        truncate = *f != 0;
    }
    // Whole numbers are rounded in integers and stay whole; a detour through double would change
    // large ones. With no negative places there is nothing to round.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const qint64 x = sqlite3_value_int64(argv[0]);
        if (*places >= 0) {
            sqlite3_result_int64(ctx, x);
            return;
        }
        // From 19 places on, the power of ten no longer fits 64 bits.
        if (*places < -18) {
            sqlite3_result_int64(ctx, 0);
            return;
        }
        qint64 unit = 1;
        for (qint64 k = 0; k < -*places; ++k)
            unit *= 10;
        qint64 q = x / unit;
        const qint64 rem = x % unit;
        // Half or more goes away from zero: ROUND(1250, -2) has q 12 and remainder 50, twice that
        // reaches 100, and the result is 1300; -1250 gives -1300. A third argument other than 0
        // leaves q as it is and gives 1200.
        if (!truncate && (rem >= 0 ? rem : -rem) * 2 >= unit)
            q += x < 0 ? -1 : 1;
        qint64 r = 0;
        // Rounding up can pass the limit: the largest 64-bit number ends in 7 and would go up at
        // -1 places.
        if (__builtin_mul_overflow(q, unit, &r))
            return overflow(ctx);
        sqlite3_result_int64(ctx, r);
        return;
    }
    const auto x = realArg(ctx, argv[0]);
    if (!x)
        return;
    // Places beyond 400 in either direction make no difference, because a double has no digits
    // that far out. The limit keeps the cast to int from wrapping.
    sqlite3_result_double(ctx, roundDecimal(*x, int(std::clamp<qint64>(*places, -400, 400)), truncate));
}

void floorOrCeiling(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool up)
{
    NS_NULL_IN_NULL_OUT
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    const auto x = realArg(ctx, argv[0]);
    if (!x)
        return;
    const double r = up ? std::ceil(*x) : std::floor(*x);
    // The result is returned as an integer when it fits, so that dividing by it or showing it as
    // text works as with a whole number. CEILING(-1.5) is -1 and FLOOR(-1.5) is -2.
    if (std::fabs(r) < 9.2e18)
        sqlite3_result_int64(ctx, qint64(r));
    else
        sqlite3_result_double(ctx, r);
}

void nsFloor(sqlite3_context *ctx, int argc, sqlite3_value **argv) { floorOrCeiling(ctx, argc, argv, false); }
void nsCeiling(sqlite3_context *ctx, int argc, sqlite3_value **argv) { floorOrCeiling(ctx, argc, argv, true); }

// STR(x[, length = 10[, decimals = 0]]): right-aligned, '*'s when too long.
void nsStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NS_NULL_IN_NULL_OUT
    const auto x = realArg(ctx, argv[0]);
    if (!x)
        return;
    qint64 length = 10, decimals = 0;
    if (argc > 1) {
        const auto l = wholeArg(ctx, argv[1]);
        if (!l)
            return;
        length = *l;
    }
    if (argc > 2) {
        const auto d = wholeArg(ctx, argv[2]);
        if (!d)
            return;
        decimals = std::clamp<qint64>(*d, 0, 16);
    }
    if (length <= 0 || length > 8000) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = QString::number(roundDecimal(*x, int(decimals), false), 'f', int(decimals));
    // Decimals give way first when the text is too long. STR(1234.567, 6, 2) would be "1234.57"
    // with seven characters; the whole part "1235" needs four, the point one, so one decimal is
    // left and the result is "1234.6". Only when the whole part alone does not fit do stars
    // appear.
    if (s.size() > length) {
        // Measured after rounding, because that can add a digit: 99.96 needs three places for
        // "100", not two.
        const QString whole = QString::number(roundDecimal(*x, 0, false), 'f', 0);
        if (whole.size() > length) {
            resultText(ctx, QString(length, QLatin1Char('*')));
            return;
        }
        const int fit = int(std::max<qint64>(length - whole.size() - 1, 0));
        s = QString::number(roundDecimal(*x, fit, false), 'f', fit);
    }
    resultText(ctx, s.rightJustified(length, QLatin1Char(' ')));
}

// AVG over whole numbers is a whole number in SQL Server. SQLite hands the
// state over as zero-filled memory, so all-zero is the empty state.
struct AvgState {
    // Both sums are kept from the first row on, as it is not known whether a real number will
    // still come. Whole numbers go into both; wholeSum answers as long as all were whole, realSum
    // otherwise.
    qint64 wholeSum;
    double realSum;
    qint64 count;
    bool anyReal;
    // Set together with the error, so that later rows are skipped and the final step puts no
    // result over it.
    bool failed;
};

void nsAvgStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *st = static_cast<AvgState *>(sqlite3_aggregate_context(ctx, sizeof(AvgState)));
    if (!st || st->failed)
        return;
    switch (sqlite3_value_type(argv[0])) {
    // NULL rows are left out of the count as well as the sum, so the average of 2, NULL and 4 is
    // 3.
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_value_int64(argv[0]);
        if (__builtin_add_overflow(st->wholeSum, v, &st->wholeSum)) {
            st->failed = true;
            overflow(ctx);
            return;
        }
        st->realSum += double(v);
        break;
    }
    case SQLITE_FLOAT:
        st->anyReal = true;
        st->realSum += sqlite3_value_double(argv[0]);
        break;
    default:
        st->failed = true;
        resultError(ctx, QStringLiteral("Operand data type varchar is invalid for avg operator."));
        return;
    }
    ++st->count;
}

void nsAvgFinal(sqlite3_context *ctx)
{
    // Size 0 asks for the state without creating one: the answer is null when no row was stepped.
    // Without rows, or with NULL rows alone, the average is NULL.
    auto *st = static_cast<AvgState *>(sqlite3_aggregate_context(ctx, 0));
    if (st && st->failed)
        return;
    if (!st || st->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!st->anyReal)
        sqlite3_result_int64(ctx, st->wholeSum / st->count);
    else
        sqlite3_result_double(ctx, st->realSum / double(st->count));
}

// ---------------------------------------------------------------- collation and LIKE

int compareServerSlow(const char *a, int la, const char *b, int lb)
{
    return QString::compare(QString::fromUtf8(a, la), QString::fromUtf8(b, lb), Qt::CaseInsensitive);
}

// The comparison behind =, ORDER BY and indexes under this collation. Blanks at the end do not
// count, so 'Abc ' equals 'abc'. As long as both sides are ASCII it works on the bytes; at the
// first byte that is not, the whole texts go to the slow comparison. Indexes are stored in this
// order, so a change to it makes indexes already built with it wrong.
int compareServer(void *, int la, const void *pa, int lb, const void *pb)
{
    const auto *a = static_cast<const unsigned char *>(pa);
    const auto *b = static_cast<const unsigned char *>(pb);
    while (la > 0 && a[la - 1] == ' ')
        --la;
    while (lb > 0 && b[lb - 1] == ' ')
        --lb;
    const int n = std::min(la, lb);
    for (int i = 0; i < n; ++i) {
        unsigned char ca = a[i], cb = b[i];
        if (ca >= 0x80 || cb >= 0x80)
            return compareServerSlow(reinterpret_cast<const char *>(a), la, reinterpret_cast<const char *>(b), lb);
        // Folding goes to lower case like Qt's own case folding, so that both paths sort alike.
        // With upper case, '_' would come after the letters here and before them in the slow path.
        if (ca >= 'A' && ca <= 'Z')
            ca = ca - 'A' + 'a';
        if (cb >= 'A' && cb <= 'Z')
            cb = cb - 'A' + 'a';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // One text is the beginning of the other, and the shorter one sorts first.
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

// A LIKE pattern taken apart once, so that matching many rows does not parse it again. source and
// escape are kept to see whether a cached pattern still belongs to the current arguments. valid
// becomes false when the pattern ends with the escape character.
struct LikePattern {
    struct Element {
        enum Kind { Any, One, Literal, Set } kind = Literal;
        QChar ch;
        bool negated = false;
        std::vector<std::pair<QChar, QChar>> ranges;
    };
    QString source;
    QString escape;
    std::vector<Element> elements;
    bool valid = true;
};

LikePattern compileLike(const QString &pattern, const QString &escape)
{
    LikePattern p;
    p.source = pattern;
    p.escape = escape;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        LikePattern::Element e;
        // The escape is looked at before the wildcards, so with '!' as the escape, "!%" is a
        // literal percent sign. The element keeps its default kind, Literal.
        if (!escape.isEmpty() && c == escape[0]) {
            if (i + 1 >= n) {
                p.valid = false;
                return p;
            }
            e.ch = pattern[++i];
        } else if (c == QLatin1Char('%')) {
            e.kind = LikePattern::Element::Any;
        } else if (c == QLatin1Char('_')) {
            e.kind = LikePattern::Element::One;
        } else if (c == QLatin1Char('[') && pattern.indexOf(QLatin1Char(']'), i + 1) > i + 1) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            qsizetype k = i + 1;
            e.kind = LikePattern::Element::Set;
            // A '^' negates only when something follows it: "[^0-9]" is any character but a digit,
            // while "[^]" is the character '^' itself.
            if (pattern[k] == QLatin1Char('^') && k + 1 < close) {
                e.negated = true;
                ++k;
            }
            while (k < close) {
                // A range needs a character on both sides of the '-'. In "[a-]" the hyphen is the
                // last one and stands for itself. Single characters are stored as ranges from
                // themselves to themselves, so that matching knows only one case.
                if (k + 2 < close && pattern[k + 1] == QLatin1Char('-')) {
                    e.ranges.emplace_back(pattern[k], pattern[k + 2]);
                    k += 3;
                } else {
                    e.ranges.emplace_back(pattern[k], pattern[k]);
                    ++k;
                }
            }
            i = close;
        } else {
            e.ch = c;
        }
        p.elements.push_back(std::move(e));
    }
    return p;
}

bool sameLetter(QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); }

// Compares one character with one element. Any does not get here, because likeMatch() handles it
// before, as it can take any number of characters.
bool matchesElement(const LikePattern::Element &e, QChar c)
{
    switch (e.kind) {
    case LikePattern::Element::One:
        return true;
    case LikePattern::Element::Literal:
        return sameLetter(e.ch, c);
    case LikePattern::Element::Set: {
        // Both letter cases are tried, so "[a-f]" also takes 'D' and "[A-F]" also 'd'.
        const QChar folded = c.toCaseFolded(), upper = c.toUpper();
        bool in = false;
        for (const auto &[lo, hi] : e.ranges) {
            if ((folded >= lo.toCaseFolded() && folded <= hi.toCaseFolded()) ||
                (upper >= lo.toUpper() && upper <= hi.toUpper())) {
                in = true;
                break;
            }
        }
        return in != e.negated;
    }
    case LikePattern::Element::Any:
        break;
    }
    return false;
}

// Walks through the pattern and the text together and remembers only the latest '%'. On a mismatch
// it goes back there and lets that '%' take one more character. Earlier ones never need another
// try, since the latest can take whatever they would have given up. For "%ab" and "aab", the 'b'
// fails against the second 'a'; the '%' then takes the first 'a' and the rest matches.
bool likeMatch(const LikePattern &p, const QString &s)
{
    const auto &el = p.elements;
    size_t pi = 0;
    qsizetype si = 0;
    size_t starP = SIZE_MAX;
    qsizetype starS = 0;
    while (si < s.size()) {
        if (pi < el.size() && el[pi].kind == LikePattern::Element::Any) {
            starP = pi++;
            starS = si;
            continue;
        }
        if (pi < el.size() && matchesElement(el[pi], s[si])) {
            ++pi;
            ++si;
            continue;
        }
        if (starP != SIZE_MAX) {
            pi = starP + 1;
            si = ++starS;
            continue;
        }
        return false;
    }
    // At the end of the text, what is left of the pattern may only be '%', which also matches
    // nothing.
    while (pi < el.size() && el[pi].kind == LikePattern::Element::Any)
        ++pi;
    return pi == el.size();
}

void deletePattern(void *p) { delete static_cast<LikePattern *>(p); }

// The shape the lists search with, a plain ASCII prefix and one closing '%'
// ("SANTOS%", or "%" alone), against an ASCII value: matched on the bytes,
// without making strings. 1 or 0 when it could be decided so, -1 when the
// pattern or the value needs the whole rules (a value's non-ASCII letter
// can fold to an ASCII one).
int likeAsciiPrefix(const char *pattern, int patternBytes, const char *value, int valueBytes)
{
    if (patternBytes < 1 || pattern[patternBytes - 1] != '%')
        return -1;
    const int prefix = patternBytes - 1;
    // The whole prefix is checked before any comparison, because a wildcard further on rules out
    // this way even when the first letters already differ.
    for (int i = 0; i < prefix; ++i) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (c >= 0x80 || c == '%' || c == '_' || c == '[')
            return -1;
    }
    const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
    // Decides as early as it can: a differing ASCII letter or a value that is too short means no
    // match, whatever comes later. What follows the prefix in the value is not looked at, since
    // the '%' takes it all; for "%" alone the loop does not run and the answer is 1.
    for (int i = 0; i < prefix; ++i) {
        if (i >= valueBytes)
            return 0;
        const unsigned char v = static_cast<unsigned char>(value[i]);
        if (v >= 0x80)
            return -1;
        if (fold(v) != fold(static_cast<unsigned char>(pattern[i])))
            return 0;
    }
    return 1;
}

// like(pattern, value[, escape]): SQLite calls it for "value LIKE pattern".
void nsLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NS_NULL_IN_NULL_OUT
    if (argc == 2 && sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const auto *pattern = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const int patternBytes = sqlite3_value_bytes(argv[0]);
        const auto *value = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        const int fast = likeAsciiPrefix(pattern, patternBytes, value, sqlite3_value_bytes(argv[1]));
        if (fast >= 0) {
            sqlite3_result_int(ctx, fast);
            return;
        }
    }
    const QString escape = argc > 2 ? valueAsText(argv[2]) : QString();
    if (argc > 2 && escape.size() != 1) {
        resultError(ctx, QStringLiteral("The escape character must be a single character."));
        return;
    }
    // SQLite can keep data attached to an argument that is constant in the statement, so the
    // pattern is compiled once and not for each row. The comparison with source and escape makes
    // sure a kept pattern is used only for the texts it was made from.
    auto *cached = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0));
    const QString pattern = valueAsText(argv[0]);
    if (!cached || cached->source != pattern || cached->escape != escape) {
        cached = new LikePattern(compileLike(pattern, escape));
        sqlite3_set_auxdata(ctx, 0, cached, deletePattern);
        // Asked for again on purpose: SQLite owns the pattern after the call before and may have
        // deleted it at once, in which case the old pointer would dangle.
        cached = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0));
        if (!cached) { // SQLite declined to keep it
            const LikePattern local = compileLike(pattern, escape);
            sqlite3_result_int(ctx, local.valid && likeMatch(local, valueAsText(argv[1])) ? 1 : 0);
            return;
        }
    }
    if (!cached->valid) {
        resultError(ctx, QStringLiteral("Invalid escape sequence in the LIKE pattern."));
        return;
    }
    sqlite3_result_int(ctx, likeMatch(*cached, valueAsText(argv[1])) ? 1 : 0);
}

#undef NS_NULL_IN_NULL_OUT

} // namespace

// The styles that formatDate() can write. nsConvert() checks them for text and date targets before
// it converts, so an unknown style is an error and does not fall back to the canonical form.
bool isSupportedDateStyle(int style)
{
    switch (style) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
    case 10: case 11: case 12: case 13: case 14: case 20: case 21:
    case 100: case 101: case 102: case 103: case 104: case 105: case 106: case 107: case 108: case 109:
    case 110: case 111: case 112: case 113: case 114: case 120: case 121: case 126:
        return true;
    default:
        return false;
    }
}

// The form in which a date-time has to be stored or bound for the callbacks to recognise it. An
// invalid one gives an empty QString.
QString demoDateTimeText(const QDateTime &dt)
{
    const QDateTime reading = clockReading(dt);
    if (!reading.isValid())
        return {};
    return canonicalText(Moment{reading.date().toJulianDay(), reading.time().msecsSinceStartOfDay()});
}

// Reads stored texts back, more widely than parseCanonical(): a date alone means midnight, and a
// 'T' may stand between date and time. Anything else that does not fit gives an invalid QDateTime.
// Unlike parseDateText(), it does not try the other forms SQL Server knows.
QDateTime parseDemoDateTime(const QString &text)
{
    // "yyyy-MM-dd", then " HH:mm:ss" or "THH:mm:ss", then ".z" to ".zzz";
    // read by hand, since grids read thousands of them.
    const qsizetype n = text.size();
    // Checks the bounds before reading and sets out only when every character is an ASCII digit,
    // so the conditions below can chain it without testing the length for each field.
    const auto num = [&](qsizetype from, qsizetype count, int &out) {
        if (from + count > n)
            return false;
        int v = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            v = v * 10 + (c - u'0');
        }
        out = v;
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if (n < 10 || !num(0, 4, y) || text[4] != u'-' || !num(5, 2, mo) || text[7] != u'-' || !num(8, 2, d))
        return {};
    if (n > 10) {
        if ((text[10] != u' ' && text[10] != u'T') || n < 19 || !num(11, 2, h) || text[13] != u':' || !num(14, 2, mi)
            || text[16] != u':' || !num(17, 2, s))
            return {};
        if (n > 19) {
            // One to three digits must follow the point. They are scaled to milliseconds, ".25"
            // being 250.
            const qsizetype frac = n - 20;
            if (text[19] != u'.' || frac < 1 || frac > 3 || !num(20, frac, ms))
                return {};
            for (qsizetype i = frac; i < 3; ++i)
                ms *= 10;
        }
    }
    return clockReading(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Functions and collations belong to a single SQLite connection, so this has to run for each
// handle before any SQL that uses them. The environment may be null; otherwise SQLite keeps the
// bare pointer, and the object must live as long as the handle can run statements. Throws DbError
// at the first registration that fails; those made before stay in place.
void registerSqlServerEmulation(sqlite3 *handle, const ServerEnvironment *env)
{
    using Fn = void (*)(sqlite3_context *, int, sqlite3_value **);
    // DETERMINISTIC lets SQLite evaluate a call with constant arguments once and allows the
    // function in indexes, which holds only if the same arguments always give the same result.
    // INNOCUOUS allows it in views and triggers even where the schema is not trusted.
    constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // The clock and the host name come from outside the database.
    constexpr int environment = SQLITE_UTF8;
    struct Function {
        const char *name;
        int args;
        int flags;
        Fn fn;
    };
    // SQLite picks the entry by name and number of arguments, so each optional argument needs a
    // line of its own, and a call with another count fails when the statement is prepared. That is
    // why the callbacks can read their required arguments without checking argc. The two entries
    // for like replace SQLite's built-in function and with it the LIKE operator, without and with
    // ESCAPE.
    static const Function functions[] = {
        {"ns_getdate", 0, environment, nsGetDate},
        {"ns_host_name", 0, environment, nsHostName},
        {"ns_add", 2, pure, nsAdd},
        {"ns_sub", 2, pure, nsSub},
        {"ns_mul", 2, pure, nsMul},
        {"ns_div", 2, pure, nsDiv},
        {"ns_mod", 2, pure, nsMod},
        {"ns_convert", 2, pure, nsConvert},
        {"ns_convert", 3, pure, nsConvert},
        {"ns_datepart", 2, pure, nsDatePart},
        {"ns_datename", 2, pure, nsDateName},
        {"ns_dateadd", 3, pure, nsDateAdd},
        {"ns_datediff", 3, pure, nsDateDiff},
        {"ns_upper", 1, pure, nsUpper},
        {"ns_lower", 1, pure, nsLower},
        {"ns_len", 1, pure, nsLen},
        {"ns_substring", 3, pure, nsSubstring},
        {"ns_left", 2, pure, nsLeft},
        {"ns_right", 2, pure, nsRight},
        {"ns_replace", 3, pure, nsReplace},
        {"ns_charindex", 2, pure, nsCharIndex},
        {"ns_charindex", 3, pure, nsCharIndex},
        {"ns_round", 2, pure, nsRound},
        {"ns_round", 3, pure, nsRound},
        {"ns_floor", 1, pure, nsFloor},
        {"ns_ceiling", 1, pure, nsCeiling},
        {"ns_space", 1, pure, nsSpace},
        {"ns_replicate", 2, pure, nsReplicate},
        {"ns_str", 1, pure, nsStr},
        {"ns_str", 2, pure, nsStr},
        {"ns_str", 3, pure, nsStr},
        {"like", 2, pure, nsLike},
        {"like", 3, pure, nsLike},
    };
    const auto check = [handle](int rc, const char *what) {
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("Cannot register %1 on the demo database: %2")
                              .arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(handle))));
    };
    check(sqlite3_create_collation_v2(handle, kServerCollation, SQLITE_UTF8, nullptr, compareServer, nullptr),
          kServerCollation);
    // The C interface takes a pointer that is not const; the callbacks cast it back to const and
    // only read from it.
    void *userData = const_cast<ServerEnvironment *>(env);
    for (const Function &f : functions)
        check(sqlite3_create_function_v2(handle, f.name, f.args, f.flags, userData, f.fn, nullptr, nullptr, nullptr),
              f.name);
    // Registered apart from the table because an aggregate has a step and a final function in
    // place of the single one.
    check(sqlite3_create_function_v2(handle, "ns_avg", 1, pure, nullptr, nullptr, nsAvgStep, nsAvgFinal, nullptr),
          "ns_avg");
}

} // namespace db
