/*
 * Opens the windows that hang off a patient's chart, after the tests each one demands. A button
 * click arrives as an index in cmdNextPatient_Click, which tests the user's right where one is
 * asked and calls an opener; the opener tests the patient's state and fills a
 * patients::ChartLaunch for patients::openChartWindow. The helpers here that refuse answer true
 * for stop, while rules::passes and rules::passesShown answer true for go on. The patient's number
 * comes from ui->txtId, and m_patient.admission, which may be null, is refreshed before its fields
 * are relied on.
 */
#include "patients/frmFinal.h"

#include "patients/AccountStatus.h"
#include "patients/ChartQueries.h"
#include "patients/frmCheckData.h"
#include "patients/frmFinalBoxes.h"
#include "patients/frmHtWt.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/AccountChecks.h"
#include "rules/Mailboxes.h"
#include "rules/SaveGates.h"
#include "shell/CommonBoxes.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmFinal.h"

#include <QLocale>

namespace {

// The title of the boxes about diet, room transfer, charges and cash assessment, in place of the
// shared kNotification.
const QString kMessage = QStringLiteral("Message");
const QString kCrLf = QStringLiteral("\r\n");

// The time of day as the old forms wrote it: " 05:00:00 PM".
QString clockText(const QTime &t)
{
    // The C locale keeps AM and PM in English whatever the desktop's language. With AP in the
    // pattern the hour runs from 01 to 12, so 17:00 comes out as " 05:00:00 PM" and 00:30 as "
    // 12:30:00 AM".
    return QLocale::c().toString(t, QStringLiteral(" hh:mm:ss AP"));
}

} // namespace

using namespace patients::chartboxes;

// ------------------------------------------------------------------- gates

bool frmFinal::refuseWithoutRight(const char *right, const QString &text, const QString &title)
{
    // True means refused: the box has been shown and the caller has to return. A user who holds
    // the right gets false and sees nothing.
    if (CheckUserRight(QLatin1String(right)))
        return false;
    info(text, title);
    return true;
}

// True stops the caller, and no box is put up at this level.
bool frmFinal::accountClosed()
{
    // The shared check reads the patient component's current stay: it is
    // pointed at the chart's own patient first, whatever another window
    // validated meanwhile.
    const QString id = ui->txtId->text();
    // Without a patient component the pointing is skipped and the shared check is still asked with
    // the id. An out-patient's stay is opened from the id together with txtPno, any other from the
    // id alone.
    if (components::PatientSearch *ps = patients::patientSearch()) {
        if (rules::isOutPatientNumber(id))
            ps->OutPatient().OpenOutPatient(id, ui->txtPno->text());
        else
            ps->ValidateAdmission(id);
    }
    return IsAccountClosed(id);
}

// The clearance is looked up by the code in department, such as "PH"; departmentName goes only
// into the text. pleaseNotify picks between two wordings of the same advice and has no effect on
// the answer, which is true when the caller must stop.
bool frmFinal::departmentCleared(const QString &department, const QString &departmentName, const QString &title,
                                 bool pleaseNotify)
{
    if (!IsDepartmentCleared(ui->txtId->text(), department))
        return false;
    info(QStringLiteral("Patient is already cleared by (") + departmentName + QStringLiteral("). ")
             + (pleaseNotify ? QStringLiteral("If you have requests to make, please notify the Billing staff")
                             : QStringLiteral("If you have requests to make, notify the Billing staff"))
             + QStringLiteral(" immediately for further instructions."),
         title);
    return true;
}

bool frmFinal::finalDischargeOrderSent()
{
    // The setting is tested first, so with gNoRequestingAfterFinalNotice off the patient's order
    // is not looked up at all and the request goes on.
    if (!gNoRequestingAfterFinalNotice || !IsFinalDischargeOrderSent(ui->txtId->text()))
        return false;
    ::ui::msgBox(QStringLiteral("Final discharge order was already sent for ") + ui->txtPatient->text()
                     + QStringLiteral("."),
                 ::ui::Buttons::Ok, ::ui::Icon::Critical, kNotification);
    return true;
}

patients::ChartLaunch frmFinal::launchFor(const QString &windowName) const
{
    // Only the window's name is filled in. The caller adds properties, department list, caption,
    // header or modality before opening, and whatever it leaves alone keeps ChartLaunch's own
    // defaults.
    patients::ChartLaunch launch;
    launch.windowName = windowName;
    return launch;
}

QList<QPair<QString, QString>> frmFinal::departments(const QString &procedure, const db::Params &args) const
{
    return patients::departmentsFrom(shell::connection(), procedure, args);
}

// A return in one of the cases leaves just the lambda handed to guarded, and as nothing follows
// that call the click ends there. An index without a case does nothing.
void frmFinal::cmdNextPatient_Click(int index)
{
    ::ui::guarded([&] {
        switch (index) {
        case btnHeightWeight:
            openHeightWeight();
            break;
        case btnPharmacy:
            if (refuseWithoutRight(rights::RequestExams, QStringLiteral("Sorry, you don't have access right to Request Medicines.")))
                return;
            openPharmacyMenu(QStringLiteral("PH"));
            break;
        case btnCentralSupply:
            if (refuseWithoutRight(rights::RequestExams, QStringLiteral("Sorry, you don't have access right to Request Central Supplies.")))
                return;
            openPharmacyMenu(QStringLiteral("CS"));
            break;
        case btnChangeDiet:
            if (refuseWithoutRight(rights::DietAndDischargeOrder, QStringLiteral("Sorry,you don't have access right to Post New Diet!"), kMessage))
                return;
            changeDiet();
            break;
        // No right is tested at this point, because the opener tests for either of two rights
        // itself.
        case btnRoomTransfer:
            openRoomTransfer();
            break;
        case btnPostCharges:
            if (refuseWithoutRight(rights::PostCharges, QStringLiteral("Sorry, you don't have access right to Post Charges.")))
                return;
            OpenPostCharges();
            break;
        case btnDischargeOrder:
            if (refuseWithoutRight(rights::DietAndDischargeOrder, QStringLiteral("Sorry, you don't have access right to Send Clearance/Discharge Order.")))
                return;
            openDischargeOrder();
            break;
        case btnCashAssessment:
            if (refuseWithoutRight(rights::CashAssessment, QStringLiteral("Sorry, you don't have access right for Assessment Entry.")))
                return;
            OpenCashAssessment();
            break;
        case btnHemo: {
            patients::ChartLaunch launch = launchFor(QStringLiteral("frmNotificationforHemodialysis"));
            // The property names are plain strings, so a change of spelling here has to be matched
            // in the window that receives them.
            launch.properties.insert(QStringLiteral("IdNum"), ui->txtId->text());
            launch.properties.insert(QStringLiteral("HospNum"), ui->txtPno->text());
            patients::openChartWindow(*this, launch);
            break;
        }
        case btnMedsAdministered:
            // The window opens only when the validation answers true; otherwise the click ends
            // with nothing more shown from here.
            if (frmTransaction_UserValidation::ask(this))
                patients::openChartWindow(*this, launchFor(QStringLiteral("frmAdministeredMeds")));
            break;
        case btnDoctors: {
            patients::ChartLaunch launch = launchFor(QStringLiteral("frmDoctors"));
            launch.properties.insert(QStringLiteral("SMSMode"), false);
            launch.properties.insert(QStringLiteral("IdNum"), ui->txtId->text());
            launch.properties.insert(QStringLiteral("PName"), ui->txtPatient->text());
            patients::openChartWindow(*this, launch);
            // The header is loaded again after the doctors' window call returns, so that it
            // follows what may have been changed there.
            LoadPatientHeader();
            break;
        }
        case btnClinicalAssessment:
            openClinicalAssessment();
            break;
        case btnCheckData:
            if (refuseWithoutRight(rights::AdmittingDiagnosis, QStringLiteral("Sorry, you don't have access right to enter Admitting Diagnosis/Chief Complaints.")))
                return;
            openCheckData();
            break;
        default:
            break;
        }
    });
}

// The dialog starts from the texts in the header, not from the stored record. Three outcomes
// follow: saved values go to the header, another desktop's stored values go there when nothing was
// saved, and otherwise the header stays as it was.
void frmFinal::openHeightWeight()
{
    frmHtWt dlg(ui->txtId->text(), ui->txtHt->text(), ui->txtWt->text(), this);
    ::ui::execModal(dlg);
    if (dlg.saved()) {
        ui->txtHt->setText(dlg.height());
        ui->txtWt->setText(dlg.weight());
        // m_shownHistory changes together with the boxes, so that it keeps describing what the
        // header shows. Changing one without the other would make the two disagree.
        m_shownHistory.height = dlg.height();
        m_shownHistory.weight = dlg.weight();
    } else if (dlg.showsStored()) {
        // The window found another desktop's values and showed them: so
        // does the header.
        ui->txtHt->setText(dlg.storedHeight());
        ui->txtWt->setText(dlg.storedWeight());
        m_shownHistory.height = dlg.storedHeight();
        m_shownHistory.weight = dlg.storedWeight();
    }
    // Done whatever the dialog's outcome, since the stored values may differ from those the
    // admission object last read.
    if (m_patient.admission)
        m_patient.admission->Refresh();
}

// Serves both pharmacy ("PH") and central supply ("CS"), and any revenue other than "PH" gets the
// central supply wording. The three refusals run in order and the first that applies ends the
// method. Cash basis is not among them here, unlike in OpenPharmacyEntry and CSR.
void frmFinal::openPharmacyMenu(const QString &revenue)
{
    if (accountClosed())
        return;
    const bool pharmacy = revenue == QLatin1String("PH");
    if (departmentCleared(revenue, pharmacy ? QStringLiteral("Pharmacy Department") : QStringLiteral("Central Supply Department"),
                          kNotification, false))
        return;
    if (finalDischargeOrderSent())
        return;
    // This is a notice and not a refusal: the request window opens after it is dismissed.
    if (pharmacy && IsUnderPatientsMedicine(ui->txtId->text()))
        info(QStringLiteral("Records indicate that this Patient is under patients medicine."));
    patients::ChartLaunch launch = launchFor(QStringLiteral("frmPharmacyRequest"));
    launch.properties.insert(QStringLiteral("SetRevenue"), revenue);
    patients::openChartWindow(*this, launch);
    // Called for the reload of the pending list; its answer matters only in openDischargeOrder.
    Get_CanPenProc();
}

void frmFinal::OpenPharmacyEntry()
{
    if (accountClosed())
        return;
    if (departmentCleared(QStringLiteral("PH"), QStringLiteral("Pharmacy Department"), kNotification, true))
        return;
    if (finalDischargeOrderSent())
        return;
    // The cash-basis answer is read from the admission object, so it is refreshed first: Billing
    // may have changed the account since the chart was loaded.
    if (m_patient.admission)
        m_patient.admission->Refresh();
    // A chart without an admission fails this test as well, and then ends at the cash-basis box
    // below.
    if (m_patient.admission && m_patient.admission->OkeyPH()) {
        patients::openChartWindow(*this, launchFor(QStringLiteral("frmPHEntry")));
        Get_CanPenProc();
        return;
    }
    ::ui::msgBox(QStringLiteral("The patient's account has been placed under cash basis ")
                     + QStringLiteral("for ( Pharmacy Charges ) by the Billing Officer. ")
                     + QStringLiteral("Please advise the patient/watcher to see the Billing staff immediately for further instructions."),
                 ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
}

// Goes through the same refusals as OpenPharmacyEntry, but an account on cash basis has a second
// way in. If the setting allows it, the user confirms that the request is urgent and a supervisor
// logs in, and the entry window then opens with gIsStatCashBypass raised for that one call.
void frmFinal::CSR()
{
    try {
        if (accountClosed())
            return;
        if (departmentCleared(QStringLiteral("CS"), QStringLiteral("Central Supply Department"), kNotification, true))
            return;
        if (finalDischargeOrderSent())
            return;
        if (m_patient.admission)
            m_patient.admission->Refresh();
        if (m_patient.admission && m_patient.admission->OkeyCS()) {
            patients::openChartWindow(*this, launchFor(QStringLiteral("frmCSREntry")));
            Get_CanPenProc();
            return;
        }
        ::ui::msgBox(QStringLiteral("The patient's account has been placed under cash basis ")
                         + QStringLiteral("for ( Central Supply Charges ) by the Billing Officer. ")
                         + QStringLiteral("Please advise the patient/watcher to see the Billing staff immediately for further instructions."),
                     ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
        // Lowers a flag that might still be up before any of the ways out below, so that a
        // declined question cannot leave the bypass on.
        gIsStatCashBypass = false;
        if (!gIsAllowByPassClinicalDepartmentCashBasis)
            return;
        const QString lfcr = QStringLiteral("\n\r");
        if (::ui::msgBox(QStringLiteral("Note: You can by pass the cash basis condition if the request is really a 'STAT'.") + lfcr
                             + QStringLiteral("Provided that you will enter the reason for the STAT request and a Supervisor Log-in.")
                             + lfcr + lfcr + QStringLiteral("Do You want to Proceed?"),
                         ::ui::Buttons::YesNo, ::ui::Icon::Information, QStringLiteral("Confirmation"))
            != ::ui::Answer::Yes)
            return;
        // Ends in one of two ways: a supervisor id that is not blank leads on to the entry, and
        // any answer but Yes leaves the method. For example, a blank id answered with Yes brings
        // the login back, and a blank id answered with No opens nothing.
        for (;;) {
            frmSupervisorAccessCode::ask(this);
            if (!gSupervisorId.trimmed().isEmpty())
                break;
            if (::ui::msgBox(QStringLiteral("Selected transaction will not continue! ") + kCrLf
                                 + QStringLiteral("Are you sure you want to by pass the cash basis condition if the request is really a 'STAT'?"),
                             ::ui::Buttons::YesNo, ::ui::Icon::Information, QStringLiteral("Confirmation"))
                != ::ui::Answer::Yes)
                return;
        }
        // From here the supervisor stands as the validated user, replacing whichever id was held
        // before.
        gValidatedUserId = gSupervisorId;
        gIsStatCashBypass = true;
        // The destructor lowers the flag when the block is left, whether normally or by an
        // exception, so the bypass covers openChartWindow and Get_CanPenProc and nothing after
        // them.
        struct ResetBypass {
            ~ResetBypass() { gIsStatCashBypass = false; }
        } reset;
        patients::openChartWindow(*this, launchFor(QStringLiteral("frmCSREntry")));
        Get_CanPenProc();
    } catch (...) {
        // Covers exceptions thrown before the guard object exists as well; the exception itself
        // goes on to the caller.
        gIsStatCashBypass = false;
        throw;
    }
}

void frmFinal::changeDiet()
{
    // Only the dietary clearance is tested here. A closed account or a final discharge order does
    // not stop a diet change at this point.
    if (departmentCleared(QStringLiteral("DT"), QStringLiteral("Dietary Department"), kMessage, false))
        return;
    patients::openChartWindow(*this, launchFor(QStringLiteral("frmPostDiet")));
    refreshDiet();
}

bool frmFinal::refuseRoomTransferWithoutRight()
{
    // Either right is enough, so the refusal needs both to be missing. A user with RoomTransfer
    // but not Discharge goes on.
    if (CheckUserRight(rights::Discharge) || CheckUserRight(rights::RoomTransfer))
        return false;
    info(QStringLiteral("Sorry,you don't have access right to Discharge and Transfer Room of Patient!"), kMessage);
    return true;
}

void frmFinal::openRoomTransfer()
{
    if (refuseRoomTransferWithoutRight())
        return;
    // With the setting on, pending requests are neither reloaded nor tested. With it off the list
    // has to be reloaded before the gate, because hasPendingRequests answers from that list.
    if (!gIsAllowRoomTransferWithPendingRequest) {
        Reload_PendingRequests();
        // The transfer's pending-request condition, as the list just reloaded
        // shows it.
        const rules::GateSubject subject{ui->txtId->text(), ui->txtPatient->text(), QString()};
        if (!rules::passesShown(rules::roomTransferGates(false, false), rules::GateRow::PendingRequest, subject,
                                 hasPendingRequests()))
            return;
    }
    patients::openChartWindow(*this, launchFor(QStringLiteral("frmDischargeMenu")));
}

// Four hurdles in order: the cut-off time, Get_CanPenProc, the pending-request gate and the gates
// asked at opening. The first that fails ends the method without opening a window.
void frmFinal::openDischargeOrder()
{
    if (gIsCutoffClearance) {
        // The server's clock, read now, against the cut-off time of day.
        const QDateTime now = GetServerDateTime();
        // Only the time of day counts, and the cut-off itself is already too late. With a cut-off
        // of 17:00:00, 16:59:59 passes and 17:00:00 is refused; after midnight sending is open
        // again.
        if (now.time() >= gCutoffClearanceTime.time()) {
            info(QStringLiteral("Sending of Clearance/Discharge Order! is up to ") + clockText(gCutoffClearanceTime.time())
                 + QStringLiteral(" only.") + kCrLf
                 + QStringLiteral("Please notify the Billing staff immediately for further instructions."));
            return;
        }
    }
    if (!Get_CanPenProc())
        return;
    // The discharge order's list: its pending-request row as the pending
    // list just reloaded shows it, then the rows asked as the window opens
    // (the remote-control charges); the send asks the whole list again
    // under the admission's hold.
    rules::DischargeOrderSettings send;
    // gDOrderCaseRate decides both the gate list here and the window opened below. The two choices
    // have to stay in step, or a window would open under the other one's conditions.
    send.window = gDOrderCaseRate ? rules::DischargeOrderWindow::CaseRate : rules::DischargeOrderWindow::Plain;
    const rules::SaveGates gates = rules::dischargeOrderGates(send);
    const rules::GateSubject subject{ui->txtId->text(), ui->txtPatient->text(), QString()};
    if (!rules::passesShown(gates, rules::GateRow::PendingRequest, subject, hasPendingRequests()))
        return;
    if (!rules::passes(shell::connection(), gates, subject, rules::GateStage::Opening))
        return;
    patients::openChartWindow(*this, launchFor(gDOrderCaseRate ? QStringLiteral("frmHBPSCaseRate") : QStringLiteral("frmHBPS")));
    if (m_patient.admission)
        m_patient.admission->Refresh();
}

// Tests in turn that the station is not cleared, that no billing date is set, that the account is
// not on cash basis and that the room has a class. Each refusal has its own box and ends the
// method.
void frmFinal::OpenPostCharges()
{
    // Set before the tests, so it stays true even when posting is refused.
    gCanPrintReport = true;
    if (m_patient.admission)
        m_patient.admission->Refresh();
    const QString id = ui->txtId->text();
    // The station's own code is tested here, and it also serves as the department name in the
    // text, so departmentCleared with its fixed names is not used.
    if (IsDepartmentCleared(id, gStationCode)) {
        info(QStringLiteral("Patient is already cleared by (") + gStationCode + QStringLiteral(" Department). ")
                 + QStringLiteral("If you have charges to make, notify the Billing staff")
                 + QStringLiteral(" immediately for further instructions."),
             kMessage);
        return;
    }
    // A valid billing date is what marks the account as closed on this path; accountClosed is not
    // asked.
    if (m_patient.admission && m_patient.admission->BillingDate().isValid()) {
        ::ui::msgBox(QStringLiteral("The patient's account has already been closed . ")
                         + QStringLiteral("If you have charges to make, notify the Billing staff")
                         + QStringLiteral(" immediately for further instructions."),
                     ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kMessage);
        return;
    }
    if (IsAccountOnCashBasis(id)) {
        ::ui::msgBox(QStringLiteral("The patient's account has been placed under cash basis ") + QStringLiteral("for (")
                         + gStationCode + QStringLiteral(" Charges ) by the Billing Officer. ")
                         + QStringLiteral("Please advice the patient/watcher to see the Billing staff immediately for further instructions."),
                     ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kMessage);
        return;
    }
    // A missing admission and a blank room class are treated alike. Because of the null test, the
    // launch below is reached only with an admission present.
    if (!m_patient.admission || m_patient.admission->Room().RoomClassID.trimmed().isEmpty()) {
        ::ui::msgBox(QStringLiteral("Patient Has Incomplete Admission Records! Please Refer to the Admission Dept. To Check His/Her Record Especially the Room."),
                     ::ui::Buttons::Ok, ::ui::Icon::Critical, kMessage);
        return;
    }
    patients::ChartLaunch launch = launchFor(QStringLiteral("frmCharge"));
    launch.departments = departments(QStringLiteral("STATION..sp_NWX_ChargingCodes"), {});
    launch.deptCode = gStationCode;
    launch.caption = QStringLiteral("POST CHARGES");
    launch.header = header();
    // The charge window does not block the chart, so nothing is refreshed after the call: the user
    // may still be working in it when openChartWindow returns.
    launch.modal = false;
    patients::openChartWindow(*this, launch);
}

// The counterpart of OpenPostCharges: an account on cash basis is refused there and let in here.
void frmFinal::OpenCashAssessment()
{
    gCanPrintReport = true;
    const QString id = ui->txtId->text();
    // An out-patient passes on the number alone, without the cash-basis lookup. Anyone else must
    // be on cash basis, or is pointed to the Post Charges option.
    if (!rules::isOutPatientNumber(id) && !IsAccountOnCashBasis(id)) {
        ::ui::msgBox(QStringLiteral("The patient's account has not been placed under cash basis ") + kCrLf
                         + QStringLiteral(" for ( ") + gStationCode
                         + QStringLiteral(" Charges ). Please use the Post Charges Option to enter charges."),
                     ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kMessage);
        return;
    }
    patients::ChartLaunch launch = launchFor(QStringLiteral("frmCashAssessment"));
    launch.departments = departments(QStringLiteral("STATION..sp_NWX_ChargingCodes"), {});
    launch.deptCode = gStationCode;
    launch.caption = QStringLiteral("Cash Assessment Entry");
    launch.header = header();
    launch.modal = false;
    patients::openChartWindow(*this, launch);
}

void frmFinal::openClinicalAssessment()
{
    patients::ChartLaunch launch = launchFor(QStringLiteral("frmAssessmentClinical"));
    // The arguments go in by position: the trimmed patient number, then the setting as 1 or 0. The
    // list offered can therefore differ with gIsAllowClinicalAssessmentWithoutValidation.
    launch.departments = departments(QStringLiteral("STATION..sp_Nurse_Get_Assess_ClinicalDeparment"),
                                     {ui->txtId->text().trimmed(), gIsAllowClinicalAssessmentWithoutValidation ? 1 : 0});
    launch.deptCode = gStationCode;
    launch.header = header();
    patients::openChartWindow(*this, launch);
}

// Asks for identification first, then lets the user edit the admitting diagnosis and chief
// complaint.
void frmFinal::openCheckData()
{
    // For this one client a supervisor must log in before the ordinary user validation. The loop
    // repeats until an id is given or the user declines to try again, which leaves the method.
    if (gClientName == QLatin1String("KOVEX")) {
        for (;;) {
            frmSupervisorAccessCode::ask(this);
            if (!gSupervisorId.trimmed().isEmpty())
                break;
            if (::ui::msgBox(QStringLiteral("Selected transaction will not continue! ") + kCrLf
                                 + QStringLiteral("Do you want to try again?"),
                             ::ui::Buttons::YesNo, ::ui::Icon::Information, QStringLiteral("Confirmation"))
                != ::ui::Answer::Yes)
                return;
        }
    }
    frmTransaction_UserValidation::ask(this);
    // With no validated user nothing is read and no dialog opens.
    if (gValidatedUserId.trimmed().isEmpty())
        return;
    QString diagnosis;
    QString complaint;
    // The texts are read fresh so the dialog starts from the stored values; without an admission
    // it starts from two empty strings.
    if (m_patient.admission) {
        m_patient.admission->Refresh();
        diagnosis = m_patient.admission->History().AdmittingDiagnosis;
        complaint = m_patient.admission->History().ChiefComplaint;
    }
    frmCheckData dlg(ui->txtId->text(), diagnosis, complaint, this);
    ::ui::execModal(dlg);
    if (dlg.saved()) {
        // The admitting diagnosis is shown in two boxes, so both are set. Without a save neither
        // the boxes nor m_shownHistory change.
        ui->txtADMDiagnosis->setPlainText(dlg.admittingDiagnosis());
        ui->txtDiagnosis->setPlainText(dlg.admittingDiagnosis());
        ui->txtChiefComplaints->setPlainText(dlg.chiefComplaint());
        m_shownHistory.admittingDiagnosis = dlg.admittingDiagnosis();
        m_shownHistory.chiefComplaint = dlg.chiefComplaint();
    }
}
