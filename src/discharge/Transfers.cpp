/*
 * Makes the transfer and notice windows reachable by name from the main menu and from an open
 * chart. Each opener is a lambda stored under the window's name; when called it builds the dialog
 * on the stack, runs it modally and destroys it on return, so no window outlives its opening.
 * Openers of the main menu get the menu as parent, those of the chart get the chart. The diet
 * listing is registered along with them for the shared code search.
 */
#include "discharge/Discharge.h"

#include "discharge/transfer/frmDCRInstructionMedicationSheet.h"
#include "discharge/transfer/frmDischargeComm.h"
#include "discharge/transfer/frmDischargeMenu.h"
#include "discharge/transfer/frmNotificationforHemodialysis.h"
#include "discharge/transfer/frmPTRequestEntry.h"
#include "discharge/transfer/frmScheduleRequestStatus.h"
#include "discharge/transfer/frmPostDiet.h"
#include "discharge/transfer/frmProcessNotification.h"
#include "platform/db/Connection.h"
#include "rules/clsCodeSearch.h"
#include "patients/ChartTargets.h"
#include "patients/frmFinal.h"
#include "platform/ui/ModalDialog.h"
#include "shell/mdiOrMenu.h"

namespace discharge {

namespace {

// The diet catalogue for the code search: by code, or by the diet's name
// beginning with the text typed.
void registerDietListing()
{
    // Both queries return the same three columns in the same order, so a diet found by code and
    // one picked by name read alike. The typed text is bound as a parameter and is not part of the
    // SQL.
    clsCodeSearch::Listing diets;
    diets.caption = QStringLiteral("List of Diets");
    diets.byCode = [](db::Connection &conn, const QString &text, const clsCodeSearch &) {
        return conn.open(QStringLiteral("SELECT DietID, Diet, Remarks FROM BUILD_FILE..tbCoDiet WHERE DietID = ?"), {text});
    };
    diets.matching = [](db::Connection &conn, const QString &text, const clsCodeSearch &) {
        // The doubled backslash reaches the server as a single one, which the ESCAPE clause names
        // as the escape character of the LIKE pattern.
        return conn.open(QStringLiteral("SELECT DietID, Diet, Remarks FROM BUILD_FILE..tbCoDiet "
                                        "WHERE Diet LIKE ? ESCAPE '\\' ORDER BY Diet"),
                         {clsCodeSearch::likePrefix(text)});
    };
    clsCodeSearch::registerListing(clsCodeSearch::Diets, std::move(diets));
}

} // namespace

void registerTransfers()
{
    registerDietListing();
    mdiOrMenu::setOpener(QStringLiteral("frmDischargeComm"), [](mdiOrMenu &main) {
        frmDischargeComm dlg(&main);
        ui::execModal(dlg);
    });
    mdiOrMenu::setOpener(QStringLiteral("frmDCRInstructionMedicationSheet"), [](mdiOrMenu &main) {
        frmDCRInstructionMedicationSheet dlg(&main);
        ui::execModal(dlg);
    });
    // The same window is registered a second time, now for the chart, so that its parent is the
    // chart instead of the main menu.
    patients::setChartOpener(QStringLiteral("frmDCRInstructionMedicationSheet"),
                             [](frmFinal &chart, const patients::ChartLaunch &) {
                                 frmDCRInstructionMedicationSheet dlg(&chart);
                                 ui::execModal(dlg);
                             });
    mdiOrMenu::setOpener(QStringLiteral("frmProcessNotification"), [](mdiOrMenu &main) {
        frmProcessNotification dlg(&main);
        // Set before execModal, which does not return until the window is closed.
        dlg.setShowType(1);
        ui::execModal(dlg);
    });
    patients::setChartOpener(QStringLiteral("frmPostDiet"), [](frmFinal &chart, const patients::ChartLaunch &) {
        // The window is handed three of the chart's own boxes, looked up by name, rather than the
        // chart itself.
        frmPostDiet dlg(chart.box(QStringLiteral("txtId")), chart.box(QStringLiteral("txtPno")),
                        chart.box(QStringLiteral("txtAdiet")), &chart);
        ui::execModal(dlg);
    });
    // The windows the chart opens with properties set before the showing.
    const auto withProperties = [](QDialog &dlg, const patients::ChartLaunch &launch) {
        // Values go in as text. Qt hands a declared property to its setter and converts the text
        // to its type; a name the dialog does not declare becomes a dynamic property instead.
        for (auto it = launch.properties.cbegin(); it != launch.properties.cend(); ++it)
            dlg.setProperty(it.key().toLatin1().constData(), it.value().toString());
    };
    patients::setChartOpener(QStringLiteral("frmNotificationforHemodialysis"),
                             [withProperties](frmFinal &chart, const patients::ChartLaunch &launch) {
                                 // The lambda holds its own copy of withProperties, because it
                                 // runs long after registerTransfers has returned and a reference
                                 // would dangle.
                                 frmNotificationforHemodialysis dlg(&chart);
                                 withProperties(dlg, launch);
                                 ui::execModal(dlg);
                             });
    patients::setChartOpener(QStringLiteral("frmPTRequestEntry"),
                             [withProperties](frmFinal &chart, const patients::ChartLaunch &launch) {
                                 frmPTRequestEntry dlg(&chart);
                                 withProperties(dlg, launch);
                                 ui::execModal(dlg);
                             });
    patients::setChartOpener(QStringLiteral("frmScheduleRequestStatus"), [](frmFinal &chart, const patients::ChartLaunch &) {
        frmScheduleRequestStatus dlg(&chart);
        ui::execModal(dlg);
    });
    patients::setChartOpener(QStringLiteral("frmDischargeMenu"), [](frmFinal &chart, const patients::ChartLaunch &) {
        frmDischargeMenu dlg(chart, &chart);
        ui::execModal(dlg);
    });
}

} // namespace discharge
