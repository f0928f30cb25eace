#include "shell/report/Printing.h"

#include "platform/ui/MessageBox.h"
#include "shell/report/ReportEngine.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace report {

std::unique_ptr<QPrinter> defaultPrinter(const Rendered &rendered)
{
    std::unique_ptr<QPrinter> printer;
    if (printerFactory) {
        printer = printerFactory();
    } else {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
            if (!all.isEmpty())
                info = all.first();
        }
        if (!info.isNull())
            printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    if (printer) {
        printer->setFullPage(true);
        printer->setPageLayout(rendered.pageLayout());
        printer->setDocName(rendered.title);
    }
    return printer;
}

bool printerAvailable()
{
    if (printerFactory)
        return printerFactory() != nullptr;
    return !QPrinterInfo::defaultPrinter().isNull() || !QPrinterInfo::availablePrinters().isEmpty();
}

QString noPrinterMessage()
{
    return QStringLiteral("No printer is installed on this computer, so the report cannot be printed. "
                          "Save it as a PDF file instead, or ask your IT department to install a printer.");
}

void showNoPrinterBox()
{
    ui::msgBox(noPrinterMessage(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Notification"));
}

void printOn(const Rendered &rendered, QPrinter &printer)
{
    // Full page: the report draws its own margins.
    printer.setFullPage(true);
    printer.setPageLayout(rendered.pageLayout());
    if (printer.docName().isEmpty())
        printer.setDocName(rendered.title);
    // The pages the print dialog chose (1-based; 0 means all).
    const int from = printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 0;
    const int to = printer.printRange() == QPrinter::PageRange ? printer.toPage() : 0;
    rendered.print(printer, from > 0 ? from - 1 : 0, to > 0 ? to - 1 : -1, printingTime(rendered));
}

bool printToDefaultPrinter(const Rendered &rendered)
{
    std::unique_ptr<QPrinter> printer = defaultPrinter(rendered);
    if (!printer) {
        showNoPrinterBox();
        return false;
    }
    printOn(rendered, *printer);
    return true;
}

} // namespace report
