#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace db {
class DbError;
}

// The common error box of the program: the error's description, two line
// breaks and "Please notify your IT department.", titled "Notification",
// with the information icon and an OK button.
void ShowErrorMessage(const QString &description);
// The exception's what() as the description.
void ShowErrorMessage(const std::exception &error);
// The database's description; the failed statement goes to the program log.
// A damaged database file is said once (a critical box naming the file) and
// the program ends. A save refused because another desktop's save was in
// the way (DbError::Kind::Busy) is no fault: its sentence is shown alone,
// without the notice to IT.
void ShowErrorMessage(const db::DbError &error);

namespace ui {

// The one error policy of the windows' handlers: runs the handler and shows
// the common error box for any exception it lets out (a database error with
// its description, any other with its text). Answers true when the handler
// ran to its end, false when it failed and the box was shown. For example:
//     ui::guarded([&] { saveHeightAndWeight(conn, ...); });
bool guarded(const std::function<void()> &handler);

} // namespace ui
