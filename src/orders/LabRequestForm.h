#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Connection;
}

namespace orders {

// The patient part of the laboratory request form, as the chart shows it.
struct LabFormPatient {
    QString hospitalNumber, admissionId, patientName, age, sex, room;
    QString accommodation;   // the room's accommodation
    QString accountNumber;
};

// What a prepared form prints: "Y" when any of its requests is STAT, and
// the section of the last request.
struct LabFormMarking {
    QString stat;
    QString section;
};

// Fills this desktop's request-form rows of the user with the laboratory
// requests the database answers for the admission (those of the reference
// number when one is given), in one transaction of its own. None when there
// is no request: no form. Errors reach the caller.
std::optional<LabFormMarking> prepareLabRequestForm(db::Connection &conn, const LabFormPatient &patient,
                                                    const QString &userId, const QString &doctorCode,
                                                    const QDateTime &serverNow, const QString &referenceNo);

// The 18 values of LabRequestForm.RPT, in order. Sets gTransplantText and
// gDialysisText from the codes given (an unknown code keeps the text).
QVariantList labRequestFormParameters(const LabFormPatient &patient, const QString &referenceNo,
                                      const QString &statFlag, const QString &transplantId,
                                      const QString &dialysisId, const QString &doctorName, const QString &userId,
                                      const QString &section);

} // namespace orders
