#include "support/SilentProceduresConnection.h"

namespace testsupport {

namespace {

QString key(const QString &name)
{
    return db::QualifiedName::parse(name).canonical().toUpper();
}

} // namespace

const QSet<QString> &proceduresThatAnswerNothing()
{
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char *name : {
                 "STATION..AddAdditionalERFee",
                 "STATION..SaveAcknowledgement",
                 "BILLING..sp_BILLING_Consolidate",
                 "STATION..sp_NWX_SaveChargePrint",
                 "STATION..sp_Nurse_Change_Maintained_Room",
                 "STATION..sp_Nurse_Update_Maintained_Room",
             })
            s.insert(key(QString::fromLatin1(name)));
        return s;
    }();
    return names;
}

SilentProceduresConnection::SilentProceduresConnection(db::Connection &inner, QSet<QString> silent)
    : ForwardingConnection(inner)
{
    for (const QString &name : silent)
        m_silent.insert(key(name));
}

db::Recordset SilentProceduresConnection::callProcedure(const QString &name, const db::Params &args)
{
    db::Recordset answer = inner().callProcedure(name, args);
    if (!m_silent.contains(key(name)))
        return answer;
    silenced << name;
    return db::Recordset();
}

} // namespace testsupport
