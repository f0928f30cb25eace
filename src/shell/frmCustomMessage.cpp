#include "shell/frmCustomMessage.h"

#include "platform/ui/ModalDialog.h"
#include "ui_frmCustomMessage.h"

#include <QEvent>
#include <QStyle>

frmCustomMessage::frmCustomMessage(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmCustomMessage>())
{
    ui->setupUi(this);
    // Fixed border, no control box: the window closes only by its OK button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    ui->txtMessage->setTextInteractionFlags(Qt::NoTextInteraction);
    ui->txtMessage->viewport()->setCursor(Qt::ArrowCursor);
    ui->txtMessage->installEventFilter(this);
    ui->Picture1->installEventFilter(this);
    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::accept);
    ui->Command1->setDefault(true);
    ui->Command1->setFocus();
}

frmCustomMessage::~frmCustomMessage() = default;

void frmCustomMessage::setMessage(const QString &text)
{
    ui->txtMessage->setPlainText(text);
}

QString frmCustomMessage::message() const
{
    return ui->txtMessage->toPlainText();
}

bool frmCustomMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == ui->txtMessage || watched == ui->Picture1))
        ui->Command1->setFocus();
    return QDialog::eventFilter(watched, event);
}

void frmCustomMessage::showMessage(const QString &text, QWidget *parent)
{
    frmCustomMessage window(parent);
    window.setMessage(text);
    ::ui::execModal(window);
}
