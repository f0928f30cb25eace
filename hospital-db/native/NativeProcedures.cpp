/*
 * Hands one procedure catalog to a run of registration functions, so that one call fills it with
 * the procedures written in C++.
 */
#include "native/NativeProcedures.h"

namespace hospitaldb {

// NativeProcedures.h does not declare these functions, so a new procedure needs both a declaration
// here and a call below; with the declaration alone the program still links, but the catalog never
// receives the procedure.
void registerCheckUserDepartmentAccess(db::ProcedureCatalog &catalog);
void registerSaveAcknowledgement(db::ProcedureCatalog &catalog);
void registerSendDcrNotice(db::ProcedureCatalog &catalog);
void registerRevokeHBPS(db::ProcedureCatalog &catalog);
void registerAppendNurseLogBook(db::ProcedureCatalog &catalog);
void registerGetRequestByRevenueID(db::ProcedureCatalog &catalog);
void registerClinicalAssessmentStatus(db::ProcedureCatalog &catalog);
void registerGetPatientMedicines(db::ProcedureCatalog &catalog);
void registerCheckNotAdministeredMeds(db::ProcedureCatalog &catalog);

void registerNativeProcedures(db::ProcedureCatalog &catalog)
{
    registerCheckUserDepartmentAccess(catalog);
    registerSaveAcknowledgement(catalog);
    registerSendDcrNotice(catalog);
    registerRevokeHBPS(catalog);
    registerAppendNurseLogBook(catalog);
    registerGetRequestByRevenueID(catalog);
    registerClinicalAssessmentStatus(catalog);
    registerGetPatientMedicines(catalog);
    registerCheckNotAdministeredMeds(catalog);
}

} // namespace hospitaldb
