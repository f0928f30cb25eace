/*
 * Shows the maintained room kept for one admission and, once the user answers Yes, cancels it
 * through a stored procedure. The constructor fills the patient labels and then loads the room,
 * leaving the record behind the labels in m_shown. A revoke hands m_shown to the write-back
 * together with a reader that fetches the room again, so the procedure runs against the room the
 * user saw. Only a completed revoke accepts the dialog.
 */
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
    // The patient labels come first, because the room is looked up by the admission id read back
    // from lblInfo_7.
    patients::fillMaintainedRoomPatient(*ui);
    loadMaintainedRoom();
}

frmCancelMaintainedRoom::~frmCancelMaintainedRoom() = default;

// A read that throws leaves m_shown and the three labels as they were, since the assignment comes
// before any label is touched.
void frmCancelMaintainedRoom::loadMaintainedRoom()
{
    ::ui::guarded([&] {
        m_shown = patients::maintainedRoomOf(shell::connection(), ui->lblInfo_7->text().trimmed());
        const bool kept = !m_shown.isEmpty();
        ui->lblMaintainedRoom_3->setText(kept ? m_shown.text(QStringLiteral("OldRoomID")) : QString());
        ui->lblMaintainedRoom_4->setText(kept ? m_shown.text(QStringLiteral("Station")) : QString());
        ui->lblMaintainedRoom_5->setText(
            kept ? db::Recordset::valueToDecimal(m_shown.value(QStringLiteral("RoomRate"))).format(2) : QString());
    });
}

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
    // Both outcomes are declared outside the guarded block because the messages are chosen after
    // it ends.
    std::optional<db::LoadedRecord> changedElsewhere;
    bool revoked = false;
    if (!::ui::guarded([&] {
        db::Connection &conn = shell::connection();
        const QString admissionId = ui->lblInfo_7->text().trimmed();
        // Keeping a room is what other saves of the stay decide from.
        changedElsewhere = db::writeBackIfUnchanged(
            conn, db::Hold::admission(admissionId), m_shown,
            [&](db::Connection &c) { return patients::maintainedRoomOf(c, admissionId); }, [&] {
                // An empty record that still matches the database means there is nothing to
                // cancel; revoked stays false and the dialog remains open.
                if (m_shown.isEmpty())
                    return;
                conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room"),
                                   {admissionId, shell::employeeCode(), QStringLiteral("C")});
                revoked = true;
            });
    }))
        return;
    if (changedElsewhere) {
        // A room another desktop set or revoked meanwhile is not revoked
        // unseen: the window shows what the admission keeps now.
        ::ui::msgBox(db::changedElsewhereText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     QStringLiteral("Notification"));
        // Reloading replaces m_shown as well as the labels, so another click is compared with the
        // room now on screen.
        loadMaintainedRoom();
        return;
    }
    if (!revoked) {
        ::ui::msgBox(QStringLiteral("There is no maintained room to revoke."), ::ui::Buttons::Ok,
                     ::ui::Icon::Information, QStringLiteral("Notification"));
        return;
    }
    ::ui::msgBox(QStringLiteral("Maintained room successfully revoked."), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                 QStringLiteral("Notification"));
    accept();
}
