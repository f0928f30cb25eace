/*
 * Copies the selected patient's details from the global record into the labels once, while the box
 * is built, and shows it modally; a later change of that record does not reach an open box.
 */
#include "patients/frmInfo.h"

#include "platform/text/OldForms.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/WindowFrame.h"
#include "shell/SelectedPatient.h"
#include "ui_frmInfo.h"

frmInfo::frmInfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmInfo>())
{
    ui->setupUi(this);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    const SelectedPatient &p = gSelectedPatient;
    ui->lblInfo_0->setText(p.hospitalNumber);
    ui->lblInfo_1->setText(p.admissionId);
    ui->lblPatient->setText(p.patientName);
    // An invalid admission date leaves its label empty.
    ui->lblInfo_2->setText(p.admissionDate.isValid() ? text::usDateTime(p.admissionDate) : QString());
    // Type "I" alone shows the room; a different or empty type reads "ER/OPD".
    ui->lblInfo_3->setText(p.patientType == QLatin1String("I") ? p.roomId : QStringLiteral("ER/OPD"));
    setFixedSize(sizeHint());
}

frmInfo::~frmInfo() = default;

void frmInfo::showInfo(QWidget *parent)
{
    frmInfo dlg(parent);
    ::ui::execModal(dlg);
}
