#pragma once

#include <QString>
#include <QWidget>

namespace pf {

// A horizontal or vertical ruler beside a zooming view: ticks and numbers in inches or centimetres,
// counted from an origin that the client sets (the page's corner), scaled with the view.
class RulerWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBaseThickness = 16;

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

    // Points per unit: 72 for inches, 72 / 2.54 for centimetres.
    [[nodiscard]] double pointsPerUnit() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation mOrientation;
    QString mUnits = QStringLiteral("Inches");
    double mReservedMarkers = 0;
    double mOrigin = 0;
    double mScale = 1;
};

} // namespace pf
