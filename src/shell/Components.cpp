/*
 * Fills the component registry at start-up, creates components from it by ProgID, and empties the
 * globals that hold them at shutdown. Registration only fills gaps, so a subsystem's own class
 * stays in place if it was registered first. Creation looks up the same registry, so registration
 * has to come before it.
 */
#include "shell/Components.h"

#include "platform/components/ActivityRequest.h"
#include "platform/components/Registry.h"
#include "shell/Session.h"

namespace shell {

namespace {

// Accepts the connection hand-over and nothing more, for components whose
// subsystems are not built yet.
class PendingComponent : public components::OutsideComponent {};

} // namespace

void registerShellComponents()
{
    auto &reg = components::Registry::instance();
    if (!reg.isRegistered(QLatin1String(progid::CurrentUser)))
        reg.registerClass<clsCurrentuser>(QLatin1String(progid::CurrentUser));
    // The request lists answer by kind; the subsystems register their kinds.
    if (!reg.isRegistered(QLatin1String(progid::ActivityRequest)))
        components::registerActivityRequest(QLatin1String(progid::ActivityRequest));
    for (const char *id : {progid::ListGeneric, progid::ListDrugs, progid::PatientSearch, progid::Drug,
                           progid::LabResultViewer, progid::CodeSearch, progid::ICDCodeSearch,
                           progid::ActivityResults, progid::ConfinementResults, progid::Confinement, progid::ChargeSlip,
                           progid::IssuedMedicines, progid::PatientInfo}) {
        if (!reg.isRegistered(QLatin1String(id)))
            reg.registerClass<PendingComponent>(QLatin1String(id));
    }
}

std::unique_ptr<components::OutsideComponent> CreateComObject(const QString &progId)
{
    return components::createObjectAs<components::OutsideComponent>(progId);
}

void releaseComponents(bool sessionStarted, bool showCF4)
{
    if (sessionStarted) {
        // The loop holds the addresses of the globals, so reset() empties the globals themselves.
        // Class_Terminate() must come first, while the object still exists; an empty global skips
        // it.
        for (auto *g : {&gActivityResults, &gActivityRequests, &gConfinement, &gConfinementResults}) {
            if (*g)
                (*g)->Class_Terminate();
            g->reset();
        }
    }
    gPatientSearch.reset();
    gDrug.reset();
    gOrderDrugList.reset();
    gDrugList.reset();
    gKeyPressFilter2.reset();
    gKeyPressFilter.reset();
    gSession.reset();
    gCodeSearch.reset();
    gLabResultViewer.reset();
    gICDCodeSearch.reset();
    gPatientInfo.reset();
    gIssuedMedicines.reset();
    gChargeSlipList.reset();
    // A plain pointer that owns nothing here: it is cleared, not deleted.
    if (showCF4)
        gCF4 = nullptr;
}

} // namespace shell
