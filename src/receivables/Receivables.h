#pragma once

// The receivable update's place in the program: late charges for a patient
// already discharged, posted under one charge slip.

namespace receivables {

// Registers the windows the main window opens for it.
void registerWithShell();

} // namespace receivables
