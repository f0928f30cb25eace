#include "shell/Session.h"

#include "platform/db/DbError.h"
#include "shell/clsCurrentuser.h"

namespace shell {

db::Connection &connection()
{
    if (!gSession)
        throw db::DbError(QStringLiteral("Nobody is signed in: there is no connection to the database."));
    return gSession->sqlConnection();
}

QString employeeCode()
{
    return gSession ? gSession->EmployeeCode() : QString();
}

void clearSignInMailboxes()
{
    gValidatedUserId.clear();
    gValidatedUserName.clear();
    gValidationRemarks.clear();
    gSupervisorId.clear();
}

void resetSession()
{
    gSession.reset();
    gStationCode.clear();
    gStationName.clear();
    gCanPrintReport = true;
    gIsSessionStarted = false;
    gIsAssistantLoaded = false;
    gServerNow = QDateTime();
    gIsMessageConfirmed = false;
    clearSignInMailboxes();
    gPickedEmployeeCode.clear();
    gPickedEmployeeName.clear();
}

} // namespace shell
