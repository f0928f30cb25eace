#pragma once

#include "shell/UserRights.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace report {
struct Template;
}

// The one road to the report engine: open a template with its parameter
// values in order, give values to its subreports, then print it at once or
// show it in a viewer.

struct OpenReport {
    QString templatePath;
    QVariantList parameters;
    struct Subreport {
        QString name;
        QVariantList parameters;
    };
    QList<Subreport> subreports;
    bool isOpen = false;

    // The template as read when the report was opened.
    std::shared_ptr<const report::Template> reportTemplate;
    // The engine's hospital-name field, which every template prints in its
    // heading: gHospitalName when the report was opened.
    QString hospitalName;
    // The right that guards the printing of this report, set by its opener
    // after OpenCrystalReport. A guarded report's viewer offers Print (and
    // Save as PDF) by the right, not by gCanPrintReport, and asks it again
    // at the print; a direct print of it is made only with the right.
    shell::PrintRight printRight;
    // The name of the report's child-window viewer in the Window menu when
    // it opens without a caption (set by its opener after
    // OpenCrystalReport); the caption, when there is one, names it.
    QString windowMenuText;
};

// The report last opened (the engine's current report). Direct printing and
// the closing of any viewer release it.
inline OpenReport gReport;

// The mailboxes of the date prompt frmReport: the picked dates as short
// date texts ("3/1/2026"); both empty after a cancel.
inline QString gReportDateFrom;
inline QString gReportDateTo;

namespace shell {

// No report open and no dates picked, as the program starts.
void resetReports();

} // namespace shell

// The full path of a template of the application folder's reports/.
QString reportTemplatePath(const QString &fileName);

// Errors of the engine (report::ReportError: a missing or malformed
// template, a value that does not fit its field, a printer that cannot be
// opened) or the database (db::DbError) pass to the caller; both derive from
// std::exception.
//
// Opens the template as the new gReport and gives its parameter fields the
// values in order: values beyond the last field are not used, fields beyond
// the last value stay Null. On an error gReport is left as it was.
void OpenCrystalReport(const QString &templatePath, const QVariantList &parameters);
// Gives the values to the named subreport of gReport (again: the new values
// replace the old).
void OpenCrystalSubreport(const QString &subreportName, const QVariantList &parameters);
// Fills the open report from the database and prints it at once on the
// default printer (then releases gReport), shows it in the modal viewer
// frmReportMedicationsheet, or opens it in a new child-window viewer
// frmReportViewer. Answers false only for a direct print that produced no
// paper because the desktop has no printer, or because the report's print
// right is not held (the box saying so was shown); a caller that records
// the print as done must not do so then.
bool ShowCrystalReport(bool showGroupTree, const QString &caption, bool directPrint, bool modalViewer);

// Releases gReport (a closed viewer, a direct print).
void ReleaseReport();
