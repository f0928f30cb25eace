#pragma once

#include "platform/components/OutsideComponent.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <functional>

namespace components {

// The nursing-activity request component: the request lists of one admission
// by kind ("1", "2", "3" are the order-entry lists; "4" the operating-room
// schedule requests). Each subsystem registers the kinds it answers; one
// dispatcher stands under the component's ProgID and answers an empty
// recordset for a kind nobody registered.
class ActivityRequest : public OutsideComponent {
public:
    using Lister = std::function<db::Recordset(db::Connection &conn, const QString &admission)>;

    // Adds (or replaces) the lister of a kind (compared after trimming).
    static void registerKind(const QString &kind, Lister lister);
    static bool hasKind(const QString &kind);
    // Removes every registered kind (tests).
    static void resetKinds();

    // The requests of the admission of that kind, read over the connection
    // the component was handed. Database errors reach the caller.
    db::Recordset GetRequests(const QString &admission, const QString &kind);
};

// Registers the dispatcher under the ProgID.
void registerActivityRequest(const QString &progId);

} // namespace components
