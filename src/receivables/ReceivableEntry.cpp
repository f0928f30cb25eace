#include "receivables/ReceivableEntry.h"

#include "charges/ChargePricing.h"
#include "charges/clsDrug.h"
#include "charges/frmDoctorsFee.h"
#include "charges/Oxygen.h"
#include "charges/frmPSIReading.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/AccountChecks.h"
#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"
#include "rules/SlipChecks.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"

#include <QRegularExpression>

using namespace charges;

namespace receivables {

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kCrLf = QStringLiteral("\r\n");

void info(const QString &text)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Information, kNotification);
}

void critical(const QString &text)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Critical, kNotification);
}

clsCodeSearch &codeSearch()
{
    auto *cs = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
    if (!cs)
        throw db::DbError(QStringLiteral("The code search (Varnel.clsCodeSearch) is not available."));
    return *cs;
}

EntryOutcome stopped(int col = -1)
{
    EntryOutcome o;
    o.stopped = true;
    o.moveToCol = col;
    return o;
}

EntryOutcome hidden()
{
    EntryOutcome o = stopped();
    o.hideBox = true;
    return o;
}

// The strict number of a cell: an empty or non-numeric text is an error.
db::Decimal strictNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!number.match(text).hasMatch())
        throw std::runtime_error("Type mismatch");
    return text::leadingNumber(text);
}

bool isListed(const QStringList &departments, const QString &code)
{
    return !code.trimmed().isEmpty() && CheckDepartment(departments, code);
}

} // namespace

ReceivableEntry::ReceivableEntry(ui::CellTable &table, const ChargeContext &context, const QString &roomClass_,
                                 QWidget *dialogParent)
    : roomClass(roomClass_), m_t(table), m_ctx(context), m_parent(dialogParent)
{
}

QList<int> ReceivableEntry::excludedFor(int row) const
{
    const bool doctor = m_t.cell(row, colDept) == QLatin1String("MD");
    return {0, colDescription, colAmount, doctor ? 0 : colUnitPrice, 0, 0};
}

EntryOutcome ReceivableEntry::columnStep(int row, int col, const QString &text)
{
    switch (col) {
    case colDept:
        return departmentStep(row, text);
    case colCode:
        return itemStep(row, text);
    case colQuantity:
        return quantityStep(row, text);
    case colUnitPrice:
        return unitPriceStep(row, text);
    default:
        return {};
    }
}

EntryOutcome ReceivableEntry::departmentStep(int row, const QString &text)
{
    const QString previous = m_t.cell(row, colDept);
    m_t.setCell(row, colDept, text);
    if (!isListed(m_ctx.departments, text.trimmed())) {
        info(QStringLiteral("Department code does not exist."));
        return stopped();
    }
    if (!previous.isEmpty() && previous != text && !m_t.cell(row, colDescription).trimmed().isEmpty()) {
        if (ui::msgBox(QStringLiteral("This will remove ") + m_t.cell(row, colDescription) + QStringLiteral(".")
                           + QStringLiteral("\r\n\r\n") + QStringLiteral("Are you sure you want to continue?"),
                       ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation"))
            != ui::Answer::Yes) {
            m_t.setCell(row, colDept, previous);
            return hidden();
        }
        clearColumns(row, colCode, colDosage);
    }
    return {};
}

EntryOutcome ReceivableEntry::itemStep(int row, const QString &text)
{
    const QString dept = m_t.cell(row, colDept);
    if (!isListed(m_ctx.departments, dept))
        return {};
    EntryOutcome out;
    if (LoadRevenueLocation(dept.trimmed()))
        out = inventoryItem(row, text, dept.trimmed());
    else if (dept == QLatin1String("MD"))
        out = doctorItem(row, text);
    else
        out = serviceItem(row, text, dept.trimmed());
    if (out.stopped)
        return out;
    if (cellNumber(m_t, row, colUnitPrice) <= db::Decimal() && !gIsShowAmount)
        return refuseZeroPrice(row);
    return out;
}

EntryOutcome ReceivableEntry::refuseZeroPrice(int row)
{
    critical(QStringLiteral("Record(s) indicate that the amount of the item is zero! ") + kCrLf
             + QStringLiteral("Please contact EDP for further assistance."));
    clearColumns(row, 1, 15);
    EntryOutcome o = stopped(colDept);
    o.clearBox = true;
    return o;
}

void ReceivableEntry::clearColumns(int row, int from, int to)
{
    for (int c = from; c <= to; ++c)
        m_t.setCell(row, c, QString());
}

EntryOutcome ReceivableEntry::inventoryItem(int row, QString text, const QString &dept)
{
    const QString location = gRevenueLocationId;
    const bool typed = text::leadingNumber(text) > db::Decimal();
    if (!typed) {
        text = drugList().ShowList(text, false, location);
        if (text.isEmpty())
            return stopped();
    }
    const auto item = drug().SearchDrug(
        text, location, gParameters.InventoryRoomClassRate() ? m_ctx.admissionId() : QString());
    if (!item) {
        info(QStringLiteral("Code does not exist."));
        return stopped();
    }
    if (item->Status) {
        ui::msgBox(QStringLiteral("Record is inactive. Please check build file of items."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kNotification);
        return stopped();
    }
    if (gAllowZeroOnHand && item->Invent.StockOnHand <= db::Decimal()) {
        critical(item->DrugName + QStringLiteral(" has no stocks left. The system can't process the specified item."));
        return stopped();
    }
    text = item->DrugCode;
    const auto formularyRefused = [&]() {
        if (!gParameters.CheckPNF() || text.isEmpty() || GetInventoryType(location) == QLatin1String("C")
            || IsPnfItem(text) || !IsCF4Required(m_ctx.admissionId()))
            return false;
        if (gParameters.NoPNFByPass()) {
            info(QStringLiteral("Item is not under PNF list."));
            return true;
        }
        return ui::msgBox(QStringLiteral("Item is not under PNF list. Would you like to continue?"), ui::Buttons::YesNo,
                          ui::Icon::Question, QStringLiteral("Confirmation"))
               == ui::Answer::No;
    };
    const auto duplicate = [&]() {
        if (!Check_Code(m_t, row, text))
            return false;
        info(QStringLiteral("Can't charge the same Medicine/Supply."));
        m_t.setCell(row, colDescription, QString());
        return true;
    };
    if (typed ? (formularyRefused() || duplicate()) : (duplicate() || formularyRefused()))
        return stopped();
    m_t.setCell(row, colCode, item->DrugCode);
    m_t.setCell(row, colDescription,
                gAppendDrugDescCharge ? item->Description + QStringLiteral(" ") + item->DrugName : item->DrugName);
    m_t.setCell(row, colQuantity, QStringLiteral("1"));
    const db::Decimal unit = m_ctx.patientType() == QLatin1String("I") ? item->Invent.SellingPriceIn
                                                                        : item->Invent.SellingPriceOut;
    m_t.setCell(row, colUnitPrice, plain(unit));
    m_t.setCell(row, colAmount, plain(unit));
    m_t.setCell(row, colLocation, location);
    m_t.setCell(row, colARCode, GetARCode(dept, QStringLiteral("ICU"), QStringLiteral("3")));
    m_t.setCell(row, colBasePrice, m_t.cell(row, colUnitPrice));

    EntryOutcome out;
    out.boxText = item->DrugCode;
    if (gParameters.ShowDosagePostMedicines() && IsPharmacyRevenue(m_t.cell(row, colDept))) {
        clsCodeSearch &cs = codeSearch();
        if (cs.SearchListing(QString(), clsCodeSearch::Dosages)) {
            const auto &dosage = cs.Record(clsCodeSearch::Dosages);
            m_t.setCell(row, colDosage, dosage.ResultCode);
            const QString frequency = dosage.field(QStringLiteral("Frequency"));
            m_t.setCell(row, colQuantity, plain(text::leadingNumber(frequency)));
            if (LoadRevenueLocation(dept) && gAllowZeroOnHand
                && item->Invent.StockOnHand < cellNumber(m_t, row, colQuantity)) {
                critical(QStringLiteral("There is no stock left for ") + item->DrugName
                         + QStringLiteral(". The system can't process the specified item."));
                clearColumns(row, 2, 18);
                EntryOutcome o = stopped(colCode);
                o.clearBox = true;
                return o;
            }
        } else if (m_t.cell(row, colDosage).isEmpty()) {
            critical(QStringLiteral("DOSAGE ID for ") + item->DrugName
                     + QStringLiteral(" is empty. The system can't process the specified item."));
            return stopped(colCode);
        }
    }
    return out;
}

EntryOutcome ReceivableEntry::serviceItem(int row, QString text, const QString &dept)
{
    clsCodeSearch &cs = codeSearch();
    cs.OtherSectionID = dept;
    if (!rules::searchTellingNothingFound(cs, text.trimmed(), clsCodeSearch::OtherRevenue))
        return stopped();
    const clsCodeSearch::clsListingRecord record = cs.Record(clsCodeSearch::OtherRevenue);
    text = record.ResultCode;
    if (Check_Code(m_t, row, text)) {
        info(QStringLiteral("Can't charge the same Service."));
        EntryOutcome o = stopped();
        o.boxText = text;
        return o;
    }
    m_t.setCell(row, colCode, record.ResultCode);
    m_t.setCell(row, colDescription, record.field(QStringLiteral("OtherRevenue")));
    if (m_ctx.admission)
        m_ctx.admission->Refresh();
    QString rateClass = roomClass;
    if (gParameters.EnableHMORate() && IsHmoPatient(m_ctx.admissionId()))
        rateClass = QStringLiteral("H");
    if (isRateClass(rateClass))
        m_t.setCell(row, colUnitPrice, plain(record.Rate(rateClass)));
    if (gParameters.AllowInternationalRate() && IsInternationalPatient(m_ctx.admissionId()))
        m_t.setCell(row, colUnitPrice, plain(internationalPrice(strictNumber(m_t.cell(row, colUnitPrice)))));
    m_t.setCell(row, colARCode, GetARCode(dept, QStringLiteral("ICU"), QStringLiteral("3")));
    m_t.setCell(row, colQuantity, QStringLiteral("1"));
    m_t.setCell(row, colBasePrice, m_t.cell(row, colUnitPrice));
    m_t.setCell(row, colAmount, plain(cellNumber(m_t, row, colQuantity) * cellNumber(m_t, row, colUnitPrice)));
    EntryOutcome out;
    out.boxText = record.ResultCode;
    return out;
}

EntryOutcome ReceivableEntry::doctorItem(int row, QString text)
{
    clsCodeSearch &cs = codeSearch();
    if (!rules::searchTellingNothingFound(cs, text, clsCodeSearch::Doctors))
        return stopped();
    text = cs.DoctorRecord.ResultCode;
    m_t.setCell(row, colCode, text);
    m_t.setCell(row, colDescription,
                cs.DoctorRecord.Lastname.trimmed() + QStringLiteral(", ") + cs.DoctorRecord.FirstName.trimmed());
    m_t.setCell(row, colQuantity, QStringLiteral("1"));
    db::Decimal unit;
    if (!HasDoctorFees(text.trimmed()) && gIsShowAmount) {
        const bool visit = m_ctx.admissionId().trimmed().endsWith(QLatin1Char('B'));
        unit = GetDoctorRate(text, visit ? GetOpdRateType(m_ctx.admissionId()) : GetRoomClassId(m_ctx.roomId()));
    } else {
        DoctorsFeePicker &picker = DoctorsFeePicker::instance();
        picker.DoctorCode = text;
        picker.DoctorName = m_t.cell(row, colDescription);
        if (!picker.SearchRecord()) {
            critical(QStringLiteral("No Record(s) found in the Doctor's Fee table. ") + kCrLf
                     + QStringLiteral("Please contact EDP for further assistance."));
            clearColumns(row, 1, 16);
            EntryOutcome o = stopped(colDept);
            o.clearBox = true;
            return o;
        }
        unit = picker.pick(m_parent);
    }
    m_t.setCell(row, colUnitPrice, plain(unit));
    m_t.setCell(row, colAmount, m_t.cell(row, colUnitPrice));
    m_t.setCell(row, colBasePrice, m_t.cell(row, colUnitPrice));
    EntryOutcome out;
    out.boxText = text;
    return out;
}

EntryOutcome ReceivableEntry::quantityStep(int row, const QString &text)
{
    const QString dept = m_t.cell(row, colDept).trimmed();
    if (dept != QLatin1String("OX")) {
        const db::Decimal quantity = text::leadingNumber(text);
        if (quantity <= db::Decimal()) {
            info(QStringLiteral("Quantity should be greater than zero(0)."));
            return hidden();
        }
        if (!IsAllDigits(text)) {
            info(QStringLiteral("You are only allowed to enter whole number for quantity."));
            return hidden();
        }
        if (LoadRevenueLocation(dept) && gAllowZeroOnHand) {
            // The stock of this line's own item at its own location.
            const db::Decimal onHand = drug().OnHand(m_t.cell(row, colLocation), m_t.cell(row, colCode));
            if (quantity > onHand) {
                info(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ")
                     + plain(onHand));
                m_t.setCell(row, colQuantity, QString());
                EntryOutcome o = stopped(colQuantity);
                o.hideBox = true;
                o.clearBox = true;
                return o;
            }
        }
        m_t.setCell(row, colAmount, plain(quantity * strictNumber(m_t.cell(row, colUnitPrice))));
        m_t.setCell(row, colQuantity, text);
        return {};
    }
    if (ui::msgBox(QStringLiteral("Is this a PSI Oxygen?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("Confirmation"), 1)
        == ui::Answer::Yes) {
        gConsumedPsi = 0;
        m_t.setCell(row, colPsiFlag, QStringLiteral("1"));
        clearColumns(row, colInitialPsi, colTank);
        frmPSIReading dlg(m_parent);
        dlg.Code = m_t.cell(row, colCode);
        dlg.Description = m_t.cell(row, colDescription);
        dlg.Grid = &m_t;
        dlg.SelectedRow = row;
        ui::execModal(dlg);
        const qint32 consumed = gConsumedPsi;
        m_t.setCell(row, colQuantity, consumed > 0 ? QStringLiteral(" ") + QString::number(consumed) : QStringLiteral("1"));
        if (consumed <= 0) {
            m_t.setCell(row, colPsiFlag, QStringLiteral("0"));
            clearColumns(row, colInitialPsi, colTank);
            m_t.setCell(row, colAmount,
                        plain(cellNumber(m_t, row, colQuantity) * strictNumber(m_t.cell(row, colUnitPrice))));
        } else {
            m_t.setCell(row, colAmount, plain(oxygenAmount(gPSIOxygenComputationType, consumed,
                                                           cellNumber(m_t, row, colUnitPrice))));
        }
        return {};
    }
    // Without readings the typed quantity is charged: one positive number.
    static const QRegularExpression positive(QStringLiteral("^\\s*(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!positive.match(text).hasMatch() || text::leadingNumber(text) <= db::Decimal()) {
        info(QStringLiteral("Quantity should be greater than zero(0)."));
        return hidden();
    }
    m_t.setCell(row, colPsiFlag, QStringLiteral("0"));
    clearColumns(row, colInitialPsi, colTank);
    m_t.setCell(row, colAmount, plain(text::leadingNumber(text) * strictNumber(m_t.cell(row, colUnitPrice))));
    m_t.setCell(row, colQuantity, text);
    return {};
}

EntryOutcome ReceivableEntry::unitPriceStep(int row, const QString &text)
{
    // Oxygen lines (and a line read by PSI) keep their price.
    if (m_t.cell(row, colDept).trimmed() == QLatin1String("OX") || m_t.cell(row, colPsiFlag).trimmed() == QLatin1String("1"))
        return {};
    const db::Decimal base = strictNumber(m_t.cell(row, colBasePrice));
    const db::Decimal typed = text::leadingNumber(text);
    if (base > typed) {
        ui::msgBox(QStringLiteral("Unit Price should be greater >= ") + m_t.cell(row, colBasePrice), ui::Buttons::Ok,
                   ui::Icon::None, QString());
        m_t.setCell(row, colUnitPrice, m_t.cell(row, colBasePrice));
        EntryOutcome o = stopped();
        o.boxText = m_t.cell(row, colBasePrice);
        return o;
    }
    m_t.setCell(row, colUnitPrice, text);
    m_t.setCell(row, colAmount, plain(cellNumber(m_t, row, colQuantity) * typed));
    return {};
}

} // namespace receivables
