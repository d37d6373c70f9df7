#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QWidget>

class QMouseEvent;

namespace pf {

class RulerMarker;

// A horizontal or vertical ruler beside a zooming view: ticks and numbers in inches or centimetres,
// counted from an origin that the client sets (the page's corner), scaled with the view. Markers lie at
// locations in the client's coordinates (the view the ruler measures); a press on the ruler goes to the
// client.
class RulerWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBaseThickness = 16;

    // The view the ruler measures. Not owned.
    class Client
    {
    public:
        virtual ~Client() = default;
        // The location a marker moved by the person is given; unchanged by default.
        virtual double willMoveMarker(RulerWidget& ruler, RulerMarker& marker, double location)
        {
            Q_UNUSED(ruler);
            Q_UNUSED(marker);
            return location;
        }
        // A press of the left button at a location in client coordinates.
        virtual void handleMouseDown(RulerWidget& ruler, double location, QMouseEvent& event) = 0;
    };

    explicit RulerWidget(Qt::Orientation orientation, QWidget* parent = nullptr);

    [[nodiscard]] Qt::Orientation orientation() const { return mOrientation; }
    // "Inches" or "Centimeters"; any other name reads as inches.
    [[nodiscard]] QString measurementUnits() const { return mUnits; }
    void setMeasurementUnits(const QString& units);
    // Room kept for markers beside the ticks.
    [[nodiscard]] double reservedThicknessForMarkers() const { return mReservedMarkers; }
    void setReservedThicknessForMarkers(double thickness);
    // Where zero lies along the ruler in its own pixels, and how many pixels make a point.
    void setMapping(double originPixel, double pixelsPerPoint);
    [[nodiscard]] double originPixel() const { return mOrigin; }
    [[nodiscard]] double pixelsPerPoint() const { return mScale; }
    [[nodiscard]] double ruleThickness() const { return kBaseThickness + mReservedMarkers; }

    [[nodiscard]] Client* client() const { return mClient; }
    void setClient(Client* client) { mClient = client; }
    // The client location at which the ruler reads zero.
    [[nodiscard]] double originOffset() const { return mOriginOffset; }
    void setOriginOffset(double offset);
    // Client locations to the ruler's pixels along its length and back.
    [[nodiscard]] double rulerPixelFromLocation(double location) const;
    [[nodiscard]] double locationFromRulerPixel(double pixel) const;

    [[nodiscard]] const std::vector<std::shared_ptr<RulerMarker>>& markers() const { return mMarkers; }
    // A marker already on a ruler is refused.
    bool addMarker(const std::shared_ptr<RulerMarker>& marker);
    // False when the marker is not on this ruler.
    bool removeMarker(const RulerMarker* marker);

    // Points per unit: 72 for inches, 72 / 2.54 for centimetres.
    [[nodiscard]] double pointsPerUnit() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Qt::Orientation mOrientation;
    QString mUnits = QStringLiteral("Inches");
    double mReservedMarkers = 0;
    double mOrigin = 0;
    double mScale = 1;
    double mOriginOffset = 0;
    Client* mClient = nullptr;
    std::vector<std::shared_ptr<RulerMarker>> mMarkers;
};

} // namespace pf
