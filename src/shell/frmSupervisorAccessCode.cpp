/*
 * Asks a second person to sign in and approve an action, and passes the answer back through global
 * mailboxes. ask() runs the dialog modally; showing it empties the mailboxes, and confirm() fills
 * them only after the sign-in for the current station and the supervisory right have both passed.
 * A refusal or a database error closes the dialog with the mailboxes empty, so the opener has to
 * call ask() again for another try.
 */
#include "shell/frmSupervisorAccessCode.h"
#include "platform/ui/EscKey.h"

#include "platform/db/DbError.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/Session.h"
#include "shell/SignInCheck.h"
#include "shell/UserRights.h"
#include "ui_frmSupervisorAccessCode.h"

#include <QKeyEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

QString unauthorizedMessage()
{
    // With station code "ER" and name "Emergency" the text ends in "department(ER-Emergency)".
    return QStringLiteral("Unauthorized User for this department(") + gStationCode.trimmed() + QLatin1Char('-') +
           gStationName.trimmed() + QLatin1Char(')');
}

void notify(const QString &text)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
}

} // namespace

frmSupervisorAccessCode::frmSupervisorAccessCode(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::frmSupervisorAccessCode>())
{
    ui->setupUi(this);
    // A quote typed in any field is dropped, as the old form's key preview did.
    ::ui::KeyFilter::install(ui->txtUserID, ::ui::KeyFilter::NoQuote);
    ::ui::KeyFilter::install(ui->txtAccessCode, ::ui::KeyFilter::NoQuote);
    ui->txtUserID->installEventFilter(this);
    ui->txtAccessCode->installEventFilter(this);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmSupervisorAccessCode::confirm);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmSupervisorAccessCode::reject);
    ::ui::setCancelButton(this, ui->cmdClose);
}

frmSupervisorAccessCode::~frmSupervisorAccessCode() = default;

bool frmSupervisorAccessCode::ask(QWidget *parent)
{
    frmSupervisorAccessCode dlg(parent);
    ::ui::execModal(dlg);
    // The answer comes from the mailbox, not from the dialog's result code, so a blank user ID
    // never counts as an approval.
    return !gSupervisorId.trimmed().isEmpty();
}

void frmSupervisorAccessCode::setVisible(bool visible)
{
    // Only a change from hidden to visible clears; hiding must leave the mailboxes alone, because
    // ask() reads them after the dialog has closed.
    if (visible && !isVisible()) {
        gSupervisorId.clear();
        gValidationRemarks.clear();
        ui->txtUserID->setFocus();
    }
    QDialog::setVisible(visible);
}

bool frmSupervisorAccessCode::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == ui->txtUserID) {
                focusNextChild();
                // Returning true consumes Enter, so it only moves the focus and does not also
                // reach the dialog's default button.
                return true;
            }
            if (watched == ui->txtAccessCode) {
                confirm();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSupervisorAccessCode::confirm()
{
    const QString userId = ui->txtUserID->text().trimmed();
    // Cleared before the checks, so each early return below leaves no approval behind.
    gSupervisorId.clear();
    gValidationRemarks.clear();
    // Both checks share this try: a database error in either one ends as a refusal.
    try {
        const auto user = shell::checkUserDepartmentAccess(shell::connection(), userId, ui->txtAccessCode->text(),
                                                           gStationCode);
        gValidatedUserName = user ? user->fullName() : QString();
        if (!user) {
            notify(unauthorizedMessage());
            QDialog::done(QDialog::Rejected);
            return;
        }
        // Mended: the right is the signing supervisor's own. The old dialog
        // tested the desktop's user, so a nurse's valid sign-in passed at a
        // supervisor's desktop and a supervisor's was refused at a nurse's.
        if (!CheckUserRight(QString::fromLatin1(kSupervisoryRight), userId)) {
            notify(QStringLiteral("Sorry, you don't have supervisory rights."));
            QDialog::done(QDialog::Rejected);
            return;
        }
    } catch (const db::DbError &e) {
        // The check could not be made: nothing is approved.
        ShowErrorMessage(e);
        QDialog::done(QDialog::Rejected);
        return;
    }
    // Reached only when both checks have passed; the ID stored is the trimmed one that was
    // checked.
    gSupervisorId = userId;
    gValidationRemarks = QStringLiteral("Allowed ");
    accept();
}

void frmSupervisorAccessCode::reject()
{
    gSupervisorId.clear();
    gValidationRemarks.clear();
    QDialog::reject();
}

void frmSupervisorAccessCode::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), false);
}
