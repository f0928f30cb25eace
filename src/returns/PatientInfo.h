#pragma once

#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace returns {

// One admission as the return windows' headers show it.
struct PatientInfo {
    QString AdmissionNumber;
    QString HospitalNumber;
    QString StationID;
    QString Station;
    QString PatientName;
    QString Doctor;
    QString RoomNumber;
    QString Room;
    QString Age;
    QString Sex;
};

// The admission (trimmed) with its patient, ward and room; no value for an
// unknown or blank number. Database errors reach the caller.
std::optional<PatientInfo> LoadInfo(db::Connection &conn, const QString &admissionNumber);

} // namespace returns
