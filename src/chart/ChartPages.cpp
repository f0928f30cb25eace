/*
 * Gives the chart pages their two outside components, each ready with a connection, plus a small
 * test for a blank header box. Both getters prefer the global component and otherwise create one
 * of their own, kept for later calls.
 */
#include "chart/ChartPages.h"

#include "platform/components/ActivityRequest.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "shell/Session.h"

#include <memory>

namespace chartrecords {

components::ActivityRequest &activityRequests()
{
    // The cast gives null both for an empty global and for an object of another type, and either
    // leads to the local one.
    if (auto *own = dynamic_cast<components::ActivityRequest *>(gActivityRequests.get())) {
        // Start-up hands the connection to some components only.
        if (!own->connection())
            own->InitConnection(shell::connection());
        return *own;
    }
    static std::unique_ptr<components::ActivityRequest> local;
    if (!local)
        local = std::make_unique<components::ActivityRequest>();
    // Set again on each call, so the kept object follows whatever connection the shell currently
    // has.
    local->InitConnection(shell::connection());
    return *local;
}

clsCodeSearch &codeSearch()
{
    if (auto *own = dynamic_cast<clsCodeSearch *>(gCodeSearch.get())) {
        if (!own->connection())
            own->InitConnection(shell::connection());
        return *own;
    }
    static std::unique_ptr<clsCodeSearch> local;
    if (!local)
        local = std::make_unique<clsCodeSearch>();
    local->InitConnection(shell::connection());
    return *local;
}

bool startsWithBlank(const QString &text)
{
    // The empty test must come first, since at(0) needs at least one character.
    return text.isEmpty() || text.at(0) == QLatin1Char(' ');
}

} // namespace chartrecords
