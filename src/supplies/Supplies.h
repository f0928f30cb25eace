#pragma once

// The medicines-and-supplies subsystem's place in the program: the pharmacy
// and supplies menu, pharmacy and central-supply requests with their form,
// administered medicines, the medication sheet and transcription notes.

namespace supplies {

// Registers the windows the chart and the main window open for it.
void registerWithShell();

} // namespace supplies
