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

// Why the desktop's print queue of a printer would not take a job now
// ("it is not accepting jobs", "it is no longer installed"), or an empty
// text when it takes one. A printer that writes a file has no queue. The
// print system is asked each time: a queue may be stopped, refuse jobs or be
// removed at any moment, also while a print dialog is open.
QString queueRefusal(const QPrinter &printer);
// Tests replace the print system's answer; cleared, the print system is
// asked.
inline std::function<QString(const QPrinter &printer)> queueRefusalOverride;

// The text that tells the nurse a report was not printed, and why.
QString notPrintedMessage(const QString &reportTitle, const QString &printerName, const QString &reason);

// Why the default printer cannot take a job now, as the text that tells
// the nurse (without a printer: noPrinterMessage), or an empty text when it
// can. For windows that print many reports in a row and say so once.
QString defaultPrinterRefusal(const QString &reportTitle);

// Prints at once on the default printer, without a dialog. Without a
// printer, or when the printer did not take the job (printOn), it says so
// in a box and answers false.
bool printToDefaultPrinter(const Rendered &rendered);

// printOn on a chosen printer; when the printer did not take the job, the
// box says why and the answer is false.
bool printOrTell(const Rendered &rendered, QPrinter &printer);

// Prints on a printer already chosen; sets its paper to the report's. The
// print counts only when its queue took the job: a queue that refuses jobs
// or is gone, a job that could not be finished (QPainter::end) or a printer
// left in its error or aborted state raise ReportError with the text of
// notPrintedMessage, so that nobody records as printed what never reached
// the printer.
void printOn(const Rendered &rendered, QPrinter &printer);

} // namespace report
