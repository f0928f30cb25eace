#pragma once

#include "platform/components/KeyPressFilter.h"
#include "platform/components/OutsideComponent.h"

#include <QString>
#include <memory>

class clsCF4;

// The outside components start-up creates, in their globals for the whole
// run. Each subsystem that builds a component registers its class under the
// component's ProgID (registerShellComponents registers the current-user
// component and stand-ins that only accept the connection hand-over for the
// ones not built yet).
inline std::unique_ptr<components::OutsideComponent> gOrderDrugList;
inline std::unique_ptr<components::OutsideComponent> gPatientSearch;
inline std::unique_ptr<components::OutsideComponent> gDrug;
inline std::unique_ptr<components::OutsideComponent> gDrugList;
inline std::unique_ptr<components::OutsideComponent> gLabResultViewer;
inline std::unique_ptr<components::KeyPressFilter> gKeyPressFilter;
inline std::unique_ptr<components::OutsideComponent> gCodeSearch;
inline std::unique_ptr<components::KeyPressFilter> gKeyPressFilter2;
inline std::unique_ptr<components::OutsideComponent> gICDCodeSearch;
inline std::unique_ptr<components::OutsideComponent> gActivityRequests;
inline std::unique_ptr<components::OutsideComponent> gActivityResults;
inline std::unique_ptr<components::OutsideComponent> gConfinementResults;
inline std::unique_ptr<components::OutsideComponent> gConfinement;
inline std::unique_ptr<components::OutsideComponent> gChargeSlipList;
inline std::unique_ptr<components::OutsideComponent> gIssuedMedicines;
inline std::unique_ptr<components::OutsideComponent> gPatientInfo;
// The claim-form object of the current-user component, when ShowCF4 is on.
inline clsCF4 *gCF4 = nullptr;

namespace shell {

// The ProgIDs of the start-up table.
namespace progid {
inline constexpr const char *CurrentUser = "Kelvor_User.clsCurrentuser";
inline constexpr const char *ListGeneric = "prjMoskin.clsListGeneric";
inline constexpr const char *ListDrugs = "prjZarnel.clsListDrugs";
inline constexpr const char *PatientSearch = "Tolvane.clsPatientSearch";
inline constexpr const char *Drug = "prjHolvex.clsDrug";
inline constexpr const char *LabResultViewer = "Quenbar.Labresultviewer";
inline constexpr const char *KeyPress = "Plintrax.KeyPress";
inline constexpr const char *CodeSearch = "Varnel.clsCodeSearch";
inline constexpr const char *ICDCodeSearch = "Drossel.ICDCodeSearch";
inline constexpr const char *ActivityRequest = "Brimsel.clsRequest";
inline constexpr const char *ActivityResults = "Brimsel.clsResults";
inline constexpr const char *ConfinementResults = "Brimsel.clsConfinementResults";
inline constexpr const char *Confinement = "Brimsel.clsConfinement";
inline constexpr const char *ChargeSlip = "prjvantroldll.clsChargeSlip";
inline constexpr const char *IssuedMedicines = "prjfelmordll.clsIssuedMedicines";
inline constexpr const char *PatientInfo = "prjquistadll.Patient";
} // namespace progid

// Registers the current-user component and a stand-in for every component of
// the start-up table that no subsystem has registered yet.
void registerShellComponents();

// Creates a component of the start-up table through the registry; a
// component that cannot be created ends the program (the registry's message).
std::unique_ptr<components::OutsideComponent> CreateComObject(const QString &progId);

// Releases every component, in the shutdown order.
void releaseComponents(bool sessionStarted, bool showCF4);

} // namespace shell
