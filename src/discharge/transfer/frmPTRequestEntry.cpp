/*
 * Lists the Rehabilitation Medicine requests of one admission, inserts new ones with status P, and
 * cancels a waiting one by turning it to C. The first show copies the values set beforehand into
 * the boxes, and from then on the admission number is taken from txtId. A new request passes the
 * doctor check, the remarks check and the user validation; a cancellation passes the status shown,
 * the user validation and a conditional update. The key handling, the look-up and the save share
 * m_validated and m_validatedCode, which remember the doctor code last checked.
 */
#include "discharge/transfer/frmPTRequestEntry.h"

#include "discharge/transfer/TransferCommon.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/InputDefaults.h"
#include "platform/ui/KeyFilter.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/StationLog.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmPTRequestEntry.h"

#include <QApplication>
#include <QKeyEvent>
#include <optional>

using discharge::transfer::ask;
using discharge::transfer::info;

namespace {

// Widths by grid column, with kFormat naming the same eleven columns. Column 0's -1 is not
// applied, since the loops start at 1. Status at 5 and the request number at 10 are read back by
// position, so moving a column means changing statusWord() and revoke() too.
constexpr int kColumns = 11;
constexpr int kWidths[kColumns] = {-1, 3000, 2000, 1500, 2000, 1000, 1500, 2000, 1500, 2000, 2000};
const char *const kFormat = "  |<Remarks   |<Requesting MD|<Date Requested  |<Requested By  |<Status |<Process Date  "
                            "|<Processed By  |<Revoke Date    |<Revoked By   |<Request No.";

// Throws instead of answering null, so a caller has to stand inside a guard or a try for DbError,
// as validateDoctor() and lookUpDoctor() do.
clsCodeSearch &codeSearch()
{
    auto *search = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
    if (!search)
        throw db::DbError(QStringLiteral("The code search component is not available."));
    return *search;
}

// Trimmed and upper-cased, so that " Processed" in the list still equals the PROCESSED the callers
// compare with.
QString statusWord(const ui::FlexGrid *g, int row)
{
    return g->textMatrix(row, 5).trimmed().toUpper();
}

} // namespace

frmPTRequestEntry::frmPTRequestEntry(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ui(std::make_unique<Ui::frmPTRequestEntry>())
{
    ui->setupUi(this);
    // The request's Remarks column, varchar(500).
    ::ui::limitTexts({{ui->txtRemarks, 500, QStringLiteral("Remarks")}});
    for (QLineEdit *box : {ui->txtRequestingDoctor_1, ui->txtRequestingDoctor_0})
        ::ui::KeyFilter::install(box, ::ui::KeyFilter::UpperCase | ::ui::KeyFilter::NoQuote);
    ui->txtRequestingDoctor_1->installEventFilter(this);
    ui->txtRequestingDoctor_0->installEventFilter(this);
    connect(ui->Command1_0, &QPushButton::clicked, this, [this] { save(); });
    connect(ui->Command1_6, &QPushButton::clicked, this, &frmPTRequestEntry::refresh);
    connect(ui->cmdRevoke, &QPushButton::clicked, this, [this] { revoke(); });
    connect(ui->cmdReqDoc, &QToolButton::clicked, this, &frmPTRequestEntry::lookUpDoctor);
    connect(ui->Command1_2, &QPushButton::clicked, this, [this] {
        if (ask(QStringLiteral("Are you sure to close Rehabilitation Medicine request entry?")))
            accept();
    });
    // A click below the headings makes the row current, which is where revoke() reads it, and
    // enables the button. refresh() disables it again, so cancelling after a reload needs a new
    // click.
    connect(ui->mshflexList, &ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row >= 1) {
            ui->mshflexList->setRow(row);
            ui->cmdRevoke->setEnabled(true);
        }
    });
}

frmPTRequestEntry::~frmPTRequestEntry() = default;

ui::FlexGrid *frmPTRequestEntry::list() const
{
    return ui->mshflexList;
}

void frmPTRequestEntry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded)
        load();
}

void frmPTRequestEntry::load()
{
    m_loaded = true;
    // The order must match the indexes of m_props: entry 3 becomes the admission number in txtId.
    // refresh() queries by that box, so it has to run after the loop.
    const QList<QLineEdit *> boxes = {ui->txtPatient, ui->txtDoctor1, ui->txtDoctor2, ui->txtId, ui->txtPno,
                                      ui->txtDateAdmitted, ui->txtDob, ui->txtRoom, ui->txtAge, ui->txtSex};
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(m_props[i]);
    refresh();
}

void frmPTRequestEntry::refresh()
{
    ui::FlexGrid *g = ui->mshflexList;
    // The grid is first reduced to headings and one blank row, which is what remains when the
    // admission has no requests or the query fails.
    g->clearGrid();
    g->setCols(kColumns);
    g->setRows(2);
    g->setFormatString(QString::fromLatin1(kFormat));
    for (int c = 1; c < kColumns; ++c)
        g->setColWidthTwips(c, kWidths[c]);
    ::ui::guarded([&] {
        const db::Recordset rs =
            shell::connection().callProcedure(QStringLiteral("STATION..LoadPTRequests"), {ui->txtId->text()});
        if (!rs.isEmpty()) {
            g->bindRecordset(rs);
            // Binding may change the columns, so their number and widths are set once more.
            g->setCols(kColumns);
            for (int c = 1; c < kColumns; ++c)
                g->setColWidthTwips(c, kWidths[c]);
        }
        colourRows();
    });
    ui->cmdRevoke->setEnabled(false);
}

void frmPTRequestEntry::colourRows()
{
    ui::FlexGrid *g = ui->mshflexList;
    for (int r = 1; r < g->rows(); ++r) {
        const QString word = statusWord(g, r);
        // Rows with another status, such as those still waiting, keep the grid's own colour. The
        // values are in Visual Basic's order, with red in the low byte: 0x0000FF is red, 0x00FF00
        // green.
        QColor colour;
        if (word == QLatin1String("CANCELED"))
            colour = ::ui::vbColor(0x0000FF);
        else if (word == QLatin1String("PROCESSED"))
            colour = ::ui::vbColor(0x00FF00);
        else
            continue;
        for (int c = 1; c < g->cols(); ++c)
            g->setCellForeColor(r, c, colour);
    }
}

bool frmPTRequestEntry::validateDoctor()
{
    QLineEdit *code = ui->txtRequestingDoctor_1;
    QLineEdit *name = ui->txtRequestingDoctor_0;
    // Cleared at the start, so that the early returns below leave the code unchecked and save()
    // checks it again.
    m_validated = false;
    try {
        // The code 0 stands for a doctor whose name is typed by hand: the name box opens, and the
        // check fails until it holds a name. For other codes the name comes from the search and
        // the box is locked.
        if (code->text().trimmed() != QLatin1String("0")) {
            name->setEnabled(false);
            clsCodeSearch &search = codeSearch();
            if (!search.SearchListing(code->text().trimmed(), clsCodeSearch::Doctors)) {
                info(QStringLiteral("Doctor code not exist."));
                code->setFocus();
                return false;
            }
            // The typed text gives way to the code the search settled on. m_validatedCode is
            // copied from the box after this, so later comparisons are with that code and not with
            // what was typed.
            code->setText(search.DoctorRecord.ResultCode);
            name->setText(search.DoctorRecord.Lastname.trimmed() + QStringLiteral(", ")
                          + search.DoctorRecord.FirstName.trimmed());
        } else {
            name->setEnabled(true);
            name->setFocus();
            if (name->text().trimmed().isEmpty()) {
                info(QStringLiteral("Please enter the name of the requesting doctor."), ::ui::Icon::Exclamation);
                return false;
            }
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return false;
    }
    m_validated = true;
    m_validatedCode = code->text();
    return true;
}

void frmPTRequestEntry::lookUpDoctor()
{
    ::ui::guarded([&] {
        clsCodeSearch &search = codeSearch();
        if (!search.SearchListing(ui->txtRequestingDoctor_1->text().trimmed(), clsCodeSearch::Doctors)) {
            info(QStringLiteral("Doctor code does not exist."));
            return;
        }
        ui->txtRequestingDoctor_1->setText(search.DoctorRecord.ResultCode);
        ui->txtRequestingDoctor_0->setText(search.DoctorRecord.Lastname.trimmed() + QStringLiteral(", ")
                                           + search.DoctorRecord.FirstName.trimmed());
        // Counts as a full check: without it save() and leaving the box would search for the same
        // code once more.
        m_validated = true;
        m_validatedCode = ui->txtRequestingDoctor_1->text();
    });
}

bool frmPTRequestEntry::save()
{
    bool written = false;
    QLineEdit *code = ui->txtRequestingDoctor_1;
    if (code->text().trimmed().isEmpty() || ui->txtRequestingDoctor_0->text().trimmed().isEmpty()) {
        info(QStringLiteral("Please provide requesting doctor."));
        code->setFocus();
        return false;
    }
    // A code typed since its last look-up is looked up now: the request
    // must never carry a doctor nobody checked.
    if ((!m_validated || code->text() != m_validatedCode) && !validateDoctor())
        return false;
    if (ui->txtRemarks->text().trimmed().isEmpty()) {
        info(QStringLiteral("Please provide remarks written by requesting doctor."));
        ui->txtRemarks->setFocus();
        return false;
    }
    // Declining the user validation skips the insert and keeps the entries, yet the list is still
    // refreshed. The validated user's id goes into the row as NurseID.
    if (frmTransaction_UserValidation::ask(this)) {
        ::ui::guarded([&] {
            shell::connection().execute(
                QStringLiteral("INSERT INTO STATION..tbNursePTRequestLink (IDNum, NurseID, Remarks, RequestDocID, RequestDate, "
                               "Status) VALUES (?, ?, ?, ?, GETDATE(), 'P')"),
                {ui->txtId->text(), gValidatedUserId, ui->txtRemarks->text(), code->text()});
            info(QStringLiteral("PT request successfully saved."));
            // Reached after the insert succeeded; when that throws, the boxes keep their text for
            // another attempt. The check is forgotten along with the code, so the next request
            // starts unchecked.
            code->clear();
            ui->txtRequestingDoctor_0->clear();
            ui->txtRemarks->clear();
            m_validated = false;
            m_validatedCode.clear();
            written = true;
        });
    }
    refresh();
    return written;
}

bool frmPTRequestEntry::revoke()
{
    ui::FlexGrid *g = ui->mshflexList;
    const int row = g->row();
    // The status on screen serves for an early refusal that spares the user the validation. It may
    // be out of date, so the decision rests with the UPDATE's own condition on Status further
    // down.
    const QString word = statusWord(g, row);
    if (word == QLatin1String("PROCESSED")) {
        info(QStringLiteral("Sorry, this item was already processed by Rehabilitation Medicine."));
        return false;
    }
    if (word == QLatin1String("CANCELED")) {
        info(QStringLiteral("Sorry, this item is already canceled."));
        return false;
    }
    const QString requestNumber = g->textMatrix(row, 10).trimmed();
    if (requestNumber.isEmpty()) {
        info(QStringLiteral("Please select item to cancel."));
        return false;
    }
    if (!frmTransaction_UserValidation::ask(this))
        return false;
    try {
        db::Connection &conn = shell::connection();
        db::Transaction tx(conn, db::Hold::admission(ui->txtId->text()));
        // Only a request still waiting is cancelled: the department may
        // have taken it up since the list was read.
        const int changed = db::changeWhere(conn,
                                            QStringLiteral("UPDATE STATION..tbNursePTRequestLink SET Status = 'C' "
                                                           "WHERE Requestnum = ? AND Status = 'P'"),
                                            {requestNumber.toInt()});
        // The transaction ends before the list is read again and the message waits for the user,
        // so the admission is not held meanwhile. Suppose request 512 showed as pending and the
        // department has since processed it: the UPDATE matches no row, the refreshed list says
        // PROCESSED, and that is what the user is told.
        if (changed == 0) {
            tx.rollback();
            refresh();
            // What the list shows of the request now; nothing when it is
            // no longer listed.
            std::optional<QString> now;
            for (int r = 1; r < g->rows(); ++r)
                if (g->textMatrix(r, 10).trimmed() == requestNumber)
                    now = statusWord(g, r);
            info(!now                                  ? QStringLiteral("Sorry, this item can no longer be found. Nothing "
                                                                        "was canceled.")
                 : *now == QLatin1String("CANCELED") ? QStringLiteral("Sorry, this item is already canceled.")
                                                      : QStringLiteral("Sorry, this item was already processed by "
                                                                       "Rehabilitation Medicine."));
            return false;
        }
        // The cancellation stands or falls with its log row: the engine may
        // undo both together.
        stationlog::RowOfSave log({.nothingDone = QStringLiteral("Nothing was canceled"),
                                   .action = QStringLiteral("cancellation"),
                                   .stillSo = QStringLiteral("The request is still pending."),
                                   .notDone = QStringLiteral("Rehabilitation request not canceled")},
                                  ui->txtId->text(), stationlog::cancelledRehabRemark(requestNumber), gValidatedUserId,
                                  gStationCode);
        // Written inside the transaction: if this throws, the commit is not reached, and the
        // status change does not stand without its log row. committed() has to follow the commit,
        // since until then the cancellation can still fail.
        log.write(conn);
        tx.commit();
        log.committed();
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return false;
    }
    info(QStringLiteral("Item was successfully canceled."));
    refresh();
    return true;
}

bool frmPTRequestEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == ui->txtRequestingDoctor_1) {
            // The former doctor's name goes first, so it cannot stand beside a code that is then
            // not found. For code 0 the emptied box makes validateDoctor() ask for a name and move
            // the focus there.
            ui->txtRequestingDoctor_0->clear();
            validateDoctor();
            return true;
        }
        if (enter && watched == ui->txtRequestingDoctor_0) {
            // Enter acts like Tab here; answering true keeps it from the dialog's default button.
            focusNextChild();
            return true;
        }
    } else if (watched == ui->txtRequestingDoctor_1 && ::ui::leavesForAnotherControl(event)) {
        // Leaving for the look-up button runs no validation; nor does a
        // box nobody typed into since.
        if (QApplication::focusWidget() != ui->cmdReqDoc
            && !ui->txtRequestingDoctor_1->text().isEmpty()
            && (!m_validated || ui->txtRequestingDoctor_1->text() != m_validatedCode))
            validateDoctor();
    }
    return QDialog::eventFilter(watched, event);
}
