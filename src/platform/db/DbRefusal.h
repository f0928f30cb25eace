#pragma once

#include "platform/db/DbError.h"

namespace db {

// The database was reached and is not used: a demo file where it may not
// lie, missing, read-only, a folder or another program's. The description
// says what was found and how to mend it. Caught as DbError everywhere; the
// sign-in screen tells it apart from a database it could not reach.
class DbRefusal : public DbError {
public:
    explicit DbRefusal(const QString &description) : DbError(description) {}
};

// Whether an error says the database was reached and refused (DbRefusal),
// or found damaged, rather than out of reach.
inline bool reachedAndRefused(const DbError &e)
{
    return dynamic_cast<const DbRefusal *>(&e) != nullptr || e.kind() == DbError::Kind::Damaged;
}

} // namespace db
