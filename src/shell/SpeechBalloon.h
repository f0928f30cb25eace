#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

// The assistant's speech balloon, shared by its speaking (Assistant.cpp)
// and its placing (AssistantPlacing.cpp), which sizes it before it shows.

inline constexpr int kBalloonTextWidth = 210;
inline constexpr int kBalloonMargin = 10;
inline constexpr int kBalloonTail = 16;

// The balloon the character speaks in: a rounded box with a tail pointing
// at the character. It is a window of its own that lets every click through
// to the window below, so that it hides no control from the mouse.
class SpeechBalloon : public QWidget {
public:
    explicit SpeechBalloon(QWidget *owner)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
                             | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName(QStringLiteral("balloon"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFont(balloonFont());
    }

    static QFont balloonFont()
    {
        QFont f;
        f.setPointSizeF(10);
        return f;
    }

    void setText(const QString &text)
    {
        m_text = text;
        refit();
    }
    const QString &text() const { return m_text; }

    void setTail(Qt::Edge tail)
    {
        if (tail == m_tail)
            return;
        m_tail = tail;
        refit();
    }
    Qt::Edge tail() const { return m_tail; }

    static QSize sizeFor(const QString &text, Qt::Edge tail, const QFont &font)
    {
        const QRect r = QFontMetrics(font).boundingRect(QRect(0, 0, kBalloonTextWidth, 1000), Qt::TextWordWrap, text);
        QSize size(kBalloonTextWidth + 2 * kBalloonMargin, r.height() + 2 * kBalloonMargin);
        if (tail == Qt::BottomEdge || tail == Qt::TopEdge)
            size.rheight() += kBalloonTail;
        else
            size.rwidth() += kBalloonTail;
        return size;
    }

    QSize sizeHint() const override { return sizeFor(m_text, m_tail, font()); }

    // The box without its tail.
    QRectF box() const
    {
        QRectF b(0.5, 0.5, width() - 1.0, height() - 1.0);
        switch (m_tail) {
        case Qt::BottomEdge:
            b.setBottom(b.bottom() - kBalloonTail);
            break;
        case Qt::TopEdge:
            b.setTop(b.top() + kBalloonTail);
            break;
        case Qt::RightEdge:
            b.setRight(b.right() - kBalloonTail);
            break;
        case Qt::LeftEdge:
            b.setLeft(b.left() + kBalloonTail);
            break;
        }
        return b;
    }

    QPainterPath outline() const
    {
        const QRectF b = box();
        QPainterPath path;
        path.addRoundedRect(b, 10, 10);
        QPolygonF tail;
        switch (m_tail) {
        case Qt::BottomEdge: {
            const qreal x = width() * 0.55;
            tail << QPointF(x, b.bottom() - 1) << QPointF(x + 18, b.bottom() - 1) << QPointF(x + 4, height() - 0.5);
            break;
        }
        case Qt::TopEdge: {
            const qreal x = width() * 0.55;
            tail << QPointF(x, b.top() + 1) << QPointF(x + 18, b.top() + 1) << QPointF(x + 4, 0.5);
            break;
        }
        case Qt::RightEdge: {
            const qreal y = qMin(b.top() + 14, b.bottom() - 20);
            tail << QPointF(b.right() - 1, y) << QPointF(b.right() - 1, y + 16) << QPointF(width() - 0.5, y + 4);
            break;
        }
        case Qt::LeftEdge: {
            const qreal y = qMin(b.top() + 14, b.bottom() - 20);
            tail << QPointF(b.left() + 1, y) << QPointF(b.left() + 1, y + 16) << QPointF(0.5, y + 4);
            break;
        }
        }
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
        p.drawText(box().toRect().adjusted(kBalloonMargin, kBalloonMargin, -kBalloonMargin, -kBalloonMargin),
                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    void refit()
    {
        resize(sizeHint());
        // Only the box and its tail are drawn; on a desktop without
        // transparency the rest of the window is cut away.
        setMask(QRegion(outline().toFillPolygon().toPolygon()));
        update();
    }

    QString m_text;
    Qt::Edge m_tail = Qt::BottomEdge;
};
