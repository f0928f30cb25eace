#include "assessments/ClinicalAssessmentLines.h"

#include "assessments/AssessmentCore.h"
#include "charges/ChargePricing.h"
#include "charges/Charges.h"
#include "charges/clsDrug.h"
#include "charges/Oxygen.h"
#include "charges/frmPSIReading.h"
#include "orders/frmRequest.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/OldForms.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/ExamChecks.h"
#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"
#include "rules/SlipChecks.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"

namespace assessments {

using charges::cellNumber;
using charges::EntryOutcome;
using charges::plain;

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kCrLf = QStringLiteral("\r\n");

void info(const QString &text)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Information, kNotification);
}

EntryOutcome stopped()
{
    EntryOutcome o;
    o.stopped = true;
    return o;
}

EntryOutcome hiddenStop()
{
    EntryOutcome o = stopped();
    o.hideBox = true;
    return o;
}

} // namespace

ClinicalAssessmentLines::ClinicalAssessmentLines(ui::CellTable &table, const charges::ChargeContext &context,
                                                 QWidget *dialogParent)
    : m_t(table), m_ctx(context), m_parent(dialogParent)
{
}

QList<int> ClinicalAssessmentLines::skippedFor(int row) const
{
    QList<int> skipped{acNumber, acDescription, acAmount};
    if (m_t.cell(row, acDept) != QLatin1String("MD"))
        skipped << acUnitPrice;
    return skipped;
}

EntryOutcome ClinicalAssessmentLines::columnStep(int row, int col, const QString &text)
{
    switch (col) {
    case acDept:
        return departmentStep(row, text);
    case acCode:
        return codeStep(row, text);
    case acQuantity:
        return quantityStep(row, text);
    default:
        return {};
    }
}

bool ClinicalAssessmentLines::CheckDepartment(const QString &code) const
{
    return charges::CheckDepartment(m_ctx.departments, code);
}

void ClinicalAssessmentLines::emptyColumns(int row, int from, int to)
{
    for (int c = from; c <= to; ++c)
        m_t.setCell(row, c, QString());
}

EntryOutcome ClinicalAssessmentLines::departmentStep(int row, const QString &text)
{
    const QString old = m_t.cell(row, acDept);
    m_t.setCell(row, acDept, text);
    if (!CheckDepartment(text.trimmed())) {
        info(QStringLiteral("Department code does not exist. Please refer to the list of department codes."));
        m_t.setCell(row, acDept, old);
        return stopped();
    }
    const QString description = m_t.cell(row, acDescription).trimmed();
    if (!old.isEmpty() && old != text && !description.isEmpty()) {
        if (ui::msgBox(QStringLiteral("This will remove ") + description + QStringLiteral(".") + kCrLf + kCrLf
                           + QStringLiteral("Are you sure you want to continue?"),
                       ui::Buttons::YesNo, ui::Icon::Question, kConfirmation)
            != ui::Answer::Yes) {
            m_t.setCell(row, acDept, old);
            return hiddenStop();
        }
        emptyColumns(row, acCode, kClinicalColumns - 1);
    }
    return {};
}

EntryOutcome ClinicalAssessmentLines::codeStep(int row, const QString &text)
{
    const QString dept = m_t.cell(row, acDept);
    if (!CheckDepartment(dept))
        return {};
    EntryOutcome out;
    if (LoadRevenueLocation(dept.trimmed()))
        out = inventoryItem(row, text, gRevenueLocationId);
    else if (dept == QLatin1String("MD"))
        out = doctorLine(row, text);
    else
        out = serviceOrExam(row, text);
    if (out.stopped)
        return out;
    const EntryOutcome zero = zeroPriceCheck(row);
    if (zero.stopped)
        return zero;
    return out;
}

EntryOutcome ClinicalAssessmentLines::zeroPriceCheck(int row)
{
    if (cellNumber(m_t, row, acUnitPrice) > db::Decimal())
        return {};
    ui::msgBox(QStringLiteral("Record(s) indicate that the amount of the item is zero(0). ") + kCrLf
                   + QStringLiteral("Please contact EDP for further assistance."),
               ui::Buttons::Ok, ui::Icon::Critical, kNotification);
    emptyColumns(row, acNumber, kClinicalColumns - 1);
    EntryOutcome o = stopped();
    o.clearBox = true;
    o.moveToCol = acDept;
    return o;
}

EntryOutcome ClinicalAssessmentLines::inventoryItem(int row, QString text, const QString &location)
{
    if (text::leadingNumber(text) <= db::Decimal())
        text = charges::drugList().ShowList(text, false, location);
    components::Drug &drug = charges::drug();
    const auto item = drug.SearchDrug(text, location,
                                      gParameters.InventoryRoomClassRate() ? m_ctx.admissionId() : QString());
    if (!item || text.trimmed().isEmpty()) {
        info(QStringLiteral("Code does not exist."));
        return stopped();
    }
    // Inactive items are taken here: the clinical sections charge what they used.
    EntryOutcome out;
    out.boxText = item->DrugCode;
    if (charges::Check_Code(m_t, row, item->DrugCode)) {
        info(QStringLiteral("Can't charge the same Medicine/Supply."));
        m_t.setCell(row, acDescription, QString());
        EntryOutcome o = stopped();
        o.boxText = item->DrugCode;
        return o;
    }
    if (gAllowZeroOnHand && item->Invent.StockOnHand <= db::Decimal()) {
        ui::msgBox(item->DrugName + QStringLiteral(" has no stocks left. The system can't process the specified item."),
                   ui::Buttons::Ok, ui::Icon::Critical, kNotification);
        EntryOutcome o = stopped();
        o.boxText = item->DrugCode;
        return o;
    }
    m_t.setCell(row, acCode, item->DrugCode);
    m_t.setCell(row, acDescription,
                gAppendDrugDescCharge ? item->DrugName + QStringLiteral(" ") + item->Description : item->DrugName);
    QString unit;
    if (item->DrugCode.trimmed().endsWith(QLatin1Char('P'))) {
        // The package's price for the patient's class: "A" for an
        // out-patient stay, else the room's class.
        const QString cls = m_ctx.admissionId().trimmed().endsWith(QLatin1Char('B'))
                                ? QStringLiteral("A")
                                : GetRoomClassId(m_ctx.roomId());
        unit = packageRate ? packageRate(item->DrugCode, cls) : QString();
    } else {
        unit = plain(item->Invent.SellingPriceIn);
    }
    if (m_t.cell(row, acDept) == QLatin1String("PH") && gClientName == QLatin1String("HIPTO"))
        unit = plain(item->Invent.SellingPriceOut);
    m_t.setCell(row, acUnitPrice, unit);
    m_t.setCell(row, acQuantity, QStringLiteral("1"));
    m_t.setCell(row, acAmount, plain(cellNumber(m_t, row, acQuantity) * cellNumber(m_t, row, acUnitPrice)));
    m_t.setCell(row, 7, location);
    m_t.setCell(row, 8, QString());
    return out;
}

EntryOutcome ClinicalAssessmentLines::doctorLine(int row, const QString &text)
{
    registerClinicalListings();
    clsCodeSearch &cs = clinicalCodeSearch();
    if (!cs.SearchListing(text, clsCodeSearch::Doctors))
        return stopped();
    m_t.setCell(row, acCode, cs.DoctorRecord.ResultCode);
    m_t.setCell(row, acDescription,
                cs.DoctorRecord.Lastname.trimmed() + QStringLiteral(", ") + cs.DoctorRecord.FirstName.trimmed());
    // A clinical assessment takes no doctor's fee: the zero price refuses it.
    m_t.setCell(row, acUnitPrice, QStringLiteral("0"));
    EntryOutcome out;
    out.boxText = cs.DoctorRecord.ResultCode;
    return out;
}

void ClinicalAssessmentLines::askStat(int row)
{
    if (!gIsStat)
        return;
    const bool yes = ui::msgBox(QStringLiteral("Is it Stat/Holiday?"), ui::Buttons::YesNo, ui::Icon::Question,
                                kConfirmation, 1)
                     == ui::Answer::Yes;
    if (!yes)
        return;
    // The surcharge of every unit, which is the rate's share of the line's
    // own amount (also for an oxygen line priced by the pressure used).
    const db::Decimal amount = cellNumber(m_t, row, acAmount);
    m_t.setCell(row, acAmount,
                plain(amount + amount * gCashStatRate / db::Decimal(100)));
}

EntryOutcome ClinicalAssessmentLines::quantityStep(int row, const QString &text)
{
    const QString dept = m_t.cell(row, acDept).trimmed();
    if (dept == QLatin1String("OX")) {
        if (ui::msgBox(QStringLiteral("Is this a PSI Oxygen?"), ui::Buttons::YesNo, ui::Icon::Question, kConfirmation, 1)
            == ui::Answer::Yes) {
            gConsumedPsi = 0;
            m_t.setCell(row, acPsiFlag, QStringLiteral("1"));
            emptyColumns(row, acInitialPsi, acTank);
            frmPSIReading dlg(m_parent);
            dlg.Code = m_t.cell(row, acCode);
            dlg.Description = m_t.cell(row, acDescription);
            dlg.Grid = &m_t;
            dlg.SelectedRow = row;
            ui::execModal(dlg);
            const qint32 consumed = gConsumedPsi;
            m_t.setCell(row, acQuantity, consumed > 0 ? QStringLiteral(" ") + QString::number(consumed) : QString());
            if (consumed < 100)
                m_t.setCell(row, acAmount, m_t.cell(row, acUnitPrice));
            else
                m_t.setCell(row, acAmount,
                            plain(cellNumber(m_t, row, acUnitPrice) * db::Decimal(consumed) / db::Decimal(100)));
        } else {
            m_t.setCell(row, acPsiFlag, QStringLiteral("0"));
            emptyColumns(row, acInitialPsi, acTank);
            m_t.setCell(row, acAmount,
                        plain(text::leadingNumber(text) * strictNumber(m_t.cell(row, acUnitPrice))));
            m_t.setCell(row, acQuantity, text);
        }
        askStat(row);
        return {};
    }
    const db::Decimal quantity = text::leadingNumber(text);
    if (dept == QLatin1String("LB")) {
        const db::Decimal maximum = GetLabExamMaxQty(m_t.cell(row, acCode));
        if (quantity <= db::Decimal() || quantity > maximum) {
            info(QStringLiteral("Quantity should be > 0 and <= ") + QStringLiteral(" ") + maximum.toPlainString()
                 + QStringLiteral("."));
            return hiddenStop();
        }
        if (!IsAllDigits(text)) {
            info(QStringLiteral("You are only allowed to enter whole number for quantity."));
            return hiddenStop();
        }
        if (LoadRevenueLocation(dept) && gAllowZeroOnHand) {
            // The stock of this line's own item at its own location.
            const db::Decimal onHand = charges::drug().OnHand(m_t.cell(row, 7), m_t.cell(row, acCode));
            if (quantity > onHand) {
                info(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ")
                     + plain(onHand));
                m_t.setCell(row, acQuantity, QString());
                EntryOutcome o = hiddenStop();
                o.clearBox = true;
                o.moveToCol = acQuantity;
                return o;
            }
        }
    } else {
        if (quantity <= db::Decimal()) {
            info(QStringLiteral("Quantity should be greater than zero(0)."));
            return hiddenStop();
        }
        if (!IsAllDigits(text)) {
            info(QStringLiteral("You are only allowed to enter whole number for quantity."));
            return hiddenStop();
        }
    }
    m_t.setCell(row, acAmount, plain(quantity * strictNumber(m_t.cell(row, acUnitPrice))));
    m_t.setCell(row, acQuantity, text);
    askStat(row);
    return {};
}

QPair<int, int> ClinicalAssessmentLines::afterEnter(int row, int col)
{
    if (col < 8 && CompleteRow(row))
        AddRow(row);
    const QList<int> skipped = skippedFor(row);
    const bool doctor = m_t.cell(row, acDept) == QLatin1String("MD");
    if (!doctor && col == acQuantity)
        return {row < m_t.lastRow() ? row + 1 : row, acDept};
    for (int c = col + 1; c <= acAmount; ++c) {
        if (!skipped.contains(c))
            return {row, c};
    }
    return {row, col};
}

bool ClinicalAssessmentLines::CompleteRow(int row) const
{
    for (int c : {acAmount, acUnitPrice, acQuantity, acCode, acDept}) {
        if (m_t.cell(row, c).isEmpty())
            return false;
    }
    // A price or amount that reads as nothing (an empty or non-numeric
    // price counted as 0) leaves the line unfinished rather than saved at 0.
    return cellNumber(m_t, row, acUnitPrice) > db::Decimal() && cellNumber(m_t, row, acAmount) > db::Decimal();
}

bool ClinicalAssessmentLines::QualifiedRow(int row) const
{
    for (int c = 1; c < kClinicalColumns; ++c) {
        if (!m_t.cell(row, c).trimmed().isEmpty())
            return true;
    }
    return false;
}

void ClinicalAssessmentLines::AddRow(int row)
{
    if (m_t.rows() > 2 && !CompleteRow(m_t.lastRow()))
        return;
    if (!CompleteRow(row))
        return;
    ++lineCounter;
    m_t.appendRow();
    m_t.setCell(m_t.lastRow(), acNumber, QStringLiteral(" ") + QString::number(lineCounter));
}

void ClinicalAssessmentLines::removeLine(int row)
{
    if (row == 1) {
        emptyColumns(1, acNumber, kClinicalColumns - 1);
    } else if (row > 1 && row <= m_t.lastRow()) {
        m_t.removeRow(row);
        --lineCounter;
    }
}

void ClinicalAssessmentLines::ignoreAll()
{
    while (m_t.rows() > 2)
        m_t.removeRow(2);
    emptyColumns(1, acNumber, kClinicalColumns - 1);
    lineCounter = 1;
}

void ClinicalAssessmentLines::deleteLine(int row)
{
    if (m_t.rows() <= 2)
        emptyColumns(1, acDept, kClinicalColumns - 1);
    else if (row >= 1 && row <= m_t.lastRow())
        m_t.removeRow(row);
    for (int r = 1; r <= m_t.lastRow(); ++r)
        m_t.setCell(r, acNumber, QString::number(r));
    lineCounter = m_t.lastRow();
}

} // namespace assessments
