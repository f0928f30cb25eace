#pragma once

// The chart-records subsystem's place in the program: vital signs, nurses' notes, profile, clinical summary, operating-room schedule requests and the patient's doctors.

namespace chartrecords {

// Registers the subsystem's components and the windows the chart and the
// main window open for it.
void registerWithShell();

} // namespace chartrecords
