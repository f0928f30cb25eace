#pragma once

// The patients subsystem's place in the program: the patient component and
// the windows the main window opens.

namespace patients {

// Registers the patient component under its ProgID ("Tolvane.clsPatientSearch")
// and the main window's openers of the patient list, the patient
// information box, the new patients and the maintained rooms.
void registerWithShell();

} // namespace patients
