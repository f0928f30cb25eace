#include "platform/ui/ErrorBox.h"

#include "platform/app/ProgramLog.h"
#include "platform/app/Terminate.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

void ShowErrorMessage(const QString &description)
{
    ui::msgBox(description + QStringLiteral("\n\nPlease notify your IT department."), ui::Buttons::Ok,
               ui::Icon::Information, QStringLiteral("Notification"));
}

void ShowErrorMessage(const std::exception &error)
{
    // A database error caught as std::exception still gets its own handling.
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&error)) {
        ShowErrorMessage(*dbError);
        return;
    }
    ShowErrorMessage(QString::fromUtf8(error.what()));
}

void ShowErrorMessage(const db::DbError &error)
{
    // A damaged database file fails every poll and search alike: it is said
    // once, in its own words (which name the file and how to start again),
    // and the program ends, since nothing can be saved.
    if (error.kind() == db::DbError::Kind::Damaged) {
        static bool said = false;
        app::programLog(QStringLiteral("Database damaged: %1").arg(error.description()));
        if (said)
            return;
        said = true;
        ui::msgBox(error.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Database damaged"));
        app::terminateProgram(1);
        return;
    }
    // A save refused because another desktop's save kept what it needed is
    // no fault to report: its own sentence says what happened and what to do.
    if (error.kind() == db::DbError::Kind::Busy) {
        ui::msgBox(error.description(), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
        return;
    }
    // Statements carry '?' placeholders, never values, so the text is safe
    // to keep.
    if (!error.sql().isEmpty())
        app::programLog(QStringLiteral("Database error: %1\n%2").arg(error.description(), error.sql()));
    ShowErrorMessage(error.description());
}

namespace ui {

bool guarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return false;
}

} // namespace ui
