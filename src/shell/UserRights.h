#pragma once

#include <QString>
#include <optional>

namespace db {
class Connection;
struct Hold;
} // namespace db

// Whether an employee holds a right: its number appears among the elements
// after the first "|" of the employee's STATION..tbNurseUserRights row (both
// sides trimmed, compared exactly). An empty or blank employee id means the
// employee signed in to the program. Read afresh at every test. Database
// errors pass to the caller.
bool CheckUserRight(const QString &rightNumber, const QString &employeeId = QString());
// The same with one of the rights:: numbers below.
bool CheckUserRight(const char *rightNumber, const QString &employeeId = QString());

// The right numbers the program tests (the numbers are the hospital's; the
// captions come from STATION..tbNurseUserSettings). No code tests 7, 14, 15
// or 23 to 28.
namespace rights {
inline constexpr const char *RequestExams = "1";          // exams, pharmacy and central-supply requests
inline constexpr const char *CancelRequests = "2";        // revoking pending requests
inline constexpr const char *PostCharges = "3";
inline constexpr const char *Discharge = "4";             // also the discharge-ready alert and the assistant
inline constexpr const char *RoomTransfer = "5";
inline constexpr const char *DietAndDischargeOrder = "6"; // "Change Diet" and "Discharge Order"
inline constexpr const char *AdmittingDiagnosis = "8";    // admitting diagnosis / chief complaints
inline constexpr const char *CashAssessment = "9";
inline constexpr const char *ViewResults = "10";
inline constexpr const char *PatientProfile = "11";
inline constexpr const char *ScheduleOperation = "12";
inline constexpr const char *ReceivableUpdate = "13";
inline constexpr const char *PrintResults = "16";
inline constexpr const char *PrintStatementOfAccount = "17";
inline constexpr const char *DetailedIncomeReport = "18";
inline constexpr const char *StatementOfAccount = "19";
inline constexpr const char *ChargeSlipSetting = "20";
inline constexpr const char *SummaryIncomeReport = "21";
inline constexpr const char *RevokeCharges = "22";       // charges, receivables and assessments
inline constexpr const char *Supervisor = "29";
} // namespace rights

namespace shell {

// The rule on a rights text alone, for the editor and tests.
bool rightsTextHolds(const QString &rightsText, const QString &rightNumber);

// The employee's stored rights text (empty when the employee has no row).
QString storedRightsText(db::Connection &conn, const QString &employeeId);

// What a save of an employee's rights holds, so that two administrators'
// saves of one employee come one after the other.
db::Hold employeeRightsHold(const QString &employeeId);

// The rights editor's save: stores `rightsText` for the employee under the
// administrator's code, in one transaction under the employee's hold, when
// the stored text is still `asRead`, the text the editor ticked from. Another
// administrator may have saved the employee's rights since: then nothing is
// written and the text stored now is answered, to be shown again.
std::optional<QString> saveRightsIfUnchanged(db::Connection &conn, const QString &employeeId, const QString &asRead,
                                             const QString &rightsText, const QString &administrator);

// A print that a right of the signed-in user guards. It is asked twice:
// when the print is offered (the state of a Print button) and again when
// the print is made, so that a button left enabled by an earlier answer, by
// another window or by another user cannot print.
struct PrintRight {
    QString right;    // empty: the print is not guarded by a right
    QString refusal;  // told when the print is asked for without the right
    bool guards() const { return !right.trimmed().isEmpty(); }
};

// Printing of diagnostic results (laboratory, radiology, heart station, the
// trend graph, verified results): right 16.
PrintRight resultPrintRight();

// Whether the print may be offered now: the signed-in user holds the right
// (an unguarded print always may). A database error answers no: the print
// is not offered, and asking for it again tells the error.
bool printOffered(const PrintRight &guard);
// Whether the print may be made now. Without the right the refusal is told
// (information icon, "Notification") and the answer is no. Database errors
// pass to the caller.
bool printAllowed(const PrintRight &guard);

} // namespace shell
