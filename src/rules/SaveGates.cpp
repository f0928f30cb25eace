#include "rules/SaveGates.h"

#include "platform/db/Connection.h"
#include "platform/requests/PendingRequests.h"
#include "rules/AccountChecks.h"

namespace rules {

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kCrLf = QStringLiteral("\r\n");

bool asked(const SaveGate &gate, std::optional<GateStage> stage)
{
    return !stage || gate.stage == *stage;
}

std::optional<GateRefusal> first(db::Connection &conn, const SaveGates &gates, const GateSubject &subject,
                                 std::optional<GateStage> stage)
{
    for (const SaveGate &gate : gates) {
        if (asked(gate, stage) && gate.refuses(conn, subject))
            return gate.words(subject);
    }
    return std::nullopt;
}

// Rows that more than one kind shares.
SaveGate accountOpen()
{
    return {[](db::Connection &conn, const GateSubject &s) { return isAccountClosed(conn, s.admissionId); },
            [](const GateSubject &) { return accountClosedRefusal(); }};
}

SaveGate noFinalOrder()
{
    return {[](db::Connection &conn, const GateSubject &s) { return isFinalDischargeOrderSent(conn, s.admissionId); },
            [](const GateSubject &s) {
                return GateRefusal{QStringLiteral("Final discharge order was already sent for ") + s.patientName
                                       + QStringLiteral("."),
                                   kNotification, ui::Icon::Critical};
            }};
}

} // namespace

std::optional<GateRefusal> firstRefusal(db::Connection &conn, const SaveGates &gates, const GateSubject &subject)
{
    return first(conn, gates, subject, std::nullopt);
}

std::optional<GateRefusal> firstRefusal(db::Connection &conn, const SaveGates &gates, const GateSubject &subject,
                                        GateStage stage)
{
    return first(conn, gates, subject, stage);
}

void tell(const GateRefusal &refusal)
{
    ui::msgBox(refusal.text, ui::Buttons::Ok, refusal.icon, refusal.title);
}

bool passes(db::Connection &conn, const SaveGates &gates, const GateSubject &subject, GateStage stage)
{
    if (const auto refusal = firstRefusal(conn, gates, subject, stage)) {
        tell(*refusal);
        return false;
    }
    return true;
}

bool passesShown(const SaveGates &gates, GateRow row, const GateSubject &subject, bool listShowsIt)
{
    if (!listShowsIt)
        return true;
    for (const SaveGate &gate : gates) {
        if (gate.stage == GateStage::Shown && gate.row == row) {
            tell(gate.words(subject));
            return false;
        }
    }
    return true;
}

void checkAgain(db::Connection &conn, const SaveGates &gates, const GateSubject &subject)
{
    if (const auto refusal = firstRefusal(conn, gates, subject))
        throw SaveRefused(*refusal);
}

GateRefusal accountClosedRefusal()
{
    return {QStringLiteral("The patient's account has already been closed. ") + QStringLiteral("\n\n")
                + QStringLiteral("If you have transactions to make, please notify the Billing staff")
                + QStringLiteral(" immediately for further instructions."),
            kNotification, ui::Icon::Exclamation};
}

bool hasPendingRequest(db::Connection &conn, const QString &admissionId)
{
    return !conn.open(QStringLiteral("SELECT TOP 1 1 FROM STATION..tbNurseCommunicationFile NC WHERE NC.IDNum = ? AND ")
                          + requests::pendingRequestCondition(),
                      {admissionId.trimmed()})
                .isEmpty();
}

bool hasRemoteControlCharges(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs =
        conn.callProcedure(QStringLiteral("Station..sp_Check_RemoteControl_Charges"), {admissionId.trimmed()});
    return !rs.eof() && rs.number(QStringLiteral("Amount")) > db::Decimal(0);
}

bool hasUnpaidAssessments(db::Connection &conn, const QString &admissionId, const QString &deptCode)
{
    return !conn.callProcedure(QStringLiteral("STATION..Check_UnpaidAssessments"), {admissionId, deptCode}).isEmpty();
}

bool hasOpenOxygenTank(db::Connection &conn, const QString &admissionId)
{
    // The tank row itself, as Post Charges reads it: a stay without a row of
    // its own elsewhere still has its tank seen.
    return !conn.open(QStringLiteral("Select 1 from STATION..tbOpenClosetank WHERE IDNUM = ? AND STATUS = 1"),
                      {admissionId})
                .isEmpty();
}

SaveGates chargeGates()
{
    return {accountOpen(),
            {[](db::Connection &conn, const GateSubject &s) {
                 return isDepartmentCleared(conn, s.admissionId, s.department);
             },
             [](const GateSubject &s) {
                 return GateRefusal{QStringLiteral("Patient is already cleared by (") + s.department
                                        + QStringLiteral(" Department). ")
                                        + QStringLiteral("If you have charges to make, notify the Billing staff")
                                        + QStringLiteral(" immediately for further instructions."),
                                    QStringLiteral("Message"), ui::Icon::Information};
             }}};
}

SaveGates chargeRevocationGates()
{
    return {accountOpen()};
}

SaveGates returnGates()
{
    return {accountOpen()};
}

SaveGates examOrderGates(bool noRequestingAfterFinalNotice)
{
    SaveGates gates{accountOpen()};
    if (noRequestingAfterFinalNotice)
        gates.push_back(noFinalOrder());
    return gates;
}

SaveGates requestGates(bool noRequestingAfterFinalNotice)
{
    SaveGates gates{
        accountOpen(),
        {[](db::Connection &conn, const GateSubject &s) {
             return isDepartmentCleared(conn, s.admissionId, s.department);
         },
         [](const GateSubject &s) {
             return GateRefusal{QStringLiteral("Patient is already cleared by (")
                                    + (s.department.trimmed() == QLatin1String("PH")
                                           ? QStringLiteral("Pharmacy Department")
                                           : QStringLiteral("Central Supply Department"))
                                    + QStringLiteral("). If you have requests to make, notify the Billing staff "
                                                     "immediately for further instructions."),
                                kNotification, ui::Icon::Information};
         }}};
    if (noRequestingAfterFinalNotice) {
        SaveGate finalOrder = noFinalOrder();
        finalOrder.words = [](const GateSubject &s) {
            return GateRefusal{QStringLiteral("Final discharge order was already sent for ") + s.patientName
                                   + QStringLiteral(".") + kCrLf + kCrLf
                                   + QStringLiteral("You have to revoke the discharge order to send additional requests."),
                               kNotification, ui::Icon::Critical};
        };
        gates.push_back(finalOrder);
    }
    return gates;
}

SaveGates roomTransferGates(bool allowPendingRequest, bool refuseOpenTank)
{
    SaveGates gates{accountOpen()};
    if (!allowPendingRequest)
        gates.push_back({[](db::Connection &conn, const GateSubject &s) { return hasPendingRequest(conn, s.admissionId); },
                         [](const GateSubject &) {
                             return GateRefusal{QStringLiteral("Patient can't be transferred at this time. There are "
                                                               "still pending requests."),
                                                kNotification, ui::Icon::Information};
                         },
                         GateStage::Shown, GateRow::PendingRequest});
    if (refuseOpenTank)
        gates.push_back({[](db::Connection &conn, const GateSubject &s) { return hasOpenOxygenTank(conn, s.admissionId); },
                         [](const GateSubject &) {
                             return GateRefusal{QStringLiteral("You can't transfer patient right now, please turn-off "
                                                               "the oxygen tank in Post Charges."),
                                                kNotification, ui::Icon::Critical};
                         },
                         GateStage::Saving});
    return gates;
}

SaveGates dischargeTabGates(bool dischargeDateValid)
{
    const auto refusal = [](const char *text) {
        return [text](const GateSubject &) {
            return GateRefusal{QLatin1String(text), kNotification, ui::Icon::Exclamation};
        };
    };
    const auto notice = [](db::Connection &conn, const GateSubject &s) {
        return conn.callProcedure(QStringLiteral("STATION..Nurse_CheckDischargeNotice"), {s.admissionId});
    };
    return {
        {[notice](db::Connection &conn, const GateSubject &s) { return notice(conn, s).isEmpty(); },
         refusal("You are not allowed to discharge this patient. Please process/send first the Discharge Order to "
                 "Billing Dept.")},
        {[notice](db::Connection &conn, const GateSubject &s) {
             const db::Recordset rs = notice(conn, s);
             return !rs.isEmpty() && rs.text(QStringLiteral("RecordStatus")).trimmed() != QLatin1String("P");
         },
         refusal("You are not allowed to discharge this patient. Wait for the Billing to print the Processing Sheet.")},
        {[dischargeDateValid](db::Connection &, const GateSubject &) { return !dischargeDateValid; },
         refusal("Please provide a valid discharge date.")},
        {[](db::Connection &conn, const GateSubject &s) {
             return !conn.callProcedure(QStringLiteral("STATION..List_PendingRequest"), {s.admissionId}).isEmpty();
         },
         refusal("Patient has pending request(s)! Can't discharge this patient.")},
    };
}

SaveGates dischargeOrderGates(const DischargeOrderSettings &settings)
{
    SaveGates gates{
        {[](db::Connection &conn, const GateSubject &s) { return hasPendingRequest(conn, s.admissionId); },
         [](const GateSubject &) {
             return GateRefusal{
                 QStringLiteral("You can`t send discharge order at this time.There are still pending requests."),
                 kNotification, ui::Icon::Information};
         },
         GateStage::Shown, GateRow::PendingRequest},
        {[](db::Connection &conn, const GateSubject &s) { return hasRemoteControlCharges(conn, s.admissionId); },
         [](const GateSubject &) {
             return GateRefusal{QStringLiteral("Records indicate that the Patient has Remote Control Charges! ") + kCrLf
                                    + QStringLiteral("Please credit first the remote control charge before sending "
                                                     "Discharge Order."),
                                kNotification, ui::Icon::Information};
         },
         GateStage::Opening},
    };
    if (!settings.noUnpaidAssessmentsIn.isEmpty())
        gates.push_back({[dept = settings.noUnpaidAssessmentsIn](db::Connection &conn, const GateSubject &s) {
                             return hasUnpaidAssessments(conn, s.admissionId, dept);
                         },
                         [](const GateSubject &) {
                             return GateRefusal{QStringLiteral("You can't send discharge order at this time. There are "
                                                               "still unpaid assessments."),
                                                kNotification, ui::Icon::Information};
                         },
                         GateStage::Pressed});
    if (settings.noOpenTank)
        gates.push_back({[](db::Connection &conn, const GateSubject &s) { return hasOpenOxygenTank(conn, s.admissionId); },
                         [plain = settings.window == DischargeOrderWindow::Plain](const GateSubject &) {
                             return GateRefusal{
                                 plain ? QStringLiteral("You can't send Notice right now, please turn- off the tank first.")
                                       : QStringLiteral("You can't send discharge order right now, please turn-off the "
                                                        "tank first."),
                                 kNotification, ui::Icon::Critical};
                         },
                         GateStage::BeforeSignIn});
    return gates;
}

} // namespace rules
