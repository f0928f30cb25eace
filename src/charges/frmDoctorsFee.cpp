/*
 * Offers the active fees of one doctor in a modal list and hands back the amount chosen. The
 * opener fills the shared picker's doctor fields and calls pick(), which builds the dialog, waits
 * for it and copies its result; a double click and Enter both end in pickRow.
 */
#include "charges/frmDoctorsFee.h"

#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/Session.h"
#include "ui_frmDoctorsFee.h"

#include <QKeyEvent>

namespace charges {

DoctorsFeePicker &DoctorsFeePicker::instance()
{
    static DoctorsFeePicker picker;
    return picker;
}

// Uses the same conditions as the dialog's list, so a true answer means the list would have at
// least one row. TOP 1 is enough, as only existence counts.
bool DoctorsFeePicker::SearchRecord() const
{
    return !shell::connection()
                .open(QStringLiteral("Select TOP 1 1 from BUILD_FILE..tbCoDoctorBill Where DoctorID = ? "
                                     "and Status = 1 and Amount >0"),
                      {DoctorCode.trimmed()})
                .isEmpty();
}

db::Decimal DoctorsFeePicker::pick(QWidget *parent)
{
    // The picker outlives each showing, so the last doctor's fee is cleared first; otherwise
    // closing without a pick would answer that old amount.
    SelectedDoctorFee = db::Decimal();
    frmDoctorsFee dlg(DoctorCode, DoctorName, parent);
    ui::execModal(dlg);
    if (dlg.picked())
        SelectedDoctorFee = *dlg.picked();
    return SelectedDoctorFee;
}

} // namespace charges

frmDoctorsFee::frmDoctorsFee(const QString &doctorCode, const QString &doctorName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::frmDoctorsFee>())
{
    ui->setupUi(this);
    // A fixed border and no close box: the fee is taken from the list, and
    // the window manager offers no closing or sizing.
    ::ui::FlexGrid *grid = ui->mshFlexDoctorsFee;
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->installEventFilter(this);
    connect(grid, &::ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) { pickRow(row); });
    ui->lblDoctor->setText(QStringLiteral("List of Professional Fees of ") + doctorName);
    try {
        const db::Recordset rs = shell::connection().open(
            QStringLiteral("Select Description,Amount from BUILD_FILE..tbCoDoctorBill Where DoctorID = ? "
                           "and Status = 1 and Amount >0 Order By Description"),
            {doctorCode.trimmed()});
        grid->clearGrid();
        grid->setCols(3);
        // A heading and one blank row, so that selecting row 1 below is valid even when nothing
        // was found.
        grid->setRows(2);
        if (rs.isEmpty()) {
            // A disabled grid makes pickRow refuse, so the blank row cannot be taken as a fee.
            grid->setEnabled(false);
        } else {
            grid->bindRecordset(rs);
            grid->setEnabled(true);
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        grid->setEnabled(false);
    }
    // Column 0 is hidden; 1 is the description, 2 the amount that pickRow reads.
    grid->setColWidthTwips(0, 0);
    grid->setColWidthTwips(1, 4000);
    grid->setColWidthTwips(2, 1000);
    grid->setRow(1);
    grid->setCol(1);
    // The list holds the keyboard from the start: Up, Down and Enter act on
    // the row shown selected without a click first.
    grid->setFocus(Qt::OtherFocusReason);
}

frmDoctorsFee::~frmDoctorsFee() = default;

// Row 0 is the heading and is refused. Setting m_picked before accept() is what lets pick() tell a
// choice from a plain closing.
void frmDoctorsFee::pickRow(int row)
{
    if (!ui->mshFlexDoctorsFee->isEnabled() || row < 1)
        return;
    m_picked = text::leadingNumber(ui->mshFlexDoctorsFee->textMatrix(row, 2));
    accept();
}

bool frmDoctorsFee::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->mshFlexDoctorsFee && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickRow(ui->mshFlexDoctorsFee->row());
            // The key ends here, so neither the grid nor the dialog acts on the same Enter again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
