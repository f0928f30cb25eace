#pragma once

#include <QString>

namespace db {
class Connection;
class Recordset;
}

// The chart-records subsystem's place in the program: vital signs, nurses' notes, profile, clinical summary, operating-room schedule requests and the patient's doctors.

namespace chartrecords {

// Registers the subsystem's components and the windows the chart and the
// main window open for it.
void registerWithShell();

// Kind "4" of the request component: the vital-sign sets of an admission,
// newest first, under the names the Vital Signs page reads.
db::Recordset vitalSignSets(db::Connection &conn, const QString &admissionId);

} // namespace chartrecords
