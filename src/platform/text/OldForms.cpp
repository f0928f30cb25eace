/*
 * Turns numbers and date-times into the text the windows show, and reads such text back. Two
 * picture formatters work side by side: numberPicture sets digits into the places of the picture,
 * literals between them included, while formatNumber gathers the whole digits into one run and
 * gives empty text when no digit is left. Typed numbers are read by leadingNumber, on which
 * groupedNumber and the text overload of formatNumber rest. Date-times pass through
 * db::clockReading in both directions, so that what is shown and what is read back follow the same
 * clock.
 */
#include "platform/text/OldForms.h"

#include "platform/db/ClockReading.h"

#include <QLocale>

#include <algorithm>
#include <QRegularExpression>

namespace text {

namespace {

bool isPlace(QChar c) { return c == u'0' || c == u'#'; }

} // namespace

bool pictureHasDigits(const QString &picture)
{
    // A '#' counts as a place too, so a picture that passes may still show no digit, as "#" does
    // for 0.
    return std::any_of(picture.begin(), picture.end(), isPlace);
}

QString numberPicture(const db::Decimal &value, const QString &picture)
{
    const int dot = int(picture.indexOf(u'.'));
    QString intPic = dot < 0 ? picture : picture.left(dot);
    const QString fracPic = dot < 0 ? QString() : picture.mid(dot + 1);
    const int places = int(std::count_if(fracPic.begin(), fracPic.end(), isPlace));

    const bool negative = value < db::Decimal();
    const db::Decimal abs = negative ? -value : value;
    // Rounding comes before the split into whole and decimals so that a carry reaches the whole
    // digits: 9.996 through "0.00" gives "10.00". Places beyond the scale cannot hold rounded
    // digits and are filled with zeros below.
    const db::Decimal rounded = abs.round(std::min(places, int(db::Decimal::kScale)));
    const QString fixed = rounded.toFixed(db::Decimal::kScale);  // "123.4500"
    QString intDigits = fixed.left(fixed.indexOf(u'.'));
    QString fracDigits = fixed.mid(fixed.indexOf(u'.') + 1);
    fracDigits = (fracDigits + QString(std::max(0, places - int(fracDigits.size())), u'0')).left(places);

    const bool grouping = intPic.contains(u',');
    intPic.remove(u',');
    const int firstZero = int(intPic.indexOf(u'0'));
    int minDigits = 0;
    // From the first '0' rightwards every place must show a digit, a '#' among them included:
    // "#0##" needs three, so 5 becomes "005".
    if (firstZero >= 0)
        minDigits = int(std::count_if(intPic.begin() + firstZero, intPic.end(), isPlace));
    // A whole part of zero starts with no digit, and the padding restores what the picture
    // demands: 0.5 gives ".5" through "#.0" but "0.5" through "0.0".
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    if (intDigits.size() < minDigits)
        intDigits = QString(minDigits - intDigits.size(), u'0') + intDigits;

    QString whole;
    if (grouping) {
        QString grouped;
        for (int i = 0; i < intDigits.size(); ++i) {
            if (i > 0 && (intDigits.size() - i) % 3 == 0)
                grouped += u',';
            grouped += intDigits[i];
        }
        const int first = int(std::find_if(intPic.begin(), intPic.end(), isPlace) - intPic.begin());
        int last = int(intPic.size()) - 1;
        while (last >= 0 && !isPlace(intPic[last]))
            --last;
        whole = intPic.left(first) + grouped + intPic.mid(last + 1);
    } else {
        const int leftmost = int(std::find_if(intPic.begin(), intPic.end(), isPlace) - intPic.begin());
        int remaining = int(intDigits.size());
        // Digits are dealt out from the right, one to a place, and the leftmost place takes all
        // that remain, so none is lost when the picture is too short: 12345 through "00-00" gives
        // "123-45". A place reached after the digits run out adds nothing.
        for (int i = int(intPic.size()) - 1; i >= 0; --i) {
            const QChar c = intPic[i];
            if (!isPlace(c)) {
                whole.prepend(c);
                continue;
            }
            if (i == leftmost) {
                whole.prepend(intDigits.left(remaining));
                remaining = 0;
            } else if (remaining > 0) {
                whole.prepend(intDigits[remaining - 1]);
                --remaining;
            }
        }
        if (leftmost >= intPic.size())  // no digit place: the picture alone
            whole = intPic;
    }

    QString fraction;
    if (dot >= 0) {
        // '#' places drop the zeros that end the fraction.
        int keep = places;
        int placeIndex = places;
        for (int i = int(fracPic.size()) - 1; i >= 0 && placeIndex > 0; --i) {
            if (!isPlace(fracPic[i]))
                continue;
            --placeIndex;
            // A zero is dropped only while everything to its right has been dropped; the first '0'
            // place or nonzero digit ends the walk. For 1.5 through "0.0##" the digits are "500"
            // and keep falls from 3 to 1, giving "1.5".
            if (fracPic[i] == u'#' && fracDigits[placeIndex] == u'0' && keep == placeIndex + 1)
                keep = placeIndex;
            else
                break;
        }
        int taken = 0;
        for (const QChar c : fracPic) {
            if (!isPlace(c))
                fraction += c;
            else if (taken < keep)
                fraction += fracDigits[taken++];
            else
                ++taken;
        }
        // The point stays even when no decimal is kept: 3 through "0.##" gives "3.", where
        // formatNumber gives "3".
        fraction.prepend(u'.');
    }
    QString out = whole + fraction;
    // The rounded value decides the sign, so -0.004 through "0.00" shows no minus.
    if (negative && !rounded.isZero())
        out.prepend(u'-');
    return out;
}

QString numberPicture(std::int64_t value, const QString &picture)
{
    return numberPicture(db::Decimal(static_cast<long long>(value)), picture);
}

db::Decimal leadingNumber(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const int start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool dot = false;
    int digits = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'.' && !dot) {
            dot = true;
        } else {
            break;
        }
        ++i;
    }
    // A lone sign or point holds no digit and reads as 0.
    if (digits == 0)
        return db::Decimal();
    QString num = text.mid(start, i - start);
    // The text is brought to a form with digits on both sides of any point: "5." becomes "5" and
    // "-.5" becomes "-0.5". A number that parse still refuses reads as 0.
    if (num.endsWith(u'.'))
        num.chop(1);
    if (num.startsWith(u'.') || num.startsWith(QLatin1String("-.")) || num.startsWith(QLatin1String("+.")))
        num.insert(num.indexOf(u'.'), u'0');
    const auto parsed = db::Decimal::parse(num);
    return parsed ? *parsed : db::Decimal();
}

db::Decimal groupedNumber(const QString &text)
{
    return leadingNumber(QString(text).remove(u','));
}

QString usDateTime(const QDateTime &dt)
{
    const QDateTime reading = db::clockReading(dt);
    if (!reading.isValid())
        return QString();
    // The C locale keeps the separators and AM/PM the same whatever the desktop's language; with
    // AP the hour runs to 12, so midnight shows as 12:00:00 AM.
    return QLocale::c().toString(reading, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

QString usDate(const QDate &d)
{
    if (!d.isValid())
        return QString();
    return QLocale::c().toString(d, QStringLiteral("MM/dd/yyyy"));
}

QString oldDateText(const QDateTime &dt)
{
    const QDateTime reading = db::clockReading(dt);
    if (!reading.isValid())
        return QString();
    const QLocale c = QLocale::c();
    if (reading.time() == QTime(0, 0))
        return c.toString(reading.date(), QStringLiteral("M/d/yyyy"));
    return c.toString(reading, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

QDateTime parseOldDateTime(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QDateTime();
    // The pattern checks only the count of digits; QDate rejects impossible days such as 2/30.
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!d.isValid())
        return QDateTime();
    int h = 0, mi = 0, s = 0;
    if (m.capturedLength(4) > 0) {
        h = m.captured(4).toInt();
        mi = m.captured(5).toInt();
        s = m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0;
        const QString ap = m.captured(7).toUpper();
        // With AM or PM the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes
        // 13. Without it the hour is taken as a 24-hour one.
        if (!ap.isEmpty()) {
            if (h < 1 || h > 12)
                return QDateTime();
            if (ap == QLatin1String("AM") && h == 12)
                h = 0;
            else if (ap == QLatin1String("PM") && h != 12)
                h += 12;
        }
    }
    return db::clockReading(d, QTime(h, mi, s));
}

namespace {

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

} // namespace

QString formatNumber(const db::Decimal &value, const QString &picture)
{
    const qsizetype point = picture.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? picture : picture.left(point);
    const QString fraction = point < 0 ? QString() : picture.mid(point + 1);

    // Literal text before the first and after the last placeholder.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (isPlaceholder(whole.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    QString prefix = first < 0 ? whole : whole.left(first);
    prefix.remove(QLatin1Char(','));
    QString suffix;
    int minWhole = 0;
    bool grouped = false;
    if (first >= 0) {
        for (qsizetype i = first; i <= last; ++i) {
            if (whole.at(i) == QLatin1Char('0'))
                ++minWhole;
            else if (whole.at(i) == QLatin1Char(','))
                grouped = true;
        }
        suffix = whole.mid(last + 1);
        if (suffix.contains(QLatin1Char(','))) {
            grouped = true;
            suffix.remove(QLatin1Char(','));
        }
    }
    int minDecimals = 0, maxDecimals = 0;
    QString fractionSuffix;
    for (qsizetype i = 0; i < fraction.size(); ++i) {
        const QChar c = fraction.at(i);
        if (c == QLatin1Char('0')) {
            ++maxDecimals;
            // A '0' also fixes the places before it, so "0.#0" always shows two decimals.
            minDecimals = maxDecimals;
        } else if (c == QLatin1Char('#')) {
            ++maxDecimals;
        } else {
            fractionSuffix += c;
        }
    }

    const db::Decimal rounded = value.round(qMin(maxDecimals, db::Decimal::kScale));
    const std::int64_t units = rounded.units() < 0 ? -rounded.units() : rounded.units();
    const std::int64_t wholeValue = units / db::Decimal::kFactor;
    // The remainder loses its leading zeros as a number, so they are put back: 12.05 leaves 500,
    // which must read "0500" before it is cut to the picture's decimals.
    QString fractionDigits = QString::number(units % db::Decimal::kFactor).rightJustified(db::Decimal::kScale, QLatin1Char('0'));
    fractionDigits = fractionDigits.left(qMin(maxDecimals, db::Decimal::kScale))
                         .leftJustified(maxDecimals, QLatin1Char('0'));
    while (fractionDigits.size() > minDecimals && fractionDigits.endsWith(QLatin1Char('0')))
        fractionDigits.chop(1);

    QString wholeDigits = wholeValue == 0 ? QString() : QString::number(wholeValue);
    if (wholeDigits.size() < minWhole)
        wholeDigits = wholeDigits.rightJustified(minWhole, QLatin1Char('0'));
    // Literals go too when no digit is left, so 0 through "#,### pcs" is empty text.
    if (wholeDigits.isEmpty() && fractionDigits.isEmpty())
        return QString();
    // Grouping follows the padding so that added zeros are grouped as well: 42 through "0,000"
    // gives "0,042".
    if (grouped)
        wholeDigits = groupThousands(wholeDigits);
    QString out = prefix + wholeDigits + suffix;
    if (!fractionDigits.isEmpty())
        out += QLatin1Char('.') + fractionDigits;
    out += fractionSuffix;
    if (rounded.units() < 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString formatNumber(const QString &number, const QString &picture)
{
    // Blank must be caught here, since groupedNumber would read it as 0 and "0.00" would show a
    // figure for an empty cell.
    if (number.trimmed().isEmpty())
        return QString();
    return formatNumber(groupedNumber(number), picture);
}

QString parenthesizedAmount(const db::Decimal &value)
{
    // Rounding before the sign test keeps -0.004 from showing as a negative zero in parentheses.
    const db::Decimal rounded = value.round(2);
    if (rounded < db::Decimal(0))
        return QLatin1Char('(') + (-rounded).format(2) + QLatin1Char(')');
    return rounded.format(2);
}

} // namespace text
