#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace results {

// What the printed radiology result shows of the patient and the exam, as the
// caller has it (the chart's header and list row, or a verified-results row).
struct RadiologyPrintInput {
    QString requestNumber;
    QString patientName;
    QString hospitalNumber;
    QString attendingDoctor;
    QString examName;
    QString civilStatus;
    QString age;
    QString sex;
    QString admission;
    QString room;
    QString transDate;
    QString readingDoctor;
    QString address;
};

// The section and how its result is put out.
struct RadiologyPrintSettings {
    int typeCode = 1;       // 1 x-ray, 2 CT scan, 3 ultrasound
    QString title;          // the report's first parameter
    QString caption;        // the viewer's caption
    bool directPrint = false;
    // The verified-results window trims the department's reference fields
    // before they are staged; the chart stages them as read.
    bool trimFields = false;
};

// The chart's three sections.
RadiologyPrintSettings chartXraySettings();
RadiologyPrintSettings chartUltrasoundSettings();
RadiologyPrintSettings chartCTSettings();

enum class PrintOutcome {
    Printed,   // shown in a viewer, or printed
    NotFound,  // the section has no read result for the request: nothing staged, nothing shown
    Failed     // a database or report error (shown in the common error box), or no paper
};

// Prints one radiology result through RadioResult.Rpt: fetches the read
// result, replaces the printing user's staged rows for the admission on this
// desktop by it (in one transaction), opens the report with its five
// parameters and shows or prints it.
PrintOutcome PrintRadiologyResults(db::Connection &conn, const RadiologyPrintInput &in,
                                   const RadiologyPrintSettings &settings);

} // namespace results
