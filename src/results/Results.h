#pragma once

// The results subsystem's place in the program: the chart's result tabs, their printing and the verified-results window.

namespace results {

// Registers the subsystem's components and the windows the chart and the
// main window open for it.
void registerWithShell();

} // namespace results
