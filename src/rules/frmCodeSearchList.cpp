/*
 * Shows a recordset in a grid, one row per record, and keeps the index of the row picked.
 * Double-click, OK and Enter all go through pickRow, which stores the index and accepts the
 * dialog; Cancel rejects it and leaves the index at -1.
 */
#include "rules/frmCodeSearchList.h"

#include "platform/db/Recordset.h"
#include "platform/ui/EscKey.h"
#include "platform/ui/FlexGrid.h"
#include "ui_frmCodeSearchList.h"

#include <QKeyEvent>

frmCodeSearchList::frmCodeSearchList(const QString &caption, const db::Recordset &rows, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmCodeSearchList>()), m_records(rows.recordCount())
{
    ui->setupUi(this);
    setWindowTitle(caption);
    ::ui::FlexGrid *grid = ui->grdListing;
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->bindRecordset(rows);
    grid->setColWidthTwips(0, 0);
    grid->resizeColumnsToContents();
    // A long description gives way, whole on hover, so that a line's code
    // and the columns after it stay in view.
    grid->setFreeTextColumn(QStringLiteral("Description"));
    // Starts on the first data row, so OK or Enter picks record 0 at once.
    grid->setRow(1);
    grid->setCol(1);
    grid->installEventFilter(this);
    connect(grid, &::ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) { pickRow(row); });
    connect(ui->cmdOK, &QPushButton::clicked, this, [this] { pickRow(ui->grdListing->row()); });
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Esc leaves the list as Cancel does: nothing is picked.
    ::ui::setCancelButton(this, ui->cmdCancel);
}

frmCodeSearchList::~frmCodeSearchList() = default;

void frmCodeSearchList::pickRow(int row)
{
    // With three records, rows 1 to 3 pass; with none, every row is refused and the dialog stays
    // open.
    if (row < 1 || row > m_records)
        return;
    m_picked = row - 1;
    accept();
}

bool frmCodeSearchList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->grdListing && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickRow(ui->grdListing->row());
            // The key is consumed even when pickRow refused the row, so neither the grid nor a
            // default button acts on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
