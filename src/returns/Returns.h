#pragma once

// The returns' place in the program: returned medicines and supplies with
// their credit memos, pending return requests, posted items, the charge-slip
// number setting and the bill claim slips.

namespace returns {

// Registers the windows the chart and the main window open for it.
void registerWithShell();

} // namespace returns
