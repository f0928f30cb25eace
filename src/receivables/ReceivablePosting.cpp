#include "receivables/ReceivablePosting.h"

#include "charges/ChargePosting.h"
#include "charges/clsDrug.h"
#include "platform/components/Drug.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "receivables/RecvContext.h"
#include "rules/AccountChecks.h"
#include "rules/RateLookups.h"
#include "rules/SaveGates.h"
#include "rules/SlipChecks.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/clsParameters.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"

using namespace charges;

namespace receivables {

namespace {

const QString kNotification = QStringLiteral("Notification");

bool isOxygenReadingLine(const ui::CellTable &t, int r)
{
    return text::leadingNumber(t.cell(r, colPsiFlag).trimmed()) > db::Decimal()
           && t.cell(r, colDept).trimmed() == QLatin1String("OX");
}

template <typename F>
bool reportErrors(F &&f)
{
    try {
        f();
        return true;
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return false;
}

} // namespace

SlipSeries receivableSlipSeries()
{
    return {QStringLiteral("Chargeslip"), QStringLiteral("C"), gParameters.NewCSlipFormat(), QStringLiteral("A")};
}

bool checkReceivableLines(const ui::CellTable &t)
{
    if (t.rows() <= 2) {
        ui::msgBox(QStringLiteral("Can't save a blank charge! Enter a charge first."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kNotification);
        return false;
    }
    bool anyDescription = false;
    for (int r = 1; r < t.rows(); ++r) {
        if (!t.cell(r, colDescription).isEmpty() && t.cell(r, colQuantity).isEmpty()) {
            ui::msgBox(QStringLiteral("Please enter quantity to request for ") + t.cell(r, colDescription)
                           + QStringLiteral("."),
                       ui::Buttons::Ok, ui::Icon::Information, kNotification);
            return false;
        }
        anyDescription = anyDescription || !t.cell(r, colDescription).trimmed().isEmpty();
    }
    if (!anyDescription) {
        ui::msgBox(QStringLiteral("Can't save a blank charge! Please enter charges first."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kNotification);
        return false;
    }
    if (HasDuplicateRows(t)) {
        ui::msgBox(QStringLiteral("Please double-check list for duplicate items."), ui::Buttons::Ok,
                   ui::Icon::Information, kNotification);
        return false;
    }
    return true;
}

namespace {

// A medicine line without its dosage stops the whole posting before
// anything is written; the message names that line's own item.
bool dosagesPresent(const ui::CellTable &t)
{
    for (int r = 1; r < t.rows(); ++r) {
        const QString dept = t.cell(r, colDept);
        if (dept.trimmed().isEmpty() || !t.cell(r, colDosage).isEmpty() || !IsPharmacyRevenue(dept))
            continue;
        ui::msgBox(QStringLiteral("DOSAGE ID for ") + t.cell(r, colDescription)
                       + QStringLiteral(" is empty. The system can't process the specified item."),
                   ui::Buttons::Ok, ui::Icon::Critical, kNotification);
        return false;
    }
    return true;
}

} // namespace

std::optional<PostedLateCharges> saveLateCharges(ui::CellTable &t, const ChargeContext &ctx, QWidget *parent)
{
    std::optional<PostedLateCharges> out;
    reportErrors([&] {
        if (!checkReceivableLines(t))
            return;
        // A hint before the question and sign-in boxes: the posting asks the
        // same list again, of every line too, under the admission's hold.
        rules::LineTerms terms;
        terms.checkStock = gAllowZeroOnHand;
        const rules::SaveGates gates = rules::receivableGates(terms);
        const rules::GateSubject subject{ctx.admissionId(), ctx.header.txtPatient, QString()};
        if (!rules::passes(shell::connection(), gates, subject))
            return;
        for (rules::GateLine &line : completeLines(t)) {
            if (!rules::linePasses(shell::connection(), gates, subject, line))
                return;
        }
        if (ui::msgBox(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the "
                                      "Department Code and the Item Code of the Procedure/Item.")
                           + QStringLiteral("\n\r") + QStringLiteral("Do you want to proceed in saving this charge(s)?"),
                       ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Important Message"))
            != ui::Answer::Yes)
            return;
        while (!frmTransaction_UserValidation::ask(parent)) {
            if (ui::msgBox(QStringLiteral("Selected charge(s) will not be saved! ") + QStringLiteral("\r\n")
                               + QStringLiteral("Are you sure you want to save this Charge(s)?"),
                           ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Confirmation"))
                != ui::Answer::Yes)
                return;
        }
        // The sign-in left the user in its mailbox, where other windows read it.
        const QString userId = gValidatedUserId;
        if (!dosagesPresent(t))
            return;
        db::Connection &conn = shell::connection();
        bool anyComplete = false;
        for (int r = 1; r < t.rows(); ++r)
            anyComplete = anyComplete || CompleteRow(t, r);
        if (anyComplete && !hasSlipCounter(conn)) {
            ui::msgBox(QStringLiteral("No chargeslip sequence number set for NWX."), ui::Buttons::Ok,
                       ui::Icon::Information, kNotification);
            return;
        }
        const PostedLateCharges posted = postLateCharges(conn, t, ctx, GetServerDateTime(), userId, gStationCode);
        if (!posted.refusal.isEmpty()) {
            rules::tell(posted.refusalBox);
            return;
        }
        out = posted;
    });
    return out;
}

PostedLateCharges postLateCharges(db::Connection &conn, const ui::CellTable &t, const ChargeContext &ctx,
                                  const QDateTime &now)
{
    return postLateCharges(conn, t, ctx, now, gValidatedUserId, gStationCode);
}

PostedLateCharges postLateCharges(db::Connection &conn, const ui::CellTable &t, const ChargeContext &ctx,
                                  const QDateTime &now, const QString &userId, const QString &stationCode)
{
    PostedLateCharges out;
    out.postedAt = now;
    const QString adm = ctx.admissionId();
    const QString kind = ctx.patientType();
    const SlipPrintTable print(conn);
    const auto refused = [&](const rules::SaveRefused &r) {
        PostedLateCharges nothing;
        nothing.postedAt = now;
        nothing.refusal = r.refusal().text;
        nothing.refusalBox = r.refusal();
        return nothing;
    };
    db::Transaction tx(conn, db::Hold::admission(adm));
    // The search refused an invoiced account and the lines met their stock
    // as they were typed; billing may have invoiced the account since, and
    // another save may have taken the stock.
    rules::LineTerms terms;
    terms.checkStock = gAllowZeroOnHand;
    const rules::GateLines lines = completeLines(t);
    if (!lines.empty()) {
        try {
            rules::checkAgain(conn, rules::receivableGates(terms), {adm, ctx.header.txtPatient, QString()}, lines);
        } catch (const rules::SaveRefused &r) {
            return refused(r);
        }
    }
    std::vector<StockMove> stock;
    for (int r = 1; r < t.rows(); ++r) {
        if (!CompleteRow(t, r))
            continue;
        if (out.slipNumber.isEmpty())
            out.slipNumber = drawChargeSlipNumber(conn, receivableSlipSeries(), print);
        const QString slip = out.slipNumber;
        const QString dept = t.cell(r, colDept);
        const QString code = t.cell(r, colCode);
        const QString location = t.cell(r, colLocation);
        const db::Decimal quantity = cellNumber(t, r, colQuantity);
        const db::Decimal amount = cellNumber(t, r, colAmount);
        if (!location.trimmed().isEmpty()) {
            components::StockCardEntry e = stockCardLine(conn, t, r, ctx, slip, now, kind, userId, stationCode);
            e.MovesStock = false;
            drug().AppendStockCard(conn, e);
            stock.push_back({location, code, quantity, r});
            print.addLine(conn, slip, code, amount, quantity, dept, t.cell(r, colDescription));
        } else {
            conn.callProcedure(QStringLiteral("STATION..Nurse_AppendCharging"),
                               {ctx.hospitalNumber(), adm, code, amount, quantity, now, dept, QStringLiteral("X"),
                                userId, t.cell(r, colDescription), kind, QStringLiteral("D"), ctx.roomId(),
                                stationCode, QStringLiteral(" "), slip.trimmed(), t.cell(r, colARCode).trimmed()});
        }
        if (isOxygenReadingLine(t, r)) {
            conn.callProcedure(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"),
                               {adm.trimmed(), slip, code.trimmed(),
                                text::leadingNumber(t.cell(r, colInitialPsi).trimmed()),
                                text::leadingNumber(t.cell(r, colLastPsi).trimmed()), t.cell(r, colQuantity).trimmed(),
                                t.cell(r, colAmount).trimmed(), t.cell(r, colTank).trimmed(), userId,
                                stationCode});
        }
        ++out.linesPosted;
    }
    try {
        moveStock(conn, stock, terms.checkStock);
    } catch (const rules::SaveRefused &r) {
        return refused(r);  // nothing stays written: the transaction is not committed
    }
    if (out.linesPosted > 0) {
        conn.execute(kind == QLatin1String("O")
                         ? QStringLiteral("Update Patient_Data..tbOutPatient Set LateCharges = 0 Where IDNum = ?")
                         : QStringLiteral("Update Patient_Data..tbPatient Set LateCharges = 0 Where IDNum = ?"),
                     {adm.trimmed()});
    }
    tx.commit();
    return out;
}

void printLateChargeSlip(const ChargeContext &ctx, const QString &slipNumber, const QDateTime &when)
{
    if (!gIsPrintChargeSlip)
        return;
    OpenCrystalReport(reportTemplatePath(QStringLiteral("Charge_Slip_New.RPT")),
                      slipParameters(ctx, slipNumber, when, gValidatedUserId, gValidatedUserName, false));
    ShowCrystalReport(false, QStringLiteral("Print ChargeSlip"), false, false);
}

void reprintLateChargeSlip(const ChargeContext &ctx, const QString &slipNumber, const QDateTime &postedAt)
{
    shell::connection().callProcedure(QStringLiteral("STATION..sp_NWX_ReprintChargeSlip"), {slipNumber.trimmed()});
    QString file = QStringLiteral("Charge_Slip_New.RPT");
    if (!gNurseNoPreprinted
        && ui::msgBox(QStringLiteral("Reprint Charge Slip! [YES] Preprinted Form [NO] Blank Paper"), ui::Buttons::YesNo,
                      ui::Icon::Information, QStringLiteral("Confirmation"))
               != ui::Answer::Yes)
        file = QStringLiteral("Charge_Slip_BlankForm.RPT");
    const QString code = gSession ? gSession->EmployeeCode() : QString();
    // The signer in the form the original slip gives its signer.
    const QString name = gSession ? gSession->EmployeeFullName() : QString();
    OpenCrystalReport(reportTemplatePath(file), slipParameters(ctx, slipNumber, postedAt, code, name, true));
    ShowCrystalReport(false, QStringLiteral("Reprint ChargeSlip"), false, false);
}

bool revokeLateCharge(const ChargeContext &ctx, const PostedCharge &line, const QDateTime &chargedAt, QWidget *parent)
{
    if (line.slip.trimmed().isEmpty())
        return false;
    bool revoked = false;
    const rules::SaveGates gates = rules::receivableRevocationGates();
    const rules::GateSubject subject{ctx.admissionId(), ctx.header.txtPatient, QString()};
    reportErrors([&] {
        db::Connection &conn = shell::connection();
        // A hint before the question and sign-in boxes: the revocation asks
        // the same list again under the admission's hold.
        if (!rules::passes(conn, gates, subject))
            return;
        const db::Recordset verify = conn.callProcedure(QStringLiteral("STATION..sp_VerifyNurse_Charges"),
                                                        {ctx.admissionId(), line.code, line.slip, line.dept});
        if (!verify.eof() && verify.number(QStringLiteral("Amount")) <= db::Decimal()) {
            ui::msgBox(QStringLiteral("Can't cancel these Charges. The Total Amount is already zero."), ui::Buttons::Ok,
                       ui::Icon::Critical, kNotification);
            return;
        }
        // The server's check sums the item's postings under the slip: it
        // sees neither the line's returns nor its earlier partial revocation.
        const RevocationShare share = revocationShare(conn, ctx.admissionId(), line);
        if (!share.refusal.isEmpty()) {
            ui::msgBox(share.refusal, ui::Buttons::Ok, ui::Icon::Critical, kNotification);
            return;
        }
        if (ui::msgBox(revocationQuestion(QStringLiteral("Are you sure you want to revoke this charge?"), share),
                       ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation"))
            != ui::Answer::Yes)
            return;
        const auto tryAgain = [&] {
            return ui::msgBox(QStringLiteral("Selected charge(s) will not be cancelled! ") + QStringLiteral("\r\n")
                                  + QStringLiteral("Are you sure you want to revoke ") + line.description
                                  + QStringLiteral("?"),
                              ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Confirmation"))
                   == ui::Answer::Yes;
        };
        while (!frmTransaction_UserValidation::ask(parent, 1)) {
            if (!tryAgain())
                return;
        }
        if (!CheckUserRight(QStringLiteral("22"), gValidatedUserId)) {
            ui::msgBox(QStringLiteral("Sorry, you don't have access right to Cancel Charge(s)."), ui::Buttons::Ok,
                       ui::Icon::Information, kNotification);
            return;
        }
        if (gIsAllowSupervisorCodeForCancellationOfCharges) {
            while (!frmSupervisorAccessCode::ask(parent) || gSupervisorId.trimmed().isEmpty()) {
                if (!tryAgain())
                    return;
            }
        } else {
            gSupervisorId.clear();
        }
        const QDateTime now = GetServerDateTime();
        const QString arCode = GetARCode(line.dept, gStationCode, QStringLiteral("2"));
        RevocationTerms terms;
        terms.patientType = ctx.patientType();
        terms.room = terms.patientType == QLatin1String("I") ? ctx.admissionRoom() : QStringLiteral("OPD/ER");
        terms.chargedAt = chargedAt;
        terms.closesTank = false;
        terms.gates = gates;
        QString refusal;
        try {
            refusal = writeRevocationShare(conn, ctx, line, now, arCode, terms);
        } catch (const rules::SaveRefused &refused) {
            rules::tell(refused.refusal());
            return;
        }
        if (!refusal.isEmpty()) {
            ui::msgBox(refusal, ui::Buttons::Ok, ui::Icon::Critical, kNotification);
            return;
        }
        revoked = true;
    });
    return revoked;
}

} // namespace receivables
