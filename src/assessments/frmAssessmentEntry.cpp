/*
 * Takes charges for a patient known only by a typed name, writes them as one assessment under the
 * key CASH, and prints, reprints or revokes it. One window is kept at a time, and opening it again
 * brings it to the front. Typed text goes through AssessmentLines into the grid's cells. Saving
 * then checks, signs the user in, writes the complete lines in one transaction, clears the form
 * and prints last. The doctor and the user reach the writing code through session globals that
 * dialogs fill.
 */
#include "assessments/frmAssessmentEntry.h"
#include "assessments/AssessmentWindows.h"
#include "charges/EntryBox.h"

#include "assessments/AssessmentActions.h"
#include "assessments/AssessmentCore.h"
#include "charges/ChargeSlips.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ParameterLengths.h"
#include "platform/text/OldForms.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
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
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmAssessmentEntry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

using assessments::AssessmentLines;

namespace {

// The window deletes itself on closing, and QPointer turns null when that happens. instance()
// therefore gives null for a closed window and never a dangling pointer.
QPointer<frmAssessmentEntry> &theWindow()
{
    static QPointer<frmAssessmentEntry> w;
    return w;
}

const QString kNotification = QStringLiteral("Notification");
// This one value is the key for the hold, the drawn number, the written lines, the status list and
// the revocation. They have to agree, or a saved assessment would not be found again.
const QString kCash = QStringLiteral("CASH");
const QString kSlip = QStringLiteral("Assessment_Slip.RPT");
const QString kBlank = QStringLiteral("Can't save a blank charge! Please enter charges first.");
constexpr int kColumns = 11;
// Matches the labels lblDepartment_0 to lblDepartment_8 that setDepartments looks up by name.
constexpr int kLabels = 9;

enum Col { cDept = 1, cCode = 2, cDescription = 3, cQuantity = 4, cAmount = 6 };

} // namespace

namespace assessments {

// The list carries no names, so the values count by position and their order must stay. A time of
// 14:05:09 becomes "02:05:09 PM"; the C locale keeps that form whatever language the desktop uses.
QVariantList walkInSlipValues(const QString &number, const QDateTime &when, const QString &patientName)
{
    return {number,
            text::usDate(when.date()),
            patientName,
            kCash,
            kCash,
            QStringLiteral("ER/OPD"),
            QLocale::c().toString(when.time(), QStringLiteral("hh:mm:ss AP")),
            QString(),
            gPatientStationName};
}

// Returns the number drawn, or an empty string when no line was complete. The commit comes after
// the last line, so a call that throws on the way skips it and the lines are not committed in
// part.
QString writeWalkIn(const ui::CellTable &grid, const AssessmentLines &lines, const QString &patientName,
                    const QString &userId, const QString &doctorCode, const QString &doctorName, const QDateTime &now)
{
    db::Connection &conn = shell::connection();
    QString number;
    // Every assessment save holds what it is for, here the walk-ins' number.
    db::Transaction tx(conn, assessments::assessmentHold(kCash));
    for (int r = 1; r < grid.rows(); ++r) {
        // Lines that are not complete, such as a spare last one, are passed over. With rows 1 and
        // 3 complete, row 1 draws the number and row 3 is written under the same one.
        if (!lines.CompleteRow(r))
            continue;
        // One number per save, drawn at its first complete line.
        if (number.isEmpty())
            number = DrawAssessmentNumber(conn, Kind::WalkIn, kCash);
        // Each line gets the same time, patient name and doctor, because the procedure is called
        // once per line and there is no separate call for a header.
        conn.callProcedure(QStringLiteral("STATION..sp_NWX_AssessmentEntry"),
                           {kCash, kCash, patientName, now, grid.cell(r, cCode),
                            text::leadingNumber(grid.cell(r, cQuantity)), number,
                            text::leadingNumber(grid.cell(r, cAmount)), userId, grid.cell(r, cDept), doctorCode,
                            doctorName});
    }
    tx.commit();
    return number;
}

} // namespace assessments

frmAssessmentEntry::frmAssessmentEntry(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::frmAssessmentEntry>())
{
    ui->setupUi(this);
    // Must come before the lines object is built, which dereferences m_cells.
    holdParts(ui->mshflexEntry, ui->mshflexList);
    m_lines = std::make_unique<AssessmentLines>(*m_cells, AssessmentLines::Variant::WalkIn, this);

    charges::EntryWindowWiring wiring;
    wiring.grid = ui->mshflexEntry;
    wiring.box = ui->txtEntry;
    wiring.promptLabel = ui->lblMessage;
    wiring.boldBox = false;
    // The position is the column: 3 characters for the department and 8 for the service code.
    wiring.maxLengths = {0, 3, 8, 0, 0, 0, 0};
    wiring.numericColumns = {cQuantity};
    wiring.prompt = [](int col) -> QString {
        switch (col) {
        case 1:
            return QStringLiteral("Type the Department Code.(See Department Codes for the list)");
        case 2:
            return QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key.");
        case 4:
            return QStringLiteral("Type quantity to charge.");
        default:
            return QString();
        }
    };
    // The excluded columns are copied to the grid before the question is answered, so the grid and
    // the lines object work with the same set.
    wiring.canEditRow = [this](int row) {
        ui->mshflexEntry->excluded = m_lines->excluded;
        return m_lines->canPlaceBox(row, ui->mshflexEntry->col());
    };
    wiring.enter = [this](int row, int col) { onEnter(row, col); };
    wiring.cellLeft = [this](int row, int col) { onCellLeft(row, col); };
    // The position is the button's number: save, clear, close, refresh, delete. Moving an entry
    // would give the buttons other actions.
    m_buttonActions = {
        [this] { save(); },
        [this] {
            const int count = m_cells->rows() - 1;
            for (int r = 1; r <= count; ++r)
                m_lines->DeleteRow(r);
            ui->mshflexEntry->moveTo(m_cells->lastRow(), cDept);
            ui->txtEntry->setFocus();
        },
        [this] { ::ui::closeWindow(this); },
        [this] { Get_Charges(); },
        [this] { deleteCurrentLine(); },
    };
    wiring.buttons = int(m_buttonActions.size());
    wiring.button = [this](int i) { Command1_Click(i); };
    wiring.option = [this](int i) { cmdOption_Click(i); };
    wiring.list = ui->mshflexList;
    wiring.listClick = [this] { mshflexList_Click(); };
    wiring.listDoubleClick = [this] { mshflexList_DblClick(); };
    wiring.listUnwrapped = false;
    wireEntryWindow(*this, wiring);
    ui->cmdOption_0->setEnabled(false);
    ui->cmdOption_1->setEnabled(false);
    // Lets eventFilter see the Enter key in the name field, which is the only widget it handles
    // itself.
    ui->txtName->installEventFilter(this);
    // The name is in capitals however it comes (typed or pasted), and holds
    // no more than the procedure that keeps it with every line takes.
    ::ui::KeyFilter::install(ui->txtName, ::ui::KeyFilter::UpperCase);
    ::ui::limitText(ui->txtName, db::parameterLength(u"STATION..sp_NWX_AssessmentEntry", u"PatientName"),
                    QStringLiteral("Patient Name"));
    // Comes last because it uses the lines object and the grid prepared above. It leaves the
    // status list disabled and does not fill it; the refresh button does.
    loadForm();
}

frmAssessmentEntry::~frmAssessmentEntry() = default;

frmAssessmentEntry *frmAssessmentEntry::instance()
{
    return theWindow().data();
}

// A first call creates the window and a later one reuses it. Both hand over the captions and the
// title, so an open window follows the new setup while its typed lines stay.
frmAssessmentEntry *frmAssessmentEntry::open(mdiOrMenu &main, const mdiOrMenu::WalkInAssessment &setup)
{
    frmAssessmentEntry *w = instance();
    if (!w) {
        w = new frmAssessmentEntry;
        // Closing the window deletes it, so callers must not keep the returned pointer beyond
        // that; instance() gives the current one.
        w->setAttribute(Qt::WA_DeleteOnClose);
        theWindow() = w;
        w->setDepartments(setup.departments);
        w->setWindowTitle(setup.caption);
        // When addToArea reports false, the window is shown on its own instead.
        if (!::ui::addToArea(main.mdiArea(), w, false))
            w->show();
        return w;
    }
    w->setDepartments(setup.departments);
    w->setWindowTitle(setup.caption);
    ::ui::bringToFront(w, false);
    return w;
}

// Labels without a caption keep their text from the form, and the lines object gets what is really
// on display. With 7 captions, labels 0 to 6 change and labels 7 and 8 stay; a tenth caption would
// be ignored. All nine labels must exist in the form, since the pointers are used as found.
void frmAssessmentEntry::setDepartments(const QStringList &captions)
{
    QStringList shown;
    for (int i = 0; i < kLabels; ++i) {
        auto *label = findChild<QLabel *>(QStringLiteral("lblDepartment_%1").arg(i));
        if (i < captions.size())
            label->setText(captions[i]);
        shown << label->text();
    }
    m_lines->departments = shown;
}

// Clears the name along with the lines, so save has to copy the name before it calls this. The
// editor is hidden before the grid is laid out anew, and the line counter goes back to 1 for the
// first line.
void frmAssessmentEntry::loadForm()
{
    ::ui::guarded([this] {
        ::ui::EntryGrid *grid = ui->mshflexEntry;
        ui->txtName->clear();
        gRequestingDoctorCode.clear();
        gRequestingDoctorName.clear();
        ui->txtEntry->clear();
        m_lines->lineCounter = 1;
        grid->hideEditor();
        assessments::layOutAssessmentGrid(*grid, kColumns);
        m_lines->setSettings(charges::EntrySettings::current());
        grid->moveTo(1, 1);
        ui->mshflexList->setEnabled(false);
    });
}

// Leaving a complete line asks for the next one, so the user can go on typing without a button.
// The range test comes first because the row may be the header, or gone after a deletion, and
// CompleteRow must not be asked about it.
void frmAssessmentEntry::onCellLeft(int row, int col)
{
    if (row >= 1 && row < m_cells->rows() && m_lines->CompleteRow(row) && col < 8)
        m_lines->AddRow(row);
}

void frmAssessmentEntry::onEnter(int row, int col)
{
    // Read before the step runs, so the step sees what was typed even if the box changes
    // meanwhile.
    const QString text = ui->txtEntry->text();
    if (!charges::applyEntryStep(*ui->mshflexEntry, *ui->txtEntry, row,
                                 [&] { return m_lines->columnStep(row, col, text); }))
        return;
    // Reached only after an accepted step; otherwise the box stays on the cell that was refused.
    const auto [r, c] = m_lines->afterEnter(row, col);
    ui->mshflexEntry->moveTo(r, c);
}

void frmAssessmentEntry::deleteCurrentLine()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    const int row = grid->row();
    // The question names the line's description, so the user sees which item is about to go before
    // anything is changed.
    if (!::ui::confirmLineDelete(m_lines->QualifiedRow(row), ::ui::deleteQuestion(m_cells->cell(row, cDescription))))
        return;
    // Fewer than three rows means the header and one entry line, so the text in the box goes
    // together with that line.
    if (m_cells->rows() < 3)
        ui->txtEntry->clear();
    // When this reports true the counter drops by one and the box takes the text of the cell the
    // grid now stands on, because it still held the deleted line's text. The lines are renumbered
    // in either case.
    if (::ui::removeOrEmptyLine(*m_cells, row, kColumns)) {
        --m_lines->lineCounter;
        ui->txtEntry->setText(grid->textMatrix(grid->row(), grid->col()));
    }
    ::ui::renumberLines(*m_cells);
}

// All checks come before writeWalkIn, so a refusal draws no number and writes nothing. If the
// writing itself throws, loadForm is not reached and the typed lines are still there.
void frmAssessmentEntry::save()
{
    if (ui->txtName->text().isEmpty()) {
        ::ui::msgBox(QStringLiteral("Please enter the patient`s name."), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     kNotification);
        ui->txtName->setFocus();
        return;
    }
    // Two rows are the header and a single entry line. onCellLeft asks for a further line once one
    // is complete, so a grid with finished lines is expected to have more rows than this.
    if (m_cells->rows() == 2) {
        ::ui::msgBox(kBlank, ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
        ui->txtEntry->setFocus();
        return;
    }
    // A failed sign-in ends the save at once, without the question to try again that the clinical
    // window asks.
    if (!frmTransaction_UserValidation::ask(this))
        return;
    ::ui::guarded([this] {
        bool icLine = false;
        bool anyComplete = false;
        for (int r = 1; r < m_cells->rows(); ++r) {
            // One IC line is enough to ask for the requesting doctor, who is then written with
            // every line of the save, not just with that one.
            icLine = icLine || m_cells->cell(r, cDept).trimmed() == QLatin1String("IC");
            anyComplete = anyComplete || m_lines->CompleteRow(r);
        }
        // Nothing to write: no number is drawn and no slip printed.
        if (!anyComplete) {
            ::ui::msgBox(kBlank, ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
            return;
        }
        db::Connection &conn = shell::connection();
        if (!charges::hasSlipCounter(conn)) {
            ::ui::msgBox(QStringLiteral("No chargeslip sequence number set for NWX."), ::ui::Buttons::Ok,
                         ::ui::Icon::Information, kNotification);
            return;
        }
        // Read once from the server and used for the written lines and for the slip, so the two
        // show the same time and do not depend on the desktop's clock.
        const QDateTime now = GetServerDateTime();
        if (icLine) {
            frmRequestingDoctor doctor(this);
            ::ui::execModal(doctor);
        } else {
            // Without an IC line no dialog fills these globals, and a doctor left in them would
            // otherwise be written with the lines.
            gRequestingDoctorCode.clear();
            gRequestingDoctorName.clear();
        }
        // Copied because loadForm clears the name field before the slip is printed.
        const QString name = ui->txtName->text();
        const QString number = assessments::writeWalkIn(*m_cells, *m_lines, name, gValidatedUserId,
                                                        gRequestingDoctorCode, gRequestingDoctorName, now);
        // The form is emptied as soon as the lines are committed and before the printing. If the
        // report fails, the same lines are no longer in the grid to be saved a second time.
        loadForm();
        ui->txtEntry->setFocus();
        assessments::stageSlip(conn, number);
        OpenCrystalReport(reportTemplatePath(kSlip), assessments::walkInSlipValues(number, now, name));
        ShowCrystalReport(false, QStringLiteral("Print Assessment Slip"), false, false);
    });
}

void frmAssessmentEntry::Get_Charges()
{
    // The key is the only argument, so the list is not tied to the name typed above.
    const bool listed = assessments::loadStatusList(
        *ui->mshflexList, {QStringLiteral("STATION..sp_NWX_AssessmentStatus"), {kCash}, 12,
                           {1, 1000, 2500, 1000, 1000, 3000, 1000, 1000, 2500, 1000, 1000, 1000}});
    ui->txtMessage->setVisible(!listed);
}

void frmAssessmentEntry::mshflexList_Click()
{
    // Both buttons are offered for any row; whether it may be revoked is decided in revoke() from
    // its status.
    ui->cmdOption_0->setEnabled(true);
    ui->cmdOption_1->setEnabled(true);
}

void frmAssessmentEntry::mshflexList_DblClick()
{
    cmdOption_Click(1);
}

void frmAssessmentEntry::cmdOption_Click(int index)
{
    // The buttons can stay enabled after the list has been reloaded, so the choice of a row is
    // checked again here.
    if (!listLineChosen())
        return;
    if (index == 0)
        reprint();
    else
        revoke();
}

void frmAssessmentEntry::reprint()
{
    ::ui::FlexGrid *list = ui->mshflexList;
    const int row = list->row();
    ::ui::guarded([&] {
        // The number and the patient's name come from the chosen row, columns 6 and 2. The name
        // field above may already belong to the next entry.
        const QString number = list->textMatrix(row, 6).trimmed();
        assessments::stageSlip(shell::connection(), number);
        OpenCrystalReport(reportTemplatePath(kSlip),
                          assessments::walkInSlipValues(number, gServerNow, list->textMatrix(row, 2).trimmed()));
        ShowCrystalReport(false, QStringLiteral("Reprint Assessment Slip"), false, false);
    });
}

// The state is checked twice: from the list, to spare a useless sign-in, and by the revoking call,
// whose result decides the message. An Open result shows none.
void frmAssessmentEntry::revoke()
{
    ::ui::FlexGrid *list = ui->mshflexList;
    const int row = list->row();
    switch (assessments::stateOf(list->textMatrix(row, 11))) {
    case assessments::AssessState::Given:
        ::ui::msgBox(QStringLiteral("Can't revoke this assessment. It is already been PROCESSED BY the CASHIER."),
                     ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
        return;
    case assessments::AssessState::Revoked:
        ::ui::msgBox(QStringLiteral("Can't revoke this assessment. It is already been REVOKED."), ::ui::Buttons::Ok,
                     ::ui::Icon::Exclamation, kNotification);
        return;
    // A missing state does not stop here; the state found by the revoking call decides, and its
    // message follows below.
    case assessments::AssessState::Missing:
    case assessments::AssessState::Open:
        break;
    }
    if (!frmTransaction_UserValidation::ask(this, 1))
        return;
    // The state is read again under the walk-ins' hold: another desktop may
    // have revoked it, or the cashier processed it, since the list was read.
    assessments::AssessState found = assessments::AssessState::Open;
    // When the call fails the method leaves here, with the list and the button as they were.
    if (!::ui::guarded([&] {
            found = assessments::writeAssessmentRevocation(shell::connection(), kCash, list->textMatrix(row, 1),
                                                           gValidatedUserId, gValidationRemarks);
        }))
        return;
    if (found == assessments::AssessState::Given)
        ::ui::msgBox(QStringLiteral("Can't revoke this assessment. It is already been PROCESSED BY the CASHIER."),
                     ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
    else if (found == assessments::AssessState::Revoked)
        ::ui::msgBox(QStringLiteral("Can't revoke this assessment. It is already been REVOKED."), ::ui::Buttons::Ok,
                     ::ui::Icon::Exclamation, kNotification);
    else if (found == assessments::AssessState::Missing)
        ::ui::msgBox(assessments::missingAssessmentText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation, kNotification);
    // Reached whatever state was found. Either the assessment has been revoked or the list was out
    // of date, so the list is read again and a row has to be clicked before the button works.
    ui->cmdOption_1->setEnabled(false);
    Get_Charges();
}

// Enter moves on to the next field only when a name has been typed. The key is swallowed in both
// cases, so it never reaches the name field itself.
bool frmAssessmentEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->txtName && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Key_Return is the main key and Key_Enter the one on the number pad; Qt reports them
        // separately.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!ui->txtName->text().isEmpty())
                focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
