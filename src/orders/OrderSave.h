#pragma once

#include "orders/OrderRow.h"
#include "platform/db/Recordset.h"
#include "rules/SaveGates.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace db {
class Connection;
}

namespace orders {

// The mailboxes of the laboratory request of the last save: the request
// number the laboratory lookup answered, and the laboratory's reference
// number that the request form prints. Each save clears both first.
inline QString gLabStatRequestKey;
inline QString gLabRequestReferenceNo;

// Empties both, as the program starts.
inline void resetSaveMailboxes()
{
    gLabStatRequestKey.clear();
    gLabRequestReferenceNo.clear();
}

// What one exam-order save sends besides the order lines.
struct OrderSaveInput {
    QString hospitalNumber;   // txtPno, as shown
    QString admissionId;      // txtId, as shown
    QString patientName;      // txtPatient, named by a refusal
    QString userId;           // who signed in for the save
    QString doctorCode;       // the requesting doctor
    QString doctorName;
    QString stationCode;
    QString transplantId;     // the patient's codes
    QString dialysisId;
    QDateTime serverNow;      // every line of one save carries this time
    bool lbDirect = false, xrDirect = false, usDirect = false, ctDirect = false, hsDirect = false;
    // No exam is requested once the final discharge order is on record
    // (the setting of the list the window checked before its sign-in).
    bool noRequestingAfterFinalNotice = false;
};

struct OrderSaveResult {
    bool hasLaboratoryLines = false;
    QStringList requestNumbers;  // one per line, in grid order
};

// A line of the order as the exam order's line rows ask about it
// (rules::examOrderGates): the exam of its section, its name, and what the
// window's repeat question stood on. `gridRow` is its row of the order grid.
rules::GateLine examGateLine(const OrderRow &row, int gridRow);

// A line of the order was entered for another admission than the one the
// save is for; the save wrote nothing.
class OrderOfAnotherAdmission : public std::runtime_error {
public:
    OrderOfAnotherAdmission() : std::runtime_error("order line of another admission") {}
};

// Writes the order in one transaction under the admission's hold. A line
// that carries another admission than the input's refuses the whole order
// first (OrderOfAnotherAdmission). The conditions of an exam order
// (rules::examOrderGates: the account open, when the setting forbids
// requesting after it no final discharge order, and per line no pending
// request of the exam and none processed today but the one the nurse chose
// to repeat) are asked again there first (rules::SaveRefused). Then per
// line its pending request (the log book), its staged laboratory line and,
// for a line ordered under a STAT bypass, the bypass note; then the direct
// charges of the laboratory (with its reference number) and of the x-ray,
// ultrasound, CT and heart-station lines, once per section. Any error rolls
// everything back and reaches the caller (db::DbError or
// rules::SaveRefused).
OrderSaveResult saveExamRequests(db::Connection &conn, const OrderSaveInput &input, const QList<OrderRow> &rows);

// Revokes a pending request of the admission under the admission's hold,
// its state read again there first (another desktop may have revoked it,
// or its section processed it, since the list was read). Answers the
// request's state (sp_Nurse_Check_Request) when it was revoked ("R") or
// processed ("X") already, or no state at all (an empty recordset) when the
// request can no longer be found, and nothing was written; none when it was
// revoked now.
std::optional<db::Recordset> revokeRequestIfPending(db::Connection &conn, const QString &admissionId,
                                                    const QString &requestNumber, const QString &userId,
                                                    const QString &remarks);

} // namespace orders
