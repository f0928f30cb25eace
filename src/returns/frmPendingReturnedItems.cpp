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

frmPendingReturnedItems::frmPendingReturnedItems(const PendingPatient &patient, bool csrMode, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmPendingReturnedItems>()),
      m_idNum(QString(patient.IdNum).remove(QLatin1Char(' '))),
      m_revenue(csrMode ? QStringLiteral("CC") : QStringLiteral("PC"))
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
    connect(ui->cmdRefresh, &QPushButton::clicked, this, &frmPendingReturnedItems::loadPendingRequests);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    loadPendingRequests();
}

frmPendingReturnedItems::frmPendingReturnedItems(const QString &admissionId, bool csrMode, QWidget *parent)
    : frmPendingReturnedItems(PendingPatient{admissionId, {}, {}, {}, {}, {}, {}, {}}, csrMode, parent)
{
}

frmPendingReturnedItems::~frmPendingReturnedItems() = default;

QString frmPendingReturnedItems::patientBox(const QString &name) const
{
    const auto *box = findChild<QLineEdit *>(QStringLiteral("txt") + name);
    return box ? box->text() : QString();
}

void frmPendingReturnedItems::loadPendingRequests()
{
    ::ui::guarded([&] {
        m_grid->bindRecordset(pendingReturnRequests(shell::connection(), m_idNum, m_revenue));
        for (int r = 1; r < m_grid->rows(); ++r) {
            const QColor colour = m_grid->textMatrix(r, 7).toUpper() == QLatin1String("PENDING") ? Qt::black : Qt::red;
            for (int c = 0; c < m_grid->cols(); ++c)
                m_grid->setCellForeColor(r, c, colour);
        }
    });
}

void frmPendingReturnedItems::revoke()
{
    const int r = m_grid->row();
    if (r <= 0 || m_grid->textMatrix(r, 2).trimmed().isEmpty()) {
        ::ui::msgBox(QStringLiteral("Please select item to revoke."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                     kNotification);
        return;
    }
    const QString refresh = QStringLiteral("Sorry, you can't revoke this item. It's no longer pending.");
    if (m_grid->textMatrix(r, 7).toUpper() != QLatin1String("PENDING")) {
        ::ui::msgBox(refresh, ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
        return;
    }
    if (!frmTransaction_UserValidation::ask(this, 1))
        return;
    ::ui::guarded([&] {
        const QString description = m_grid->textMatrix(r, 4);
        if (!revokeReturnRequest(shell::connection(), m_idNum, m_revenue, m_grid->textMatrix(r, 2),
                                 m_grid->textMatrix(r, 3), m_grid->textMatrix(r, 8), gValidatedUserId,
                                 gValidationRemarks)) {
            ::ui::msgBox(refresh, ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
        } else {
            ::ui::msgBox(QStringLiteral("You have successfully revoked ") + description + QStringLiteral("."),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
        }
        loadPendingRequests();
    });
}

} // namespace returns
