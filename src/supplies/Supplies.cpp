/*
 * Connects the chart to the medicine and supply windows. An opener registered here runs when the
 * chart asks for its window name, gathers what the window needs from the launch or from the chart,
 * mostly by reading text boxes by object name, and shows the window modally. The windows are local
 * to their opener, so they are gone once the modal run ends. Registration has to come before the
 * chart asks for one of these names.
 */
#include "supplies/Supplies.h"

#include "patients/ChartTargets.h"
#include "patients/frmFinal.h"
#include "platform/ui/ModalDialog.h"
#include "supplies/frmAdministeredMeds.h"
#include "supplies/frmPharmacyRequest.h"
#include "supplies/frmRequestEntry.h"
#include "supplies/frmTranscription.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace supplies {

// Takes the texts as displayed at this moment. A box the chart does not have gives an empty string
// and no error, so renaming one in the chart's form silently empties its field here.
RequestPatient requestPatientOf(frmFinal &chart)
{
    RequestPatient p;
    auto box = [&chart](const char *name) {
        auto *w = chart.findChild<QLineEdit *>(QLatin1String(name));
        return w ? w->text() : QString();
    };
    p.txtId = box("txtId");
    p.txtPno = box("txtPno");
    p.txtPatient = box("txtPatient");
    p.txtAge = box("txtAge");
    p.txtSex = box("txtSex");
    p.txtRoom = box("txtRoom");
    if (auto *account = chart.findChild<QPlainTextEdit *>(QStringLiteral("txtPxAccount")))
        p.txtPxAccount = account->toPlainText();
    p.patientType = chart.patient().patientType();
    return p;
}

namespace {

// Tries the name as a one-line box first and then as a multi-line one, so the caller need not know
// which kind the chart uses.
QString chartBox(frmFinal &chart, const char *name)
{
    if (auto *w = chart.findChild<QLineEdit *>(QLatin1String(name)))
        return w->text();
    if (auto *w = chart.findChild<QPlainTextEdit *>(QLatin1String(name)))
        return w->toPlainText();
    return QString();
}

TranscriptionPatient transcriptionPatientOf(frmFinal &chart)
{
    TranscriptionPatient p;
    p.txtPatient = chartBox(chart, "txtPatient");
    p.txtDoctor1 = chartBox(chart, "txtDoctor1");
    p.txtDoctor2 = chartBox(chart, "txtDoctor2");
    p.txtId = chartBox(chart, "txtId");
    p.txtPno = chartBox(chart, "txtPno");
    p.txtDateAdmitted = chartBox(chart, "txtDateAdmitted");
    p.diagnosis = chartBox(chart, "txtADMDiagnosis");
    p.txtRoom = chartBox(chart, "txtRoom");
    p.txtStatus = chartBox(chart, "txtStatus");
    p.txtSex = chartBox(chart, "txtSex");
    p.txtAge = chartBox(chart, "txtAge");
    // Without a loaded admission the account and the attending doctor's code keep their defaults.
    if (const auto &admission = chart.patient().admission) {
        p.account = admission->Account().AccountNumber;
        p.attendingDoctorCode = admission->AttendingDoctor1().Code;
    }
    return p;
}

} // namespace

void registerWithShell()
{
    patients::setChartOpener(QStringLiteral("frmPharmacyRequest"), [](frmFinal &chart, const patients::ChartLaunch &launch) {
        frmPharmacyRequest menu(chart, &chart);
        // Set before the window is shown; a launch without this property passes an empty string.
        menu.SetRevenue(launch.properties.value(QStringLiteral("SetRevenue")).toString());
        ui::execModal(menu);
    });
    patients::setChartOpener(QStringLiteral("frmPHEntry"), [](frmFinal &chart, const patients::ChartLaunch &) {
        frmRequestEntry w(RequestPolicy::forPharmacy(), requestPatientOf(chart), &chart);
        ui::execModal(w);
    });
    patients::setChartOpener(QStringLiteral("frmCSREntry"), [](frmFinal &chart, const patients::ChartLaunch &) {
        frmRequestEntry w(RequestPolicy::forSupply(), requestPatientOf(chart), &chart);
        ui::execModal(w);
    });
    patients::setChartOpener(QStringLiteral("frmAdministeredMeds"), [](frmFinal &chart, const patients::ChartLaunch &) {
        // The window trims both texts and, when the second reads as a date, accepts no earlier
        // order date.
        frmAdministeredMeds w(chartBox(chart, "txtId"), chartBox(chart, "txtDateAdmitted"), &chart);
        ui::execModal(w);
    });
    patients::setChartOpener(QStringLiteral("frmTranscription"), [](frmFinal &chart, const patients::ChartLaunch &) {
        frmTranscription w(transcriptionPatientOf(chart), &chart);
        ui::execModal(w);
    });
}

} // namespace supplies
