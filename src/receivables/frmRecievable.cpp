/*
 * Takes a discharged patient from the search to a posted slip. The search leaves its pick in the
 * gRecv globals; LoadReceivablePatient turns them into m_ctx, which posting, printing, reprinting
 * and revoking then use. Enter in the entry box runs through onEnter, and a completed line makes
 * AddRow open the next one. Form_Load empties the globals and the grid but leaves the patient in
 * m_ctx. Get_Charges refills the list of posted charges, and the row chosen there decides what is
 * reprinted or revoked.
 */
#include "receivables/frmRecievable.h"

#include "charges/ChargeGrids.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MdiWindows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "receivables/ReceivableEntry.h"
#include "charges/EntryBox.h"
#include "receivables/ReceivablePosting.h"
#include "receivables/RecvContext.h"
#include "receivables/frmSearchRecievable.h"
#include "rules/AccountChecks.h"
#include "rules/Mailboxes.h"
#include "rules/SlipChecks.h"
#include "shell/Components.h"
#include "shell/SelectedPatient.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"
#include "shell/mdiOrMenu.h"
#include "ui_frmRecievable.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

using namespace charges;

namespace {

// A QPointer turns null by itself when the closed window is deleted, and open() then builds a new
// one.
QPointer<frmRecievable> &theWindow()
{
    static QPointer<frmRecievable> w;
    return w;
}

const QString kNotification = QStringLiteral("Notification");

// A missing component and one of another type both come out of dynamic_cast as null, so either
// ends in the same DbError before anything is dereferenced.
components::PatientSearch &patientComponent()
{
    auto *ps = dynamic_cast<components::PatientSearch *>(gPatientSearch.get());
    if (!ps)
        throw db::DbError(QStringLiteral("The patient component (Tolvane.clsPatientSearch) is not available."));
    return *ps;
}

// Trailing blanks removed.
QString rtrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

QString stamp(const QDateTime &dt)
{
    return dt.isValid() ? text::usDateTime(dt) : QString();
}

template <typename F>
void reportErrors(F &&f)
{
    ::ui::guarded([&] {
        f();
    });
}

} // namespace

// The order counts: setupUi makes the grids that holdParts takes, m_entry is built before the
// wiring gets callbacks that use it, and Form_Load follows because it needs m_entry and the grid.
frmRecievable::frmRecievable(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::frmRecievable>())
{
    ui->setupUi(this);
    holdParts(ui->mshflexEntry, ui->mshflexList);
    m_entry = std::make_unique<receivables::ReceivableEntry>(*m_cells, m_ctx, this);
    m_ctx.deptCode = gStationCode;

    EntryWindowWiring wiring;
    wiring.grid = ui->mshflexEntry;
    wiring.box = ui->txtEntry;
    wiring.promptLabel = ui->lblMessage;
    wiring.maxLengths = {0, 3, 8, 35, 0, 0, 0, 0};
    wiring.numericColumns = {colQuantity, colAmount};
    wiring.prompt = charges::chargeEntryPrompt;
    // The skip set follows the line the box stands on; the box stays on
    // columns 1 to 6.
    wiring.canEditRow = [this](int row) {
        QList<int> skip = m_entry->excludedFor(row);
        for (int c = 7; c < kChargeColumns; ++c)
            skip << c;
        ui->mshflexEntry->excluded = skip;
        return true;
    };
    wiring.enter = [this](int row, int col) { onEnter(row, col); };
    wiring.cellLeft = [this](int row, int col) { onCellLeft(row, col); };
    wiring.f3 = [this] { DeleteRow(ui->mshflexEntry->row()); };
    m_buttonActions = {
        [this] { save(); },
        [this] {
            resetEntryGrid();
            ui->txtEntry->setFocus();
        },
        [this] {
            if (confirmLeaving(QStringLiteral("Receivable Entry")))
                ::ui::closeWindow(this);
        },
        [this] { searchPatient(); },
        [this] { deleteCurrentRow(); },
        [this] { Get_Charges(); },
    };
    wiring.buttons = int(m_buttonActions.size());
    wiring.button = [this](int i) { Command1_Click(i); };
    wiring.option = [this](int i) { cmdOption_Click(i); };
    wiring.list = ui->mshflexList;
    wiring.listClick = [this] { mshflexList_Click(); };
    wiring.listDoubleClick = [this] { cmdOption_Click(1); };
    wireEntryWindow(*this, wiring);
    ui->Command1_3->setStyleSheet(QStringLiteral("font: bold 9.75pt Arial;"));
    ui->cmdOption_0->setEnabled(false);
    ui->cmdOption_1->setEnabled(false);
    ui->Command1_0->setEnabled(false);
    installEventFilter(this);
    clearHeader();
    Form_Load();
    receivables::clearRecvContext();
}

frmRecievable::~frmRecievable()
{
    // The search dies with the window (its end disables the patient items).
    delete m_search.data();
}

frmRecievable *frmRecievable::current()
{
    return theWindow().data();
}

frmRecievable *frmRecievable::open(mdiOrMenu &menu)
{
    if (frmRecievable *w = theWindow().data()) {
        ::ui::bringToFront(w, true);
        return w;
    }
    auto *w = new frmRecievable;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setMenu(&menu);
    theWindow() = w;
    if (!::ui::addToArea(menu.mdiArea(), w, true))
        w->showMaximized();
    return w;
}

// A default PatientHeader serves here only for its box names. Each is matched to the object name
// of a QLineEdit, and a name without a box is passed over, so a box renamed in the form must be
// renamed in PatientHeader too.
void frmRecievable::clearHeader()
{
    for (const auto &[name, value] : patients::PatientHeader().boxes()) {
        if (auto *box = findChild<QLineEdit *>(name))
            box->clear();
    }
}

// All steps run under one reportErrors, so an error in one skips those after it. The settings are
// loaded before they are handed to the entry logic.
void frmRecievable::Form_Load()
{
    reportErrors([this] {
        receivables::clearRecvContext();
        ui->txtEntry->clear();
        LoadSettings(true);
        m_entry->setSettings(charges::EntrySettings::current());
        resetEntryGrid();
        ui->mshflexList->setEnabled(!ui->txtMessage->isVisible() && ui->mshflexList->rows() > 1
                                    && !m_ctx.admissionId().isEmpty());
        LoadDepartmentCodes();
    });
}

void frmRecievable::resetEntryGrid()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    m_rowCounter = 1;
    grid->hideEditor();
    charges::layOutEntryGrid(*grid, QStringLiteral(" 1"));
    grid->moveTo(1, 1);
}

void frmRecievable::LoadDepartmentCodes()
{
    ui->lvwDepartments->clear();
    m_ctx.departments.clear();
    const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..sp_NWX_ChargingCodes"));
    for (int r = 0; r < rs.recordCount(); ++r) {
        auto *item = new QTreeWidgetItem(ui->lvwDepartments);
        item->setText(0, rs.at(r, 0).toString());
        item->setText(1, rs.at(r, 1).toString());
        m_ctx.departments << rs.at(r, 0).toString();
    }
}

// Fills a local header first and copies it to m_ctx and the boxes at the end, whichever branch
// ran. When nobody is found the header stays blank, so the boxes do not go on showing the previous
// patient. An out-patient visit is found by its number and the hospital number together.
void frmRecievable::LoadReceivablePatient()
{
    clearHeader();
    patients::PatientHeader h;
    components::PatientSearch &ps = patientComponent();
    const QString id = gRecvAdmissionId.trimmed();
    // Only the in-patient branch sets this again; without the reset an out-patient, or an
    // admission not found, would keep the previous patient's admission.
    m_ctx.admission.reset();
    if (!rules::isOutPatientNumber(id)) {
        m_patientType = QStringLiteral("I");
        std::shared_ptr<components::AdmissionRecord> adm = ps.FindAdmission(id);
        if (adm) {
            const auto &p = adm->Patient();
            h.txtPatient = rtrim(p.Lastname) + QStringLiteral(", ") + rtrim(p.FirstName) + QStringLiteral(" ")
                           + rtrim(p.MiddleName);
            h.txtDoctor1 = adm->AdmittingDoctor().CompleteName;
            h.txtDoctor2 = adm->AttendingDoctor1().CompleteName;
            h.txtDoctor3 = adm->AttendingDoctor2().CompleteName;
            h.txtId = adm->IDNumber();
            h.txtPno = adm->HospitalNumber();
            h.txtDateAdmitted = stamp(adm->AdmissionDate());
            h.txtDateDischarged = stamp(adm->DischargeDate());
            h.txtDob = p.BirthDate.isValid() ? p.BirthDate.toString(QStringLiteral("MM/dd/yyyy")) : QString();
            h.txtRoom = adm->Room().RoomID;
            h.txtAge = adm->Age();
            h.txtSex = p.Sex;
            h.txtStatus = p.CivilStatus.Description;
            h.txtDiagnosis = adm->History().AdmittingDiagnosis;
            gPatientStationName = adm->Room().Station.Description;
            if (const auto master = ps.FindPatient(h.txtPno))
                h.txtBloodType = master->BloodType();
            const db::Recordset diet = shell::connection().open(
                QStringLiteral("SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 "
                               "LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID "
                               "where tbpatient2.Idnum = ?"),
                {h.txtId});
            if (!diet.eof())
                h.txtAdiet = diet.text(0);
            m_ctx.admission = adm;
        }
    } else {
        m_patientType = QStringLiteral("O");
        if (const auto visit = ps.FindOutPatient(id, gRecvHospitalNumber.trimmed())) {
            if (visit->LoadPatient(gRecvHospitalNumber.trimmed())) {
                const auto &p = visit->Patient();
                h.txtPatient = rtrim(p.Lastname) + QStringLiteral(", ") + rtrim(p.FirstName)
                               + QStringLiteral(" ") + rtrim(p.MiddleName);
                h.txtSex = p.Sex;
                h.txtStatus = p.CivilStatus.Description;
                h.txtDob = p.BirthDate.isValid() ? p.BirthDate.toString(QStringLiteral("MM/dd/yyyy")) : QString();
                h.txtAge = p.Age;
                h.txtPno = p.HospitalNumber;
                h.txtRoom = QStringLiteral("ER/OPD");
                gPatientStationName = QStringLiteral("ER/OP Department");
                h.txtId = visit->IDNumber();
                h.txtDoctor1 = visit->Doctor1().CompleteName;
                h.txtDoctor3 = visit->Doctor3().CompleteName;
            }
            h.txtDoctor2 = visit->Doctor1().CompleteName;
            h.txtDateAdmitted = stamp(visit->AdmissionDate());
            h.txtDateDischarged = stamp(visit->DischargeDate());
        }
    }
    m_ctx.header = h;
    for (const auto &[name, value] : h.boxes()) {
        if (auto *box = findChild<QLineEdit *>(name))
            box->setText(value);
    }
    m_ctx.accountCompany = gRecvAccountCompany;
    m_ctx.membership.clear();
    m_ctx.admissionType.clear();
    // When the procedure returns no row, the gRecv values stay as they were before the call and go
    // into m_ctx below.
    const db::Recordset rs = shell::connection().callProcedure(
        QStringLiteral("Station..sp_Get_Patient_ADMTypeMembership"), {h.txtId.trimmed()});
    if (!rs.eof()) {
        gRecvMembership = rs.text(QStringLiteral("Membership"));
        gRecvAdmissionType = rs.text(QStringLiteral("ADMType"));
    }
    m_ctx.membership = gRecvMembership;
    m_ctx.admissionType = gRecvAdmissionType;
    // Comes last because the list is loaded by the hospital number and admission ID of m_ctx,
    // which must hold the new patient by then.
    Get_Charges();
}

void frmRecievable::PutTextBox(int col, int row)
{
    ui->mshflexEntry->putTextBox(col, row);
}

bool frmRecievable::CompleteRow(int row) const
{
    return charges::CompleteRow(*m_cells, row);
}

bool frmRecievable::QualifiedRow(int row) const
{
    return charges::QualifiedRow(*m_cells, row);
}

void frmRecievable::AddRow(int row)
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    if (grid->rows() > 2 && !charges::CompleteRow(*m_cells, grid->rows() - 1))
        return;
    if (!charges::CompleteRow(*m_cells, row))
        return;
    ++m_rowCounter;
    grid->setRows(grid->rows() + 1);
    grid->setTextMatrix(grid->rows() - 1, 0, QStringLiteral(" ") + QString::number(m_rowCounter));
}

void frmRecievable::DeleteRow(int row)
{
    // The current line: line 1 is emptied (its number too), any other
    // removed; the numbers of the others are not rewritten.
    if (charges::removeLineAtOnce(*ui->mshflexEntry, *m_cells, row, 0, kChargeColumns))
        --m_rowCounter;
}

void frmRecievable::onCellLeft(int row, int col)
{
    if (row >= 1 && row < ui->mshflexEntry->rows() && charges::CompleteRow(*m_cells, row) && col < 8)
        AddRow(row);
}

void frmRecievable::onEnter(int row, int col)
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    const QString text = ui->txtEntry->text();
    if (!charges::applyEntryStep(*grid, *ui->txtEntry, row, [&] { return m_entry->columnStep(row, col, text); },
                                 true))
        return;
    if (charges::CompleteRow(*m_cells, row) && col < 8)
        AddRow(row);
    if (col == colQuantity) {
        grid->moveTo(row < grid->rows() - 1 ? row + 1 : row, colDept);
        return;
    }
    // The step may have changed what this line allows, so the skipped columns are worked out again
    // before the next one is sought. When none follows, the box stays where it is.
    grid->excluded = m_entry->excludedFor(row);
    for (int c = 7; c < kChargeColumns; ++c)
        grid->excluded << c;
    const int next = grid->nextEditableColumn(col, +1);
    grid->moveTo(row, next > 0 ? next : col);
}

void frmRecievable::searchPatient()
{
    if (!m_search) {
        // The dialog is made once and kept for later searches. The callback holds its own QPointer
        // copy of the menu, so it does nothing once the main window is gone.
        m_search = new frmSearchRecievable(this);
        m_search->setMenuItems = [menu = m_menu](const QStringList &items, bool enabled) {
            if (!menu)
                return;
            for (const QString &name : items)
                if (QAction *a = menu->menuItem(name))
                    a->setEnabled(enabled);
        };
    }
    ::ui::execModal(*m_search);
    // Both values are empty after opening and after a posting, so a search closed then without a
    // pick loads nothing.
    if (!gRecvHospitalNumber.isEmpty() && !gRecvAdmissionId.isEmpty()) {
        reportErrors([this] { LoadReceivablePatient(); });
        ui->Command1_0->setEnabled(true);
    }
    ui->mshflexEntry->enterCell();
}

void frmRecievable::save()
{
    if (m_ctx.admissionId().trimmed().isEmpty())
        return;
    const auto posted = receivables::saveLateCharges(*m_cells, m_ctx, this);
    if (!posted)
        return;
    // Reached only after a successful posting, so refused or cancelled lines are not cleared from
    // the grid here. The patient in m_ctx survives this call, and the printing and the list below
    // still need it.
    Form_Load();
    ui->txtEntry->setFocus();
    // The posting is already written here, so a printing error is reported and the list is
    // refreshed all the same. Without a complete line there is no slip number and nothing to
    // print.
    if (!posted->slipNumber.isEmpty())
        reportErrors([&] { receivables::printLateChargeSlip(m_ctx, posted->slipNumber, posted->postedAt); });
    Get_Charges();
    reportErrors([] { ShowChargeSlipNumber(); });
}

void frmRecievable::deleteCurrentRow()
{
    ::ui::EntryGrid *grid = ui->mshflexEntry;
    const int row = grid->row();
    if (charges::deleteEntryLine(*grid, *ui->txtEntry, *m_cells, row, kChargeColumns,
                                 charges::QualifiedRow(*m_cells, row)))
        m_rowCounter = grid->rows() - 1;
}

void frmRecievable::Get_Charges()
{
    ::ui::FlexGrid *list = ui->mshflexList;
    list->setRedraw(false);
    // m_postedTimes is refilled along with the list, because cmdOption_Click looks up a row's
    // charge time in it by position.
    ui->txtMessage->setVisible(
        !charges::loadPostedCharges(*list, m_ctx.hospitalNumber(), m_ctx.admissionId(), m_postedTimes));
    charges::colourNegativeCharges(*list);
    list->setRedraw(true);
    // Reprint and Revoke wait for a click on the list.
    ui->cmdOption_0->setEnabled(false);
    ui->cmdOption_1->setEnabled(false);
}

void frmRecievable::mshflexList_Click()
{
    if (!postedLine(ui->mshflexList->row()))
        return;
    ui->cmdOption_0->setEnabled(gIsPrintChargeSlip);
    ui->cmdOption_1->setEnabled(true);
    ui->cmdOption_1->setVisible(true);
}

void frmRecievable::cmdOption_Click(int index)
{
    const int row = ui->mshflexList->row();
    const auto line = postedLine(row);
    if (!line || line->slip.trimmed().isEmpty())
        return;
    // Row 1, below the header, is entry 0. A row beyond the stored times gives an invalid
    // QDateTime instead of reading past the end.
    const QDateTime when = row - 1 < m_postedTimes.size() ? m_postedTimes[row - 1] : QDateTime();
    if (index == 1) {
        // Reprint stays off after a revocation, done or refused, until the next click on the list.
        ui->cmdOption_0->setEnabled(false);
        if (receivables::revokeLateCharge(m_ctx, *line, when, this))
            Get_Charges();
        ui->cmdOption_1->setEnabled(true);
        return;
    }
    if (!gIsPrintChargeSlip) {
        ::ui::msgBox(QStringLiteral("Sorry, printing is disabled. Please notify your IT department."), ::ui::Buttons::Ok,
                     ::ui::Icon::Information, kNotification);
        return;
    }
    reportErrors([&] { receivables::reprintLateChargeSlip(m_ctx, line->slip, when); });
}

bool frmRecievable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F3) {
            DeleteRow(ui->mshflexEntry->row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Closes without asking; the question about leaving belongs to the button action, which asks
// before it closes the window.
void frmRecievable::closeEvent(QCloseEvent *event)
{
    event->accept();
}
