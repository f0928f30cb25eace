#pragma once

#include <QString>

// The ward's request file (STATION..tbNurseCommunicationFile): what the ward
// asked of the service sections, the pharmacy and the supply room. The one
// rule of which of its rows are still pending, read by the chart's pending
// list, by every save that is refused while a request is pending (the
// discharge order, the room transfer) and, in the demo database, by the
// emulated procedures (which name it $(PendingRequest)), so that a change of
// the rule reaches all of them.
namespace requests {

// The condition of a request (alias NC) that no section has processed,
// revoked or otherwise closed yet: it has no status. One predicate; wrap it
// in parentheses to join it with OR.
QString pendingRequestCondition();

} // namespace requests
