#include "shell/Assistant.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBitmap>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

// The balloon the character speaks in: a rounded box with a tail pointing
// down at the character.
class SpeechBalloon : public QWidget {
public:
    explicit SpeechBalloon(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("balloon"));
        QFont f = font();
        f.setPointSizeF(10);
        setFont(f);
    }

    void setText(const QString &text)
    {
        m_text = text;
        updateGeometry();
        update();
    }
    const QString &text() const { return m_text; }

    QSize sizeHint() const override
    {
        const QRect r = fontMetrics().boundingRect(QRect(0, 0, kTextWidth, 1000), Qt::TextWordWrap, m_text);
        return {kTextWidth + 2 * kMargin, r.height() + 2 * kMargin + kTail};
    }

    QPainterPath outline() const
    {
        const QRectF box(0.5, 0.5, width() - 1.0, height() - kTail - 1.0);
        QPainterPath path;
        path.addRoundedRect(box, 10, 10);
        QPolygonF tail;
        const qreal x = width() * 0.55;
        tail << QPointF(x, box.bottom() - 1) << QPointF(x + 18, box.bottom() - 1) << QPointF(x + 4, height() - 0.5);
        path.addPolygon(tail);
        return path.simplified();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 255, 225));
        p.drawPath(outline());
        p.setPen(Qt::black);
        p.drawText(QRect(kMargin, kMargin, width() - 2 * kMargin, height() - kTail - 2 * kMargin),
                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    static constexpr int kTextWidth = 210;
    static constexpr int kMargin = 10;
    static constexpr int kTail = 16;
    QString m_text;
};

Assistant::Assistant(const QString &characterId, const QString &pictureFile, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_characterId(characterId)
{
    setObjectName(QStringLiteral("Agent1"));
    setWindowTitle(characterId);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setToolTip(QStringLiteral("Double click me to view the list!"));

    m_balloon = new SpeechBalloon(this);
    m_balloon->hide();
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    QPixmap picture(pictureFile);
    if (picture.isNull())
        picture = drawnPicture();
    m_picture->setPixmap(picture);
    m_picture->setFixedSize(picture.size());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_balloon, 0, Qt::AlignLeft);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);

    m_speech = new QTimer(this);
    m_speech->setSingleShot(true);
    connect(m_speech, &QTimer::timeout, this, &Assistant::sayNext);

    m_bounce = new QVariantAnimation(this);
    m_bounce->setStartValue(0.0);
    m_bounce->setEndValue(1.0);
    m_bounce->setDuration(900);
    connect(m_bounce, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // Three hops, a few pixels high.
        const int offset = -int(std::lround(std::abs(std::sin(v.toDouble() * 3 * M_PI)) * 8));
        move(x(), y() + offset - m_bounceOffset);
        m_bounceOffset = offset;
    });
    connect(m_bounce, &QVariantAnimation::finished, this, [this] { m_animation.clear(); });
    refit();
}

Assistant::~Assistant() = default;

int Assistant::readingTimeMs(const QString &text)
{
    return std::max(2500, int(text.size()) * 70);
}

QString Assistant::balloonText() const
{
    return m_balloon->isHidden() ? QString() : m_balloon->text();
}

void Assistant::Show()
{
    if (!m_placed || !m_dragged)
        place();
    m_shown = true;
    show();
    raise();
}

void Assistant::Hide()
{
    m_shown = false;
    hide();
}

void Assistant::Stop()
{
    if (m_bounce->state() == QAbstractAnimation::Running)
        m_bounce->stop();
    if (m_bounceOffset != 0) {
        move(x(), y() - m_bounceOffset);
        m_bounceOffset = 0;
    }
    m_animation.clear();
    m_queue.clear();
    m_speech->stop();
    m_balloon->hide();
    refit();
}

void Assistant::Play(const QString &animation)
{
    if (animation.compare(QLatin1String("announce"), Qt::CaseInsensitive) != 0)
        return;
    m_animation = animation;
    m_bounce->stop();
    m_bounce->start();
}

void Assistant::Speak(const QString &text)
{
    m_spoken << text;
    m_queue << text;
    if (!m_speech->isActive())
        sayNext();
}

void Assistant::sayNext()
{
    if (m_queue.isEmpty()) {
        m_balloon->hide();
        refit();
        return;
    }
    const QString text = m_queue.takeFirst();
    m_balloon->setText(text);
    m_balloon->show();
    refit();
    m_speech->start(readingTimeMs(text));
}

void Assistant::refit()
{
    const QPoint feet = geometry().bottomLeft();
    const int oldWidth = width();
    layout()->activate();
    adjustSize();
    if (m_placed || m_shown) {
        move(feet.x() + (oldWidth - width()) / 2, feet.y() - height() + 1);
        // A balloon opened or closed: the character may now cover another
        // control, or the balloon run off the screen.
        if (!m_dragged && m_area)
            place();
        else
            keepOnScreen();
    }
    // Only the picture and the balloon are the character; the rest of the
    // window is cut away.
    QRegion shape;
    const QPixmap pm = m_picture->pixmap();
    const QBitmap mask = pm.mask();
    shape += mask.isNull() ? QRegion(m_picture->geometry()) : QRegion(mask).translated(m_picture->pos());
    if (!m_balloon->isHidden())
        shape += QRegion(m_balloon->outline().toFillPolygon().toPolygon()).translated(m_balloon->pos());
    setMask(shape);
}

void Assistant::placeOnDesktop()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    adjustSize();
    move(area.right() - width() - 24, area.bottom() - height() - 24);
    m_placed = true;
}

void Assistant::setWorkArea(QMdiArea *area)
{
    if (m_area)
        m_area->viewport()->removeEventFilter(this);
    m_area = area;
    if (!area)
        return;
    area->viewport()->installEventFilter(this);
    connect(area, &QMdiArea::subWindowActivated, this, [this] {
        if (m_shown && !m_dragged)
            place();
    });
}

bool Assistant::eventFilter(QObject *watched, QEvent *event)
{
    if (m_area && watched == m_area->viewport() && event->type() == QEvent::Resize && m_shown && !m_dragged)
        place();
    return QWidget::eventFilter(watched, event);
}

QList<QRect> Assistant::controlsToKeepClear() const
{
    QList<QRect> controls;
    QMdiSubWindow *active = m_area ? m_area->activeSubWindow() : nullptr;
    if (!active && m_area && !m_area->subWindowList().isEmpty())
        active = m_area->subWindowList().last();
    if (!active || !active->widget())
        return controls;
    return controlsOf(active->widget());
}

QList<QRect> Assistant::controlsOf(const QWidget *window)
{
    QList<QRect> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                             || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                             || qobject_cast<QTabBar *>(w);
        if (control && w->isVisible())
            controls << QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    return controls;
}

QPoint Assistant::clearPlace(const QSize &size, const QRect &area, const QList<QRect> &controls, const QRect &screen)
{
    constexpr int kMargin = 8;
    constexpr int kStep = 24;
    const QRect inside = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int left = inside.left();
    const int top = inside.top();
    const int right = qMax(left, inside.right() - size.width() + 1);
    const int bottom = qMax(top, inside.bottom() - size.height() + 1);
    // The corners first (lower right, lower left, upper right, upper left),
    // then along the edges, then across the area.
    QList<QPoint> candidates = {{right, bottom}, {left, bottom}, {right, top}, {left, top}};
    for (int x = right - kStep; x > left; x -= kStep)
        candidates << QPoint(x, bottom) << QPoint(x, top);
    for (int y = bottom - kStep; y > top; y -= kStep)
        candidates << QPoint(right, y) << QPoint(left, y);
    for (int y = bottom - kStep; y > top; y -= kStep)
        for (int x = right - kStep; x > left; x -= kStep)
            candidates << QPoint(x, y);
    QPoint best = candidates.first();
    qint64 bestCovered = -1;
    for (const QPoint &p : candidates) {
        const QRect r(p, size);
        qint64 covered = 0;
        for (const QRect &c : controls) {
            const QRect overlap = r.intersected(c);
            if (!overlap.isEmpty())
                covered += qint64(overlap.width()) * overlap.height();
        }
        if (bestCovered < 0 || covered < bestCovered) {
            best = p;
            bestCovered = covered;
        }
        if (covered == 0)
            break;
    }
    // Whatever the area, the character and its balloon stay on the screen.
    if (screen.isValid()) {
        best.setX(qBound(screen.left(), best.x(), qMax(screen.left(), screen.right() - size.width() + 1)));
        best.setY(qBound(screen.top(), best.y(), qMax(screen.top(), screen.bottom() - size.height() + 1)));
    }
    return best;
}

void Assistant::place()
{
    adjustSize();
    if (!m_area || !m_area->isVisible()) {
        if (!m_placed)
            placeOnDesktop();
        keepOnScreen();
        return;
    }
    QWidget *viewport = m_area->viewport();
    const QRect area(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    const QScreen *screen = m_area->screen() ? m_area->screen() : QGuiApplication::primaryScreen();
    move(clearPlace(size(), area, controlsToKeepClear(), screen ? screen->availableGeometry() : QRect()));
    m_placed = true;
}

void Assistant::keepOnScreen()
{
    const QScreen *screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->availableGeometry();
    move(qBound(s.left(), x(), qMax(s.left(), s.right() - width() + 1)),
         qBound(s.top(), y(), qMax(s.top(), s.bottom() - height() + 1)));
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
    // The nurse may drag the character out of the way.
    if (event->buttons() & Qt::LeftButton) {
        move(event->globalPosition().toPoint() - m_dragFrom);
        m_dragged = true;
    }
    QWidget::mouseMoveEvent(event);
}

QPixmap Assistant::drawnPicture()
{
    // A plain figure: a round head with a turban over a blue robe.
    QPixmap pm(96, 120);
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
