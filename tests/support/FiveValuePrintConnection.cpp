/*
 * Runs procedure calls on a demo database while making the charge slip print act as on a server
 * that takes five values. The rules sit in free functions that another wrapper can share, and the
 * connection class adds a record of how many values each print call brought. Names are parsed
 * before they are compared, and case is ignored.
 */
#include "support/FiveValuePrintConnection.h"

namespace testsupport {

namespace fiveValuePrint {

namespace {

bool isNamed(const QString &name, QLatin1String procedure)
{
    return db::QualifiedName::parse(name).canonical().compare(procedure, Qt::CaseInsensitive) == 0;
}

} // namespace

bool isPrint(const QString &name)
{
    return isNamed(name, QLatin1String("STATION..sp_NWX_SaveChargePrint"));
}

db::Recordset call(db::Connection &demo, const QString &name, const db::Params &args)
{
    // The delete has to come first: after the call it would remove the lines the reprint had just
    // written.
    if (isNamed(name, QLatin1String("STATION..sp_NWX_ReprintChargeSlip")))
        demo.execute(QStringLiteral("DELETE FROM STATION..tbNWXChargePrint"));
    return demo.callProcedure(name, args);
}

} // namespace fiveValuePrint

namespace {

class OwningFiveValuePrintConnection : public FiveValuePrintConnection {
public:
    explicit OwningFiveValuePrintConnection(std::unique_ptr<db::Connection> inner)
        : FiveValuePrintConnection(*inner), m_owned(std::move(inner))
    {
    }

private:
    std::unique_ptr<db::Connection> m_owned;
};

} // namespace

std::unique_ptr<db::Connection> FiveValuePrintConnection::owning(std::unique_ptr<db::Connection> inner)
{
    return std::make_unique<OwningFiveValuePrintConnection>(std::move(inner));
}

db::Recordset FiveValuePrintConnection::callProcedure(const QString &name, const db::Params &args)
{
    // Noted before the call runs, so a print call that throws is counted too.
    if (fiveValuePrint::isPrint(name))
        printCalls << int(args.size());
    return fiveValuePrint::call(inner(), name, args);
}

int FiveValuePrintConnection::procedureParameterCount(const QString &name)
{
    return fiveValuePrint::isPrint(name) ? fiveValuePrint::kParameters
                                         : ForwardingConnection::procedureParameterCount(name);
}

} // namespace testsupport
