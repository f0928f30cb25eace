/*
 * Runs the charge window of one admission: an entry grid for new lines above a list of what is
 * already posted. The constructor wires keys, buttons and list clicks to the handlers; a typed
 * value goes through onEnter to m_entry's column step, and a completed line opens the next. Saving
 * passes the grid's cells and m_ctx to ChargePosting, then clears the grid, prints the slip and
 * reloads the list through Get_Charges, which also refills m_postedTimes. m_rowCounter is the
 * number of the last entry line, so whatever adds or removes lines must keep it in step.
 */
#include "charges/frmCharge.h"

#include "charges/ChargeGrids.h"
#include "charges/ChargePosting.h"
#include "charges/ChargeSlips.h"
#include "charges/ChartCopy.h"
#include "charges/EntryBox.h"
#include "charges/Oxygen.h"
#include "charges/frmListPackage.h"
#include "patients/PatientContext.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MdiWindows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/Mailboxes.h"
#include "rules/SlipChecks.h"
#include "shell/SelectedPatient.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"
#include "ui_frmCharge.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

using namespace charges;

namespace {

// A list held inside the function is built on first use. The constructor appends to it and the
// destructor removes from it, so it holds live windows only.
QList<frmCharge *> &windows()
{
    static QList<frmCharge *> all;
    return all;
}

const QString kNotification = QStringLiteral("Notification");
const QColor kRed(255, 0, 0);
const QColor kOpenTank(128, 255, 128);
// Serves as the background of package lines and also as the text colour of their hidden prices.
const QColor kPackage(255, 192, 192);

} // namespace

// The member ui hides the namespace of the same name inside the class, so platform types are
// written ::ui:: throughout. The last two calls reset the entry half and then fill the posted
// list.
frmCharge::frmCharge(const patients::ChartLaunch &launch, const ChartPatientContext &patient, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmCharge>())
{
    ui->setupUi(this);
    windows().append(this);
    holdParts(ui->mshflexEntry, ui->mshflexList);
    m_entry = std::make_unique<ChargeEntry>(*m_cells, m_ctx, this);

    m_ctx = charges::contextFromChart(launch, patient);
    charges::showChartHeader(*this, launch);
    charges::showDepartments(*ui->lvwDepartments, launch.departments);
    ui->lblDeptCode->setText(launch.deptCode);
    ui->lblDeptCode->hide();
    ui->mshflexPackageItems->hide();
    setWindowTitle(launch.caption.isEmpty() ? QStringLiteral("POST CHARGES") : launch.caption);

    EntryWindowWiring wiring;
    wiring.grid = ui->mshflexEntry;
    wiring.box = ui->txtEntry;
    wiring.promptLabel = ui->lblMessage;
    // Indexed by column: 3 characters for column 1, 8 for column 2, 35 for column 3.
    wiring.maxLengths = {0, 3, 8, 35, 0, 0, 0, 0};
    wiring.numericColumns = {colQuantity};
    wiring.prompt = chargeEntryPrompt;
    // Refusing a row keeps it from being edited. Under DontMixPackages row 1 speaks for the whole
    // grid: once it is a package line, no row can be typed into. For an accepted row the skipped
    // columns are worked out again and copied to the grid, since they depend on the row.
    wiring.canEditRow = [this](int row) {
        if (gParameters.NoPackageItemExclude() && IsPackageRow(*m_cells, row))
            return false;
        if (gParameters.DontMixPackages() && IsPackageRow(*m_cells, 1))
            return false;
        m_entry->setExcludedFor(row);
        ui->mshflexEntry->excluded = m_entry->excluded;
        return true;
    };
    wiring.enter = [this](int row, int col) { onEnter(row, col); };
    wiring.cellLeft = [this](int row, int col) { onCellLeft(row, col); };
    wiring.f3 = [this] { DeleteRow(ui->mshflexEntry->row()); };
    // The position in this list is the button's index: 0 saves, 1 opens the packages, 2 closes, 3
    // reloads the posted list, 4 deletes the current line, 5 clears the grid. Inserting an action
    // in the middle would shift those after it.
    m_buttonActions = {
        [this] { save(); },
        [this] { viewPackages(); },
        [this] {
            if (confirmLeaving(QStringLiteral("Post Charges")))
                ::ui::closeWindow(this);
        },
        [this] { Get_Charges(); },
        [this] { deleteCurrentRow(); },
        [this] {
            if (::ui::msgBox(QStringLiteral("Entered data will be cleared. Do you want to continue?"),
                             ::ui::Buttons::YesNo, ::ui::Icon::Question, QStringLiteral("Confirmation"))
                == ::ui::Answer::Yes)
                ResetEntryGrid();
        },
    };
    wiring.buttons = int(m_buttonActions.size());
    wiring.button = [this](int i) { Command1_Click(i); };
    wiring.option = [this](int i) { cmdOption_Click(i); };
    wiring.list = ui->mshflexList;
    wiring.listClick = [this] { mshflexList_Click(); };
    wiring.listDoubleClick = [this] { cmdOption_Click(1); };
    wireEntryWindow(*this, wiring);
    connect(ui->cmdCloseTank, &QPushButton::clicked, this, &frmCharge::cmdCloseTank_Click);
    // Reads m_cdf at the click, not at wiring time, because loadForm computes it anew after each
    // save.
    connect(ui->cmdCDF, &QPushButton::clicked, this, [this] {
        if (m_cdf && patients::gCdf.show)
            patients::gCdf.show(*m_cdf, this);
    });
    ui->mshflexList->verticalHeader()->setDefaultSectionSize(ui->mshflexList->fontMetrics().height() + 6);
    installEventFilter(this);

    loadForm();
    Get_Charges();
}

frmCharge::~frmCharge()
{
    windows().removeAll(this);
}

QList<frmCharge *> frmCharge::openWindows()
{
    return windows();
}

// Admission numbers are compared trimmed, as padding may differ between the two sources. A window
// found this way keeps the context it was built with; the launch passed in is not applied to it.
frmCharge *frmCharge::open(QWidget *chartWindow, const patients::ChartLaunch &launch, const ChartPatientContext &patient)
{
    for (frmCharge *w : windows()) {
        if (w->context().admissionId().trimmed() == launch.header.txtId.trimmed()) {
            ::ui::bringToFront(w, true);
            return w;
        }
    }
    auto *w = new frmCharge(launch, patient);
    // Closing must destroy the window: its destructor takes it off the list searched above, so a
    // closed window is not found again.
    w->setAttribute(Qt::WA_DeleteOnClose);
    charges::placeInChartArea(chartWindow, w, [w] { w->Get_Charges(); });
    return w;
}

// Brings the entry half back to its starting state, at construction and after each successful
// save. Settings are loaded before m_entry takes its copy, so a changed setting takes effect from
// the next slip.
void frmCharge::loadForm()
{
    // These are shared globals; left filled, they would carry the doctor of the last slip into the
    // next one.
    gRequestingDoctorCode.clear();
    gRequestingDoctorName.clear();
    ui->txtEntry->clear();
    LoadSettings(true);
    m_entry->setSettings(EntrySettings::current());
    ResetEntryGrid();
    m_cdf.reset();
    // The hook may be unset. If it is, or if the database fails, m_cdf stays empty and the button
    // below is disabled, while the window remains usable.
    if (patients::gCdf.compute) {
        try {
            m_cdf = patients::gCdf.compute(m_ctx.admissionId(), m_ctx.hospitalNumber());
        } catch (const db::DbError &e) {
            ShowErrorMessage(e);
        }
    }
    ui->cmdCDF->setEnabled(m_cdf.has_value() && m_cdf->hasBalance && bool(patients::gCdf.show));
    const bool tanks = gParameters.AllowOpenCloseTank();
    ui->lblNote->setVisible(!tanks);
    ui->frOxLegend->setVisible(tanks);
    ui->cmdCloseTank->setVisible(tanks);
}

// Leaves the heading and one blank line numbered 1, the state in which AddRow's counting starts.
// The posted list's buttons go off too, until a posted line is clicked again.
void frmCharge::ResetEntryGrid()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    m_rowCounter = 1;
    grid->hideEditor();
    charges::layOutEntryGrid(*grid, QStringLiteral("1"));
    grid->moveTo(1, 1);
    ui->mshflexList->setEnabled(false);
    ui->cmdOption_0->setEnabled(false);
    ui->cmdOption_1->setEnabled(false);
}

void frmCharge::PutTextBox(int col, int row)
{
    ui->mshflexEntry->putTextBox(col, row);
}

bool frmCharge::QualifiedRow(int row) const
{
    return charges::QualifiedRow(*m_cells, row);
}

// Appends a line only when both the last line and the given one are complete, so repeated calls do
// not pile up blank lines. Row 0 is the heading: with one complete line rows() is 2, the first
// test is skipped, the counter goes from 1 to 2 and the new row 2 is labelled 2.
void frmCharge::AddRow(int row)
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    if (grid->rows() > 2 && !CompleteRow(*m_cells, grid->rows() - 1))
        return;
    if (!CompleteRow(*m_cells, row))
        return;
    ++m_rowCounter;
    grid->setRows(grid->rows() + 1);
    grid->setTextMatrix(grid->rows() - 1, 0, QString::number(m_rowCounter));
}

void frmCharge::onCellLeft(int row, int col)
{
    if (row >= 1 && row < ui->mshflexEntry->rows() && CompleteRow(*m_cells, row) && col < 8)
        AddRow(row);
}

// Runs the column's step on the typed text and moves on only if the step allows it; a refused
// value leaves the cursor where it is.
void frmCharge::onEnter(int row, int col)
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    const QString text = ui->txtEntry->text();
    const bool goesOn =
        applyEntryStep(*grid, *ui->txtEntry, row, [&] { return m_entry->columnStep(row, col, text); });
    // Only an accepted department changes the skipped columns.
    grid->excluded = m_entry->excluded;
    if (!goesOn)
        return;
    if (CompleteRow(*m_cells, row) && col < 8)
        AddRow(row);
    if (col == colQuantity) {
        grid->moveTo(row < grid->rows() - 1 ? row + 1 : row, colDept);
        return;
    }
    // With no further editable column the cursor stays in the present one.
    const int next = grid->nextEditableColumn(col, +1);
    grid->moveTo(row, next > 0 ? next : col);
}

// The counter steps back only when a line was really removed; otherwise the next number would
// repeat one in use.
void frmCharge::DeleteRow(int row)
{
    if (removeLineAtOnce(*ui->mshflexEntry, *m_cells, row, colDept, kChargeColumns))
        --m_rowCounter;
}

// Posts first, and touches the grid only once a slip comes back; a refusal leaves the typed lines
// in place for correction.
void frmCharge::save()
{
    ChargePosting posting(*m_cells, m_ctx, this);
    const auto slip = posting.save([this] { ui->Command1_0->setEnabled(false); });
    ui->Command1_0->setEnabled(true);
    if (!slip) {
        // The refusal names what another desktop posted meanwhile: the list
        // shows it.
        if (posting.refusedUnderHold())
            Get_Charges();
        return;
    }
    // The charges are posted by now, so the grid is emptied before printing. A printing error is
    // then only reported, and cannot leave lines behind to be posted a second time.
    loadForm();
    ui->txtEntry->setFocus();
    try {
        if (!slip->slipNumber.isEmpty()) {
            if (gParameters.OnlyShowPackageCSlip())
                shell::connection().callProcedure(QStringLiteral("STATION..sp_NWX_ReprintChargeSlip"),
                                                  {slip->slipNumber.trimmed()});
            printChargeSlip(m_ctx, slip->slipNumber, slip->postedAt, gValidatedUserId, gValidatedUserName);
        }
    } catch (const std::exception &e) {
        // Printing can throw more than database errors; the cast picks the message overload that
        // takes a DbError.
        if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
            ShowErrorMessage(*dbError);
        else
            ShowErrorMessage(e);
    }
    Get_Charges();
    try {
        ShowChargeSlipNumber();
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    }
}

void frmCharge::viewPackages()
{
    if (m_ctx.patientType() == QLatin1String("I") && gParameters.DisablePackageIfNotTagged()) {
        bool tagged = false;
        try {
            tagged = !shell::connection()
                          .open(QStringLiteral("SELECT 1 FROM Patient_Data..tbPatient2 WHERE IDNum = ? "
                                               "and isnull(PackageId,'') <> ''"),
                                {m_ctx.admissionId().trimmed()})
                          .isEmpty();
        } catch (const db::DbError &) {
            tagged = false;
        }
        if (!tagged) {
            ::ui::msgBox(QStringLiteral("Sorry, no package was tagged for this patient.") + QStringLiteral("\r\n\r\n")
                             + QStringLiteral("Please call the Admitting Department."),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
            ui->mshflexEntry->hideEditor();
            return;
        }
    }
    frmListPackage picker(*m_cells, this);
    ::ui::execModal(picker);
    // The copied lines are numbered by their rows; the next line follows them.
    m_rowCounter = ui->mshflexEntry->rows() - 1;
    ColorPackageRows();
    ui->mshflexEntry->moveTo(ui->mshflexEntry->rows() - 1, colDept);
    ui->txtEntry->hide();
}

void frmCharge::deleteCurrentRow()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    const int row = grid->row();
    if (gParameters.NoPackageItemExclude() && IsPackageRow(*m_cells, row)) {
        ::ui::msgBox(QStringLiteral("Sorry, you are not allowed to exclude package items.") + QStringLiteral("\r\n\r\n")
                         + QStringLiteral("If you want to clear the grid, please use Ignore All button."),
                     ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
        return;
    }
    // Deleting can change the row count in the helper, so the counter is read back from the grid,
    // not stepped down.
    if (deleteEntryLine(*grid, *ui->txtEntry, *m_cells, row, kChargeColumns, charges::QualifiedRow(*m_cells, row)))
        m_rowCounter = grid->rows() - 1;
}

// Reloads list and posting times together; cmdOption_Click pairs them by position. Drawing is off
// meanwhile, and the last row becomes current at the end.
void frmCharge::Get_Charges()
{
    ::ui::FlexGrid *list = ui->mshflexList;
    list->setRedraw(false);
    ui->txtMessage->setVisible(
        !charges::loadPostedCharges(*list, m_ctx.hospitalNumber(), m_ctx.admissionId(), m_postedTimes));
    list->setRedraw(true);
    ColorNegativeCharges();
    // isHidden tells the message's own state even before the window is shown, as on the call from
    // the constructor; isVisible would be false then in either case.
    if (gParameters.AllowOpenCloseTank() && ui->txtMessage->isHidden())
        ColorTankRows();
    list->setRow(list->rows() - 1);
}

void frmCharge::ColorNegativeCharges()
{
    charges::colourNegativeCharges(*ui->mshflexList);
}

// Colours the rows that stand for a tank: the configured item under OX, not marked AUTO, with a
// quantity above zero. A slip without a tank record keeps its colours; a closed tank turns red, an
// open one green. The cheap cell tests come first, so the lookups run for few rows.
void frmCharge::ColorTankRows()
{
    ::ui::FlexGrid *list = ui->mshflexList;
    for (int r = 1; r < list->rows(); ++r) {
        if (gParameters.OXTankItemCode() != list->textMatrix(r, 2).trimmed()
            || list->textMatrix(r, 1).trimmed() != QLatin1String("OX")
            || list->textMatrix(r, 8).trimmed() == QLatin1String("AUTO")
            || text::leadingNumber(list->textMatrix(r, 4)) <= db::Decimal())
            continue;
        const QString slip = list->textMatrix(r, 6);
        if (!HasTankRecord(slip, m_ctx.admissionId()))
            continue;
        const QColor colour = IsTankClosed(slip, m_ctx.admissionId(), true) ? kRed : kOpenTank;
        for (int c = 1; c < list->cols(); ++c)
            list->setCellBackColor(r, c, colour);
    }
}

// Sets the buttons for the clicked line. Closing a tank is offered by item, department and AUTO
// mark alone; whether the tank is already closed is not looked up here.
void frmCharge::mshflexList_Click()
{
    ::ui::FlexGrid *list = ui->mshflexList;
    const int row = list->row();
    ui->cmdCloseTank->setEnabled(gParameters.OXTankItemCode() == list->textMatrix(row, 2).trimmed()
                                 && gParameters.AllowOpenCloseTank()
                                 && list->textMatrix(row, 1).trimmed() == QLatin1String("OX")
                                 && list->textMatrix(row, 8) != QLatin1String("AUTO"));
    ui->cmdOption_0->setEnabled(gIsPrintChargeSlip);
    ui->cmdOption_1->setEnabled(true);
    ui->cmdOption_1->setVisible(true);
}

// Index 1 revokes the current posted line, any other index reprints its slip. A row without a slip
// number is ignored.
void frmCharge::cmdOption_Click(int index)
{
    const int row = ui->mshflexList->row();
    const auto line = postedLine(row);
    if (!line || line->slip.trimmed().isEmpty())
        return;
    if (index == 1) {
        if (revokeCharge(m_ctx, *line, this))
            Get_Charges();
        ui->cmdOption_0->setEnabled(false);
        return;
    }
    try {
        // Grid rows count from 1 below the heading and the times from 0, so row 3 takes
        // m_postedTimes[2]. A row beyond the times passes a null QDateTime.
        reprintChargeSlip(m_ctx, line->slip, row - 1 < m_postedTimes.size() ? m_postedTimes[row - 1] : QDateTime());
    } catch (const std::exception &e) {
        if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
            ShowErrorMessage(*dbError);
        else
            ShowErrorMessage(e);
    }
}

void frmCharge::cmdCloseTank_Click()
{
    const auto line = postedLine(ui->mshflexList->row());
    if (!line) {
        ::ui::msgBox(QStringLiteral("Please select oxygen tank to close."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                     kNotification);
        return;
    }
    // The button goes off and the list is reloaded only when the tank was closed, so the row's
    // colour follows its new state.
    if (closeTank(m_ctx, line->dept, line->code, line->slip, this)) {
        ui->cmdCloseTank->setEnabled(false);
        Get_Charges();
    }
}

void frmCharge::ColorPackageRows()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    for (int r = 1; r < grid->rows(); ++r) {
        if (!IsPackageRow(*m_cells, r))
            continue;
        for (int c = 1; c < grid->cols(); ++c)
            grid->setCellBackColor(r, c, kPackage);
    }
    if (gParameters.HidePackageItemPrice())
        HidePackageItemPrices();
}

// Paints the price text in the background colour. The cells keep their values, so posting still
// reads the amounts.
void frmCharge::HidePackageItemPrices()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    for (int r = 1; r < grid->rows(); ++r) {
        if (!IsPackageRow(*m_cells, r))
            continue;
        grid->setCellForeColor(r, colUnitPrice, kPackage);
        grid->setCellForeColor(r, colAmount, kPackage);
    }
}

bool frmCharge::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}

// Asks nothing: the question about leaving belongs to the Close button, which puts it before
// closing the window.
void frmCharge::closeEvent(QCloseEvent *event)
{
    event->accept();
}
