#include "native/NativeProcedures.h"

#include "platform/db/DemoConnection.h"

#include <QCryptographicHash>

namespace hospitaldb {

// Station..sp_Check_User_Department_Access: one row (the user's names and
// home station) when the user exists, is active, the scrambled password is
// the user's and the user may work at the station; otherwise no row.
// The comparison is of salted hashes, so the database never holds a
// password or its scrambled form.
void registerCheckUserDepartmentAccess(db::ProcedureCatalog &catalog)
{
    db::EmulatedProcedure p;
    p.fullName = QStringLiteral("STATION..sp_Check_User_Department_Access");
    for (const char *name : {"UserID", "Password", "StationID"}) {
        db::ProcedureParameter param;
        param.name = QString::fromLatin1(name);
        param.type = QStringLiteral("varchar");
        p.parameters << param;
    }
    p.native = [](db::DemoConnection &conn, const QList<QVariant> &args) {
        const QString station = args[2].toString().trimmed();
        const db::Recordset user = conn.runNative(
            QStringLiteral("SELECT LastName, FirstName, MiddleName, Station, Salt, PasswordHash, Stations "
                           "FROM BUILD_FILE__tbCoUsers WHERE EmployeeID = ? AND Status = 'A'"),
            {args[0]});
        db::Recordset answer(QStringList{QStringLiteral("Lastname"), QStringLiteral("FirstName"),
                                         QStringLiteral("MiddleName"), QStringLiteral("Station")});
        if (user.eof() || station.isEmpty())
            return answer;
        const QByteArray given = QCryptographicHash::hash(
                                     (user.text(QStringLiteral("Salt")) + args[1].toString()).toUtf8(),
                                     QCryptographicHash::Sha256)
                                     .toHex();
        const bool passwordOk = given == user.text(QStringLiteral("PasswordHash")).toLatin1().toLower();
        const bool stationOk = user.text(QStringLiteral("Stations"))
                                   .contains(QLatin1Char('|') + station + QLatin1Char('|'), Qt::CaseInsensitive);
        if (passwordOk && stationOk)
            answer.appendRow({user.value(QStringLiteral("LastName")), user.value(QStringLiteral("FirstName")),
                              user.value(QStringLiteral("MiddleName")), user.value(QStringLiteral("Station"))});
        return answer;
    };
    catalog.add(std::move(p));
}

} // namespace hospitaldb
