#include "charges/ChargeRevocation.h"

#include "charges/clsDrug.h"
#include "platform/components/Drug.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "rules/AccountChecks.h"
#include "rules/RateLookups.h"
#include "shell/CommonBoxes.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/clsParameters.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"

namespace charges {

namespace {

const QString kNotification = QStringLiteral("Notification");

} // namespace

components::StockCardEntry reversalStockCard(const PostedCharge &line, const ChargeContext &context,
                                             const QDateTime &when, const QString &arCode, const QString &patientType)
{
    const db::Decimal quantity = text::leadingNumber(line.quantity);
    const db::Decimal amount = text::leadingNumber(line.amount);
    components::StockCardEntry e;
    e.HospitalNumber = context.hospitalNumber();
    e.AdmissionId = context.admissionId();
    e.ItemId = line.code;
    e.TransDate = when;
    e.RefNum = line.slip;
    e.Quantity = -quantity;
    e.Amount = -amount;
    e.UserId = gValidatedUserId;
    e.DosageId = line.hasDosage ? line.dosage : QString();
    e.LocationId = line.location;
    e.RoomId = context.roomId();
    e.Revenue = GetInventoryType(line.location) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
    e.TransType = QStringLiteral("D");
    e.PatientType = patientType;
    e.Description = line.description;
    e.StationId = gStationCode;
    e.ARCode = arCode;
    return e;
}

bool revokeCharge(const ChargeContext &context, const PostedCharge &line, QWidget *parent)
{
    if (line.slip.trimmed().isEmpty())
        return false;
    try {
        if (IsAccountClosed(context.admissionId()))
            return false;
        if (gParameters.NoPackageItemExclude() && !line.package.trimmed().isEmpty()) {
            ui::msgBox(QStringLiteral("Sorry, you are not allowed to revoke package items."), ui::Buttons::Ok,
                       ui::Icon::Information, kNotification);
            return false;
        }
        db::Connection &conn = shell::connection();
        const db::Recordset verify = conn.callProcedure(QStringLiteral("STATION..sp_VerifyNWX_Charges"),
                                                        {context.admissionId(), line.code, line.slip, line.dept});
        if (!verify.eof() && verify.number(QStringLiteral("Amount")) <= db::Decimal()) {
            ui::msgBox(QStringLiteral("Can't revoke this charge. The Total Amount is already zero."), ui::Buttons::Ok,
                       ui::Icon::Critical, kNotification);
            return false;
        }
        if (ui::msgBox(QStringLiteral("Are you sure you want to revoke ") + line.description + QStringLiteral("?"),
                       ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation"))
            != ui::Answer::Yes)
            return false;
        while (!frmTransaction_UserValidation::ask(parent, 1)) {
            if (ui::msgBox(QStringLiteral("Selected charges will not be revoked! ") + QStringLiteral("\r\n")
                               + QStringLiteral("Are you sure you want to revoke this charge?"),
                           ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Confirmation"))
                != ui::Answer::Yes)
                return false;
        }
        if (!CheckUserRight(QStringLiteral("22"), gValidatedUserId)) {
            ui::msgBox(QStringLiteral("Sorry, you don't have access right to revoke charges."), ui::Buttons::Ok,
                       ui::Icon::Information, kNotification);
            return false;
        }
        if (!gIsAllowSupervisorCodeForCancellationOfCharges) {
            gSupervisorId.clear();
        } else {
            while (!frmSupervisorAccessCode::ask(parent) || gSupervisorId.trimmed().isEmpty()) {
                if (ui::msgBox(QStringLiteral("Selected charge(s) will not be cancelled! ") + QStringLiteral("\r\n")
                                   + QStringLiteral("Are you sure you want to revoke ") + line.description
                                   + QStringLiteral("?"),
                               ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Confirmation"))
                    != ui::Answer::Yes)
                    return false;
            }
        }
        const QDateTime now = GetServerDateTime();
        const QString arCode = GetARCode(line.dept, gStationCode, QStringLiteral("2"));
        const db::Decimal quantity = text::leadingNumber(line.quantity);
        const db::Decimal amount = text::leadingNumber(line.amount);
        db::Transaction tx(conn);
        if (!line.location.trimmed().isEmpty()) {
            components::StockCardEntry e = reversalStockCard(line, context, now, arCode, QStringLiteral("I"));
            e.PackageId = line.package.trimmed();
            drug().AppendStockCard(conn, e);
            conn.callProcedure(QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo"),
                               {context.admissionId().trimmed(), e.Revenue, line.code.trimmed(), -amount,
                                gSupervisorId.trimmed(), -quantity, line.slip, gValidationRemarks.trimmed()});
        } else {
            conn.callProcedure(QStringLiteral("STATION..Nurse_UpdateCharging"),
                               {context.hospitalNumber(), context.admissionId(), line.code, amount, quantity, now,
                                line.dept, gValidatedUserId, QStringLiteral("I"), QStringLiteral("C"),
                                context.admissionRoom(), line.slip, arCode, gSupervisorId.trimmed(),
                                gValidationRemarks.trimmed()});
            if (line.dept.trimmed() == QLatin1String("OX") && gParameters.AllowOpenCloseTank()
                && gParameters.OXTankItemCode() == line.code.trimmed()) {
                conn.execute(QStringLiteral("Update Station..tbOpenClosetank Set Status = 0, ClosingTime = getdate(), "
                                            "closeby = ? Where IDNum = ? And Refnum = ? And Status = 1"),
                             {gValidatedUserId, context.admissionId(), line.slip});
            }
        }
        tx.commit();
        return true;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return false;
}

} // namespace charges
