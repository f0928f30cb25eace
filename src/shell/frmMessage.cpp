/*
 * Runs one dialog in two layouts, a yes/no question and a one-button alert. The static ask and
 * alert each build a box on the stack and run it modally; both buttons go through answer, which
 * stores the result in the global gIsMessageConfirmed and closes the box. Hiding restores the
 * question layout, so setAlert has to be called again before another showing as an alert.
 */
#include "shell/frmMessage.h"

#include "platform/ui/ModalDialog.h"
#include "platform/ui/WindowFrame.h"
#include "shell/Session.h"
#include "ui_frmMessage.h"

#include <QStyle>

frmMessage::frmMessage(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::frmMessage>())
{
    ui->setupUi(this);
    // Fixed border, no minimise or maximise, no task-bar entry.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    connect(ui->cmdOption_0, &QPushButton::clicked, this, [this] { answer(true); });
    // In an alert this button is the OK, so pressing it also rejects the dialog and leaves the
    // global false.
    connect(ui->cmdOption_1, &QPushButton::clicked, this, [this] { answer(false); });
    restoreQuestionLayout();
    // Keeps the window at the layout's size hint, so it resizes when the text changes or a button
    // is hidden.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmMessage::~frmMessage() = default;

QString frmMessage::questionText()
{
    return QStringLiteral("The request entered were not yet sent to the departments!\n"
                          "Press Yes Button to send the request now\n"
                          "Press No Button to cancel the request.");
}

void frmMessage::restoreQuestionLayout()
{
    m_alert = false;
    ui->lblMessage->setText(questionText());
    ui->lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->lblMessage->setContentsMargins(0, 0, 0, 0);
    ui->layImage->setContentsMargins(0, 0, 0, 0);
    ui->cmdOption_0->show();
    ui->cmdOption_1->setText(QStringLiteral("NO"));
    ui->cmdOption_1->setDefault(false);
    ui->cmdOption_0->setDefault(true);
}

void frmMessage::setAlert(const QString &text)
{
    m_alert = true;
    ui->cmdOption_0->hide();
    ui->cmdOption_0->setDefault(false);
    ui->cmdOption_1->setText(QStringLiteral("OK"));
    ui->cmdOption_1->setDefault(true);
    ui->lblMessage->setText(text);
    ui->lblMessage->setAlignment(Qt::AlignCenter);
    // The text sits lower (540 twips down) and the picture at the top
    // (60 twips), the OK button in the middle of the box.
    ui->lblMessage->setContentsMargins(0, 36, 0, 0);
    // At 15 twips to the pixel, 540 / 15 gives the 36 above and 60 / 15 gives 4.
    ui->layImage->setContentsMargins(0, 4, 0, 0);
}

void frmMessage::answer(bool confirmed)
{
    gIsMessageConfirmed = confirmed;
    if (confirmed)
        accept();
    else
        reject();
}

void frmMessage::showEvent(QShowEvent *event)
{
    // An alert resets it too, so the answer to a question must be read before the next box opens.
    gIsMessageConfirmed = false;
    QDialog::showEvent(event);
}

void frmMessage::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // From here isAlert() answers false, even for a box just shown as an alert.
    restoreQuestionLayout();
}

bool frmMessage::ask(QWidget *parent)
{
    frmMessage box(parent);
    ::ui::execModal(box);
    return gIsMessageConfirmed;
}

void frmMessage::alert(const QString &text, QWidget *parent)
{
    frmMessage box(parent);
    box.setAlert(text);
    ::ui::execModal(box);
}
