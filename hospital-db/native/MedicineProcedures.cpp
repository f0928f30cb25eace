#include "native/MedicineProcedures.h"

#include "native/NativeProcedures.h"
#include "platform/db/DbError.h"
#include "platform/db/DemoConnection.h"

namespace hospitaldb {

namespace {

MedicineRules &rules()
{
    static MedicineRules r;
    return r;
}

const MedicineRules &registeredRules(const QString &procedure)
{
    const MedicineRules &r = rules();
    if (!r.patientMedicines || !r.leftToGive)
        throw db::DbError(QStringLiteral("%1 needs the program's rule of what is left of a medicine, "
                                         "which this program does not hold.")
                              .arg(procedure));
    return r;
}

db::ProcedureParameter textParameter(const char *name, int maxLength)
{
    db::ProcedureParameter p;
    p.name = QString::fromLatin1(name);
    p.type = QStringLiteral("varchar");
    p.maxLength = maxLength;
    return p;
}

} // namespace

void setMedicineRules(const MedicineRules &r)
{
    rules() = r;
}

// STATION..sp_Nurse_GetPatientMedicines: the admission's medicine lines
// (STATION..tbNursePatientMedicines) as Entry for Administered Medicines
// lists them, one row a line, each with what the patient had of its issue
// after what came back, the doses given, what the patient brought, the
// doctor's order date and what is kept unused or going home. It writes
// nothing and lists the lines table as it is: an issue whose line is not
// written yet is not listed (the window runs
// sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines first).
void registerGetPatientMedicines(db::ProcedureCatalog &catalog)
{
    db::EmulatedProcedure p;
    p.fullName = QStringLiteral("STATION..sp_Nurse_GetPatientMedicines");
    p.parameters << textParameter("IDNum", 20);
    p.native = [](db::DemoConnection &conn, const QList<QVariant> &args) {
        return registeredRules(QStringLiteral("sp_Nurse_GetPatientMedicines")).patientMedicines(conn, args[0].toString());
    };
    catalog.add(std::move(p));
}

// STATION..Check_NotAdministeredMeds: what is left to give of a medicine
// on the admission's medicine lines (column Unused), as the dose save
// allows it; an issue whose line is not written yet is not counted.
// Mode 2 is the request entry's clearance; every mode answers the same.
void registerCheckNotAdministeredMeds(db::ProcedureCatalog &catalog)
{
    db::EmulatedProcedure p;
    p.fullName = QStringLiteral("STATION..Check_NotAdministeredMeds");
    p.parameters << textParameter("IDNum", 20) << textParameter("ItemID", 20) << textParameter("Mode", 2);
    p.native = [](db::DemoConnection &conn, const QList<QVariant> &args) {
        const db::Decimal left = registeredRules(QStringLiteral("Check_NotAdministeredMeds"))
                                     .leftToGive(conn, args[0].toString(), args[1].toString());
        db::Recordset answer(QStringList{QStringLiteral("Unused")});
        answer.appendRow({QVariant(left.toDouble())});
        return answer;
    };
    catalog.add(std::move(p));
}

} // namespace hospitaldb
