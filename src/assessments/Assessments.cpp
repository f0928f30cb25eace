/*
 * Hands the shell and the patient chart callbacks, keyed by window name, that open the assessment
 * windows, so neither caller needs to include them. Registration has to run before one of these
 * names is asked for.
 */
#include "assessments/Assessments.h"
#include "assessments/frmAssessmentClinical.h"
#include "patients/ChartTargets.h"
#include "patients/frmFinal.h"

#include "assessments/frmAssessmentEntry.h"
#include "assessments/frmCashAssessment.h"
#include "shell/mdiOrMenu.h"

namespace assessments {

void registerWithShell()
{
    patients::setChartOpener(QStringLiteral("frmAssessmentClinical"),
                             [](frmFinal &chart, const patients::ChartLaunch &launch) {
                                 frmAssessmentClinical::open(&chart, launch, chart.patient());
                             });
    patients::setChartOpener(QStringLiteral("frmCashAssessment"),
                             [](frmFinal &chart, const patients::ChartLaunch &launch) {
                                 frmCashAssessment::open(&chart, launch, chart.patient());
                             });
    // The walk-in window is opened from the main window and takes the state kept there, with no
    // chart or patient involved.
    mdiOrMenu::setOpener(QStringLiteral("frmAssessmentEntry"),
                         [](mdiOrMenu &main) { frmAssessmentEntry::open(main, main.walkInAssessment()); });
}

} // namespace assessments
