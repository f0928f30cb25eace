/*
 * Ends the process, or hands the exit code to a replaceable hook held in one static slot.
 */
#include "platform/app/Terminate.h"

#include "platform/app/ProgramLog.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace app {

namespace {
TerminateHook &hookSlot()
{
    static TerminateHook hook;
    return hook;
}
} // namespace

void terminateProgram(int exitCode)
{
    if (const TerminateHook &hook = hookSlot()) {
        hook(exitCode);
        return;
    }
    programLog(QStringLiteral("Program ended at once (exit code %1).").arg(exitCode));
    std::fflush(nullptr);
    std::exit(exitCode);
}

TerminateHook setTerminateHook(TerminateHook hook)
{
    // The previous hook is moved out to the caller, who can install it again later.
    return std::exchange(hookSlot(), std::move(hook));
}

} // namespace app
