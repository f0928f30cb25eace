/*
 * Runs the character's window: its picture, its hops, the sentences it says and the nurse's
 * dragging. Speak() queues a sentence and sayNext() puts it in the balloon and starts a timer,
 * whose timeout calls sayNext() again until the queue is empty. Each change of sentence goes
 * through refit(), which chooses the place anew or, after a drag, only brings the balloon along.
 * Whether anything is seen depends on m_shown, which Show() and Hide() set, and on m_aside and
 * m_silent, which the placing sets.
 */
#include "shell/Assistant.h"
#include "shell/SpeechBalloon.h"

#include <QBitmap>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

Assistant::Assistant(const QString &characterId, const QString &pictureFile, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_characterId(characterId)
{
    // The character is only looked at and clicked: the keyboard stays with
    // the window the nurse works in, also when the window in front of it
    // closes and the window system looks for the next one to give it to.
    setObjectName(QStringLiteral("Agent1"));
    setWindowTitle(characterId);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setToolTip(QStringLiteral("Double click me to view the list!"));

    m_balloon = new SpeechBalloon(this);
    m_balloon->hide();
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_fullPicture = QPixmap(pictureFile);
    if (m_fullPicture.isNull())
        m_fullPicture = drawnPicture();
    scalePicture(100);

    // Restarting a running single-shot timer leaves one timeout, so a burst of requests ends in
    // one place(). The flags are tested again there because a Hide() or a drag may come in
    // between.
    m_placeSoon = new QTimer(this);
    m_placeSoon->setObjectName(QStringLiteral("placeSoon"));
    m_placeSoon->setSingleShot(true);
    m_placeSoon->setInterval(0);
    connect(m_placeSoon, &QTimer::timeout, this, [this] {
        if (m_shown && !m_dragged)
            place();
    });

    m_speech = new QTimer(this);
    m_speech->setSingleShot(true);
    connect(m_speech, &QTimer::timeout, this, &Assistant::sayNext);

    m_bounce = new QVariantAnimation(this);
    m_bounce->setStartValue(0.0);
    m_bounce->setEndValue(1.0);
    m_bounce->setDuration(900);
    connect(m_bounce, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // Three hops, a few pixels high.
        const int offset = -int(std::lround(std::abs(std::sin(v.toDouble() * 3 * M_PI)) * kHopHeight));
        // Moves by the difference to the last step, so a change of position during the bounce is
        // kept: from offset -3 to -8 it goes up 5 pixels. The last value gives offset 0, back
        // where it stood.
        move(x(), y() + offset - m_bounceOffset);
        m_bounceOffset = offset;
        followWithBalloon();
    });
    connect(m_bounce, &QVariantAnimation::finished, this, [this] { m_animation.clear(); });
}

Assistant::~Assistant() = default;

int Assistant::readingTimeMs(const QString &text)
{
    // Up to 35 characters get the minimum (35 * 70 = 2450); 100 characters stay 7000 ms.
    return std::max(2500, int(text.size()) * 70);
}

QString Assistant::balloonText() const
{
    return m_balloon->text();
}

QRect Assistant::balloonGeometry() const
{
    return m_balloon->isHidden() ? QRect() : m_balloon->geometry();
}

void Assistant::scalePicture(int percent)
{
    m_percent = percent;
    // Scaled from the full picture each time, so shrinking and growing again loses no sharpness.
    const QPixmap pm = percent == 100 ? m_fullPicture
                                      : m_fullPicture.scaled(m_fullPicture.size() * percent / 100, Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation);
    m_picture->setPixmap(pm);
    m_picture->setGeometry(QRect(QPoint(0, 0), pm.size()));
    resize(pm.size());
    // Only the picture is the character: clicks beside it reach the window
    // below.
    const QBitmap mask = pm.mask();
    // A picture without transparency has no mask; its whole rectangle then takes the clicks.
    setMask(mask.isNull() ? QRegion(rect()) : QRegion(mask));
}

void Assistant::Show()
{
    // Placing comes first because it decides m_aside, which is read below.
    if (!m_placed || !m_dragged)
        place();
    m_shown = true;
    // m_shown stays true, so standAt() can bring the character out once there is room.
    if (m_aside)
        return;
    show();
    raise();
    if (!m_balloon->text().isEmpty() && !m_silent) {
        m_balloon->show();
        m_balloon->raise();
    }
}

void Assistant::Hide()
{
    // The speech timer runs on: queued sentences pass unseen, and the one current at the next
    // Show() appears then.
    m_shown = false;
    hide();
    m_balloon->hide();
}

void Assistant::Stop()
{
    if (m_bounce->state() == QAbstractAnimation::Running)
        m_bounce->stop();
    // Stopped in mid-hop, the picture is still lifted: an offset of -5 is undone by moving 5
    // pixels down.
    if (m_bounceOffset != 0) {
        move(x(), y() - m_bounceOffset);
        m_bounceOffset = 0;
    }
    // An animation stopped early does not emit finished, so the name is cleared here.
    m_animation.clear();
    m_queue.clear();
    m_speech->stop();
    m_balloon->hide();
    // Emptied before refit(), which otherwise would still reserve room for the balloon.
    m_balloon->setText(QString());
    refit();
}

void Assistant::Play(const QString &animation)
{
    if (animation.compare(QLatin1String("announce"), Qt::CaseInsensitive) != 0)
        return;
    m_animation = animation;
    // m_bounceOffset is left as it is: the new run's steps subtract it, so an interrupted hop does
    // not add up.
    m_bounce->stop();
    m_bounce->start();
}

void Assistant::Speak(const QString &text)
{
    m_spoken << text;
    m_queue << text;
    // A running timer means a sentence is still being read; its timeout fetches this one.
    if (!m_speech->isActive())
        sayNext();
}

void Assistant::sayNext()
{
    if (m_queue.isEmpty()) {
        m_balloon->hide();
        m_balloon->setText(QString());
        refit();
        return;
    }
    const QString text = m_queue.takeFirst();
    m_balloon->setText(text);
    if (m_shown && !m_silent && !m_aside)
        m_balloon->show();
    refit();
    m_speech->start(readingTimeMs(text));
}

void Assistant::refit()
{
    // Before the first placing there is nothing to correct; Show() will place it.
    if (!m_placed && !m_shown)
        return;
    // A sentence began or the balloon closed: the character may now cover
    // another control, or the balloon run off the screen.
    if (!m_dragged && m_area)
        place();
    else
        followWithBalloon();
}

void Assistant::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit DblClick(m_characterId);
}

void Assistant::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragFrom = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void Assistant::mouseMoveEvent(QMouseEvent *event)
{
    // The nurse may drag the character out of the way; its balloon follows.
    if (event->buttons() & Qt::LeftButton) {
        // Keeps the gripped point under the pointer: gripped at (40, 50), with the pointer at
        // (520, 410), the window goes to (480, 360).
        move(event->globalPosition().toPoint() - m_dragFrom);
        // From here on the automatic placing leaves the position alone.
        m_dragged = true;
        m_silent = false;
        keepOnScreen();
        followWithBalloon();
    }
    QWidget::mouseMoveEvent(event);
}

QPixmap Assistant::drawnPicture()
{
    // A plain figure: a round head with a turban over a blue robe.
    QPixmap pm(96, 120);
    // A new pixmap's content is undefined; the transparent ground also gives scalePicture() the
    // figure's outline.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 40, 90), 2));
    p.setBrush(QColor(70, 110, 200));
    QPainterPath robe;
    robe.moveTo(48, 50);
    robe.cubicTo(90, 70, 80, 118, 48, 118);
    robe.cubicTo(16, 118, 6, 70, 48, 50);
    p.drawPath(robe);
    p.setBrush(QColor(120, 170, 240));
    p.drawEllipse(QPointF(48, 40), 20, 20);
    p.setBrush(QColor(240, 240, 250));
    // Angles count in sixteenths of a degree, so this is the upper half of the ellipse.
    p.drawChord(QRectF(26, 10, 44, 34), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 40, 90));
    p.drawEllipse(QPointF(41, 40), 2.5, 2.5);
    p.drawEllipse(QPointF(55, 40), 2.5, 2.5);
    p.setPen(QPen(QColor(20, 40, 90), 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(40, 40, 16, 10), 200 * 16, 140 * 16);
    return pm;
}
