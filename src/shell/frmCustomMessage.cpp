/*
 * Shows a message in a modal window with one OK button, sized to its text. The static showMessage
 * builds the window on the stack, gives it the text through setMessage, which also measures and
 * fixes the box's size, and then runs it modally. An event filter passes focus that reaches the
 * text box or the picture on to the button.
 */
#include "shell/frmCustomMessage.h"

#include "platform/ui/ModalDialog.h"
#include "ui_frmCustomMessage.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QtMath>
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
    QPlainTextEdit *box = ui->txtMessage;
    box->setPlainText(text);
    // The window is as large as its message, as a message box is: the text
    // wraps at a readable width, the box holds its lines and no more.
    const QFontMetrics fm = box->fontMetrics();
    // Both sides need the document's margin and the frame, plus 4 spare pixels: a margin of 4 and
    // a frame of 1 give 2 * 5 + 4 = 14.
    const int margins = 2 * (qCeil(box->document()->documentMargin()) + box->frameWidth()) + 4;
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    // Follows the longest line within 30 to 70 average characters: at 7 pixels each, a 600-pixel
    // line gets 490 and wraps, a 50-pixel one gets 210.
    const int textWidth = qBound(fm.averageCharWidth() * 30, widest + 2, fm.averageCharWidth() * 70);
    // Only this rectangle's height is used; 100000 just leaves room for the wrapped lines.
    const QRect lines = fm.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, text);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFixedSize(textWidth + margins, lines.height() + margins);
    adjustSize();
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
