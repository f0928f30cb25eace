#pragma once

// The medicines-and-supplies subsystem's place in the program: the pharmacy
// and supplies menu, pharmacy and central-supply requests with their form,
// administered medicines, the medication sheet and transcription notes.

class frmFinal;

namespace supplies {

struct RequestPatient;
// The chart's patient as the request windows take it.
RequestPatient requestPatientOf(frmFinal &chart);

// Registers the windows the chart and the main window open for it.
void registerWithShell();

} // namespace supplies
