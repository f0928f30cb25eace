/*
 * Holds a query's result in memory and reads it back by cursor or by row and column. Cells lie row
 * after row in one list: whole numbers and reals sit in the cell, UTF-8 text is a place in
 * m_bytes, and other values are an index into m_others. The append methods fill cells from left to
 * right, so a row must be completed before the next begins. Readers go through cooked, which turns
 * text of a marked date column into a date-time where it can. The static valueTo methods convert
 * single values and use no recordset state.
 */
#include "platform/db/Recordset.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlServerEmulation.h"
#include "platform/text/OldForms.h"

namespace db {

Recordset::Recordset(QStringList columns) : m_columns(std::move(columns))
{
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns[i].toLower();
        // The first of several columns with one name keeps it: with "ID", "Name" and "id", a
        // lookup of "id" gives 0, and the last is reached only by number.
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

void Recordset::appendRow(QList<QVariant> row)
{
    // A short row is filled up with invalid values, which become NULL cells, and a long one is
    // cut. Either way the row adds exactly one cell per column, so the later rows stay aligned.
    row.resize(m_columns.size());
    for (QVariant &v : row)
        appendValue(std::move(v));
}

void Recordset::appendValue(QVariant value)
{
    // Only the exact types a cell keeps in place go there, so that a value
    // reads back with the type it was given.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        appendNull();
        return;
    case QMetaType::LongLong:
        appendInteger(value.toLongLong());
        return;
    case QMetaType::Double:
        appendReal(value.toDouble());
        return;
    default:
        break;
    }
    // An int or a Boolean also lands here, because widening it to a 64-bit cell would change the
    // type it reads back with.
    Cell c;
    c.kind = Cell::Other;
    c.u.at = m_others.size();
    m_others.append(std::move(value));
    m_cells.append(c);
}

void Recordset::appendInteger(qint64 v)
{
    Cell c;
    c.kind = Cell::Integer;
    c.u.integer = v;
    m_cells.append(c);
}

void Recordset::appendReal(double v)
{
    Cell c;
    c.kind = Cell::Real;
    c.u.real = v;
    m_cells.append(c);
}

void Recordset::appendUtf8(const char *bytes, qsizetype size)
{
    Cell c;
    c.kind = Cell::Utf8;
    c.size = quint32(size);
    // The cell keeps an offset, not a pointer, since m_bytes may move when it grows.
    c.u.at = m_bytes.size();
    m_bytes.append(bytes, size);
    m_cells.append(c);
}

void Recordset::appendFieldOf(const Recordset &from, int row, int column)
{
    // The next cell's column follows from the number of cells so far: with 7 cells in 3 columns it
    // is column 1. The test for no columns keeps the remainder from dividing by zero.
    if (from.isDateColumn(column) && !m_columns.isEmpty())
        markDateColumn(int(m_cells.size() % m_columns.size()));
    const Cell &c = from.cell(row, column);
    // Text and other values must be appended anew, because their offsets lead into the source's
    // storage. The remaining kinds carry their value and are copied as they are.
    switch (c.kind) {
    case Cell::Utf8:
        appendUtf8(from.m_bytes.constData() + c.u.at, c.size);
        return;
    case Cell::Other:
        appendValue(from.m_others[c.u.at]);
        return;
    case Cell::Null:
    case Cell::Integer:
    case Cell::Real:
        break;
    }
    m_cells.append(c);
}

void Recordset::reserve(int rows, qsizetype textBytes)
{
    m_cells.reserve(qsizetype(rows) * m_columns.size());
    if (textBytes > 0)
        m_bytes.reserve(textBytes);
}

void Recordset::trim()
{
    // Memory is given back only when much of it is spare, as squeezing copies the data: 100 cells
    // are squeezed only when there is room for more than 264.
    if (m_cells.capacity() > 2 * m_cells.size() + 64)
        m_cells.squeeze();
    if (m_bytes.capacity() > 2 * m_bytes.size() + 1024)
        m_bytes.squeeze();
}

int Recordset::columnIndex(const QString &name) const
{
    return m_index.value(name.toLower(), -1);
}

void Recordset::moveNext()
{
    // The cursor may rest one past the last row, and movePrevious lets it rest at -1 before the
    // first; requireCurrent refuses reads at both.
    if (m_pos < recordCount())
        ++m_pos;
}

void Recordset::movePrevious()
{
    if (m_pos >= 0)
        --m_pos;
}

void Recordset::setPosition(int row)
{
    // Any number is accepted here, and a row out of range shows only when a value is read.
    m_pos = row;
}

int Recordset::requireColumn(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: %1").arg(name));
    return i;
}

void Recordset::requireCurrent() const
{
    if (m_pos < 0 || m_pos >= recordCount())
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."));
}

QVariant Recordset::value(const QString &name) const
{
    // The column is checked before the row, so a wrong name is reported even when the recordset is
    // empty.
    const int c = requireColumn(name);
    requireCurrent();
    return cooked(cell(m_pos, c), c);
}

QVariant Recordset::value(int column) const
{
    if (column < 0 || column >= fieldCount())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: %1").arg(column));
    requireCurrent();
    return cooked(cell(m_pos, column), column);
}

void Recordset::markDateColumn(int column)
{
    // The flags get their full size only when the first column is marked. A column number out of
    // range is ignored.
    if (m_dateColumns.size() < m_columns.size())
        m_dateColumns.resize(m_columns.size());
    if (column >= 0 && column < m_dateColumns.size())
        m_dateColumns[column] = true;
}

namespace {

// The demo database's canonical date-time shape, "yyyy-MM-dd HH:mm:ss[.zzz]";
// other text of a date column stays text.
bool canonicalShape(const QString &t)
{
    // The size comes first so that the indexes stay inside the text. This is only a quick filter,
    // and textValue leaves the verdict to the parser.
    return (t.size() == 19 || t.size() == 23) && t[4] == u'-' && t[7] == u'-' && t[10] == u' ' && t[13] == u':';
}

QVariant textVariant(QString &&text)
{
    // The text is moved into an empty QString variant, which saves taking another reference to it.
    QVariant v{QMetaType::fromType<QString>()};
    *static_cast<QString *>(v.data()) = std::move(text);
    return v;
}

} // namespace

QVariant Recordset::textValue(QString text, int column) const
{
    if (isDateColumn(column) && canonicalShape(text)) {
        const QDateTime dt = parseDemoDateTime(text);
        if (dt.isValid())
            return dt;
    }
    return textVariant(std::move(text));
}

// Text may lie in either store, depending on how it was appended; nullopt means that the cell
// holds no text.
std::optional<QString> Recordset::cellText(const Cell &c) const
{
    if (c.kind == Cell::Utf8)
        return utf8Text(c);
    if (c.kind == Cell::Other && m_others[c.u.at].typeId() == QMetaType::QString)
        return m_others[c.u.at].toString();
    return std::nullopt;
}

QVariant Recordset::cooked(const Cell &c, int column) const
{
    switch (c.kind) {
    case Cell::Null:
        return QVariant();
    case Cell::Integer:
        return QVariant(qlonglong(c.u.integer));
    case Cell::Real:
        return QVariant(c.u.real);
    case Cell::Utf8:
    case Cell::Other:
        break;
    }
    if (std::optional<QString> text = cellText(c))
        return textValue(std::move(*text), column);
    return m_others[c.u.at];
}

QVariant Recordset::at(int row, int column) const
{
    return cooked(cell(row, column), column);
}

namespace {

// The digits of text[from, from + n) as a number; -1 when one is not a digit.
int digits(const QString &t, int from, int n)
{
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// "yyyy-MM-dd HH:mm:ss[.zzz]" as text::oldDateText shows it ("M/d/yyyy
// h:mm:ss AP", or "M/d/yyyy" at midnight); empty when the text is not of
// that shape or not a valid date and time.
QString oldDateTextOfCanonical(const QString &t)
{
    // Stricter than canonicalShape, since no parser runs after it: the separators before the
    // seconds and the milliseconds are tested too.
    if ((t.size() != 19 && t.size() != 23) || t[4] != u'-' || t[7] != u'-' || t[10] != u' ' || t[13] != u':'
        || t[16] != u':' || (t.size() == 23 && t[19] != u'.'))
        return {};
    const int y = digits(t, 0, 4), mo = digits(t, 5, 2), d = digits(t, 8, 2);
    const int h = digits(t, 11, 2), mi = digits(t, 14, 2), s = digits(t, 17, 2);
    const int ms = t.size() == 23 ? digits(t, 20, 3) : 0;
    // digits gives -1 for anything that is not a number, and these bounds turn it away along with
    // hours above 23.
    if (y < 1 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0
        || !QDate::isValid(y, mo, d))
        return {};
    // Written straight into a buffer: a list shows thousands of these.
    char16_t buf[32];
    // The longest result, such as "12/31/9999 12:59:59 PM", takes 22 of the 32 places.
    int n = 0;
    // Digits come out lowest first and are then written backwards. The do loop gives 0 its one
    // digit, and minDigits pads, so put(5, 2) writes "05".
    const auto put = [&](int v, int minDigits) {
        char16_t reversed[8];
        int k = 0;
        do {
            reversed[k++] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v > 0);
        while (k < minDigits)
            reversed[k++] = u'0';
        while (k > 0)
            buf[n++] = reversed[--k];
    };
    put(mo, 1);
    buf[n++] = u'/';
    put(d, 1);
    buf[n++] = u'/';
    put(y, 4);
    // "2024-03-05 14:07:09" becomes "3/5/2024 2:07:09 PM". Milliseconds are not shown, but they do
    // keep the time from being left out.
    if (h != 0 || mi != 0 || s != 0 || ms != 0) {
        buf[n++] = u' ';
        // Hours 0 and 12 both show as 12, and 13 as 1.
        put(h % 12 == 0 ? 12 : h % 12, 1);
        buf[n++] = u':';
        put(mi, 2);
        buf[n++] = u':';
        put(s, 2);
        buf[n++] = u' ';
        buf[n++] = h < 12 ? u'A' : u'P';
        buf[n++] = u'M';
    }
    return QString(reinterpret_cast<const QChar *>(buf), n);
}

} // namespace

QString Recordset::displayText(int row, int column) const
{
    const Cell &c = cell(row, column);
    std::optional<QString> text = cellText(c);
    if (!text)
        return valueToText(cooked(c, column));
    if (!isDateColumn(column))
        return *text;
    // The quick way avoids building a QDateTime for each cell. An empty result sends the text
    // through textValue and valueToText.
    const QString fast = oldDateTextOfCanonical(*text);
    return fast.isEmpty() ? valueToText(textValue(std::move(*text), column)) : fast;
}

QString Recordset::valueToText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
        return Decimal::fromDouble(v.toDouble()).toPlainString();
    case QMetaType::QDateTime:
        return text::oldDateText(v.toDateTime());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        if (v.userType() == qMetaTypeId<Decimal>())
            return v.value<Decimal>().toPlainString();
        return v.toString();
    }
}

Decimal Recordset::valueToDecimal(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Decimal();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::fromDouble(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Decimal(v.toLongLong());
    case QMetaType::Bool:
        return Decimal(v.toBool() ? 1 : 0);
    default:
        if (v.userType() == qMetaTypeId<Decimal>())
            return v.value<Decimal>();
        // Other types go by their text, from which the leading number is taken.
        return text::leadingNumber(v.toString());
    }
}

bool Recordset::valueToBool(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        // The two words are tested first because they hold no number; other text is true when its
        // number is not zero.
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return !valueToDecimal(v).isZero();
}

QDateTime Recordset::valueToDateTime(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QDateTime();
    // Dates and date-times pass through clockReading, as they do in Param.
    if (v.typeId() == QMetaType::QDateTime)
        return clockReading(*static_cast<const QDateTime *>(v.constData()));
    if (v.typeId() == QMetaType::QDate)
        return clockReading(v.toDate());
    const QString t = v.toString().trimmed();
    // The demo database's form is tried first, then the old display form. Text in neither gives an
    // invalid date-time, which callers must test for.
    QDateTime dt = parseDemoDateTime(t);
    if (!dt.isValid())
        dt = text::parseOldDateTime(t);
    return dt;
}

} // namespace db
