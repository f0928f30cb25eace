/*
 * Answers how many characters a text parameter of a hospital procedure may hold, from a fixed
 * table built into the program. parameterLength reduces the caller's procedure name and each row's
 * name to the same key, compares the parameter names without regard to case, and returns the
 * length of the first row that matches. fitsParameter sets that length against the character count
 * from ProcedureCatalog. The table is the one shared state here and does not change once built. A
 * pair it lacks ends in an exception, not in a default length.
 */
#include "platform/db/ParameterLengths.h"

#include "platform/db/ProcedureCatalog.h"

#include <stdexcept>

namespace db {

namespace {

// The object part of a procedure's full name, upper-cased: the table is
// asked with the name as each call spells it ("Station..x", "STATION..x").
QString procedureKey(QStringView procedure)
{
    // The last dot is the one that counts, because two of them part the database from the object.
    // In "Station..sp_Name" they stand at 7 and 8, so the cut starts at 9 and the key is
    // "SP_NAME". A name with an owner, such as "STATION.dbo.sp_Name", comes to the same key.
    const qsizetype dot = procedure.lastIndexOf(QLatin1Char('.'));
    // A name without a dot is taken whole. Since the database part is dropped, procedures of two
    // databases that share an object name share a key too: rows for both with the same parameter
    // would clash, and the later one would not be reached. Keep object names in the table distinct
    // across databases.
    return (dot < 0 ? procedure : procedure.mid(dot + 1)).toString().toUpper();
}

} // namespace

// The table is a function-local static, so it is built at the first call, once even when several
// threads ask together, and it is ready for other static objects that call this while the program
// starts. A new row needs the name without the '@' and a length equal to the procedure's own
// declaration.
const QList<ParameterLength> &parameterLengths()
{
    // One row per parameter that a box reaches, grouped by procedure.
    static const QList<ParameterLength> table = {
        // The patient searches.
        {QStringLiteral("STATION..sp_Get_Recievable_NWXPatient"), QStringLiteral("LastName"), 50},
        {QStringLiteral("STATION..sp_Get_Recievable_NWXPatient"), QStringLiteral("HospNum"), 20},
        {QStringLiteral("STATION..sp_Get_Recievable_NWXPatient"), QStringLiteral("IDNum"), 20},
        {QStringLiteral("STATION..sp_Get_NWX_PatientList"), QStringLiteral("LastName"), 50},
        {QStringLiteral("STATION..sp_Get_NWX_PatientList"), QStringLiteral("HospNum"), 20},
        {QStringLiteral("STATION..sp_Get_NWX_PatientList"), QStringLiteral("IDNum"), 20},
        {QStringLiteral("STATION..spNurse_SearchNurseUsers"), QStringLiteral("Text"), 100},
        // The assessments and their revocation.
        {QStringLiteral("STATION..sp_NWX_AssessmentEntry"), QStringLiteral("PatientName"), 100},
        {QStringLiteral("STATION..sp_NWX_AssessmentEntry"), QStringLiteral("RequestDocID"), 20},
        {QStringLiteral("STATION..sp_NWX_AssessmentEntry"), QStringLiteral("RequestDocName"), 100},
        {QStringLiteral("STATION..sp_NWX_AssessmentEntry"), QStringLiteral("Remarks"), 1000},
        {QStringLiteral("STATION..sp_Nurse_Revoke_Assessment"), QStringLiteral("Reason"), 500},
        // A cancellation's or bypass's reason.
        {QStringLiteral("STATION..Nurse_UpdateCharging"), QStringLiteral("Remarks"), 200},
        {QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"), QStringLiteral("Remarks"), 200},
        {QStringLiteral("STATION..sp_Nurse_Revoke_Request"), QStringLiteral("Remarks"), 200},
        // An oxygen tank's number, typed in the readings.
        {QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"), QStringLiteral("TankNum"), 20},
        // The chart's dialogs.
        {QStringLiteral("STATION..sp_Nurse_Change_Maintained_Room"), QStringLiteral("RoomID"), 20},
        {QStringLiteral("STATION..Nurse_UpdatePatientHistory"), QStringLiteral("ADMDiagnosis"), 1000},
        {QStringLiteral("STATION..Nurse_UpdatePatientHistory"), QStringLiteral("ChiefComplaint"), 1000},
        {QStringLiteral("STATION..sp_Nurse_Save_Patient_HTWT"), QStringLiteral("Height"), 10},
        {QStringLiteral("STATION..sp_Nurse_Save_Patient_HTWT"), QStringLiteral("Weight"), 10},
        // The stay's doctors, a code in each slot.
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr0"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr1"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr2"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr3"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr4"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr5"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr6"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr7"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr8"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr9"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr10"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr11"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr12"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr13"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr14"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr15"), 20},
        {QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), QStringLiteral("Dr16"), 20},
        // The chart's pages.
        {QStringLiteral("STATION..Nurse_SaveNursingNotes"), QStringLiteral("Notes"), 4000},
        {QStringLiteral("STATION..sp_Nurse_Update_NurseNotes_New"), QStringLiteral("Notes"), 4000},
        {QStringLiteral("STATION..Nurse_Save_Allergy"), QStringLiteral("Others"), 1000},
        {QStringLiteral("STATION..Nurse_Save_Profile"), QStringLiteral("BriefHistory"), 2000},
        {QStringLiteral("STATION..Nurse_Save_Profile"), QStringLiteral("PEskin"), 1000},
        {QStringLiteral("STATION..Nurse_Save_Profile"), QStringLiteral("PEheadneck"), 1000},
        {QStringLiteral("STATION..Nurse_Save_Profile"), QStringLiteral("PEthorax"), 1000},
        {QStringLiteral("STATION..Nurse_Save_Profile"), QStringLiteral("PEabdomen"), 1000},
        {QStringLiteral("STATION..Nurse_Save_Profile"), QStringLiteral("PEextremeties"), 1000},
        {QStringLiteral("STATION..Nurse_Save_Profile"), QStringLiteral("PElympnodes"), 1000},
        {QStringLiteral("STATION..Nurse_Save_Profile"), QStringLiteral("PEgenitalia"), 1000},
        {QStringLiteral("STATION..Nurse_Save_Profile"), QStringLiteral("PErectal"), 1000},
        {QStringLiteral("STATION..Nurse_Save_Profile"), QStringLiteral("PEneurological"), 1000},
        {QStringLiteral("STATION..Nurse_Save_Profile"), QStringLiteral("Others"), 1000},
        {QStringLiteral("STATION..Nurse_Save_Profile"), QStringLiteral("PEOthers"), 2000},
        {QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule"), QStringLiteral("Description"), 500},
        {QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule"), QStringLiteral("ProcedureID"), 20},
        {QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule"), QStringLiteral("SurgeonID"), 20},
        {QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule"), QStringLiteral("AnesthesiologistID"), 20},
        {QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule"), QStringLiteral("Remarks"), 500},
        // Medicines.
        {QStringLiteral("STATION..sp_Nurse_Save_Patient_AdministeredMedicines"), QStringLiteral("Remarks"), 200},
        // The ward's notices and orders of a stay's end.
        {QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"), QStringLiteral("Duration"), 50},
        {QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"), QStringLiteral("Diagnosis"), 1000},
        {QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"), QStringLiteral("Heparin"), 100},
        {QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"), QStringLiteral("Others"), 1000},
        {QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"), QStringLiteral("ProtamineSulfate"), 100},
        {QStringLiteral("STATION..Nurse_AppendDiet"), QStringLiteral("Remarks"), 250},
        {QStringLiteral("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet"),
         QStringLiteral("Instructions"), 4000},
        {QStringLiteral("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet"),
         QStringLiteral("Medications"), 4000},
        {QStringLiteral("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet"), QStringLiteral("CheckUpTo"),
         200},
        {QStringLiteral("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet"),
         QStringLiteral("CheckUpInOn"), 200},
    };
    // The reference stays good until the program ends, so callers may keep it and point into its
    // rows.
    return table;
}

int parameterLength(QStringView procedure, QStringView parameter)
{
    // The caller's key is worked out once, before the loop, while each row's is worked out as it
    // is passed.
    const QString key = procedureKey(procedure);
    // Both names must match, since one parameter name has different lengths in different
    // procedures: "Remarks" is 200 for Nurse_UpdateCharging, 250 for Nurse_AppendDiet and 1000 for
    // sp_NWX_AssessmentEntry. The parameter is compared as given, so "lastname" finds "LastName"
    // but "@LastName" finds nothing and falls through to the exception.
    for (const ParameterLength &row : parameterLengths())
        if (procedureKey(row.procedure) == key && parameter.compare(row.parameter, Qt::CaseInsensitive) == 0)
            return row.length;
    // Returning 0 or some large number here would let a box cut everything or nothing without
    // anyone noticing, so a misspelt name stops the caller instead. Both names go into one arg
    // call, which fills the two places in a single pass, so a percent sign inside a name is not
    // taken for a place to fill. The message shows the names as the caller spelt them, not the
    // upper-cased key.
    throw std::logic_error(QStringLiteral("No declared length of @%1 of %2 is known to the program.")
                               .arg(parameter.toString(), procedure.toString())
                               .toStdString());
}

// An empty text fits any row of the table, yet the pair is still looked up, so an unknown
// procedure or parameter throws whatever the text is.
bool fitsParameter(const QString &text, QStringView procedure, QStringView parameter)
{
    // A text exactly as long as the declaration fits. Characters are counted rather than UTF-16
    // units: for "TankNum", declared as 20, nineteen letters and one emoji have a size() of 21 but
    // count as 20, and so fit.
    return ProcedureCatalog::charCount(text) <= parameterLength(procedure, parameter);
}

} // namespace db
