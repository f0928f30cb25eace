/*
 * Links the chart to windows of other subsystems through one table from window name to opener.
 * Subsystems fill it with setChartOpener; openChartWindow looks the name up and runs the opener,
 * or tells the nurse that the function is not available. A window must therefore be registered
 * before the chart asks for it. PatientHeader::boxes turns the header copy into name and value
 * pairs.
 */
#include "patients/ChartTargets.h"

#include "platform/ui/ErrorBox.h"
#include "platform/ui/MdiWindows.h"
#include "platform/ui/MessageBox.h"
#include "patients/frmFinal.h"
#include "shell/WindowNames.h"

#include <QHash>

namespace patients {

namespace {

// The table is built on first use, so a registration made while the program is still starting its
// static objects finds it ready.
QHash<QString, ChartOpener> &openers()
{
    static QHash<QString, ChartOpener> table;
    return table;
}

} // namespace

QList<QPair<QString, QString>> PatientHeader::boxes() const
{
    // A list and not a hash, because the order is part of the answer. The values are copies taken
    // at the call. A box added to the struct must be added here too, under its exact name.
    return {{QStringLiteral("txtPatient"), txtPatient},
            {QStringLiteral("txtDoctor1"), txtDoctor1},
            {QStringLiteral("txtDoctor2"), txtDoctor2},
            {QStringLiteral("txtDoctor3"), txtDoctor3},
            {QStringLiteral("txtId"), txtId},
            {QStringLiteral("txtPno"), txtPno},
            {QStringLiteral("txtDateAdmitted"), txtDateAdmitted},
            {QStringLiteral("txtDateDischarged"), txtDateDischarged},
            {QStringLiteral("txtDob"), txtDob},
            {QStringLiteral("txtRoom"), txtRoom},
            {QStringLiteral("txtAge"), txtAge},
            {QStringLiteral("txtSex"), txtSex},
            {QStringLiteral("txtBloodType"), txtBloodType},
            {QStringLiteral("txtStatus"), txtStatus},
            {QStringLiteral("txtAdiet"), txtAdiet},
            {QStringLiteral("txtDiagnosis"), txtDiagnosis}};
}

void setChartOpener(const QString &windowName, ChartOpener opener)
{
    // An empty opener withdraws the name, so the table never holds an empty function and an empty
    // lookup can only mean "not registered". Registering a name again replaces its earlier opener.
    if (opener) {
        shell::checkOpenerName(QStringLiteral("patients::setChartOpener"), windowName);
        openers().insert(windowName, std::move(opener));
    } else {
        openers().remove(windowName);
    }
}

ChartOpener chartOpener(const QString &windowName)
{
    // Gives a copy of the opener, or an empty one for an unknown name, without adding an entry to
    // the table.
    return openers().value(windowName);
}

QString chartFunctionName(const QString &windowName)
{
    // Each text becomes the start of a sentence: "frmCharge" gives "Post Charges is not available
    // yet in this version." An entry here only names a function; it registers no opener.
    static const QHash<QString, QString> names = {
        {QStringLiteral("frmPharmacyRequest"), QStringLiteral("The pharmacy and central-supply request menu")},
        {QStringLiteral("frmPHEntry"), QStringLiteral("Pharmacy Request Entry")},
        {QStringLiteral("frmCSREntry"), QStringLiteral("Central Supply Request Entry")},
        {QStringLiteral("frmPostDiet"), QStringLiteral("Post New Diet")},
        {QStringLiteral("frmDischargeMenu"), QStringLiteral("Discharges /Room Transfer")},
        {QStringLiteral("frmHBPS"), QStringLiteral("The discharge order")},
        {QStringLiteral("frmHBPSCaseRate"), QStringLiteral("The discharge order (case rates)")},
        {QStringLiteral("frmCharge"), QStringLiteral("Post Charges")},
        {QStringLiteral("frmCashAssessment"), QStringLiteral("Cash Assessment Entry")},
        {QStringLiteral("frmAssessmentClinical"), QStringLiteral("Assessment Entry For Clinical Departments")},
        {QStringLiteral("frmAdministeredMeds"), QStringLiteral("Entry for Administered Medicines")},
        {QStringLiteral("frmDoctors"), QStringLiteral("Additional doctors")},
        {QStringLiteral("frmNotificationforHemodialysis"), QStringLiteral("Notification for Hemodialysis")},
        {QStringLiteral("frmPTRequestEntry"), QStringLiteral("Rehabilitation Medicine - Request Entry")},
        {QStringLiteral("frmScheduleRequestStatus"), QStringLiteral("The list of operating-room requests")},
        {QStringLiteral("frmDCRInstructionMedicationSheet"),
         QStringLiteral("Discharge Instructions and Medications Sheet")},
        {QStringLiteral("ValidateICDCode"), QStringLiteral("The ICD 10 code search")},
        {QStringLiteral("frmReturn"), QStringLiteral("Posting of returned medicines and supplies")},
        {QStringLiteral("frmRequestReprint"), QStringLiteral("The reprint of request forms")},
        {QStringLiteral("frmTranscription"), QStringLiteral("Transcription Request Entry")},
    };
    // A name without an entry stands for itself, so the box still says which window was asked for.
    return names.value(windowName, windowName);
}

bool openChartWindow(frmFinal &chart, const ChartLaunch &launch)
{
    // Holding a copy keeps the function alive while it runs, even if its window registers or
    // withdraws openers meanwhile.
    const ChartOpener opener = chartOpener(launch.windowName);
    if (!opener) {
        ui::msgBox(QStringLiteral("%1 is not available yet in this version.").arg(chartFunctionName(launch.windowName)),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
        ui::activateAgain(&chart);
        return false;
    }
    // The opened window's failure shows the common error box, as the main
    // window's openers do, rather than escaping the chart's handler. When the
    // window closes the nurse is back in the chart, with the keyboard.
    ui::openFrom(&chart, [&] { ui::guarded([&] { opener(chart, launch); }); });
    // True means that an opener was run, not that its window opened well: a failure has already
    // been shown by ui::guarded.
    return true;
}

} // namespace patients
