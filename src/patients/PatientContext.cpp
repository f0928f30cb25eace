#include "patients/PatientContext.h"

#include "shell/Components.h"

namespace patients {

components::PatientSearch *patientSearch()
{
    return dynamic_cast<components::PatientSearch *>(gPatientSearch.get());
}

void setReloadFlags(bool all)
{
    // The operating-room schedule is set up the first time its page is
    // shown for every opening, the links' included: a chart opened through
    // a link would otherwise show the schedule's empty placeholder rooms.
    for (bool *flag : {&gReloadVitalSigns, &gReloadXrayResults, &gReloadUltraResults, &gReloadCTResults,
                       &gReloadClinicalSummary, &gReloadLabResults, &gReloadHeartResults, &gReloadPTResults,
                       &gReloadNuclearResults, &gReloadPulmoResults, &gReloadORSchedule})
        *flag = true;
    if (all)
        gReloadNeuroResults = true;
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
