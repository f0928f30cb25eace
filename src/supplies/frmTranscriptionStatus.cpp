/*
 * Lists the transcription lines of one admission and revokes the one the user is on. load() binds
 * the procedure's result to the grid, and revoke() reads code, assessment number and status back
 * from columns 3, 5 and 7, so the result's column order, kFormat and these numbers must agree. The
 * public entry points wrap both in ui::guarded, and a completed revocation call is followed by a
 * new load().
 */
#include "supplies/frmTranscriptionStatus.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shell/Session.h"
#include "supplies/Transcription.h"
#include "ui_frmTranscriptionStatus.h"

#include <QStyle>

namespace supplies {

namespace {

const QString kFormat = QStringLiteral(" |<TRANSNUM|^PATIENT NAME |<CODE|<DESCRIPTION|<ASSESS #|<AMOUNT|<STATUS");
// One width for each of the eight fields of kFormat; columns 0 and 6 get one twip and so are
// practically hidden.
const int kWidths[] = {1, 1000, 3500, 600, 2650, 1000, 1, 2000};

// Runs on both sides of the binding: with captions true it empties and resizes the grid first,
// with false it only restores headings and widths, since clearing then would lose the bound lines.
void prepare(ui::FlexGrid &g, bool captions)
{
    if (captions) {
        g.clearGrid();
        g.setCols(8);
        g.setRows(2);
    }
    g.setFormatString(kFormat);
    for (int c = 0; c < 8; ++c)
        g.setColWidthTwips(c, kWidths[c]);
}

} // namespace

frmTranscriptionStatus::frmTranscriptionStatus(QString admissionId, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmTranscriptionStatus>()), m_admissionId(std::move(admissionId))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The information picture beside the hint on how to revoke a line.
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    // The row only serves to ignore the heading; revoke() itself works on the grid's current row.
    connect(ui->MSHFlexAssess, &ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) {
        if (row >= 1)
            cmdOption_Click(0);
    });
    connect(ui->cmdOption_0, &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(ui->cmdOption_1, &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
    Form_Load();
}

frmTranscriptionStatus::~frmTranscriptionStatus() = default;

ui::FlexGrid *frmTranscriptionStatus::grid() const
{
    return ui->MSHFlexAssess;
}

void frmTranscriptionStatus::Form_Load()
{
    ui::guarded([this] { load(); });
}

void frmTranscriptionStatus::load()
{
    ui::FlexGrid &g = *ui->MSHFlexAssess;
    prepare(g, true);
    const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_TranscriptionStatus"),
                                                               {m_admissionId.trimmed()});
    g.bindRecordset(rs);
    prepare(g, false);
    // With no lines, only Close is left to use.
    const bool lines = !rs.isEmpty();
    g.setEnabled(lines);
    ui->cmdOption_0->setEnabled(lines);
    g.setRow(1);
}

void frmTranscriptionStatus::cmdOption_Click(int index)
{
    if (index == 1) {
        done(QDialog::Rejected);
        return;
    }
    ui::guarded([this] { revoke(); });
}

void frmTranscriptionStatus::revoke()
{
    ui::FlexGrid &g = *ui->MSHFlexAssess;
    const int row = g.row();
    // The status shown is checked before the user is asked anything.
    const QString refusal = transcriptionRefusal(g.textMatrix(row, 7));
    if (!refusal.isEmpty()) {
        ui::msgBox(refusal, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Notification"));
        return;
    }
    if (ui::msgBox(QStringLiteral("Are you sure to revoke this transcription?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("Confirmation"))
        != ui::Answer::Yes)
        return;
    // The list may have aged while the question was open, so this call can still answer with a
    // refusal; the reload below then shows the present status.
    const QString late = revokeTranscriptionLine(shell::connection(), m_admissionId, g.textMatrix(row, 3),
                                                 g.textMatrix(row, 5));
    if (!late.isEmpty())
        ui::msgBox(late, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Notification"));
    load();
}

} // namespace supplies
