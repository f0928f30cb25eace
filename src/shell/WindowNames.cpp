/*
 * Keeps the fixed list of window names and checks names against it. An opener's name goes through
 * checkOpenerName, which looks it up with isKnownWindowName and reports a miss in two places. The
 * result only informs: nothing here refuses or removes a registration, so acting on false is up to
 * the caller.
 */
#include "shell/WindowNames.h"

#include "platform/app/ProgramLog.h"

#include <QStringList>

namespace shell {

const QStringList &knownWindowNames()
{
    // Built once, at the first call, and kept until the program ends, so the returned reference
    // stays valid. The names are sorted by character code, capitals before small letters:
    // frmCTfile comes before frmCancelMaintainedRoom. A new window's name has to be added here, or
    // its opener is reported as unknown.
    static const QStringList names = {
        QStringLiteral("ValidateICDCode"),
        QStringLiteral("frmAdministeredMeds"),
        QStringLiteral("frmAssessmentClinical"),
        QStringLiteral("frmAssessmentEntry"),
        QStringLiteral("frmAudio"),
        QStringLiteral("frmAutoPrint"),
        QStringLiteral("frmCMRemarks"),
        QStringLiteral("frmCSREntry"),
        QStringLiteral("frmCTfile"),
        QStringLiteral("frmCancelMaintainedRoom"),
        QStringLiteral("frmCashAssessment"),
        QStringLiteral("frmCdfViewing"),
        QStringLiteral("frmCharge"),
        QStringLiteral("frmChargeSlipVerification"),
        QStringLiteral("frmCheckData"),
        QStringLiteral("frmClaimBillSLip"),
        QStringLiteral("frmClinicalAssessmentRemarks"),
        QStringLiteral("frmCustomMessage"),
        QStringLiteral("frmDCRInstructionMedicationSheet"),
        QStringLiteral("frmDischargeComm"),
        QStringLiteral("frmDischargeMenu"),
        QStringLiteral("frmDoctors"),
        QStringLiteral("frmDoctorsFee"),
        QStringLiteral("frmFinal"),
        QStringLiteral("frmGridPF"),
        QStringLiteral("frmHBPS"),
        QStringLiteral("frmHBPSCaseRate"),
        QStringLiteral("frmHeart"),
        QStringLiteral("frmHtWt"),
        QStringLiteral("frmInfo"),
        QStringLiteral("frmListPackage"),
        QStringLiteral("frmListPosted"),
        QStringLiteral("frmMaintainedRoom"),
        QStringLiteral("frmMedQuantity"),
        QStringLiteral("frmMessage"),
        QStringLiteral("frmNeuRoExams"),
        QStringLiteral("frmNewDisposition"),
        QStringLiteral("frmNewOR"),
        QStringLiteral("frmNewPatients"),
        QStringLiteral("frmNotificationforHemodialysis"),
        QStringLiteral("frmNuclear"),
        QStringLiteral("frmPHEntry"),
        QStringLiteral("frmPSIReading"),
        QStringLiteral("frmPTFile"),
        QStringLiteral("frmPTRequestEntry"),
        QStringLiteral("frmPendingReturnedItems"),
        QStringLiteral("frmPharmacyRequest"),
        QStringLiteral("frmPipe"),
        QStringLiteral("frmPostDiet"),
        QStringLiteral("frmPrecautions"),
        QStringLiteral("frmPrintRequestForm"),
        QStringLiteral("frmProcessNotification"),
        QStringLiteral("frmRTfile"),
        QStringLiteral("frmRecievable"),
        QStringLiteral("frmRemarks"),
        QStringLiteral("frmReport"),
        QStringLiteral("frmReportMedicationsheet"),
        QStringLiteral("frmReportViewer"),
        QStringLiteral("frmReprintLabForm"),
        QStringLiteral("frmRequest"),
        QStringLiteral("frmRequestReprint"),
        QStringLiteral("frmRequestingDoctor"),
        QStringLiteral("frmReturn"),
        QStringLiteral("frmScheduleRequestStatus"),
        QStringLiteral("frmSearch"),
        QStringLiteral("frmSearchRecievable"),
        QStringLiteral("frmSearcher"),
        QStringLiteral("frmSpecificDiagnosis"),
        QStringLiteral("frmSpecificProcedure"),
        QStringLiteral("frmSplash"),
        QStringLiteral("frmSupervisorAccessCode"),
        QStringLiteral("frmTransaction_UserValidation"),
        QStringLiteral("frmTranscription"),
        QStringLiteral("frmTranscriptionStatus"),
        QStringLiteral("frmUser"),
        QStringLiteral("frmUserLogs"),
        QStringLiteral("frmUserRights"),
    };
    return names;
}

bool isKnownWindowName(const QString &name)
{
    // The comparison is exact, including case and spelling: frmRecievable is found, frmReceivable
    // and frmrecievable are not. It walks the list from the start, so the lookup does not depend
    // on the sorting.
    return knownWindowNames().contains(name);
}

bool checkOpenerName(const QString &registry, const QString &name)
{
    if (isKnownWindowName(name))
        return true;
    // Both values go into one arg call, which fills the places in a single pass; with chained
    // calls, a "%2" inside the registry's text would be replaced too.
    const QString line = QStringLiteral("%1: an opener was registered under \"%2\", which is no window of the program; "
                                        "it will never be opened under that name.")
                             .arg(registry, name);
    app::programLog(line);
    // The line is passed as an argument to "%s" because a percent sign in a name would otherwise
    // be read as a format instruction.
    qWarning("%s", qPrintable(line));
    return false;
}

} // namespace shell
