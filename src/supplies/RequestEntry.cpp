/*
 * Drives the entry of a request grid, for medicines or supplies, one typed cell at a time. enter()
 * passes the text to the step for its column; that step either refuses, answering where the cursor
 * goes back to, or fills the row and lets movingOn() pick the next open cell and append a row once
 * the line is complete. The code step has to come before the dosage and quantity steps, because
 * they read the code, price and generic mark it leaves in the row. The RequestPolicy and the
 * excluded columns make the one class serve both grids.
 */
#include "supplies/RequestEntry.h"

#include "charges/LineEntry.h"
#include "charges/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/pharmacy/MedicineLines.h"
#include "platform/text/OldForms.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "rules/AccountChecks.h"
#include "rules/ExamChecks.h"
#include "rules/RateLookups.h"
#include "rules/SlipChecks.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"
#include "shell/frmMessage.h"

namespace supplies {

namespace {

const QString kNotification = QStringLiteral("Notification");

void box(const QString &text, ui::Icon icon, const QString &title = kNotification)
{
    ui::msgBox(text, ui::Buttons::Ok, icon, title);
}

components::DrugList &listFor(bool pharmacy)
{
    // The cast gives null both when no list is registered and when the object is of another type,
    // so either case ends in the DbError instead of a null dereference.
    auto *list = dynamic_cast<components::DrugList *>(pharmacy ? gOrderDrugList.get() : gDrugList.get());
    if (!list)
        throw db::DbError(QStringLiteral("The item pick-list is not available."));
    return *list;
}

clsCodeSearch &codeSearch()
{
    auto *cs = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
    if (!cs)
        throw db::DbError(QStringLiteral("The code search (Varnel.clsCodeSearch) is not available."));
    return *cs;
}

QString plain(const db::Decimal &d)
{
    return d.toPlainString();
}

} // namespace

RequestPolicy RequestPolicy::forPharmacy()
{
    return RequestPolicy{true, QStringLiteral("PH"), QStringLiteral("20"), 10, 7, 8, 9};
}

RequestPolicy RequestPolicy::forSupply()
{
    return RequestPolicy{false, QStringLiteral("CS"), QStringLiteral("21"), 9, -1, 7, 8};
}

QString stockLocationFor(const RequestPolicy &policy)
{
    // The database's location wins; the policy's own is the fallback for three cases that all end
    // as an empty string here: no row for the revenue code, a NULL LocationID (turned into '' by
    // the query) and a blank one.
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("SELECT ISNULL(LocationID, '') FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"),
        {policy.revenue});
    const QString location = rs.eof() ? QString() : rs.text(0).trimmed();
    return location.isEmpty() ? policy.location : location;
}

// Reads a grid row into the form the gate rules take. The row note carries the answer codeStep()
// stored about repeating an item, so a check made from this line knows what the nurse has already
// agreed to.
rules::GateLine requestLine(const RequestPolicy &policy, const ui::CellTable &t, int row)
{
    rules::GateLine line;
    line.row = row;
    line.dept = policy.revenue;
    line.code = t.cell(row, rcCode).trimmed();
    line.description = t.cell(row, rcDescription);
    line.quantity = text::leadingNumber(t.cell(row, rcQuantity));
    line.repeatSeen = t.rowNote(row);
    return line;
}

rules::SaveGates requestGatesNow()
{
    // The settings are read at each call, not kept, so a check follows their present values.
    return rules::requestGates(gNoRequestingAfterFinalNotice, gValidateUnusedMedClearance);
}

RequestEntry::RequestEntry(ui::CellTable &table, RequestPolicy policy, std::function<QString()> admissionId,
                           QWidget *dialogParent)
    : m_t(table), m_p(std::move(policy)), m_admission(std::move(admissionId)), m_parent(dialogParent)
{
    // Columns the cursor skips. A 0 fills an unused slot, since movingOn() looks at columns from 1
    // up. Two slots change later: slot 5 in setStatEntry(), and slot 1 in codeStep() for the
    // pharmacy. The quantity-by-frequency setting is read only here, so a change to it does not
    // reach an entry already built.
    if (m_p.pharmacy)
        excluded = {0, 0, 5, 7, 8, 8, gPHQtyBaseFrequency ? 4 : 0};
    else
        excluded = {0, 2, 3, 5, 7, 7};
    setStatEntry();
    m_stockLocation = stockLocationFor(m_p);
}

void RequestEntry::setStatEntry()
{
    // One slot serves both cases: with the setting on, the STAT column is skipped and keeps its
    // default "Y"; with it off, the slot repeats the price column and the STAT cell stays open,
    // starting at "N". The index must stay in step with the lists in the constructor.
    excluded[5] = gNWXClinicalDFSTAT ? m_p.statCol : m_p.priceCol;
}

QString RequestEntry::statDefault() const
{
    return gNWXClinicalDFSTAT ? QStringLiteral("Y") : QStringLiteral("N");
}

bool RequestEntry::CompleteRow(int row) const
{
    // Row 0 is never a request line, so it counts as incomplete, like a row past the end.
    if (row < 1 || row > m_t.lastRow())
        return false;
    // Only emptiness is tested, not the value: a generic medicine's amount of "0" counts as
    // filled, so its line is complete once dosage and quantity are in.
    const bool base = !m_t.cell(row, rcCode).isEmpty() && !m_t.cell(row, rcQuantity).isEmpty()
                      && !m_t.cell(row, rcAmount).isEmpty();
    return m_p.pharmacy ? base && !m_t.cell(row, rcDosage).isEmpty() : base;
}

bool RequestEntry::RowHasEntry(int row) const
{
    return ui::rowHasEntry(m_t, row);
}

void RequestEntry::AddRow(int row)
{
    if (m_t.rows() > 2 && !CompleteRow(m_t.lastRow()))
        return;
    if (!CompleteRow(row))
        return;
    ++m_nextLine;
    m_t.appendRow();
    m_t.setCell(m_t.lastRow(), rcNo, QString::number(m_nextLine));
}

void RequestEntry::renumber()
{
    ui::renumberLines(m_t, rcNo);
    // The counter must equal the last line's number, because AddRow() raises it first and then
    // writes it: after renumbering to 4 lines, the next row appended is number 5.
    m_nextLine = m_t.lastRow();
}

void RequestEntry::resetLines()
{
    m_nextLine = 1;
}

bool RequestEntry::Check_Code(int row, const QString &code) const
{
    const int last = m_p.pharmacy ? m_t.lastRow() : m_t.lastRow() - 1;
    // The row being entered is passed over, so typing a line's own code again is not taken for a
    // duplicate. Codes are compared without the blanks around them.
    for (int r = 1; r <= last; ++r)
        if (r != row && m_t.cell(r, rcCode).trimmed() == code.trimmed())
            return true;
    return false;
}

RequestOutcome RequestEntry::ClearCurrentLine(int row)
{
    // The last row is blanked instead of removed, so the grid keeps a row to type in. The answer
    // then points to the code cell of the last row, whichever row was cleared.
    if (row != m_t.lastRow() && m_t.rows() > 2) {
        m_t.removeRow(row);
    } else {
        for (int c = 1; c < m_t.cols(); ++c)
            m_t.setCell(row, c, QString());
    }
    RequestOutcome o;
    o.stopped = true;
    o.row = m_t.lastRow();
    o.col = rcCode;
    o.clearBox = true;
    return o;
}

RequestOutcome RequestEntry::backTo(int row, int col, bool clearBox) const
{
    RequestOutcome o;
    o.stopped = true;
    o.row = row;
    o.col = col;
    o.clearBox = clearBox;
    return o;
}

RequestOutcome RequestEntry::movingOn(int row, int col)
{
    if (CompleteRow(row))
        AddRow(row);
    // Finds the last open column, which depends on the exclusions of the moment: with the STAT
    // column skipped, the line ends at an earlier cell.
    int last = -1;
    for (int c = 1; c <= m_p.statCol; ++c)
        if (!ExcemptCol(c))
            last = c;
    RequestOutcome o;
    if (col >= last) {
        o.row = row < m_t.lastRow() ? row + 1 : row;
        o.col = rcCode;
        return o;
    }
    o.row = row;
    for (int c = col + 1; c <= m_p.statCol; ++c) {
        if (!ExcemptCol(c)) {
            o.col = c;
            return o;
        }
    }
    o.col = col;
    return o;
}

std::optional<db::Decimal> RequestEntry::lineStock(int row) const
{
    // A generic line (mark "1") names no single stocked item, so there is nothing to count.
    // Callers take an empty answer as "no stock limit", not as zero stock. The pharmacy test comes
    // first because only that grid's mark column is used.
    if (m_p.pharmacy && m_t.cell(row, m_p.flagCol) == QLatin1String("1"))
        return std::nullopt;
    const QString code = m_t.cell(row, rcCode).trimmed();
    if (code.isEmpty())
        return std::nullopt;
    return charges::drug().OnHand(m_stockLocation, code);
}

void RequestEntry::writeAmount(int row)
{
    // Always worked out from the price column, never from the old amount, so it can be repeated
    // after each change of quantity: 3 at a price of 12.5 gives 37.5, and changing to 2 gives 25.
    const db::Decimal amount =
        text::leadingNumber(m_t.cell(row, rcQuantity)) * text::leadingNumber(m_t.cell(row, m_p.priceCol));
    m_t.setCell(row, rcAmount, plain(amount));
}

RequestOutcome RequestEntry::enter(int row, int col, const QString &text)
{
    // Renewed on every entry, so a change of the STAT setting takes effect at the next cell.
    setStatEntry();
    if (col == rcCode)
        return codeStep(row, text);
    if (col == rcDosage && m_p.pharmacy)
        return dosageStep(row, text);
    if (col == rcQuantity)
        return quantityStep(row, text);
    if (col == rcRemarks || (col == rcDescription && m_p.pharmacy)) {
        m_t.setCell(row, col, text);
        return movingOn(row, col);
    }
    if (col == m_p.statCol)
        return statStep(row, text);
    // A column without a step of its own stores nothing; the cursor just moves on.
    return movingOn(row, col);
}

RequestOutcome RequestEntry::codeStep(int row, QString text)
{
    // The item the line holds from its last accepted look-up (a code the
    // supply grid takes as typed before its look-up is not one).
    const QString heldCode = m_t.cell(row, rcDescription).trimmed().isEmpty() ? QString() : m_t.cell(row, rcCode);
    if (!m_p.pharmacy && m_t.cell(row, rcCode).isEmpty())
        m_t.setCell(row, rcCode, text);
    // "00" leaves the code cell without a look-up. It has to be caught before the number test
    // below, where its value of 0 would open the pick-list.
    if (m_p.pharmacy && text.trimmed() == QLatin1String("00")) {
        RequestOutcome o = movingOn(row, rcCode);
        o.clearBox = true;
        return o;
    }
    // From the first real code on, the cursor skips the description, which the look-up fills.
    // Until then it stays open, so that "00" can lead to it.
    if (m_p.pharmacy)
        excluded[1] = rcDescription;
    bool picked = false;
    // Text that does not start with a number above zero, such as a name or a blank, is a search
    // for the pick-list; a numeric code goes straight to the look-up.
    if (text::leadingNumber(text) <= db::Decimal()) {
        components::DrugList &list = listFor(m_p.pharmacy);
        // The list shows the price the line will take for this stay.
        text = list.ShowList(text, false, m_p.pharmacy ? QString() : m_stockLocation, itemRule());
        if (text.isEmpty())
            return backTo(row, rcCode, false);
        picked = true;
    }
    components::Drug &drug = charges::drug();
    // Plain is the ordinary look-up. With the generic setting on, a pharmacy code is Generic when
    // it is found as one, else Prn, which is looked up as an ordinary item but gets a preset
    // dosage. `item` is filled for Plain and Prn only, so every use of it below must rule out
    // Generic first.
    enum { Plain, Generic, Prn } kind = Plain;
    if (m_p.pharmacy && gIsByGeneric)
        kind = drug.SearchGeneric(text) ? Generic : Prn;

    std::optional<components::DrugItem> item;
    if (kind != Generic) {
        item = drug.SearchDrug(text, m_stockLocation);
        if (!item) {
            box(QStringLiteral("Code does not exist."), ui::Icon::Information);
            return backTo(row, rcCode, false);
        }
        if (item->Status) {
            if (m_p.pharmacy) {
                box(QStringLiteral("Item is inactive. Please check build file of items."), ui::Icon::Exclamation);
                // A plain medicine chosen from the list sends the cursor back with the line as it
                // was; the other inactive cases clear the line.
                if (kind == Plain && picked)
                    return backTo(row, rcCode, false);
            } else {
                box(picked ? QStringLiteral("Record is inactive. Please check build file of items.")
                           : QStringLiteral("Record is inactive. Please check build of items."),
                    ui::Icon::Exclamation);
            }
            return ClearCurrentLine(row);
        }
        // From here on the item's own code replaces what was typed, so the duplicate check, the
        // gates and the grid all use the same form of it.
        text = item->DrugCode;
        if (Check_Code(row, text)) {
            if (m_p.pharmacy)
                box(QStringLiteral("Can't request the same medicine! Please check previous requests."), ui::Icon::Information);
            else
                box(picked ? QStringLiteral("Can't Request the Same Supply.") : QStringLiteral("Can't request the same supply."),
                    ui::Icon::Information);
            return ClearCurrentLine(row);
        }
    }
    const QString admission = m_admission();
    // The request's line rows, which its save asks again under its hold: no
    // pending request of the item, and one processed today only when the
    // nurse chooses to repeat it (her answer goes with the line).
    const rules::SaveGates gates = requestGatesNow();
    const rules::GateSubject subject{admission, QString(), m_p.revenue};
    rules::GateLine line;
    line.row = row;
    line.dept = m_p.revenue;
    line.code = text.trimmed();
    line.description = kind == Generic ? QString() : item->DrugName;
    // An earlier answer about repeating counts only while the cell still holds the same item.
    // Another item starts with nothing seen, so an answer given for one medicine cannot let a
    // different one through.
    line.repeatSeen = ui::sameCode(m_t.cell(row, rcCode), text) && !m_t.rowNote(row).isEmpty()
                          ? m_t.rowNote(row)
                          : rules::GateLine::nothingSeen();
    // The pending test comes first and ends the check when it fails, so the nurse is not asked
    // about repeating an item that is refused anyway.
    if (!rules::linePasses(shell::connection(), gates, subject, line, rules::LineCondition::NotRequestedPending)
        || !rules::linePasses(shell::connection(), gates, subject, line, rules::LineCondition::NotProcessedToday))
        return ClearCurrentLine(row);
    if (m_p.pharmacy) {
        if (CheckUnadministeredMeds(text))
            return ClearCurrentLine(row);
        if (pnfRuleStops(text))
            return backTo(row, rcCode, false);
    }

    // The line. The item it holds, found again, keeps the line as the nurse
    // finished it (dosage, quantity, remarks, STAT). Of another item nothing
    // stays: a dosage and a quantity chosen for another medicine, or its
    // generic mark and price, would be requested with this one.
    if (!ui::sameCode(heldCode, text)) {
        // Empties everything after the code first, so cells the branches below leave alone, such
        // as a generic's dosage and quantity, end up blank.
        for (int c = rcDescription; c < m_t.cols(); ++c)
            m_t.setCell(row, c, QString());
        m_t.setCell(row, rcCode, text);
        if (kind == Generic) {
            const auto &g = drug.Generic();
            m_t.setCell(row, rcDescription,
                        g.GenericName + QStringLiteral("(") + g.ClassificationName + QStringLiteral(")"));
            m_t.setCell(row, rcAmount, QStringLiteral("0"));
            m_t.setCell(row, m_p.priceCol, QStringLiteral("0"));
            // This mark makes lineStock() skip the stock check in the dosage and quantity steps.
            // The zero price keeps the amount at 0 whatever the quantity.
            m_t.setCell(row, m_p.flagCol, QStringLiteral("1"));
        } else {
            QString name = item->DrugName;
            if (gAppendDrugDescCharge)
                name += QLatin1Char(' ') + item->Description;
            m_t.setCell(row, rcDescription, name);
            // With dosage "PRN", quantity 1 and the amount below, the line is complete at once, so
            // movingOn() at the end can already append the next row. The generic mark stays blank,
            // which lineStock() treats like "0".
            if (kind == Prn) {
                m_t.setCell(row, rcDosage, QStringLiteral("PRN"));
                m_t.setCell(row, rcQuantity, QStringLiteral("1"));
            } else if (m_p.pharmacy) {
                m_t.setCell(row, m_p.flagCol, QStringLiteral("0"));
            }
            // The stay's price of the item, as the bill will carry it.
            m_t.setCell(row, rcAmount, plain(rules::sellingPrice(itemRule(), *item)));
            // The amount written just above is the price of one unit, so it doubles as the unit
            // price that writeAmount() multiplies later. Copy it before any quantity is applied.
            m_t.setCell(row, m_p.priceCol, m_t.cell(row, rcAmount));
            if (!m_p.pharmacy)
                m_t.setCell(row, rcQuantity, QStringLiteral("1"));
        }
        m_t.setCell(row, rcRemarks, gNWXClinicalDFSTAT ? gNWXAutoRemarks : QString());
        m_t.setCell(row, m_p.statCol, statDefault());
    }
    // Kept even when the same item was found again, since the gates may have just been answered
    // anew; requestLine() reads it back from here.
    m_t.setRowNote(row, line.repeatSeen);

    // False only for a generic or PRN medicine chosen from the list. Plain items and typed codes
    // go on to the stock and high-alert steps.
    const bool step11 = kind == Plain || !picked;
    if (step11) {
        // Despite its name, the setting turns the refusal on: when it is set, an item with zero or
        // negative stock is not accepted. The line is already written at this point, so it has to
        // be cleared.
        if (kind != Generic && gAllowZeroOnHand && item->Invent.StockOnHand <= db::Decimal()) {
            box(QStringLiteral("There is no stock left for ") + item->DrugName
                    + QStringLiteral(". The system can't process the specified item."),
                ui::Icon::Critical);
            return ClearCurrentLine(row);
        }
        if (m_p.pharmacy && gHighAlert)
            ShowHighAlertNotice(text);
    }
    RequestOutcome o = movingOn(row, rcCode);
    // The box then shows the code that was resolved, which may differ from the text typed.
    o.boxText = text;
    return o;
}

RequestOutcome RequestEntry::dosageStep(int row, const QString &text)
{
    clsCodeSearch &cs = codeSearch();
    if (!cs.SearchListing(text, clsCodeSearch::Dosages)) {
        box(QStringLiteral("Dosage code does not exist."), ui::Icon::Information);
        return backTo(row, rcDosage, false);
    }
    // Holds the result of the search just made, so it may be read only after SearchListing() has
    // succeeded.
    const auto &dosage = cs.Record(clsCodeSearch::Dosages);
    const QString quantity = dosage.field(QStringLiteral("Frequency")).trimmed();
    if (gAllowZeroOnHand) {
        const auto stock = lineStock(row);
        // The dosage's Frequency is used as the quantity. A frequency of 3 with 2 in stock is
        // refused, with 3 in stock it passes. Emptying both cells leaves the line incomplete, so
        // no new row can follow it.
        if (stock && text::leadingNumber(quantity) > *stock) {
            box(QStringLiteral("There is no enough stock left for ") + m_t.cell(row, rcDescription)
                    + QStringLiteral(". Remaining stock is ") + plain(*stock)
                    + QStringLiteral(". The system can't process the specified item."),
                ui::Icon::Critical);
            m_t.setCell(row, rcDosage, QString());
            m_t.setCell(row, rcQuantity, QString());
            return backTo(row, rcDosage);
        }
    }
    m_t.setCell(row, rcDosage, dosage.ResultCode);
    m_t.setCell(row, rcQuantity, plain(text::leadingNumber(quantity)));
    // The dosage's quantity is requested, so the amount follows it.
    writeAmount(row);
    return movingOn(row, rcDosage);
}

RequestOutcome RequestEntry::quantityStep(int row, const QString &text)
{
    const db::Decimal value = text::leadingNumber(text);
    // A number too long to be counted reads as none: it is told as too
    // large, not as one not above zero.
    if (charges::isTooLargeQuantity(text)) {
        box(charges::tooLargeQuantityText(), ui::Icon::Information);
        return backTo(row, rcQuantity);
    }
    // The two grids differ here: the pharmacy refuses zero and below, supplies only zero. A supply
    // entry of "-2" gets past this test and is left to the digits test below.
    if (m_p.pharmacy ? value <= db::Decimal() : value.isZero()) {
        box(QStringLiteral("Quantity should be greater than zero(0)."), ui::Icon::Information);
        return backTo(row, rcQuantity);
    }
    // The value above comes from the leading number alone, so "2abc" would count as 2; this test
    // looks at the whole text.
    if (!IsAllDigits(text)) {
        box(QStringLiteral("You are only allowed to enter whole number for quantity."), ui::Icon::Information);
        return backTo(row, rcQuantity);
    }
    if (gAllowZeroOnHand) {
        const auto stock = lineStock(row);
        // A quantity equal to the stock passes: with 5 left, 5 is accepted and 6 is refused. The
        // cell is emptied so the refused line does not count as complete.
        if (stock && value > *stock) {
            m_t.setCell(row, rcQuantity, QString());
            box(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + plain(*stock),
                ui::Icon::Information);
            return backTo(row, rcQuantity);
        }
    }
    m_t.setCell(row, rcQuantity, text);
    // Reads the quantity back from the cell, so it must follow the line that stores it.
    writeAmount(row);
    return movingOn(row, rcQuantity);
}

RequestOutcome RequestEntry::statStep(int row, const QString &text)
{
    const QString answer = text.trimmed().toUpper();
    if (answer != QLatin1String("Y") && answer != QLatin1String("N")) {
        box(m_p.pharmacy ? QStringLiteral("Invalid entry! Please enter <Y> STAT and <N> Non STAT.")
                         : QStringLiteral("Invalid entry! Please Enter <Y> STAT and <N> Non STAT."),
            ui::Icon::Information);
        // A wrong answer is replaced by the default in both the cell and the box, so the line
        // keeps a valid STAT value even if the nurse goes no further.
        m_t.setCell(row, m_p.statCol, statDefault());
        RequestOutcome o = backTo(row, m_p.statCol, false);
        o.boxText = statDefault();
        return o;
    }
    m_t.setCell(row, m_p.statCol, text);
    return movingOn(row, m_p.statCol);
}

pricing::ItemRule RequestEntry::itemRule() const
{
    // The admission is asked for at each call, so the price rule follows the stay the window shows
    // now.
    return rules::itemRule(m_admission(), m_p.revenue);
}

bool RequestEntry::HasCompanyAccount(const QString &admissionId)
{
    return pricing::hasCompanyAccount(shell::connection(), admissionId);
}

bool RequestEntry::HasUnadministeredMeds(const QString &admissionId, const QString &itemCode, int mode)
{
    // A failed check is reported and lets the medicine pass.
    bool unused = false;
    ui::guarded([&] { unused = rules::hasUnadministeredMeds(shell::connection(), admissionId, itemCode, mode); });
    return unused;
}

bool RequestEntry::CheckUnadministeredMeds(const QString &itemCode)
{
    if (!gValidateUnusedMedClearance)
        return false;
    // The hospital's procedure writes the lines of the issues made since,
    // which the check counts. Its failure reaches the line entry.
    pharmacy::writeMedicineLines(shell::connection(), m_admission());
    // The request's own line row, which its save asks again under its hold;
    // a failed check is reported and lets the medicine pass.
    rules::GateLine line;
    line.dept = m_p.revenue;
    line.code = itemCode;
    std::optional<rules::LineFinding> found;
    ui::guarded([&] {
        // Only the gate on unused medicines is switched on, whatever the other setting says, so
        // this check can refuse for that reason alone.
        found = rules::lineFinding(shell::connection(), rules::requestGates(false, true),
                                   {m_admission(), QString(), m_p.revenue}, line, rules::LineCondition::MedicinesGiven);
    });
    // Empty both when the medicine passes and when the check failed, since a failure leaves
    // `found` unset.
    if (!found)
        return false;
    rules::tell(found->refusal);
    return true;
}

bool RequestEntry::pnfRuleStops(const QString &itemCode)
{
    // The rule applies only when all four hold: the check is on, there is a code, the item is not
    // on the PNF list and the stay requires CF4. The tests run in this order, so the look-ups are
    // made only when the setting calls for them.
    if (!gParameters.CheckPNF() || itemCode.isEmpty() || IsPnfItem(itemCode) || !IsCF4Required(m_admission()))
        return false;
    if (gParameters.NoPNFByPass()) {
        box(QStringLiteral("Item is not under PNF list."), ui::Icon::Information);
        return true;
    }
    // Without the no-bypass setting the nurse decides: "No" stops the item, "Yes" lets it through.
    return ui::msgBox(QStringLiteral("Item is not under PNF list. Would you like to continue?"), ui::Buttons::YesNo,
                      ui::Icon::Question, QStringLiteral("Confirmation"))
           == ui::Answer::No;
}

// A notice only: it answers nothing, so the line stays accepted whatever the tags say. No row from
// the procedure, or neither tag set, shows nothing.
void RequestEntry::ShowHighAlertNotice(const QString &itemCode)
{
    const db::Recordset rs =
        shell::connection().callProcedure(QStringLiteral("Inventory..CheckHAlertRefrigerated"), {itemCode});
    if (rs.eof())
        return;
    const bool highAlert = rs.integer(QStringLiteral("HighAlert")) != 0;
    const bool refrigerated = rs.integer(QStringLiteral("Refrigerated")) != 0;
    QString text;
    // The case with both tags must be tested first, or an item with both would be announced as
    // high alert only.
    if (highAlert && refrigerated)
        text = QStringLiteral("ITEM IS TAGGED AS HIGH ALERT AND REFRIGERATED!");
    else if (highAlert)
        text = QStringLiteral("ITEM IS TAGGED AS HIGH ALERT!");
    else if (refrigerated)
        text = QStringLiteral("ITEM IS TAGGED AS REFRIGERATED!");
    if (!text.isEmpty())
        frmMessage::alert(text, m_parent);
}

} // namespace supplies
