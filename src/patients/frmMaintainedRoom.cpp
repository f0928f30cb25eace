/*
 * Replaces the maintained room of one admission, and only if the stored room is still the one the
 * window loaded. The constructor shows the patient and the stored room. A new room comes from the
 * room list or from the typed box, and both ways end in takeRoom, which sets text, station, rate
 * and the validated flag together. save relies on that flag, and after a conflict it reloads the
 * stored room and leaves the window open.
 */
#include "patients/frmMaintainedRoom.h"

#include "patients/MaintainedRoom.h"
#include "patients/PatientContext.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/db/ParameterLengths.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/WindowFrame.h"
#include "shell/SelectedPatient.h"
#include "shell/Session.h"
#include "ui_frmMaintainedRoom.h"

#include <QKeyEvent>

frmMaintainedRoom::frmMaintainedRoom(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmMaintainedRoom>())
{
    ui->setupUi(this);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    ::ui::KeyFilter::install(ui->txtRoom, ::ui::KeyFilter::UpperCase | ::ui::KeyFilter::NoQuote);
    ::ui::limitText(ui->txtRoom, db::parameterLength(u"STATION..sp_Nurse_Change_Maintained_Room", u"RoomID"),
                    QStringLiteral("Room"));
    // Qt asks the filter installed last first, so the dialog sees Return before a filter put on
    // the box earlier.
    ui->txtRoom->installEventFilter(this);
    connect(ui->cmdRoom, &QToolButton::clicked, this, &frmMaintainedRoom::pickRoom);
    connect(ui->cmdOption_0, &QPushButton::clicked, this, &frmMaintainedRoom::save);
    connect(ui->cmdOption_1, &QPushButton::clicked, this, &QDialog::reject);
    // Editing the box drops the room validated before.
    connect(ui->txtRoom, &QLineEdit::textEdited, this, [this] { m_validated = false; });
    // The patient's labels come first, because loadMaintainedRoom reads the admission from
    // lblInfo_7.
    patients::fillMaintainedRoomPatient(*ui);
    loadMaintainedRoom();
}

void frmMaintainedRoom::loadMaintainedRoom()
{
    ::ui::guarded([&] {
        // If this read throws, the lines below are skipped, and the fields and labels keep what
        // they had.
        m_loaded = patients::maintainedRoomOf(shell::connection(), ui->lblInfo_7->text().trimmed());
        m_oldRoom = m_loaded.text(QStringLiteral("OldRoomID"));
        ui->txtRoom->setText(m_oldRoom);
        ui->lblMaintainedRoom_2->setText(m_loaded.text(QStringLiteral("Station")));
    });
}

frmMaintainedRoom::~frmMaintainedRoom() = default;

void frmMaintainedRoom::showChange(QWidget *parent)
{
    frmMaintainedRoom dlg(parent);
    ::ui::execModal(dlg);
}

// Call it only after ValidateRoom has succeeded: the component is used here without a null check,
// which both callers make first.
void frmMaintainedRoom::takeRoom()
{
    const components::RoomRecord &room = patients::patientSearch()->Room();
    // setText does not emit textEdited, so filling the box from code does not clear the validated
    // flag.
    ui->txtRoom->setText(room.RoomID);
    ui->lblMaintainedRoom_2->setText(room.Station.Description);
    m_newStation = room.Station.Code;
    m_newRate = room.RoomRate;
    m_validated = true;
}

void frmMaintainedRoom::pickRoom()
{
    components::PatientSearch *ps = patients::patientSearch();
    ::ui::guarded([&] {
        // When no room is taken, the box, station, rate and flag all stay as they were.
        if (ps && ps->ValidateRoom(QString()))
            takeRoom();
    });
}

bool frmMaintainedRoom::validateRoomBox()
{
    components::PatientSearch *ps = patients::patientSearch();
    try {
        // A blank box stops here, because an empty text is what pickRoom passes to ask for the
        // list.
        if (ps && !ui->txtRoom->text().trimmed().isEmpty() && ps->ValidateRoom(ui->txtRoom->text())) {
            takeRoom();
            return true;
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    }
    // A missing component, a blank box, a refused room and a database error all end here, so the
    // focus returns to the box in each case.
    ui->txtRoom->setFocus();
    return false;
}

void frmMaintainedRoom::save()
{
    // Only a room the patient component knows is saved, with its own
    // station and rate.
    if (!m_validated && !validateRoomBox())
        return;
    // Stays empty when the write went through; otherwise it holds a value, which serves here only
    // as the sign of a conflict.
    std::optional<db::LoadedRecord> changedElsewhere;
    if (!::ui::guarded([&] {
        db::Connection &conn = shell::connection();
        const QString admissionId = ui->lblInfo_7->text().trimmed();
        changedElsewhere = db::writeBackIfUnchanged(
            conn, db::Hold::admission(admissionId), m_loaded,
            [&](db::Connection &c) { return patients::maintainedRoomOf(c, admissionId); }, [&] {
                // Station and rate are those takeRoom stored with the room, and the old room is
                // the one loaded from the admission.
                conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Change_Maintained_Room"),
                                   {admissionId, ui->txtRoom->text().trimmed(), m_newStation.trimmed(), m_newRate,
                                    shell::employeeCode(), m_oldRoom});
            });
    }))
        return;
    if (changedElsewhere) {
        // A room another desktop changed or cancelled is not brought back
        // unseen: the window shows what the admission keeps now.
        ::ui::msgBox(db::changedElsewhereText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     QStringLiteral("Notification"));
        // The box is about to show the stored room while station and rate still belong to the
        // refused one. With the flag cleared, the next save validates the box again and takes
        // matching values.
        m_validated = false;
        loadMaintainedRoom();
        return;
    }
    ::ui::msgBox(QStringLiteral("Maintained Room Successfully Updated."), ::ui::Buttons::Ok, ::ui::Icon::None,
                 QStringLiteral("Notification"));
    accept();
}

bool frmMaintainedRoom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->txtRoom && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            validateRoomBox();
            // Return is consumed here, otherwise it would pass on to the dialog and could press
            // its default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
