#include "shell/SignInCheck.h"

#include "platform/db/Connection.h"
#include "shell/Session.h"
#include "shell/clsCurrentuser.h"
#include "shell/modEncryption.h"

namespace shell {

QString CheckedUser::fullName() const
{
    return lastName + QStringLiteral(", ") + firstName + QLatin1Char(' ') + middleName;
}

std::optional<CheckedUser> checkUserDepartmentAccess(db::Connection &conn, const QString &userId,
                                                     const QString &password, const QString &station)
{
    QString scrambled;
    if (gSession) {
        scrambled = gSession->scramble(password.trimmed());
    } else {
        scrambled = modEncryption::ScramblePassword(QStringLiteral("E"), QString::fromLatin1(modEncryption::kDefaultKey),
                                                    password.trimmed());
    }
    db::Recordset rs = conn.callProcedure(QStringLiteral("Station..sp_Check_User_Department_Access"),
                                          {userId.trimmed(), scrambled.trimmed(), station.trimmed()});
    if (rs.eof())
        return std::nullopt;
    CheckedUser u;
    u.lastName = rs.hasColumn(QStringLiteral("Lastname")) ? rs.text(QStringLiteral("Lastname")) : QString();
    u.firstName = rs.hasColumn(QStringLiteral("FirstName")) ? rs.text(QStringLiteral("FirstName")) : QString();
    u.middleName = rs.hasColumn(QStringLiteral("MiddleName")) ? rs.text(QStringLiteral("MiddleName")) : QString();
    u.station = rs.hasColumn(QStringLiteral("Station")) ? rs.text(QStringLiteral("Station")) : QString();
    return u;
}

} // namespace shell
