#pragma once

// The assessments' place in the program: cash, walk-in and clinical-department
// assessments with their numbering, slips, status, reprint and revocation.

namespace assessments {

// Registers the windows the chart and the main window open for it.
void registerWithShell();

} // namespace assessments
