#include "patients/PatientContext.h"

#include "shell/Components.h"

namespace patients {

components::PatientSearch *patientSearch()
{
    return dynamic_cast<components::PatientSearch *>(gPatientSearch.get());
}

void setReloadFlags(bool all)
{
    for (bool *flag : {&gReloadVitalSigns, &gReloadXrayResults, &gReloadUltraResults, &gReloadCTResults,
                       &gReloadClinicalSummary, &gReloadLabResults, &gReloadHeartResults, &gReloadPTResults,
                       &gReloadNuclearResults, &gReloadPulmoResults})
        *flag = true;
    if (all) {
        gReloadORSchedule = true;
        gReloadNeuroResults = true;
    }
}

void resetPatientContext()
{
    gChartPatient = ChartPatientContext();
    for (bool *flag : {&gReloadVitalSigns, &gReloadXrayResults, &gReloadUltraResults, &gReloadCTResults,
                       &gReloadClinicalSummary, &gReloadLabResults, &gReloadHeartResults, &gReloadPTResults,
                       &gReloadNuclearResults, &gReloadPulmoResults, &gReloadORSchedule, &gReloadNeuroResults})
        *flag = false;
    gPatientListRow = 0;
    gPatientListHoverRow = 0;
    gIsStatCashBypass = false;
}

} // namespace patients
