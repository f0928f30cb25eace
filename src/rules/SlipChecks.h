#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>

class QLabel;

namespace db {
class Connection;
}

// Small shared checks: charge-slip numbers, whole-number quantities and the
// versions of stored procedures.

// Whether a charge-slip or reference number (trimmed) is already used
// anywhere in billing or inventory: an in-patient bill line, an out-patient
// charge (as its reference or its charge slip), a stock-card line, and,
// while the fifteen-character slip format is on, a cash assessment. Runs on
// the connection given, so that it sees what the caller's transaction sees;
// errors reach the caller.
bool IsReferenceNumberUsed(db::Connection &conn, const QString &referenceNumber);
// The same on the shared connection.
bool IsReferenceNumberUsed(const QString &referenceNumber);

namespace rules {

// Draws the next number of the ward's series (table and column of
// STATION..tbNWXChargeSlip) and moves on while the number, in the text form
// the caller gives it, is already used. The draws and the checks are one
// transaction (joining the caller's when there is one), so that two desktops
// never hand out the same number and a failed draw leaves the counter as it
// was. Answers the number as formatted.
QString DrawUnusedNumber(db::Connection &conn, const QString &table, const QString &column,
                         const std::function<QString(std::int64_t)> &format);

} // namespace rules

// Shows the counter row's current charge-slip number in the main window's
// (hidden) label lblChageSLip(1), or nowhere while no main window is open;
// with no row the label keeps its text. Errors reach the caller.
void ShowChargeSlipNumber();
void ShowChargeSlipNumber(QLabel &label);

// Whether every character is one of the digits 0 to 9 (other digit forms do
// not count). The empty text answers True.
bool IsAllDigits(const QString &text);

// The number of parameters of a stored procedure in a database of the
// hospital, so that a caller can send the argument list that the hospital's
// version of the procedure takes. 0 for a procedure the database does not
// have; the common error box and 0 when the count cannot be taken (a
// database that does not exist, a name that is not one). The connection's
// current database is never switched.
qint16 CountProcedureParameters(db::Connection &conn, const QString &databaseName, const QString &procedureName);
// The same on the shared connection.
qint16 CountProcedureParameters(const QString &databaseName, const QString &procedureName);
