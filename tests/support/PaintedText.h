#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QTextItem>
#include <QWidget>

namespace pwtest {

// The strings a widget paints, as they reach the paint engine (after any eliding), in painting order.
class PaintedText : public QPaintDevice
{
public:
    explicit PaintedText(QWidget& widget) : mSize(widget.size()), mEngine(mTexts)
    {
        widget.render(this, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    [[nodiscard]] const QStringList& texts() const { return mTexts; }

    [[nodiscard]] QPaintEngine* paintEngine() const override { return &mEngine; }

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return mSize.width();
        case PdmHeight:
            return mSize.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(QStringList& texts) : QPaintEngine(AllFeatures), mTexts(texts) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { mTexts.append(item.text()); }
        [[nodiscard]] Type type() const override { return User; }

    private:
        QStringList& mTexts;
    };

    QSize mSize;
    QStringList mTexts;
    mutable Engine mEngine;
};

} // namespace pwtest
