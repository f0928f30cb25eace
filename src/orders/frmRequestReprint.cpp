/*
 * Lists one admission's saved requests for a revenue, shows the items of the save that is clicked
 * and prints a duplicate of it. One stored procedure feeds both grids: the constructor loads the
 * saves, and a click hands the save's key, kept in zero-width column 4, back to the procedure to
 * get its items. Printing reads the same key, so it needs a save current in the first grid and its
 * items loaded in the second. The chart supplies the admission id and the patient details through
 * its named boxes.
 */
#include "orders/frmRequestReprint.h"

#include "patients/ChartTargets.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmRequestReprint.h"

#include <QPushButton>

namespace orders {

namespace {

// Serves both grids: the third argument is 1 for the list of saves and 0 for the items of one
// save, whose key then follows as the fourth.
const QString kProcedure = QStringLiteral("STATION..GetRequestByRevenueID");

void layOut(ui::FlexGrid &grid, const QString &format, const QList<int> &widths)
{
    grid.clearGrid();
    grid.setFormatString(format);
    // Set after the format string, so the number of widths decides the column count. The
    // transaction list has four headings but five widths, the fifth being the hidden key column.
    grid.setCols(int(widths.size()));
    grid.setRows(2);
    grid.resetToOneEmptyRow();
    for (int c = 0; c < widths.size(); ++c)
        grid.setColWidthTwips(c, widths[c]);
}

} // namespace

frmRequestReprint::frmRequestReprint(frmFinal &chart, const QString &revenueId, QWidget *parent)
    : QDialog(parent ? parent : &chart), ui(std::make_unique<Ui::frmRequestReprint>()), m_chart(&chart),
      m_revenueId(revenueId)
{
    ui->setupUi(this);
    connect(ui->mshPerTransaction, &ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row > 0)
            mshPerTransaction_Click();
    });
    connect(ui->cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    layOut(*ui->mshPerTransaction, QStringLiteral("<# |<Date/Time Requested |<Requesting Nurse    |<No. of Items  "),
           {0, 4000, 4000, 1200, 0});
    // For revenue CS the Frequency column gets width 0 instead of being left out, so the columns
    // after it keep their numbers.
    layOut(*ui->mshDetailed, QStringLiteral("<# |<Code |<Description    |<Frequency   |<Quantity  |<Remarks"),
           {0, 1000, 5000, m_revenueId == QLatin1String("CS") ? 0 : 1300, 1500, 2000});
    ::ui::guarded([&] {
        loadTransactions();
    });
}

frmRequestReprint::~frmRequestReprint() = default;

void frmRequestReprint::open(frmFinal &chart, const QString &revenueId)
{
    frmRequestReprint dlg(chart, revenueId);
    ::ui::execModal(dlg);
}

void frmRequestReprint::registerOpener()
{
    patients::setChartOpener(QStringLiteral("frmRequestReprint"), [](frmFinal &chart, const patients::ChartLaunch &launch) {
        open(chart, launch.properties.value(QStringLiteral("RevenueID")).toString());
    });
}

ui::FlexGrid *frmRequestReprint::transactions() const
{
    return ui->mshPerTransaction;
}

ui::FlexGrid *frmRequestReprint::items() const
{
    return ui->mshDetailed;
}

void frmRequestReprint::loadTransactions()
{
    const db::Recordset rs = shell::connection().callProcedure(kProcedure, {m_revenueId, m_chart->box(QStringLiteral("txtId")), 1});
    if (rs.eof())
        return;
    ui::FlexGrid *g = ui->mshPerTransaction;
    g->bindRecordset(rs);
    const int widths[] = {0, 4000, 4000, 1200, 0};
    // The widths are applied again after binding, and the second bound keeps the loop inside the
    // grid when the result has fewer than five columns.
    for (int c = 0; c < 5 && c < g->cols(); ++c)
        g->setColWidthTwips(c, widths[c]);
}

void frmRequestReprint::mshPerTransaction_Click()
{
    // The item list never shows one save's items under another's line.
    ui::FlexGrid *d = ui->mshDetailed;
    d->resetToOneEmptyRow();
    try {
        // The key comes from the grid's current row, not from the row number the click signal
        // carries, so a caller from code must make the wanted row current first.
        const QString key = ui->mshPerTransaction->textMatrix(ui->mshPerTransaction->row(), 4);
        const db::Recordset rs =
            shell::connection().callProcedure(kProcedure, {m_revenueId, m_chart->box(QStringLiteral("txtId")), 0, key});
        if (rs.eof())
            return;
        d->bindRecordset(rs);
        const int widths[] = {0, 1000, 5000, m_revenueId == QLatin1String("CS") ? 0 : 1300, 1500, 2000};
        for (int c = 0; c < 6 && c < d->cols(); ++c)
            d->setColWidthTwips(c, widths[c]);
    } catch (...) {
        // A failed item load leaves the list empty and says nothing.
    }
}

void frmRequestReprint::cmdPrint_Click()
{
    ui::FlexGrid *d = ui->mshDetailed;
    // An empty code in the item list's current row means that no save's items are loaded there, so
    // the print stops before the sign-in is asked.
    if (d->textMatrix(d->row(), 1).isEmpty()) {
        ::ui::msgBox(QStringLiteral("Please select request transaction to reprint."), ::ui::Buttons::Ok,
                     ::ui::Icon::Information, QStringLiteral("Notification"));
        return;
    }
    frmTransaction_UserValidation::ask(this);
    // An empty user id after the dialog counts as no sign-in, and nothing is printed.
    if (gValidatedUserId.isEmpty())
        return;
    try {
        auto box = [this](const char *name) { return m_chart->box(QLatin1String(name)); };
        // The report receives these by position, so their order and number must stay in step with
        // the template. Age and sex travel as one value, for example 45/M.
        const QVariantList parameters = {
            QStringLiteral("DUPLICATE COPY"),
            box("txtPatient"),
            box("txtPno"),
            box("txtAge") + QStringLiteral("/") + box("txtSex"),
            QString(),
            box("txtPxAccount"),
            box("txtRoom"),
            gValidatedUserName,
            m_revenueId,
            box("txtId"),
            gValidatedUserId,
            true,
            ui->mshPerTransaction->textMatrix(ui->mshPerTransaction->row(), 4),
        };
        OpenCrystalReport(reportTemplatePath(QStringLiteral("PHCSRequest.RPT")), parameters);
        ShowCrystalReport(false,
                          m_revenueId == QLatin1String("PH") ? QStringLiteral("PHARMACY REQUEST FORM")
                                                             : QStringLiteral("CENTRAL SUPPLIES REQUEST FORM"),
                          false, true);
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    ::ui::guarded([&] {
        loadTransactions();
    });
}

} // namespace orders
