/*
 * Reprints the laboratory request form named by the global reference number, or just closes,
 * depending on the button pressed. Both buttons lead to cmdOption_Click.
 */
#include "orders/frmPrintRequestForm.h"

#include "orders/LabFormReprint.h"
#include "orders/OrderSave.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/WindowFrame.h"
#include "ui_frmPrintRequestForm.h"

#include <QPushButton>

namespace orders {

frmPrintRequestForm::frmPrintRequestForm(frmFinal &chart, QWidget *parent)
    : QDialog(parent ? parent : &chart), ui(std::make_unique<Ui::frmPrintRequestForm>()), m_chart(&chart)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    connect(ui->cmdOption_0, &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(ui->cmdOption_1, &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
}

frmPrintRequestForm::~frmPrintRequestForm() = default;

void frmPrintRequestForm::cmdOption_Click(int index)
{
    // The guard covers the reprint alone, so an error it handles there does not keep the dialog
    // open: accept() below still runs, and both buttons end with the same dialog result.
    if (index == 1) {
        ::ui::guarded([&] {
            reprintLabRequestForm(*m_chart, gLabRequestReferenceNo.trimmed(),
                                  {QStringLiteral("LabRequestForm.RPT"), QStringLiteral("REPRINT LABORATORY REQUEST FORM"),
                                   true});
        });
    }
    accept();
}

} // namespace orders
