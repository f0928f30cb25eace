#pragma once

#include "discharge/caserate/CaseRateOrder.h"
#include "discharge/order/DischargeNotice.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

// What the case-rate discharge order reads from and writes to the database:
// the doctors and their saved fees, the saved diagnoses and case-rate tags,
// the posted procedures and the billing checklist; the order's save, send
// and revoke. Everything runs on the connection it is given and only on
// it; a database error passes to the caller. Admission numbers are used as
// given (bound, never trimmed here).
namespace discharge {

// The fees saved with the order, one list per doctor grid; amounts as the
// grid shows them ("4,500", and 0 as "0"). Empty lists where a grid has no
// saved line.
struct SavedFees {
    QVector<DoctorFeeLine> caseRate1;
    QVector<DoctorFeeLine> caseRate2;
    QVector<DoctorFeeLine> others;
};
// No value when no fee at all was saved for the admission.
std::optional<SavedFees> loadSavedFees(db::Connection &conn, const QString &admissionId);

// A doctor of the admission offered for the fee grids.
struct AdmissionDoctor {
    bool caseRate1 = false; // the first attending doctor goes to case rate 1
    QString code;
    QString name;
};
// The admission's attending, admitting and referring doctors that are set,
// in the order the grids take them.
QVector<AdmissionDoctor> loadAdmissionDoctors(db::Connection &conn, const QString &admissionId);
// The doctors added to the admission later.
QVector<AdmissionDoctor> loadAdditionalDoctors(db::Connection &conn, const QString &admissionId);

// The procedures posted to the admission (code, description, RUV points,
// date, hospital fee, professional fee, case rate).
db::Recordset loadPostedProcedures(db::Connection &conn, const QString &admissionId);
// The diagnoses saved with the admission, the ICD code first.
db::Recordset loadFinalDiagnoses(db::Connection &conn, const QString &admissionId);
// The billing checklist of the admission with each item's state.
db::Recordset loadBillingChecklist(db::Connection &conn, const QString &admissionId);

// The case-rate tag saved for a diagnosis or a procedure of the order.
struct SavedCaseRate {
    CaseTag tag = CaseTag::None;
    QString rvs; // the procedure saved with the row, if any
};
std::optional<SavedCaseRate> loadSavedDiagnosisCaseRate(db::Connection &conn, const QString &admissionId,
                                                        const QString &icd);
std::optional<SavedCaseRate> loadSavedProcedureCaseRate(db::Connection &conn, const QString &admissionId,
                                                        const QString &rvs);

// Writes the order in one transaction when the notice is still the one the
// window opened with: the diagnoses and their tags (diagnosis layout), the
// doctors' fees (fee layout), the notice with status "S" (save) or "F"
// (send) and, on a send, the ticked checklist. `noticeDate` is asked for
// once the notice has been found unchanged. A send asks its list
// (rules::dischargeOrderGates) again there too, as the chart and the window
// asked it before the sign-in box: rules::SaveRefused. A failing write rolls
// all back.
WriteOutcome saveOrder(db::Connection &conn, const NoticeRecord &atOpening, const CaseRateOrderValue &order, bool send,
                       const QString &user, const std::function<QDateTime()> &noticeDate, bool autoOrderTime,
                       const SendGates &gates = {});

// Replaces the admission's checklist rows by the items marked done (a
// checklist the nurse may not tick is left alone). Only inside the write of
// the notice's compare (saveOrder's): refused elsewhere.
void saveBillingChecklist(db::Connection &conn, const CaseRateOrderValue &order, const QString &user);

// Revokes the order in one transaction when the notice is unchanged: the
// saved fees (fee layout), diagnoses and tags (diagnosis layout) go with it.
WriteOutcome revokeOrder(db::Connection &conn, const NoticeRecord &atOpening, const QString &admissionId, bool feeLayout,
                         bool diagnosisLayout, const QString &user, const QString &reason);

} // namespace discharge
