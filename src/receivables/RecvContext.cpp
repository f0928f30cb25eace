/*
 * Empties the shared gRecv values between patients, and leaves both the question whether an
 * admission still takes late charges and the refusal text to rules.
 */
#include "receivables/RecvContext.h"

#include "platform/db/Connection.h"
#include "rules/SaveGates.h"
#include "shell/Session.h"

#include <QProgressBar>

namespace receivables {

void clearRecvContext()
{
    gRecvHospitalNumber.clear();
    gRecvAdmissionId.clear();
    gRecvAccountCompany.clear();
    gRecvMembership.clear();
    gRecvAdmissionType.clear();
}

// Both ends count as steps: a run from 3 to 10 gives a maximum of 8.
void SetProgressRange(QProgressBar &bar, int first, int last)
{
    if (last == 0)
        return;
    bar.setMinimum(0);
    bar.setMaximum(last - first + 1);
}

bool CanUpdateReceivable(const QString &admissionId)
{
    return CanUpdateReceivable(shell::connection(), admissionId);
}

bool CanUpdateReceivable(db::Connection &conn, const QString &admissionId)
{
    return rules::takesLateCharges(conn, admissionId);
}

QString invoicedAccountMessage()
{
    return rules::invoicedAccountRefusal().text;
}

} // namespace receivables
