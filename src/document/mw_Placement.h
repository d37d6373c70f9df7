#pragma once

#include <cstdint>
#include <memory>

#include <QCborMap>
#include <QCborValue>
#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariant>

#include "engine/core/Placement.h"
#include "platform/Observable.h"

Q_DECLARE_METATYPE(Placement)

// The observable geometry of one site: a Placement record (in legacy panel coordinates, 1/256 inch,
// angles in 1/65536 turn) with derived keys that tools and inspectors bind to, an outline presentation
// for the editing tools and six capability flags. Every change of the record emits placementChanged
// with the old record; the site that holds the object turns that into a model change and an undo step.
// Held through std::shared_ptr (undo steps keep old placements); clone() makes an independent copy.
class mw_Placement : public QObject, public std::enable_shared_from_this<mw_Placement>
{
    Q_OBJECT

    Q_PROPERTY(Placement placement READ placement WRITE setPlacement NOTIFY placementChanged)
    PF_DERIVED_PROPERTY(QVariant, placementValue, setPlacementValue, placementChanged)
    PF_DERIVED_PROPERTY(QPointF, pivot, setPivot, placementChanged)
    PF_DERIVED_PROPERTY(double, xPos, setXPos, placementChanged)
    PF_DERIVED_PROPERTY(double, yPos, setYPos, placementChanged)
    PF_DERIVED_PROPERTY(QSizeF, size, setSize, placementChanged)
    // With the aspect ratio kept, setting one side scales the other from the old ratio first.
    PF_DERIVED_PROPERTY(double, width, setWidth, placementChanged)
    PF_DERIVED_PROPERTY(double, height, setHeight, placementChanged)
    PF_DERIVED_PROPERTY(double, baselineAngle, setBaselineAngle, placementChanged)
    PF_DERIVED_PROPERTY(double, lengthFraction, setLengthFraction, placementChanged)
    // "skew" and "angleRange" are one field: the skew of a rectangle, the span of an arc.
    PF_DERIVED_PROPERTY(double, skew, setSkew, placementChanged)
    PF_DERIVED_PROPERTY(double, angleRange, setAngleRange, placementChanged)
    // 0: mirrored (-32768), 2: 32767, 1: anything else (written as 4096, unstretched).
    PF_DERIVED_PROPERTY(int, xStretch, setXStretch, placementChanged)
    // 1 rectangle, 2 clockwise arc, 3 counter-clockwise arc; 0 reads for an unknown record type.
    PF_DERIVED_PROPERTY(int, placementType, setPlacementType, placementChanged)
    // Axis-aligned bound in legacy coordinates; a rotated placement is bound as if upright and unstretched.
    PF_DERIVED_READONLY_PROPERTY(QRectF, bounds, placementChanged)
    // The outline the editing tools draw: 0 solid, 1 dashed, 2 hidden.
    PF_STORED_PROPERTY(int, presentation, setPresentation, mPresentation)
    PF_STORED_PROPERTY(bool, canSkew, setCanSkew, mCanSkew)
    PF_STORED_PROPERTY(bool, canRotate, setCanRotate, mCanRotate)
    PF_STORED_PROPERTY(bool, canSize, setCanSize, mCanSize)
    PF_STORED_PROPERTY(bool, canMove, setCanMove, mCanMove)
    PF_STORED_PROPERTY(bool, overflow, setOverflow, mOverflow)
    // Also reported as a change of the geometry (with an unchanged record): width and height depend on it.
    Q_PROPERTY(bool shouldMaintainAspectRatio READ shouldMaintainAspectRatio WRITE
                   setShouldMaintainAspectRatio NOTIFY shouldMaintainAspectRatioChanged)

public:
    static constexpr char kPlacementKey[] = "placement";
    static constexpr char kPlacementValueKey[] = "placementValue";
    static constexpr char kPlacementPivotKey[] = "pivot";
    static constexpr char kPlacementXPosKey[] = "xPos";
    static constexpr char kPlacementYPosKey[] = "yPos";
    static constexpr char kPlacementSizeKey[] = "size";
    static constexpr char kPlacementWidthKey[] = "width";
    static constexpr char kPlacementHeightKey[] = "height";
    static constexpr char kPlacementBaselineAngleKey[] = "baselineAngle";
    static constexpr char kPlacementLengthFractionKey[] = "lengthFraction";
    static constexpr char kPlacementSkewKey[] = "skew";
    static constexpr char kPlacementAngleRangeKey[] = "angleRange";
    static constexpr char kPlacementXStretchKey[] = "xStretch";
    static constexpr char kPlacementTypeKey[] = "placementType";
    static constexpr char kPlacementBoundsKey[] = "bounds";
    static constexpr char kPlacementPresentationKey[] = "presentation";
    static constexpr char kPlacementCanSkewKey[] = "canSkew";
    static constexpr char kPlacementCanRotateKey[] = "canRotate";
    static constexpr char kPlacementCanSizeKey[] = "canSize";
    static constexpr char kPlacementCanMoveKey[] = "canMove";
    static constexpr char kPlacementShouldMaintainAspectRatioKey[] = "shouldMaintainAspectRatio";
    static constexpr char kPlacementOverflowKey[] = "overflow";

    enum PresentationStyle
    {
        kSolid = 0,
        kDashed = 1,
        kHidden = 2
    };
    enum Type
    {
        kRectangleType = 1,
        kClockwiseArcType = 2,
        kCounterclockwiseArcType = 3
    };

    // A zero record with unit stretch, rectangle type, solid outline and the default flags (the four
    // "can" flags on, aspect ratio and overflow off).
    explicit mw_Placement(const Placement& record = defaultRecord());

    [[nodiscard]] static std::shared_ptr<mw_Placement> create(const Placement& record = defaultRecord());
    [[nodiscard]] static Placement defaultRecord();
    // Squares of one, two and four inches at the origin; defaultPlacement() is the small one.
    [[nodiscard]] static std::shared_ptr<mw_Placement> defaultPlacement() { return defaultPlacementSmall(); }
    [[nodiscard]] static std::shared_ptr<mw_Placement> defaultPlacementSmall();
    [[nodiscard]] static std::shared_ptr<mw_Placement> defaultPlacementNormal();
    [[nodiscard]] static std::shared_ptr<mw_Placement> defaultPlacementLarge();
    // Half-circle bands of breadth 256 on an outer radius of 1024.
    [[nodiscard]] static std::shared_ptr<mw_Placement> defaultCWArcPlacementLarge();
    [[nodiscard]] static std::shared_ptr<mw_Placement> defaultCCWArcPlacementLarge();

    // An independent object with the same record, presentation and flags.
    [[nodiscard]] std::shared_ptr<mw_Placement> clone() const;
    void initDefaultFlags();

    [[nodiscard]] const Placement& placement() const { return mPlacement; }
    // An unchanged record changes nothing and emits nothing.
    void setPlacement(const Placement& record);

    [[nodiscard]] bool shouldMaintainAspectRatio() const { return mShouldMaintainAspectRatio; }
    void setShouldMaintainAspectRatio(bool keep);

    // (1 - baselineAngle / 65536) x 360: an upright placement reports 360.
    [[nodiscard]] double rotationAngleInDegrees() const;
    // The skew in degrees, leaning left as negative; from 280 degrees on it reads as 360 - x.
    [[nodiscard]] double skewAngleInDegrees() const;
    // The engine's hit test; the point in legacy coordinates.
    [[nodiscard]] bool intersectsPoint(const QPointF& point) const;
    // Rescales the record for a change of the layout area from oldSize to newSize (mode: 0 moves the
    // centre only, 1 and 2 scale as well, see the engine's layout edit); returns the scaled point size.
    uint16_t scalePlacement(const QSizeF& oldSize, const QSizeF& newSize, uint16_t pointSize, int mode);
    // 1 rectangle, 2 clockwise arc, 3 counter-clockwise arc, keeping the centre; length and breadth stay
    // at least 1. Any other value is reported and changes nothing.
    void convertPlacementTypeTo(int type);

    // The archive: "placement" (the 16-byte record, little-endian fields), "presentation" and the six flags.
    [[nodiscard]] QCborMap encode() const;
    // A new object from an archive; missing or ill-typed values keep their defaults, a record block of
    // another size gives a zero record (reported). Null for a value that is no map (reported).
    [[nodiscard]] static std::shared_ptr<mw_Placement> decode(const QCborValue& archive);
    [[nodiscard]] static QByteArray encodeRecord(const Placement& record);
    // A zero record (reported) for a block that is not 16 bytes.
    [[nodiscard]] static Placement decodeRecord(const QByteArray& block);

signals:
    void placementChanged(const Placement& oldRecord);
    void shouldMaintainAspectRatioChanged();

private:
    // Changes a copy of the record and stores it.
    template <class Change> void edit(Change&& change)
    {
        Placement record = mPlacement;
        change(record);
        setPlacement(record);
    }

    Placement mPlacement;
    int mPresentation = kSolid;
    bool mCanSkew = true;
    bool mCanRotate = true;
    bool mCanSize = true;
    bool mCanMove = true;
    bool mShouldMaintainAspectRatio = false;
    bool mOverflow = false;
};
