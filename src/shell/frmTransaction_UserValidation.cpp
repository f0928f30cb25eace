#include "shell/frmTransaction_UserValidation.h"
#include "platform/ui/EscKey.h"

#include "platform/db/DbError.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/SignInCheck.h"
#include "shell/frmCMRemarks.h"
#include "ui_frmTransaction_UserValidation.h"

#include <QKeyEvent>
#include <QStyle>
#include <QPainter>
#include <qdrawutil.h>

namespace shell {

QString appendRemark(const QString &reason, const QString &pickedRemark)
{
    const QString remark = pickedRemark.trimmed();
    // An empty pick counts as present: nothing to add.
    if (reason.contains(remark))
        return reason;
    if (reason.trimmed().isEmpty())
        return reason + remark;
    return reason + QStringLiteral(", ") + remark;
}

} // namespace shell

namespace {

QString unauthorizedMessage()
{
    return QStringLiteral("Unauthorized User for this department(") + gStationCode.trimmed() + QLatin1Char('-') +
           gStationName.trimmed() + QLatin1Char(')');
}

bool isEnterKey(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

frmTransaction_UserValidation::frmTransaction_UserValidation(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::frmTransaction_UserValidation>())
{
    ui->setupUi(this);
    ::ui::setEscCloses(this);
    // A quote typed in the sign-in's fields is dropped, as the old form's key
    // preview did. The reason keeps its quotes, typed or pasted: it reaches
    // the database bound, and a reason stored without them is not the one
    // the nurse gave (nor as long).
    for (QWidget *field : {static_cast<QWidget *>(ui->txtUserID), static_cast<QWidget *>(ui->txtAccessCode)})
        ::ui::KeyFilter::install(field, ::ui::KeyFilter::NoQuote);
    ::ui::limitTexts({{ui->txtRemarks, shell::kValidationRemarksLength, QStringLiteral("Reason")}});
    ui->txtUserID->installEventFilter(this);
    ui->txtAccessCode->installEventFilter(this);
    ui->cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmTransaction_UserValidation::confirm);
    connect(ui->cmdSearch, &QToolButton::clicked, this, &frmTransaction_UserValidation::searchRemarks);
}

frmTransaction_UserValidation::~frmTransaction_UserValidation() = default;

bool frmTransaction_UserValidation::ask(QWidget *parent, int postOrCancel)
{
    frmTransaction_UserValidation dlg(parent);
    dlg.setPostOrCancel(qint16(postOrCancel));
    ::ui::execModal(dlg);
    return !gValidatedUserId.isEmpty();
}

void frmTransaction_UserValidation::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Every showing starts with nobody signed in; the reason of an
        // earlier cancellation stays until this showing replaces it.
        gValidatedUserId.clear();
        gValidatedUserName.clear();
        const bool withReason = m_postOrCancel != 0;
        ui->fraRemarks->setVisible(withReason);
        ui->cmdOK->setVisible(withReason);
        // The old form's heights (15 twips to a pixel), never less than the
        // fields need with a larger font.
        const int twips = withReason ? kReasonHeightTwips : kPlainHeightTwips;
        layout()->invalidate();
        setFixedHeight(qMax(twips / 15, minimumSizeHint().height()));
        ui->txtUserID->setFocus();
    }
    QDialog::setVisible(visible);
    if (!visible)
        m_postOrCancel = 0;
}

bool frmTransaction_UserValidation::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnterKey(event)) {
        if (watched == ui->txtUserID) {
            focusNextChild();
            return true;
        }
        if (watched == ui->txtAccessCode) {
            confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmTransaction_UserValidation::confirm()
{
    gValidatedUserName.clear();
    std::optional<shell::CheckedUser> user;
    try {
        user = shell::checkUserDepartmentAccess(shell::connection(), ui->txtUserID->text(), ui->txtAccessCode->text(),
                                                gStationCode);
    } catch (const db::DbError &e) {
        // The check could not be made: nobody is signed in.
        ShowErrorMessage(e);
        gValidatedUserId.clear();
        QDialog::done(QDialog::Rejected);
        return;
    }
    if (!user) {
        ::ui::msgBox(unauthorizedMessage(), ::ui::Buttons::Ok, ::ui::Icon::Information, QStringLiteral("Notification"));
        gValidatedUserId.clear();
        QDialog::done(QDialog::Rejected);
        return;
    }
    gValidatedUserName = user->fullName();
    gValidatedUserId = ui->txtUserID->text().trimmed();

    const QString reason = ui->txtRemarks->toPlainText();
    if (m_postOrCancel == 1 && gIsAllowEntryOfReasonForCancellation) {
        gValidationRemarks.clear();
        QString bare = reason;
        bare.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        if (bare.trimmed().isEmpty()) {
            ::ui::msgBox(QStringLiteral("Please enter reason of cancellation."), ::ui::Buttons::Ok, ::ui::Icon::Critical,
                         QStringLiteral("Notification"));
            ui->txtRemarks->setFocus();
            return;
        }
    }
    if (m_postOrCancel == 1) {
        QString oneLine = reason;
        oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        gValidationRemarks = oneLine.trimmed();
    }
    accept();
}

void frmTransaction_UserValidation::reject()
{
    // Also after a sign-in that still waits for its reason: the opener must
    // never see a user without the reason that was required.
    gValidatedUserId.clear();
    QDialog::reject();
}

void frmTransaction_UserValidation::searchRemarks()
{
    frmCMRemarks picker(this);
    ::ui::execModal(picker);
    const QString reason = ui->txtRemarks->toPlainText();
    const QString updated = shell::appendRemark(reason, picker.SelectedRemarks());
    if (::ui::KeyFilter::charCount(updated) > shell::kValidationRemarksLength) {
        ::ui::msgBox(::ui::KeyFilter::tooLongMessage(QStringLiteral("Reason"), shell::kValidationRemarksLength),
                     ::ui::Buttons::Ok, ::ui::Icon::Exclamation, QStringLiteral("Notification"));
        return;
    }
    if (updated != reason) {
        ui->txtRemarks->setPlainText(updated);
        ui->txtRemarks->moveCursor(QTextCursor::End);
    }
}

void frmTransaction_UserValidation::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), false);
}
