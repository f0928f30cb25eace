#pragma once

// The charge-entry subsystem's place in the program: charge entry, charge slips, posted charges, the item and code-search components.

namespace charges {

// Registers the subsystem's components (the item component and its
// pick-lists), the code-search listings of services (21) and dosages (16),
// and the charge window the chart opens.
void registerWithShell();

// The code-search listings alone (tests register them without the rest).
void registerListings();

} // namespace charges
