/*
 * Sorts a stay number into visit or admission by its last character, then picks the table pair
 * from that answer, so an empty number reads as an admission.
 */
#include "platform/stays/StayNumber.h"

namespace stays {

bool isVisitNumber(const QString &admissionId)
{
    return admissionId.trimmed().endsWith(QLatin1Char('B'), Qt::CaseSensitive);
}

Tables tablesOf(const QString &admissionId)
{
    return tablesFor(isVisitNumber(admissionId));
}

Tables tablesFor(bool visit)
{
    if (visit)
        return {true, QStringLiteral("PATIENT_DATA..tbOutPatient"), QStringLiteral("PATIENT_DATA..tbOutpatientHistory")};
    return {false, QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("PATIENT_DATA..tbPatientHistory")};
}

} // namespace stays
