/*
 * Connects order entry to the chart by filling the callbacks in patients::gChartPages, each of
 * which works on the chart it is handed, so nothing about a particular chart is kept here.
 */
#include "orders/Orders.h"

#include "orders/OrderEntry.h"
#include "orders/RequestLists.h"
#include "orders/SectionWindows.h"
#include "orders/frmSectionExams.h"
#include "patients/ChartTargets.h"
#include "patients/frmFinal.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBox.h"

namespace orders {

void registerWithShell()
{
    registerRequestKinds();
    registerSectionWindows();
    auto &pages = patients::gChartPages;
    pages.Initialize = [](frmFinal &chart) { OrderEntry::of(chart).Initialize(); };
    pages.Get_CanPenProc = [](frmFinal &chart) {
        OrderEntry::of(chart);
        return orders::Get_CanPenProc(chart);
    };
    // Not guarded, so a failing reload throws into the chart's code, whereas Get_CanPenProc
    // catches its errors and answers false.
    pages.Reload_PendingRequests = [](frmFinal &chart) { orders::Reload_PendingRequests(chart); };
    pages.SendOrders = [](frmFinal &chart) {
        ::ui::guarded([&] {
            OrderEntry::of(chart).cmdSave_Click();
        });
    };
    pages.UnloadPickLists = [](bool alsoNeurology) {
        // The hook stays empty until the pick-list subsystem registers, and calling an empty
        // std::function would throw.
        if (!gSectionWindows.unloadPickLists)
            return;
        QStringList names = {QStringLiteral("frmPTFile"), QStringLiteral("frmCTfile"), QStringLiteral("frmRTfile"),
                             QStringLiteral("frmAudio"), QStringLiteral("frmNuclear"), QStringLiteral("frmHeart")};
        if (alsoNeurology)
            names << QStringLiteral("frmNeuRoExams");
        gSectionWindows.unloadPickLists(names);
    };
}

} // namespace orders
