#pragma once

#include <QString>

namespace db {
class Connection;
}

// The medicine lines of an admission (STATION..tbNursePatientMedicines), one
// for each pharmacy issue on the stock card: the lines Entry for
// Administered Medicines lists and other programs read. Charge posting
// brings them up to date inside its save; the demo database's builder does
// the same for the seeded stays, so that the file holds them as a posting
// would have left them.
namespace pharmacy {

// Brings the admission's medicine lines up to date with the stock card
// (the hospital's STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines)
// when a medicine issue has no line yet. Only then does it write: a window
// that lists the lines opens without waiting for another desktop's save once
// its lines are there.
void fillMedicineLines(db::Connection &conn, const QString &admissionId);

} // namespace pharmacy
