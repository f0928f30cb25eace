#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// The one exception type of the database layer. description() is the text
// the database (or the layer) gave, which the windows show in the common
// error box.
class DbError : public std::runtime_error {
public:
    // Damaged: the database file itself cannot be read; nothing the user
    // does in the program can mend it. Busy: another desktop's save held
    // what this one needed for longer than it may wait; nothing is wrong,
    // nothing was saved and trying again in a moment will do.
    enum class Kind { Statement, Damaged, Busy };

    explicit DbError(const QString &description, const QString &sql = {}, Kind kind = Kind::Statement)
        : std::runtime_error(description.toStdString()), m_description(description), m_sql(sql), m_kind(kind) {}

    const QString &description() const { return m_description; }
    // The statement that failed, for the developer's log; may be empty.
    const QString &sql() const { return m_sql; }
    Kind kind() const { return m_kind; }

private:
    QString m_description;
    QString m_sql;
    Kind m_kind = Kind::Statement;
};

} // namespace db
