/*
 * Builds the SQL predicate; a Null status counts like an empty one.
 */
#include "platform/requests/PendingRequests.h"

namespace requests {

QString pendingRequestCondition()
{
    return QStringLiteral("ISNULL(NC.RecordStatus, '') = ''");
}

} // namespace requests
