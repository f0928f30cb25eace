/*
 * Prints one radiology result by staging it in a table that the report then reads.
 * PrintRadiologyResults fetches the stored result, replaces the user's staged row in a
 * transaction, opens the report with the same user and admission, and shows it. The section's
 * settings supply the type code, the title and the caption.
 */
#include "results/RadiologyPrint.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/report/ReportTemplate.h"

#include <QVariantList>

namespace results {

// The type code goes to the stored procedure and is not the kind the page passes to GetResults:
// ultrasound is 3 here but "2" there, and CT is 2 here but "3" there. Do not swap one for the
// other.
RadiologyPrintSettings chartXraySettings()
{
    return {1, QStringLiteral("X-RAY SECTION"), QStringLiteral("Xray Result"), false, false};
}

RadiologyPrintSettings chartUltrasoundSettings()
{
    return {3, QStringLiteral("ULTRASOUND SECTION"), QStringLiteral("ULTRASOUND Result"), false, false};
}

RadiologyPrintSettings chartCTSettings()
{
    return {2, QStringLiteral("C.T. SCAN SECTION"), QStringLiteral("CTSCAN Result"), false, false};
}

PrintOutcome PrintRadiologyResults(db::Connection &conn, const RadiologyPrintInput &in,
                                   const RadiologyPrintSettings &settings)
{
    try {
        const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_RadiologyResults"),
                                                    {in.requestNumber.trimmed(), settings.typeCode});
        // Leaving here comes before the delete, so a result that is not found leaves the staged
        // rows untouched.
        if (rs.eof())
            return PrintOutcome::NotFound;

        // Trims only if the settings ask for it. Columns read through rs.text directly do not
        // follow that switch.
        const auto field = [&](const char *name) {
            const QString v = rs.text(QLatin1String(name));
            return settings.trimFields ? v.trimmed() : v;
        };
        const QString user = shell::employeeCode();
        const QString admission = in.admission.trimmed();
        {
            // Delete and insert belong together: commit is reached only if both went through.
            db::Transaction tx(conn, db::Hold::ownRecordOnly());
            // Only this user's rows of the admission staged on this desktop:
            // another user, or the same user at another desktop, keeps theirs.
            conn.execute(QStringLiteral("DELETE RADIOLOGY..tbRadioResult WHERE UserID = ? and AdmNum = ? "
                                        "and Hostname = HOST_NAME();"),
                         {user, admission});
            // The values go by position. XrayNum is passed twice, once through field and once as
            // stored, and both places must be kept.
            conn.callProcedure(QStringLiteral("RADIOLOGY..SPRADIO_ResultPrint"),
                               {in.patientName, in.hospitalNumber, in.attendingDoctor, in.examName, in.civilStatus,
                                in.age, in.sex, in.admission, field("XrayNum"), in.room, in.transDate,
                                rs.text(QStringLiteral("Interpretation")), in.readingDoctor, in.address,
                                field("TelNum"), rs.text(QStringLiteral("XrayNum")), rs.text(QStringLiteral("ControlNum")),
                                user, field("Radiologist2"), field("Remarks"), QString(),
                                rs.text(QStringLiteral("RadCode")).trimmed(), field("Radiologist3"),
                                field("Radiologist4")});
            tx.commit();
        }
        // Opened after the commit, so that the report finds the new row. User and admission are
        // the values the delete used as its key.
        OpenCrystalReport(reportTemplatePath(QStringLiteral("RadioResult.Rpt")),
                          {settings.title, gHospitalName.trimmed(), gHospitalAddress.trimmed(), user.trimmed(), admission});
        gReport.printRight = shell::resultPrintRight();
        // A report that was not shown or printed counts as Failed, though its staged row remains
        // until the next delete for the same user, admission and desktop.
        if (!ShowCrystalReport(false, settings.caption, settings.directPrint, false))
            return PrintOutcome::Failed;
        return PrintOutcome::Printed;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return PrintOutcome::Failed;
}

} // namespace results
