#pragma once

#include <QString>

// The module-wide values the shared ordering rules and the two request
// dialogs leave for the windows that called them. They live here, below the
// chart and the entry windows, because every one of those reads them.

// The two halves of the box that tells the nurse an exam is still pending; the
// chart's order-entry reset sets them (empty until then).
inline QString gMsgSameExamRequested;  // "The same exam had been requested at..."
inline QString gMsgExamPending;        // "   and it is pending."

// The laboratory line being requested: its specimen code ("0" when the exam
// has none, empty while one of several has still to be picked), and whether
// the last look-up found several specimens.
inline QString gSpecimenCode = QStringLiteral("0");
inline bool gHasSeveralSpecimens = false;

// The admission's transplant and dialysis codes and their texts. The chart's
// patient tags load them for the chart's admission; the remarks dialog shows
// and writes back the codes of the admission it is opened for.
inline QString gTransplantId = QStringLiteral("0");  // "0" not a transplant patient, "1" transplant
inline QString gDialysisId = QStringLiteral("0");    // "0" none, "1" pre-dialysis, "2" post-dialysis
inline QString gTransplantText;                      // "Non_Transplant" / "Transplant"
inline QString gDialysisText;                        // "None" / "Pre-Dialysis" / "Post-Dialysis"

// What the remarks dialog (frmRemarks) answers, for the order line.
inline QString gRequestStatFlag = QStringLiteral("N");  // "Y" for Stat
inline QString gRequestRemarks;
inline QString gRequestReason;
inline bool gIsAmPickUp = false;
inline bool gUsePortableMachine = false;
// True when the dialog was left without Enter: the exam is not added.
inline bool gIsRemarksCancelled = false;

// What the requesting-doctor dialog (frmRequestingDoctor) answers: the
// doctor's code, or "0" for a doctor typed by name, and the name.
inline QString gRequestingDoctorCode;
inline QString gRequestingDoctorName;
// The chart patient's first attending doctor, which the chart header leaves
// when it loads the patient; the requesting-doctor dialog proposes it.
inline QString gAttendingDoctorCode;

// The stock location of the revenue code last looked up by
// LoadRevenueLocation; the entry grids read it after a True answer.
inline QString gRevenueLocationId;

namespace rules {

// Puts every mailbox of this header back as the program starts.
inline void resetMailboxes()
{
    gMsgSameExamRequested.clear();
    gMsgExamPending.clear();
    gSpecimenCode = QStringLiteral("0");
    gHasSeveralSpecimens = false;
    gTransplantId = QStringLiteral("0");
    gDialysisId = QStringLiteral("0");
    gTransplantText.clear();
    gDialysisText.clear();
    gRequestStatFlag = QStringLiteral("N");
    gRequestRemarks.clear();
    gRequestReason.clear();
    gIsAmPickUp = false;
    gUsePortableMachine = false;
    gIsRemarksCancelled = false;
    gRequestingDoctorCode.clear();
    gRequestingDoctorName.clear();
    gAttendingDoctorCode.clear();
    gRevenueLocationId.clear();
}

} // namespace rules
