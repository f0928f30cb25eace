/*
 * Runs the window where clinical charges are typed, saved as one assessment and, from the list
 * below, reprinted or revoked. Keys and clicks arrive through the wiring set up in the
 * constructor. Typed text goes to ClinicalAssessmentLines, which works on the grid's cells and
 * says where the box goes next. Saving checks the grid, signs the user in, writes, and then
 * reloads the form and the list. The doctor and the signed-in user come back through session
 * globals, so they are read only after their dialogs have closed.
 */
#include "assessments/frmAssessmentClinical.h"

#include "charges/ChartCopy.h"
#include "assessments/AssessmentActions.h"
#include "assessments/AssessmentWindows.h"
#include "charges/EntryBox.h"
#include "assessments/AssessmentCore.h"
#include "assessments/ClinicalAssessmentSlip.h"
#include "patients/PatientContext.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/OldForms.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/WindowFrame.h"
#include "rules/Mailboxes.h"
#include "rules/frmRequestingDoctor.h"
#include "shell/SelectedPatient.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmAssessmentClinical.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QTreeWidget>

using namespace assessments;

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kBlank = QStringLiteral("Can't save a blank assessment. Please enter charges first.");

} // namespace

frmAssessmentClinical::frmAssessmentClinical(const patients::ChartLaunch &launch, const ChartPatientContext &patient,
                                             QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmAssessmentClinical>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    // Must come before the lines object is built, which dereferences m_cells, a member inherited
    // from EntryWindowParts.
    holdParts(ui->mshflexEntry, ui->mshflexList);
    m_listCells = std::make_unique<::ui::GridCells>(*ui->mshflexList);
    m_lines = std::make_unique<ClinicalAssessmentLines>(*m_cells, m_ctx, this);

    m_ctx = charges::contextFromChart(launch, patient);
    charges::showChartHeader(*this, launch);
    charges::showDepartments(*ui->lvwDepartments, launch.departments);

    charges::EntryWindowWiring wiring;
    wiring.grid = ui->mshflexEntry;
    wiring.box = ui->txtEntry;
    wiring.promptLabel = ui->lblMessage;
    // The position is the column: 3 characters for the department, 8 for the item code and 35 for
    // the description.
    wiring.maxLengths = {0, 3, 8, 35, 0, 0, 0, 0};
    wiring.numericColumns = {acQuantity};
    wiring.prompt = assessmentEntryPrompt;
    // Answering also sets the grid's excluded columns, because the columns to skip differ from
    // line to line. They are set before the current column is judged.
    wiring.canEditRow = [this](int row) {
        ui->mshflexEntry->excluded = m_lines->skippedFor(row);
        // A line without a department takes nothing beyond it, one without
        // a description nothing beyond the description.
        const int col = ui->mshflexEntry->col();
        if ((m_cells->cell(row, acDept).isEmpty() && col > acDept)
            || (m_cells->cell(row, acDescription).isEmpty() && col > acDescription))
            return false;
        return true;
    };
    wiring.enter = [this](int row, int col) { onEnter(row, col); };
    wiring.f3 = [this] { deleteCurrentLineByKey(); };
    // The position in this list is the button's number, so inserting or moving an entry would give
    // the buttons other actions.
    m_buttonActions = {
        [this] { save(); },
        [this] {
            m_lines->ignoreAll();
            ui->mshflexEntry->moveTo(1, acDept);
        },
        [this] {
            // Calls done() directly, because reject() is overridden to do nothing and would leave
            // the window open.
            if (charges::confirmLeaving(QStringLiteral("Clinical Assessment")))
                done(QDialog::Accepted);
        },
        [this] { Get_Charges(); },
        [this] { deleteLine(); },
    };
    wiring.buttons = int(m_buttonActions.size());
    wiring.button = [this](int i) { Command1_Click(i); };
    wiring.option = [this](int i) { cmdOption_Click(i); };
    wiring.list = ui->mshflexList;
    wiring.listClick = [this] { mshflexList_Click(); };
    // A double click on a row is the same as the revoke button and passes the same checks in
    // cmdOption_Click.
    wiring.listDoubleClick = [this] { cmdOption_Click(1); };
    charges::wireEntryWindow(*this, wiring);
    // The window sees every key first: an apostrophe is dropped anywhere,
    // F3 deletes the current line from any field.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // The order matters: loadForm loads the settings and disables the list and its buttons, and
    // Get_Charges then fills the list with the column widths that follow from those settings.
    loadForm();
    Get_Charges();
}

frmAssessmentClinical::~frmAssessmentClinical() = default;

void frmAssessmentClinical::open(QWidget *chartWindow, const patients::ChartLaunch &launch,
                                 const ChartPatientContext &patient)
{
    // Lives on the stack, since execModal comes back only once the window is closed. The chart is
    // its parent but never has to delete it.
    frmAssessmentClinical w(launch, patient, chartWindow);
    // Its fixed border offers no maximising, and a window manager maximises
    // only a window that offers it: left to the window manager, the window
    // would stay at its designed size and run past the screen's lower edge.
    // It takes the work area of the chart's screen itself, its frame (as the
    // main window's, which the window manager has drawn already) included.
    const QWidget *main = chartWindow ? chartWindow->window() : nullptr;
    // Without a chart window the primary screen is used and the frame counts as zero. A work area
    // of 1920 by 1040 with a frame of 30 at the top and 4 on the other sides gives a size of 1912
    // by 1006.
    if (QScreen *screen = main ? main->screen() : QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        const QMargins frame = main && main->windowHandle() ? main->windowHandle()->frameMargins() : QMargins();
        w.resize(work.size().shrunkBy(frame));
        w.move(work.topLeft());
    }
    w.setWindowState(Qt::WindowMaximized);
    ::ui::execModal(w);
}

// Puts the window back to one empty line, for the constructor and after a save. The doctor globals
// are emptied too, so that the next assessment does not find the former doctor in them.
void frmAssessmentClinical::loadForm()
{
    gRequestingDoctorCode.clear();
    gRequestingDoctorName.clear();
    ui->txtEntry->clear();
    m_lines->lineCounter = 1;
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    grid->hideEditor();
    grid->clearGrid();
    // Row 0 is the header and row 1 the first entry line, so a count of two means a single line to
    // type in. The checks in deleteLine build on this.
    grid->setRows(2);
    grid->setCols(kClinicalColumns);
    for (int c = 0; c < kClinicalColumns; ++c)
        grid->setTextMatrix(1, c, QString());
    grid->setFormatString(
        QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount "));
    grid->setTextMatrix(1, 0, QStringLiteral(" 1"));
    grid->setColWidthTwips(4, 1000);
    // The widths follow from the one the format string gave column 3, so that is read before it is
    // overwritten below. At 2400 twips column 0 gets 2400 / 3 + 50 = 850, and columns 1 and 2 get
    // 2 * 850 - 300 = 1400 each.
    const int col0 = grid->colWidthTwips(3) / 3 + 50;
    grid->setColWidthTwips(0, col0);
    grid->setColWidthTwips(1, 2 * col0 - 300);
    grid->setColWidthTwips(2, 2 * col0 - 300);
    grid->setColWidthTwips(3, 4 * grid->colWidthTwips(4));
    // A failure to load is shown but does not end the method; the form is laid out with the
    // settings as they stand.
    try {
        LoadSettings(true);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    m_lines->setSettings(charges::EntrySettings::current());
    // Has to follow LoadSettings. A width of 0 only hides the unit price and the amount; the cells
    // still hold them for pricing and saving.
    grid->setColWidthTwips(5, gIsShowAmount ? 1000 : 0);
    grid->setColWidthTwips(6, gIsShowAmount ? 1000 : 0);
    for (int c = 7; c <= 10; ++c)
        grid->setColWidthTwips(c, 1);
    for (int c = 11; c < kClinicalColumns; ++c)
        grid->setColWidthTwips(c, 0);
    grid->moveTo(1, acDept);
    // While the list is disabled mshflexList_Click does nothing, so a click cannot bring the two
    // buttons back before the list is enabled again.
    ui->mshflexList->setEnabled(false);
    ui->cmdOption_0->setEnabled(false);
    ui->cmdOption_1->setEnabled(false);
}

void frmAssessmentClinical::PutTextBox(int col, int row)
{
    ui->mshflexEntry->putTextBox(col, row);
}

// Runs on each activation of the window as well as on refresh, after a save and after an attempt
// to revoke. It therefore touches only the list and its message, never the lines being typed.
void frmAssessmentClinical::Get_Charges()
{
    ::ui::FlexGrid *list = ui->mshflexList;
    // The same flag hides the amounts in the entry grid, so both grids show or hide them together.
    const int amounts = gIsShowAmount ? 3000 : 0;
    const bool listed = loadStatusList(
        *list, {QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"), {m_ctx.admissionId(), QStringLiteral("WX")},
                13, {1, 1000, 2500, 1000, 1000, amounts, 1000, 1000, 2500, 1000, 1000, 1000, 0}, true,
                // The department's name gives way to the numbers that tell
                // the lines apart.
                QStringLiteral("Department")});
    ui->txtMessage->setVisible(!listed);
    if (listed)
        ui->cmdOption_1->show();
    // The list is asked for 13 columns, 0 to 12. Anything that comes after them is hidden, though
    // its text can still be read.
    for (int c = 13; c < list->cols(); ++c)
        list->setColWidthTwips(c, 0);
}

void frmAssessmentClinical::mshflexList_Click()
{
    if (!ui->mshflexList->isEnabled())
        return;
    // Reprinting also needs slip printing switched on, since reprintClinicalAssessment shows
    // nothing without it. Whether a row may be revoked is decided later, from its status.
    ui->cmdOption_0->setEnabled(gIsPrintChargeSlip);
    ui->cmdOption_1->setEnabled(true);
}

void frmAssessmentClinical::cmdOption_Click(int index)
{
    ::ui::FlexGrid *list = ui->mshflexList;
    const int row = list->row();
    if (!listLineChosen())
        return;
    // A reprint changes no status, so it leaves without reloading the list. Any other index counts
    // as a revocation.
    if (index == 0) {
        reprintClinicalAssessment(m_ctx, list->textMatrix(row, 6), list->textMatrix(row, 9),
                                  list->textMatrix(row, 11), clinicalReprintRemarks(*m_listCells, row), this);
        return;
    }
    const bool revoked = revokeClinicalAssessment(m_ctx.admissionId(), list->textMatrix(row, 1),
                                                  list->textMatrix(row, 5), list->textMatrix(row, 11), this);
    if (revoked)
        ui->cmdOption_1->setEnabled(false);
    // Reloads after a refusal or a cancelled question too, since the listed status may have been
    // out of date.
    Get_Charges();
}

void frmAssessmentClinical::onEnter(int row, int col)
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    // Taken before applyEntryStep gets hold of the box, so the step works on exactly what was
    // typed.
    const QString text = ui->txtEntry->text();
    if (!charges::applyEntryStep(*grid, *ui->txtEntry, row, [&] { return m_lines->columnStep(row, col, text); }))
        return;
    // Asked only after an accepted step, because the next cell depends on what the step has just
    // put into the line. A step that is not accepted leaves the box where it is.
    const auto [nextRow, nextCol] = m_lines->afterEnter(row, col);
    grid->moveTo(nextRow, nextCol);
}

// Asks no question, unlike deleteLine. The box then goes to the department of the last line: with
// 4 rows left, that is row 3.
void frmAssessmentClinical::deleteCurrentLineByKey()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    m_lines->removeLine(grid->row());
    grid->moveTo(grid->rows() - 1, acDept);
}

void frmAssessmentClinical::deleteLine()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    const int row = grid->row();
    if (!::ui::confirmLineDelete(m_lines->QualifiedRow(row), ::ui::deleteQuestion(m_cells->cell(row, acDescription))))
        return;
    // With two rows there is only one entry line, so the text still standing in the box is cleared
    // along with it.
    if (grid->rows() <= 2)
        ui->txtEntry->clear();
    m_lines->deleteLine(row);
    grid->hideEditor();
}

// The blank and quantity checks come before the doctor and the sign-in, so nobody signs in for
// lines that cannot be saved. Every early return keeps the typed lines in the grid.
void frmAssessmentClinical::save()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    const int lastRow = grid->rows() - 1;
    // Catches only the untouched form, a single line without a department. Several lines without
    // any item pass here and are caught after the loop.
    if (m_cells->cell(1, acDept).trimmed().isEmpty() && lastRow == 1) {
        ::ui::msgBox(kBlank, ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
        grid->setFocus();
        return;
    }
    QString descriptions;
    // One pass does two jobs. It stops at the first described line without a quantity, and it
    // gathers the descriptions so that an empty total means no line holds an item. A line without
    // a description, such as a spare last one, is passed over.
    for (int r = 1; r <= lastRow; ++r) {
        const QString description = m_cells->cell(r, acDescription);
        if (!description.isEmpty() && m_cells->cell(r, acQuantity).isEmpty()) {
            ::ui::msgBox(QStringLiteral("Please enter quantity to request for ") + description + QStringLiteral("."),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
            grid->hideEditor();
            return;
        }
        descriptions += description.trimmed();
    }
    if (descriptions.isEmpty()) {
        ::ui::msgBox(kBlank, ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
        grid->setFocus();
        return;
    }
    // Both stay empty when no doctor is required, so the header never takes a name from the
    // globals in that case.
    QString doctorCode;
    QString doctorName;
    if (gParameters.ClinAssessRequireDx()) {
        frmRequestingDoctor doctor(this);
        ::ui::execModal(doctor);
        doctorCode = gRequestingDoctorCode;
        doctorName = gRequestingDoctorName;
    }
    // After a failed sign-in, Yes asks again and any other answer gives up the save. The validated
    // user id in the header below is read only once the sign-in has succeeded.
    while (!frmTransaction_UserValidation::ask(this)) {
        if (::ui::msgBox(QStringLiteral("You have entered invalid user informtion. Entered charges were not saved. ")
                             + QStringLiteral("\r\n") + QStringLiteral("Are you sure you want to save these charges?"),
                         ::ui::Buttons::YesNo, ::ui::Icon::Information, kConfirmation)
            != ::ui::Answer::Yes)
            return;
    }
    const AssessmentHeader header{m_ctx.hospitalNumber(), m_ctx.admissionId(), m_ctx.header.txtPatient,
                                  gValidatedUserId,       doctorCode,          doctorName};
    const auto saved = saveAssessment(*m_cells, Kind::Clinical, header, m_ctx, kBlank, clinicalSlipRemarks(*m_cells),
                                      true);
    // Without a saved result the form is not reset, so the lines are still there for another try.
    if (!saved)
        return;
    loadForm();
    ui->txtEntry->setFocus();
    Get_Charges();
}

void frmAssessmentClinical::reject()
{
    // No close box and no Esc: the window is left through Exit.
}

bool frmAssessmentClinical::event(QEvent *e)
{
    // The list may have changed while another window was in front. The reload is guarded because
    // Qt does not support exceptions leaving an event handler.
    if (e->type() == QEvent::WindowActivate)
        ::ui::guarded([this] { Get_Charges(); });
    return QDialog::event(e);
}

bool frmAssessmentClinical::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->text() == QLatin1String("'"))
            return true;
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && watched == ui->txtEntry) {
            // The arrows move only onto a line that takes the box in this
            // column: one with a department beyond column 1, a description
            // beyond column 3, a doctor's line in column 5.
            const ::ui::EntryGrid *grid = ui->mshflexEntry;
            // Up from row 1 gives row 0, the header, and Down from the last line gives rows();
            // both are swallowed. In column 4 a target line without a description is refused as
            // well.
            const int target = grid->row() + (key->key() == Qt::Key_Up ? -1 : 1);
            const int col = grid->col();
            if (target < 1 || target >= grid->rows()
                || (col == acUnitPrice && m_cells->cell(target, acDept) != QLatin1String("MD"))
                || (m_cells->cell(target, acDept).isEmpty() && col > acDept)
                || (m_cells->cell(target, acDescription).isEmpty() && col > acDescription))
                return true;
        }
        // F3 in the box or the grid is left to wiring.f3, which calls the same method, so this
        // branch serves the other fields only.
        if (key->key() == Qt::Key_F3 && watched != ui->txtEntry && watched != ui->mshflexEntry) {
            deleteCurrentLineByKey();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
