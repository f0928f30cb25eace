#pragma once

#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace report {

class Rendered;

// The printer that direct printing and the viewers' Print go to: the
// desktop's default printer (or, with none marked default, the first one
// installed), set up for the report's paper. Null when no printer is
// installed.
std::unique_ptr<QPrinter> defaultPrinter(const Rendered &rendered);

// Tests (and desktops that print elsewhere) replace the printers the
// desktop offers: the factory answers a printer, or null for "none
// installed". Cleared, the desktop's own printers are used.
inline std::function<std::unique_ptr<QPrinter>()> printerFactory;

// Whether direct printing has a printer to go to.
bool printerAvailable();

// What the program says when a report is to be printed on a desktop that
// has no printer.
QString noPrinterMessage();
void showNoPrinterBox();

// Prints at once on the default printer, without a dialog. Without a
// printer it says so in a box and answers false. A printer that cannot be
// opened raises ReportError.
bool printToDefaultPrinter(const Rendered &rendered);

// Prints on a printer already chosen; sets its paper to the report's.
void printOn(const Rendered &rendered, QPrinter &printer);

} // namespace report
