#include "shell/frmCMRemarks.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Session.h"
#include "ui_frmCMRemarks.h"

#include <QKeyEvent>
#include <QStyle>

namespace {

// The kind of remark the sign-in's reason picks from: the standard
// cancellation and return remarks.
constexpr int kCancellationRemarks = 2;

} // namespace

frmCMRemarks::frmCMRemarks(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::frmCMRemarks>())
{
    ui->setupUi(this);
    ui->imgExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ui->mshFlexCMRemarks->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->mshFlexCMRemarks->installEventFilter(this);
    connect(ui->imgExit, &QToolButton::clicked, this, &QDialog::reject);
    connect(ui->mshFlexCMRemarks, &::ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) {
        // A double-click on the heading takes the current row, as the old
        // grid kept its row there.
        selectRow(row >= 1 ? row : ui->mshFlexCMRemarks->row());
    });
}

frmCMRemarks::~frmCMRemarks() = default;

void frmCMRemarks::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Mended: every showing starts without a choice, so leaving the
        // picker by the exit picture or Esc hands back nothing. (The old
        // picker kept the choice of an earlier showing and handed it back.)
        m_selectedRemarks.clear();
        loadRemarks();
    }
    QDialog::setVisible(visible);
}

void frmCMRemarks::loadRemarks()
{
    ::ui::FlexGrid *grid = ui->mshFlexCMRemarks;
    grid->clearGrid();
    grid->setCols(3);
    grid->setRows(2);
    grid->setColWidthTwips(0, 0);
    grid->setColWidthTwips(1, 800);
    grid->setColWidthTwips(2, 2500);
    db::Recordset rs;
    try {
        rs = shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_CMRemarks"),
                                               {kCancellationRemarks});
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        grid->setEnabled(false);
        return;
    }
    if (rs.eof()) {
        grid->setEnabled(false);
        return;
    }
    grid->setEnabled(true);
    grid->bindRecordset(rs);
    grid->setColWidthTwips(0, 0);
    grid->setColWidthTwips(1, 800);
    grid->setColWidthTwips(2, 2500);
    grid->setRow(1);
    grid->setCol(1);
    grid->setFocus();
}

void frmCMRemarks::selectRow(int row)
{
    ::ui::FlexGrid *grid = ui->mshFlexCMRemarks;
    if (!grid->isEnabled() || row < 1 || row >= grid->rows())
        return;
    m_selectedRemarks = grid->textMatrix(row, 2);
    accept();
}

bool frmCMRemarks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->mshFlexCMRemarks && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            selectRow(ui->mshFlexCMRemarks->row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
