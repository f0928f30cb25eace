/*
 * Runs the laboratory viewer on whatever selection its public members hold at the time of the
 * call. Show_Results loads the results, stops with a notice when there are none, and then prints
 * directly or opens the modal window, depending on ViewMode. Exceptions end in the error box and
 * come back as Failed.
 */
#include "results/Labresultviewer.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "results/frmLabResultViewer.h"
#include "shell/Components.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"

namespace results {

Labresultviewer *labResultViewer()
{
    return dynamic_cast<Labresultviewer *>(gLabResultViewer.get());
}

db::Connection &Labresultviewer::conn() const
{
    // The caller's connection wins, then the component's own, then the session's, so a caller that
    // sets none still gets one.
    if (sqlConnection)
        return *sqlConnection;
    if (connection())
        return *connection();
    return shell::connection();
}

void Labresultviewer::openReport() const
{
    // The ten values go by position, so their order must stay in step with the template.
    OpenCrystalReport(reportTemplatePath(templateName()),
                      {RequestNum.trimmed(), CSNumber.trimmed(), PatientName, HospitalNumber, IDNumber, RoomNumber,
                       Age, Sex, UserID, StationID});
    gReport.printRight = shell::resultPrintRight();
}

Labresultviewer::Outcome Labresultviewer::Show_Results()
{
    try {
        const db::Recordset rs = frmLabResultViewer::loadResults(conn(), RequestNum, CSNumber);
        if (rs.isEmpty()) {
            ui::msgBox(QStringLiteral("No laboratory result was found for this request."), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("Notification"));
            return Outcome::Failed;
        }
        Outcome outcome = Outcome::Shown;
        // Printing at once is for the way without a window; with the window
        // the result is shown first and its Print is one click away, so
        // that looking at a result never costs paper.
        if (AutoPrint && ViewMode != 0) {
            // openReport has to come first, because it sets up the gReport that ShowCrystalReport
            // then prints.
            openReport();
            if (!ShowCrystalReport(false, QStringLiteral("Laboratory Results"), true, false))
                return Outcome::Failed;  // nothing printed and nothing shown
            outcome = Outcome::Printed;
        }
        if (ViewMode == 0) {
            frmLabResultViewer window(*this, rs);
            // The call returns when the window is closed; only then does printed tell whether the
            // user printed from it.
            ui::execModal(window);
            if (window.printed())
                outcome = Outcome::Printed;
        }
        return outcome;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return Outcome::Failed;
}

} // namespace results
