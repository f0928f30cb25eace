#pragma once

// The order-entry subsystem's place in the program: exam orders from the chart, section pick-lists, request lists and forms.

namespace orders {

// Registers the subsystem's components and the windows the chart and the
// main window open for it.
void registerWithShell();

} // namespace orders
