/*
 * Shows the bill claim slips that are ready for the session's station and prints the one that is
 * double-clicked. The constructor fills the grid, and a double-click reaches printRow, which signs
 * the nurse in, shows the report and then marks the slip as printed, in that order. An empty list
 * is shown as a disabled grid with one blank row. After a print the list is read again only when
 * the marking changed no record.
 */
#include "returns/frmClaimBillSLip.h"
#include "platform/ui/WindowFrame.h"

#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "returns/ClaimSlips.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/mdiOrMenu.h"
#include "ui_frmClaimBillSLip.h"

namespace returns {

frmClaimBillSLip::frmClaimBillSLip(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmClaimBillSLip>())
{
    ui->setupUi(this);
    // Fixed border, no control box, no minimise or maximise button: the
    // dialog closes by its own Exit.
    ::ui::setTitleBarButtons(*this, ::ui::NoTitleBarButtons);
    connect(ui->lblExit_0, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->imgLegend_1, &QToolButton::clicked, this, &QDialog::reject);
    connect(ui->mshflexClaimBillSlip, &ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) { printRow(row); });
    LoadClaimSlips();
}

frmClaimBillSLip::~frmClaimBillSLip() = default;

ui::FlexGrid &frmClaimBillSLip::grid() const { return *ui->mshflexClaimBillSlip; }

void frmClaimBillSLip::LoadClaimSlips()
{
    ui::FlexGrid &g = grid();
    g.clearGrid();
    g.setRows(2);
    g.setCols(5);
    g.setRedraw(false);
    const int widths[5] = {0, 800, 800, 2800, 800};
    for (int c = 0; c < 5; ++c)
        g.setColWidthTwips(c, widths[c]);
    // Stays false when the read fails as well as when it finds nothing, so both cases end with one
    // blank row in a disabled grid, which printRow turns away.
    bool any = false;
    ui::guarded([&] {
        const db::Recordset rows = returns::LoadClaimSlips(shell::connection(), gStationCode);
        g.bindRecordset(rows);
        // The width of the first column is set to zero again after the binding, so that it stays
        // out of sight.
        g.setColWidthTwips(0, 0);
        any = !rows.isEmpty();
    });
    if (!any)
        g.resetToOneEmptyRow();
    g.setEnabled(any);
    g.setRedraw(true);
}

void frmClaimBillSLip::printRow(int row)
{
    ui::FlexGrid &g = grid();
    // Row 0 holds the headings, and the bounds are checked because the row comes from the grid's
    // signal.
    if (!g.isEnabled() || row < 1 || row >= g.rows())
        return;
    const QString admission = g.textMatrix(row, 1).trimmed();
    if (admission.isEmpty())
        return;
    // A failed sign-in asks whether to go on: Yes brings the sign-in back, while another answer
    // leaves with nothing shown or marked.
    while (!frmTransaction_UserValidation::ask(this, 0)) {
        if (ui::msgBox(QStringLiteral("Invalid User Login! ") + QStringLiteral("\n")
                           + QStringLiteral("Are you sure you want to print this bill claim slip?"),
                       ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation"))
            != ui::Answer::Yes)
            return;
    }
    const QString nurse = gValidatedUserId.trimmed();
    // The slip is marked printed only once it has been shown, so that a slip
    // the report could not show stays in the ward's list.
    ui::guarded([&] {
        OpenCrystalReport(reportTemplatePath(QStringLiteral("Bill_Claim_Slip.rpt")), {admission});
        ShowCrystalReport(false, QStringLiteral("Print Bill Claim Slip"), false, true);
        // A count of zero means no record took the mark, so the list on screen is out of date and
        // is read again.
        if (MarkClaimSlipPrinted(shell::connection(), nurse, admission) == 0) {
            ui::msgBox(QStringLiteral("The bill claim slip of this patient is no longer ready for printing: "
                                      "it was not marked as printed."),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Notification"));
            LoadClaimSlips();
        }
    });
}

void registerClaimSlips()
{
    // The dialog is built anew for each opening, so its constructor reads the current list each
    // time.
    mdiOrMenu::setOpener(QStringLiteral("frmClaimBillSLip"), [](mdiOrMenu &main) {
        frmClaimBillSLip dialog(&main);
        ui::execModal(dialog);
    });
}

} // namespace returns
