#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

#include "shell/clsCurrentuser.h"

// What start-up leaves for the whole run, and the mailboxes by which the
// sign-in dialogs answer the window that opened them.

// The current-user component ("Kelvor_User.clsCurrentuser"): the signed-in
// employee and the program's one database connection.
inline std::unique_ptr<clsCurrentuser> gSession;

inline QString gStationCode;          // "NWX", or "QOVA" at site ZAQ
inline QString gStationName;          // "Nexwald Ward", or "Tarvish Ward"
inline bool gCanPrintReport = true;   // whether the report viewer offers printing
inline bool gIsSessionStarted = false;
inline bool gIsAssistantLoaded = false;

// The database server's time as last read by GetServerDateTime.
inline QDateTime gServerNow;

// frmMessage's answer.
inline bool gIsMessageConfirmed = false;

// The per-transaction sign-in (frmTransaction_UserValidation): an empty id
// means cancelled or refused.
inline QString gValidatedUserId;
inline QString gValidatedUserName;
inline QString gValidationRemarks;
// The supervisor sign-in (frmSupervisorAccessCode): empty when refused.
inline QString gSupervisorId;

// The employee picker (frmUser): empty when nothing was chosen.
inline QString gPickedEmployeeCode;
inline QString gPickedEmployeeName;

namespace shell {

// The shared connection of the signed-in session. Throws db::DbError when
// nobody is signed in.
db::Connection &connection();

// The signed-in employee's code (empty before sign-in).
QString employeeCode();

// Puts every value of this header back as the program starts: nobody signed
// in (the session and its connection are released), no station, every
// sign-in mailbox empty, printing allowed.
void resetSession();
// Empties the mailboxes of the transaction and supervisor sign-ins only, as
// when another user signs in.
void clearSignInMailboxes();

} // namespace shell
