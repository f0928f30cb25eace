#include "native/NativeProcedures.h"

#include "platform/db/DemoConnection.h"

#include <sqlite3.h>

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

// Station..SaveAcknowledgement: the ward claims a new admission. Only an
// admission nobody acknowledged yet is claimed, so that two desktops
// acknowledging the same patient at once cannot both go on to charge the
// emergency-room fee: the answer's one row says whether this call claimed it
// (Claimed 1) or found it already acknowledged (Claimed 0).
void registerSaveAcknowledgement(db::ProcedureCatalog &catalog)
{
    db::EmulatedProcedure p;
    p.fullName = QStringLiteral("STATION..SaveAcknowledgement");
    p.parameters << textParameter("IDNum") << textParameter("UserID");
    p.native = [](db::DemoConnection &conn, const QList<QVariant> &args) {
        conn.runNative(QStringLiteral("UPDATE PATIENT_DATA__tbPatient SET StationAcknowledged = ns_getdate(), "
                                      "AcknowledgedBy = ? WHERE IDNum = ? AND StationAcknowledged IS NULL"),
                       {args[1], args[0]});
        const int claimed = sqlite3_changes(conn.handle());
        db::Recordset answer(QStringList{QStringLiteral("Claimed")});
        answer.appendRow({QVariant(claimed > 0 ? 1 : 0)});
        return answer;
    };
    catalog.add(std::move(p));
}

} // namespace hospitaldb
