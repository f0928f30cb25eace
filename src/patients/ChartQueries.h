#pragma once

#include "patients/PatientContext.h"
#include "platform/db/Param.h"

#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Connection;
}
namespace components {
class PatientSearch;
}

// What the chart reads from the hospital database, apart from the window:
// each function runs its statements on the connection given and answers
// plain values; database errors reach the caller unless said otherwise.

namespace patients {

// Everything the chart's header shows of one admission (or visit).
struct ChartHeaderData {
    // False when the patient component does not know the admission: the
    // header is then shown blank and the chart acts on nobody.
    bool found = false;
    // The chart's own patient, with the admission record, the membership
    // and the admission type.
    ChartPatientContext patient;
    QString sex;
    QString civilStatus;
    QString birthDate;           // mm/dd/yyyy, empty when not recorded
    QString age;
    QString admittingDiagnosis;
    QString chiefComplaint;
    QString impression;
    QString height;
    QString weight;
    QString room;
    QString dateAdmitted;        // mm/dd/yyyy hh:mm:ss AM, empty when not recorded
    QString dateDischarged;
    QString mannerOfAdmission;
    QString admittingDoctor;     // txtDoctor1
    QString attendingDoctor1;    // txtDoctor2
    QString attendingDoctor2;    // txtDoctor3
    QString bloodType;           // empty when the patient master is not found
    QString account;             // accountText
    QString diet;
    QString philhealth;          // the text after "PHIC TYPE "
};

// Loads the header of an admission: the patient component's record of the
// stay and of the patient, the account text, the diet, the membership and
// the PhilHealth status. `hmoRate` is the ward's HMO-rate switch: when on,
// an HMO member's room class is "H". A null component finds nobody.
ChartHeaderData loadChartHeader(db::Connection &conn, components::PatientSearch *patients, const QString &admissionId,
                                const QString &hospitalNumber, bool hmoRate);

// The admission's history as the header shows it, read by the header's own
// reading of the stay (the patient component's: the admission's history,
// else the visit's) on the connection given; each text is empty when
// nothing is recorded. A window that writes back a header box compares what
// is stored now, read by this under its hold, with what the header showed.
struct ShownHistory {
    QString admittingDiagnosis;
    QString chiefComplaint;
    QString height;
    QString weight;
};
ShownHistory readShownHistory(db::Connection &conn, const QString &admissionId);

// The diet of the admission's ward record; empty when none.
QString dietOf(db::Connection &conn, const QString &admissionId);

// The membership and admission type of the stay, and its PhilHealth status
// as the header shows it.
struct MembershipStatus {
    QString membership;     // empty when the stay has no row
    QString admissionType;
    QString philhealth;
};
MembershipStatus loadMembershipStatus(db::Connection &conn, const QString &admissionId, const QString &hospitalNumber);

// The PhilHealth status shown after "PHIC TYPE ": " NON-PHIC", " WITH-PHIC"
// or " " and the membership. `master2` is the patient's tbMaster2 value for
// a visit (Null or '0' = not a member; no row = unknown).
QString philhealthStatus(const QString &admissionId, const QString &membership, bool hasMaster2Row,
                         const QString &master2);

// The account text of the header: "PERSONAL" or the company of the first
// account, then "/PERSONAL" or "/" and the company of the second one when
// there is one. The text is a courtesy of the header: a database error ends
// the reading and what was found stands.
QString accountText(db::Connection &conn, const QString &admissionId);

// The history table that keeps the stay's precautions, read and written:
// a visit's (the one rule, judged on the number as it is given: one followed
// by blanks is read as an admission's) or an admission's.
QString precautionsHistoryOf(const QString &admissionId);

// The precautions written for the stay (in precautionsHistoryOf); empty when
// none.
QString precautionsOf(db::Connection &conn, const QString &admissionId);

// Whether the stay has remote-control charges not yet credited.
bool hasRemoteControlCharges(db::Connection &conn, const QString &admissionId);

// The departments (revenue code, name) a listing procedure answers.
QList<QPair<QString, QString>> departmentsFrom(db::Connection &conn, const QString &procedure, const db::Params &args);

} // namespace patients
