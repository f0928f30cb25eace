/*
 * Holds a record's fields as a list of name and value pairs and compares two readings of them to
 * decide whether a save may go ahead. Names match without regard to case, in the comparison too,
 * since changedIn looks fields up through has and value. writeBackIfUnchanged reads again inside
 * its transaction and calls write only when that comparison finds no difference.
 */
#include "platform/db/LoadedRecord.h"

#include "platform/db/Recordset.h"

namespace db {

namespace {

// Values compare as the database gives them back: NULL only equals NULL,
// and a value equals another of the same text (a number read as integer on
// one back end and as decimal on another stays the same value).
bool sameValue(const QVariant &a, const QVariant &b)
{
    // An invalid QVariant, which value() gives for an absent field, counts as NULL here.
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    if (a.metaType() == b.metaType())
        return a == b;
    return Recordset::valueToText(a) == Recordset::valueToText(b);
}

} // namespace

LoadedRecord &LoadedRecord::set(const QString &field, const QVariant &value)
{
    for (auto &f : m_fields) {
        if (f.first.compare(field, Qt::CaseInsensitive) == 0) {
            // The field keeps its place and the spelling it was first given; only the value
            // changes.
            f.second = value;
            return *this;
        }
    }
    m_fields.append({field, value});
    return *this;
}

LoadedRecord &LoadedRecord::setRow(const Recordset &rs, const QString &prefix)
{
    if (rs.eof())
        return *this;
    const QStringList &columns = rs.columnNames();
    // Columns whose prefixed names differ only in case end up as one field, holding the later
    // column's value.
    for (int c = 0; c < columns.size(); ++c)
        set(prefix + columns[c], rs.value(c));
    return *this;
}

bool LoadedRecord::has(const QString &field) const
{
    for (const auto &f : m_fields)
        if (f.first.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant LoadedRecord::value(const QString &field) const
{
    for (const auto &f : m_fields)
        if (f.first.compare(field, Qt::CaseInsensitive) == 0)
            return f.second;
    return {};
}

QString LoadedRecord::text(const QString &field) const
{
    return Recordset::valueToText(value(field));
}

QStringList LoadedRecord::fields() const
{
    QStringList out;
    for (const auto &f : m_fields)
        out << f.first;
    return out;
}

QStringList LoadedRecord::changedIn(const LoadedRecord &now) const
{
    QStringList changed;
    // Without the has test, a field missing from now would pass as equal to a loaded NULL.
    for (const auto &f : m_fields)
        if (!now.has(f.first) || !sameValue(f.second, now.value(f.first)))
            changed << f.first;
    // Shared fields were compared above, so this adds only new ones: {a=1, b=2} against {b=3, c=4}
    // gives a, b, c.
    for (const auto &f : now.m_fields)
        if (!has(f.first))
            changed << f.first;
    return changed;
}

QString changedElsewhereText()
{
    return QStringLiteral("Another desktop changed this record after you opened it. "
                          "Nothing was saved: the window now shows it as it is.");
}

std::optional<LoadedRecord> writeBackIfUnchanged(Connection &conn, const Hold &hold, const LoadedRecord &loaded,
                                                 const RecordReader &read, const std::function<void()> &write)
{
    return writeBackIfUnchanged(conn, QList<Hold>{hold}, loaded, read, write);
}

std::optional<LoadedRecord> writeBackIfUnchanged(Connection &conn, const QList<Hold> &holds,
                                                 const LoadedRecord &loaded, const RecordReader &read,
                                                 const std::function<void()> &write)
{
    Transaction tx(conn, holds);
    LoadedRecord now = read(conn);
    if (now != loaded)
        return now;
    // write gets no connection, so it must use conn itself for its statements to belong to tx; if
    // it throws, the commit is skipped.
    write();
    tx.commit();
    return std::nullopt;
}

} // namespace db
