#include "patients/frmCancelMaintainedRoom.h"

#include "patients/MaintainedRoom.h"
#include "patients/PatientContext.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/SelectedPatient.h"
#include "shell/Session.h"
#include "ui_frmCancelMaintainedRoom.h"

frmCancelMaintainedRoom::frmCancelMaintainedRoom(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmCancelMaintainedRoom>())
{
    ui->setupUi(this);
    connect(ui->cmdOption_0, &QPushButton::clicked, this, &frmCancelMaintainedRoom::revoke);
    connect(ui->cmdOption_1, &QPushButton::clicked, this, &QDialog::reject);
    patients::fillMaintainedRoomPatient(*ui);
    ::ui::guarded([&] {
        const db::Recordset rs = shell::connection().callProcedure(
            QStringLiteral("STATION..sp_Nurse_Check_Maintained_Room"), {ui->lblInfo_7->text().trimmed()});
        if (!rs.eof()) {
            ui->lblMaintainedRoom_3->setText(rs.text(QStringLiteral("OldRoomID")));
            ui->lblMaintainedRoom_4->setText(rs.text(QStringLiteral("Station")));
            ui->lblMaintainedRoom_5->setText(rs.number(QStringLiteral("RoomRate")).format(2));
        }
    });
}

frmCancelMaintainedRoom::~frmCancelMaintainedRoom() = default;

void frmCancelMaintainedRoom::showRevoke(QWidget *parent)
{
    frmCancelMaintainedRoom dlg(parent);
    ::ui::execModal(dlg);
}

void frmCancelMaintainedRoom::revoke()
{
    if (::ui::msgBox(QStringLiteral("Are you sure you want to revoke this maintained Room?"), ::ui::Buttons::YesNo,
                     ::ui::Icon::Question, QStringLiteral("Confirmation"))
        != ::ui::Answer::Yes)
        return;
    if (!::ui::guarded([&] {
        shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room"),
                                          {ui->lblInfo_7->text().trimmed(), shell::employeeCode(), QStringLiteral("C")});
    }))
        return;
    ::ui::msgBox(QStringLiteral("Maintained room successfully revoked."), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                 QStringLiteral("Notification"));
    accept();
}
