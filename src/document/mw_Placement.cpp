/*
 * Wraps one engine Placement record so that tools can read and change it through observable
 * properties. After construction, record changes run through setPlacement(): field setters alter a
 * copy inside edit(), and the engine operations alter a copy of their own, so observers see one
 * signal for a finished change and none for an equal record. Reads are computed from the stored
 * record on each call. Flags and presentation sit beside the record; clone(), encode() and
 * decode() carry them along with it.
 */
#include "document/mw_Placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "engine/core/CalclibPlacement.h"
#include "engine/core/DaptypePlacement.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"

namespace {

// Values are stored truncated toward zero into the record's integer fields, wrapping like the casts
// of the record's C types.
int16_t toInt16(double value)
{
    // The step through int64_t makes out-of-range values wrap modulo 65536, where a direct cast
    // from double to int16_t would be undefined: 40000.7 becomes 40000 and then -25536. The value
    // must be finite and fit an int64_t.
    return int16_t(int64_t(std::trunc(value)));
}

uint16_t toUInt16(double value)
{
    // Negative input wraps as well: -1.5 truncates to -1 and is stored as 65535, while -0.5
    // becomes 0.
    return uint16_t(int64_t(std::trunc(value)));
}

constexpr int16_t kMirroredStretch = std::numeric_limits<int16_t>::min();
constexpr int16_t kFullStretch = std::numeric_limits<int16_t>::max();

std::shared_ptr<mw_Placement> squareOf(double side)
{
    auto placement = mw_Placement::create();
    placement->setSize(QSizeF(side, side));
    return placement;
}

// Breadth, span and type are filled in before the engine call, so that it receives a complete arc
// and only has the length left to derive. The span of 32768 is half of a 65536-unit turn.
std::shared_ptr<mw_Placement> arcOf(uint8_t type)
{
    Placement record = mw_Placement::defaultRecord();
    record.breadth = 256;
    record.angleRange = 32768;
    record.type = type;
    CF_GUARDED_VOID([&] { Calclib::SetArcPlacementLength(&record, 1024); });
    return mw_Placement::create(record);
}

} // namespace

mw_Placement::mw_Placement(const Placement& record) : mPlacement(record) {}

std::shared_ptr<mw_Placement> mw_Placement::create(const Placement& record)
{
    return std::make_shared<mw_Placement>(record);
}

Placement mw_Placement::defaultRecord()
{
    Placement record;
    record.xStretch = Placement::kUnitStretch;
    record.type = Placement::kRectangle;
    return record;
}

std::shared_ptr<mw_Placement> mw_Placement::defaultPlacementSmall()
{
    return squareOf(256);
}

std::shared_ptr<mw_Placement> mw_Placement::defaultPlacementNormal()
{
    return squareOf(512);
}

std::shared_ptr<mw_Placement> mw_Placement::defaultPlacementLarge()
{
    return squareOf(1024);
}

std::shared_ptr<mw_Placement> mw_Placement::defaultCWArcPlacementLarge()
{
    return arcOf(Placement::kClockwiseArc);
}

std::shared_ptr<mw_Placement> mw_Placement::defaultCCWArcPlacementLarge()
{
    return arcOf(Placement::kCounterclockwiseArc);
}

// Copies the fields directly, without signals; connections to the source object are not carried
// over. A new member has to be added here by hand, and in encode() and decode() if it is to be
// archived.
std::shared_ptr<mw_Placement> mw_Placement::clone() const
{
    auto copy = create(mPlacement);
    copy->mPresentation = mPresentation;
    copy->mCanSkew = mCanSkew;
    copy->mCanRotate = mCanRotate;
    copy->mCanSize = mCanSize;
    copy->mCanMove = mCanMove;
    copy->mShouldMaintainAspectRatio = mShouldMaintainAspectRatio;
    copy->mOverflow = mOverflow;
    return copy;
}

// Uses the setters instead of the fields, so that observers of an object already in use hear about
// it. The record and the presentation stay as they are.
void mw_Placement::initDefaultFlags()
{
    setCanSkew(true);
    setCanRotate(true);
    setCanSize(true);
    setCanMove(true);
    setShouldMaintainAspectRatio(false);
    setOverflow(false);
}

void mw_Placement::setPlacement(const Placement& record)
{
    // This comparison keeps a setter that truncates to the stored value from causing a signal:
    // setXPos(10.9) on a pivot already at x = 10 ends here.
    if (record == mPlacement)
        return;
    // The old record is copied and the new one stored before the signal, so a slot reads the new
    // state from placement() and the previous one from its argument, even if it changes the
    // placement again.
    const Placement old = mPlacement;
    mPlacement = record;
    emit placementChanged(old);
}

void mw_Placement::setShouldMaintainAspectRatio(bool keep)
{
    if (keep == mShouldMaintainAspectRatio)
        return;
    mShouldMaintainAspectRatio = keep;
    emit shouldMaintainAspectRatioChanged();
    // Here the argument equals the current record, so a listener that compares the two must accept
    // finding no difference.
    emit placementChanged(mPlacement);
}

QVariant mw_Placement::placementValue() const
{
    return QVariant::fromValue(mPlacement);
}

void mw_Placement::setPlacementValue(QVariant value)
{
    if (!value.canConvert<Placement>()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    setPlacement(value.value<Placement>());
}

QPointF mw_Placement::pivot() const
{
    return QPointF(mPlacement.pivot.x, mPlacement.pivot.y);
}

void mw_Placement::setPivot(QPointF value)
{
    // Both coordinates change in one edit and give one signal; setXPos() followed by setYPos()
    // would give two, with an intermediate position in between.
    edit([&](Placement& record) { record.pivot = {toInt16(value.x()), toInt16(value.y())}; });
}

double mw_Placement::xPos() const
{
    return mPlacement.pivot.x;
}

void mw_Placement::setXPos(double value)
{
    edit([&](Placement& record) { record.pivot.x = toInt16(value); });
}

double mw_Placement::yPos() const
{
    return mPlacement.pivot.y;
}

void mw_Placement::setYPos(double value)
{
    edit([&](Placement& record) { record.pivot.y = toInt16(value); });
}

QSizeF mw_Placement::size() const
{
    return QSizeF(mPlacement.length, mPlacement.breadth);
}

void mw_Placement::setSize(QSizeF value)
{
    edit([&](Placement& record) {
        record.length = toUInt16(value.width());
        record.breadth = toUInt16(value.height());
    });
}

double mw_Placement::width() const
{
    return mPlacement.length;
}

void mw_Placement::setWidth(double value)
{
    edit([&](Placement& record) {
        // The breadth must be computed while the record still holds the old length: 200 x 100 set
        // to width 300 gives 100 / 200 x 300 = 150. A zero length has no ratio, so the breadth is
        // then kept. Results are truncated and the ratio is taken afresh each time, so it can
        // drift: 3 x 2 set to width 2 becomes 2 x 1, and back at width 3 it is 3 x 1.
        if (mShouldMaintainAspectRatio && record.length != 0)
            record.breadth = toUInt16(double(record.breadth) / double(record.length) * value);
        record.length = toUInt16(value);
    });
}

double mw_Placement::height() const
{
    return mPlacement.breadth;
}

void mw_Placement::setHeight(double value)
{
    edit([&](Placement& record) {
        // Mirror image of setWidth(): the length is scaled before the breadth is overwritten, and
        // stays unchanged when the old breadth is zero.
        if (mShouldMaintainAspectRatio && record.breadth != 0)
            record.length = toUInt16(double(record.length) / double(record.breadth) * value);
        record.breadth = toUInt16(value);
    });
}

double mw_Placement::baselineAngle() const
{
    return mPlacement.baselineAngle;
}

void mw_Placement::setBaselineAngle(double value)
{
    edit([&](Placement& record) { record.baselineAngle = toUInt16(value); });
}

double mw_Placement::lengthFraction() const
{
    return mPlacement.lengthFraction;
}

void mw_Placement::setLengthFraction(double value)
{
    // The field has eight bits, so values wrap modulo 256: 300 is stored as 44.
    edit([&](Placement& record) { record.lengthFraction = uint8_t(int64_t(std::trunc(value))); });
}

double mw_Placement::skew() const
{
    return mPlacement.skew;
}

void mw_Placement::setSkew(double value)
{
    edit([&](Placement& record) { record.skew = toUInt16(value); });
}

double mw_Placement::angleRange() const
{
    return skew();
}

void mw_Placement::setAngleRange(double value)
{
    setSkew(value);
}

int mw_Placement::xStretch() const
{
    // Only the two extreme values are recognised, by exact match. A stretch of 8192 therefore
    // reads as 1, and writing that 1 back replaces it with the unit stretch.
    switch (mPlacement.xStretch) {
    case kMirroredStretch:
        return 0;
    case kFullStretch:
        return 2;
    default:
        return 1;
    }
}

void mw_Placement::setXStretch(int value)
{
    edit([&](Placement& record) {
        record.xStretch = value == 0 ? kMirroredStretch : value == 2 ? kFullStretch : Placement::kUnitStretch;
    });
}

int mw_Placement::placementType() const
{
    switch (mPlacement.type) {
    case Placement::kRectangle:
        return kRectangleType;
    case Placement::kClockwiseArc:
        return kClockwiseArcType;
    case Placement::kCounterclockwiseArc:
        return kCounterclockwiseArcType;
    default:
        return 0;
    }
}

// Rewrites only the type field and leaves the other numbers alone; convertPlacementTypeTo() has
// the engine convert the geometry. An unknown value is reported and stored as a rectangle, so
// writing back a 0 read from placementType() does change the record.
void mw_Placement::setPlacementType(int value)
{
    edit([&](Placement& record) {
        switch (value) {
        case kClockwiseArcType:
            record.type = Placement::kClockwiseArc;
            break;
        case kCounterclockwiseArcType:
            record.type = Placement::kCounterclockwiseArc;
            break;
        case kRectangleType:
            record.type = Placement::kRectangle;
            break;
        default:
            CReportError::ReportError(__FILE__, __LINE__);
            record.type = Placement::kRectangle;
            break;
        }
    });
}

QRectF mw_Placement::bounds() const
{
    // The empty rectangle is the guard's fallback for a failing engine call. The absolute
    // differences keep width and height from going negative whatever the order of the edges.
    return CF_GUARDED(QRectF(), [&] {
        Rect bound;
        if (mPlacement.baselineAngle == 0)
            Calclib::BoundPlacement(&bound, mPlacement);
        else
            Calclib::BoundRightedPlacement(&bound, mPlacement);
        return QRectF(bound.left, bound.top, std::abs(int(bound.left) - int(bound.right)),
                      std::abs(int(bound.top) - int(bound.bottom)));
    });
}

double mw_Placement::rotationAngleInDegrees() const
{
    // A baseline angle of 16384, a quarter turn, gives 270. The result lies above 0 and goes up to
    // 360, so callers must not test for 0 to find an upright placement.
    return (1.0 - double(mPlacement.baselineAngle) / 65536.0) * 360.0;
}

double mw_Placement::skewAngleInDegrees() const
{
    // 4096 units are 22.5 degrees and return -22.5; 61440 units are 337.5 degrees and return 22.5.
    // Below the 280-degree limit the angle is just negated, so 270 gives -270.
    const double degrees = double(mPlacement.skew) * 360.0 / 65536.0;
    return degrees >= 280.0 ? 360.0 - degrees : -degrees;
}

bool mw_Placement::intersectsPoint(const QPointF& point) const
{
    int16_t inside = 0;
    // The return value is an error code and the hit itself comes back through the first argument,
    // so the two are checked separately. A failed test counts as a miss.
    if (DaptypePointInPlacement(&inside, &mPlacement, toInt16(point.x()), toInt16(point.y())) != 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return inside != 0;
}

uint16_t mw_Placement::scalePlacement(const QSizeF& oldSize, const QSizeF& newSize, uint16_t pointSize,
                                      int mode)
{
    // The engine works on copies of the record and the point size, so an error leaves the
    // placement untouched and hands back the caller's own size. The scaled size is only returned,
    // not kept here; applying it is up to the caller.
    Placement record = mPlacement;
    uint16_t size = pointSize;
    const uint16_t result =
        DaptypeLayoutEditPlacement(&record, &size, toUInt16(oldSize.width()), toUInt16(oldSize.height()),
                                   toUInt16(newSize.width()), toUInt16(newSize.height()), int16_t(mode));
    if (result != 0) {
        CReportError::ReportError(__FILE__, __LINE__, result);
        return pointSize;
    }
    setPlacement(record);
    return size;
}

void mw_Placement::convertPlacementTypeTo(int type)
{
    // Indexed by the public type numbers 1 to 3; entry 0 is a filler that the range check below
    // keeps out of reach.
    static constexpr std::array<uint8_t, 4> kRecordTypes{0, Placement::kRectangle, Placement::kClockwiseArc,
                                                         Placement::kCounterclockwiseArc};
    if (type < kRectangleType || type > kCounterclockwiseArcType) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    Placement record = mPlacement;
    const uint16_t result = DaptypeChangePlacementType(&record, kRecordTypes[std::size_t(type)]);
    if (result != 0) {
        CReportError::ReportError(__FILE__, __LINE__, result);
        return;
    }
    // The clamp comes before the record is stored, so observers don't see a zero side. A zero side
    // would also leave setWidth() or setHeight() without a ratio to keep.
    record.length = std::max<uint16_t>(record.length, 1);
    record.breadth = std::max<uint16_t>(record.breadth, 1);
    setPlacement(record);
}

QByteArray mw_Placement::encodeRecord(const Placement& record)
{
    // The block gets its full size first because Serialise writes into it in place through a span
    // of fixed length.
    QByteArray block(int(Placement::kStoredSize), '\0');
    record.Serialise(std::span<uint8_t, Placement::kStoredSize>(reinterpret_cast<uint8_t*>(block.data()),
                                                                Placement::kStoredSize));
    return block;
}

Placement mw_Placement::decodeRecord(const QByteArray& block)
{
    // The size has to be checked before the span is built: its length is fixed at compile time,
    // and a shorter block would be read past its end.
    if (block.size() != qsizetype(Placement::kStoredSize)) {
        CReportError::ReportError(__FILE__, __LINE__);
        Placement zero;
        // Stretch and type are cleared explicitly because the record's own defaults are not relied
        // on to be zero. xStretch() reads such a stretch as 1.
        zero.xStretch = 0;
        zero.type = 0;
        return zero;
    }
    return Placement::Deserialise(std::span<const uint8_t, Placement::kStoredSize>(
        reinterpret_cast<const uint8_t*>(block.constData()), Placement::kStoredSize));
}

QCborMap mw_Placement::encode() const
{
    QCborMap archive;
    // The keys double as property names, so renaming one would make decode() miss that value in
    // existing archives.
    archive.insert(QLatin1String(kPlacementKey), encodeRecord(mPlacement));
    archive.insert(QLatin1String(kPlacementPresentationKey), mPresentation);
    archive.insert(QLatin1String(kPlacementCanSkewKey), mCanSkew);
    archive.insert(QLatin1String(kPlacementCanRotateKey), mCanRotate);
    archive.insert(QLatin1String(kPlacementCanSizeKey), mCanSize);
    archive.insert(QLatin1String(kPlacementCanMoveKey), mCanMove);
    archive.insert(QLatin1String(kPlacementShouldMaintainAspectRatioKey), mShouldMaintainAspectRatio);
    archive.insert(QLatin1String(kPlacementOverflowKey), mOverflow);
    return archive;
}

std::shared_ptr<mw_Placement> mw_Placement::decode(const QCborValue& archive)
{
    if (!archive.isMap()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    const QCborMap map = archive.toMap();
    // A missing entry, or one that is not a byte array, arrives as an empty block, so it is
    // reported and yields the zero record, not defaultRecord().
    auto placement = create(decodeRecord(map.value(QLatin1String(kPlacementKey)).toByteArray()));
    const QCborValue presentation = map.value(QLatin1String(kPlacementPresentationKey));
    // An integer outside 0 to 2 is ignored without a report, and the outline stays solid.
    if (presentation.isInteger() && presentation.toInteger() >= kSolid && presentation.toInteger() <= kHidden)
        placement->mPresentation = int(presentation.toInteger());
    // Accepts real booleans only; an integer 1 is ignored and the field keeps its initial value.
    // Fields are written directly, as nothing can be connected to the new object yet.
    const auto flag = [&map](const char* key, bool& field) {
        const QCborValue value = map.value(QLatin1String(key));
        if (value.isBool())
            field = value.toBool();
    };
    flag(kPlacementCanSkewKey, placement->mCanSkew);
    flag(kPlacementCanRotateKey, placement->mCanRotate);
    flag(kPlacementCanSizeKey, placement->mCanSize);
    flag(kPlacementCanMoveKey, placement->mCanMove);
    flag(kPlacementShouldMaintainAspectRatioKey, placement->mShouldMaintainAspectRatio);
    flag(kPlacementOverflowKey, placement->mOverflow);
    return placement;
}
