#pragma once

#include <QString>
#include <QVariantList>

class frmFinal;

namespace orders {

// One ward report of the chart's report list, by its type "0" to "9".
struct WardReport {
    const char *type;
    const char *right;        // "" when anyone may print it
    const char *refusal;
    const char *datePrompt;   // "" without dates; the prompt's caption
    enum Preparation { None, Census, Discharges } preparation;
    const char *templateFile;
    const char *caption;
};

// The report of a type (trimmed); null for an unknown type.
const WardReport *wardReport(const QString &type);

// The parameters of a report, from the chart's admission and the dates.
QVariantList wardReportParameters(const WardReport &report, const QString &admissionId, const QString &dateFrom,
                                  const QString &dateTo, const QDate &serverDate);

// Prints the report of the type for the chart: its right, its date prompt,
// its preparation, the template in the report viewer. Errors go to the
// common error box.
void printWardReport(frmFinal &chart, const QString &reportType);

} // namespace orders
