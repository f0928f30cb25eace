#pragma once

#include "platform/db/Decimal.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace db {

// A client-side recordset: every row is fetched when it is opened. Values
// keep SQL NULL (an invalid QVariant) apart from empty text. Fields are found
// by name without regard to letter case (the first column of that name wins)
// or by position. Reading a field while at EOF/BOF raises DbError, as the
// hospital's data access layer does.
class Recordset {
public:
    Recordset() = default;
    explicit Recordset(QStringList columns);

    // Building (used by the back ends and by emulated procedures).
    void appendRow(QList<QVariant> row);
    // Appends one value to the row being built; a row is complete after
    // fieldCount() values (the back ends fill rows this way, without a list
    // per row).
    void appendValue(QVariant value);
    // The same for the plain values a back end reads: a text is kept as its
    // UTF-8 bytes, side by side with the result's other texts, and becomes a
    // QString only when it is read, so that fetching a large result makes
    // no string per value.
    void appendNull() { m_cells.append(Cell{}); }
    void appendInteger(qint64 v);
    void appendReal(double v);
    void appendUtf8(const char *bytes, qsizetype size);
    // Appends another result's field as it stands there: it reads here as it
    // reads there, and a date-time the back end keeps as text becomes a
    // QDateTime only when it is read here (the column is marked a date
    // column when the other's is).
    void appendFieldOf(const Recordset &from, int row, int column);
    // Whether a field is NULL, without reading it.
    bool isNullAt(int row, int column) const { return cell(row, column).kind == Cell::Null; }
    // Room for this many rows, and for this many bytes of texts.
    void reserve(int rows, qsizetype textBytes = 0);
    // Gives back room reserved for far more than was fetched.
    void trim();
    // The bytes of text the result holds (a back end's hint for next time).
    qsizetype textBytes() const { return m_bytes.size(); }

    int recordCount() const { return m_columns.isEmpty() ? 0 : int(m_cells.size() / m_columns.size()); }
    int fieldCount() const { return int(m_columns.size()); }
    const QStringList &columnNames() const { return m_columns; }
    // -1 when there is no such column.
    int columnIndex(const QString &name) const;
    bool hasColumn(const QString &name) const { return columnIndex(name) >= 0; }

    bool eof() const { return m_pos >= recordCount(); }
    bool bof() const { return m_pos < 0 || recordCount() == 0; }
    bool isEmpty() const { return recordCount() == 0; }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = recordCount() - 1; }
    void moveNext();
    void movePrevious();
    // 0-based position of the current row.
    int position() const { return m_pos; }
    void setPosition(int row);

    // The current row's fields. The name or position must exist.
    QVariant value(const QString &name) const;
    QVariant value(int column) const;
    bool isNull(const QString &name) const { return !value(name).isValid(); }
    bool isNull(int column) const { return !value(column).isValid(); }
    // NULL reads as empty text; numbers as plain decimal text.
    QString text(const QString &name) const { return valueToText(value(name)); }
    QString text(int column) const { return valueToText(value(column)); }
    // NULL reads as 0; text is read by its leading number.
    Decimal number(const QString &name) const { return valueToDecimal(value(name)); }
    Decimal number(int column) const { return valueToDecimal(value(column)); }
    std::int64_t integer(const QString &name) const { return valueToDecimal(value(name)).toInteger(); }
    std::int64_t integer(int column) const { return valueToDecimal(value(column)).toInteger(); }
    // NULL is False; a non-zero number or the text "True"/"1" is True.
    bool boolean(const QString &name) const { return valueToBool(value(name)); }
    bool boolean(int column) const { return valueToBool(value(column)); }
    // Invalid when NULL or not a date.
    QDateTime dateTime(const QString &name) const { return valueToDateTime(value(name)); }
    QDateTime dateTime(int column) const { return valueToDateTime(value(column)); }

    // Any row, for binding a whole result to a grid.
    QVariant at(int row, int column) const;
    // valueToText(at(row, column)), what a grid shows; a date-time of the
    // demo database is formatted straight from its text, which a grid of
    // thousands of rows notices.
    QString displayText(int row, int column) const;

    // A back end that keeps date-times as text marks their columns: the text
    // becomes a QDateTime only when the field is read, so that fetching a
    // large result costs no date conversions nobody asks for.
    void markDateColumn(int column);

    static QString valueToText(const QVariant &v);
    static Decimal valueToDecimal(const QVariant &v);
    static bool valueToBool(const QVariant &v);
    static QDateTime valueToDateTime(const QVariant &v);

private:
    int requireColumn(const QString &name) const;
    void requireCurrent() const;

    QStringList m_columns;
    QHash<QString, int> m_index;  // lower-cased name -> first column

    // One value: numbers and NULL in place, a text as a span of m_bytes,
    // anything else in m_others.
    struct Cell {
        enum Kind : quint8 { Null, Integer, Real, Utf8, Other };
        Kind kind = Null;
        quint32 size = 0;  // Utf8: its bytes
        union {
            qint64 integer;
            double real;
            qsizetype at;  // Utf8: offset in m_bytes; Other: index in m_others
        } u{0};
    };

    const Cell &cell(int row, int column) const { return m_cells[qsizetype(row) * m_columns.size() + column]; }
    QString utf8Text(const Cell &c) const { return QString::fromUtf8(m_bytes.constData() + c.u.at, c.size); }
    bool isDateColumn(int column) const { return column < m_dateColumns.size() && m_dateColumns[column]; }
    // The cell's text, whichever way a back end handed it over; none for a
    // value of another type.
    std::optional<QString> cellText(const Cell &c) const;
    // A text as a caller sees it: a date column's canonical text as a
    // QDateTime.
    QVariant textValue(QString text, int column) const;
    // The value as a caller sees it.
    QVariant cooked(const Cell &c, int column) const;

    QList<Cell> m_cells;  // row after row
    QByteArray m_bytes;
    QList<QVariant> m_others;
    QList<bool> m_dateColumns;
    int m_pos = 0;
};

} // namespace db
