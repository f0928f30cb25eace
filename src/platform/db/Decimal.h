#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace db {

// Fixed-point decimal with four places, the precision of the hospital
// database's money columns. Every amount, price, rate and quantity that is
// computed goes through this type, never through a binary double.
// Arithmetic rounds half away from zero to four places.
class Decimal {
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kFactor = 10000;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : m_units(std::int64_t(v) * kFactor) {}
    constexpr Decimal(long v) : m_units(std::int64_t(v) * kFactor) {}
    constexpr Decimal(long long v) : m_units(std::int64_t(v) * kFactor) {}

    static constexpr Decimal fromUnits(std::int64_t units) { Decimal d; d.m_units = units; return d; }
    // Strict parse of a plain decimal text ("-12", "3.50", " 7.125 ").
    // More than four places are rounded; anything else is no value.
    static std::optional<Decimal> parse(const QString &text);
    // Nearest decimal to a binary double (for values that arrive from a
    // driver as floating point); rounds to four places.
    static Decimal fromDouble(double v);

    std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / kFactor; }
    // Whole part, truncated toward zero.
    std::int64_t toInteger() const { return m_units / kFactor; }
    Decimal round(int places) const;
    bool isZero() const { return m_units == 0; }

    // Plain decimal text without grouping and without trailing zeros:
    // "12", "12.5", "-0.25". This is how computed numbers are written back
    // into grid cells and boxes.
    QString toPlainString() const;
    // Fixed number of places, no grouping: toFixed(2) -> "1234.50".
    QString toFixed(int places) const;
    // Grouped with commas and a fixed number of places: "1,234.50";
    // format(0) -> "1,235".
    QString format(int places = 2) const;

    Decimal operator-() const { return fromUnits(-m_units); }
    Decimal &operator+=(Decimal o) { m_units += o.m_units; return *this; }
    Decimal &operator-=(Decimal o) { m_units -= o.m_units; return *this; }
    Decimal &operator*=(Decimal o);
    Decimal &operator/=(Decimal o);  // throws std::domain_error on division by zero

    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }
    friend Decimal operator*(Decimal a, Decimal b) { return a *= b; }
    friend Decimal operator/(Decimal a, Decimal b) { return a /= b; }
    friend constexpr bool operator==(Decimal a, Decimal b) = default;
    friend constexpr auto operator<=>(Decimal a, Decimal b) = default;

private:
    std::int64_t m_units = 0;
};

} // namespace db

Q_DECLARE_METATYPE(db::Decimal)
