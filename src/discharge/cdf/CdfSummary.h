#pragma once

#include "patients/ChartTargets.h"
#include "platform/db/Decimal.h"

#include <QString>

namespace db {
class Connection;
}

// The CDF figures of kidney patients: billing's transactions of the stay,
// sorted into revenue groups, give the hospital bill; billing's CDF rows of
// the patient give the total CDF; the CP credits and billing's utilized CDF
// give the utilized CDF.

// The text in capitals without leading and trailing blanks.
QString TrimUpper(const QString &text);

namespace discharge {

// One transaction row as billing's kidney procedures list it.
struct CdfTransaction {
    QString RevenueID;
    db::Decimal Amount;
    QString ItemID;
    QString DrCr;
    QString LGRP;
    QString LocationID;
    qint64 hemorequest = 0;
};

// The revenue group a transaction counts in ("X1" ... "Y6", "MD", "OTHER"
// the other charges; "Z1" ... "Z8", "CP" the credits), or empty when it
// counts nowhere (an "SS" row of an unknown item).
QString cdfGroupOf(const CdfTransaction &row);
// Whether a group is on the credit side.
bool isCreditGroup(const QString &group);

// Billing's transaction call of a stay: the consolidated one for a stay
// whose trimmed number ends in an upper-case "B". The number is passed as
// given.
struct KidneyCall {
    QString procedure;
    QString first;
    QString second;
};
KidneyCall kidneyCallFor(const QString &admissionId);

} // namespace discharge

// Computes the five figures for a stay and a patient (hospital number).
// hasBalance: the patient has CDF rows and the balance is not 0. Database
// errors pass to the caller.
patients::CdfSummary ComputeCdfSummary(db::Connection &conn, const QString &admissionId, const QString &hospitalNumber);
