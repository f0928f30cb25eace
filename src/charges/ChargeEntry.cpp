#include "charges/ChargeEntry.h"

#include "charges/ChargePricing.h"
#include "charges/Oxygen.h"
#include "charges/clsDrug.h"
#include "charges/frmDoctorsFee.h"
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

namespace charges {

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kCrLf = QStringLiteral("\r\n");

void info(const QString &text, const QString &title = kNotification)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Information, title);
}

void critical(const QString &text, const QString &title = kNotification)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Critical, title);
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

} // namespace

ChargeEntry::ChargeEntry(ui::CellTable &table, const ChargeContext &context, QWidget *dialogParent)
    : m_t(table), m_ctx(context), m_parent(dialogParent)
{
}

void ChargeEntry::setExcludedFor(int row)
{
    excluded[1] = colDescription;
    excluded[2] = colAmount;
    excluded[3] = m_t.cell(row, colDept) == QLatin1String("MD") ? 0 : colUnitPrice;
}

EntryOutcome ChargeEntry::columnStep(int row, int col, const QString &text)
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

EntryOutcome ChargeEntry::departmentStep(int row, const QString &text)
{
    m_t.setCell(row, colDept, text);
    if (!CheckDepartment(m_ctx.departments, text)) {
        info(QStringLiteral("Department code not exist."));
        return stopped();
    }
    excluded[1] = colDescription;
    excluded[2] = colAmount;
    excluded[3] = text.trimmed() == QLatin1String("MD") ? 0 : colUnitPrice;
    return {};
}

bool ChargeEntry::IsItemRepeatRefused(const QString &admissionId, const QString &itemCode, const QString &department)
{
    const db::Recordset rs = shell::connection().callProcedure(
        QStringLiteral("STATION..Nurse_CheckExam_Posted"),
        {admissionId.trimmed(), itemCode.trimmed(), department.trimmed()});
    if (rs.eof())
        return false;
    const QString when = text::oldDateText(rs.dateTime(QStringLiteral("ProcessDate"))).trimmed();
    return ui::msgBox(QStringLiteral("This Item has been POSTED TODAY AT ") + when
                          + QStringLiteral("! Do you wish to REPEAT it ?"),
                      ui::Buttons::YesNo, ui::Icon::Critical, QStringLiteral("Confirmation"))
           == ui::Answer::No;
}

EntryOutcome ChargeEntry::itemStep(int row, const QString &text)
{
    const QString dept = m_t.cell(row, colDept);
    if (!CheckDepartment(m_ctx.departments, dept))
        return {};  // ignored: the row-and-cursor step goes on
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

EntryOutcome ChargeEntry::refuseZeroPrice(int row)
{
    critical(QStringLiteral("Record(s) indicate that the amount of the item is zero. ") + kCrLf
                 + QStringLiteral("Please contact EDP for further assistance."),
             QStringLiteral("Message"));
    clearColumns(row, 1, 15);
    EntryOutcome o = stopped(colDept);
    o.clearBox = true;
    return o;
}

void ChargeEntry::clearColumns(int row, int from, int to)
{
    for (int c = from; c <= to; ++c)
        m_t.setCell(row, c, QString());
}

std::optional<QString> ChargeEntry::admissionType() const
{
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("Select AdmissiontypeID from Patient_data..tbPatient2 where idnum = ?"), {m_ctx.admissionId()});
    if (rs.eof())
        return std::nullopt;
    return rs.text(0).trimmed();
}

EntryOutcome ChargeEntry::inventoryItem(int row, QString text, const QString &dept)
{
    const QString location = gRevenueLocationId;
    if (text::leadingNumber(text).isZero()) {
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
    if (gAllowZeroOnHand && item->Invent.StockOnHand <= db::Decimal()) {
        critical(item->DrugName + QStringLiteral(" has no stocks left. The system can't process the specified item."));
        return stopped();
    }
    text = item->DrugCode;
    if (gParameters.CheckPNF() && !text.isEmpty() && GetInventoryType(location) != QLatin1String("C")
        && !IsPnfItem(text) && IsCF4Required(m_ctx.admissionId())) {
        if (gParameters.NoPNFByPass()) {
            info(QStringLiteral("Item is not under PNF list."));
            return stopped();
        }
        if (ui::msgBox(QStringLiteral("Item is not under PNF list. Would you like to continue?"), ui::Buttons::YesNo,
                       ui::Icon::Question, QStringLiteral("Confirmation"))
            == ui::Answer::No)
            return stopped();
    }
    if (IsItemRepeatRefused(m_ctx.admissionId(), text, dept))
        return stopped();
    if (Check_Code(m_t, row, text)) {
        info(QStringLiteral("Can't charge the same Medicine/Supply."));
        m_t.setCell(row, colDescription, QString());
        return stopped();
    }
    m_t.setCell(row, colCode, item->DrugCode);
    m_t.setCell(row, colDescription, item->DrugName);
    m_t.setCell(row, colQuantity, QStringLiteral("1"));
    db::Decimal unit = item->Invent.SellingPriceIn;
    bool priced = true;
    if (gIsListCost) {
        const auto type = admissionType();
        if (!type)
            priced = false;
        else if (*type == QLatin1String("9")) {
            unit = item->Invent.averagecost;
            m_t.setCell(row, colUnitPrice, plain(unit));
            m_t.setCell(row, colAmount, plain(listCostAmount(db::Decimal(1), unit)));
        } else {
            m_t.setCell(row, colUnitPrice, plain(unit));
            m_t.setCell(row, colAmount, plain(unit));
        }
    } else {
        m_t.setCell(row, colUnitPrice, plain(unit));
        m_t.setCell(row, colAmount, plain(unit));
    }
    m_t.setCell(row, colLocation, location);
    m_t.setCell(row, colARCode, GetARCode(dept, gStationCode, QStringLiteral("1")));
    if (priced)
        m_t.setCell(row, colBasePrice, m_t.cell(row, colUnitPrice));

    EntryOutcome out;
    out.boxText = item->DrugCode;
    if (gParameters.ShowDosagePostMedicines() && IsPharmacyRevenue(m_t.cell(row, colDept))) {
        clsCodeSearch &cs = codeSearch();
        if (cs.SearchListing(QString(), clsCodeSearch::Dosages)) {
            const auto &dosage = cs.Record(clsCodeSearch::Dosages);
            m_t.setCell(row, colDosage, dosage.ResultCode);
            const db::Decimal quantity = text::leadingNumber(dosage.field(QStringLiteral("Frequency")));
            m_t.setCell(row, colQuantity, plain(quantity));
            // The dosage's quantity is charged at once.
            amountForQuantity(row, quantity);
            if (gAllowZeroOnHand && item->Invent.StockOnHand < quantity) {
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

EntryOutcome ChargeEntry::serviceItem(int row, QString text, const QString &dept)
{
    clsCodeSearch &cs = codeSearch();
    cs.OtherSectionID = dept;
    if (!rules::searchTellingNothingFound(cs, text.trimmed(), clsCodeSearch::OtherRevenue))
        return stopped();
    const clsCodeSearch::clsListingRecord record = cs.Record(clsCodeSearch::OtherRevenue);
    text = record.ResultCode;
    if (IsItemRepeatRefused(m_ctx.admissionId(), text, dept))
        return stopped();
    if (Check_Code(m_t, row, text)) {
        info(QStringLiteral("Can't charge the same service."));
        return stopped();
    }
    if (gParameters.AllowOpenCloseTank() && dept == QLatin1String("OX")
        && text.trimmed() == gParameters.OXTankItemCode() && HasOpenTank(m_ctx.admissionId())) {
        critical(QStringLiteral("Sorry, patient still has an open oxygen tank."), QStringLiteral("Warning"));
        return stopped();
    }
    m_t.setCell(row, colCode, record.ResultCode);
    m_t.setCell(row, colDescription, record.field(QStringLiteral("OtherRevenue")));
    if (m_ctx.admission)
        m_ctx.admission->Refresh();
    QString rateClass = GetPatientRateClass(m_ctx.admissionId(), m_ctx.patientType(), m_ctx.roomId());
    if (gParameters.EnableHMORate() && IsHmoPatient(m_ctx.admissionId()))
        rateClass = QStringLiteral("H");
    std::optional<db::Decimal> unit;
    if (gParameters.UseICURatePostCharge())
        unit = GetIcuItemRate(dept.trimmed(), record.ResultCode.trimmed());
    else if (isRateClass(rateClass))
        unit = record.Rate(rateClass);
    if (unit) {
        if (gParameters.AllowInternationalRate() && IsInternationalPatient(m_ctx.admissionId()))
            unit = internationalPrice(*unit);
        m_t.setCell(row, colUnitPrice, plain(*unit));
    }
    m_t.setCell(row, colARCode, GetARCode(dept, gStationCode, QStringLiteral("1")));
    m_t.setCell(row, colQuantity, QStringLiteral("1"));
    m_t.setCell(row, colBasePrice, m_t.cell(row, colUnitPrice));
    if (unit)
        m_t.setCell(row, colAmount, plain(*unit));
    EntryOutcome out;
    out.boxText = record.ResultCode;
    return out;
}

EntryOutcome ChargeEntry::doctorItem(int row, QString text)
{
    clsCodeSearch &cs = codeSearch();
    if (!rules::searchTellingNothingFound(cs, text, clsCodeSearch::Doctors))
        return stopped();
    text = cs.DoctorRecord.ResultCode;
    m_t.setCell(row, colCode, text);
    m_t.setCell(row, colDescription,
                cs.DoctorRecord.Lastname.trimmed() + QStringLiteral(", ") + cs.DoctorRecord.FirstName.trimmed());
    m_t.setCell(row, colQuantity, QStringLiteral("1"));
    const QString opdType = m_ctx.admissionId().trimmed().endsWith(QLatin1Char('B')) ? GetOpdRateType(m_ctx.admissionId())
                                                                                       : QString();
    const QString roomClass = GetRoomClassId(m_ctx.roomId());
    const QString rateClass = m_ctx.admissionId().trimmed().endsWith(QLatin1Char('B')) ? opdType : roomClass;
    db::Decimal unit;
    if (!HasDoctorFees(text) && gIsShowAmount) {
        unit = GetDoctorRate(text, rateClass);
    } else {
        DoctorsFeePicker &picker = DoctorsFeePicker::instance();
        picker.DoctorCode = text;
        picker.DoctorName = m_t.cell(row, colDescription);
        if (!picker.SearchRecord()) {
            critical(QStringLiteral("No Record(s) found in the Doctor's Fee table. ") + kCrLf
                         + QStringLiteral("Please contact EDP for further assistance."),
                     QStringLiteral("Message"));
            clearColumns(row, 1, 15);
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

void ChargeEntry::amountForQuantity(int row, const db::Decimal &quantity)
{
    const db::Decimal unit = cellNumber(m_t, row, colUnitPrice);
    if (!gIsListCost) {
        m_t.setCell(row, colAmount, plain(quantity * unit));
        return;
    }
    const auto type = admissionType();
    if (!type)
        return;
    m_t.setCell(row, colAmount, plain(*type == QLatin1String("9") ? listCostAmount(quantity, unit) : quantity * unit));
}

void ChargeEntry::askStat(int row)
{
    if (!gIsStat)
        return;
    const bool yes = ui::msgBox(QStringLiteral("Is it Stat/Holiday?"), ui::Buttons::YesNo, ui::Icon::Question,
                                QStringLiteral("Confirmation"), 1)
                     == ui::Answer::Yes;
    m_t.setCell(row, colAmount,
                plain(statAmount(cellNumber(m_t, row, colAmount), cellNumber(m_t, row, colUnitPrice),
                                 gCashStatRate, yes)));
}

EntryOutcome ChargeEntry::quantityStep(int row, const QString &text)
{
    const QString dept = m_t.cell(row, colDept).trimmed();
    if (dept != QLatin1String("OX")) {
        const db::Decimal quantity = text::leadingNumber(text);
        if (quantity <= db::Decimal()) {
            info(QStringLiteral("Quantity should be greater than zero."));
            EntryOutcome o = stopped();
            o.hideBox = true;
            return o;
        }
        if (!IsAllDigits(text)) {
            info(QStringLiteral("You are only allowed to enter whole number for quantity."));
            EntryOutcome o = stopped();
            o.hideBox = true;
            return o;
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
        amountForQuantity(row, quantity);
        m_t.setCell(row, colQuantity, text);
        askStat(row);
        return {};
    }
    const db::Decimal unit = cellNumber(m_t, row, colUnitPrice);
    if (ui::msgBox(QStringLiteral("Is this a PSI Oxygen?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("Confirmation"), 1)
        == ui::Answer::Yes) {
        m_t.setCell(row, colPsiFlag, QStringLiteral("1"));
        clearColumns(row, colInitialPsi, colTank);
        gConsumedPsi = 0;
        frmPSIReading dlg(m_parent);
        dlg.Code = m_t.cell(row, colCode);
        dlg.Description = m_t.cell(row, colDescription);
        dlg.Grid = &m_t;
        dlg.SelectedRow = row;
        ui::execModal(dlg);
        const qint32 consumed = gConsumedPsi;
        m_t.setCell(row, colQuantity, QString::number(consumed > 0 ? consumed : 1));
        if (gPSIOxygenComputationType != 1 && consumed == 0) {
            m_t.setCell(row, colPsiFlag, QStringLiteral("0"));
            clearColumns(row, colInitialPsi, colTank);
        }
        m_t.setCell(row, colAmount, plain(oxygenAmount(gPSIOxygenComputationType, consumed, unit)));
    } else {
        m_t.setCell(row, colPsiFlag, QStringLiteral("0"));
        clearColumns(row, colInitialPsi, colTank);
        m_t.setCell(row, colAmount, plain(text::leadingNumber(text) * unit));
        m_t.setCell(row, colQuantity, text);
    }
    askStat(row);
    return {};
}

EntryOutcome ChargeEntry::unitPriceStep(int row, const QString &text)
{
    if (m_t.cell(row, colDept).trimmed() == QLatin1String("OX"))
        return {};
    const db::Decimal base = cellNumber(m_t, row, colBasePrice);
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

} // namespace charges
