/*
 * Answers whether an employee holds a right and stores an edited rights text. Each test reads the
 * employee's row through the session's connection and leaves the matching to rightsTextHolds, so a
 * changed row counts from the next test on. The print guards ask that same test for the signed-in
 * user. Saving goes through db::writeBackIfUnchanged, which is given the hold, the text the editor
 * started from, a fresh read and the write.
 */
#include "shell/UserRights.h"

#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/ui/MessageBox.h"
#include "shell/Session.h"

namespace shell {

bool rightsTextHolds(const QString &rightsText, const QString &rightNumber)
{
    if (rightsText.size() <= 1)
        return false;
    // The text "0|5|12" splits into 0, 5 and 12: right 12 is held, while 1 is not, because whole
    // elements are compared, and 0 is not, because the loop starts at index 1.
    const QStringList elements = rightsText.split(QLatin1Char('|'));
    const QString wanted = rightNumber.trimmed();
    // The element in front of the first bar is never a right.
    for (int i = 1; i < elements.size(); ++i)
        if (elements[i].trimmed() == wanted)
            return true;
    return false;
}

QString storedRightsText(db::Connection &conn, const QString &employeeId)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employeeId.trimmed()});
    return rs.eof() ? QString() : rs.text(QStringLiteral("EmployeeRights"));
}

db::Hold employeeRightsHold(const QString &employeeId)
{
    return db::Hold::employeeRights(employeeId);
}

std::optional<QString> saveRightsIfUnchanged(db::Connection &conn, const QString &employeeId, const QString &asRead,
                                             const QString &rightsText, const QString &administrator)
{
    const QString employee = employeeId.trimmed();
    const auto rightsRecord = [](const QString &rights) {
        db::LoadedRecord record;
        record.set(QStringLiteral("EmployeeRights"), rights);
        return record;
    };
    QString now;
    const auto changed = db::writeBackIfUnchanged(
        conn, employeeRightsHold(employee), rightsRecord(asRead),
        [&](db::Connection &c) {
            // The text read for the comparison is kept, so a refused save can answer it without a
            // second query.
            now = storedRightsText(c, employee);
            return rightsRecord(now);
        },
        [&] {
            conn.callProcedure(QStringLiteral("STATION..spNurse_SaveUserRights"), {employee, rightsText, administrator});
        });
    // A filled result means nothing was saved; std::nullopt means the procedure ran.
    if (changed)
        return now;
    return std::nullopt;
}

PrintRight resultPrintRight()
{
    return {QString::fromLatin1(rights::PrintResults), QStringLiteral("Sorry, you don't have access right to Print Results.")};
}

bool printOffered(const PrintRight &guard)
{
    if (!guard.guards())
        return true;
    try {
        return CheckUserRight(guard.right);
    } catch (const std::exception &) {
        return false;
    }
}

bool printAllowed(const PrintRight &guard)
{
    // An unguarded print is allowed here without asking the database.
    if (!guard.guards() || CheckUserRight(guard.right))
        return true;
    ::ui::msgBox(guard.refusal, ::ui::Buttons::Ok, ::ui::Icon::Information, QStringLiteral("Notification"));
    return false;
}

} // namespace shell

bool CheckUserRight(const char *rightNumber, const QString &employeeId)
{
    return CheckUserRight(QString::fromLatin1(rightNumber), employeeId);
}

bool CheckUserRight(const QString &rightNumber, const QString &employeeId)
{
    QString id = employeeId.trimmed();
    if (id.isEmpty())
        id = shell::employeeCode().trimmed();
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {id});
    if (rs.eof())
        return false;
    return shell::rightsTextHolds(rs.text(QStringLiteral("EmployeeRights")), rightNumber);
}
