#pragma once

#include "support/ForwardingConnection.h"

#include <QList>
#include <memory>

namespace testsupport {

// The charge slips' print procedures as the hospital's server has them. Its
// STATION..sp_NWX_SaveChargePrint takes the five values of a line, no slip
// number, and its print table holds the one slip being printed:
// STATION..sp_NWX_ReprintChargeSlip refills it for a slip, emptying it and
// then writing that slip's lines. The demo file's procedures keep every
// slip's lines apart instead (the print takes the slip number as a sixth
// value, the reprint replaces that slip's lines only).
namespace fiveValuePrint {

// The print procedure's parameters on the hospital's server.
inline constexpr int kParameters = 5;

bool isPrint(const QString &name);

// A call of `name` run on the demo file as the hospital's server runs it:
// the reprint empties the print table before the demo's reprint writes the
// slip's lines. Answers what the demo's procedure answers.
db::Recordset call(db::Connection &demo, const QString &name, const db::Params &args);

} // namespace fiveValuePrint

// The hospital's server as far as the charge slips' print procedures go
// (fiveValuePrint); the values each print call was given are counted.
class FiveValuePrintConnection : public ForwardingConnection {
public:
    using ForwardingConnection::ForwardingConnection;

    // The same over a connection it owns: the session's connection of a
    // test that signs in on that server.
    static std::unique_ptr<db::Connection> owning(std::unique_ptr<db::Connection> inner);

    QList<int> printCalls;  // the number of values of each print call

    db::Recordset callProcedure(const QString &name, const db::Params &args) override;
    int procedureParameterCount(const QString &name) override;
};

} // namespace testsupport
