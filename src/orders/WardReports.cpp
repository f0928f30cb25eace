/*
 * Looks up a ward report by its type, builds the parameter list for its template and runs the
 * print from the rights check to the viewer. printWardReport takes the table row from wardReport,
 * and the fields of that row decide which steps apply: an empty right or date prompt switches its
 * step off. Dates come back from the prompt through globals, and the station, the hospital and the
 * amount setting are read from session globals as well. The report is opened first, then given its
 * window menu text if it has no caption, then shown.
 */
#include "orders/WardReports.h"

#include "patients/frmFinal.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/WardReportData.h"
#include "shell/frmReport.h"

#include <QFileInfo>
#include <QLocale>

namespace orders {

const WardReport *wardReport(const QString &type)
{
    // The table is static, so the pointer handed out stays valid after the call. Matching is by
    // exact text after trimming: " 8 " finds the detailed income report, "08" finds nothing.
    static const WardReport reports[] = {
        {"0", "", "", "", WardReport::None, "Diet_List.Rpt", "Diet List"},
        {"1", "", "", "", WardReport::Census, "CensusByStation_GUV.rpt", "Census Report by Station"},
        {"2", "", "", "", WardReport::Discharges, "NurseDischargeReport.rpt", "Discharged List"},
        {"3", "", "", "ENTER Report Date", WardReport::None, "List_Of_Proccess_Request_AllPatient.rpt",
         "List of Request and Orders"},
        {"4", "", "", "", WardReport::None, "Posted Medicines.RPT", ""},
        {"5", "", "", "", WardReport::None, "Posted Supplies.RPT", ""},
        {"6", "", "", "", WardReport::None, "List_Of_Proccess_Request_New.rpt", "List of Processed Request"},
        {"7", "", "", "", WardReport::None, "PatientDischargeNoticeStatus.RPT", "Patient Discharge Notice Status"},
        {"8", "18", "Sorry, you don't have access right to view Detailed Income Report.",
         "Enter Report Date for Income Report", WardReport::None, "Nurse_Station_Income_Detailed.RPT",
         "Income Report (Detailed)"},
        {"9", "21", "Sorry, you don't have access right to view Summary Income Report.",
         "Enter Report Date for Income Report", WardReport::None, "Nurse_Station_Income_Summary.RPT",
         "Income Report (Summary)"},
    };
    const QString t = type.trimmed();
    for (const WardReport &r : reports)
        if (t == QLatin1String(r.type))
            return &r;
    return nullptr;
}

QVariantList wardReportParameters(const WardReport &r, const QString &admissionId, const QString &dateFrom,
                                  const QString &dateTo, const QDate &serverDate)
{
    // The type comes from the table, so it converts to a number from 0 to 9. The values go into
    // the list by position, so their order has to stay in step with the template.
    switch (QString::fromLatin1(r.type).toInt()) {
    case 0:
        return {gStationCode, gHospitalName.trimmed(), gHospitalAddress.trimmed(),
                gStationName.trimmed() + QStringLiteral(" - Diet List")};
    case 1:
        // The C locale keeps the user's regional settings out of the text: 5 March 2024 gives
        // 03/05/2024.
        return {QLocale::c().toString(serverDate, QStringLiteral("MM/dd/yyyy"))};
    case 2:
        return {gStationName.trimmed(), gHospitalName.trimmed(), gHospitalAddress.trimmed()};
    case 3:
        return {dateFrom, dateTo, gStationCode, gStationName};
    case 4:
    case 5:
        return {admissionId, gIsShowAmount};
    case 6:
        return {admissionId, gStationCode};
    case 7:
        return {gStationCode};
    // Types 8 and 9, the two income reports, share this list.
    default:
        return {dateFrom, dateTo, gStationCode, gIsShowAmount};
    }
}

void printWardReport(frmFinal &chart, const QString &reportType)
{
    const WardReport *r = wardReport(reportType);
    if (!r)
        return;
    ::ui::guarded([&] {
        if (*r->right && !CheckUserRight(QLatin1String(r->right))) {
            ui::msgBox(QLatin1String(r->refusal), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
            return;
        }
        // Both stay empty for a report without a date prompt. The types that pass dates on, 3, 8
        // and 9, each have one.
        QString from, to;
        if (*r->datePrompt) {
            // A cancelled prompt ends the report silently.
            if (!frmReport::askDates(QLatin1String(r->datePrompt), &chart))
                return;
            from = gReportDateFrom;
            to = gReportDateTo;
        }
        QDate day = gServerNow.date();
        // The preparation and the parameter list share this one reading, so the census is prepared
        // for the same day that its template receives, even when midnight passes in between.
        if (r->preparation != WardReport::None) {
            // The day is the server's, read now, as the main menu does.
            day = GetServerDateTime().date();
            if (r->preparation == WardReport::Census)
                shell::PrepareCensusByStation(day);
            else
                shell::PrepareDischargeList(day);
        }
        OpenCrystalReport(reportTemplatePath(QLatin1String(r->templateFile)),
                          wardReportParameters(*r, chart.box(QStringLiteral("txtId")), from, to, day));
        // The posted medicines and supplies open without a caption: the
        // Window menu names them by their report and the patient.
        if (!*r->caption)
            gReport.windowMenuText = QFileInfo(QLatin1String(r->templateFile)).completeBaseName() + QStringLiteral(" - ")
                                     + chart.box(QStringLiteral("txtPatient")).trimmed();
        ShowCrystalReport(QLatin1String(r->type) == QLatin1String("3"), QLatin1String(r->caption), false, false);
    });
}

} // namespace orders
