#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

namespace results {

// One report a heart-station form opens, in its own viewer window.
struct HeartReport {
    QString templateFile;  // under the reports folder
    QString caption;
    bool operator==(const HeartReport &o) const { return templateFile == o.templateFile && caption == o.caption; }
};

// The reports of a form letter (compared exactly: upper case only). A row of
// a package takes the renal-artery report for "G" at every site; a single
// "G" result takes the echocardiography report at the site "BELQ". Letters
// without reports ("N", "T", others, blank) answer none.
QList<HeartReport> heartReportsFor(const QString &letter, bool packageRow, const QString &clientName);

// What the reports of a result are given besides its request number.
struct HeartPrintContext {
    QString admission;
    QString patientName;
    QString age;
    QString sex;
    QString room;
    QString patientAddress;   // the chart's patient
    QString attendingDoctor;  // of the row the nurse clicked
    QString cardiologist;
    QString hospitalName;
    QString hospitalAddress;
};

// The values a report is opened with, in the template's order.
QVariantList heartReportValues(const QString &templateFile, bool packageRow, const QString &requestNum,
                               const HeartPrintContext &ctx);

// Opens every report of the letter for the request, each in a new viewer.
// Errors (a missing template, the database) pass to the caller; the viewers
// opened before stay open.
void openHeartReports(const QString &letter, bool packageRow, const QString &requestNum, const HeartPrintContext &ctx);

// The results of a package request, each opened by its own form. Errors are
// shown in the common error box and end the print; answers whether it ended
// without one.
bool PrintHeartPackageResults(db::Connection &conn, const QString &admission, const QString &requestNum,
                              const HeartPrintContext &ctx);

} // namespace results
