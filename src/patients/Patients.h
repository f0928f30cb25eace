#pragma once

// The patients subsystem's place in the program: the patient component and
// the windows the main window opens.

class mdiOrMenu;

namespace patients {

// Registers the patient component under its ProgID ("Tolvane.clsPatientSearch")
// and the main window's openers of the patient list, the patient
// information box, the new patients and the maintained rooms.
void registerWithShell();

// Once the main window is up, builds and paints a chart off-screen at the
// size of its work area and keeps it there, hidden, as a closed chart is
// kept, so that the nurse's first chart is taken from it as the later ones
// are (see frmFinal::warmUp).
void warmUpChart(mdiOrMenu &main);

} // namespace patients
