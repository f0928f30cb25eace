#include "assessments/CashAssessmentLines.h"

#include "charges/ChargeLines.h"
#include "charges/ChargePricing.h"
#include "charges/Oxygen.h"
#include "charges/clsDrug.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmPSIReading.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/OldForms.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"
#include "rules/SlipChecks.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/SelectedPatient.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"

namespace assessments {

using charges::EntryOutcome;

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kCrLf = QStringLiteral("\r\n");

enum Col {
    cNumber = 0,
    cDept = 1,
    cCode = 2,
    cDescription = 3,
    cQuantity = 4,
    cUnitPrice = 5,
    cAmount = 6,
    cLocation = 7,
    cARCode = 8,
    cBasePrice = 10,
    cPsiFlag = 11,
    cInitialPsi = 12,
    cTank = 14,
};

void box(const QString &text, ui::Icon icon)
{
    ui::msgBox(text, ui::Buttons::Ok, icon, kNotification);
}

EntryOutcome stopped(int col = -1)
{
    EntryOutcome o;
    o.stopped = true;
    o.moveToCol = col;
    return o;
}

db::Decimal value(const QString &text)
{
    return text::leadingNumber(text);
}

QString plain(const db::Decimal &d)
{
    return d.toPlainString();
}

clsCodeSearch &codeSearch()
{
    auto *cs = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
    if (!cs)
        throw db::DbError(QStringLiteral("The code search (Varnel.clsCodeSearch) is not available."));
    return *cs;
}

} // namespace

QString GetPackageRate(const QString &packageId, const QString &classLetter)
{
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("Select * from INVENTORY..tbInvPackage where packageid = ?"), {packageId.trimmed()});
    if (rs.eof())
        return QString();
    const QString c = classLetter.trimmed();
    if (c.size() != 1 || c[0] < u'A' || c[0] > u'E')
        return QString();
    const QString column = QStringLiteral("Rate") + c;
    if (rs.isNull(column))
        return QString();
    return plain(rs.number(column));
}

db::Decimal strictNumber(const QString &text)
{
    return db::Decimal::parse(text.trimmed()).value_or(db::Decimal());
}

AssessmentLines::AssessmentLines(ui::CellTable &table, Variant variant, QWidget *dialogParent)
    : m_t(table), m_variant(variant), m_parent(dialogParent)
{
    if (!isCash())
        excluded = {0, 0, 0, 0, 0, 0};
}

int AssessmentLines::lastColumn() const
{
    return isCash() ? 14 : 10;
}

void AssessmentLines::setExcludedFor(int row)
{
    if (!isCash())
        return;
    excluded = {0, cDescription, cAmount};
    if (m_t.cell(row, cDept) != QLatin1String("MD"))
        excluded << cUnitPrice;
}

bool AssessmentLines::CheckDepartment(const QString &code) const
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return false;
    for (const QString &d : departments) {
        if (isCash() ? d.trimmed() == c : d.left(2) == c)
            return true;
    }
    return false;
}

bool AssessmentLines::CompleteRow(int row) const
{
    if (isCash())
        return charges::CompleteRow(m_t, row);
    if (m_t.cell(row, cDept).isEmpty() || m_t.cell(row, cCode).isEmpty() || m_t.cell(row, cQuantity).isEmpty()
        || m_t.cell(row, cUnitPrice).isEmpty())
        return false;
    return !gIsShowAmount || value(m_t.cell(row, cAmount)) > db::Decimal();
}

bool AssessmentLines::QualifiedRow(int row) const
{
    for (int c = 1; c <= lastColumn(); ++c) {
        if (!m_t.cell(row, c).trimmed().isEmpty())
            return true;
    }
    return false;
}

bool AssessmentLines::Check_Code(int currentRow, const QString &code) const
{
    const QString dept = m_t.cell(currentRow, cDept).trimmed();
    for (int r = 1; r < m_t.lastRow(); ++r) {
        if (r == currentRow)
            continue;
        if (m_t.cell(r, cDept).trimmed() == dept && m_t.cell(r, cCode).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

bool AssessmentLines::AddRow(int row)
{
    if (m_t.rows() > 2 && !CompleteRow(m_t.lastRow()))
        return false;
    if (!CompleteRow(row))
        return false;
    ++lineCounter;
    m_t.appendRow();
    m_t.setCell(m_t.lastRow(), cNumber, QStringLiteral(" ") + QString::number(lineCounter));
    return true;
}

bool AssessmentLines::hasRoomForLine() const
{
    return !isCash() || gAssessmentMaxItems == 0 || m_t.rows() <= gAssessmentMaxItems;
}

void AssessmentLines::DeleteRow(int row)
{
    if (row == 1) {
        for (int c = 0; c < m_t.cols(); ++c)
            m_t.setCell(1, c, QString());
    } else if (m_t.rows() > 2) {
        m_t.removeRow(2);
        --lineCounter;
    }
}

bool AssessmentLines::canPlaceBox(int row, int col) const
{
    if (m_t.cell(row, cDept).isEmpty() && col > 1)
        return false;
    return !(m_t.cell(row, cDescription).isEmpty() && col > 3);
}

EntryOutcome AssessmentLines::columnStep(int row, int col, const QString &text)
{
    switch (col) {
    case cDept:
        return departmentStep(row, text);
    case cCode:
        return itemStep(row, text);
    case cQuantity:
        return quantityStep(row, text);
    case cUnitPrice:
        return unitPriceStep(row, text);
    default:
        return {};
    }
}

EntryOutcome AssessmentLines::departmentStep(int row, const QString &text)
{
    const QString old = m_t.cell(row, cDept);
    if (!CheckDepartment(text)) {
        box(isCash() ? QStringLiteral("Department code does not exist. Please refer to the list of department codes.")
                     : QStringLiteral("Department code does not exist."),
            ui::Icon::Information);
        return stopped();
    }
    // A new department empties the line it had: the code, price and
    // readings of another department no longer belong to it.
    const bool filled = isCash() ? !m_t.cell(row, cDescription).trimmed().isEmpty()
                                 : !m_t.cell(row, cCode).trimmed().isEmpty();
    if (!old.isEmpty() && old != text && filled) {
        if (ui::msgBox(QStringLiteral("This will remove ") + m_t.cell(row, cDescription).trimmed() + QStringLiteral(".")
                           + kCrLf + kCrLf + QStringLiteral("Are you sure you want to continue?"),
                       ui::Buttons::YesNo, ui::Icon::Question, kConfirmation)
            != ui::Answer::Yes) {
            EntryOutcome o = stopped();
            o.hideBox = true;
            return o;
        }
        clearColumns(row, cCode, lastColumn());
    }
    m_t.setCell(row, cDept, text);
    if (!isCash()) {
        excluded = {0, cDescription, cAmount, 0, 0, 0};
        if (text.trimmed() != QLatin1String("MD"))
            excluded[3] = cUnitPrice;
    }
    return {};
}

EntryOutcome AssessmentLines::itemStep(int row, const QString &text)
{
    const QString dept = m_t.cell(row, cDept);
    if (!CheckDepartment(dept))
        return {};
    EntryOutcome out;
    const bool isDoctor = isCash() ? dept == QLatin1String("MD") : dept.trimmed() == QLatin1String("MD");
    if (LoadRevenueLocation(dept.trimmed()))
        out = inventoryItem(row, text, dept);
    else if (isDoctor)
        out = doctorItem(row, text);
    else
        out = serviceItem(row, text, dept);
    if (out.stopped || !isCash())
        return out;
    if (value(m_t.cell(row, cUnitPrice)) <= db::Decimal() && !gIsShowAmount)
        return refuseLine(row, QStringLiteral("Record(s) indicate that the amount of the item is zero. ") + kCrLf
                                   + QStringLiteral("Please contact EDP for further assistance."));
    return out;
}

EntryOutcome AssessmentLines::refuseLine(int row, const QString &message)
{
    box(message, ui::Icon::Critical);
    clearColumns(row, 0, lastColumn());
    EntryOutcome o = stopped(cDept);
    o.clearBox = true;
    return o;
}

void AssessmentLines::clearColumns(int row, int from, int to)
{
    for (int c = from; c <= to && c < m_t.cols(); ++c)
        m_t.setCell(row, c, QString());
}

EntryOutcome AssessmentLines::inventoryItem(int row, QString text, const QString &dept)
{
    const QString location = gRevenueLocationId;
    if (value(text) <= db::Decimal())
        text = charges::drugList().ShowList(text, false, location);
    const auto item = charges::drug().SearchDrug(
        text, location, isCash() && gParameters.InventoryRoomClassRate() ? admissionId : QString());
    if (!item) {
        box(QStringLiteral("Code does not exist."), ui::Icon::Information);
        return stopped();
    }
    if (item->Status) {
        box(QStringLiteral("Record is inactive. Please check build file of items."), ui::Icon::Exclamation);
        return stopped();
    }
    if (isCash() && gAllowZeroOnHand && item->Invent.StockOnHand <= db::Decimal()) {
        box(item->DrugName + QStringLiteral(" has no stocks left. The system can't process the specified item."),
            ui::Icon::Critical);
        return stopped();
    }
    EntryOutcome out;
    out.boxText = item->DrugCode;
    if (Check_Code(row, item->DrugCode)) {
        box(QStringLiteral("Can't charge the same Medicine/Supply."), ui::Icon::Information);
        m_t.setCell(row, cDescription, QString());
        out.stopped = true;
        return out;
    }
    m_t.setCell(row, cCode, item->DrugCode);
    m_t.setCell(row, cDescription,
                gAppendDrugDescCharge ? item->DrugName + QStringLiteral(" ") + item->Description : item->DrugName);
    QString price;
    if (item->DrugCode.trimmed().endsWith(QLatin1Char('P')))
        // The walk-in has no patient of its own: the price class of the
        // patient chosen last stands.
        price = GetPackageRate(item->DrugCode, isCash() ? priceClass : gRoomClassId);
    else if (isCash() && patientType == QLatin1String("I"))
        price = plain(item->Invent.SellingPriceIn);
    else
        price = plain(item->Invent.SellingPriceOut);
    if (isCash() && dept == QLatin1String("PH") && gClientName == QLatin1String("HIPTO"))
        price = plain(item->Invent.SellingPriceOut);
    m_t.setCell(row, cUnitPrice, price);
    // The cash line is one unit at once; the walk-in's amount waits for its
    // quantity (a new line has none yet).
    if (isCash())
        m_t.setCell(row, cQuantity, QStringLiteral("1"));
    m_t.setCell(row, cAmount, plain(value(m_t.cell(row, cQuantity)) * value(price)));
    m_t.setCell(row, cLocation, location);
    m_t.setCell(row, cARCode, GetARCode(dept.trimmed(), QStringLiteral("ERM"), QStringLiteral("1")));
    m_t.setCell(row, cQuantity, QStringLiteral("1"));
    m_t.setCell(row, cBasePrice, price);
    return out;
}

EntryOutcome AssessmentLines::serviceItem(int row, const QString &text, const QString &dept)
{
    clsCodeSearch &cs = codeSearch();
    cs.OtherSectionID = dept.trimmed();
    if (!rules::searchTellingNothingFound(cs, text.trimmed(), clsCodeSearch::OtherRevenue))
        return stopped();
    const clsCodeSearch::clsListingRecord record = cs.Record(clsCodeSearch::OtherRevenue);
    EntryOutcome out;
    out.boxText = record.ResultCode;
    if (Check_Code(row, record.ResultCode)) {
        box(isCash() ? QStringLiteral("Can't charge the same Service.") : QStringLiteral("Can't charge the same item."),
            ui::Icon::Information);
        out.stopped = true;
        return out;
    }
    m_t.setCell(row, cCode, record.ResultCode);
    m_t.setCell(row, cDescription, record.field(QStringLiteral("OtherRevenue")));
    if (isCash()) {
        if (admission)
            admission->Refresh();
        const QString rateClass =
            admissionId.trimmed().endsWith(QLatin1Char('B')) ? QStringLiteral("A") : GetRoomClassId(roomId);
        if (charges::isRateClass(rateClass))
            m_t.setCell(row, cUnitPrice, plain(record.Rate(rateClass)));
    } else {
        m_t.setCell(row, cUnitPrice, plain(record.Rate(QStringLiteral("A"))));
    }
    m_t.setCell(row, cARCode, GetARCode(dept.trimmed(), QStringLiteral("ERM"), QStringLiteral("1")));
    m_t.setCell(row, cQuantity, QStringLiteral("1"));
    m_t.setCell(row, cBasePrice, m_t.cell(row, cUnitPrice));
    if (isCash())
        m_t.setCell(row, cAmount, plain(value(m_t.cell(row, cQuantity)) * value(m_t.cell(row, cUnitPrice))));
    return out;
}

EntryOutcome AssessmentLines::doctorItem(int row, const QString &text)
{
    clsCodeSearch &cs = codeSearch();
    if (!rules::searchTellingNothingFound(cs, text, clsCodeSearch::Doctors))
        return stopped();
    const QString code = cs.DoctorRecord.ResultCode;
    EntryOutcome out;
    out.boxText = code;
    m_t.setCell(row, cCode, code);
    m_t.setCell(row, cDescription,
                cs.DoctorRecord.Lastname.trimmed() + QStringLiteral(", ") + cs.DoctorRecord.FirstName.trimmed());
    m_t.setCell(row, cQuantity, QStringLiteral("1"));
    if (!isCash()) {
        m_t.setCell(row, cUnitPrice, QStringLiteral("0"));
        m_t.setCell(row, cBasePrice, QStringLiteral("0"));
        return out;
    }
    db::Decimal fee;
    if (!HasDoctorFees(code.trimmed()) && gIsShowAmount) {
        const QString rateClass = admissionId.trimmed().endsWith(QLatin1Char('B')) ? GetOpdRateType(admissionId)
                                                                                     : GetRoomClassId(roomId);
        fee = GetDoctorRate(code, rateClass);
    } else {
        charges::DoctorsFeePicker &picker = charges::DoctorsFeePicker::instance();
        picker.DoctorCode = code;
        picker.DoctorName = m_t.cell(row, cDescription);
        if (!picker.SearchRecord())
            return refuseLine(row, QStringLiteral("No Record(s) found in the Doctor's Fee table. ") + kCrLf
                                       + QStringLiteral("Please contact EDP for further assistance."));
        fee = picker.pick(m_parent);
    }
    m_t.setCell(row, cUnitPrice, plain(fee));
    m_t.setCell(row, cAmount, plain(fee));
    m_t.setCell(row, cBasePrice, plain(fee));
    return out;
}

void AssessmentLines::askStat(int row)
{
    if (!gIsStat)
        return;
    const bool yes = ui::msgBox(QStringLiteral("Is it Stat/Holiday?"), ui::Buttons::YesNo, ui::Icon::Question,
                                kConfirmation, 1)
                     == ui::Answer::Yes;
    // The surcharge is that of one unit; No keeps the line's own amount
    // (an oxygen line's by the PSI consumed included).
    m_t.setCell(row, cAmount,
                plain(charges::statAmount(value(m_t.cell(row, cAmount)), strictNumber(m_t.cell(row, cUnitPrice)),
                                          gCashStatRate, yes)));
}

EntryOutcome AssessmentLines::quantityStep(int row, const QString &text)
{
    const QString dept = m_t.cell(row, cDept).trimmed();
    const db::Decimal unit = strictNumber(m_t.cell(row, cUnitPrice));
    if (!isCash() || dept != QLatin1String("OX")) {
        const db::Decimal quantity = value(text);
        QString refusal;
        if (quantity <= db::Decimal())
            refusal = isCash() ? QStringLiteral("Quantity should be greater than zero(0).")
                               : QStringLiteral("Quantity should be greater than zero.");
        else if (!IsAllDigits(text))
            refusal = QStringLiteral("You are only allowed to enter whole number for quantity.");
        if (!refusal.isEmpty()) {
            box(refusal, ui::Icon::Information);
            EntryOutcome o = stopped(isCash() ? cQuantity : -1);
            o.hideBox = true;
            o.clearBox = isCash();
            return o;
        }
        if (isCash() && gAllowZeroOnHand && LoadRevenueLocation(dept)) {
            // The stock of this line's own item at its own location.
            const db::Decimal onHand = charges::drug().OnHand(m_t.cell(row, cLocation), m_t.cell(row, cCode));
            if (quantity > onHand) {
                box(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + plain(onHand),
                    ui::Icon::Information);
                m_t.setCell(row, cQuantity, QString());
                EntryOutcome o = stopped(cQuantity);
                o.hideBox = true;
                o.clearBox = true;
                return o;
            }
        }
        m_t.setCell(row, cAmount, plain(quantity * unit));
        m_t.setCell(row, cQuantity, text);
        if (isCash())
            askStat(row);
        return {};
    }
    if (ui::msgBox(QStringLiteral("Is this a PSI Oxygen?"), ui::Buttons::YesNo, ui::Icon::Question, kConfirmation, 1)
        == ui::Answer::Yes) {
        gConsumedPsi = 0;
        m_t.setCell(row, cPsiFlag, QStringLiteral("1"));
        clearColumns(row, cInitialPsi, cTank);
        frmPSIReading dlg(m_parent);
        dlg.Code = m_t.cell(row, cCode);
        dlg.Description = m_t.cell(row, cDescription);
        dlg.Grid = &m_t;
        dlg.SelectedRow = row;
        ui::execModal(dlg);
        const qint32 consumed = gConsumedPsi;
        m_t.setCell(row, cQuantity, consumed > 0 ? QString::number(consumed) : QStringLiteral("1"));
        const db::Decimal price = value(m_t.cell(row, cUnitPrice));
        db::Decimal amount;
        if (gPSIOxygenComputationType == 1) {
            amount = value(m_t.cell(row, cQuantity)) * price;
        } else if (consumed >= 100) {
            amount = price * db::Decimal(consumed) / db::Decimal(100);
        } else if (consumed >= 1) {
            amount = price;
        } else {
            m_t.setCell(row, cPsiFlag, QStringLiteral("0"));
            clearColumns(row, cInitialPsi, cTank);
            amount = unit * value(m_t.cell(row, cQuantity));
        }
        m_t.setCell(row, cAmount, plain(amount));
    } else {
        m_t.setCell(row, cPsiFlag, QStringLiteral("0"));
        clearColumns(row, cInitialPsi, cTank);
        m_t.setCell(row, cAmount, plain(value(text) * unit));
        m_t.setCell(row, cQuantity, text);
    }
    askStat(row);
    return {};
}

EntryOutcome AssessmentLines::unitPriceStep(int row, const QString &text)
{
    if (isCash()) {
        // An oxygen line's price is never typed; a PSI reading is the line's
        // own, not a switch over every line of the window.
        if (m_t.cell(row, cDept).trimmed() == QLatin1String("OX")
            || value(m_t.cell(row, cPsiFlag)) > db::Decimal())
            return {};
    }
    if (value(text) <= db::Decimal()) {
        box(isCash() ? QStringLiteral("Quantity should be greater than zero(0).")
                     : QStringLiteral("Quantity should be greater than zero."),
            ui::Icon::Information);
        return stopped();
    }
    m_t.setCell(row, cAmount, plain(value(text) * strictNumber(m_t.cell(row, cQuantity))));
    m_t.setCell(row, cUnitPrice, text);
    return {};
}

QPair<int, int> AssessmentLines::afterEnter(int row, int col)
{
    if (CompleteRow(row) && col < 8 && hasRoomForLine())
        AddRow(row);
    const int next = row < m_t.lastRow() ? row + 1 : row;
    if (isCash()) {
        const bool md = m_t.cell(row, cDept) == QLatin1String("MD");
        const bool wrap = gIsShowAmount ? (col == cUnitPrice && md) || (col == cQuantity && !md) : col == cQuantity;
        if (wrap)
            return {next, cDept};
    } else if (col == cQuantity) {
        return {next, cDept};
    }
    for (int c = col + 1; c <= cAmount; ++c) {
        if (c >= 1 && !ExcemptCol(c))
            return {row, c};
    }
    return {row, col};
}

int AssessmentLines::arrowTarget(int row, int col, int dir) const
{
    const int target = row + dir;
    if (target < 1 || target > m_t.lastRow())
        return -1;
    if (!isCash())
        return target;
    if (col == cUnitPrice && m_t.cell(target, cDept) != QLatin1String("MD"))
        return -1;
    if (!canPlaceBox(target, col))
        return -1;
    return target;
}

} // namespace assessments
