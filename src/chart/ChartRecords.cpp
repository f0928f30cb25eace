/*
 * Hooks the chart-records pages and components into the rest of the program. registerWithShell
 * fills the registries and the shared patients::gChartPages; the chart later calls those hooks
 * with itself as argument. The build hooks lay each page into its tab, and the other hooks look
 * the page up again through page, so no page pointers are kept here. vitalSignSets is registered
 * as the source for request kind "4".
 */
#include "chart/ChartRecords.h"

#include "chart/ClinicalSummaryPage.h"
#include "chart/Confinement.h"
#include "chart/NursesNotesPage.h"
#include "chart/PatientProfilePage.h"
#include "chart/ScheduleOperationPage.h"
#include "chart/VitalSignsPage.h"
#include "chart/frmDoctors.h"
#include "patients/ChartTargets.h"
#include "patients/frmFinal.h"
#include "platform/components/ActivityRequest.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ModalDialog.h"

#include <QGridLayout>
#include <QLayout>

namespace chartrecords {

namespace {

// Searches the chart's whole object tree by type and gives null while the page has not been built,
// which the callers check.
template <class Page>
Page *page(frmFinal &chart)
{
    return chart.findChild<Page *>();
}

// Lays a page into the chart's empty tab of that name.
template <class Page>
void layInto(frmFinal &chart, const char *tabName)
{
    QWidget *tab = chart.findChild<QWidget *>(QLatin1String(tabName));
    // A page already present is not added again, so building twice leaves one page. A tab without
    // a layout is left alone.
    if (!tab || !tab->layout() || page<Page>(chart))
        return;
    tab->layout()->addWidget(new Page(chart, tab));
}

// The profile goes below the chart's own four admission boxes of its tab.
void layProfile(frmFinal &chart)
{
    QWidget *tab = chart.findChild<QWidget *>(QStringLiteral("tabPatientProfile"));
    auto *grid = tab ? qobject_cast<QGridLayout *>(tab->layout()) : nullptr;
    if (!grid || page<PatientProfilePage>(chart))
        return;
    // Rows count from 0, so rowCount() is the first row below the existing ones: with rows 0 to 1
    // taken, the page goes into row 2. It spans the full width of the grid.
    grid->addWidget(new PatientProfilePage(chart, tab), grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

// Returns the admission's vital signs newest first, with TransNum deciding between rows of the
// same time. The values are copied by position, so the SELECT list, the headings and the appended
// row must keep the same order.
db::Recordset vitalSignSets(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rows = conn.open(
        QStringLiteral("SELECT TransDate, BloodPressure, Temperature, RespiratoryRate, PulseRate, Encoder "
                       "FROM STATION..tbNurseVitalSigns WHERE IDNum = ? ORDER BY TransDate DESC, TransNum DESC"),
        {admissionId});
    db::Recordset out(QStringList{QStringLiteral("DATE / TIME"), QStringLiteral("BLOOD PRESSURE"),
                                  QStringLiteral("Temperature"), QStringLiteral("RESPIRATORY RATE"),
                                  QStringLiteral("PULSE RATE"), QStringLiteral("Encoder")});
    out.reserve(rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r) {
        // A missing or unreadable date gives an empty text, and the row is still listed with its
        // readings.
        const QDateTime when = db::Recordset::valueToDateTime(rows.at(r, 0));
        out.appendRow({when.isValid() ? text::usDateTime(when) : QString(), rows.at(r, 1), rows.at(r, 2),
                       rows.at(r, 3), rows.at(r, 4), rows.at(r, 5)});
    }
    return out;
}

void registerWithShell()
{
    components::ActivityRequest::registerKind(QStringLiteral("4"), &vitalSignSets);

    components::Registry::instance().registerClass<clsConfinement>(QLatin1String(clsConfinement::progId));
    components::Registry::instance().registerClass<clsConfinementResults>(QLatin1String(clsConfinementResults::progId));

    // The properties are set before execModal because that call returns only once the dialog is
    // closed. A property the launch leaves out reads as false or as an empty text.
    patients::setChartOpener(QStringLiteral("frmDoctors"), [](frmFinal &chart, const patients::ChartLaunch &launch) {
        frmDoctors dialog(chart, &chart);
        dialog.setSMSMode(launch.properties.value(QStringLiteral("SMSMode")).toBool());
        dialog.setIdNum(launch.properties.value(QStringLiteral("IdNum")).toString());
        dialog.setPName(launch.properties.value(QStringLiteral("PName")).toString());
        ui::execModal(dialog);
    });

    // Taken by reference, since the hooks must land in the shared object and not in a copy. The
    // build hooks are appended to a list, while the hooks below are single slots where a later
    // assignment replaces the earlier one.
    auto &hooks = patients::gChartPages;
    hooks.BuildPages.push_back([](frmFinal &chart) { layInto<VitalSignsPage>(chart, "tabVitalSigns"); });
    hooks.BuildPages.push_back([](frmFinal &chart) { layInto<NursesNotesPage>(chart, "tabNursesNotes"); });
    hooks.BuildPages.push_back(&layProfile);
    hooks.BuildPages.push_back([](frmFinal &chart) { layInto<ScheduleOperationPage>(chart, "tabScheduleOperation"); });
    hooks.BuildPages.push_back([](frmFinal &chart) { layInto<ClinicalSummaryPage>(chart, "tabClinicalSummary"); });
    // This hook and those after it find the page at the time of the call, so they can be set
    // before any chart exists and do nothing on a chart without that page.
    hooks.Get_VitalSigns = [](frmFinal &chart) {
        if (auto *p = page<VitalSignsPage>(chart))
            p->Get_VitalSigns();
    };
    hooks.GetNurseNotes = [](frmFinal &chart) {
        if (auto *p = page<NursesNotesPage>(chart))
            p->GetNurseNotes();
    };
    hooks.GetPatientProfile = [](frmFinal &chart) {
        if (auto *p = page<PatientProfilePage>(chart))
            p->GetPatientProfile();
    };
    hooks.GetClinicalSummary = [](frmFinal &chart) {
        if (auto *p = page<ClinicalSummaryPage>(chart))
            p->GetClinicalSummary();
    };
    hooks.GetORRooms = [](frmFinal &chart) {
        if (auto *p = page<ScheduleOperationPage>(chart))
            p->GetORRooms();
    };
    hooks.ResetScheduleEntry = [](frmFinal &chart) {
        if (auto *p = page<ScheduleOperationPage>(chart))
            p->ResetScheduleEntry();
    };
}

} // namespace chartrecords
