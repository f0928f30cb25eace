#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace db {

// What a window that writes back a record read of it: the record's fields
// by name, in the order they were read. A window keeps the fields it will
// write over as they were when it showed them; its save reads the same
// fields again under the record's hold and compares, so that another
// desktop's change in between is never written over unseen.
class LoadedRecord {
public:
    LoadedRecord() = default;

    // Adds (or replaces) a field. NULL stays distinct from empty text.
    LoadedRecord &set(const QString &field, const QVariant &value);
    // Every field of the current row of `rs`, each under its column's name
    // prefixed by `prefix`; none when `rs` is at its end.
    LoadedRecord &setRow(const Recordset &rs, const QString &prefix = QString());

    bool has(const QString &field) const;
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;
    QStringList fields() const;
    bool isEmpty() const { return m_fields.isEmpty(); }

    // The fields whose value differs between this record and `now`, a field
    // present in only one of them included. Empty: the same record.
    QStringList changedIn(const LoadedRecord &now) const;
    bool operator==(const LoadedRecord &other) const { return changedIn(other).isEmpty(); }
    bool operator!=(const LoadedRecord &other) const { return !(*this == other); }

private:
    QList<QPair<QString, QVariant>> m_fields;
};

// Reads a record's fields as they are stored now, on the connection given.
using RecordReader = std::function<LoadedRecord(Connection &)>;

// The one sentence every such window tells when another desktop changed the
// record it loaded, before it shows the record as it is now.
QString changedElsewhereText();

// The save of a window that writes back what it loaded: in one transaction
// under `hold`, reads the record again with `read`; when it is still
// `loaded`, runs `write` and commits, and answers nothing. When another
// desktop changed it, writes nothing and answers the record as it is now,
// to be shown again. Database errors pass to the caller, nothing written.
std::optional<LoadedRecord> writeBackIfUnchanged(Connection &conn, const Hold &hold, const LoadedRecord &loaded,
                                                 const RecordReader &read, const std::function<void()> &write);
// The same for a record whose parts belong to several names (a patient's
// and an admission's): all of them are held, taken in the one fixed order.
std::optional<LoadedRecord> writeBackIfUnchanged(Connection &conn, const QList<Hold> &holds,
                                                 const LoadedRecord &loaded, const RecordReader &read,
                                                 const std::function<void()> &write);

} // namespace db
