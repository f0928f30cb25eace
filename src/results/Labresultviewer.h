#pragma once

#include "platform/components/OutsideComponent.h"

#include <QString>

namespace db {
class Connection;
}

namespace results {

// The laboratory result viewer ("Quenbar.Labresultviewer"), one object for
// the whole run (gLabResultViewer): its callers set the members they need and
// call Show_Results; what they leave alone keeps the value set last.
class Labresultviewer : public components::OutsideComponent {
public:
    static constexpr const char *progId = "Quenbar.Labresultviewer";

    // The results shown: one request's, or, with RequestNum empty, those of
    // the charge slip CSNumber.
    QString CSNumber;
    QString RequestNum;
    // True: printed at once on the default printer when no window is shown
    // (ViewMode 1); with the window the result is shown and Print is in it.
    bool AutoPrint = false;
    // 0: the results are shown in the viewer window (modal), whose Print is
    // offered to a user who may print results; 1: no window.
    qint16 ViewMode = 0;
    // The connection to read from (the shared one).
    db::Connection *sqlConnection = nullptr;
    // The patient header the window and the printout show.
    QString HospitalNumber;
    QString IDNumber;
    QString RoomNumber;
    QString PatientName;
    QString Age;
    QString Sex;
    QString Status;
    QString UserID;
    QString StationID;

    enum class Outcome { Shown, Printed, Failed };
    // Shows and/or prints as the members say. Failed: nothing to show, a
    // database or report error (in the common error box), or, without the
    // window, a print that produced no paper. Every printout, automatic or
    // from the window, is made only for a user who may print results (the
    // right asked at the print); the window is shown even when no paper came
    // out.
    Outcome Show_Results();

    // The template of the printout.
    static QString templateName() { return QStringLiteral("LabResultViewer.rpt"); }
    // Opens the printout of the current selection as gReport, guarded by the
    // right to print results.
    void openReport() const;

private:
    db::Connection &conn() const;
};

// The viewer held in gLabResultViewer, or null when it is not ours.
Labresultviewer *labResultViewer();

} // namespace results
