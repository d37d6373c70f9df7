/*
 * Exercises mw_Placement, the object wrapped around a plain Placement record, by writing through
 * its setters and then comparing the raw record with what the getters return. The conversions run
 * both ways: sizes and positions lose their fractions, angles and stretch factors are held as
 * integer codes, and codes out of range are logged. Later tests follow a change through the
 * placementChanged signal, and a record through its 16-byte block and the CBOR map around it.
 * Whole records are compared where possible, so that a setter touching an unrelated field fails
 * too.
 */
#include <gtest/gtest.h>

#include "document/mw_Placement.h"
#include "foundation/ErrorLogCapture.h"
#include "platform/KeyValue.h"

namespace {

// Starts from the default record so that two results with equal sides differ in no other field;
// length is what the width key writes, breadth what the height key writes.
Placement record(uint16_t length, uint16_t breadth)
{
    Placement p = mw_Placement::defaultRecord();
    p.length = length;
    p.breadth = breadth;
    return p;
}

TEST(Placement, DerivedKeysWriteTheRecord)
{
    // With the aspect ratio kept, the other side scales along: width 200 to 300 turns breadth 100
    // into 100 x 300 / 200 = 150. A zero length gives no ratio to keep, so there the breadth stays
    // at 100. Fractions are cut, not rounded: 300.9 is stored as 300.
    const struct
    {
        const char* key;
        QVariant value;
        Placement before;
        bool keepAspect;
        Placement expected;
    } cases[] = {
        {"width", 300.0, record(200, 100), true, record(300, 150)},
        {"height", 50.0, record(200, 100), true, record(100, 50)},
        {"width", 300.0, record(0, 100), true, record(300, 100)},
        {"width", 300.9, record(200, 100), false, record(300, 100)},
        {"size", QSizeF(10.7, 20.2), record(1, 1), false, record(10, 20)},
    };
    for (const auto& c : cases) {
        auto placement = mw_Placement::create(c.before);
        placement->setShouldMaintainAspectRatio(c.keepAspect);
        ASSERT_TRUE(kv::setValue(placement.get(), QString::fromLatin1(c.key), c.value)) << c.key;
        EXPECT_EQ(placement->placement(), c.expected) << c.key;
    }

    auto placement = mw_Placement::create();
    // Cut toward zero: rounding down would give -13.
    placement->setXPos(-12.9);
    placement->setYPos(40);
    EXPECT_EQ(placement->placement().pivot, (APoint{-12, 40}));
    EXPECT_EQ(placement->pivot(), QPointF(-12, 40));
    // Skew and angle range are two names for the same stored number, so writing either one changes
    // what the other reads.
    placement->setSkew(16384);
    EXPECT_EQ(placement->angleRange(), 16384) << "one field";
    placement->setAngleRange(100);
    EXPECT_EQ(placement->skew(), 100);
}

TEST(Placement, StretchAndTypeReadAsTheirCodes)
{
    auto placement = mw_Placement::create();
    Placement stretched = placement->placement();
    // Stretch is stored in units of 4096, so 6144 is 1.5, but the getter returns whole numbers and
    // gives 1. Writing 0 does not store 0: the record holds -32768, which the getter turns back
    // into 0.
    stretched.xStretch = 6144; // 1.5
    placement->setPlacement(stretched);
    EXPECT_EQ(placement->xStretch(), 1);
    placement->setXStretch(1);
    EXPECT_EQ(placement->placement().xStretch, 4096);
    placement->setXStretch(0);
    EXPECT_EQ(placement->placement().xStretch, -32768);
    EXPECT_EQ(placement->xStretch(), 0);

    // The single logged error belongs to code 9, which falls back to the rectangle; code 3 is
    // valid and must log nothing.
    ErrorLogCapture log;
    placement->setPlacementType(3);
    EXPECT_EQ(placement->placement().type, Placement::kCounterclockwiseArc);
    EXPECT_EQ(placement->placementType(), 3);
    placement->setPlacementType(9);
    EXPECT_EQ(placement->placement().type, Placement::kRectangle);
    EXPECT_EQ(log.take(), 1u);
}

TEST(Placement, AnglesInDegrees)
{
    // A full turn is 65536 units and the sign is reversed: 16384 is a quarter turn and reads as
    // -90. 61440 lies 4096 units short of a full turn, so it counts as -4096 and reads as 22.5.
    const struct
    {
        uint16_t skew;
        double degrees;
    } skews[] = {{16384, -90}, {61440, 22.5}, {0, 0}};
    for (const auto& c : skews) {
        Placement p = mw_Placement::defaultRecord();
        p.skew = c.skew;
        EXPECT_DOUBLE_EQ(mw_Placement(p).skewAngleInDegrees(), c.degrees) << c.skew;
    }
    EXPECT_DOUBLE_EQ(mw_Placement().rotationAngleInDegrees(), 360) << "an upright placement";
    // The baseline angle is taken off a full turn: 16384 units are 90 degrees, and 360 - 90 = 270.
    Placement quarter = mw_Placement::defaultRecord();
    quarter.baselineAngle = 16384;
    EXPECT_DOUBLE_EQ(mw_Placement(quarter).rotationAngleInDegrees(), 270);
}

TEST(Placement, GeometryThroughTheEngine)
{
    // The square is centred on the origin and reaches 256 each way, so x = 300 lies outside it.
    auto square = mw_Placement::defaultPlacementNormal();
    EXPECT_EQ(square->size(), QSizeF(512, 512));
    EXPECT_EQ(square->bounds(), QRectF(-256, -256, 512, 512));
    EXPECT_TRUE(square->intersectsPoint(QPointF(100, -100)));
    EXPECT_FALSE(square->intersectsPoint(QPointF(300, 0)));

    // Converting a record without any extent must still leave both sides at least 1.
    auto empty = mw_Placement::create(record(0, 0));
    empty->convertPlacementTypeTo(2);
    EXPECT_EQ(empty->placement().type, Placement::kClockwiseArc);
    EXPECT_GE(empty->placement().length, 1);
    EXPECT_GE(empty->placement().breadth, 1);

    auto arc = mw_Placement::defaultCWArcPlacementLarge();
    EXPECT_EQ(arc->placement().angleRange, 32768);
    EXPECT_EQ(arc->placement().breadth, 256);
    EXPECT_GT(arc->placement().length, 0);

    ErrorLogCapture log;
    // An unsupported conversion leaves the record as it was, unlike setPlacementType, which falls
    // back to the rectangle.
    const Placement before = square->placement();
    square->convertPlacementTypeTo(4);
    EXPECT_EQ(square->placement(), before);
    EXPECT_EQ(log.take(), 1u);
}

TEST(Placement, ChangesReportTheOldRecord)
{
    auto placement = mw_Placement::create(record(10, 10));
    // Collects what the signal delivers, which is the record from before each change.
    std::vector<Placement> old;
    QObject::connect(placement.get(), &mw_Placement::placementChanged,
                     [&](const Placement& p) { old.push_back(p); });
    placement->setWidth(20);
    placement->setWidth(20);
    ASSERT_EQ(old.size(), 1u) << "an unchanged record reports nothing";
    EXPECT_EQ(old[0], record(10, 10));
    // The flag is not in the record, so the reported old record equals the current one although
    // the signal fired.
    placement->setShouldMaintainAspectRatio(true);
    ASSERT_EQ(old.size(), 2u) << "the aspect flag is part of the geometry";
    EXPECT_EQ(old[1], placement->placement());
}

TEST(Placement, ArchivesRoundTripAndBadBlocksGiveAZeroRecord)
{
    // Gives many fields values of their own, so that a swapped or dropped field shows in the
    // comparison.
    Placement p = record(700, 300);
    p.pivot = {-5, 9};
    p.baselineAngle = 1234;
    p.skew = 77;
    p.xStretch = -4096;
    p.lengthFraction = 9;
    auto placement = mw_Placement::create(p);
    placement->setPresentation(mw_Placement::kDashed);
    placement->setCanRotate(false);
    placement->setShouldMaintainAspectRatio(true);
    const QByteArray block = mw_Placement::encodeRecord(p);
    EXPECT_EQ(block.size(), 16);
    // 700 is 0x02BC, so the low byte BC comes first.
    EXPECT_EQ(block.left(2), QByteArray("\xBC\x02", 2)) << "little-endian length";

    // Goes through real CBOR bytes rather than handing the map straight back, so the stored types
    // have to survive serialization as well.
    const auto decoded = mw_Placement::decode(QCborValue::fromCbor(QCborValue(placement->encode()).toCbor()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->placement(), p);
    EXPECT_EQ(decoded->presentation(), mw_Placement::kDashed);
    EXPECT_FALSE(decoded->canRotate());
    EXPECT_TRUE(decoded->canSkew());
    EXPECT_TRUE(decoded->shouldMaintainAspectRatio());

    // The clone is another object whose archive is identical, flags and presentation included.
    const auto copy = placement->clone();
    EXPECT_NE(copy, placement);
    EXPECT_EQ(copy->encode(), placement->encode());

    ErrorLogCapture log;
    QCborMap damaged = placement->encode();
    // One byte short of the 16 a record takes. The block is then dropped whole and the record
    // becomes all zeros, yet decoding still yields a placement; the three damaged entries together
    // log one error.
    damaged.insert(QLatin1String(mw_Placement::kPlacementKey), block.left(15));
    damaged.insert(QLatin1String(mw_Placement::kPlacementPresentationKey), 99);
    damaged.insert(QLatin1String(mw_Placement::kPlacementCanSkewKey), QStringLiteral("no"));
    const auto zero = mw_Placement::decode(damaged);
    ASSERT_TRUE(zero);
    EXPECT_EQ(mw_Placement::encodeRecord(zero->placement()), QByteArray(16, '\0'));
    EXPECT_EQ(zero->presentation(), mw_Placement::kSolid) << "out of range: the default";
    EXPECT_TRUE(zero->canSkew()) << "wrong kind: the default";
    EXPECT_EQ(log.take(), 1u);
    // A value that is no map gives no placement at all.
    EXPECT_FALSE(mw_Placement::decode(QCborValue(42)));
}

} // namespace
