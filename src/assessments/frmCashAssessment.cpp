/*
 * Takes one admission's cash assessments from typed lines to a saved number and an optional slip,
 * and reprints or revokes earlier ones from a list. The constructor wires the grid, edit box,
 * buttons and list, then adopt() copies the chart's patient and loadForm() sets up an empty entry.
 * open() keeps a single window and ends with Get_Charges(), which fills the list. The grid, the
 * edit box and m_lines work on the same cells: m_lines decides where the box may go, what an entry
 * leads to and which rows are complete, and save() reads those cells. User and doctor reach save()
 * through shared globals, so they are read only after their dialogs have run.
 */
#include "assessments/frmCashAssessment.h"
#include "assessments/AssessmentWindows.h"
#include "charges/EntryBox.h"

#include "assessments/AssessmentActions.h"
#include "charges/ChargeSlips.h"
#include "charges/ChartCopy.h"
#include "patients/PatientContext.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/OldForms.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MdiWindows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/Mailboxes.h"
#include "rules/frmRequestingDoctor.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/SelectedPatient.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmCashAssessment.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

using assessments::AssessmentLines;

namespace {

// A QPointer becomes null when its widget is destroyed. Since open() sets WA_DeleteOnClose,
// instance() returns null once the closed window is deleted, and the next open() builds a new one.
QPointer<frmCashAssessment> &theWindow()
{
    static QPointer<frmCashAssessment> w;
    return w;
}

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
// Shared by the grid's layout and both line deletions, which have to agree on the width of a row.
constexpr int kColumns = 15;

// Columns of the entry grid only. The list below has its own numbering, written as plain numbers
// in cmdOption_Click().
enum Col { cDept = 1, cDescription = 3, cQuantity = 4, cUnitPrice = 5, cAmount = 6 };

} // namespace

// The order matters: the widgets exist only after setupUi(), m_lines is built on m_cells once
// holdParts() has received the grids, and adopt() comes last because it writes to both m_lines and
// the widgets.
frmCashAssessment::frmCashAssessment(const patients::ChartLaunch &launch, const ChartPatientContext &patient,
                                     QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmCashAssessment>())
{
    ui->setupUi(this);
    holdParts(ui->mshflexEntry, ui->mshflexList);
    m_lines = std::make_unique<AssessmentLines>(*m_cells, AssessmentLines::Variant::Cash, this);

    charges::EntryWindowWiring wiring;
    wiring.grid = ui->mshflexEntry;
    wiring.box = ui->txtEntry;
    wiring.promptLabel = ui->lblMessage;
    wiring.boldBox = false;
    wiring.maxLengths = {0, 3, 8, 35, 0, 0, 0, 0};
    wiring.numericColumns = {cQuantity, cUnitPrice};
    wiring.prompt = assessments::assessmentEntryPrompt;
    // The excluded columns depend on the row, so they are worked out again for this row and copied
    // to the grid before canPlaceBox() is asked. Without the copy the grid would go by the columns
    // of a previous row.
    wiring.canEditRow = [this](int row) {
        m_lines->setExcludedFor(row);
        ui->mshflexEntry->excluded = m_lines->excluded;
        return m_lines->canPlaceBox(row, ui->mshflexEntry->col());
    };
    wiring.enter = [this](int row, int col) { onEnter(row, col); };
    wiring.cellLeft = [this](int row, int col) { onCellLeft(row, col); };
    wiring.f3 = [this] { deleteLineAtOnce(); };
    // The position is the button's number: 0 saves, 1 drops the lines, 2 leaves after a question,
    // 3 reloads the list, 4 deletes the current line. A new action in the middle would shift the
    // buttons after it.
    m_buttonActions = {
        [this] { save(); },
        [this] { ignoreLines(); },
        [this] {
            if (charges::confirmLeaving(QStringLiteral("Cash Assessment Entry")))
                ::ui::closeWindow(this);
        },
        [this] { Get_Charges(); },
        [this] { deleteCurrentLine(); },
    };
    wiring.buttons = int(m_buttonActions.size());
    wiring.button = [this](int i) { Command1_Click(i); };
    wiring.option = [this](int i) { cmdOption_Click(i); };
    wiring.list = ui->mshflexList;
    wiring.listClick = [this] { mshflexList_Click(); };
    wiring.listDoubleClick = [this] { mshflexList_DblClick(); };
    wireEntryWindow(*this, wiring);
    // Up and Down are the line entry's own: they stop at lines that are not
    // filled far enough (the grid's filter runs after this one).
    ui->txtEntry->installEventFilter(this);
    // Both conditions are tested at the click, because loadForm() replaces m_cdf for every adopted
    // patient and after every save.
    connect(ui->cmdCDF, &QPushButton::clicked, this, [this] {
        if (m_cdf && patients::gCdf.show)
            patients::gCdf.show(*m_cdf, this);
    });
    // Reprint and Revoke wait for a click on the list.
    ui->cmdOption_0->setEnabled(false);
    ui->cmdOption_1->setEnabled(false);

    adopt(launch, patient);
}

frmCashAssessment::~frmCashAssessment() = default;

frmCashAssessment *frmCashAssessment::instance()
{
    return theWindow().data();
}

// Drops whatever was typed and starts over for the given patient. m_ctx has to be set first, since
// m_lines copies from it and loadForm() computes the CDF figures from its admission and hospital
// numbers. The list is not loaded here; open() does that afterwards.
void frmCashAssessment::adopt(const patients::ChartLaunch &launch, const ChartPatientContext &patient)
{
    // The window's own copy of the chart's patient: the slip, the prices
    // and the CDF figures follow it, whatever the patient list does.
    m_ctx = charges::contextFromChart(launch, patient);

    // These are copies, so a later change to m_ctx has to be repeated in m_lines, as open() does
    // for the departments.
    m_lines->departments = m_ctx.departments;
    m_lines->admissionId = m_ctx.admissionId();
    m_lines->roomId = m_ctx.roomId();
    m_lines->patientType = m_ctx.patientType();
    m_lines->admission = patient.admission;

    charges::showChartHeader(*this, launch);
    charges::showDepartments(*ui->lvwDepartments, launch.departments);
    setWindowTitle(launch.caption.isEmpty() ? QStringLiteral("Cash Assessment Entry") : launch.caption);
    loadForm();
}

// There are three cases: no window yet, so one is built; a window for another admission, which
// adopts the new patient and loses its lines; and a window for the same admission, which keeps its
// lines. The admission numbers are compared trimmed, so padding blanks do not count as another
// patient.
frmCashAssessment *frmCashAssessment::open(QWidget *chartWindow, const patients::ChartLaunch &launch,
                                           const ChartPatientContext &patient)
{
    frmCashAssessment *w = instance();
    if (w) {
        if (w->context().admissionId().trimmed() != launch.header.txtId.trimmed()) {
            w->adopt(launch, patient);
        } else {
            // The same patient: the lines stay, the list of departments is
            // the chart's current one.
            charges::showDepartments(*w->ui->lvwDepartments, launch.departments);
            w->m_ctx.departments.clear();
            for (const auto &d : launch.departments)
                w->m_ctx.departments << d.first;
            w->m_lines->departments = w->m_ctx.departments;
        }
        ::ui::bringToFront(w, false);
        w->Get_Charges();
        return w;
    }
    w = new frmCashAssessment(launch, patient);
    w->setAttribute(Qt::WA_DeleteOnClose);
    theWindow() = w;
    charges::placeInChartArea(chartWindow, w, [w] { w->Get_Charges(); });
    w->Get_Charges();
    return w;
}

// Runs when a patient is adopted and after a successful save. The editor is hidden before the grid
// is laid out again, and the cursor goes to the first line only once that line exists.
void frmCashAssessment::loadForm()
{
    ::ui::guarded([this] {
        ::ui::EntryGrid *grid = ui->mshflexEntry;
        ui->txtEntry->clear();
        // The requesting doctor lives in globals that outlast a save; clearing them keeps one
        // assessment's doctor from being carried into the next.
        gRequestingDoctorCode.clear();
        gRequestingDoctorName.clear();
        m_lines->lineCounter = 1;
        grid->hideEditor();
        assessments::layOutAssessmentGrid(*grid, kColumns);
        m_lines->setSettings(charges::EntrySettings::current());
        grid->moveTo(1, 1);
        ui->mshflexList->setEnabled(false);
        m_cdf.reset();
        // compute and show are optional hooks, so each is tested before use. The button needs a
        // computed result, a balance in it and a hook to show it.
        if (patients::gCdf.compute)
            m_cdf = patients::gCdf.compute(m_ctx.admissionId(), m_ctx.hospitalNumber());
        ui->cmdCDF->setEnabled(m_cdf.has_value() && m_cdf->hasBalance && bool(patients::gCdf.show));
    });
}

// Adds the next line once the current one is complete. The row bounds are tested first, so
// CompleteRow() is not asked about the heading or a row that no longer exists. For example,
// leaving the quantity (column 4) of a complete row 2 calls AddRow(2), while leaving column 8 or
// beyond adds nothing.
void frmCashAssessment::onCellLeft(int row, int col)
{
    if (row >= 1 && row < m_cells->rows() && m_lines->CompleteRow(row) && col < 8 && m_lines->hasRoomForLine())
        m_lines->AddRow(row);
}

// The typed text is read before applyEntryStep() receives the box, so columnStep() judges the
// entry as it was typed. A refused step leaves the cursor where it is; afterEnter() chooses the
// next cell only after the step has gone through.
void frmCashAssessment::onEnter(int row, int col)
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    const QString text = ui->txtEntry->text();
    if (!charges::applyEntryStep(*grid, *ui->txtEntry, row, [&] { return m_lines->columnStep(row, col, text); }))
        return;
    const auto [r, c] = m_lines->afterEnter(row, col);
    grid->moveTo(r, c);
}

void frmCashAssessment::ignoreLines()
{
    const int count = m_cells->rows() - 1;
    for (int r = 1; r <= count; ++r)
        m_lines->DeleteRow(r);
    ui->mshflexEntry->moveTo(m_cells->lastRow(), cDept);
}

// The counter goes down only when a line was really removed, so it does not drift when the helper
// declines.
void frmCashAssessment::deleteLineAtOnce()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    if (charges::removeLineAtOnce(*grid, *m_cells, grid->row(), 0, kColumns))
        --m_lines->lineCounter;
}

void frmCashAssessment::deleteCurrentLine()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    const int row = grid->row();
    // rows() includes the heading, so a grid of 5 rows leaves the counter at 4.
    if (charges::deleteEntryLine(*grid, *ui->txtEntry, *m_cells, row, kColumns, m_lines->QualifiedRow(row)))
        m_lines->lineCounter = m_cells->rows() - 1;
}

// Goes from checks to confirmation, user validation, doctor, writing, reset and printing. Every
// return before the reset leaves the typed lines in the grid, so the user can correct them and
// save again.
void frmCashAssessment::save()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    // Two rows are the heading and a single line, so this catches an entry that was not started.
    if (m_cells->cell(1, cDept).trimmed().isEmpty() && m_cells->rows() == 2) {
        ::ui::msgBox(QStringLiteral("Can't save a blank assessment. Please enter a charge first."), ::ui::Buttons::Ok,
                     ::ui::Icon::Exclamation, kNotification);
        grid->setFocus();
        return;
    }
    QString descriptions;
    // Stops at the first described line without a quantity. The descriptions are joined only to
    // find out whether there is any text at all; the joined string is not saved.
    for (int r = 1; r < m_cells->rows(); ++r) {
        const QString description = m_cells->cell(r, cDescription);
        if (!description.isEmpty() && m_cells->cell(r, cQuantity).isEmpty()) {
            ::ui::msgBox(QStringLiteral("Please enter quantity to request for ") + description + QStringLiteral("."),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
            grid->hideEditor();
            return;
        }
        descriptions += description;
    }
    if (descriptions.trimmed().isEmpty()) {
        ::ui::msgBox(QStringLiteral("Can't save a blank assessment. Please enter charges first."), ::ui::Buttons::Ok,
                     ::ui::Icon::Exclamation, kNotification);
        grid->setFocus();
        return;
    }
    if (::ui::msgBox(QStringLiteral("Please verify that the item(s) entered are true and correct.") + QStringLiteral("\n\r")
                         + QStringLiteral("Do you want to proceed in saving these charge(s)?"),
                     ::ui::Buttons::YesNo, ::ui::Icon::Information, QStringLiteral("Important Message"))
        != ::ui::Answer::Yes)
        return;
    // A failed validation does not end the save by itself: Yes asks for the user again, No gives
    // up. Only a successful validation leads on to the header, which takes gValidatedUserId.
    while (!frmTransaction_UserValidation::ask(this)) {
        if (::ui::msgBox(QStringLiteral("Selected charge(s) will not be saved! ") + QStringLiteral("\r\n")
                             + QStringLiteral("Are you sure you want to save these Charge(s)?"),
                         ::ui::Buttons::YesNo, ::ui::Icon::Information, kNotification)
            != ::ui::Answer::Yes)
            return;
    }
    assessments::AssessmentHeader header{m_ctx.hospitalNumber(), m_ctx.admissionId(), m_ctx.header.txtPatient,
                                         gValidatedUserId, QString(), QString()};
    bool icLine = false;
    // One line of department "IC" is enough to ask for the doctor, even when the parameter does
    // not require it.
    for (int r = 1; r < m_cells->rows(); ++r)
        icLine = icLine || m_cells->cell(r, cDept).trimmed() == QLatin1String("IC");
    if (gParameters.ReqDoctorAssessment() || icLine) {
        frmRequestingDoctor doctor(this);
        ::ui::execModal(doctor);
        // The doctor is taken from the globals and not from the dialog's result, so whatever they
        // hold at this point goes into the header.
        header.doctorCode = gRequestingDoctorCode;
        header.doctorName = gRequestingDoctorName;
    }
    // Written in one transaction; the window starts over before the slip
    // opens, so that the slip's viewer is the window in front.
    QString number;
    QDateTime now;
    // An early return inside the block still counts as a completed run, so written alone does not
    // prove a save. The number stays empty on those paths, which is why both are tested
    // afterwards.
    const bool written = ::ui::guarded([&] {
        bool anyComplete = false;
        for (int r = 1; r < m_cells->rows(); ++r)
            anyComplete = anyComplete || m_lines->CompleteRow(r);
        if (!anyComplete) {
            ::ui::msgBox(QStringLiteral("Can't save a blank assessment. Please enter charges first."),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
            return;
        }
        db::Connection &conn = shell::connection();
        if (!charges::hasSlipCounter(conn)) {
            ::ui::msgBox(QStringLiteral("No chargeslip sequence number set for NWX."), ::ui::Buttons::Ok,
                         ::ui::Icon::Information, kNotification);
            return;
        }
        // One server time serves both the record and the slip, so the printed time matches the
        // saved one.
        now = GetServerDateTime();
        number = assessments::writeAssessment(conn, *m_cells, assessments::Kind::Cash, header, now, gStationCode).number;
    });
    if (!written || number.isEmpty())
        return;
    loadForm();
    ui->txtEntry->setFocus();
    // Printing has its own guarded block, separate from the writing, because the assessment is
    // already saved by then and a printing error must not pass for a failed save.
    if (gIsPrintChargeSlip) {
        ::ui::guarded([&] {
            assessments::stageSlip(shell::connection(), number);
            OpenCrystalReport(reportTemplatePath(QStringLiteral("Assessment_Slip_BlankForm.rpt")),
                              assessments::slipValues(m_ctx, number, now, gValidatedUserId, gValidatedUserName, false));
            ShowCrystalReport(false, QStringLiteral("Print Assessment Slip"), false, false);
        });
    }
    Get_Charges();
}

void frmCashAssessment::Get_Charges()
{
    // A width of 0 hides the amounts without removing the column, so the column numbers used in
    // cmdOption_Click() stay the same either way.
    const int amounts = gIsShowAmount ? 3000 : 0;
    const bool listed = assessments::loadStatusList(
        *ui->mshflexList, {QStringLiteral("STATION..sp_NWX_AssessmentStatus"), {m_ctx.admissionId()}, 12,
                           {1, 1000, 2500, 1000, 1000, amounts, 1000, 1000, 2500, 1000, 1000, 1000}, false,
                           // The patient's name, the same on every line, gives way
                           // to the numbers that tell the lines apart.
                           QStringLiteral("PatientName")});
    ui->txtMessage->setVisible(!listed);
}

// Reprint is offered only when slips are printed at all. The click does not check the line;
// cmdOption_Click() does that through listLineChosen().
void frmCashAssessment::mshflexList_Click()
{
    ui->cmdOption_0->setEnabled(gIsPrintChargeSlip);
    ui->cmdOption_1->setEnabled(true);
}

void frmCashAssessment::mshflexList_DblClick()
{
    cmdOption_Click(1);
}

// Index 0 reprints and any other index revokes, which is also where a double click leads. The
// column numbers 1, 6, 9 and 11 rely on the order in which Get_Charges() loads the list, so the
// two must change together.
void frmCashAssessment::cmdOption_Click(int index)
{
    ::ui::FlexGrid *list = ui->mshflexList;
    const int row = list->row();
    if (!listLineChosen())
        return;
    if (index == 0) {
        assessments::reprintAssessment(m_ctx, list->textMatrix(row, 6), list->textMatrix(row, 9),
                                       list->textMatrix(row, 11), this);
        return;
    }
    // After the revocation, or after a refusal of an assessment that is no
    // longer as listed, the list shows the assessments as they are now.
    const auto reload = [this] {
        // The reloaded list may no longer hold the chosen line, so revoking waits for a new click.
        ui->cmdOption_1->setEnabled(false);
        Get_Charges();
    };
    if (assessments::revokeAssessment(m_ctx.admissionId(), list->textMatrix(row, 1), list->textMatrix(row, 11), this,
                                      reload))
        reload();
}

bool frmCashAssessment::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->txtEntry && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            ::ui::EntryGrid *grid = ui->mshflexEntry;
            // A target of 0 or less means the cursor must stay. The key is consumed even then;
            // otherwise the grid's own filter would get it and could move off the unfinished line.
            const int target = m_lines->arrowTarget(grid->row(), grid->col(), key == Qt::Key_Up ? -1 : +1);
            if (target > 0)
                grid->moveTo(target, grid->col());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmCashAssessment::closeEvent(QCloseEvent *event)
{
    // The frame's close drops the lines without a question.
    event->accept();
}
