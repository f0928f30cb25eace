#pragma once

#include <functional>

namespace app {

// How the program ends at once (the old End statement): after a fatal
// start-up failure, such as an outside component that cannot be created.
// No window's close handler runs.
using TerminateHook = std::function<void(int exitCode)>;

// Ends the program with exitCode. By default it writes the program log line,
// flushes the standard streams and calls std::exit. When a hook is set the
// hook runs instead; a hook that returns makes this function return, so
// callers must not rely on it never returning.
void terminateProgram(int exitCode);

// Replaces what terminateProgram does (tests install a hook that throws);
// an empty hook restores the default. Answers the previous hook.
TerminateHook setTerminateHook(TerminateHook hook);

} // namespace app
