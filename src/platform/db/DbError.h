#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// The one exception type of the database layer. description() is the text
// the database (or the layer) gave, which the windows show in the common
// error box.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &description, const QString &sql = {})
        : std::runtime_error(description.toStdString()), m_description(description), m_sql(sql) {}

    const QString &description() const { return m_description; }
    // The statement that failed, for the developer's log; may be empty.
    const QString &sql() const { return m_sql; }

private:
    QString m_description;
    QString m_sql;
};

} // namespace db
