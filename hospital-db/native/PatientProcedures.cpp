#include "native/NativeProcedures.h"

#include "platform/db/DemoConnection.h"

namespace hospitaldb {

namespace {

db::ProcedureParameter textParameter(const char *name)
{
    db::ProcedureParameter p;
    p.name = QString::fromLatin1(name);
    p.type = QStringLiteral("varchar");
    return p;
}

} // namespace

// Station..SaveAcknowledgement: the ward acknowledges a new admission, which
// then leaves the station's list of new patients; an admission already
// acknowledged keeps its first acknowledgement. Like the hospital's, it
// answers nothing.
void registerSaveAcknowledgement(db::ProcedureCatalog &catalog)
{
    db::EmulatedProcedure p;
    p.fullName = QStringLiteral("STATION..SaveAcknowledgement");
    p.parameters << textParameter("IDNum") << textParameter("UserID");
    p.native = [](db::DemoConnection &conn, const QList<QVariant> &args) {
        conn.runNative(QStringLiteral("UPDATE PATIENT_DATA__tbPatient SET StationAcknowledged = ns_getdate(), "
                                      "AcknowledgedBy = ? WHERE IDNum = ? AND StationAcknowledged IS NULL"),
                       {args[1], args[0]});
        return db::Recordset();
    };
    catalog.add(std::move(p));
}

} // namespace hospitaldb
