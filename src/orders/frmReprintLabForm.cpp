/*
 * Fills a grid with the admission's posted laboratory exams and reprints the request form for the
 * charge slip of the chosen row. The constructor wires the signals and then calls load(), which
 * runs the stored procedure and binds its rows. A click on a row enables the reprint button, whose
 * handler reads the charge slip back from the grid, so the column order in load() and the column
 * read in cmdOption_Click must agree.
 */
#include "orders/frmReprintLabForm.h"

#include "orders/LabFormReprint.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/WindowFrame.h"
#include "shell/Session.h"
#include "ui_frmReprintLabForm.h"

#include <QPushButton>

namespace orders {

namespace {

template <typename Fn>
void guarded(Fn fn)
{
    ::ui::guarded([&] {
        fn();
    });
}

} // namespace

frmReprintLabForm::frmReprintLabForm(frmFinal &chart, QWidget *parent)
    : QDialog(parent ? parent : &chart), ui(std::make_unique<Ui::frmReprintLabForm>()), m_chart(&chart)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    // Its thirteen columns do not fit side by side: the room beyond their
    // texts goes first, and the list scrolls by whole columns.
    ui->mshflexLabList->setRoomBeyondTextsGivesWay(true);
    // Row 0 is the heading, so a click there leaves the button as it is.
    connect(ui->mshflexLabList, &ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row > 0)
            ui->cmdOption_0->setEnabled(true);
    });
    connect(ui->cmdOption_0, &QPushButton::clicked, this, [this] { guarded([&] { cmdOption_Click(0); }); });
    connect(ui->cmdOption_1, &QPushButton::clicked, this, [this] { guarded([&] { cmdOption_Click(1); }); });
    guarded([&] { load(); });
}

frmReprintLabForm::~frmReprintLabForm() = default;

ui::FlexGrid *frmReprintLabForm::list() const
{
    return ui->mshflexLabList;
}

void frmReprintLabForm::load()
{
    ui::FlexGrid *g = ui->mshflexLabList;
    const QString header = QStringLiteral(" |<CODE |<DESCRIPTION                 |<CHARGE SLIP|<CHARGE DATE/TIME    |<SECTION|<TYPE   "
                                          "|<SPECIMEN|<DIALYSIS|<TRANSPLANT|<REQUESTNUM|<NURSE                    |<CNURSE");
    const int widths[] = {0, 800, 3000, 800, 2500, 800, 800, 800, 800, 800, 800, 2500, 800};
    // Run before and after the binding: the headings and widths are then in place for an empty
    // list too, and are set again over whatever the binding leaves.
    auto layOut = [&] {
        g->setCols(13);
        g->setFormatString(header);
        for (int c = 0; c < 13; ++c)
            g->setColWidthTwips(c, widths[c]);
    };
    g->clearGrid();
    g->setRows(2);
    g->resetToOneEmptyRow();
    layOut();
    const db::Recordset rs = shell::connection().callProcedure(
        QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
        {m_chart->box(QStringLiteral("txtId")), gStationCode, QString(), QStringLiteral("0")});
    // The emptied grid is disabled, so a click on its blank line cannot enable the reprint button.
    if (rs.isEmpty()) {
        g->setEnabled(false);
        return;
    }
    g->bindRecordset(rs);
    layOut();
    g->setEnabled(true);
}

void frmReprintLabForm::cmdOption_Click(int index)
{
    if (index == 1) {
        accept();
        return;
    }
    ui::FlexGrid *g = ui->mshflexLabList;
    // Column 3 is the charge slip, counting the blank first column as 0. The dialog stays open
    // afterwards, so several slips can be reprinted in turn.
    reprintLabRequestForm(*m_chart, g->textMatrix(g->row(), 3).trimmed(),
                          {QStringLiteral("LabRequestForm_Reprint.RPT"), QStringLiteral("RepRINT LABORATORY REQUEST FORM"),
                           false});
}

} // namespace orders
