/*
 * Parses, rounds, multiplies, divides and formats fixed-point amounts held as a whole number of
 * ten-thousandths, so 3.5 is 35000. Products and scaled dividends are formed in 128 bits, rounded
 * by one helper and narrowed by another, which throws when the result leaves 64 bits. The text
 * methods build on toFixed, which rounds and lays out the digits; the plain and grouped forms edit
 * its result.
 */
#include "platform/db/Decimal.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace db {

namespace {

using i128 = __int128;

// Divides rounding half away from zero.
i128 divRound(i128 num, i128 den)
{
    bool neg = (num < 0) != (den < 0);
    i128 n = num < 0 ? -num : num;
    i128 d = den < 0 ? -den : den;
    i128 q = n / d;
    // Doubling the remainder keeps the test exact for odd divisors too. 25 by 10 leaves 5, and 5 *
    // 2 >= 10 lifts 2 to 3; -25 gives -3.
    if ((n % d) * 2 >= d)
        ++q;
    return neg ? -q : q;
}

std::int64_t checked(i128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("decimal overflow");
    return std::int64_t(v);
}

} // namespace

std::optional<Decimal> Decimal::parse(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool neg = false;
    if (t[i] == u'-' || t[i] == u'+') {
        neg = t[i] == u'-';
        ++i;
    }
    i128 whole = 0;
    int digits = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        whole = whole * 10 + (t[i].unicode() - '0');
        // Tested at each digit, so a very long text is refused before the 128-bit value can
        // overflow.
        if (whole > i128(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        ++i;
        ++digits;
    }
    i128 frac = 0;
    int places = 0;
    int roundDigit = -1;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            int dgt = t[i].unicode() - '0';
            if (places < kScale) {
                frac = frac * 10 + dgt;
                ++places;
            } else if (roundDigit < 0) {
                // The fifth place alone decides the rounding; later digits are only checked and
                // counted.
                roundDigit = dgt;
            }
            ++i;
            ++digits;
        }
    }
    // Digits on one side of the point suffice: ".5" and "5." parse, while "-", "." and "1,000"
    // give no value.
    if (i != t.size() || digits == 0)
        return std::nullopt;
    while (places < kScale) {
        frac *= 10;
        ++places;
    }
    i128 units = whole * kFactor + frac;
    if (roundDigit >= 5)
        ++units;
    // Negated after rounding, so that halves go away from zero: -0.00005 becomes -0.0001.
    if (neg)
        units = -units;
    try {
        return fromUnits(checked(units));
    } catch (const std::overflow_error &) {
        return std::nullopt;
    }
}

Decimal Decimal::fromDouble(double v)
{
    if (!std::isfinite(v))
        throw std::domain_error("not a finite number");
    // Through the shortest round-trip text, so that 0.1 becomes exactly 0.1.
    const auto parsed = parse(QString::number(v, 'f', 6));
    if (!parsed)
        throw std::overflow_error("decimal overflow");
    return *parsed;
}

Decimal Decimal::round(int places) const
{
    if (places >= kScale)
        return *this;
    i128 f = 1;
    for (int i = 0; i < kScale - places; ++i)
        f *= 10;
    return fromUnits(checked(divRound(m_units, f) * f));
}

Decimal &Decimal::operator*=(Decimal o)
{
    // The raw product carries the factor twice: 1.5 * 0.3333 is 15000 * 3333 = 49995000, and
    // dividing by 10000 rounds 4999.5 to 5000, which is 0.5.
    m_units = checked(divRound(i128(m_units) * o.m_units, kFactor));
    return *this;
}

Decimal &Decimal::operator/=(Decimal o)
{
    if (o.m_units == 0)
        throw std::domain_error("division by zero");
    m_units = checked(divRound(i128(m_units) * kFactor, o.m_units));
    return *this;
}

QString Decimal::toFixed(int places) const
{
    const Decimal r = round(places);
    std::int64_t u = r.m_units;
    const bool neg = u < 0;
    // Use unsigned magnitude to stay defined at the minimum value.
    std::uint64_t mag = neg ? std::uint64_t(0) - std::uint64_t(u) : std::uint64_t(u);
    QString whole = QString::number(mag / kFactor);
    QString out = neg && mag != 0 ? QStringLiteral("-") + whole : whole;
    if (places > 0) {
        // The padding keeps leading zeros: 0.05 leaves 500, which must read "0500". The places cut
        // off below are already zero after rounding.
        QString frac = QString::number(mag % kFactor).rightJustified(kScale, u'0');
        if (places <= kScale)
            frac.truncate(places);
        else
            frac += QString(places - kScale, u'0');
        out += u'.' + frac;
    }
    return out;
}

QString Decimal::toPlainString() const
{
    QString s = toFixed(kScale);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

QString Decimal::format(int places) const
{
    QString s = toFixed(places);
    const bool neg = s.startsWith(u'-');
    if (neg)
        s.remove(0, 1);
    int dot = s.indexOf(u'.');
    if (dot < 0)
        dot = s.size();
    // Works from right to left, so an inserted comma does not shift the positions still to come:
    // 1234567.50 takes commas at 4, then 1.
    for (int i = dot - 3; i > 0; i -= 3)
        s.insert(i, u',');
    return neg ? QStringLiteral("-") + s : s;
}

} // namespace db
