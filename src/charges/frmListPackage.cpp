/*
 * Lets the user choose a package and copies its items as charge lines into the table given by the
 * caller. Clicking a package loads its items; each item carries a flag in hidden column 8, where 1
 * means taken and 2 left out, and clicks on items switch it. Accepting checks the flags and what
 * the table already holds, then writes the taken items with a unit price derived from the line
 * amount. Until then the caller's table is only read, so closing the dialog leaves it unchanged.
 */
#include "charges/frmListPackage.h"

#include "charges/ChargeLines.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"
#include "ui_frmListPackage.h"

using namespace charges;

namespace {

const QString kNotification = QStringLiteral("Notification");
const QColor kRed(255, 0, 0);

} // namespace

// The table is the caller's own, so it must outlive the dialog. A failed or empty package query
// leaves the list disabled, and packageClicked then ignores clicks.
frmListPackage::frmListPackage(::ui::CellTable &sourceGrid, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmListPackage>()), m_source(sourceGrid)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->cmdAccept->setEnabled(false);
    connect(ui->cmdAccept, &QPushButton::clicked, this, &frmListPackage::accept);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->mshflexPackage, &::ui::FlexGrid::cellClickedAt, this, [this](int row, int) { packageClicked(row); });
    connect(ui->mshflexPackageItems, &::ui::FlexGrid::cellClickedAt, this, [this](int row, int) { itemClicked(row); });
    ui->lblPackage->clear();
    ui->lblGross->clear();
    ::ui::FlexGrid *list = ui->mshflexPackage;
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    try {
        const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..sp_Get_AdmPackages"), {1});
        if (rs.isEmpty()) {
            list->setEnabled(false);
        } else {
            list->bindRecordset(rs);
            list->setEnabled(true);
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        list->setEnabled(false);
    }
    list->setFormatString(QStringLiteral("|Code|Description"));
    list->setColWidthTwips(0, 0);
    list->setColWidthTwips(1, 500 + 400);
    list->setColWidthTwips(2, 2500);
    // Hidden, but still read: packageClicked shows this column as the gross.
    list->setColWidthTwips(3, 0);
    LoadSettings(true);
}

frmListPackage::~frmListPackage() = default;

// Answers whole units, 0 when the procedure returns no row; a stock of 7.2 counts as 7.
qint64 frmListPackage::GetDrugOnHand(const QString &locationId, const QString &itemCode)
{
    const db::Recordset rs =
        shell::connection().callProcedure(QStringLiteral("INVENTORY..Drug_Invent"), {locationId, itemCode});
    if (rs.eof())
        return 0;
    return rs.number(QStringLiteral("OnHand")).round(0).toInteger();
}

// Loads the items first and marks the package afterwards, so after a database error the labels
// stay blank and the earlier marking is untouched.
void frmListPackage::packageClicked(int row)
{
    ::ui::FlexGrid *list = ui->mshflexPackage;
    if (!list->isEnabled() || row < 1 || row >= list->rows())
        return;
    ui->lblPackage->clear();
    ui->lblGross->clear();
    ui->cmdAccept->setEnabled(true);
    try {
        LoadPackageItems(list->textMatrix(row, 1));
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return;
    }
    ui->lblPackage->setText(list->textMatrix(row, 1) + QStringLiteral(" - ") + list->textMatrix(row, 2));
    ui->lblGross->setText(QStringLiteral("Gross: ") + list->textMatrix(row, 3).trimmed());
    // Goes over all rows, not just the clicked one, to take the red and the underline off the
    // package chosen before.
    for (int r = 1; r < list->rows(); ++r) {
        for (int c = 1; c < list->cols(); ++c) {
            list->setCellForeColor(r, c, r == row ? kRed : QColor());
            // The table widget counts rows without the heading, so grid row 1 is item row 0. A
            // cell without an item has no font to set.
            QTableWidgetItem *it = list->item(r - 1, c);
            if (it) {
                QFont f = it->font();
                f.setUnderline(r == row);
                it->setFont(f);
            }
        }
    }
    // accept() reads the package code from the list's current row.
    list->setRow(row);
}

// Old items are cleared before the query, so a failure cannot leave another package's items on
// view. Columns used later are 2 code, 3 revenue, 4 description, 5 quantity, 6 amount, 7 location,
// 8 flag and 10 dosage.
void frmListPackage::LoadPackageItems(const QString &code)
{
    ::ui::FlexGrid *items = ui->mshflexPackageItems;
    items->clearGrid();
    items->setRows(2);
    const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..sp_Get_ADMPackage_Items"),
                                                               {code.trimmed(), 1});
    if (rs.isEmpty()) {
        items->resetToOneEmptyRow();
        items->setEnabled(false);
        ui->cmdAccept->setEnabled(false);
    } else {
        items->bindRecordset(rs);
        items->setEnabled(true);
        ui->cmdAccept->setEnabled(true);
    }
    items->setFormatString(QStringLiteral("||Code|Revenue|Description|Qty|Amt|Location|"));
    // The description gives way to the quantity and the amount.
    items->setFreeTextColumn(4);
    // Widths by column. The mark column closes up when items may not be excluded, the amount when
    // package prices are hidden; the cells keep their contents, so accept() still reads them.
    const int widths[] = {0, gParameters.NoPackageItemExclude() ? 0 : 350, 600, 800, 3500, 400,
                          gParameters.HidePackageItemPrice() ? 0 : 800, 0, 0};
    // Bounded by both the nine widths and the columns the recordset brought; further columns are
    // hidden below.
    for (int c = 0; c < 9 && c < items->cols(); ++c)
        items->setColWidthTwips(c, widths[c]);
    for (int c = 9; c < items->cols(); ++c)
        items->setColWidthTwips(c, 0);
    if (rs.isEmpty())
        return;
    // Overrides the flag only for items that cannot be used; the others keep the one that came
    // with the recordset.
    for (int r = 1; r < items->rows(); ++r) {
        // An item without a quantity is never used.
        if (text::leadingNumber(items->textMatrix(r, 5)) <= db::Decimal())
            items->setTextMatrix(r, 8, QStringLiteral("2"));
        else if (isShort(r, true))
            items->setTextMatrix(r, 8, QStringLiteral("2"));
        items->setRowHeightTwips(r, 280);
        markRow(r);
    }
}

// Stock counts only while gAllowZeroOnHand is set and a location is found for the item's revenue
// code; otherwise no item is short. LoadRevenueLocation has to run first, because the stock call
// reads gRevenueLocationId. Needing 5 with 5 on hand is enough, with 4 it is short.
bool frmListPackage::isShort(int row, bool tell)
{
    ::ui::FlexGrid *items = ui->mshflexPackageItems;
    if (!gAllowZeroOnHand || !LoadRevenueLocation(items->textMatrix(row, 3).trimmed()))
        return false;
    if (text::leadingNumber(items->textMatrix(row, 5)) <= db::Decimal(static_cast<long long>(
            GetDrugOnHand(gRevenueLocationId, items->textMatrix(row, 2)))))
        return false;
    if (tell)
        ::ui::msgBox(QStringLiteral("There is no stock left for ") + items->textMatrix(row, 4)
                         + QStringLiteral(". The item will not be included in the request."),
                     ::ui::Buttons::Ok, ::ui::Icon::Critical, kNotification);
    return true;
}

// Turns the flag into what the user sees: a tick in normal colour for 1, a cross in red for 2. Any
// other flag shows no mark but is red as well. Call it after each change of column 8.
void frmListPackage::markRow(int row)
{
    ::ui::FlexGrid *items = ui->mshflexPackageItems;
    const QString flag = items->textMatrix(row, 8);
    items->setTextMatrix(row, 1, flag == QLatin1String("1")   ? QStringLiteral("\u2714")
                                 : flag == QLatin1String("2") ? QStringLiteral("\u2716")
                                                              : QString());
    for (int c = 1; c < items->cols(); ++c)
        items->setCellForeColor(row, c, flag == QLatin1String("1") ? QColor() : kRed);
}

// Switches an item between taken and left out, unless the parameters forbid excluding. An item
// without a quantity can only be left out.
void frmListPackage::itemClicked(int row)
{
    ::ui::FlexGrid *items = ui->mshflexPackageItems;
    if (gParameters.NoPackageItemExclude() || !items->isEnabled() || row < 1 || row >= items->rows())
        return;
    if (text::leadingNumber(items->textMatrix(row, 5)) <= db::Decimal()) {
        items->setTextMatrix(row, 8, QStringLiteral("2"));
        markRow(row);
        return;
    }
    try {
        // A short item is set to 1 so that the switch below turns it to 2: whatever it was before,
        // it ends left out.
        if (isShort(row, true))
            items->setTextMatrix(row, 8, QStringLiteral("1"));
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return;
    }
    items->setTextMatrix(row, 8, items->textMatrix(row, 8) == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"));
    markRow(row);
}

// All refusals come before the first write, so a refused package adds no lines and the dialog
// stays open.
void frmListPackage::accept()
{
    ::ui::FlexGrid *items = ui->mshflexPackageItems;
    bool anySelected = false;
    for (int r = 1; r < items->rows(); ++r)
        anySelected = anySelected || items->textMatrix(r, 8) != QLatin1String("2");
    if (!items->isEnabled() || !anySelected) {
        ::ui::msgBox(QStringLiteral("Please select package items."), ::ui::Buttons::Ok, ::ui::Icon::Critical, kNotification);
        return;
    }
    // Row 1 stands for the whole table: a department without a package code there means ordinary
    // charges have been typed.
    const bool row1Dept = !m_source.cell(1, colDept).trimmed().isEmpty();
    const bool row1Package = !m_source.cell(1, colPackage).trimmed().isEmpty();
    if (gParameters.DontMixPackages() && row1Dept && !row1Package) {
        ::ui::msgBox(QStringLiteral("Please don't mix non-package and package items."), ::ui::Buttons::Ok,
                     ::ui::Icon::Information, kNotification);
        return;
    }
    const QString package = ui->mshflexPackage->textMatrix(ui->mshflexPackage->row(), 1).trimmed();
    // Comes before the test for a second package, so choosing the same package again gets the more
    // exact message.
    for (int r = 1; r < m_source.rows(); ++r) {
        if (m_source.cell(r, colPackage).trimmed() == package) {
            ::ui::msgBox(QStringLiteral("Package was previously added to the list of charges."), ::ui::Buttons::Ok,
                         ::ui::Icon::Information, kNotification);
            return;
        }
    }
    if (gParameters.DontMixPackages() && row1Package) {
        ::ui::msgBox(QStringLiteral("Please don't mix two or more packages in a single chargeslip."), ::ui::Buttons::Ok,
                     ::ui::Icon::Information, kNotification);
        return;
    }
    for (int r = 1; r < items->rows(); ++r) {
        if (items->textMatrix(r, 8).trimmed() != QLatin1String("1"))
            continue;
        const db::Decimal quantity = text::leadingNumber(items->textMatrix(r, 5));
        if (quantity <= db::Decimal())
            continue;  // never copied: it has no unit price
        // Row 1 is used while its department is blank, otherwise a row is appended. The test runs
        // for each item: three items with departments, copied into an empty table, land in rows 1,
        // 2 and 3.
        int target = 1;
        if (!m_source.cell(1, colDept).trimmed().isEmpty()) {
            m_source.appendRow();
            target = m_source.lastRow();
        }
        const db::Decimal amount = text::leadingNumber(items->textMatrix(r, 6));
        // The item's amount covers the whole quantity: 300 for 4 gives a unit price of 75. The
        // quantity test above keeps the divisor from being zero.
        const QString unit = (amount / quantity).toPlainString();
        m_source.setCell(target, colNumber, QString::number(m_source.rows() - 1));
        m_source.setCell(target, colDept, items->textMatrix(r, 3).trimmed());
        m_source.setCell(target, colCode, items->textMatrix(r, 2).trimmed());
        m_source.setCell(target, colDescription, items->textMatrix(r, 4).trimmed());
        m_source.setCell(target, colQuantity, items->textMatrix(r, 5).trimmed());
        m_source.setCell(target, colUnitPrice, unit);
        m_source.setCell(target, colAmount, amount.toPlainString());
        m_source.setCell(target, colLocation, items->textMatrix(r, 7).trimmed());
        m_source.setCell(target, colARCode, QString());
        m_source.setCell(target, colSpare9, QString());
        m_source.setCell(target, colBasePrice, unit);
        // Blanks the cells between these two columns, both included, so a reused row 1 keeps
        // nothing from earlier typing.
        for (int c = colPsiFlag; c <= colTank; ++c)
            m_source.setCell(target, c, QString());
        // This code marks the line as part of the package; the checks above look for it when
        // another package is accepted.
        m_source.setCell(target, colPackage, package);
        m_source.setCell(target, colDosage, items->textMatrix(r, 10).trimmed());
    }
    // Named with its class because this method overrides it; a plain accept() would call itself
    // again.
    QDialog::accept();
}
