#pragma once

#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace shell {

struct CheckedUser {
    QString lastName;
    QString firstName;
    QString middleName;
    QString station;  // the procedure's Station column when it gives one

    // "Lastname, FirstName MiddleName" (a missing part counts as empty).
    QString fullName() const;
};

// The database's check of a user for a station, shared by every sign-in:
// Station..sp_Check_User_Department_Access with the user id trimmed, the
// password trimmed and scrambled (mode "E", the configured key) and the
// station trimmed. No answer when the database returns no row. Database
// errors pass to the caller. The password and its scrambled form are never
// logged.
std::optional<CheckedUser> checkUserDepartmentAccess(db::Connection &conn, const QString &userId,
                                                     const QString &password, const QString &station);

} // namespace shell
