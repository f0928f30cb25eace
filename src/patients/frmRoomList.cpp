/*
 * Lists the rooms whose code begins with the typed text and hands back the code of the one picked.
 * The constructor runs the first search itself, so the list opens filled. The Select button, a
 * double click and Enter in the grid all end in selectRow(), which stores the code and closes the
 * dialog; pick() then reads it after the modal loop.
 */
#include "patients/frmRoomList.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/ModalDialog.h"
#include "ui_frmRoomList.h"

#include <QKeyEvent>

frmRoomList::frmRoomList(db::Connection &conn, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmRoomList>()), m_conn(conn)
{
    ui->setupUi(this);
    ::ui::KeyFilter::install(ui->txtSearch, ::ui::KeyFilter::UpperCase | ::ui::KeyFilter::NoQuote);
    ui->grdRooms->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->grdRooms->installEventFilter(this);
    connect(ui->txtSearch, &QLineEdit::returnPressed, this, &frmRoomList::search);
    connect(ui->cmdSelect, &QPushButton::clicked, this, [this] { selectRow(ui->grdRooms->row()); });
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->grdRooms, &::ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) { selectRow(row); });
    search();
}

frmRoomList::~frmRoomList() = default;

QString frmRoomList::pick(db::Connection &conn, QWidget *parent)
{
    frmRoomList dlg(conn, parent);
    ::ui::execModal(dlg);
    return dlg.SelectedRoom();
}

void frmRoomList::search()
{
    ::ui::FlexGrid *grid = ui->grdRooms;
    // The typed text is a prefix of the room code, its wildcards taken as
    // written.
    QString key = ui->txtSearch->text().trimmed();
    // The bracket is escaped first, because the other two replacements add brackets of their own.
    // "A_1" becomes "A[_]1"; with the bracket replaced last it would turn into "A[[]_]1" and match
    // something else.
    key.replace(QLatin1Char('['), QStringLiteral("[[]")).replace(QLatin1Char('%'), QStringLiteral("[%]"))
        .replace(QLatin1Char('_'), QStringLiteral("[_]"));
    // An empty key leaves just '%', which lists all rooms in use; a room without a status counts
    // as 'A'.
    if (!::ui::guarded([&] {
        const db::Recordset rs = m_conn.open(
            QStringLiteral("SELECT R.RoomID AS [Room], ISNULL(S.Station, R.StationID) AS [Station], "
                           "R.RoomClassID AS [Class], ISNULL(A.Description, '') AS [Accomodation], R.RoomRate AS [Rate] "
                           "FROM BUILD_FILE..tbCoRoom R "
                           "LEFT OUTER JOIN BUILD_FILE..tbCoStation S ON S.StationID = R.StationID "
                           "LEFT OUTER JOIN BUILD_FILE..tbCoAccomodation A ON A.AccomodationID = R.AccomodationID "
                           "WHERE ISNULL(R.Status, 'A') = 'A' AND R.RoomID LIKE ? + '%' "
                           "ORDER BY R.StationID, R.RoomID"),
            {key});
        grid->bindRecordset(rs);
        // selectRow() tests this button too, so after an empty result Enter and a double click
        // pick nothing either.
        ui->cmdSelect->setEnabled(!rs.isEmpty());
    }))
        return;
    grid->setColWidthTwips(0, 200);
    grid->setColWidthTwips(1, 1000);
    grid->setColWidthTwips(2, 2200);
    grid->setColWidthTwips(3, 700);
    grid->setColWidthTwips(4, 1800);
    grid->setColWidthTwips(5, 1100);
    grid->setRow(1);
    grid->setCol(1);
}

void frmRoomList::selectRow(int row)
{
    ::ui::FlexGrid *grid = ui->grdRooms;
    if (!ui->cmdSelect->isEnabled() || row < 1 || row >= grid->rows())
        return;
    // Column 1 is the query's first field, the room code; the bound fields start after the grid's
    // column 0.
    m_selected = grid->textMatrix(row, 1);
    accept();
}

bool frmRoomList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->grdRooms && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is consumed here so that it does not travel on to the dialog's default button.
            selectRow(ui->grdRooms->row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
