/*
 * Shows five amounts that the caller has already computed in a modal dialog. The constructor
 * writes them into the boxes once, as text, so a later change to the summary does not reach an
 * open window.
 */
#include "discharge/cdf/frmCdfViewing.h"
#include "platform/ui/EscKey.h"

#include "platform/text/OldForms.h"
#include "platform/ui/ModalDialog.h"
#include "ui_frmCdfViewing.h"

frmCdfViewing::frmCdfViewing(const patients::CdfSummary &summary, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmCdfViewing>())
{
    ui->setupUi(this);
    // A fixed tool window without minimise and maximise buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui->txtHospBill->setText(text::parenthesizedAmount(summary.HospBill));
    ui->txtTotalCDF->setText(text::parenthesizedAmount(summary.TotalCDF));
    ui->txtPaidCDF->setText(text::parenthesizedAmount(summary.PaidCDF));
    ui->txtCDFBalance->setText(text::parenthesizedAmount(summary.CDFBalance));
    ui->txtNetHospBill->setText(text::parenthesizedAmount(summary.NetHospBill));
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    ::ui::setCancelButton(this, ui->cmdClose);
}

// Defined here, where ui_frmCdfViewing.h makes the Ui class complete; the header only declares it,
// and unique_ptr needs the full type to delete it.
frmCdfViewing::~frmCdfViewing() = default;

void frmCdfViewing::showSummary(const patients::CdfSummary &summary, QWidget *parent)
{
    frmCdfViewing window(summary, parent);
    ::ui::execModal(window);
}
