/*
 * Puts sites of several kinds through their dictionary encoding and its CBOR bytes, and compares
 * what comes back with the source. One helper fills a site with distinctive values and another
 * compares two sites, both reaching the class-specific parts through dynamic casts. The refusal
 * tests mostly spoil one thing in a good encoding and expect no result and a logged report. The
 * last test needs no encoding: it checks how the placement of a photo is worked out from that of
 * its frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <numbers>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QTextCharFormat>

#include "../foundation/ErrorLogCapture.h"
#include "engine/core/CalclibPlacement.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGroup.h"
#include "model/SSitePhotoFrame.h"
#include "model/SSiteProperty.h"
#include "model/mw_SiteEncoding.h"
#include "model/mw_SiteFactory.h"
#include "platform/AttributedString.h"
#include "support/FuzzSeeds.h"

namespace {

// The kind and the kAlterable flag travel in one argument. The remaining arguments are the same
// for each kind, so the sites differ by kind and by what FilledSite adds.
HORef<SSite> NewSite(uint16_t kind)
{
    return mw_SiteFactory::ConstructSite(kind | SSite::kAlterable, 0, APoint{300, 200}, 900, 500, 1, nullptr);
}

// The values differ from a default placement, so one lost on the way cannot pass for it. 0.25 and
// 1.5 are exact in binary, which suits the exact comparison later.
PhotoPlacement SomePhotoPlacement()
{
    PhotoPlacement placement;
    placement.delta = APoint{-12, 34};
    placement.rotate = 0.25f;
    placement.scale = 1.5f;
    return placement;
}

// A site of the kind with something of its own in every part an encoding carries.
HORef<SSite> FilledSite(uint16_t kind)
{
    HORef<SSite> site = NewSite(kind);
    // A list inside a map, with a number and a text in it, makes the conversion to CBOR and back
    // go through nested containers and mixed value types.
    site->SetExProperty(QStringLiteral("note"),
                        QVariantMap{{QStringLiteral("list"), QVariantList{1, QStringLiteral("two")}}});
    site->GetSiteStruct().alignment = 0x54;
    // The record pointer is null for a site without a graphic record, so this part is skipped for
    // such kinds.
    if (GraphicStruct* graphic = site->GraphicRecord()) {
        graphic->category = GraphicStruct::kPDFCategory;
        graphic->graphicCrc = 0x12345678;
        // The escapes are the UTF-8 bytes of an accented letter, so the path also shows that bytes
        // above 0x7F survive.
        GraphicStruct::SetText(graphic->originalPath, "/clip art/\xC3\xA9t\xC3\xA9.pdf");
    }
    if (auto* group = dynamic_cast<SSiteGroup*>(site.get()))
        group->SetGroupCount(3);
    if (auto* text = dynamic_cast<SSiteBodyText*>(site.get()))
        text->SetAttributedText(pf::AttributedString(QStringLiteral("Happy birthday")));
    if (auto* frame = dynamic_cast<SSitePhotoFrame*>(site.get())) {
        frame->SetPhotoPath(QStringLiteral("/photos/beach.jpg"));
        frame->SetPhotoOriginalPath(QStringLiteral("/camera/IMG_0001.JPG"));
        frame->SetPhotoUUID(QStringLiteral("4B0D5A5E-1C11-4F7A-9E0B-5F1D1E9F0C2A"));
        // A value this large would show any cut to 16 bits on the way through the encoding.
        frame->SetPhotoCRC(0x7FFFFFF0u);
        frame->SetPhotoPlacement(SomePhotoPlacement());
    }
    return site;
}

void ExpectSameSite(SSite& expected, SSite& actual)
{
    // The kind is compared first because the reference casts below throw std::bad_cast when actual
    // is of another class. A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(actual.Kind(), expected.Kind());
    EXPECT_EQ(actual.GetSiteStruct(), expected.GetSiteStruct());
    EXPECT_EQ(actual.GetExProperties(), expected.GetExProperties());
    // Both sites must have a graphic record or both lack one; otherwise the comparison below would
    // go through a null pointer.
    ASSERT_EQ(actual.GraphicRecord() != nullptr, expected.GraphicRecord() != nullptr);
    if (expected.GraphicRecord()) {
        EXPECT_EQ(actual.GraphicRecord()->Serialised(), expected.GraphicRecord()->Serialised());
    }
    if (auto* group = dynamic_cast<SSiteGroup*>(&expected)) {
        EXPECT_EQ(dynamic_cast<SSiteGroup&>(actual).GroupCount(), group->GroupCount());
    }
    if (auto* text = dynamic_cast<SSiteBodyText*>(&expected)) {
        EXPECT_EQ(dynamic_cast<SSiteBodyText&>(actual).GetAttributedText(), text->GetAttributedText());
    }
    if (auto* frame = dynamic_cast<SSitePhotoFrame*>(&expected)) {
        auto& other = dynamic_cast<SSitePhotoFrame&>(actual);
        EXPECT_EQ(other.GetPhotoPath(), frame->GetPhotoPath());
        EXPECT_EQ(other.GetPhotoOriginalPath(), frame->GetPhotoOriginalPath());
        EXPECT_EQ(other.GetPhotoUUID(), frame->GetPhotoUUID());
        EXPECT_EQ(other.GetPhotoCRC(), frame->GetPhotoCRC());
        EXPECT_EQ(other.GetPhotoPlacement(), frame->GetPhotoPlacement());
    }
}

// The round trip covers just the kinds listed here, so a new kind has to be added to be tested.
constexpr uint16_t kEveryKind[] = {SSite::kBodyTextKind,   SSite::kFillKind,  SSite::kGraphicKind,
                                   SSite::kBasicShapeKind, SSite::kGroupKind, SSite::kPhotoFrameKind};

} // namespace

// Every kind comes back whole from its dictionary and from the CBOR bytes of it, and so does its clone.
TEST(SiteEncoding, EveryKindRoundTrips)
{
    ErrorLogCapture log;
    for (const uint16_t kind : kEveryKind) {
        SCOPED_TRACE(kind);
        HORef<SSite> site = FilledSite(kind);
        const QVariantMap encoding = site->Encode();

        // The dictionary is decoded directly before CBOR comes in. If this passes and the CBOR
        // form fails, the trouble lies in ToCbor or FromCbor and not in the site's own encoding.
        HORef<SSite> fromMap = mw_SiteFactory::ConstructSiteFromEncoding(encoding);
        ASSERT_TRUE(fromMap);
        ExpectSameSite(*site, *fromMap);

        const QByteArray cbor = mw_SiteEncoding::ToCbor(encoding);
        ASSERT_FALSE(cbor.isEmpty());
        keepAsFuzzSeed(QStringLiteral("site_encoding"), cbor);
        const std::optional<QVariantMap> read = mw_SiteEncoding::FromCbor(cbor);
        ASSERT_TRUE(read);
        HORef<SSite> fromCbor = mw_SiteFactory::ConstructSiteFromEncoding(*read);
        ASSERT_TRUE(fromCbor);
        ExpectSameSite(*site, *fromCbor);

        // The clone is held to the same comparison as the decoded sites, so a field that Clone
        // misses shows up here too.
        HORef<SSite> clone = site->Clone();
        ExpectSameSite(*site, *clone);
    }
    // An empty photo path (the empty-photo picture) comes back empty, not as none.
    HORef<SSite> frame = FilledSite(SSite::kPhotoFrameKind);
    // QString tells an empty text from a null one. A null path is left out of the dictionary, as
    // the next test shows, while an empty one has to be written as an entry.
    dynamic_cast<SSitePhotoFrame&>(*frame).SetPhotoPath(QStringLiteral(""));
    const QVariantMap encoding = frame->Encode();
    const std::optional<QVariantMap> read = mw_SiteEncoding::FromCbor(mw_SiteEncoding::ToCbor(encoding));
    ASSERT_TRUE(read);
    // Both forms are tried because CBOR conversion could lose the difference between empty and
    // null even where the dictionary keeps it.
    for (const QVariantMap& form : {encoding, *read}) {
        HORef<SSite> back = mw_SiteFactory::ConstructSiteFromEncoding(form);
        ASSERT_TRUE(back);
        const QString path = dynamic_cast<SSitePhotoFrame&>(*back).GetPhotoPath();
        EXPECT_TRUE(path.isEmpty() && !path.isNull());
    }
    // Each captured line becomes a failure of its own, so the test output shows the text of the
    // report and not just a count.
    for (const std::string& line : log.lines())
        ADD_FAILURE() << line;
}

// Absent optional entries: no properties keeps the receiver's, a photo frame without its photo's
// strings encodes only its checksum and placement of its own keys.
TEST(SiteEncoding, AbsentEntries)
{
    ErrorLogCapture log;
    HORef<SSite> bare = mw_SiteFactory::ConstructPhotoFrameSite();
    const QVariantMap encoding = bare->Encode();
    EXPECT_FALSE(encoding.contains(QString::fromLatin1(SSite::kSiteExPropertiesKey)));
    EXPECT_FALSE(encoding.contains(QString::fromLatin1(SSiteProperty::kPFPhotoPathKey)));
    EXPECT_FALSE(encoding.contains(QString::fromLatin1(SSiteProperty::kPFPhotoOriginalPathKey)));
    EXPECT_FALSE(encoding.contains(QString::fromLatin1(SSiteProperty::kPFPhotoUUIDKey)));
    EXPECT_TRUE(encoding.contains(QString::fromLatin1(SSiteProperty::kPFPhotoCRCKey)));
    EXPECT_TRUE(encoding.contains(QString::fromLatin1(SSiteProperty::kPFPhotoPlacementKey)));

    // The receiver starts out filled, so what Decode overwrites and what it leaves alone can both
    // be seen.
    HORef<SSite> receiver = FilledSite(SSite::kPhotoFrameKind);
    const QVariantMap ownProperties = receiver->GetExProperties();
    ASSERT_TRUE(receiver->Decode(encoding));
    // Absent entries follow two rules: missing properties leave the receiver's in place, while
    // missing photo strings reset its own to null. The placement is present in the encoding, so
    // its default value replaces the receiver's.
    EXPECT_EQ(receiver->GetExProperties(), ownProperties);
    auto& frame = dynamic_cast<SSitePhotoFrame&>(*receiver);
    EXPECT_TRUE(frame.GetPhotoPath().isNull());
    EXPECT_TRUE(frame.GetPhotoOriginalPath().isNull());
    EXPECT_TRUE(frame.GetPhotoUUID().isNull());
    EXPECT_EQ(frame.GetPhotoPlacement(), PhotoPlacement());
    EXPECT_EQ(log.take(), 0u);
}

// Malformed encodings are refused with a report and give no site.
TEST(SiteEncoding, MalformedEncodingsAreRefused)
{
    const QVariantMap frame = FilledSite(SSite::kPhotoFrameKind)->Encode();
    const QVariantMap group = FilledSite(SSite::kGroupKind)->Encode();
    const auto key = [](const char* name) { return QString::fromLatin1(name); };
    // The base is taken by value, so each case edits its own copy and the good encodings stay
    // intact for the cases after it. Inserting under an existing key replaces its value.
    const auto with = [&](QVariantMap base, const char* name, const QVariant& value) {
        base.insert(key(name), value);
        return base;
    };
    const auto without = [&](QVariantMap base, const char* name) {
        base.remove(key(name));
        return base;
    };
    const QByteArray siteStruct = frame.value(key(SSiteProperty::kSiteStructKey)).toByteArray();
    const QByteArray groupStruct = group.value(key(SSiteProperty::kSiteStructKey)).toByteArray();
    // The first mismatch is a group's dictionary that claims to be a graphic. The second is a
    // complete graphic dictionary with only its site record swapped for a group's, so the
    // disagreement between the two kinds is the sole ground for refusing it.
    QVariantMap groupAsGraphic = group;
    groupAsGraphic.insert(key(SSite::kSiteTypeKey), int(SSite::kGraphicKind));
    QVariantMap graphicWithGroupRecord = FilledSite(SSite::kGraphicKind)->Encode();
    graphicWithGroupRecord.insert(key(SSiteProperty::kSiteStructKey), groupStruct);

    // Record lengths are tried one byte to either side of the right one: 132 for the site, 2064
    // for the graphic, 12 for the placement. The out-of-range numbers would look valid if narrowed
    // before the check: 0x10000 + 2560 becomes 2560 again in 16 bits, 70000 becomes 4464, and 1 <<
    // 32 becomes 0 in 32 bits.
    const struct
    {
        const char* name;
        QVariantMap encoding;
    } cases[] = {
        {"empty", {}},
        {"no kind", without(frame, SSite::kSiteTypeKey)},
        {"kind as text", with(frame, SSite::kSiteTypeKey, QStringLiteral("2560"))},
        {"kind as boolean", with(frame, SSite::kSiteTypeKey, true)},
        {"kind as real", with(frame, SSite::kSiteTypeKey, 2560.0)},
        {"legacy graphic kind", with(frame, SSite::kSiteTypeKey, 64)},
        {"legacy message kind", with(frame, SSite::kSiteTypeKey, 256)},
        {"kind out of range", with(frame, SSite::kSiteTypeKey, qlonglong(0x10000) + 2560)},
        {"record of another kind", groupAsGraphic},
        {"record kind differs from siteType", graphicWithGroupRecord},
        {"properties not a dictionary", with(frame, SSite::kSiteExPropertiesKey, QVariantList{})},
        {"no site record", without(frame, SSiteProperty::kSiteStructKey)},
        {"site record 131 bytes", with(frame, SSiteProperty::kSiteStructKey, siteStruct.left(131))},
        {"site record 133 bytes", with(frame, SSiteProperty::kSiteStructKey, QByteArray(siteStruct + '\0'))},
        {"site record as text",
         with(frame, SSiteProperty::kSiteStructKey, QString::fromLatin1(siteStruct.toHex()))},
        {"no graphic record", without(frame, SSiteProperty::kGraphicStructKey)},
        {"graphic record 2063 bytes", with(frame, SSiteProperty::kGraphicStructKey, QByteArray(2063, '\0'))},
        {"graphic record 2065 bytes", with(frame, SSiteProperty::kGraphicStructKey, QByteArray(2065, '\0'))},
        {"no photo checksum", without(frame, SSiteProperty::kPFPhotoCRCKey)},
        {"negative photo checksum", with(frame, SSiteProperty::kPFPhotoCRCKey, -1)},
        {"photo checksum past 32 bits", with(frame, SSiteProperty::kPFPhotoCRCKey, qlonglong(1) << 32)},
        {"no photo placement", without(frame, SSiteProperty::kPFPhotoPlacementKey)},
        {"photo placement 11 bytes", with(frame, SSiteProperty::kPFPhotoPlacementKey, QByteArray(11, '\0'))},
        {"photo placement 13 bytes", with(frame, SSiteProperty::kPFPhotoPlacementKey, QByteArray(13, '\0'))},
        {"photo placement not finite",
         with(frame, SSiteProperty::kPFPhotoPlacementKey,
              PhotoPlacement{APoint{}, 0.0f, std::numeric_limits<float>::infinity()}.Serialised())},
        {"photo path as number", with(frame, SSiteProperty::kPFPhotoPathKey, 7)},
        {"photo UUID as data", with(frame, SSiteProperty::kPFPhotoUUIDKey, QByteArray("uuid"))},
        {"no group count", without(group, SSiteProperty::kGroupCountKey)},
        {"group count past 16 bits", with(group, SSiteProperty::kGroupCountKey, 70000)},
        {"group count as text", with(group, SSiteProperty::kGroupCountKey, QStringLiteral("3"))},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ErrorLogCapture log;
        EXPECT_FALSE(mw_SiteFactory::ConstructSiteFromEncoding(test.encoding));
        // Only a lower bound is set, so one bad encoding may be reported more than once on its way
        // up through the factory.
        EXPECT_GE(log.take(), 1u);
    }

    // Decoding into a site of another class fails on the kind and leaves the site as it was.
    ErrorLogCapture log;
    HORef<SSite> graphic = FilledSite(SSite::kGraphicKind);
    // This has to be a copy: GetSiteStruct gives access to the live record, and a reference would
    // follow any change Decode made.
    const SiteStruct before = graphic->GetSiteStruct();
    EXPECT_FALSE(graphic->Decode(group));
    EXPECT_EQ(graphic->GetSiteStruct(), before);
    EXPECT_EQ(log.take(), 1u);
}

// CBOR from the clipboard: anything but a well-formed dictionary of the encoding's value kinds, at
// most kMaxNesting deep, is refused.
TEST(SiteEncoding, MalformedCborIsRefused)
{
    const QByteArray good = mw_SiteEncoding::ToCbor(FilledSite(SSite::kGroupKind)->Encode());
    // The innermost map counts as level one and the loop wraps it kMaxNesting - 1 times, so deep
    // has exactly kMaxNesting levels. With a limit of 3 the loop runs twice and gives three nested
    // maps. The "too deep" case adds one more.
    QCborValue deep{QCborMap{}};
    for (int level = 1; level < mw_SiteEncoding::kMaxNesting; ++level)
        deep = QCborMap{{QStringLiteral("in"), deep}};
    // An integer key is valid CBOR, but a QVariantMap has only text keys.
    QCborMap numberKey;
    numberKey.insert(7, 1);

    // The first three cases are not one complete CBOR value with nothing after it. The others
    // parse as CBOR but hold something the encoding does not use, so FromCbor has to check the
    // content as well as the syntax.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated", good.left(good.size() - 1)},
        {"trailing bytes", QByteArray(good + '\0')},
        {"top level a list", QCborValue(QCborArray{1, 2}).toCbor()},
        {"number key", QCborValue(numberKey).toCbor()},
        {"undefined value",
         QCborValue(QCborMap{{QStringLiteral("a"), QCborValue(QCborSimpleType::Undefined)}}).toCbor()},
        {"tagged value", QCborValue(QCborMap{{QStringLiteral("a"), QCborValue(QCborTag(999), 1)}}).toCbor()},
        {"too deep", QCborValue(QCborMap{{QStringLiteral("a"), deep}}).toCbor()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ErrorLogCapture log;
        EXPECT_FALSE(mw_SiteEncoding::FromCbor(test.bytes));
        EXPECT_EQ(log.take(), 1u);
    }

    ErrorLogCapture log;
    // Exactly kMaxNesting levels are still accepted, which fixes the limit from below.
    EXPECT_TRUE(mw_SiteEncoding::FromCbor(QCborValue(deep).toCbor()));
    // A value with no CBOR form is refused on the way out too.
    EXPECT_TRUE(
        mw_SiteEncoding::ToCbor({{QStringLiteral("a"), QVariant::fromValue(QPointF(1, 2))}}).isEmpty());
    // The log has been open since before the nesting check, so the single report must come from
    // the refused QPointF and the accepted map reported nothing.
    EXPECT_EQ(log.take(), 1u);
}

// The photo sits on the frame as its placement says: neutral on the frame itself, scaled about the
// centre with truncated sizes, moved and turned back from the frame's angle; absurd scales do not
// overflow the sizes.
TEST(PhotoFrame, PhotoPlacementInTheFrame)
{
    Placement frame;
    // Odd sizes make truncation visible: halved they are 500.5 and 300.5, and the test expects 500
    // and 300 with the fraction dropped.
    frame.length = 1001;
    frame.breadth = 601;
    frame.pivot = APoint{100, 900};
    frame.baselineAngle = 0x1000;
    frame.skew = 0x0200;

    // A default photo placement must give back the frame's own placement in full, angle and skew
    // included.
    const Placement neutral = SSitePhotoFrame::ComputePhotoPlacement(frame, PhotoPlacement());
    EXPECT_EQ(neutral, frame);

    const Placement half =
        SSitePhotoFrame::ComputePhotoPlacement(frame, PhotoPlacement{APoint{10, -20}, 0.0f, 0.5f});
    EXPECT_EQ(half.length, 500);
    EXPECT_EQ(half.breadth, 300);
    EXPECT_EQ(half.baselineAngle, frame.baselineAngle);
    EXPECT_EQ(half.skew, frame.skew);
    // Scaled about the centre of the moved, unscaled photo.
    Placement upright = frame;
    // With angle and skew at zero, the photo's shift runs along the axes of the bounds, so centres
    // can be compared by plain coordinates.
    upright.baselineAngle = 0;
    upright.skew = 0;
    // Returns the sums of opposite edges, which is twice the centre, so no halving rounds the
    // result. A move of 10 therefore shows up as 20.
    const auto centre = [](const Placement& placement) {
        Rect bounds;
        Calclib::BoundPlacement(&bounds, placement);
        return std::pair(bounds.left + bounds.right, bounds.top + bounds.bottom);
    };
    const PhotoPlacement moved{APoint{10, -20}, 0.0f, 1.0f};
    const PhotoPlacement movedHalf{APoint{10, -20}, 0.0f, 0.5f};
    const auto [x1, y1] = centre(SSitePhotoFrame::ComputePhotoPlacement(upright, moved));
    const auto [x2, y2] = centre(SSitePhotoFrame::ComputePhotoPlacement(upright, movedHalf));
    // The tolerance of 2 is one unit of the real centre, which leaves room for the dropped
    // fractions of the halved sizes.
    EXPECT_NEAR(x1, x2, 2);
    EXPECT_NEAR(y1, y2, 2);
    EXPECT_EQ(centre(SSitePhotoFrame::ComputePhotoPlacement(upright, moved)).first,
              centre(upright).first + 20);

    // The frame's angle of 0x1000 is a sixteenth of 0x10000, or 22.5 degrees when 0x10000 is a
    // full turn, and pi / 8 is the same angle in radians. A positive rotation is taken off the
    // frame's angle, so the two cancel to 0.
    const Placement turned = SSitePhotoFrame::ComputePhotoPlacement(
        frame, PhotoPlacement{APoint{}, float(std::numbers::pi / 8), 1.0f});
    EXPECT_EQ(turned.baselineAngle, 0);

    // A length of 1001 times 1e9 is far beyond 32 bits, and converting such a float to an integer
    // is undefined in C++, so the size has to be limited before the conversion. The resulting
    // sizes are not pinned here, only the angle.
    for (const float scale : {-2.0f, 1e9f}) {
        const Placement absurd =
            SSitePhotoFrame::ComputePhotoPlacement(frame, PhotoPlacement{APoint{}, 0.0f, scale});
        EXPECT_EQ(absurd.baselineAngle, frame.baselineAngle) << scale; // and no overflow on the way
    }
}
