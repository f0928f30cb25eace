/*
 * Carries a chart's entered order lines from the order grid through the save to the laboratory
 * request form. A save first drops lines belonging to another admission, then runs the gates for
 * the admission, the room check and the gates for each line, and only then asks for the sign-in
 * and the requesting doctor. The grid is the working copy: answers given during the line checks
 * are written back into it, and the rows are read again when they are sent. A failed save leaves
 * the grid as it is, while a finished or declined one closes the pick-lists and resets the entry.
 */
#include "orders/OrderEntry.h"

#include "orders/LabRequestForm.h"
#include "orders/OrderEntryBoxes.h"
#include "orders/OrderRow.h"
#include "orders/OrderSave.h"
#include "orders/RequestLists.h"
#include "orders/SectionWindows.h"
#include "patients/PatientContext.h"
#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/Mailboxes.h"
#include "rules/SaveGates.h"
#include "rules/frmRequestingDoctor.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/frmTransaction_UserValidation.h"

#include <QAbstractButton>
#include <algorithm>

namespace orders {

using namespace entry;

namespace {

// The pick-list windows the save closes, the chart's unload closes and the
// chart's exit closes.
const QStringList kSaveUnloads = {QStringLiteral("frmPTFile"), QStringLiteral("frmCTfile"), QStringLiteral("frmRTfile"),
                                  QStringLiteral("frmAudio"), QStringLiteral("frmNuclear")};
// Each list extends the one above it, so the three must stay in this order: constants of one
// source file are initialised from top to bottom.
const QStringList kChartUnloads = kSaveUnloads + QStringList{QStringLiteral("frmHeart")};
const QStringList kExitUnloads = kChartUnloads + QStringList{QStringLiteral("frmNeuRoExams")};

} // namespace

// -------------------------------------------------------------------- save

bool OrderEntry::CheckPatientRoom()
{
    // Cleared first, so that an earlier save's answer can't linger when the lookup returns no row.
    m_roomChanged = false;
    ::ui::guarded([&] {
        const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..Nurse_CheckPatientRoom"),
                                                                   {box("txtId"), box("txtPno"), box("txtRoom")});
        if (!rs.eof()) {
            ::ui::msgBox(QStringLiteral("Patient is transfered to room ") + rs.text(QStringLiteral("RoomID"))
                             + QStringLiteral("  -") + rs.text(QStringLiteral("StationID")),
                         ::ui::Buttons::Ok, ::ui::Icon::None, QString());
            m_roomChanged = true;
        }
    });
    return m_roomChanged;
}

// Does nothing while no unload hook is set in gSectionWindows.
void OrderEntry::unloadPickLists(const QStringList &names)
{
    if (gSectionWindows.unloadPickLists)
        gSectionWindows.unloadPickLists(names);
}

namespace {

void tellLinesOfAnotherPatient()
{
    info(QStringLiteral("The request(s) entered were for another patient and were not saved."));
}

// Every line of the order meets its rows again: an exam requested or
// processed since it was entered is told or asked about before the sign-in,
// and the nurse's answer to the repeat goes with its row, which the save
// holds the line to. False when the save stops there.
bool orderLinesPass(::ui::FlexGrid &orders, const rules::SaveGates &gates, const rules::GateSubject &subject)
{
    // An empty grid still has a first row, which must not be checked as an order.
    if (orders.isEmptyGrid())
        return true;
    for (int r = 1; r < orders.rows(); ++r) {
        // Row 0 holds the headings, so the lines start at 1, and the same number goes to the gate
        // with the line.
        rules::GateLine line = examGateLine(OrderRow::fromGrid(orders, r), r);
        if (!rules::linePasses(shell::connection(), gates, subject, line))
            return false;
        // Stored in the grid because SaveExamRequests reads the rows from there again. If row 3 is
        // refused, rows 1 and 2 already keep their answers.
        orders.setTextMatrix(r, kRepeatSeenCol, line.repeatSeen);
    }
    return true;
}

} // namespace

// One foreign line drops the whole grid. With the chart on admission 1002, a line entered for 1001
// clears the 1002 lines beside it too. Lines are also foreign when txtId doesn't show the chart's
// admission. An empty grid has nothing to drop and answers false.
bool OrderEntry::dropLinesOfAnotherPatient()
{
    const QString admission = m_chart.patient().admissionId.trimmed();
    const QList<OrderRow> rows = orderRows(*grid("mshflexOrders"));
    const bool foreign = std::any_of(rows.begin(), rows.end(), [&](const OrderRow &r) {
        return r.admissionId.trimmed() != admission || admission != box("txtId").trimmed();
    });
    if (!foreign)
        return false;
    unloadPickLists(kSaveUnloads);
    Initialize();
    tellLinesOfAnotherPatient();
    return true;
}

// The order of the steps matters. Foreign lines go before any gate asks about them, and the checks
// come before the sign-in, so the nurse doesn't sign for an order that can't be sent. A refused
// gate or a blank diagnosis returns with the lines kept, while a changed room discards them.
void OrderEntry::cmdSave_Click()
{
    if (dropLinesOfAnotherPatient())
        return;
    const QString admission = box("txtId");
    // A hint before the sign-in and doctor boxes: the save asks the same
    // list again under the admission's hold.
    const rules::SaveGates gates = rules::examOrderGates(gNoRequestingAfterFinalNotice);
    const rules::GateSubject subject{admission, box("txtPatient"), QString()};
    if (!rules::passes(shell::connection(), gates, subject))
        return;
    if (grid("mshflexOrders")->isEmptyGrid()) {
        info(QStringLiteral("No data to save."));
        return;
    }
    // The answer is read from m_roomChanged further down, after the diagnosis check.
    CheckPatientRoom();
    if (gClientName == QLatin1String("BELQ")) {
        const db::Recordset rs = shell::connection().open(
            QStringLiteral("Select isnull(ADMDiagnosis,'') as ADMDiagnosis From Patient_data..tbPatientHistory  Where Idnum = ?"),
            {admission});
        // Only an existing history row with an empty diagnosis stops the save; an admission
        // without a row goes on.
        if (!rs.eof() && rs.text(QStringLiteral("ADMDiagnosis")).isEmpty()) {
            ::ui::msgBox(QStringLiteral("Can't save a blank admitting diagnosis."), ::ui::Buttons::Ok, ::ui::Icon::Critical,
                         QStringLiteral("Information"));
            return;
        }
    }
    // The nurse has already been told the new room by CheckPatientRoom, so the entry is reset
    // without another message.
    if (m_roomChanged) {
        unloadPickLists(kSaveUnloads);
        Initialize();
        return;
    }
    if (!orderLinesPass(*grid("mshflexOrders"), gates, subject))
        return;
    QAbstractButton *save = m_chart.findChild<QAbstractButton *>(QStringLiteral("cmdSave"));
    bool failed = false;
    // Runs until a sign-in succeeds or the nurse gives up. Yes asks for the sign-in again. No
    // leaves with failed still false, so the entry is cleared below just as after a successful
    // save.
    for (;;) {
        if (frmTransaction_UserValidation::ask(&m_chart, 0)) {
            if (save)
                save->setEnabled(false);
            frmRequestingDoctor doctor(&m_chart);
            ::ui::execModal(doctor);
            failed = !SaveExamRequests();
            break;
        }
        if (!yes(QStringLiteral("Entered request(s) will not be save! ") + kCrLf
                     + QStringLiteral("Do you want to save and send the request(s)?"),
                 kConfirmation))
            break;
    }
    orders::Get_CanPenProc(m_chart);
    // A save that failed keeps what the nurse entered, to send it again.
    if (!failed) {
        unloadPickLists(kSaveUnloads);
        Initialize();
    }
    if (save)
        save->setEnabled(true);
}

// Answers false when nothing may be cleared: a database error, a gate's refusal or a line of
// another admission. Each is told here, so the caller only has to keep the grid.
bool OrderEntry::SaveExamRequests()
{
    OrderSaveInput in;
    in.hospitalNumber = box("txtPno");
    in.admissionId = box("txtId");
    in.patientName = box("txtPatient");
    // The user and doctor are read from the session's globals, so this must run after the sign-in
    // and doctor windows have closed.
    in.userId = gValidatedUserId;
    in.doctorCode = gRequestingDoctorCode;
    in.doctorName = gRequestingDoctorName;
    in.stationCode = gStationCode;
    in.transplantId = gTransplantId;
    in.dialysisId = gDialysisId;
    in.lbDirect = gIsLBDirectCharging;
    in.xrDirect = gIsXRDirectCharging;
    in.usDirect = gIsUSDirectCharging;
    in.ctDirect = gIsCTDirectCharging;
    in.hsDirect = gIsHSDirectCharging;
    in.noRequestingAfterFinalNotice = gNoRequestingAfterFinalNotice;
    OrderSaveResult result;
    try {
        // Inside the try, so that a database error while reading the clock also counts as a failed
        // save.
        in.serverNow = GetServerDateTime();
        result = saveExamRequests(shell::connection(), in, orderRows(*grid("mshflexOrders")));
    } catch (const db::DbError &e) {
        ::ui::msgBox(QStringLiteral("Error While Saving Request  ") + e.description(), ::ui::Buttons::Ok, ::ui::Icon::None);
        return false;
    } catch (const rules::SaveRefused &refused) {
        rules::tell(refused.refusal());
        return false;
    } catch (const OrderOfAnotherAdmission &) {
        tellLinesOfAnotherPatient();
        return false;
    }
    // The form follows the save and doesn't change the answer. The requests are already stored,
    // and answering false would leave their lines in the grid to be sent again.
    if (result.hasLaboratoryLines)
        SaveLabStatRequestForm();
    return true;
}

void OrderEntry::SaveLabStatRequestForm()
{
    ::ui::guarded([&] {
        // No marking means there is no form to print. Otherwise its STAT flag and section go to
        // the printout, which uses the same gLabRequestReferenceNo as this call.
        const std::optional<LabFormMarking> marking = prepareLabRequestForm(
            shell::connection(), labFormPatient(), gValidatedUserId, gRequestingDoctorCode, gServerNow, gLabRequestReferenceNo);
        if (!marking)
            return;
        PrintLabRequestForm(marking->stat, marking->section);
    });
}

LabFormPatient OrderEntry::labFormPatient() const
{
    LabFormPatient p;
    p.hospitalNumber = box("txtPno");
    p.admissionId = box("txtId");
    p.patientName = box("txtPatient");
    p.age = box("txtAge");
    p.sex = box("txtSex");
    p.room = box("txtRoom");
    // The chart may have no admission loaded; accommodation and account number then stay as
    // LabFormPatient starts them.
    if (const auto &a = m_chart.patient().admission) {
        p.accommodation = a->data().Room.Accomodation.Description;
        p.accountNumber = a->data().Account.AccountNumber;
    }
    return p;
}

void OrderEntry::PrintLabRequestForm(const QString &statFlag, const QString &section)
{
    OpenCrystalReport(reportTemplatePath(QStringLiteral("LabRequestForm.RPT")),
                      labRequestFormParameters(labFormPatient(), gLabRequestReferenceNo, statFlag, gTransplantId, gDialysisId,
                                               gRequestingDoctorName, gValidatedUserId, section));
    ShowCrystalReport(false, QStringLiteral("LABORATORY REQUEST FORM"), false, false);
}

} // namespace orders
