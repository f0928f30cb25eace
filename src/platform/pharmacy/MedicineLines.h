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
// when a medicine issue has no line yet. Only then does it write. For a
// save that already holds the admission.
void fillMedicineLines(db::Connection &conn, const QString &admissionId);

// Runs the hospital's STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines
// for the admission, as Entry for Administered Medicines and the pharmacy
// request's check of medicines not given do before they read the lines: the
// hospital's procedure decides which issues get a line, so it runs every
// time. It writes the lines a dose decides from, so it holds the admission
// (joining the caller's transaction when there is one): like any save it
// waits for another desktop's save of the admission, and a wait that lasts
// too long fails with DbError (Kind::Busy), nothing written.
void writeMedicineLines(db::Connection &conn, const QString &admissionId);

} // namespace pharmacy
