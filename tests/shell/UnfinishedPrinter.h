#pragma once

#include <QHash>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <memory>

namespace testsupport {

// The print engine of UnfinishedPrinter.
class UnfinishedPrintEngine : public QPaintEngine, public QPrintEngine {
public:
    UnfinishedPrintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    int pages = 0;

    bool begin(QPaintDevice *) override
    {
        m_state = QPrinter::Active;
        pages = 1;
        return true;
    }
    bool end() override
    {
        m_state = QPrinter::Error;
        return false;
    }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    void setProperty(PrintEnginePropertyKey key, const QVariant &value) override { m_props.insert(key, value); }
    QVariant property(PrintEnginePropertyKey key) const override { return m_props.value(key); }
    bool newPage() override
    {
        ++pages;
        return true;
    }
    bool abort() override
    {
        m_state = QPrinter::Aborted;
        return true;
    }
    int metric(QPaintDevice::PaintDeviceMetric m) const override
    {
        // Letter paper at 300 dots per inch.
        switch (m) {
        case QPaintDevice::PdmWidth:
            return 2550;
        case QPaintDevice::PdmHeight:
            return 3300;
        case QPaintDevice::PdmWidthMM:
            return 216;
        case QPaintDevice::PdmHeightMM:
            return 279;
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return 300;
        case QPaintDevice::PdmDepth:
            return 24;
        case QPaintDevice::PdmNumColors:
            return 1 << 24;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    QPrinter::PrinterState printerState() const override { return m_state; }

private:
    QPrinter::PrinterState m_state = QPrinter::Idle;
    QHash<int, QVariant> m_props;
};

// A printer whose job starts but is never finished: it takes the pages and
// then fails at the end of the job, leaving itself in the error state, as a
// printer does whose spooler gave up on the job. (The engine is a base so
// that it outlives the printer.)
class UnfinishedPrinter : private UnfinishedPrintEngine, public QPrinter {
public:
    UnfinishedPrinter() { setEngines(this, this); }
    int pagesTaken() const { return pages; }
    using QPrinter::printerState;
    using QPrinter::newPage;
    using QPrinter::abort;
};

} // namespace testsupport
