/*
 * Lists the return requests of one admission and lets a signed-in nurse revoke one that is still
 * pending. Both constructors end in refresh, which empties the grid to its headings and then reads
 * the requests for m_idNum. A revocation checks the status on screen first and leaves the final
 * word to revokeReturnRequest, then refreshes the list whether it was accepted or refused.
 */
#include "returns/frmPendingReturnedItems.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "returns/PendingRequests.h"
#include "shell/Session.h"
#include "shell/frmTransaction_UserValidation.h"

#include "ui_frmPendingReturnedItems.h"

#include <QLineEdit>
#include <QPushButton>

namespace returns {

namespace {
const QString kNotification = QStringLiteral("Notification");
}

// Every blank is taken out of the number, not only those at its ends, so " 12 34" becomes "1234".
// The openers pass the text of a header box, which begins with a blank, and m_idNum goes into the
// queries as it stands.
frmPendingReturnedItems::frmPendingReturnedItems(const PendingPatient &patient, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmPendingReturnedItems>()),
      m_idNum(QString(patient.IdNum).remove(QLatin1Char(' ')))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_grid = ui->grdPending;
    ui->txtIdNum->setText(m_idNum);
    ui->txtHospNo->setText(patient.HospNo);
    ui->txtRoom->setText(patient.Room);
    ui->txtStation->setText(patient.Station);
    ui->txtPName->setText(patient.PName);
    ui->txtDoctor->setText(patient.Doctor);
    ui->txtAge->setText(patient.Age);
    ui->txtSex->setText(patient.Sex);
    // Long names and stations are read from their first character.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->setCursorPosition(0);
    connect(ui->cmdRevoke, &QPushButton::clicked, this, &frmPendingReturnedItems::revoke);
    connect(ui->cmdRefresh, &QPushButton::clicked, this, &frmPendingReturnedItems::refresh);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // This has to come after m_grid is set, because the list is formatted and filled through that
    // pointer.
    refresh();
}

// Hands over to the other constructor, so that the number is stripped of blanks and the list is
// read in the same way.
frmPendingReturnedItems::frmPendingReturnedItems(const QString &admissionId, QWidget *parent)
    : frmPendingReturnedItems(PendingPatient{admissionId, {}, {}, {}, {}, {}, {}, {}}, parent)
{
}

frmPendingReturnedItems::~frmPendingReturnedItems() = default;

QString frmPendingReturnedItems::patientBox(const QString &name) const
{
    const auto *box = findChild<QLineEdit *>(QStringLiteral("txt") + name);
    // A name without a matching box gives an empty text, the same answer as for an empty box.
    return box ? box->text() : QString();
}

void frmPendingReturnedItems::refresh()
{
    // The formatting comes first, so that a failed or empty read leaves the headings over one
    // blank row and no lines of an earlier read.
    formatPendingList();
    loadPendingRequests();
}

void frmPendingReturnedItems::formatPendingList()
{
    m_grid->clearGrid();
    m_grid->setFormatString(QStringLiteral(
        "  |<Date/Time Requested|<Ref. No. |<Code |<Description |<Qty |Net Amount|Status|Credit Memo"));
    m_grid->setRows(2);
    m_grid->setCols(9);
    m_grid->resetToOneEmptyRow();
    // The first column is the grid's fixed one and holds nothing.
    const int widths[] = {0, 2000, 1000, 700, 3000, 500, 1100, 1000, 1300};
    for (int c = 0; c < 9; ++c)
        m_grid->setColWidthTwips(c, widths[c]);
}

void frmPendingReturnedItems::loadPendingRequests()
{
    ::ui::guarded([&] {
        const db::Recordset requests = pendingReturnRequests(shell::connection(), m_idNum);
        // An admission without requests keeps the empty row under the
        // list's own headings.
        if (!requests.isEmpty())
            m_grid->bindRecordset(requests);
        for (int r = 1; r < m_grid->rows(); ++r) {
            // Lines still pending are black, and those with another status are red. The comparison
            // ignores case, as the one in revoke does, so the colour shows which lines revoke will
            // accept.
            const QColor colour = m_grid->textMatrix(r, 7).toUpper() == QLatin1String("PENDING") ? Qt::black : Qt::red;
            for (int c = 0; c < m_grid->cols(); ++c)
                m_grid->setCellForeColor(r, c, colour);
        }
    });
}

void frmPendingReturnedItems::revoke()
{
    const int r = m_grid->row();
    // The reference number tells a real request from the blank row of an empty list, which can be
    // the current row too.
    if (r <= 0 || m_grid->textMatrix(r, 2).trimmed().isEmpty()) {
        ::ui::msgBox(QStringLiteral("Please select item to revoke."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                     kNotification);
        return;
    }
    const QString noLongerPending = QStringLiteral("Sorry, you can't revoke this item. It's no longer pending.");
    // This looks at the status as last read and spares the nurse a sign-in for a request already
    // settled. The request may still change during the sign-in, which is why the refusal from
    // revokeReturnRequest gives the same message.
    if (m_grid->textMatrix(r, 7).toUpper() != QLatin1String("PENDING")) {
        ::ui::msgBox(noLongerPending, ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
        return;
    }
    // An abandoned sign-in ends the revocation without a message. A completed one leaves the user
    // and the remarks in the session globals that are passed on below.
    if (!frmTransaction_UserValidation::ask(this, 1))
        return;
    ::ui::guarded([&] {
        const QString description = m_grid->textMatrix(r, 4);
        if (!revokeReturnRequest(shell::connection(), m_idNum, m_grid->textMatrix(r, 2), m_grid->textMatrix(r, 3),
                                 m_grid->textMatrix(r, 8), gValidatedUserId, gValidationRemarks)) {
            ::ui::msgBox(noLongerPending, ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
        } else {
            ::ui::msgBox(QStringLiteral("You have successfully revoked ") + description + QStringLiteral("."),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
        }
        // Read again after a refusal too, since a refusal means the status on screen is out of
        // date.
        refresh();
    });
}

} // namespace returns
