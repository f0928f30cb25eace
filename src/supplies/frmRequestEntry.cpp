/*
 * Runs the request entry window for both pharmacy and central supply, with RequestPolicy choosing
 * texts, columns and some of the error handling. Text typed in the grid's editor goes through
 * onEnter to the RequestEntry engine, and apply() carries the engine's outcome back to the grid
 * and the box. Engine and save both read the lines through the same GridCells object. Saving runs
 * the gates, checks the lines, asks for the doctor and the user, and then hands everything to
 * saveRequests; a form is printed only after that succeeds. The doctor, the signed-in user and the
 * cash-basis bypass arrive through session globals.
 */
#include "supplies/frmRequestEntry.h"

#include "patients/PatientContext.h"
#include "platform/db/Connection.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/WindowFrame.h"
#include "rules/AccountChecks.h"
#include "rules/Mailboxes.h"
#include "rules/SaveGates.h"
#include "rules/frmRequestingDoctor.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"
#include "shell/frmTransaction_UserValidation.h"
#include "supplies/RequestSave.h"
#include "ui_frmRequestEntry.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace supplies {

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kCrLf = QStringLiteral("\r\n");

void info(const QString &text)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Information, kNotification);
}

} // namespace

frmRequestEntry::frmRequestEntry(RequestPolicy policy, RequestPatient patient, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmRequestEntry>()), m_policy(std::move(policy)),
      m_patient(std::move(patient))
{
    ui->setupUi(this);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    // One class serves both windows, so the object name is what tells them apart.
    setObjectName(m_policy.pharmacy ? QStringLiteral("frmPHEntry") : QStringLiteral("frmCSREntry"));
    // A fixed single border: the window manager offers no sizing either.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The information picture beside the note on what the save does.
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    // The engine built in load() keeps working on these cells. Members are destroyed in reverse
    // order of declaration, so the engine goes before the cells; keep that order in the header.
    m_cells = std::make_unique<::ui::GridCells>(*ui->mshflexEntry);
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    grid->attachEditor(ui->txtEntry);
    ui->txtEntry->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 255); font: bold 9pt Arial;"));
    const bool ph = m_policy.pharmacy;
    grid->prompt = [ph, this](int col) -> QString {
        switch (col) {
        case rcCode:
            return ph ? QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>.")
                      : QStringLiteral("Type Item Code or first four letters of Item Name then Press <Enter>.");
        case rcDosage:
            return QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.");
        case rcQuantity:
            return QStringLiteral("Type Quantity to request then Press <Enter>.");
        case rcRemarks:
            return ph ? QStringLiteral("Type additional remarks and then press <Enter>.")
                      : QStringLiteral("Type Addition Remarks and then Press <Enter>.");
        default:
            // The STAT column comes from the policy at run time and cannot be a case label, hence
            // the test under default.
            if (col == m_policy.statCol)
                return ph ? QStringLiteral("Type Y if the medicine is STAT and N if it is Routine and then press <Enter>.")
                          : QStringLiteral("Type [Y]-YES if the medicine is STAT and [N]-NO if it is Routine and then Press <Enter>.");
            return QString();
        }
    };
    // Only the code can be typed on a line without an item.
    grid->canEditRow = [this](int row) {
        // Only the row is passed in, so the column is taken from the grid's current position. An
        // empty description marks a line without an item.
        return !(m_cells->cell(row, rcDescription).isEmpty() && ui->mshflexEntry->col() > rcCode);
    };
    connect(grid, &::ui::EntryGrid::promptChanged, ui->lblMessage, &QLabel::setText);
    connect(grid, &::ui::EntryGrid::enterPressed, this, &frmRequestEntry::onEnter);
    connect(grid, &::ui::EntryGrid::cellLeft, this, &frmRequestEntry::onCellLeft);
    // F3 in the grid takes the same path as the Delete button.
    connect(grid, &::ui::EntryGrid::functionKey, this, [this](int key) {
        if (key == Qt::Key_F3)
            cmdMedOption_Click(2);
    });
    // The number in the object name is the index cmdMedOption_Click switches on: 0 saves, 1
    // closes, 2 deletes.
    for (int i = 0; i <= 2; ++i) {
        auto *b = findChild<QPushButton *>(QStringLiteral("cmdMedOption_%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdMedOption_Click(i); });
    }
    // Comes last because it needs the cells and the attached editor, and because it creates
    // m_entry, which the Enter and cell-left handlers use without a null test.
    load();
}

frmRequestEntry::~frmRequestEntry() = default;

::ui::EntryGrid *frmRequestEntry::grid() const
{
    return ui->mshflexEntry;
}

void frmRequestEntry::load()
{
    const bool ph = m_policy.pharmacy;
    setWindowTitle(ph ? QStringLiteral("Pharmacy Request Entry") : QStringLiteral("Central Supply Request Entry"));
    ui->Label1->setText(
        QStringLiteral("Upon hitting the SAVE button, all entered requests will be shown in the list of pending requests "
                       "(Nursing Activity) and ")
        + (ph ? QStringLiteral("Pharmacy") : QStringLiteral("Central Supplies"))
        + QStringLiteral(" department will be notified. Once processed, requests will be transferred to list of processed "
                         "requests."));
    // The caption tells the nurse whether saving also prints, and follows the flag that save()
    // tests at its end.
    ui->cmdMedOption_0->setText(gPrintPHCSRequest ? QStringLiteral("Save/&Print") : QStringLiteral("&Save"));
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    grid->setRows(2);
    grid->setFormatString(ph ? QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks    |")
                             : QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks "));
    // The column count is set after the format string, so the policy's number is the one that
    // stands.
    grid->setCols(m_policy.cols);
    // The item's name gives way to the quantity, amount and STAT columns.
    grid->setFreeTextColumn(2);
    grid->setRows(2);
    // Row 0 holds the headings, so two rows mean one empty line, and that line carries number 1.
    grid->setTextMatrix(1, 0, QStringLiteral("1"));
    grid->setColWidthTwips(0, 400);
    grid->setColWidthTwips(1, 1400);
    grid->setColWidthTwips(2, 4900);
    // A width of zero hides the dosage for supplies, while the column keeps its place so that the
    // column constants fit both windows.
    grid->setColWidthTwips(3, ph ? 800 : 0);
    grid->setColWidthTwips(4, 1000);
    LoadSettings();
    // The amount shows only when both switches agree: the parameter does not hide it and the
    // setting shows it.
    grid->setColWidthTwips(5, !gParameters.HideCSPHRequestAmt() && gIsShowAmount ? 800 : 0);
    grid->setColWidthTwips(6, 2200);
    // Columns from 7 on only carry data and start hidden. The STAT width has to be set after this
    // loop, which would otherwise hide that column if it lies in the range.
    for (int c = 7; c < m_policy.cols; ++c)
        grid->setColWidthTwips(c, 0);
    grid->setTextMatrix(0, m_policy.statCol, QStringLiteral("STAT"));
    grid->setColWidthTwips(m_policy.statCol, 600);
    // The list is indexed by column, so the policy must have at least 7 columns and a statCol
    // below cols; otherwise the assignments run past its end.
    QList<int> lengths(m_policy.cols, 0);
    lengths[1] = 8;
    lengths[2] = 35;
    lengths[3] = 8;
    lengths[4] = 3;
    lengths[5] = 3;
    lengths[6] = 30;
    lengths[m_policy.statCol] = ph ? 1 : 0;
    grid->maxLengths = lengths;
    grid->numericColumns = {rcQuantity, rcAmount};
    // End goes no further than Remarks' neighbour: STAT is reached by Enter.
    grid->endBound = m_policy.cols - 3;
    // The admission is handed over as a callback, so the engine reads it from m_patient when it
    // needs it. The callback captures this window, which must therefore outlive the engine.
    m_entry = std::make_unique<RequestEntry>(*m_cells, m_policy, [this] { return m_patient.txtId; }, this);
    grid->excluded = m_entry->excluded;
    ui->lblMessage->setText(ph ? QStringLiteral("Type Item Code or first four(4) letters of Item Name then press <Enter>.")
                               : QStringLiteral("Type Item Code or first four letters of Item Name then Press <Enter>."));
    // The first cell is entered only now that the rows, the column rules and the engine are in
    // place.
    grid->moveTo(1, 1);
}

// Takes the column first and the row second, the reverse of onEnter and apply. A column excepted
// by the engine, or a cell past the code on a line without an item, gets no box.
void frmRequestEntry::PutTextBox(int col, int row)
{
    if (m_entry->ExcemptCol(col))
        return;
    if (m_cells->cell(row, rcDescription).isEmpty() && col > rcCode)
        return;
    ui->mshflexEntry->putTextBox(col, row);
}

void frmRequestEntry::apply(const RequestOutcome &o, int row, int col)
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    // Copied again after each Enter, so the grid follows whatever the engine now excludes.
    grid->excluded = m_entry->excluded;
    if (o.clearBox)
        ui->txtEntry->clear();
    // A row below 1 or a negative column means stay put. Staying on the same cell still counts as
    // a move when the box was cleared, so the cell is entered afresh.
    if (o.row >= 1 && o.col >= 0 && (o.row != row || o.col != col || o.clearBox)) {
        // The target is capped at the last line: with 3 rows, a request for row 3 lands on row 2.
        grid->moveTo(std::min(o.row, grid->rows() - 1), o.col);
    } else if (o.boxText) {
        // The engine's text reaches the box only when the cell does not change.
        ui->txtEntry->setText(*o.boxText);
    }
}

void frmRequestEntry::onEnter(int row, int col)
{
    const QString text = ui->txtEntry->text();
    if (m_policy.pharmacy) {
        // The lines typed so far stay; the nurse can go on or save.
        ::ui::guarded([&] { apply(m_entry->enter(row, col, text), row, col); });
        return;
    }
    try {
        apply(m_entry->enter(row, col, text), row, col);
    } catch (const std::exception &e) {
        ui::msgBox(QStringLiteral("Error While Selecting Supply.  ") + QString::fromUtf8(e.what()), ui::Buttons::Ok,
                   ui::Icon::Information, kNotification);
        // Supplies differ from pharmacy here: an error closes the window as rejected, and the
        // typed lines go with it.
        done(QDialog::Rejected);
    }
}

void frmRequestEntry::onCellLeft(int row, int col)
{
    // Leaving one of the columns 0 to 6 on a complete line asks the engine for a next line; an
    // incomplete line, or a column from 7 on, does not.
    if (col < 7 && m_entry->CompleteRow(row))
        m_entry->AddRow(row);
}

void frmRequestEntry::keyPressEvent(QKeyEvent *event)
{
    // Catches F3 for keys that reach the dialog itself, so deleting does not depend on the grid
    // having the focus.
    if (event->key() == Qt::Key_F3) {
        cmdMedOption_Click(2);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmRequestEntry::reject()
{
    // No control box: the window closes through its buttons only.
}

void frmRequestEntry::cmdMedOption_Click(int index)
{
    switch (index) {
    case 0:
        if (save()) {
            // Set before done(), so whoever reacts to the closing dialog already finds saved()
            // true.
            m_saved = true;
            done(QDialog::Accepted);
        }
        return;
    case 1:
        // Only the first line is looked at: an item there means there is something to lose, and an
        // empty one closes without a question.
        if (!m_cells->cell(1, rcDescription).isEmpty()
            && ui::msgBox(QStringLiteral("You will lose entered requests. Do you want to close the window?"),
                          ui::Buttons::YesNo, ui::Icon::Exclamation, QStringLiteral("Confirmation"))
                   != ui::Answer::Yes)
            return;
        done(QDialog::Rejected);
        return;
    case 2:
        deleteLine();
        return;
    default:
        return;
    }
}

void frmRequestEntry::deleteLine()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    const int row = grid->row();
    if (!ui::confirmLineDelete(m_entry->RowHasEntry(row), ui::deleteQuestion(m_cells->cell(row, rcDescription))))
        return;
    // With the heading and one line left, the line is emptied rather than removed, so text still
    // in the box has to go too.
    if (grid->rows() == 2)
        ui->txtEntry->clear();
    ui::removeOrEmptyLine(*m_cells, row, m_cells->cols());
    grid->hideEditor();
    m_entry->renumber();
}

// Returns true only after saveRequests has come back without an exception. Each earlier stop
// returns false and leaves the window open with its lines, so the nurse can correct them and save
// again.
bool frmRequestEntry::save()
{
    const bool ph = m_policy.pharmacy;
    const QString admission = m_patient.txtId;
    // A hint before the doctor and sign-in boxes: the save asks the same
    // list again under its hold.
    const rules::SaveGates gates = requestGatesNow();
    const rules::GateSubject subject{admission, m_patient.txtPatient, m_policy.revenue};
    if (!rules::passes(shell::connection(), gates, subject))
        return false;
    // Every line meets its rows again (a medicine issued since it was typed,
    // the item processed meanwhile). The nurse's answer to a repeat question
    // goes on the line, where the save reads it: a Yes stands for this save.
    for (int r = 1; r <= m_cells->lastRow(); ++r) {
        // Unfinished lines are passed over here; the loop further down names a missing dosage or
        // quantity.
        if (!m_entry->CompleteRow(r))
            continue;
        rules::GateLine line = requestLine(m_policy, *m_cells, r);
        if (!rules::linePasses(shell::connection(), gates, subject, line))
            return false;
        // The gate line is a local copy, so without this write the answer would be lost before
        // saveRequests reads the cells.
        m_cells->setRowNote(r, line.repeatSeen);
    }
    if (m_cells->cell(1, rcDescription).isEmpty()) {
        info(ph ? QStringLiteral("Please enter medicines to request.") : QStringLiteral("Please enter supplies to request."));
        return false;
    }
    for (int r = 1; r <= m_cells->lastRow(); ++r) {
        const QString description = m_cells->cell(r, rcDescription);
        // Dosage is asked of pharmacy only, since supplies have that column hidden. It is tested
        // before the quantity, so a line lacking both is reported for its dosage first.
        if (ph && !description.trimmed().isEmpty() && m_cells->cell(r, rcDosage).trimmed().isEmpty()) {
            info(QStringLiteral("Please provide dosage for ") + description + QStringLiteral("."));
            return false;
        }
        if (!description.isEmpty() && m_cells->cell(r, rcQuantity).isEmpty()) {
            info(QStringLiteral("Please enter quantity to request for ") + description + QStringLiteral("."));
            ui->mshflexEntry->hideEditor();
            return false;
        }
    }
    // A bypass note belongs only to a window opened past the cash-basis
    // condition, with the supervisor who allowed it.
    const bool bypass = gIsStatCashBypass;
    // Copied before the doctor and sign-in boxes open, so nothing they do to these globals can
    // change the bypass note.
    const QString supervisor = bypass ? gSupervisorId : QString();
    const QString remarks = bypass ? gValidationRemarks : QString();

    // The choice comes back through gRequestingDoctorCode and gRequestingDoctorName, which are
    // read below when the save input is filled.
    frmRequestingDoctor doctor(this);
    ::ui::execModal(doctor);
    // Asks for the sign-in until there is a user id. A Yes to the question tries again, and a No
    // gives up the save but keeps the lines.
    for (;;) {
        frmTransaction_UserValidation::ask(this);
        if (!gValidatedUserId.isEmpty())
            break;
        const QString question =
            ph ? QStringLiteral("Entered request(s) will not be saved! ") + kCrLf
                     + QStringLiteral("Do you want to save and send the request(s)?")
               : QStringLiteral("You entered invalid user information. Entered request(s) will not be saved! ") + kCrLf
                     + QStringLiteral("Do you want to save the request(s)?");
        if (ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Confirmation"))
            != ui::Answer::Yes)
            return false;
    }
    try {
        RequestSaveInput in;
        in.hospitalNumber = m_patient.txtPno;
        in.admissionId = admission;
        in.patientName = m_patient.txtPatient;
        in.patientType = m_patient.patientType;
        in.doctorCode = gRequestingDoctorCode;
        in.doctorName = gRequestingDoctorName;
        in.userId = gValidatedUserId;
        in.stationCode = gStationCode;
        // The time comes from the server, so a wrong workstation clock does not reach the request.
        in.serverNow = GetServerDateTime();
        in.bypassSupervisor = supervisor;
        in.bypassRemarks = remarks;
        in.noRequestingAfterFinalNotice = gNoRequestingAfterFinalNotice;
        in.unusedMedClearance = gValidateUnusedMedClearance;
        // The save gets the engine's own CompleteRow test, so it judges a line complete by the
        // same rule as the checks above.
        saveRequests(shell::connection(), m_policy, in, *m_cells, [this](int r) { return m_entry->CompleteRow(r); });
    } catch (const rules::SaveRefused &refused) {
        rules::tell(refused.refusal());
        return false;
    } catch (const std::exception &e) {
        if (ph)
            ui::msgBox(QStringLiteral("Error While Saving Pharmacy Requests  ") + QString::fromUtf8(e.what()),
                       ui::Buttons::Ok, ui::Icon::None, QString());
        else
            ui::msgBox(QStringLiteral("Error while saving requested supplies.  ") + QString::fromUtf8(e.what()),
                       ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Warning"));
        return false;
    }
    // Printing waits until the requests are stored and handles its own errors, so trouble with the
    // form does not turn a finished save into a failed one.
    if (gPrintPHCSRequest)
        PrintRequestForm();
    return true;
}

void frmRequestEntry::PrintRequestForm()
{
    // One lambda holds the printing so that each revenue can wrap it in its own error handling.
    // The user name and id come from the sign-in globals, so a call outside save() prints whoever
    // was validated last.
    const auto print = [this] {
        OpenCrystalReport(reportTemplatePath(QStringLiteral("PHCSRequest.RPT")),
                          requestFormParameters(QStringLiteral("ORIGINAL COPY"), m_patient.txtPatient, m_patient.txtPno,
                                                m_patient.txtAge, m_patient.txtSex, m_patient.txtPxAccount,
                                                m_patient.txtRoom, gValidatedUserName, m_policy.revenue,
                                                m_patient.txtId, gValidatedUserId, false, QString()));
        ShowCrystalReport(false,
                          m_policy.pharmacy ? QStringLiteral("PHARMACY REQUEST FORM") : QStringLiteral("CSSR REQUEST FORM"),
                          false, true);
    };
    if (m_policy.pharmacy) {
        ::ui::guarded(print);
        return;
    }
    try {
        print();
    } catch (const std::exception &e) {
        ui::msgBox(QString::fromUtf8(e.what()) + kCrLf + kCrLf + QStringLiteral("Please notify your IT Department."),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Warning"));
    }
}

} // namespace supplies
