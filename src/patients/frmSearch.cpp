/*
 * Searches patients by name, hospital number or admission number and shows them in a coloured grid
 * from which a chart is opened. Moving through the rows goes through currentRow(), which updates
 * the row globals, the record count and the cash-basis note. Clicking a row goes on to
 * choosePatient(), which looks the patient up, fills gSelectedPatient and enables the menus that
 * depend on it. A double click or Enter opens the chart through openChart(), after any pending
 * room transfer is dealt with. The three links open it at a given page and then repeat the search,
 * keeping the patient chosen.
 */
#include "patients/frmSearch.h"

#include "patients/MaintainedRoom.h"
#include "patients/PatientListQueries.h"
#include "patients/PatientContext.h"
#include "patients/frmFinal.h"
#include "platform/components/KeyPressFilter.h"
#include "platform/db/Connection.h"
#include "platform/db/ParameterLengths.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shell/SelectedPatient.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/mdiOrMenu.h"
#include "ui_frmSearch.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// The pointer turns null by itself when the window is destroyed, so showIn() then creates a new
// list instead of reaching for a dead one.
QPointer<frmSearch> s_instance;

// The bars separate columns and "<" aligns left. There are seven entries, the first for the blank
// column 0; the flag and the note, columns 7 and 8, have no heading, which is why setCols(9)
// follows wherever the string is set or goes with it.
const QString kFormatString = QStringLiteral(
    "  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission Date     |<Discharged Date    |<Billing Date       ");

// Widths in twips of the grid's nine columns; the flag and the note are
// there but not seen.
constexpr int kColumnWidths[] = {1, 960, 960, 3840, 2160, 2160, 2160, 1, 1};

// The old palette: white and light blue stripes, blue billed rows, red
// cash-basis rows.
const quint32 kOddRow = 0xFFFFFF;
const quint32 kEvenRow = 0xFEE2C5;
// These colours keep red in the lowest byte and blue in the highest, so 0xFF0000 is blue and
// 0x0000FF is red. Read as ordinary RGB the two would change places.
const quint32 kBilledText = 0xFF0000;
const quint32 kCashBasisText = 0x0000FF;

// Index 0 is the name, 1 the hospital number and 2 the admission number; another index also gives
// the admission box.
QLineEdit *searchBox(Ui::frmSearch &u, int index)
{
    switch (index) {
    case 0:
        return u.txtSearch_0;
    case 1:
        return u.txtSearch_1;
    default:
        return u.txtSearch_2;
    }
}

} // namespace

frmSearch::frmSearch(mdiOrMenu *mainWindow, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmSearch>()), m_main(mainWindow)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    s_instance = this;
    ::ui::FlexGrid *g = ui->mshflexList;
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    g->setWordWrap(false);
    connect(g->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int width) {
        // The header reports widths set by the program as well as drags. m_settingWidths tells
        // them apart, and a width of 1 belongs to a column kept out of sight, so neither is
        // remembered as the nurse's choice.
        if (!m_settingWidths && width > 1)
            m_nurseWidths.insert(col, width);
    });

    // The window drops a typed single quote before any box sees it.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // Without this attribute a label gets no HoverEnter events, and eventFilter() could not
    // underline the link under the mouse.
    for (QLabel *link : {ui->lblProcedures_0, ui->lblProcedures_1, ui->lblProcedures_2})
        link->setAttribute(Qt::WA_Hover);
    // The name box takes no digits and only capitals, however the text
    // comes (typed, pasted, dropped).
    components::KeyPressFilter().filterBox(ui->txtSearch_0, components::KeyPressFilter::Uppers
                                                                | components::KeyPressFilter::NoNumbers);
    // The criteria hold no more than the search procedure takes, typed,
    // pasted or set: the box shows what is searched, never a text the
    // server would cut without a word.
    const QString list = QStringLiteral("STATION..sp_Get_NWX_PatientList");
    ui->txtSearch_0->setMaxLength(db::parameterLength(list, u"LastName"));
    ui->txtSearch_1->setMaxLength(db::parameterLength(list, u"HospNum"));
    ui->txtSearch_2->setMaxLength(db::parameterLength(list, u"IDNum"));

    for (int i = 0; i < 3; ++i) {
        QLineEdit *box = searchBox(*ui, i);
        // The button follows the box that changed last. That is enough because entering one box
        // clears the others: clearing a filled name box on the way to the hospital number disables
        // the button until something is typed there.
        connect(box, &QLineEdit::textChanged, this, [this](const QString &text) {
            ui->Command1->setEnabled(!text.isEmpty());
        });
        connect(box, &QLineEdit::returnPressed, this, &frmSearch::search);
    }
    connect(ui->Command1, &QPushButton::clicked, this, &frmSearch::search);
    connect(ui->Command2, &QPushButton::clicked, this, &frmSearch::search);
    connect(ui->optSearchType_0, &QRadioButton::clicked, this, &frmSearch::onSearchTypeClicked);
    connect(ui->optSearchType_1, &QRadioButton::clicked, this, &frmSearch::onSearchTypeClicked);
    connect(g, &::ui::FlexGrid::rowColChanged, this, [this](int row, int) { currentRow(row); });
    // Row 0 holds the headings, so clicks on it choose nothing.
    connect(g, &::ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row >= 1)
            choosePatient(row);
    });
    connect(g, &::ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) {
        if (row >= 1)
            openChart();
    });
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint &pos) { showInquiryMenu(g->viewport()->mapToGlobal(pos)); });

    // This comes last because it already searches and fills the grid, and needs the widgets and
    // connections set up above.
    loadWindow();
}

frmSearch::~frmSearch() = default;

frmSearch *frmSearch::instance()
{
    return s_instance;
}

frmSearch *frmSearch::showIn(mdiOrMenu &mainWindow)
{
    if (frmSearch *open = instance()) {
        // Once added to the MDI area, the list's parent is its sub-window, and that is what has to
        // be activated.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget()))
            mainWindow.mdiArea()->setActiveSubWindow(sub);
        open->setFocus();
        return open;
    }
    auto *list = new frmSearch(&mainWindow);
    QMdiSubWindow *sub = mainWindow.mdiArea()->addSubWindow(list);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    return list;
}

::ui::FlexGrid *frmSearch::grid() const
{
    return ui->mshflexList;
}

bool frmSearch::isInPatientMode() const
{
    return ui->optPatientType_0->isChecked();
}

// Does nothing without a main window or when the menu has no item of that name, so callers need
// not check.
void frmSearch::setMenu(const char *name, bool enabled)
{
    if (!m_main)
        return;
    if (QAction *a = m_main->menuItem(QLatin1String(name)))
        a->setEnabled(enabled);
}

void frmSearch::enableLinks(bool on)
{
    for (QLabel *link : {ui->lblProcedures_0, ui->lblProcedures_1, ui->lblProcedures_2})
        link->setEnabled(on);
}

void frmSearch::resetGrid()
{
    // Widths set here and by the search are the program's, not the nurse's.
    const QScopedValueRollback settingWidths(m_settingWidths, true);
    ::ui::FlexGrid *g = ui->mshflexList;
    g->setRedraw(false);
    g->setRows(2);  // first, so that only what stays is cleared
    g->clearGrid();
    g->setFormatString(kFormatString);
    g->setCols(9);
    applyColumnWidths();
    g->setRedraw(true);
}

void frmSearch::applyColumnWidths()
{
    // The twip widths were made for another font: each shown column is at
    // least as wide as its heading and its longest text in the grid's own
    // font ("12/13/2026 2:50:00 PM" whole), and a column the nurse dragged
    // keeps her width across searches.
    ::ui::FlexGrid *g = ui->mshflexList;
    // The rollback restores the value found on entry, not false. This runs inside resetGrid() and
    // LoadPatientList(), which hold the flag too, and their later width changes must still count
    // as the program's.
    const QScopedValueRollback settingWidths(m_settingWidths, true);
    for (int c = 0; c < 9 && c < g->cols(); ++c) {
        // The fixed width is set first and then acts as a minimum. 960 twips are 64 pixels at 96
        // dpi: if the longest text needs 90, the column gets 90, and if the nurse dragged it to
        // 50, it gets 50.
        g->setColWidthTwips(c, kColumnWidths[c]);
        if (g->isColumnHidden(c) || g->columnWidth(c) <= 1)
            continue;
        if (const auto nurse = m_nurseWidths.constFind(c); nurse != m_nurseWidths.constEnd()) {
            g->setColumnWidth(c, *nurse);
            continue;
        }
        g->setColumnWidth(c, qMax(g->columnWidth(c), g->contentWidth(c)));
    }
}

// Also runs after a change of search type and after a room transfer that keeps the chart closed.
// The search boxes are not cleared here, so the list is searched with the criteria still in them.
void frmSearch::loadWindow()
{
    gPatientListHoverRow = 0;
    ui->lblLegend_1->hide();
    if (gClientName.trimmed().toUpper() == QLatin1String("ZAQ"))
        ui->optSearchType_0->setText(QStringLiteral("QOVA Patients"));
    enableLinks(false);
    resetGrid();
    // LoadPatientList() enables the grid again, and disables it once more if the result holds no
    // patient.
    ui->mshflexList->setEnabled(false);
    search();
}

void frmSearch::search()
{
    // A new search leaves no patient chosen: the menus that read the
    // selected patient wait for the next choice.
    gSelectedPatient = SelectedPatient();
    setMenu("mnuInfo", false);
    setMenu("mnuLedger", false);
    searchAgain();
}

// Repeats the search but leaves gSelectedPatient as it is. A caller must then see to it that the
// chosen patient still matches the highlighted row, as openChartByLink() does through
// showChosenRow().
void frmSearch::searchAgain()
{
    LoadPatientList();
    gPatientListHoverRow = 1;
    setMenu("mnuInquiry", false);
    setMenu("mnuRS", false);
}

void frmSearch::LoadPatientList()
{
    const QScopedValueRollback settingWidths(m_settingWidths, true);
    ::ui::FlexGrid *g = ui->mshflexList;
    gPatientType = QStringLiteral("I");
    ui->lblRecNum->clear();
    g->setEnabled(true);
    resetGrid();
    ::ui::guarded([&] {
        patients::PatientListSearch criteria;
        criteria.type = ui->optSearchType_0->isChecked() ? QStringLiteral("C") : QStringLiteral("A");
        criteria.name = ui->txtSearch_0->text();
        criteria.hospitalNumber = ui->txtSearch_1->text();
        criteria.admissionId = ui->txtSearch_2->text();
        const db::Recordset rs = patients::searchPatientList(shell::connection(), criteria);
        // With no records at all the grid stays as resetGrid() left it: the headings and one blank
        // row.
        if (!rs.isEmpty()) {
            g->setRedraw(false);
            // A list of patients is coloured as it is filled (a lone row
            // without a hospital number is not a patient).
            const bool patients = rs.recordCount() > 1 || !rs.displayText(0, colHospNum - 1).isEmpty();
            // The callback below sets a row's colours but not its texts, so billed rows whose flag
            // is not yet "0" are noted here and changed after the binding.
            QList<int> billed;
            g->bindRecordset(rs, [&](int row, QColor &back, QColor &fore) {
                if (!patients)
                    return;
                // Grid rows and columns run one ahead of the recordset: grid row 1, column
                // colCashBasis is record 0, field colCashBasis - 1.
                const QString cashBasis = rs.displayText(row - 1, colCashBasis - 1);
                const RowLook look = rowLook(row, rs.displayText(row - 1, colBillDate - 1), cashBasis);
                back = look.back;
                fore = look.text;
                if (look.billed && cashBasis != QLatin1String("0"))
                    billed << row;
            });
            // currentRow() decides on the note from this flag in the grid, so a billed row must
            // hold "0" there or its cash-basis note would show.
            g->changeQuietly(1, g->rows() - 1, false, [&] {
                for (const int row : billed)
                    g->setTextMatrix(row, colCashBasis, QStringLiteral("0"));
            });
            g->setCols(9);
            g->setFormatString(kFormatString);
            // resetGrid() measured an empty grid; the widths are worked out again now that the
            // patients' texts are in it.
            applyColumnWidths();
            if (g->rows() < 2)
                g->setRows(2);
            // Two rows are the headings and one record, which counts as a patient when it has a
            // hospital number. Otherwise the grid is disabled, so that the row cannot be chosen.
            if (g->rows() > 2 || !g->textMatrix(1, colHospNum).isEmpty()) {
                g->setEnabled(true);
                g->setRedraw(true);
                g->setRow(1);
                g->setCol(1);
                // The first search runs from the constructor, before the window is shown, and
                // takes no focus.
                if (g->isVisible())
                    g->setFocus();
                // Called directly so that the row globals, the count and the note are set for the
                // new list whether or not setRow() reported a change.
                currentRow(1);
            } else {
                g->setRows(2);
                g->setEnabled(false);
            }
        }
    });
    // Stands outside the guarded block so that drawing is switched on again when the search fails
    // halfway.
    g->setRedraw(true);
}

// Odd rows are white and even rows light blue; the text colour is settled separately. Row 3 with
// flag "1" and no billing date is red on white; with a billing date it is blue on white and marked
// billed, because the date is tested first.
frmSearch::RowLook frmSearch::rowLook(int row, const QString &billingDate, const QString &cashBasis)
{
    RowLook look{::ui::vbColor((row % 2 == 1) ? kOddRow : kEvenRow), ::ui::vbColor(0x80000008), false};
    if (!billingDate.trimmed().isEmpty()) {
        // A billed account is blue whatever its cash-basis flag says, and
        // never shows the cash-basis note.
        look.text = ::ui::vbColor(kBilledText);
        look.billed = true;
    } else if (text::leadingNumber(cashBasis) == db::Decimal(1)) {
        look.text = ::ui::vbColor(kCashBasisText);
    }
    return look;
}

// Gives an already filled grid the look LoadPatientList() gives while binding, this time from the
// grid's own texts. Running it twice changes nothing more: the billing date decides, and the flag
// it resets is not consulted for billed rows. Column 0 keeps its colours.
void frmSearch::ColourPatientRows(::ui::FlexGrid &grid)
{
    grid.changeQuietly(1, grid.rows() - 1, false, [&] {
        for (int r = 1; r < grid.rows(); ++r) {
            const RowLook look = rowLook(r, grid.textMatrix(r, colBillDate), grid.textMatrix(r, colCashBasis));
            if (look.billed)
                grid.setTextMatrix(r, colCashBasis, QStringLiteral("0"));
            for (int c = 1; c < grid.cols(); ++c) {
                grid.setCellBackColor(r, c, look.back);
                grid.setCellForeColor(r, c, look.text);
            }
        }
    });
}

// The heading row is not counted: row 3 in a grid of 26 rows reads "3  out of  25".
QString frmSearch::recNumText(int row, int dataRows)
{
    return QString::number(row) + QStringLiteral("  out of  ") + QString::number(dataRows);
}

// Makes a row current without choosing its patient: gSelectedPatient is not touched, so moving
// with the arrow keys costs no lookup. openChart() later takes its row from the gPatientListRow
// set here.
void frmSearch::currentRow(int row)
{
    ::ui::FlexGrid *g = ui->mshflexList;
    if (row < 1 || row >= g->rows())
        return;
    gPatientListRow = qint16(row);
    gPatientListHoverRow = qint16(row);
    if (g->col() != 1) {
        // Moving the column would report a new current cell and lead straight back into this
        // method.
        const QSignalBlocker block(g);
        g->setCol(1);
    }
    // The selection keeps the row's own text colour.
    QPalette pal = g->palette();
    const QColor rowText = g->cellForeColor(row, 1);
    if (rowText.isValid())
        pal.setColor(QPalette::HighlightedText, rowText);
    // The highlight colour belongs to the whole grid, not to a row, so it has to be set again
    // whenever the current row changes.
    g->setPalette(pal);

    ui->lblLegend_1->clear();
    if (text::leadingNumber(g->textMatrix(row, colCashBasis)) == db::Decimal(1)) {
        const QString note = g->textMatrix(row, colCashNote).trimmed();
        // Blanks are trimmed first so that the character dropped is the note's last visible one:
        // "ABC; " shows as "ABC".
        ui->lblLegend_1->setText(note.left(note.size() - 1));
        ui->lblLegend_1->show();
    } else {
        ui->lblLegend_1->hide();
    }
    // The one empty row a search that found nothing leaves is no record.
    const bool noRecords = g->rows() == 2 && g->textMatrix(1, colHospNum).isEmpty()
                           && g->textMatrix(1, colAdmNum).isEmpty();
    ui->lblRecNum->setText(noRecords ? QString() : recNumText(row, g->rows() - 1));
}

// Looks up the row's patient and admission and fills a local record, which replaces
// gSelectedPatient once the admission or outpatient lookup has succeeded. Until then the menus
// would act on a half-filled patient.
void frmSearch::choosePatient(int row)
{
    ::ui::FlexGrid *g = ui->mshflexList;
    if (row < 1 || row >= g->rows())
        return;
    enableLinks(true);
    gPatientListRow = qint16(row);
    gPatientListHoverRow = qint16(row);
    const QString hospitalNumber = g->textMatrix(row, colHospNum);
    const QString admissionId = g->textMatrix(row, colAdmNum);

    // The chosen patient is recorded whole, from this one row's patient and
    // admission, or not at all.
    SelectedPatient chosen;
    chosen.hospitalNumber = hospitalNumber;
    chosen.admissionId = admissionId;
    chosen.patientType = QStringLiteral("I");
    components::PatientSearch *ps = patients::patientSearch();
    // Used when the admission or outpatient record cannot be opened: no patient stays chosen, and
    // the menus that need one are switched off before the message appears.
    auto notFound = [this] {
        gSelectedPatient = SelectedPatient();
        gPatientType = QStringLiteral("I");
        for (const char *item : {"mnuInfo", "mnuLedger", "mnuRS", "mnuMaintained"})
            setMenu(item, false);
        ::ui::msgBox(QStringLiteral("No records found."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                     QStringLiteral("Notification"));
    };
    ::ui::guarded([&] {
        // A patient not found here does not end the choice: name and address stay empty, and the
        // admission or outpatient lookup below decides.
        if (ps && ps->ValidatePatient(hospitalNumber.trimmed())) {
            const components::PatientMasterRecord &m = ps->PatientMaster();
            chosen.patientName = m.Lastname().trimmed() + QStringLiteral(", ") + m.FirstName().trimmed()
                                 + QLatin1Char(' ') + m.MiddleName().trimmed();
            chosen.patientAddress = m.Address().CompleteAddress;
        }
        if (isInPatientMode()) {
            if (!ps || !ps->ValidateAdmission(admissionId)) {
                notFound();
                return;
            }
            const components::AdmissionRecord &a = ps->Admission();
            chosen.roomClassId = a.Room().RoomClassID;
            chosen.roomId = a.Room().RoomID;
            chosen.roomRate = a.Room().RoomRate;
            chosen.admissionDate = a.AdmissionDate();
            chosen.dischargeDate = a.DischargeDate();
            // An account without a number is the patient's own and takes the hospital number,
            // which the next step recognises. Hospital number 1001 with a blank account gives
            // account 1001 and "PERSONAL"; account C55 keeps its number and its company's name.
            chosen.accountNumber = a.Account().AccountNumber.trimmed().isEmpty() ? hospitalNumber.trimmed()
                                                                                 : a.Account().AccountNumber.trimmed();
            chosen.accountCompany = chosen.accountNumber.trimmed() == hospitalNumber.trimmed()
                                        ? QStringLiteral("PERSONAL")
                                        : a.Account().Company;
        } else {
            if (!ps || !ps->OutPatient().OpenOutPatient(admissionId, hospitalNumber)) {
                notFound();
                return;
            }
            const components::OutPatientRecord &o = ps->OutPatient();
            // An outpatient has no room, so a fixed class and room and a zero rate stand in; the
            // account fields stay unset.
            chosen.roomClassId = QStringLiteral("A");
            chosen.admissionDate = o.AdmissionDate();
            chosen.dischargeDate = o.DischargeDate();
            chosen.roomId = QStringLiteral("OPD");
            chosen.roomRate = db::Decimal();
        }
        gSelectedPatient = chosen;
        for (const char *item : {"mnuInquiry", "mnuRS", "mnuInfo", "mnuLedger"})
            setMenu(item, true);
        // Set apart from the other items because it depends on the admission having a maintained
        // room, not just on a patient being chosen.
        setMenu("mnuMaintained", HasMaintainedRoom(admissionId));
    });
}

// Answers true when the chart must stay closed and the list be loaded again, and false when the
// chart may open because nothing is pending or the transfer was just confirmed. A transfer left
// undecided, revoked or not saved gives true.
bool frmSearch::ConfirmPendingRoomTransfer(const QString &hospitalNumber, const QString &admissionId)
{
    std::optional<patients::PendingRoomTransfer> transfer;
    if (!::ui::guarded([&] { transfer = patients::pendingRoomTransfer(shell::connection(), admissionId); }) || !transfer)
        return false;
    // The answer is recorded under the user who signed in for it; a failed
    // save, or a transfer another desktop settled meanwhile, is shown and
    // leaves the list to be searched again.
    auto settle = [&](patients::RoomTransferAnswer answer) {
        auto outcome = patients::SettleOutcome::NoLongerPending;
        if (!::ui::guarded([&] {
                outcome = patients::settleRoomTransfer(shell::connection(), hospitalNumber, admissionId,
                                                       gValidatedUserId, *transfer, answer);
            }))
            return false;
        if (outcome == patients::SettleOutcome::NoLongerPending)
            ::ui::msgBox(QStringLiteral("This room transfer has already been confirmed or revoked."), ::ui::Buttons::Ok,
                         ::ui::Icon::Information, QStringLiteral("Notification"));
        else if (outcome == patients::SettleOutcome::RoomTaken)
            ::ui::msgBox(patients::roomTakenText(transfer->oldRoom), ::ui::Buttons::Ok, ::ui::Icon::Information,
                         QStringLiteral("Notification"));
        // An answer counts as recorded for Settled alone; the other two outcomes have shown their
        // own message, and the caller must not add a success message.
        return outcome == patients::SettleOutcome::Settled;
    };
    const QString lf = QStringLiteral("\n\r");
    const ::ui::Answer confirm = ::ui::msgBox(
        QStringLiteral("Record(s) indicate that this Patient was transfered from Room:") + transfer->oldRoom
            + QStringLiteral(" To:") + transfer->newRoom + lf
            + QStringLiteral("Please confirm first the transfer before doing any transactions.") + lf
            + QStringLiteral("Do you want to confirm the Room Transfer?"),
        ::ui::Buttons::YesNo, ::ui::Icon::Critical, QStringLiteral("Confirmation"));
    if (confirm == ::ui::Answer::Yes) {
        // Repeats the sign-in until it succeeds or the nurse gives up. Giving up leaves the
        // transfer pending and the chart closed; it does not lead on to the revoke question, which
        // follows a "No" to the first question.
        for (;;) {
            if (frmTransaction_UserValidation::ask(this)) {
                if (::ui::msgBox(QStringLiteral("Are you sure you want to Confirm this transfer?"),
                                 ::ui::Buttons::YesNo, ::ui::Icon::Question, QStringLiteral("Confirmation"))
                    != ::ui::Answer::Yes)
                    return true;
                if (!settle(patients::RoomTransferAnswer::Confirm))
                    return true;
                ::ui::msgBox(QStringLiteral("Room Transfer successfully confirmed."), ::ui::Buttons::Ok,
                             ::ui::Icon::Information, QStringLiteral("Notification"));
                return false;
            }
            if (::ui::msgBox(QStringLiteral("Transaction will not be saved. ") + QStringLiteral("\r\n")
                                 + QStringLiteral("Do you want to save and confirm the room transfer?"),
                             ::ui::Buttons::YesNo, ::ui::Icon::Information, QStringLiteral("Confirmation"))
                != ::ui::Answer::Yes)
                return true;
        }
    }
    if (::ui::msgBox(QStringLiteral("Do you want to revoke/cancel the Room Transfer request?"), ::ui::Buttons::YesNo,
                     ::ui::Icon::Critical, QStringLiteral("Confirmation"))
        != ::ui::Answer::Yes)
        return true;
    for (;;) {
        if (frmTransaction_UserValidation::ask(this)) {
            if (settle(patients::RoomTransferAnswer::Revoke))
                ::ui::msgBox(QStringLiteral("Room Transfer successfully revoked."), ::ui::Buttons::Ok,
                             ::ui::Icon::Information, QStringLiteral("Notification"));
            // Revoked or not, the chart stays closed and the caller loads the list again, since
            // the room shown may have changed.
            return true;
        }
        if (::ui::msgBox(QStringLiteral("Transaction will not be save! ") + QStringLiteral("\r\n")
                             + QStringLiteral("Do you want to revoke the room transfer?"),
                         ::ui::Buttons::YesNo, ::ui::Icon::Information, QStringLiteral("Confirmation"))
            != ::ui::Answer::Yes)
            return true;
    }
}

void frmSearch::openChart()
{
    patients::setReloadFlags(true);
    ::ui::FlexGrid *g = ui->mshflexList;
    // This is the row last made current or clicked, so choosePatient() or currentRow() must have
    // run for the row meant.
    const int row = gPatientListRow;
    if (row < 1 || row >= g->rows())
        return;
    const QString hospitalNumber = g->textMatrix(row, colHospNum);
    const QString admissionId = g->textMatrix(row, colAdmNum);
    if (admissionId.trimmed().isEmpty())
        return;
    if (ConfirmPendingRoomTransfer(hospitalNumber, admissionId)) {
        // Searching again also drops the chosen patient, so the nurse has to pick a row from the
        // refreshed list.
        loadWindow();
        return;
    }
    frmFinal::open(m_main ? m_main->mdiArea() : nullptr, hospitalNumber, admissionId, 0);
}

void frmSearch::openChartByLink(int link)
{
    // The chart page for each link: the first opens page 0, the second page 2 and the third page
    // 6.
    static const int pages[] = {0, 2, 6};
    if (link < 0 || link > 2)
        return;
    patients::setReloadFlags(false);
    ::ui::FlexGrid *g = ui->mshflexList;
    const int row = g->row();
    if (row < 1 || row >= g->rows() || g->textMatrix(row, colAdmNum).trimmed().isEmpty())
        return;
    // Both numbers are copied before searchAgain() refills the grid, after which the same row may
    // hold another patient.
    const QString hospitalNumber = g->textMatrix(row, colHospNum);
    const QString admissionId = g->textMatrix(row, colAdmNum);
    frmFinal *chart = frmFinal::open(m_main ? m_main->mdiArea() : nullptr, hospitalNumber, admissionId, pages[link]);
    // The list is searched again as it was searched; the patient whose
    // chart opened stays chosen, so only Inquiry and Request Status wait
    // for the next click.
    searchAgain();
    showChosenRow(hospitalNumber, admissionId);
    // The re-search gives the list the focus, which would bring it back over
    // the chart just opened: the chart ends in front and active.
    bringChartToFront(chart);
}

void frmSearch::showChosenRow(const QString &hospitalNumber, const QString &admissionId)
{
    // The highlighted row is what the nurse reads as the chosen patient, and
    // the menus (the Ledger, Personal Info) act on that patient: the row of
    // the chart's patient is made current again. A patient no longer in the
    // list leaves none chosen, as a new search does.
    ::ui::FlexGrid *g = ui->mshflexList;
    for (int r = 1; r < g->rows(); ++r) {
        // Both numbers must match, because one hospital number can appear with several admissions.
        if (g->textMatrix(r, colHospNum) == hospitalNumber && g->textMatrix(r, colAdmNum) == admissionId) {
            g->setRow(r);
            // Restores the highlight, count and note; gSelectedPatient needs no new lookup, since
            // searchAgain() left it alone.
            currentRow(r);
            return;
        }
    }
    gSelectedPatient = SelectedPatient();
    setMenu("mnuInfo", false);
    setMenu("mnuLedger", false);
}

void frmSearch::bringChartToFront(QWidget *chart)
{
    if (!chart)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(chart->parentWidget())) {
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->raise();
    } else {
        // Without a sub-window the chart is a window of its own, as when there is no main window
        // to supply an MDI area.
        chart->raise();
        chart->activateWindow();
    }
    chart->setFocus(Qt::OtherFocusReason);
}

void frmSearch::chartClosed()
{
    // The links stay disabled until a row is clicked again, which enables them in choosePatient().
    enableLinks(false);
    ui->mshflexList->setFocus();
}

void frmSearch::onSearchTypeClicked()
{
    gSelectedPatient = SelectedPatient();
    gPatientType = QStringLiteral("I");
    ui->lblRecNum->clear();
    loadWindow();
    // Focus is set after the search, which may move it to the grid. Entering the name box also
    // clears the other two boxes through eventFilter(), so doing this earlier would lose a typed
    // number before it was searched.
    ui->txtSearch_0->setFocus();
}

void frmSearch::onSearchBoxFocus(int index)
{
    // One criterion at a time.
    for (int i = 0; i < 3; ++i)
        if (i != index)
            searchBox(*ui, i)->clear();
}

void frmSearch::showInquiryMenu(const QPoint &globalPos)
{
    if (!m_main)
        return;
    QAction *inquiry = m_main->menuItem(QStringLiteral("mnuInquiry"));
    // Shows the main menu's own Inquiry submenu at the mouse, so its items are enabled or disabled
    // just as they are there.
    if (QMenu *menu = inquiry ? inquiry->menu<QMenu *>() : nullptr)
        menu->popup(globalPos);
}

bool frmSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->text() == QLatin1String("'"))
            return true;
        if (watched == ui->mshflexList && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Choosing comes first: it fills gSelectedPatient and sets the gPatientListRow from
            // which openChart() takes the patient.
            choosePatient(ui->mshflexList->row());
            openChart();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // While another window takes the main window's whole area, the list
        // is hidden for a moment and the focus moves on inside it by
        // itself, then is put back where it went as the list shows again:
        // neither is the nurse moving into a box, and the criterion she
        // searched with stays for Refresh.
        for (int i = 0; i < 3; ++i) {
            QLineEdit *box = searchBox(*ui, i);
            if (watched != box)
                continue;
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // A hidden box that gets the focus is remembered. When it gets the focus again while
            // visible, for a reason other than Tab or a click, the memory is dropped and the
            // criteria stay. Say the nurse searched by name and the focus slipped to the hidden
            // hospital box: its return there clears nothing, while a later click into it clears
            // the name.
            if (!box->isVisible()) {
                m_focusMovedAloneTo = box;
            } else if (m_focusMovedAloneTo == box
                       && (reason == Qt::OtherFocusReason || reason == Qt::ActiveWindowFocusReason)) {
                m_focusMovedAloneTo = nullptr;
            } else {
                m_focusMovedAloneTo = nullptr;
                onSearchBoxFocus(i);
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::HoverEnter) {
        QLabel *links[] = {ui->lblProcedures_0, ui->lblProcedures_1, ui->lblProcedures_2};
        for (int i = 0; i < 3; ++i) {
            if (watched != links[i])
                continue;
            if (event->type() == QEvent::HoverEnter) {
                for (int j = 0; j < 3; ++j) {
                    QFont f = links[j]->font();
                    // The underline moves to the link under the mouse and leaves the other two; it
                    // stays there until another link is entered.
                    f.setUnderline(j == i);
                    links[j]->setFont(f);
                }
            } else if (links[i]->isEnabled()) {
                openChartByLink(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSearch::closeEvent(QCloseEvent *event)
{
    // These items act on the patient chosen in this list, so they are switched off as the list
    // closes.
    for (const char *item : {"mnuRS", "mnuMaintained", "mnuInfo", "mnuLedger"})
        setMenu(item, false);
    QWidget::closeEvent(event);
}
