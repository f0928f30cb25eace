#pragma once

#include "charges/ChargeLines.h"
#include "returns/ReturnPosting.h"

#include <QDateTime>

namespace testsupport {

// Posts the return of part of a line of six posted on the slip (or, with
// sendOnly, asks the pharmacy for it), signed by SNURSE for an unused item.
inline void returnOfLine(db::Connection &conn, const charges::ChargeContext &ctx, const QString &slip,
                         const QString &code, const QString &name, db::Decimal unitPrice, int quantity, bool supply,
                         bool sendOnly, const QDateTime &when)
{
    returns::ReturnContext rc;
    rc.admissionId = ctx.admissionId();
    rc.hospitalNumber = ctx.hospitalNumber();
    rc.room = ctx.roomId();
    rc.csrMode = supply;
    returns::postReturns(conn, rc,
                         {returns::ReturnLine{slip, code, name, db::Decimal(6), db::Decimal(quantity),
                                              unitPrice * db::Decimal(quantity)}},
                         returns::ReturnSigning{"SNURSE", "SNURSE", "", "UNUSED", sendOnly}, when);
}

} // namespace testsupport
