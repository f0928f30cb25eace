#pragma once

#include <QString>

class QProgressBar;

namespace db {
class Connection;
}

// The receivable context: the patient the receivable search picked and the
// values of the charge slip that come from that patient. The receivable
// window empties them when it opens and after each posting.
inline QString gRecvHospitalNumber;
inline QString gRecvAdmissionId;
inline QString gRecvAccountCompany;
inline QString gRecvMembership;
inline QString gRecvAdmissionType;

namespace receivables {

// Empties the five receivable-context values.
void clearRecvContext();

// A progress bar from 0 to last - first + 1; a last of 0 leaves it alone.
void SetProgressRange(QProgressBar &bar, int first, int last);

// Whether late charges may still be posted to the admission: billing's
// mark of the account; no row or a Null mark counts as invoiced.
bool CanUpdateReceivable(const QString &admissionId);
// The same read on `conn` (a posting asks again inside its transaction).
bool CanUpdateReceivable(db::Connection &conn, const QString &admissionId);

// The refusal of an account that billing has invoiced.
QString invoicedAccountMessage();

} // namespace receivables
