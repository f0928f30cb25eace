#pragma once

#include <QString>

// Which kind of stay an admission number names, and where such a stay is
// kept: the one rule behind the rules library's answer
// (rules::isOutPatientNumber, rules::stayTablesOf), the patient component's
// readers and the item price rule (pricing::ItemRule), which lie on both
// sides of that library.
namespace stays {

// An admission number whose last character (after trimming) is an
// upper-case "B" is an emergency-room or out-patient visit; any other (one
// ending in a lower-case "b" too) is an admission.
bool isVisitNumber(const QString &admissionId);

// The tables that keep a stay, by its number: a visit in tbOutPatient with
// its history in tbOutpatientHistory, an admission in tbPatient with its
// history in tbPatientHistory. Full names, for the program's own SQL texts.
struct Tables {
    bool visit = false;
    QString stay;
    QString history;
};
Tables tablesOf(const QString &admissionId);
// The same of a visit or of an admission.
Tables tablesFor(bool visit);

} // namespace stays
