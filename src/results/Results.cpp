/*
 * Connects the results classes to the rest of the program: two components under their ProgIDs, the
 * opener of the verified-results window, the chart's pages and the painter for line charts in
 * reports.
 */
#include "results/Results.h"

#include "platform/components/Registry.h"
#include "results/ChartResults.h"
#include "results/LabTrendChart.h"
#include "results/Labresultviewer.h"
#include "results/clsResults.h"
#include "results/frmAutoPrint.h"
#include "shell/mdiOrMenu.h"
#include "shell/report/ReportEngine.h"

namespace results {

void registerWithShell()
{
    auto &reg = components::Registry::instance();
    reg.registerClass<clsResults>(QLatin1String(clsResults::progId));
    reg.registerClass<Labresultviewer>(QLatin1String(Labresultviewer::progId));
    // A new window is built on every call, with the main window as its parent.
    mdiOrMenu::setOpener(QStringLiteral("frmAutoPrint"), [](mdiOrMenu &main) { frmAutoPrint::showVerifiedResults(&main); });
    installChartPages();
    report::lineChartPainter = &drawLineChart;
}

} // namespace results
