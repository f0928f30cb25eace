#include "support/PrintIsolation.h"

#include <QDir>
#include <QFile>

namespace testsupport {

QString absentPrintServer()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("nursing-station-tests-no-print-server/cups.sock"));
}

void hideMachinePrinters()
{
    // CUPS takes its server from CUPS_SERVER before its client.conf, and the
    // user's default queue from PRINTER or LPDEST before lpoptions; a queue
    // named there would still be looked up, so neither is left set.
    qputenv("CUPS_SERVER", QFile::encodeName(absentPrintServer()));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

} // namespace testsupport
