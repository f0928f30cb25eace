#include "receivables/RecvContext.h"

#include "platform/db/Connection.h"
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
    const db::Recordset rs = conn.callProcedure(
        QStringLiteral("PATIENT_DATA..sp_Check_Patient_For_ReceivableUpdate"), {admissionId.trimmed()});
    if (rs.eof())
        return false;
    if (rs.isNull(0))
        return false;
    return rs.boolean(0);
}

QString invoicedAccountMessage()
{
    return QStringLiteral("Record indicates that the Patient's Account was already been invoiced ! ")
           + QStringLiteral("\r\n") + QStringLiteral(" Please contact Accounts Receivable Section.");
}

} // namespace receivables
