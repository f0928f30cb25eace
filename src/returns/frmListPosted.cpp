/*
 * Lists what was posted to one admission, as medicines or as supplies, with its totals, and
 * reprints the credit memo of a returned line. The opener sets isCSRMode and IdNum before
 * loadWindow, which lays out an empty list and then hands the number to loadPatient. The totals
 * are computed from the texts of the bound grid, so they cover the lines on screen. The lit cell
 * is remembered between calls, since its colours have to be put back when the current cell moves.
 */
#include "returns/frmListPosted.h"
#include "platform/ui/EscKey.h"

#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "returns/PatientInfo.h"
#include "returns/PostedItems.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "ui_frmListPosted.h"

#include <QMouseEvent>
#include <QPalette>

namespace returns {

frmListPosted::frmListPosted(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmListPosted>())
{
    ui->setupUi(this);
    // The first column carries the transaction date, so it is treated as data and not as a fixed
    // heading column.
    ui->flexMSHList->setFixedFirstColumn(false);
    // The columns, laid out in elevenths of the grid's width, run nearly
    // twice as wide as the grid: they give up the room beyond their texts,
    // and the drug or supply name gives way, so that the quantity, amount
    // and encoder stay in view.
    ui->flexMSHList->setFreeTextColumn(3);
    // Without mouse tracking Qt reports moves only while a button is held, and the note in the
    // tooltip would not follow the pointer. The moves arrive at the viewport, the focus events at
    // the grid itself, hence a filter on both.
    ui->flexMSHList->setMouseTracking(true);
    ui->flexMSHList->viewport()->setMouseTracking(true);
    ui->flexMSHList->viewport()->installEventFilter(this);
    ui->flexMSHList->installEventFilter(this);
    connect(ui->flexMSHList, &ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        ui->cmdPrint->setEnabled(row > 0 && grid().textMatrix(row, postedKind).trimmed() == QLatin1String("Returned"));
    });
    // The first call puts out the cell remembered in m_litRow and m_litCol, the second lights the
    // new current one. In the other order the old position would be overwritten and its cell would
    // stay lit.
    connect(ui->flexMSHList, &ui::FlexGrid::rowColChanged, this, [this](int, int) {
        HighlightCurrentCell(false);
        HighlightCurrentCell(true);
    });
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmListPosted::cmdPrint_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    ::ui::setCancelButton(this, ui->cmdClose);
}

frmListPosted::~frmListPosted() = default;

ui::FlexGrid &frmListPosted::grid() const { return *ui->flexMSHList; }

QString frmListPosted::headerBox(int index) const
{
    return findChild<QLineEdit *>(QStringLiteral("txtPatInfo_%1").arg(index))->text();
}

QString frmListPosted::totalBox(int index) const
{
    return findChild<QLineEdit *>(QStringLiteral("txtTotal_%1").arg(index))->text();
}

void frmListPosted::loadWindow()
{
    FormatPostedList();
    if (!IdNum.trimmed().isEmpty())
        loadPatient(IdNum);
}

void frmListPosted::setColumnWidths()
{
    ui::FlexGrid &g = grid();
    // Before the window is first shown the grid has no width of its own yet:
    // it then takes the window's.
    const int pixels = g.isVisible() ? g.width() : std::max(g.width(), width() - 40);
    // At 15 twips to a pixel, a grid 880 pixels wide is 13200 twips and w is 1200. The additions
    // and subtractions below cancel out, so the columns come to 20 times w, here 24000 twips. The
    // last two columns get no width but can still be read from the grid.
    const int w = qRound(pixels * 15 / 11.0);
    const int widths[postedColumns] = {w + 200, w + 100, 3 * w - 100, 3 * w - 100, w, w + 100, w,
                                       w,       w,       3 * w - 100, 3 * w - 100, w, 0,     0};
    for (int c = 0; c < postedColumns && c < g.cols(); ++c)
        g.setColWidthTwips(c, widths[c]);
}

void frmListPosted::FormatPostedList()
{
    ui::FlexGrid &g = grid();
    // The remembered position belongs to the old contents and must not be used to recolour a cell
    // of the new ones.
    m_litRow = m_litCol = -1;
    g.clearGrid();
    const QString caption = isCSRMode ? QStringLiteral("List of Posted Supplies") : QStringLiteral("List of Posted Medicines");
    const QString format = isCSRMode ? QStringLiteral("<Trans. Date |<Ref. # |<Issued by |<Supply Name |<Item Code "
                                                      "|<Transaction |<Quantity |<Encoder")
                                     : QStringLiteral("<Trans. Date |<Ref. # |<Issued by |<Drug Name |<Drug Code "
                                                      "|<Transaction |<Quantity |<Encoder");
    setWindowTitle(caption);
    ui->fraList->setTitle(caption);
    // The format names only eight headings, so the column count is set after it to bring the grid
    // to postedColumns.
    g.setFormatString(format);
    g.setCols(postedColumns);
    g.setRows(2);
    g.resetToOneEmptyRow();
    setColumnWidths();
}

void frmListPosted::ClearPatientInfo()
{
    m_admission.clear();
    for (int i = 0; i < 8; ++i)
        findChild<QLineEdit *>(QStringLiteral("txtPatInfo_%1").arg(i))->clear();
    for (int i = 0; i < 4; ++i)
        findChild<QLineEdit *>(QStringLiteral("txtTotal_%1").arg(i))->clear();
    FormatPostedList();
}

void frmListPosted::loadPatient(const QString &admissionNumber)
{
    ui::guarded([&] {
        db::Connection &conn = shell::connection();
        const std::optional<PatientInfo> info = LoadInfo(conn, admissionNumber);
        if (!info) {
            ui::msgBox(QStringLiteral("Patient number not found."), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("Notification"));
            return;
        }
        // Clearing waits until the patient has been found, so that a mistyped number does not wipe
        // the patient and list already on screen. It also drops the old totals, which the
        // empty-list branch below does not compute again.
        ClearPatientInfo();
        m_admission = info->AdmissionNumber;
        const QString values[8] = {info->AdmissionNumber,
                                   info->HospitalNumber,
                                   info->PatientName,
                                   info->Doctor,
                                   info->StationID + QStringLiteral(" - ") + info->Station,
                                   info->RoomNumber + QStringLiteral(" - ") + info->Room,
                                   info->Age,
                                   info->Sex.left(1)};
        // The blank in front is for display only. headerBox returns it along with the text, so a
        // caller comparing values has to trim.
        for (int i = 0; i < 8; ++i)
            findChild<QLineEdit *>(QStringLiteral("txtPatInfo_%1").arg(i))->setText(QStringLiteral(" ") + values[i]);
        ui::FlexGrid &g = grid();
        g.setRedraw(false);
        const db::Recordset list = ListPosted(conn, m_admission, isCSRMode);
        // With nothing posted the list is laid out again with its headings and one blank row
        // instead of binding an empty result.
        if (list.isEmpty()) {
            FormatPostedList();
        } else {
            g.bindRecordset(list);
            setColumnWidths();
            ComputePostedTotals();
        }
        g.setRedraw(true);
        g.setRow(1);
        g.setCol(0);
        HighlightCurrentCell(true);
    });
}

void frmListPosted::ComputePostedTotals()
{
    QList<std::pair<QString, QString>> rows;
    // Row 0 is the heading and is left out. Kind and amount go on as texts, exactly as the grid
    // holds them.
    for (int r = 1; r < grid().rows(); ++r)
        rows.append({grid().textMatrix(r, postedKind), grid().textMatrix(r, postedAmount)});
    const PostedTotals t = returns::ComputePostedTotals(rows);
    // The order must follow the numbering of the boxes txtTotal_0 to txtTotal_3.
    const db::Decimal values[4] = {t.issued, t.returned, t.adjusted, t.total()};
    for (int i = 0; i < 4; ++i)
        findChild<QLineEdit *>(QStringLiteral("txtTotal_%1").arg(i))->setText(totalText(values[i]));
}

void frmListPosted::HighlightCurrentCell(bool on)
{
    ui::FlexGrid &g = grid();
    if (g.rows() < 2)
        return;
    if (!on) {
        // The grid may have been given fewer rows or columns since the cell was lit, so the old
        // position is checked before it is recoloured.
        if (m_litRow > 0 && m_litRow < g.rows() && m_litCol >= 0 && m_litCol < g.cols()) {
            g.setCellBackColor(m_litRow, m_litCol, palette().color(QPalette::Base));
            g.setCellForeColor(m_litRow, m_litCol, palette().color(QPalette::Text));
        }
        m_litRow = m_litCol = -1;
        return;
    }
    m_litRow = g.row();
    m_litCol = g.col();
    if (m_litRow > 0 && m_litCol >= 0 && m_litCol < g.cols()) {
        g.setCellBackColor(m_litRow, m_litCol, palette().color(QPalette::ToolTipBase));
        g.setCellForeColor(m_litRow, m_litCol, palette().color(QPalette::Text));
    }
}

void frmListPosted::cmdPrint_Click()
{
    // Disabled while the report is prepared, so that a second click cannot ask for the same slip
    // again.
    ui->cmdPrint->setEnabled(false);
    const int row = grid().row();
    // The kind is checked again because the button is set by clicks on a cell, while the current
    // row can also change without one, as loadPatient does with setRow.
    if (row > 0 && grid().textMatrix(row, postedKind).trimmed() == QLatin1String("Returned")) {
        const QString creditMemo = grid().textMatrix(row, postedRef).trimmed();
        ui::guarded([&] {
            const std::optional<QVariantList> values = GetChargeRecords(shell::connection(), m_admission, creditMemo,
                                                                        isCSRMode, shell::employeeCode());
            // Without charge records for this memo there is nothing to print, and the click ends
            // without a message.
            if (!values)
                return;
            OpenCrystalReport(reportTemplatePath(QStringLiteral("CMSlip.rpt")), *values);
            ShowCrystalReport(false, QStringLiteral("Reprint Credit Memo Slip"), false, true);
        });
    }
    ui->cmdPrint->setEnabled(true);
}

bool frmListPosted::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid().viewport() && event->type() == QEvent::MouseMove) {
        // rowAt counts the lines below the heading from 0, while textMatrix has the heading as row
        // 0: a pointer over table row 2 needs the note of text row 3. Below the last line rowAt
        // gives -1, and the tooltip is emptied.
        const int tableRow = grid().rowAt(static_cast<QMouseEvent *>(event)->position().toPoint().y());
        grid().setToolTip(tableRow >= 0 ? grid().textMatrix(tableRow + 1, postedNote) : QString());
    } else if (watched == ui->flexMSHList) {
        if (event->type() == QEvent::FocusIn)
            HighlightCurrentCell(true);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace returns
