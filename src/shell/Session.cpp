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

} // namespace shell
