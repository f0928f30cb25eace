#include "assessments/Assessments.h"
#include "assessments/frmAssessmentClinical.h"
#include "patients/ChartTargets.h"
#include "patients/frmFinal.h"

namespace assessments {

void registerWithShell()
{
    patients::setChartOpener(QStringLiteral("frmAssessmentClinical"),
                             [](frmFinal &chart, const patients::ChartLaunch &launch) {
                                 frmAssessmentClinical::open(&chart, launch, chart.patient());
                             });
}

} // namespace assessments
