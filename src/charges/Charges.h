#pragma once

// The charge-entry subsystem's place in the program: charge entry, charge slips, posted charges, the item and code-search components.

namespace charges {

// Registers the subsystem's components and the windows the chart and the
// main window open for it.
void registerWithShell();

} // namespace charges
