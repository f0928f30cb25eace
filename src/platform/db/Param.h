#pragma once

#include "platform/db/ClockReading.h"
#include "platform/db/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace db {

struct NullT {
    explicit constexpr NullT(int) {}
};
// SQL NULL as an argument: conn.execute(sql, {db::Null, ...}).
inline constexpr NullT Null{0};

// One bound argument. The kinds are the ones the hospital database takes:
// text, whole number, decimal, date-time, Boolean and NULL.
class Param {
public:
    enum class Kind { Null, Text, Integer, Decimal, DateTime, Boolean };

    Param(NullT) {}
    Param(const QString &v) : m_kind(Kind::Text), m_text(v) {}
    Param(const char *v) : m_kind(Kind::Text), m_text(QString::fromUtf8(v)) {}
    Param(QStringView v) : m_kind(Kind::Text), m_text(v.toString()) {}
    Param(int v) : m_kind(Kind::Integer), m_int(v) {}
    Param(long v) : m_kind(Kind::Integer), m_int(v) {}
    Param(long long v) : m_kind(Kind::Integer), m_int(v) {}
    Param(unsigned v) : m_kind(Kind::Integer), m_int(v) {}
    Param(db::Decimal v) : m_kind(Kind::Decimal), m_dec(v) {}
    // A date-time goes as the clock reading it shows (ClockReading.h).
    Param(const QDateTime &v) : m_dt(clockReading(v)) { m_kind = m_dt.isValid() ? Kind::DateTime : Kind::Null; }
    Param(QDate v) : m_dt(clockReading(v)) { m_kind = m_dt.isValid() ? Kind::DateTime : Kind::Null; }
    Param(bool v) : m_kind(Kind::Boolean), m_int(v ? 1 : 0) {}
    // No implicit double: amounts are Decimal.
    Param(double) = delete;

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    const QString &text() const { return m_text; }
    std::int64_t integer() const { return m_int; }
    db::Decimal decimal() const { return m_dec; }
    const QDateTime &dateTime() const { return m_dt; }
    bool boolean() const { return m_int != 0; }

    // For logs and error texts; never used to build SQL.
    QString debugText() const;

private:
    Kind m_kind = Kind::Null;
    QString m_text;
    std::int64_t m_int = 0;
    db::Decimal m_dec;
    QDateTime m_dt;
};

using Params = QList<Param>;

// Both back ends refuse a text holding a NUL character before anything is
// run: SQL Server's driver would cut it there and the demo database would
// store it whole, and neither is what the caller wrote. `parameter` counts
// from 1. Throws DbError.
void checkNoNul(const QString &text, int parameter);
void checkNoNul(const Params &params);

} // namespace db
