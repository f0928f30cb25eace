#pragma once

#include <QString>

// Whether an employee holds a right: its number appears among the elements
// after the first "|" of the employee's STATION..tbNurseUserRights row (both
// sides trimmed, compared exactly). An empty or blank employee id means the
// employee signed in to the program. Read afresh at every test. Database
// errors pass to the caller.
bool CheckUserRight(const QString &rightNumber, const QString &employeeId = QString());

namespace shell {

// The rule on a rights text alone, for the editor and tests.
bool rightsTextHolds(const QString &rightsText, const QString &rightNumber);

} // namespace shell
