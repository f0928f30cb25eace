/*
 * Checks the charge grid, has the user confirm and sign in, and writes the complete lines under
 * one charge slip. save runs checkLines first, then takes a snapshot of the session in
 * PostingValues, then calls post, which repeats the checks under the admission's hold and writes
 * inside one transaction. A line with a location goes to the stock card; one without goes to the
 * charging procedure. Stock is moved after the loop, and a refusal or error before the commit
 * leaves the transaction uncommitted.
 */
#include "charges/ChargePosting.h"

#include "charges/ChargeSlips.h"
#include "charges/Oxygen.h"
#include "charges/IssueLeft.h"
#include "charges/clsDrug.h"
#include "platform/components/Drug.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/AccountChecks.h"
#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"
#include "rules/SaveGates.h"
#include "rules/SlipChecks.h"
#include "rules/frmRequestingDoctor.h"
#include "shell/CommonBoxes.h"
#include "shell/Session.h"
#include "shell/clsParameters.h"
#include "shell/frmTransaction_UserValidation.h"

namespace charges {

namespace {

const QString kNotification = QStringLiteral("Notification");

// The station code is a parameter because checkLines uses the session's present value while post
// uses the one kept in its PostingValues.
rules::GateSubject gateSubject(const ChargeContext &ctx, const QString &stationCode)
{
    return {ctx.admissionId(), ctx.header.txtPatient, stationCode};
}

} // namespace

// Copies the session's values at one moment, so that a posting keeps the same user, station and
// settings even if the globals change during it. For a save it must follow the sign-in, which sets
// the validated user.
PostingValues PostingValues::current()
{
    PostingValues v;
    v.userId = gValidatedUserId;
    v.stationCode = gStationCode;
    v.doctorCode = gRequestingDoctorCode;
    v.doctorName = gRequestingDoctorName;
    v.onlyPackageSlip = gParameters.OnlyShowPackageCSlip();
    v.openCloseTank = gParameters.AllowOpenCloseTank();
    v.tankItemCode = gParameters.OXTankItemCode();
    v.pipeNoInitialCharge = gParameters.PipeOXNoInitialCharge();
    v.checkStock = gAllowZeroOnHand;
    return v;
}

ChargePosting::ChargePosting(ui::CellTable &table, const ChargeContext &context, QWidget *parent)
    : m_t(table), m_ctx(context), m_parent(parent)
{
}

// Stops at the first problem; the grid is changed only through the repeat answers in
// colRepeatSeen. The order matters: the last loop skips incomplete lines, so the earlier ones must
// already have refused those that hold an item code and a description.
bool ChargePosting::checkLines()
{
    // A hint before the question and sign-in boxes: the posting asks the
    // same list again under the admission's hold.
    const rules::SaveGates gates = rules::chargeGates(PostingValues::current().lineTerms());
    const rules::GateSubject subject = gateSubject(m_ctx, gStationCode);
    if (!rules::passes(shell::connection(), gates, subject))
        return false;
    // Two rows mean the heading and a single line, so this catches a grid with nothing chargeable
    // entered yet.
    if (m_t.rows() == 2 && !CompleteRow(m_t, 1)) {
        ui::msgBox(QStringLiteral("Can't save a blank charge. Please enter charges first."), ui::Buttons::Ok,
                   ui::Icon::Information, kNotification);
        return false;
    }
    for (int r = 1; r < m_t.rows(); ++r) {
        // Only an empty cell is caught here; a quantity of 0 with an amount of 0 is left to the
        // next loop.
        if (!m_t.cell(r, colDescription).isEmpty() && m_t.cell(r, colQuantity).isEmpty()) {
            ui::msgBox(QStringLiteral("Please enter quantity to request for ") + m_t.cell(r, colDescription)
                           + QStringLiteral("."),
                       ui::Buttons::Ok, ui::Icon::Information, kNotification);
            return false;
        }
    }
    // The posting writes complete lines only: a line holding an item that
    // would not be charged (no price, or a quantity that reads as none, as
    // an oxygen line's may) is refused in words, never left out of the save
    // without one.
    for (int r = 1; r < m_t.rows(); ++r) {
        const QString description = m_t.cell(r, colDescription);
        if (description.trimmed().isEmpty() || m_t.cell(r, colCode).trimmed().isEmpty() || CompleteRow(m_t, r))
            continue;
        // The price picks the message: at 50 with an amount of 0 the quantity is asked for, at 0
        // the user is told to delete the line.
        ui::msgBox(cellNumber(m_t, r, colUnitPrice) > db::Decimal()
                       ? description.trimmed() + QStringLiteral(" has no quantity to charge. Please enter the quantity used.")
                       : description.trimmed()
                             + QStringLiteral(" has no price, so it cannot be charged. Please delete the line, or "
                                              "contact EDP for further assistance."),
                   ui::Buttons::Ok, ui::Icon::Information, kNotification);
        return false;
    }
    bool anyDescription = false;
    for (int r = 1; r < m_t.rows(); ++r)
        anyDescription = anyDescription || !m_t.cell(r, colDescription).trimmed().isEmpty();
    // Catches a grid of several blank lines, which the single-line test above lets through.
    if (!anyDescription) {
        ui::msgBox(QStringLiteral("Can't save a blank data. Please enter charges first."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kNotification);
        return false;
    }
    if (HasDuplicateRows(m_t)) {
        ui::msgBox(QStringLiteral("Please double-check list for duplicate items."), ui::Buttons::Ok,
                   ui::Icon::Information, kNotification);
        return false;
    }
    // A pharmacy line must carry its dosage; checked for every line before
    // anything is written, naming the line's own item.
    for (int r = 1; r < m_t.rows(); ++r) {
        const QString dept = m_t.cell(r, colDept);
        // A line without a department, or with its dosage filled in, needs no revenue lookup.
        if (dept.trimmed().isEmpty() || !m_t.cell(r, colDosage).isEmpty())
            continue;
        if (IsPharmacyRevenue(dept)) {
            ui::msgBox(QStringLiteral("DOSAGE ID for ") + m_t.cell(r, colDescription)
                           + QStringLiteral(" is empty. The system can't process the specified item."),
                       ui::Buttons::Ok, ui::Icon::Critical, kNotification);
            return false;
        }
    }
    // Every line meets its rows again as the posting will ask them; the
    // repeat question is asked here of a posting made since the line was
    // entered, and the answer goes with the line.
    for (int r = 1; r < m_t.rows(); ++r) {
        if (!CompleteRow(m_t, r))
            continue;
        // The check works on this copy of the row, and its repeatSeen is written back below: post
        // builds its lines from the grid again and would otherwise lose the answer.
        rules::GateLine line = gateLine(m_t, r);
        if (!rules::linePasses(shell::connection(), gates, subject, line))
            return false;
        m_t.setCell(r, colRepeatSeen, line.repeatSeen);
    }
    return true;
}

// Returns the posted slip, or none when the user declines, a check fails or an error has been
// shown. m_refusedUnderHold is cleared first, so that afterwards it speaks for this attempt alone.
std::optional<PostedSlip> ChargePosting::save(const std::function<void()> &beforePosting)
{
    m_refusedUnderHold = false;
    try {
        if (!checkLines())
            return std::nullopt;
        if (ui::msgBox(QStringLiteral("Please verify that the items entered are true and correct. ") + QStringLiteral("\n\r")
                           + QStringLiteral("Do you want to proceed in saving these charges?"),
                       ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Confirmation"))
            != ui::Answer::Yes)
            return std::nullopt;
        // A sign-in that does not succeed leads to a question: Yes opens the sign-in again, any
        // other answer ends the save with nothing posted.
        while (!frmTransaction_UserValidation::ask(m_parent)) {
            if (ui::msgBox(QStringLiteral("Selected charge(s) will not be saved. ") + QStringLiteral("\r\n")
                               + QStringLiteral("Are you sure you want to save this Charge(s)?"),
                           ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Message"))
                != ui::Answer::Yes)
                return std::nullopt;
        }
        // The sign-in left the user in its mailbox, where other windows read it.
        PostingValues values = PostingValues::current();
        // Runs once the user has confirmed and signed in, before a slip number is drawn; the
        // callback may be empty.
        if (beforePosting)
            beforePosting();
        bool icLine = false;
        for (int r = 1; r < m_t.rows(); ++r)
            icLine = icLine || m_t.cell(r, colDept).trimmed() == QLatin1String("IC");
        if (icLine) {
            const auto doctor = frmRequestingDoctor::ask(m_parent);
            // One IC line is enough to ask for the doctor. When the box gives none, the doctor
            // copied from the session is blanked, so that a doctor left there earlier does not go
            // onto this slip.
            values.doctorCode = doctor ? doctor->code : QString();
            values.doctorName = doctor ? doctor->name : QString();
        }
        db::Connection &conn = shell::connection();
        bool anyComplete = false;
        for (int r = 1; r < m_t.rows(); ++r)
            anyComplete = anyComplete || CompleteRow(m_t, r);
        // Tested ahead of the transaction, and only when a complete line will need a number.
        if (anyComplete && !hasSlipCounter(conn)) {
            ui::msgBox(QStringLiteral("No chargeslip sequence number set for NWX."), ui::Buttons::Ok,
                       ui::Icon::Information, kNotification);
            return std::nullopt;
        }
        // One server time serves the whole slip: the charges, the stock card entries and a tank
        // opening share it.
        const QDateTime now = GetServerDateTime();
        PostedSlip slip = post(conn, now, values);
        // A refusal tied to a line or to the stock comes back in the slip, while one about the
        // whole save is thrown; both end in the same flag and message.
        if (!slip.refusal.isEmpty()) {
            m_refusedUnderHold = true;
            rules::tell(slip.refusalBox);
            return std::nullopt;
        }
        // Said after post has returned, when the commit is already done.
        if (slip.tankOpened)
            ui::msgBox(QStringLiteral("Oxygen tank successfully opened."), ui::Buttons::Ok, ui::Icon::Information,
                       kNotification);
        return slip;
    } catch (const rules::SaveRefused &refused) {
        // Only refusals set the flag; the database and other errors caught below leave it false.
        m_refusedUnderHold = true;
        rules::tell(refused.refusal());
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return std::nullopt;
}

// Fills a stock card entry from the row and the context without writing it; the connection serves
// only the inventory type lookup. PackageId and MovesStock are left for the caller to set.
components::StockCardEntry stockCardLine(db::Connection &conn, const ui::CellTable &t, int row,
                                         const ChargeContext &context, const QString &slip, const QDateTime &when,
                                         const QString &patientType, const QString &userId,
                                         const QString &stationCode)
{
    const QString location = t.cell(row, colLocation);
    components::StockCardEntry e;
    e.HospitalNumber = context.hospitalNumber();
    e.AdmissionId = context.admissionId();
    e.ItemId = t.cell(row, colCode);
    e.TransDate = when;
    e.RefNum = slip;
    e.Quantity = cellNumber(t, row, colQuantity);
    e.Amount = cellNumber(t, row, colAmount);
    e.UserId = userId;
    e.DosageId = t.cell(row, colDosage);
    e.LocationId = location;
    e.RoomId = context.roomId();
    // Type C gives CS; any other answer, an empty one included, gives PH.
    e.Revenue = GetInventoryType(conn, location) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
    e.PatientType = patientType;
    e.Description = t.cell(row, colDescription);
    e.StationId = stationCode;
    e.ARCode = t.cell(row, colARCode).trimmed();
    return e;
}

// For callers without a snapshot of their own: posts with the session's values as they are now.
PostedSlip ChargePosting::post(db::Connection &conn, const QDateTime &now)
{
    return post(conn, now, PostingValues::current());
}

// Writes the complete lines on the caller's connection and commits once, at the end. The result
// carries the slip number and the line count, or a refusal with its text; with a refusal set,
// nothing was committed. A posting without a complete line draws no number and leaves slipNumber
// empty.
PostedSlip ChargePosting::post(db::Connection &conn, const QDateTime &now, const PostingValues &values)
{
    PostedSlip out;
    out.postedAt = now;
    const QString adm = m_ctx.admissionId();
    const SlipPrintTable print(conn);
    // Three conditions must hold together: department OX, the open and close setting on, and the
    // configured tank item's code. Only the cells are trimmed, so the configured code must match
    // as it stands.
    const auto opensTank = [&](int r) {
        return m_t.cell(r, colDept).trimmed() == QLatin1String("OX") && values.openCloseTank
               && m_t.cell(r, colCode).trimmed() == values.tankItemCode;
    };
    // Builds a fresh slip instead of reusing out, whose number and count may already be filled
    // from lines that are not kept.
    const auto refusedLine = [&](const rules::SaveRefused &refused) {
        PostedSlip refusedSlip;
        refusedSlip.postedAt = now;
        refusedSlip.refusal = refused.refusal().text;
        refusedSlip.refusalBox = refused.refusal();
        refusedSlip.refusedRow = refused.lineRow();
        return refusedSlip;
    };
    // Opened before the checks below, so that the checks and the writes fall within the same
    // transaction and hold.
    db::Transaction tx(conn, db::Hold::admission(adm));
    // The save's rows, then every line's rows, as the window asked them
    // while the lines were typed and when Save was pressed: another desktop
    // may have opened a tank, posted the same item or taken the stock since.
    try {
        rules::checkAgain(conn, rules::chargeGates(values.lineTerms()), gateSubject(m_ctx, values.stationCode),
                          completeLines(m_t));
    } catch (const rules::SaveRefused &refused) {
        // A refusal of the save as a whole has no line to report and goes up to the caller; one
        // about a line is returned with its row.
        if (!refused.byLine())
            throw;
        return refusedLine(refused);
    }
    bool issuedStock = false;
    std::vector<StockMove> stock;
    for (int r = 1; r < m_t.rows(); ++r) {
        const QString dept = m_t.cell(r, colDept);
        const QString code = m_t.cell(r, colCode);
        if (!CompleteRow(m_t, r))
            continue;
        // Drawn at the first complete line and shared by the rest: if rows 1 and 3 of three are
        // complete, row 1 draws the number, row 3 reuses it and linesPosted ends 2 higher.
        if (out.slipNumber.isEmpty())
            out.slipNumber = drawChargeSlipNumber(conn, slipSeriesFor(adm), print);
        const QString slip = out.slipNumber;
        const QString package = m_t.cell(r, colPackage).trimmed();
        const db::Decimal quantity = cellNumber(m_t, r, colQuantity);
        const db::Decimal amount = cellNumber(m_t, r, colAmount);
        const QString location = m_t.cell(r, colLocation);
        // The location decides the route, not the department: a row with one is issued through the
        // stock card, a row without one is charged through the procedure below.
        if (!location.isEmpty()) {
            components::StockCardEntry e =
                stockCardLine(conn, m_t, r, m_ctx, slip, now, QStringLiteral("I"), values.userId, values.stationCode);
            e.PackageId = package;
            // The entry is appended without moving stock; the quantity is queued instead, and all
            // the lines are moved together after the loop.
            e.MovesStock = false;
            drug().AppendStockCard(conn, e);
            stock.push_back({location, code, quantity, r});
            issuedStock = true;
            if (!package.isEmpty()) {
                // Looks for this slip's stock card line of the item that still has no package and
                // puts the package code on it. With no such line, or a sequence number of 0,
                // nothing is updated.
                const db::Recordset seq = conn.open(
                    QStringLiteral("Select SequenceNumber From INVENTORY..tbInvStockcard  Where IDNum = ? and ItemId = ? "
                                   "and RefNum = ? and Isnull(PackageID,'') = '' "),
                    {adm.trimmed(), code.trimmed(), slip.trimmed()});
                if (!seq.eof() && seq.integer(0) != 0)
                    conn.execute(QStringLiteral("Update INVENTORY..tbInvStockcard Set PackageID = ? Where SequenceNumber = ?"),
                                 {package, qint64(seq.integer(0))});
            }
            // With onlyPackageSlip on, an issued package line is still recorded and counted but
            // gets no line in the print table; issued lines without a package get one either way.
            if (package.isEmpty() || !values.onlyPackageSlip)
                print.addLine(conn, slip, code, amount, quantity, dept, m_t.cell(r, colDescription));
        } else {
            conn.callProcedure(QStringLiteral("STATION..Nurse_AppendCharging"),
                               {m_ctx.hospitalNumber(), adm, code, amount, quantity, now, dept, QStringLiteral("X"),
                                values.userId, m_t.cell(r, colDescription), QStringLiteral("I"), QStringLiteral("D"),
                                m_ctx.roomId(), m_ctx.deptCode, values.doctorCode, slip.trimmed(),
                                m_t.cell(r, colARCode).trimmed(), values.doctorName, package});
            if (opensTank(r)) {
                conn.callProcedure(QStringLiteral("Station..sp_OpenCloseTank"),
                                   {values.stationCode, m_ctx.hospitalNumber(), adm, code, now, values.userId.trimmed(),
                                    QStringLiteral("0")});
                // Only the tank just opened, which has no slip yet: another
                // tank's slip is never relabelled.
                conn.execute(QStringLiteral("Update Station..tbOpenClosetank Set Refnum = ?, Quantity = ?, Amount = ? "
                                            "Where IDNum = ? And Status = 1 And Isnull(Refnum, '') = ''"),
                             {slip, quantity, cellNumber(m_t, r, colUnitPrice), adm});
                // Zeroes the amount in the nurse log book and the daily bill for this admission,
                // slip and item only; the tank record updated above keeps the unit price.
                if (values.pipeNoInitialCharge) {
                    conn.execute(QStringLiteral("Update Station..tbNurseLogBook Set Amount = 0 "
                                                "Where IDNum = ? And ReferenceNum = ? and ItemID = ?"),
                                 {adm, slip, code});
                    conn.execute(QStringLiteral("Update Billing..tbBillDailyBill Set Amount = 0 "
                                                "Where IDNum = ? And RefNum = ? and ItemID = ?"),
                                 {adm, slip, code});
                }
                out.tankOpened = true;
            }
        }
        ++out.linesPosted;
        // The pressure readings of a posted oxygen line.
        if (text::leadingNumber(m_t.cell(r, colPsiFlag).trimmed()) > db::Decimal()
            && dept.trimmed() == QLatin1String("OX")) {
            // Takes both a flag that reads above 0 and department OX: a flag of 1 saves the
            // readings, while a blank one reads as 0 and saves none.
            conn.callProcedure(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"),
                               {adm.trimmed(), slip, code.trimmed(), cellNumber(m_t, r, colInitialPsi),
                                cellNumber(m_t, r, colLastPsi), quantity, amount, m_t.cell(r, colTank).trimmed(),
                                values.userId, values.stationCode});
        }
    }
    // The medicines issued get their lines of Entry for Administered
    // Medicines in this save, so that the window has nothing to write when
    // it opens.
    try {
        // Each queued move carries its grid row beside the location, code and quantity. This comes
        // before the commit because a refusal here must still undo the charges written in the
        // loop.
        moveStock(conn, stock, values.checkStock);
    } catch (const rules::SaveRefused &refused) {
        return refusedLine(refused);  // nothing stays written: the transaction is not committed
    }
    // Needed only when a line took the stock card route; inside the transaction, the medicine
    // lines stand or fall with the charges.
    if (issuedStock)
        fillMedicineLines(conn, adm);
    // Must stay the last step: a return or an exception before it leaves the slip number, charges
    // and stock moves uncommitted.
    tx.commit();
    return out;
}

} // namespace charges
