#include "native/NativeProcedures.h"

namespace hospitaldb {

void registerCheckUserDepartmentAccess(db::ProcedureCatalog &catalog);
void registerSaveAcknowledgement(db::ProcedureCatalog &catalog);
void registerAppendNurseLogBook(db::ProcedureCatalog &catalog);
void registerClinicalAssessmentStatus(db::ProcedureCatalog &catalog);

void registerNativeProcedures(db::ProcedureCatalog &catalog)
{
    registerCheckUserDepartmentAccess(catalog);
    registerSaveAcknowledgement(catalog);
    registerAppendNurseLogBook(catalog);
    registerClinicalAssessmentStatus(catalog);
}

} // namespace hospitaldb
