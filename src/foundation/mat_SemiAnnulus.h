#pragma once

// The ring segment an arc of text is laid out in, lengths in points: the inner radius, the thickness
// of the ring, the direction of the segment's middle and its angular span (radians, angles growing
// clockwise as seen, 0 along +x).
class mat_SemiAnnulus
{
public:
    mat_SemiAnnulus() = default;
    mat_SemiAnnulus(double innerRadius, double thickness, double centerAngle, double angleRange)
        : mInnerRadius(innerRadius), mThickness(thickness), mCenterAngle(centerAngle)
    {
        SetAngleRange(angleRange);
    }

    [[nodiscard]] double InnerRadius() const { return mInnerRadius; }
    void SetInnerRadius(double radius) { mInnerRadius = radius; }
    [[nodiscard]] double Thickness() const { return mThickness; }
    void SetThickness(double thickness) { mThickness = thickness; }
    [[nodiscard]] double OuterRadius() const { return mInnerRadius + mThickness; }
    [[nodiscard]] double CenterAngle() const { return mCenterAngle; }
    void SetCenterAngle(double angle) { mCenterAngle = angle; }
    [[nodiscard]] double AngleRange() const { return mAngleRange; }
    // Keeps the remainder of |range| divided by a full turn, in [0, 2π).
    void SetAngleRange(double range);

private:
    double mInnerRadius = 0;
    double mThickness = 0;
    double mCenterAngle = 0;
    double mAngleRange = 0;
};
