#pragma once

#include "shell/Settings.h"
#include "supplies/RequestEntry.h"

#include <QDateTime>
#include <QStringList>

namespace db {
class Connection;
}

namespace supplies {

// What one request save sends besides the lines.
struct RequestSaveInput {
    QString hospitalNumber;   // txtPno
    QString admissionId;      // txtId
    QString patientName;      // txtPatient, named by a refusal
    QString patientType = QStringLiteral("I");
    QString doctorCode, doctorName;
    QString userId;
    QString stationCode;
    QDateTime serverNow;
    // The supervisor who let this window past the cash-basis condition and
    // that sign-in's remark; empty when the window was opened ordinarily.
    QString bypassSupervisor;
    QString bypassRemarks;
    // No request is sent once the final discharge order is on record (the
    // setting the window checked before its doctor and sign-in boxes).
    bool noRequestingAfterFinalNotice = false;
    // The unused-medicine clearance (ValidateUnusedMedClearance): a medicine
    // with an unused quantity is not requested again. As the ward's setting
    // stands unless the window says otherwise.
    bool unusedMedClearance = gValidateUnusedMedClearance;
};

// Writes every complete line of the grid into the nurses' log book as one
// pending request, in one transaction under the admission's hold: all lines
// or none. The request's conditions (rules::requestGates, for the policy's
// revenue), which the window asked before its doctor and sign-in boxes and
// of each line as it was typed, are asked again there first, of every line
// too: rules::SaveRefused. Answers each saved line's request number.
QStringList saveRequests(db::Connection &conn, const RequestPolicy &policy, const RequestSaveInput &in,
                         const ui::CellTable &lines, const std::function<bool(int row)> &complete);

// The 13 values of the request form of a save just made.
QVariantList requestFormParameters(const QString &copyLabel, const QString &patientName, const QString &hospitalNumber,
                                   const QString &age, const QString &sex, const QString &account, const QString &room,
                                   const QString &userName, const QString &revenue, const QString &admissionId,
                                   const QString &userId, bool reprint, const QString &transactionKey);

} // namespace supplies
