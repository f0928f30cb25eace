#include "results/LabTrendChart.h"

#include "platform/db/ClockReading.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

namespace results {

QString noNumericResultsMessage()
{
    return QStringLiteral("No numeric results of this examination to draw a graph of.");
}

QImage drawLineChart(const report::LineChart &data, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);

    // Results that are words (a urinalysis: "YELLOW", "CLEAR") have no
    // point to plot: an empty plot over a time axis from 1970 would only
    // puzzle the nurse, so the graph's place says so instead.
    if (data.points.isEmpty()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = painter.font();
        font.setPointSizeF(11);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, noNumericResultsMessage());
        return image;
    }

    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    chart->setTitle(data.reference.isEmpty() ? QString() : QStringLiteral("Normal values: ") + data.reference);

    auto *line = new QLineSeries;
    auto *dots = new QScatterSeries;
    dots->setMarkerSize(7);
    double lo = 0, hi = 0;
    QDateTime first, last;
    for (int i = 0; i < data.points.size(); ++i) {
        const auto &[at, value] = data.points[i];
        const QDateTime when = db::clockReading(at);
        line->append(qreal(when.toMSecsSinceEpoch()), value);
        dots->append(qreal(when.toMSecsSinceEpoch()), value);
        lo = i == 0 ? value : qMin(lo, value);
        hi = i == 0 ? value : qMax(hi, value);
        first = i == 0 ? when : qMin(first, when);
        last = i == 0 ? when : qMax(last, when);
    }
    chart->addSeries(line);
    chart->addSeries(dots);

    // The results' times are clock readings (UTC-spec date-times), and so
    // is the axis: a date-time axis of the charts would label them in the
    // desktop's zone, so the axis's labels are written here, from the
    // readings at evenly spaced marks.
    auto *x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setTitleText(QStringLiteral("Result date"));
    if (first.isValid()) {
        // Results of a few days are told apart by their time too.
        const QString format = first.daysTo(last) < 3 ? QStringLiteral("MM/dd hh:mm") : QStringLiteral("MM/dd/yy");
        // One result still gets a readable axis: a day either side.
        const qint64 from = first.addSecs(first == last ? -86400 : -3600).toMSecsSinceEpoch();
        const qint64 to = last.addSecs(first == last ? 86400 : 3600).toMSecsSinceEpoch();
        x->setRange(qreal(from), qreal(to));
        x->setStartValue(qreal(from));
        constexpr int kMarks = 5;
        QString previous;
        for (int i = 0; i < kMarks; ++i) {
            const qint64 at = from + (to - from) * i / (kMarks - 1);
            const QString label = QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(at, Qt::UTC), format);
            // Marks closer than the labels tell apart share the first's label.
            if (label != previous)
                x->append(label, qreal(at));
            previous = label;
        }
    }
    auto *y = new QValueAxis;
    const double pad = hi > lo ? (hi - lo) * 0.15 : (hi == 0 ? 1 : qAbs(hi) * 0.15);
    y->setRange(lo - pad, hi + pad);
    y->setTitleText(QStringLiteral("Result"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }

    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

} // namespace results
