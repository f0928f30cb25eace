#include "returns/frmPendingReturnedItems.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "returns/PendingRequests.h"
#include "shell/Session.h"
#include "shell/frmTransaction_UserValidation.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace returns {

namespace {
const QString kNotification = QStringLiteral("Notification");
}

frmPendingReturnedItems::frmPendingReturnedItems(const QString &admissionId, bool csrMode, QWidget *parent)
    : QDialog(parent), m_idNum(QString(admissionId).remove(QLatin1Char(' '))),
      m_revenue(csrMode ? QStringLiteral("CC") : QStringLiteral("PC"))
{
    setObjectName(QStringLiteral("frmPendingReturnedItems"));
    setWindowTitle(QStringLiteral("Pending Requests for Returned Items"));
    resize(900, 420);
    auto *main = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("List of Pending Requests"), this);
    auto *lay = new QVBoxLayout(frame);
    m_grid = new ui::FlexGrid(frame);
    m_grid->setObjectName(QStringLiteral("grdPending"));
    lay->addWidget(m_grid);
    main->addWidget(frame, 1);
    auto *buttons = new QHBoxLayout;
    const struct { const char *name; const char *caption; } defs[] = {
        {"cmdRevoke", "&Revoke"}, {"cmdRefresh", "&Refresh"}, {"cmdClose", "&Close"}};
    QPushButton *b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = new QPushButton(QString::fromLatin1(defs[i].caption), this);
        b[i]->setObjectName(QString::fromLatin1(defs[i].name));
        b[i]->setAutoDefault(false);
        buttons->addWidget(b[i]);
    }
    main->addLayout(buttons);
    connect(b[0], &QPushButton::clicked, this, &frmPendingReturnedItems::revoke);
    connect(b[1], &QPushButton::clicked, this, &frmPendingReturnedItems::loadPendingRequests);
    connect(b[2], &QPushButton::clicked, this, &QDialog::reject);
    loadPendingRequests();
}

void frmPendingReturnedItems::loadPendingRequests()
{
    ui::guarded([&] {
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
        ui::msgBox(QStringLiteral("Please select item to revoke."), ui::Buttons::Ok, ui::Icon::Information, kNotification);
        return;
    }
    const QString refresh = QStringLiteral("Sorry, you can't revoke this item. It's no longer pending.");
    if (m_grid->textMatrix(r, 7).toUpper() != QLatin1String("PENDING")) {
        ui::msgBox(refresh, ui::Buttons::Ok, ui::Icon::Information, kNotification);
        return;
    }
    if (!frmTransaction_UserValidation::ask(this, 1))
        return;
    ui::guarded([&] {
        const QString description = m_grid->textMatrix(r, 4);
        if (!revokeReturnRequest(shell::connection(), m_idNum, m_revenue, m_grid->textMatrix(r, 2),
                                 m_grid->textMatrix(r, 3), m_grid->textMatrix(r, 8), gValidatedUserId,
                                 gValidationRemarks)) {
            ui::msgBox(refresh, ui::Buttons::Ok, ui::Icon::Information, kNotification);
        } else {
            ui::msgBox(QStringLiteral("You have successfully revoked ") + description + QStringLiteral("."),
                       ui::Buttons::Ok, ui::Icon::Information, kNotification);
        }
        loadPendingRequests();
    });
}

} // namespace returns
