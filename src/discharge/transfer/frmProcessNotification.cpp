/*
 * Shows a station's room-transfer notifications in a grid and settles the chosen one by confirming
 * or revoking it. The first showing loads the list, and a click on a row makes it the grid's
 * current row and, for incoming transfers, fills the detail boxes. Confirming then goes through
 * the detail panel and saveConfirmation, while revoking works straight from the grid row. Both
 * paths ask for a sign-in and end in settle, which checks the notification again inside a
 * transaction before it writes. The list is then loaded again, so the nurse has to pick a row
 * anew.
 */
#include "discharge/transfer/frmProcessNotification.h"

#include "discharge/transfer/TransferCommon.h"
#include "patients/PatientListQueries.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/WindowFrame.h"
#include "shell/Session.h"
#include "ui_frmProcessNotification.h"

using discharge::transfer::ask;
using discharge::transfer::info;

namespace {

constexpr int kColumns = 12;
// Widths are in twips. Columns 0 and 8 to 11 are one twip wide and so practically invisible, but
// code below still reads some of them: 9 and 10 fill detail boxes and 11 holds the transfer
// number. Moving a column means changing those indexes too.
constexpr int kWidths[kColumns] = {1, 3000, 1000, 1000, 2000, 1000, 1000, 1000, 1, 1, 1, 1};
// The bars separate the columns and "<" aligns left. The first, blank heading belongs to column 0,
// so "Hosp. No." is column 2 and "To Room#" column 6; columns 8 to 11 get no heading.
const char *const kFormat =
    " |<Patient Name               |<Hosp. No. |<Adm. No.  |<Request Date/Time  |<From Room#|<To Room#|<Room Rate";

} // namespace

frmProcessNotification::frmProcessNotification(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmProcessNotification>())
{
    ui->setupUi(this);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    ui->pctDetails->hide();
    connect(ui->mshflexnotification, &ui::FlexGrid::cellClickedAt, this, [this](int row, int) { rowClicked(row); });
    connect(ui->cmdConfirm, &QPushButton::clicked, this, &frmProcessNotification::showDetails);
    connect(ui->cmdSave_0, &QPushButton::clicked, this, &frmProcessNotification::saveConfirmation);
    connect(ui->cmdSave_1, &QPushButton::clicked, this, &frmProcessNotification::cancelDetails);
    connect(ui->cmdOption_0, &QPushButton::clicked, this, &frmProcessNotification::revokeRequest);
    connect(ui->cmdOption_1, &QPushButton::clicked, this, &QDialog::reject);
}

frmProcessNotification::~frmProcessNotification() = default;

ui::FlexGrid *frmProcessNotification::list() const
{
    return ui->mshflexnotification;
}

// ShowType has to be set before the first showing, because the list is not loaded again when the
// window is shown later, nor when loadList has already been called.
void frmProcessNotification::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded)
        loadList();
}

void frmProcessNotification::clearDetails()
{
    for (QLineEdit *box : {ui->txtInfo_0, ui->txtInfo_1, ui->txtInfo_2, ui->txtInfo_3, ui->txtInfo_4, ui->txtInfo_5,
                           ui->txtInfo_6})
        box->clear();
}

void frmProcessNotification::loadList()
{
    // Set before the query, so a failed load also counts as loaded and is not retried by the next
    // showing.
    m_loaded = true;
    ui->cmdOption_0->setEnabled(false);
    // The closing button comes back on when the list is empty, when loading fails or when a row is
    // clicked.
    ui->cmdOption_1->setEnabled(false);
    ui->cmdConfirm->setEnabled(false);
    clearDetails();
    ui::FlexGrid *g = ui->mshflexnotification;
    g->clearGrid();
    g->setCols(kColumns);
    // One heading row and one blank row remain if nothing is bound below.
    g->setRows(2);
    g->setFormatString(QString::fromLatin1(kFormat));
    for (int c = 0; c < kColumns; ++c)
        g->setColWidthTwips(c, kWidths[c]);
    const bool incoming = m_showType == 1;
    setWindowTitle(incoming ? QStringLiteral("List of Pending Request of Notifications for Room Transfer ( From Other Stations )")
                            : QStringLiteral("List of Notifications for Room Transfer to Other Stations"));
    try {
        // The procedure gets 1 for incoming transfers and 2 for any other ShowType, so a ShowType
        // of 0 or 5 also lists the sent ones.
        const db::Recordset rs = shell::connection().callProcedure(
            QStringLiteral("STATION..sp_Nurse_Process_Pending_NotificationOfRoomTransfer"), {gStationCode, incoming ? 1 : 2});
        if (rs.isEmpty()) {
            g->setEnabled(false);
            ui->cmdOption_1->setEnabled(true);
            return;
        }
        g->bindRecordset(rs);
        // Headings and widths are applied a second time so that they hold whatever the binding
        // set.
        g->setFormatString(QString::fromLatin1(kFormat));
        for (int c = 0; c < kColumns; ++c)
            g->setColWidthTwips(c, kWidths[c]);
        g->setEnabled(true);
    } catch (const db::DbError &e) {
        g->setEnabled(false);
        ui->cmdOption_1->setEnabled(true);
        ShowErrorMessage(e);
    }
}

// Makes the clicked row the current one, which saveConfirmation and revokeRequest read later
// through row(). Row 0 is the heading and is ignored, as is a row past the end.
void frmProcessNotification::rowClicked(int row)
{
    ui::FlexGrid *g = ui->mshflexnotification;
    if (row < 1 || row >= g->rows())
        return;
    g->setRow(row);
    ui->cmdOption_0->setEnabled(true);
    ui->cmdOption_1->setEnabled(true);
    if (m_showType == 1) {
        ui->cmdConfirm->setEnabled(true);
        // Entry i is the grid column shown in box i: box 3 gets column 5, the room left, and box 5
        // gets column 6, the new room. saveConfirmation reads boxes 1, 2, 3 and 5 by these
        // positions, so the order must stay in step with it.
        const int columns[] = {1, 2, 3, 5, 9, 6, 10};
        const QList<QLineEdit *> boxes = {ui->txtInfo_0, ui->txtInfo_1, ui->txtInfo_2, ui->txtInfo_3,
                                          ui->txtInfo_4, ui->txtInfo_5, ui->txtInfo_6};
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(g->textMatrix(row, columns[i]));
    } else {
        ui->cmdConfirm->setEnabled(false);
    }
}

// Confirm and revoke go off while the panel opens, until a row is clicked again.
void frmProcessNotification::showDetails()
{
    ui->pctDetails->show();
    ui->cmdConfirm->setEnabled(false);
    ui->cmdOption_0->setEnabled(false);
}

// Writes nothing. The grid keeps its current row, but the buttons stay off until a row is clicked
// again.
void frmProcessNotification::cancelDetails()
{
    clearDetails();
    ui->pctDetails->hide();
    ui->cmdConfirm->setEnabled(false);
    ui->cmdOption_0->setEnabled(false);
}

// Action 1 confirms and 2 revokes. The holds, the check that the notification is still pending and
// the write share one transaction, so the answer rests on the state at the time of writing.
// Callers sign the nurse in first, because gValidatedUserId is sent along. A database error is not
// caught here but reaches the caller's guarded block.
bool frmProcessNotification::settle(const QString &hospitalNumber, const QString &admissionId, const QString &oldRoom,
                                    const QString &newRoom, const QString &transNum, int action)
{
    db::Connection &conn = shell::connection();
    db::Transaction tx(conn, patients::roomTransferHolds(admissionId, oldRoom, newRoom,
                                                         action == 2 ? patients::RoomTransferAnswer::Revoke
                                                                     : patients::RoomTransferAnswer::Confirm));
    // Another desktop (or the patient list) may have settled it meanwhile.
    const db::Recordset pending = conn.open(
        QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbRoom_Transfer_Communication "
                       "WHERE TransNum = ? AND ISNULL(RecordStatus,'') = ''"),
        {transNum.trimmed().toInt()});
    if (pending.isEmpty()) {
        // The transaction ends before the message opens, so it does not stay open while the nurse
        // reads.
        tx.rollback();
        info(QStringLiteral("This room transfer has already been confirmed or revoked."));
        return false;
    }
    // A revoke takes the patient back to the room left: not when another
    // patient has been moved into it meanwhile.
    if (action == 2 && patients::roomTakenByAnother(conn, oldRoom, admissionId)) {
        tx.rollback();
        info(patients::roomTakenText(oldRoom));
        return false;
    }
    conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_NotificationForRoomTransfer"),
                       {hospitalNumber, admissionId, gValidatedUserId, oldRoom, newRoom, transNum.trimmed().toInt(), action});
    tx.commit();
    return true;
}

// Giving up the sign-in closes the window, whereas declining the question leaves the panel open
// with its values.
void frmProcessNotification::saveConfirmation()
{
    ui::FlexGrid *g = ui->mshflexnotification;
    if (!discharge::transfer::signInOrGiveUp(this,
                                             QStringLiteral("Transaction will not be save! \r\n"
                                                            "Do you want to save and confirm the room transfer?"),
                                             ::ui::Icon::Information)) {
        reject();
        return;
    }
    if (!ask(QStringLiteral("Are you sure you want to Confirm this transfer?")))
        return;
    ::ui::guarded([&] {
        // The patient and rooms come from the boxes but the transfer number from the grid's
        // current row, so both must describe the same row; rowClicked sets them together. If the
        // call throws, the steps below are skipped and the panel keeps its values.
        const bool done = settle(ui->txtInfo_1->text(), ui->txtInfo_2->text(), ui->txtInfo_3->text(),
                                 ui->txtInfo_5->text(), g->textMatrix(g->row(), 11), 1);
        // The message reads the new room from its box, so it has to come before clearDetails.
        if (done)
            info(QStringLiteral("Patient successfully transfered to ") + ui->txtInfo_5->text());
        clearDetails();
        ui->pctDetails->hide();
        ui->cmdConfirm->setEnabled(false);
        ui->cmdOption_0->setEnabled(false);
        // Runs also when settle refused, so the list shows what another desktop did.
        loadList();
    });
}

// Takes its values from the grid rather than the boxes, since the boxes are filled for incoming
// transfers only.
void frmProcessNotification::revokeRequest()
{
    ui::FlexGrid *g = ui->mshflexnotification;
    if (!discharge::transfer::signInOrGiveUp(this,
                                             QStringLiteral("Transaction will not be saved! \r\n"
                                                            "Do you want to revoke the room transfer?"),
                                             ::ui::Icon::Information)) {
        reject();
        return;
    }
    const int row = g->row();
    ::ui::guarded([&] {
        if (ask(QStringLiteral("Are you sure you want to revoke this notification?"))) {
            const QString name = g->textMatrix(row, 1).trimmed();
            if (settle(g->textMatrix(row, 2).trimmed(), g->textMatrix(row, 3).trimmed(), g->textMatrix(row, 5).trimmed(),
                       g->textMatrix(row, 6).trimmed(), g->textMatrix(row, 11), 2))
                info(QStringLiteral("Successfully revoked the room transfer of ") + name);
        }
        // Declining the question reloads the list as well, which switches the row buttons off
        // again.
        loadList();
        // loadList leaves the grid disabled when it is empty or failed to load.
        if (g->isEnabled())
            g->setFocus();
    });
}
