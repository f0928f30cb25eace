#include "shell/report/Printing.h"

#include "platform/ui/MessageBox.h"
#include "shell/report/ProgramFiles.h"
#include "shell/report/ReportEngine.h"

#include <QLibrary>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

namespace report {

namespace {

// The desktop's default printer (or the first one installed), or the one
// the tests installed; null when there is none.
std::unique_ptr<QPrinter> desktopPrinter()
{
    if (printerFactory)
        return printerFactory();
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty())
            info = all.first();
    }
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

// Whether a CUPS queue accepts jobs, as CUPS itself says; no answer where
// the desktop does not print through CUPS. Qt hands a finished job to CUPS
// without telling whether CUPS took it, and a queue that refuses jobs still
// reports itself idle, so the queue's own flag is read from the library
// that Qt's printing already loads.
std::optional<bool> cupsAcceptsJobs(const QString &printerName)
{
    struct CupsOption {
        char *name;
        char *value;
    };
    struct CupsDest {
        char *name;
        char *instance;
        int isDefault;
        int numOptions;
        CupsOption *options;
    };
    using GetNamedDest = CupsDest *(*)(void *http, const char *name, const char *instance);
    using FreeDests = void (*)(int count, CupsDest *dests);
    using GetOption = const char *(*)(const char *name, int count, CupsOption *options);
    static QLibrary cups(QStringLiteral("cups"), 2);
    static const auto getNamedDest = reinterpret_cast<GetNamedDest>(cups.resolve("cupsGetNamedDest"));
    static const auto freeDests = reinterpret_cast<FreeDests>(cups.resolve("cupsFreeDests"));
    static const auto getOption = reinterpret_cast<GetOption>(cups.resolve("cupsGetOption"));
    if (!getNamedDest || !freeDests || !getOption)
        return std::nullopt;
    CupsDest *dest = getNamedDest(nullptr, printerName.toLocal8Bit().constData(), nullptr);
    if (!dest)
        return false;
    const char *accepting = getOption("printer-is-accepting-jobs", dest->numOptions, dest->options);
    const bool yes = !accepting || qstrcmp(accepting, "false") != 0;
    freeDests(1, dest);
    return yes;
}

} // namespace

QString queueRefusal(const QPrinter &printer)
{
    if (queueRefusalOverride)
        return queueRefusalOverride(printer);
    const QString name = printer.printerName();
    if (!printer.outputFileName().isEmpty() || name.isEmpty())
        return QString();
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return QStringLiteral("it is no longer installed on this computer");
    if (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted)
        return QStringLiteral("it is stopped");
    if (cupsAcceptsJobs(name) == false)
        return QStringLiteral("it is not accepting jobs");
    return QString();
}

QString notPrintedMessage(const QString &reportTitle, const QString &printerName, const QString &reason)
{
    const QString printer = printerName.trimmed().isEmpty() ? QStringLiteral("The printer")
                                                            : QStringLiteral("The printer %1").arg(printerName.trimmed());
    return QStringLiteral("%1 did not take the report %2, because %3. Nothing was printed; "
                          "print it again when the printer is ready.")
        .arg(printer, reportTitle, reason);
}

QString defaultPrinterRefusal(const QString &reportTitle)
{
    std::unique_ptr<QPrinter> printer = desktopPrinter();
    if (!printer)
        return noPrinterMessage();
    const QString why = queueRefusal(*printer);
    return why.isEmpty() ? QString() : notPrintedMessage(reportTitle, printer->printerName(), why);
}

std::unique_ptr<QPrinter> defaultPrinter(const Rendered &rendered)
{
    std::unique_ptr<QPrinter> printer = desktopPrinter();
    if (printer) {
        printer->setFullPage(true);
        printer->setPageLayout(rendered.pageLayout());
        printer->setDocName(rendered.title);
    }
    return printer;
}

bool printerAvailable()
{
    return desktopPrinter() != nullptr;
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
    const auto refuse = [&](const QString &why) {
        throw ReportError(notPrintedMessage(rendered.title, printer.printerName(), why));
    };
    // A print to file goes through the same rule as Save as PDF.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (const QString why = ownFileRefusal(printer.outputFileName()); !why.isEmpty())
            throw ReportError(why);
    }
    // A queue that is gone or refuses jobs gets none (the print dialog may
    // have stood open while it changed).
    if (const QString why = queueRefusal(printer); !why.isEmpty())
        refuse(why);
    // The pages the print dialog chose (1-based; 0 means all).
    const int from = printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 0;
    const int to = printer.printRange() == QPrinter::PageRange ? printer.toPage() : 0;
    try {
        rendered.print(printer, from > 0 ? from - 1 : 0, to > 0 ? to - 1 : -1, printingTime(rendered));
    } catch (const ReportError &e) {
        refuse(QStringLiteral("the print job could not be finished (%1)").arg(e.description()));
    }
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        refuse(QStringLiteral("the print job could not be finished"));
    // The job is handed over at its end: a queue that refuses jobs by then
    // did not take it.
    if (const QString why = queueRefusal(printer); !why.isEmpty())
        refuse(why);
}

bool printOrTell(const Rendered &rendered, QPrinter &printer)
{
    try {
        printOn(rendered, printer);
        return true;
    } catch (const ReportError &e) {
        ui::msgBox(e.description(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Notification"));
        return false;
    }
}

bool printToDefaultPrinter(const Rendered &rendered)
{
    std::unique_ptr<QPrinter> printer = defaultPrinter(rendered);
    if (!printer) {
        showNoPrinterBox();
        return false;
    }
    return printOrTell(rendered, *printer);
}

} // namespace report
