#pragma once

#include <QString>

namespace testsupport {

// Points the tests' printing at a print server that does not exist, so that
// a run on a PC with printers (a ward PC, a developer's desktop) finds none
// of them: nothing the tests print reaches a real queue, and a print dialog
// cannot swap a test's PDF file for the machine's default printer. A test
// that needs a printer installs its own (report::printerFactory). Called
// before Qt's printing first asks for the installed printers.
void hideMachinePrinters();

// The print server the tests are pointed at: a socket in the temp folder
// that no program creates.
QString absentPrintServer();

} // namespace testsupport
