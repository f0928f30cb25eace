/*
 * Takes typed medicine lines for one patient and saves them together as one note. The constructor
 * fills the patient fields, shapes the grid and connects its signals; from then on each Enter
 * hands the box text to the TranscriptionEntry engine, and apply() turns its answer into a cursor
 * move or a new box text. Grid, cell adapter and engine work on the same lines, so the adapter is
 * built first and the engine must exist before a signal is handled. The dialog is accepted only
 * after saveTranscription returns without throwing.
 */
#include "supplies/frmTranscription.h"

#include "platform/db/Connection.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/CommonBoxes.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "supplies/frmTranscriptionStatus.h"
#include "ui_frmTranscription.h"

#include <QKeyEvent>

namespace supplies {

namespace {

void info(const QString &text)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
}

} // namespace

frmTranscription::frmTranscription(TranscriptionPatient patient, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmTranscription>()), m_patient(std::move(patient))
{
    ui->setupUi(this);
    ui->txtPatient->setText(m_patient.txtPatient);
    ui->txtDoctor1->setText(m_patient.txtDoctor1);
    ui->txtDoctor2->setText(m_patient.txtDoctor2);
    ui->txtId->setText(m_patient.txtId);
    ui->txtPno->setText(m_patient.txtPno);
    ui->txtDateAdmitted->setText(m_patient.txtDateAdmitted);
    ui->txtAccount->setText(m_patient.account);
    ui->txtDiagnosis->setText(m_patient.diagnosis);
    ui->txtRoom->setText(m_patient.txtRoom);
    ui->txtStatus->setText(m_patient.txtStatus);
    ui->txtSex->setText(m_patient.txtSex);
    ui->txtAge->setText(m_patient.txtAge);

    m_cells = std::make_unique<::ui::GridCells>(*ui->mshflexEntry);
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    grid->attachEditor(ui->txtEntry);
    ui->txtEntry->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 255); font: bold;"));
    grid->setCols(8);
    grid->clearGrid();
    grid->setFormatString(QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks    |"));
    // The format string describes eight columns; the widths below reach column 8, so this count
    // has to be at least nine.
    grid->setCols(kTranscriptionColumns);
    grid->setRows(2);
    grid->setTextMatrix(1, 0, QStringLiteral("1"));
    grid->setColWidthTwips(4, grid->width() * 15 / 11);
    // Column 3 is read here before it gets its own width below, so this order matters. If it
    // stands at 900 twips, column 0 gets 350, columns 1 and 3 get 850 and column 2 gets 3400.
    const int col0 = grid->colWidthTwips(3) / 3 + 50;
    grid->setColWidthTwips(0, col0);
    grid->setColWidthTwips(1, col0 + 500);
    grid->setColWidthTwips(2, (col0 + 500) * 4);
    grid->setColWidthTwips(3, col0 + 500);
    // One twip is a fifteenth of a pixel at 96 dpi, so columns 5, 7 and 8 hold their values
    // practically out of sight.
    grid->setColWidthTwips(5, 1);
    grid->setColWidthTwips(6, grid->colWidthTwips(4) * 2 + 500);
    grid->setColWidthTwips(7, 1);
    grid->setColWidthTwips(8, 1);
    grid->maxLengths = {0, 5, 35, 8, 3, 3, 30, 0};
    grid->numericColumns = {rcQuantity, rcAmount};
    m_entry = std::make_unique<TranscriptionEntry>(*m_cells, m_patient.txtId);
    grid->excluded = m_entry->excluded;
    grid->prompt = [](int col) -> QString {
        switch (col) {
        case rcCode:
            return QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>.");
        case rcDosage:
            return QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.");
        case rcQuantity:
            return QStringLiteral("Type Quantity to request then Press <Enter>.");
        case rcRemarks:
            return QStringLiteral("Type Addition Remarks and then Press <Enter>.");
        default:
            return QString();
        }
    };
    connect(grid, &::ui::EntryGrid::promptChanged, ui->lblMessage, &QLabel::setText);
    connect(grid, &::ui::EntryGrid::enterPressed, this, &frmTranscription::onEnter);
    // Leaving a cell before column 7 on a complete line asks the engine for a further line.
    connect(grid, &::ui::EntryGrid::cellLeft, this, [this](int row, int col) {
        if (col < 7 && m_entry->CompleteRow(row))
            m_entry->AddRow(row);
    });
    // The index in the object name is also the case in cmdMedOption_Click, so the form's button
    // names and that switch must change together.
    for (int i = 0; i <= 2; ++i) {
        auto *b = findChild<QPushButton *>(QStringLiteral("cmdMedOption_%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdMedOption_Click(i); });
    }
    connect(ui->cmdListTranscription, &QPushButton::clicked, this, &frmTranscription::cmdListTranscription_Click);
    ui->lblMessage->setText(QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>."));
    grid->moveTo(1, 1);
}

// Defined here because the header only forward-declares the form and GridCells, and unique_ptr
// needs the complete types to delete them.
frmTranscription::~frmTranscription() = default;

::ui::EntryGrid *frmTranscription::grid() const
{
    return ui->mshflexEntry;
}

QString frmTranscription::assessmentNumber() const
{
    return ui->txtAssessment->text();
}

// Carries out the engine's answer for the cell at row and col. A move to another cell takes
// precedence over boxText, which is used only when the cursor stays; clearBox comes first, so a
// new text is not wiped.
void frmTranscription::apply(const RequestOutcome &o, int row, int col)
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    grid->excluded = m_entry->excluded;
    if (o.clearBox)
        ui->txtEntry->clear();
    if (o.row >= 1 && o.col >= 0 && (o.row != row || o.col != col)) {
        // The row is held within the grid: with 5 rows, an answer of row 5 goes to row 4.
        grid->moveTo(std::min(o.row, grid->rows() - 1), o.col);
    } else if (o.boxText) {
        ui->txtEntry->setText(*o.boxText);
    }
}

// If the engine throws, apply() is not reached, so cursor and box stay as they were.
void frmTranscription::onEnter(int row, int col)
{
    const QString text = ui->txtEntry->text();
    ::ui::guarded([&] { apply(m_entry->enter(row, col, text), row, col); });
}

// F3 deletes at once, without the question that the Delete button asks, and is not passed on to
// QDialog.
void frmTranscription::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3) {
        DeleteRow();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmTranscription::cmdMedOption_Click(int index)
{
    switch (index) {
    case 0:
        save();
        return;
    case 1:
        done(QDialog::Rejected);
        return;
    case 2:
        deleteLine();
        return;
    default:
        return;
    }
}

void frmTranscription::deleteLine()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    const int row = grid->row();
    if (!ui::confirmLineDelete(m_entry->RowHasEntries(row), QStringLiteral("Are you sure to delete the request?")))
        return;
    // True means that a line is gone, so the counter falls and the box takes the text of the cell
    // now current; otherwise the line was only emptied and still counts.
    if (ui::removeOrEmptyLine(*m_cells, row, m_cells->cols())) {
        m_entry->setCounter(m_entry->counter() - 1);
        ui->txtEntry->setText(grid->text());
    } else {
        ui->txtEntry->clear();
    }
    ui::renumberLines(*m_cells, rcNo);
}

void frmTranscription::DeleteRow()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    const int row = grid->row();
    if (row == 1) {
        for (int c = 1; c < m_cells->cols(); ++c)
            m_cells->setCell(1, c, QString());
    } else {
        m_cells->removeRow(row);
        m_entry->setCounter(m_entry->counter() - 1);
    }
    grid->moveTo(m_cells->lastRow(), rcCode);
}

void frmTranscription::save()
{
    // A note needs a complete line; nothing is drawn or written without one.
    if (!m_entry->hasCompleteLine()) {
        info(QStringLiteral("Please enter medicines to request."));
        return;
    }
    QString number;
    try {
        TranscriptionSaveInput in;
        in.hospitalNumber = m_patient.txtPno;
        in.admissionId = m_patient.txtId;
        in.attendingDoctorCode = m_patient.attendingDoctorCode;
        in.employeeCode = gSession ? gSession->EmployeeCode() : QString();
        in.stationCode = gStationCode;
        // The room comes from the field, while the patient's other values come from m_patient.
        in.room = ui->txtRoom->text();
        in.serverNow = GetServerDateTime();
        number = saveTranscription(shell::connection(), in, *m_cells, *m_entry);
    } catch (const std::exception &e) {
        // The dialog stays open with its lines and the old number, so the user can save again.
        ui::msgBox(QStringLiteral("Error While Saving Pharmacy Requests  ") + QString::fromUtf8(e.what()), ui::Buttons::Ok,
                   ui::Icon::None, QString());
        return;
    }
    ui->txtAssessment->setText(number);
    info(QStringLiteral("Transcription successfully saved."));
    done(QDialog::Accepted);
}

void frmTranscription::cmdListTranscription_Click()
{
    frmTranscriptionStatus status(m_patient.txtId, this);
    ui::execModal(status);
}

} // namespace supplies
