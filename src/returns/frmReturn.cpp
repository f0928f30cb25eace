/*
 * Takes back items issued to an admission, either posting them under a credit memo or sending them
 * as requests, depending on a setting. The opener sets PatientID and isCSRMode before loadWindow,
 * which fills the header and enables the grid. Each line is picked from the list of issued items,
 * given a quantity checked against what is left, and priced from its unit amount. The grid cells
 * are the only store of the lines: post reads them back, has them written by postReturns and then
 * reloads the window. The buttons are worked out from the same cells after each change.
 */
#include "returns/frmReturn.h"
#include "platform/ui/EscKey.h"

#include "charges/clsDrug.h"
#include "patients/ChartTargets.h"
#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "returns/CreditMemos.h"
#include "returns/GivenAndKept.h"
#include "returns/PatientInfo.h"
#include "returns/frmListPosted.h"
#include "returns/PendingRequests.h"
#include "returns/frmPendingReturnedItems.h"
#include "rules/AccountChecks.h"
#include "rules/SaveGates.h"
#include "rules/frmCodeSearchList.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"

#include "ui_frmReturn.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace returns {

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

// Takes the number a text begins with and ignores what follows it, which is why a typed quantity
// has to pass isQuantity before its value is used.
db::Decimal value(const QString &text) { return text::leadingNumber(text.trimmed()); }

// The quantity returned is the whole text of its box, as the administered
// medicines take theirs: "1/2" is no quantity (its leading 1 would be posted
// while the line showed another amount). A blank box is a quantity of none.
bool isQuantity(const QString &typed)
{
    return typed.trimmed().isEmpty() || db::Decimal::parse(typed).has_value();
}

} // namespace

frmReturn::frmReturn(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmReturn>())
{
    ui->setupUi(this);
    // The boxes are used by number throughout: 0 hospital number, 1 station, 2 name, 3 doctor, 4
    // room, 5 credit memo number, 6 total amount, 7 age, 8 sex and 9 admission number.
    for (int i = 0; i < 10; ++i)
        m_header[i] = findChild<QLineEdit *>(QStringLiteral("lblPatInfo_%1").arg(i));
    m_grid = ui->flexMSEntry;
    m_box = ui->txtEntry;
    m_grid->attachEditor(m_box);
    // The box's companions ride on the grid with it: the "..." button of the
    // Code column and the up-down control of Qty. Returned.
    m_entry = ui->cmdEntry;
    m_entry->setParent(m_grid->viewport());
    m_entry->hide();
    m_upDown = ui->UpDown;
    m_upDown->setParent(m_grid->viewport());
    connect(ui->UpDown_Up, &QToolButton::clicked, this, [this] { upDownClicked(true); });
    connect(ui->UpDown_Down, &QToolButton::clicked, this, [this] { upDownClicked(false); });
    m_upDown->hide();
    m_post = ui->cmdPrintSave;
    m_clearRow = ui->cmdClearRow;
    m_posted = ui->cmdPosted;
    m_revoke = ui->cmdRevoke;
    m_close = ui->cmdClose;
    // The filter lets the "..." button and the arrows follow the editor box whenever it is moved,
    // resized, shown or hidden.
    m_box->installEventFilter(this);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { gridScrolled(); });

    m_cells = std::make_unique<ui::GridCells>(*m_grid);
    // This leaves Code, Qty. Returned and Remarks/Reason for typing, the same three columns that
    // enterPressed handles. The others are filled by pickItem and writeQuantity.
    m_grid->excluded = {colSlip, colDescription, colIssued, colStock, colAmount, 8, 9, colUnitAmount, 11};
    // One entry for each column, where 0 sets no limit. The 5 stands at the place of Qty.
    // Returned, and upDownClicked keeps to the same limit.
    m_grid->maxLengths = {0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0};
    m_grid->numericColumns = {colReturned};
    connect(m_grid, &ui::EntryGrid::enterPressed, this, &frmReturn::enterPressed);
    connect(m_grid, &ui::EntryGrid::cellLeft, this, [this](int, int) { refreshButtons(); });
    connect(m_entry, &QPushButton::clicked, this, &frmReturn::pickItem);
    connect(m_post, &QPushButton::clicked, this, &frmReturn::post);
    connect(m_clearRow, &QPushButton::clicked, this, &frmReturn::deleteRow);
    connect(m_close, &QPushButton::clicked, this, &frmReturn::reject);
    ::ui::setCancelButton(this, m_close);
    connect(m_posted, &QPushButton::clicked, this, [this] {
        frmListPosted list(this);
        // Mode and number have to be set before loadWindow, which uses both to choose the headings
        // and read the list.
        list.isCSRMode = isCSRMode;
        list.IdNum = PatientID.trimmed();
        list.loadWindow();
        ui::execModal(list);
    });
    connect(m_revoke, &QPushButton::clicked, this, [this] {
        // The header's boxes as they show (with their leading blank).
        PendingPatient patient;
        patient.IdNum = header(9);
        patient.HospNo = header(0);
        patient.Room = header(4);
        patient.Station = header(1);
        patient.PName = header(2);
        patient.Doctor = header(3);
        patient.Age = header(7);
        patient.Sex = header(8);
        frmPendingReturnedItems pending(patient, this);
        ui::execModal(pending);
    });
    // Qt sends textChanged for a text set by the program too, so loadWindow sets this off when it
    // shows a new credit memo number. post blocks the box's signals while it writes the number
    // just posted.
    connect(m_header[5], &QLineEdit::textChanged, this, [this] {
        // Another number: the lines entered under the old one are dropped.
        for (int r = 1; r <= kLines; ++r)
            for (int c = 1; c < colCount; ++c)
                m_grid->setTextMatrix(r, c, QString());
        m_grid->hideEditor();
        m_post->setEnabled(false);
    });
}

frmReturn::~frmReturn() = default;

QString frmReturn::header(int index) const { return m_header[index]->text(); }

// The boxes show their values with a blank in front, so each one is trimmed before it is used as
// data.
ReturnContext frmReturn::context() const
{
    ReturnContext c;
    c.admissionId = header(9).trimmed();
    c.hospitalNumber = header(0).trimmed();
    c.patientName = header(2).trimmed();
    c.doctor = header(3).trimmed();
    c.room = header(4).trimmed();
    c.csrMode = isCSRMode;
    return c;
}

// Serves both the opening and the fresh start after a posting, so it resets everything an earlier
// round may have left: total, editor, lines and buttons. It relies on PatientID and isCSRMode
// being set already.
void frmReturn::loadWindow()
{
    const QString kind = isCSRMode ? QStringLiteral("Supplies") : QStringLiteral("Medicines");
    setWindowTitle(QStringLiteral("Post Returned ") + kind);
    m_posted->setText(QStringLiteral("List of Posted ") + kind);
    m_header[6]->clear();
    m_grid->hideEditor();
    // One row more than the entry lines, because row 0 holds the headings and the lines run from 1
    // to kLines.
    m_grid->setRows(kLines + 1);
    m_grid->setCols(colCount);
    m_grid->setFormatString(QStringLiteral("<Charge Slip |<Code |<Product Description |<Qty. Issued |<Qty. Returned|"
                                           "<Stock |<Amount |<Remarks/Reason"));
    const int widths[] = {1120, 1035, 3175, 1120, 1370, 770, 1270, 4240, 0, 0, 0, 0};
    for (int c = 0; c < colCount; ++c)
        m_grid->setColWidthTwips(c, widths[c]);
    for (int r = 1; r <= kLines; ++r)
        for (int c = 0; c < colCount; ++c)
            m_grid->setTextMatrix(r, c, QString());
    // The grid stays disabled and m_loaded false until the patient and the credit memo number have
    // been read. If either read fails, refreshButtons cannot enable posting.
    m_grid->setEnabled(false);
    m_loaded = false;
    ui::guarded([&] {
        db::Connection &conn = shell::connection();
        const std::optional<PatientInfo> info = LoadInfo(conn, PatientID);
        // This leaves only the guarded block. The button settings at the end still run, over a
        // disabled grid.
        if (!info)
            return;
        auto put = [this](int i, const QString &v) { m_header[i]->setText(QStringLiteral(" ") + v); };
        put(9, info->AdmissionNumber);
        put(0, info->HospitalNumber);
        put(1, info->StationID + QStringLiteral(" - ") + info->Station);
        put(2, info->PatientName);
        put(3, info->Doctor);
        put(4, info->RoomNumber);
        put(7, info->Age);
        put(8, info->Sex.left(1));
        // This is the number current at loading. The one a posting really uses comes back from
        // postReturns and replaces it in the box. The new text also sets off the constructor's
        // handler, which leaves the Charge Slip column alone, so all columns are emptied below.
        put(5, CurrentCreditMemo(conn));
        for (int r = 1; r <= kLines; ++r)
            for (int c = 0; c < colCount; ++c)
                m_grid->setTextMatrix(r, c, QString());
        m_grid->setEnabled(true);
        m_loaded = true;
        m_grid->moveTo(1, colCode);
    });
    m_post->setEnabled(false);
    m_clearRow->setEnabled(false);
    // With this setting the window sends requests instead of posting returns, for medicines as
    // well as supplies, and only then is there something to revoke. post and pickItem read the
    // same setting.
    const bool send = gParameters.NoDirectReturnSupplies();
    m_post->setText(send ? QStringLiteral("&Send") : QStringLiteral("&Post"));
    m_revoke->setVisible(send);
}

// A line counts only with a slip, a code, a quantity above zero and an amount above zero. With a
// unit amount of 1.125 and a quantity of 2 the amount is 2.25 and the line is complete; with a
// unit amount of 0 it is not, whatever the quantity.
bool frmReturn::CompleteRow(int line) const
{
    return value(m_grid->textMatrix(line, colReturned)) > db::Decimal() && lineAmount(line) > db::Decimal()
           && !m_grid->textMatrix(line, colCode).trimmed().isEmpty()
           && !m_grid->textMatrix(line, colSlip).trimmed().isEmpty();
}

bool frmReturn::HasCompleteRow() const
{
    for (int r = 1; r <= kLines; ++r)
        if (CompleteRow(r))
            return true;
    return false;
}

void frmReturn::refreshButtons()
{
    // Posting needs a loaded patient and at least one complete line anywhere in the grid, while
    // clearing looks at the current line only.
    m_post->setEnabled(m_loaded && HasCompleteRow());
    bool filled = false;
    for (int c = 1; c < colCount; ++c)
        filled = filled || !m_grid->textMatrix(m_grid->row(), c).trimmed().isEmpty();
    m_clearRow->setEnabled(filled);
}

// Blank lines add nothing. The lines are summed unrounded and only the finished total is put into
// two decimals, so 3.375 and 1.125 show as 4.50.
QString frmReturn::computeTotal() const
{
    db::Decimal total;
    for (int r = 1; r <= kLines; ++r)
        total += lineAmount(r);
    return text::numberPicture(total, QStringLiteral("###0.00"));
}

void frmReturn::enterPressed(int, int col)
{
    if (col == colCode)
        pickItem();
    else if (col == colReturned)
        acceptQuantity();
    else if (col == colRemarks) {
        // Remarks are stored in capitals, and only on Enter: gridScrolled closes the box without
        // taking them.
        m_grid->setTextMatrix(m_grid->row(), colRemarks, m_box->text().toUpper());
        lineClose();
    }
}

void frmReturn::lineClose()
{
    // On the last line the cursor stays on that line, since there is no row after kLines.
    const int next = std::min(m_grid->row() + 1, kLines);
    m_grid->moveTo(next, colCode);
    refreshButtons();
}

// The items issued to the admission at the window's location that can still
// be returned, by slip: what is left of each issue (lessGivenAndKept, the
// same the save checks); the picked line's slip and returnable quantity.
// An issue made without a charge slip is not offered: a return, its request
// and its credit memo are keyed on the slip, and a line without one is
// never posted.
QString frmReturn::issuedList(QString *slip, db::Decimal *returnable)
{
    db::Connection &conn = shell::connection();
    const QString location = stockLocation(conn, context().location());
    // Only movements with a positive quantity are added up, one row for each item and slip: issues
    // of 5 and 3 on the same slip give a single row of 8. What has to come off is left to
    // lessGivenAndKept. The column order matters, because the picked record is read by position
    // below: 0 the code, 2 the slip, 3 the quantity.
    const db::Recordset rows = conn.open(
        QStringLiteral("SELECT S.ItemID AS Code, ISNULL(M.ItemName, '') AS Name, S.Refnum AS \"Charge Slip\", "
                       "SUM(S.Quantity) AS Returnable "
                       "FROM INVENTORY..tbInvStockcard S "
                       "LEFT OUTER JOIN INVENTORY..tbInvMaster M ON M.ItemID = S.ItemID "
                       "WHERE S.IDNum = ? AND S.LocationID = ? AND S.Quantity > 0 AND ISNULL(S.Refnum, '') <> '' "
                       "GROUP BY S.IDNum, S.ItemID, M.ItemName, S.Refnum ORDER BY S.Refnum, S.ItemID"),
        {PatientID.trimmed(), location});
    // What came back, was asked back, was given or is kept unused or going
    // home, wherever it was posted, is not returnable.
    const db::Recordset left = lessGivenAndKept(conn, PatientID, rows);
    if (left.isEmpty()) {
        ui::msgBox(isCSRMode ? QStringLiteral("No issued supplies left to return.")
                             : QStringLiteral("No issued medicines left to return."),
                   ui::Buttons::Ok, ui::Icon::Information, kNotification);
        return QString();
    }
    frmCodeSearchList list(isCSRMode ? QStringLiteral("List of Issued Supplies") : QStringLiteral("List of Issued Medicines"),
                           left, this);
    // An empty code tells pickItem that nothing was picked, and slip and returnable are then left
    // as they were.
    if (ui::execModal(list) != QDialog::Accepted || list.pickedRecord() < 0)
        return QString();
    const int r = list.pickedRecord();
    *slip = left.at(r, 2).toString().trimmed();
    *returnable = db::Decimal::fromDouble(left.at(r, 3).toDouble());
    return left.at(r, 0).toString().trimmed();
}

// Reached by the "..." button and by Enter in the Code column. It looks everything up before
// writing to the line, so each refusal on the way leaves the cells as they were.
void frmReturn::pickItem()
{
    const int line = m_grid->row();
    // A filled line keeps its item: Delete Row and a fresh pick replace it.
    if (!m_grid->textMatrix(line, colCode).trimmed().isEmpty()) {
        m_grid->moveTo(line, colReturned);
        return;
    }
    ui::guarded([&] {
        db::Connection &conn = shell::connection();
        QString code = m_box->text().trimmed();
        // A typed code is only checked for this notice. The list opens in any case, and the code
        // picked there replaces the typed one, because the slip and the quantity left come from
        // the list.
        if (!code.isEmpty() && charges::drug().QuantityIssued(PatientID, code) <= db::Decimal())
            ui::msgBox(QStringLiteral("That medicine was not posted to the patient."), ui::Buttons::Ok,
                       ui::Icon::Information, kNotification);
        QString slip;
        db::Decimal issued;
        code = issuedList(&slip, &issued);
        if (code.isEmpty())
            return;
        if (gParameters.NoDirectReturnSupplies()) {
            // Refuses an item that already has an open request before a quantity is entered. post
            // can still meet one that was sent in the meantime.
            if (hasOpenReturnRequest(conn, PatientID, slip, code)) {
                ui::msgBox(pendingReturnRequestText(), ui::Buttons::Ok, ui::Icon::Information, kNotification);
                m_box->clear();
                return;
            }
        }
        // A line is known by slip and code together, so the same item may stand on two lines when
        // it was issued on two slips. Twice the same pair would let each line be checked against
        // the full quantity left.
        for (int r = 1; r <= kLines; ++r) {
            if (r != line && m_grid->textMatrix(r, colSlip).trimmed() == slip
                && m_grid->textMatrix(r, colCode).trimmed() == code) {
                ui::msgBox(QStringLiteral("Drug code is already in line  ") + QString::number(r) + QStringLiteral("."),
                           ui::Buttons::Ok, ui::Icon::Information, kNotification);
                return;
            }
        }
        const auto item = charges::drug().SearchDrug(code, stockLocation(conn, context().location()));
        if (!item)
            return;
        const db::Recordset actual = conn.callProcedure(QStringLiteral("INVENTORY..Pharma_GetActualAmount"), {slip, code});
        // Without a record the unit amount is zero, so the line's amount stays zero and
        // CompleteRow does not accept it.
        const db::Decimal unit = actual.eof() ? db::Decimal() : actual.number(QStringLiteral("Amount"));
        m_grid->setTextMatrix(line, colDescription, item->DrugName + QStringLiteral(" ") + item->Description);
        m_grid->setTextMatrix(line, colStock, item->Invent.StockOnHand.toPlainString());
        m_grid->setTextMatrix(line, colUnitAmount, unit.toPlainString());
        // The Qty. Issued cell receives what is still returnable, not the quantity first issued.
        // If 10 were issued and 4 came back, it holds 6, and acceptQuantity checks against that 6.
        m_grid->setTextMatrix(line, colIssued, issued.toPlainString());
        m_grid->setTextMatrix(line, colSlip, slip);
        m_grid->setTextMatrix(line, colReturned, QString());
        m_grid->setTextMatrix(line, colAmount, text::numberPicture(db::Decimal(), QStringLiteral("####.############")));
        m_grid->setTextMatrix(line, colCode, code);
        m_box->clear();
        m_grid->moveTo(line, colReturned);
        refreshButtons();
    });
}

// A refused quantity leaves the box open on the same line with its text, to be corrected. With 6
// in Qty. Issued, 6 is accepted and 6.5 is refused. A blank box passes and empties the quantity,
// which leaves the line incomplete.
bool frmReturn::acceptQuantity()
{
    const int line = m_grid->row();
    const QString typed = m_box->text();
    if (!isQuantity(typed)) {
        ui::msgBox(QStringLiteral("You have entered an invalid quantity."), ui::Buttons::Ok, ui::Icon::Information,
                   kNotification);
        return false;
    }
    if (value(m_grid->textMatrix(line, colIssued)) < value(typed)) {
        ui::msgBox(QStringLiteral("Quantity returned is greater than quantity issued."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kNotification);
        return false;
    }
    // The quantity is written before the line is closed, because lineClose refreshes the buttons
    // from the cells.
    writeQuantity(line, typed);
    lineClose();
    return true;
}

void frmReturn::deleteRow()
{
    const int line = m_grid->row();
    bool filled = false;
    for (int c = 1; c < colCount; ++c)
        filled = filled || !m_grid->textMatrix(line, c).trimmed().isEmpty();
    if (!filled
        || ui::msgBox(QStringLiteral("Are you sure to delete the item?"), ui::Buttons::YesNo, ui::Icon::Question,
                      kConfirmation)
               != ui::Answer::Yes)
        return;
    // The line is emptied where it stands, the charge slip included, and the lines below do not
    // move up. The total is computed after this, so that it no longer counts the line.
    for (int c = 0; c < colCount; ++c)
        m_grid->setTextMatrix(line, c, QString());
    m_header[6]->setText(QStringLiteral(" ") + computeTotal());
    m_grid->hideEditor();
    refreshButtons();
}

// Runs the checks and both sign-ins before anything is written, then collects the complete lines
// and passes them to postReturns in one call. Each early return leaves the entered lines in the
// grid.
void frmReturn::post()
{
    const bool ran = ui::guarded([&] {
        // A hint before the sign-in boxes: the posting asks the same list
        // again under the admission's hold.
        if (!rules::passes(shell::connection(), rules::returnGates(), {PatientID.trimmed(), QString(), QString()}))
            return;
        // Post without a complete line writes nothing.
        if (!HasCompleteRow()) {
            m_post->setEnabled(false);
            return;
        }
        // A failed sign-in can be repeated as long as the nurse answers Yes. Another answer gives
        // up the posting.
        while (!frmTransaction_UserValidation::ask(this, 1)) {
            if (ui::msgBox(QStringLiteral("Selected transaction(s) will not be saved. ") + QStringLiteral("\n")
                               + QStringLiteral("Are you sure you want to return this medicine(s)?"),
                           ui::Buttons::YesNo, ui::Icon::Question, kConfirmation)
                != ui::Answer::Yes)
                return;
        }
        // The slip and the rows name the nurse; the supervisor's dialog
        // leaves its own name behind.
        const QString userId = gValidatedUserId.trimmed();
        const QString userName = gValidatedUserName.trimmed();
        if (gIsAllowSupervisorCodeForCancellationOfCharges) {
            // The dialog must be accepted and must also leave a supervisor's id. An accepted
            // dialog with a blank id is asked again like a refused one.
            while (!frmSupervisorAccessCode::ask(this) || gSupervisorId.trimmed().isEmpty()) {
                if (ui::msgBox(QStringLiteral("Selected transaction(s) will not be saved. ") + QStringLiteral("\n")
                                   + QStringLiteral("Are you sure you want to save/continue this transaction(s)?"),
                               ui::Buttons::YesNo, ui::Icon::Question, kConfirmation)
                    != ui::Answer::Yes)
                    return;
            }
        } else {
            // Empties an id left by an earlier approval, so that it is not recorded with a return
            // no supervisor signed.
            gSupervisorId.clear();
        }
        const QString reason = gValidationRemarks.trimmed();
        QList<ReturnLine> lines;
        for (int r = 1; r <= kLines; ++r) {
            const bool filled = !m_grid->textMatrix(r, colSlip).isEmpty() && !m_grid->textMatrix(r, colCode).isEmpty()
                                && !m_grid->textMatrix(r, colDescription).isEmpty()
                                && !m_grid->textMatrix(r, colIssued).isEmpty();
            if (filled && !CompleteRow(r)) {
                if (ui::msgBox(QStringLiteral("Row  ") + QString::number(r)
                                   + QStringLiteral(" can't be saved. Please enter the quantity to be returned. "
                                                    "Do you want to enter the quantity now?"),
                               ui::Buttons::YesNo, ui::Icon::Critical, kConfirmation)
                    == ui::Answer::Yes) {
                    m_grid->setFocus();
                    return;
                }
                continue;
            }
            if (!CompleteRow(r))
                continue;
            lines << ReturnLine{m_grid->textMatrix(r, colSlip), m_grid->textMatrix(r, colCode),
                                m_grid->textMatrix(r, colDescription), value(m_grid->textMatrix(r, colIssued)),
                                value(m_grid->textMatrix(r, colReturned)), lineAmount(r)};
        }
        if (lines.isEmpty())
            return;
        // Disabled during the posting, so that a second click cannot send the same lines twice.
        // Each refusal below enables it again through refreshButtons.
        m_post->setEnabled(false);
        const bool send = gParameters.NoDirectReturnSupplies();
        const ReturnContext ctx = context();
        QString number;
        // These refusals are told in their own words and keep the lines for correction. Other
        // errors pass on to the outer guarded call.
        try {
            number = postReturns(shell::connection(), ctx, lines,
                                 ReturnSigning{userId, userName, gSupervisorId, reason, send}, GetServerDateTime());
        } catch (const rules::SaveRefused &refused) {
            rules::tell(refused.refusal());
            refreshButtons();
            return;
        } catch (const ReturnRequestPending &refused) {
            // Sent from another desktop since the pick: the pick's refusal.
            ui::msgBox(refused.description(), ui::Buttons::Ok, ui::Icon::Information, kNotification);
            refreshButtons();
            return;
        } catch (const ReturnRefused &refused) {
            // Another return, a request or a revocation took part of the
            // issue since it was picked: nothing was written.
            ui::msgBox(refused.description(), ui::Buttons::Ok, ui::Icon::Exclamation, kNotification);
            refreshButtons();
            return;
        }
        // With its signals on, the box would set off the handler that empties the lines and hides
        // the editor whenever the number changes.
        m_header[5]->blockSignals(true);
        m_header[5]->setText(QStringLiteral(" ") + number);
        m_header[5]->blockSignals(false);
        // A sent request has no credit memo slip to show yet, so the report belongs to direct
        // posting only.
        if (!send) {
            // The return stands once committed; a slip that cannot be shown
            // is said and the window still starts afresh.
            ui::guarded([&] {
                ReturnContext slipCtx = ctx;
                slipCtx.admissionId = PatientID;
                OpenCrystalReport(reportTemplatePath(QStringLiteral("CMSlip.rpt")),
                                  creditMemoSlipParameters(slipCtx, number, userId, userName, reason));
                ShowCrystalReport(false, QStringLiteral("Reprint Credit Memo Slip"), false, true);
            });
        }
        loadWindow();
    });
    // Reached with ran false when an error ended the block, perhaps after the button was disabled,
    // so its state is worked out again from the lines.
    if (!ran)
        refreshButtons();
}

void frmReturn::upDownClicked(bool up)
{
    if (m_box->isHidden() || m_grid->col() != colReturned)
        return;
    // The box holds at most five characters: an arrow never makes it longer.
    const db::Decimal typed = value(m_box->text());
    // Up starts from the rounded quantity, so 2.4 becomes 2 and then 3. Down takes one off the
    // quantity as typed, so 2.4 becomes 1.4, and at 0 it does nothing. The quantity issued is not
    // checked here but when the box is accepted or the grid scrolls.
    const db::Decimal whole = typed.round(0);
    QString next;
    if (up)
        next = (whole + db::Decimal(1)).toPlainString();
    else if (whole > db::Decimal())
        next = (typed - db::Decimal(1)).toPlainString();
    else
        return;
    // The length is compared, not the value: with a limit of five, 99999 stays as it is because
    // 100000 has six characters.
    const ui::KeyFilter *filter = ui::KeyFilter::of(m_box);
    if (!filter || filter->limit() <= 0 || next.size() <= filter->limit())
        m_box->setText(next);
}

// Shows the companion that belongs to the current column and hides the other, or both when the box
// is closed. isHidden looks at the box's own state, so the answer also holds while the window
// itself is not on screen yet.
void frmReturn::placeCompanions()
{
    const int col = m_grid->col();
    QWidget *companion = nullptr;
    if (!m_box->isHidden() && col == colCode)
        companion = m_entry;
    else if (!m_box->isHidden() && col == colReturned)
        companion = m_upDown;
    for (QWidget *w : {static_cast<QWidget *>(m_entry), m_upDown})
        if (w != companion)
            w->hide();
    if (!companion) {
        // The margin is taken back for columns without a companion, so that their text can use the
        // full width of the box.
        m_box->setTextMargins(0, 0, 0, 0);
        return;
    }
    const QRect r = m_box->geometry();
    // The companion is square unless that would take more than a third of the box. A box 90 wide
    // and 20 high gives it 20; one 30 wide gives it 10.
    const int width = std::min(r.height(), std::max(r.width() / 3, 1));
    // QRect::right() is the last pixel inside the box, hence the 1 added: a box from 100 to 189
    // with a companion 20 wide puts it at 170 to 189.
    companion->setGeometry(r.right() - width + 1, r.top(), width, r.height());
    // Keeps the typed text from running under the companion.
    m_box->setTextMargins(0, 0, width, 0);
    companion->show();
    companion->raise();
}

// Closes the editor when the grid scrolls. Only a typed quantity is kept, while a code or remark
// not yet confirmed with Enter is not written to its cell.
void frmReturn::gridScrolled()
{
    if (m_box->isHidden())
        return;
    const int line = m_grid->row();
    if (m_grid->col() == colReturned) {
        // The quantity typed so far is taken only when it is a quantity and
        // passes the check against the quantity issued; a refused one is
        // dropped.
        const QString typed = m_box->text();
        if (isQuantity(typed) && value(m_grid->textMatrix(line, colIssued)) >= value(typed)
            && typed != m_grid->textMatrix(line, colReturned))
            writeQuantity(line, typed);
    }
    m_grid->hideEditor();
    placeCompanions();
    refreshButtons();
}

void frmReturn::writeQuantity(int line, const QString &typed)
{
    // The quantity goes in first, because lineAmount and computeTotal read it back from the cell.
    m_grid->setTextMatrix(line, colReturned, typed);
    // Twelve decimals, so that the cell shows what the line posts (1.125 a
    // piece times 3 is 3.375, not 3.38) and the cells add up to the total.
    m_grid->setTextMatrix(line, colAmount, text::numberPicture(lineAmount(line), QStringLiteral("####.000000000000")));
    m_header[6]->setText(QStringLiteral(" ") + computeTotal());
}

// The amount is multiplied out from the two cells each time and is not read from the Amount
// column, which is there for display.
db::Decimal frmReturn::lineAmount(int line) const
{
    return value(m_grid->textMatrix(line, colUnitAmount)) * value(m_grid->textMatrix(line, colReturned));
}

bool frmReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // The event then goes on to the base class, so the box still handles it itself.
            placeCompanions();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the Close button's path. A Yes goes on to close() and so to closeEvent, which asks its own
// question if a complete line is still waiting. Closing by the title bar goes straight to
// closeEvent.
void frmReturn::reject()
{
    if (ui::msgBox(QStringLiteral("Are you sure to leave this window?"), ui::Buttons::YesNo, ui::Icon::Question,
                   kConfirmation)
        != ui::Answer::Yes) {
        m_close->setFocus();
        return;
    }
    close();
}

void frmReturn::closeEvent(QCloseEvent *event)
{
    // Only complete lines count as unsaved. A line with an item but no quantity is dropped without
    // this question.
    if (HasCompleteRow()
        && ui::msgBox(QStringLiteral("You have unsaved entry.  Do you wish to exit?"), ui::Buttons::YesNo,
                      ui::Icon::Question, kConfirmation)
               != ui::Answer::Yes) {
        event->ignore();
        return;
    }
    // Not QDialog's own handling, which would reject() and so ask the
    // leaving question a second time.
    event->accept();
    done(QDialog::Rejected);
}

void registerReturnWindow()
{
    patients::setChartOpener(QStringLiteral("frmReturn"), [](frmFinal &chart, const patients::ChartLaunch &launch) {
        frmReturn window(&chart);
        // A missing property gives false here, which opens the window for medicines. The
        // properties are set before loadWindow because it reads them.
        window.isCSRMode = launch.properties.value(QStringLiteral("isCSRMode")).toBool();
        window.PatientID = launch.properties.value(QStringLiteral("PatientID")).toString();
        window.ReturnOrAdjustment = launch.properties.value(QStringLiteral("ReturnOrAdjustment"), 1).toInt();
        window.loadWindow();
        ui::execModal(window);
    });
}

} // namespace returns
