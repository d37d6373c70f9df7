/*
 * Gives a newly placed site the first colours of its kind, adds the cross to its empty frame and
 * carries the graphic record through the site encoding. The placing constructor lets the base fill
 * the record, branches on the kind, and loads the monochrome colours last, so that step has the
 * final word on them.
 */
#include "model/SSiteGraphic.h"

#include "engine/core/DaptypePlacement.h"
#include "engine/core/GrabMetrics.h"
#include "engine/core/PlacementGrabs.h"
#include "engine/device/GContext.h"
#include "engine/device/d_Quartz.h"
#include "foundation/cf_Failure.h"
#include "model/CheckDapResult.h"
#include "model/SDapStruct.h"
#include "model/SSiteProperty.h"
#include "model/mw_SiteEncoding.h"

namespace {

// Colour sets a new fill loads for its placed effect: with the default colour variant, and otherwise.
constexpr uint16_t kPlacedFillColorset = 112;
// Monochrome code of the surface that shows the site in one colour.
constexpr uint8_t kMonochromeForeground = 9;
// Modifier bits of a site the panel places: placed at all, and (fills only) placed by containment.
constexpr uint16_t kPlacedModifier = 0x8000;
constexpr uint16_t kContainedModifier = 0x0400;

} // namespace

SSiteGraphic::SSiteGraphic(uint16_t kind) : SSite(kind) {}

SSiteGraphic::SSiteGraphic(uint16_t kind, uint16_t internalStatus, APoint pivot, uint16_t length,
                           uint16_t breadth, int colorVariant, const char* text)
    : SSite(kind, internalStatus, pivot, length, breadth, colorVariant, text)
{
    // Kinds without a case keep the colours the base gave them; the two steps after the switch
    // apply to them as well.
    switch (kind) {
    case kFillKind:
        SetupFill(internalStatus, colorVariant);
        break;
    case kGraphicKind:
    case kPhotoFrameKind:
        SetupGraphic(internalStatus, colorVariant);
        break;
    case kBasicShapeKind:
        (void)SetMiscGraphicName(kBasicShapeName);
        DefaultColors(&mSiteStruct.colors, SDapStruct::EffectFor(kBasicShapeKind), int16_t(colorVariant));
        break;
    default:
        break;
    }
    mSiteStruct.currentSurface = kNoSurface;
    // A virtual call during construction runs this class's version, even when the object being
    // built is of a derived type.
    SetupCustomColors();
}

SSiteGraphic::~SSiteGraphic() = default;

void SSiteGraphic::SetupFill(uint16_t internalStatus, int colorVariant)
{
    const int16_t effectClass = SDapStruct::EffectFor(kFillKind);
    DefaultColors(&mSiteStruct.colors, effectClass, int16_t(colorVariant));
    // One hint bit is enough to count as placed. A fill placed by containment gets both modifier
    // bits, 0x8000 and 0x0400, which together make 0x8400. The effect's colour set is loaded after
    // the default colours because it has to win over them.
    if (internalStatus & kInsertionHints) {
        mSiteStruct.effectId = kPlacedFillEffect;
        mSiteStruct.modifiers |= kPlacedModifier;
        if (internalStatus & kInsertByContainment)
            mSiteStruct.modifiers |= kContainedModifier;
        LoadEffectColorset(&mSiteStruct.colors, kPlacedFillEffect, effectClass,
                           colorVariant == 0 ? kPlacedFillColorset : kEffectColorset);
    }
    mSiteStruct.monoColors = mSiteStruct.colors;
}

void SSiteGraphic::SetupGraphic(uint16_t internalStatus, int colorVariant)
{
    // The record starts zeroed: no name, file, paths, UUID, user flag or checksum.
    if (internalStatus & kInsertionHints)
        mSiteStruct.modifiers |= kPlacedModifier;
    mSiteStruct.internalStatus |= kDefaultColors;
    // Shown in the basic shape's default colours; printed in one colour from the graphic's own set.
    DefaultColors(&mSiteStruct.colors, SDapStruct::EffectFor(kBasicShapeKind), int16_t(colorVariant));
    LoadEffectColorset(&mSiteStruct.monoColors, 0, SDapStruct::EffectFor(kGraphicKind), kEffectColorset);
}

HORef<SSite> SSiteGraphic::Clone() const
{
    return HORef<SSite>(new SSiteGraphic(*this));
}

bool SSiteGraphic::SupportsGradient() const
{
    return Kind() == kFillKind || Kind() == kBasicShapeKind;
}

void SSiteGraphic::SetupCustomColors()
{
    const bool basicShape = Kind() == kBasicShapeKind;
    LoadEffectColorset(&mSiteStruct.monoColors, 0,
                       SDapStruct::EffectFor(basicShape ? kBasicShapeKind : kGraphicKind), kEffectColorset);
    // Written after the load, which would otherwise overwrite it. A basic shape gets code 9 at
    // index 2, a fill or graphic at index 0.
    mSiteStruct.monoColors[basicShape ? 2 : 0] = kMonochromeForeground;
}

void SSiteGraphic::DrawEmpty(const Mapping& mapping)
{
    // The callback is handed the placement already mapped, so it applies no mapping of its own.
    DrawEmptyFrame(mapping, [](const Placement& mapped) {
        using namespace PlacementEditing;
        int16_t count = 0;
        std::array<APoint, kGrabCount> grabs{};
        const GrabMetrics metrics;
        // The engine's grab points serve as the corners; the count is filled in by the call but
        // not needed here.
        CheckDapResult(DaptypeGetGrabs(&count, grabs.data(), &mapped, &metrics));
        GContext* context = d_Quartz::theContext;
        if (!context)
            return;
        context->beginPath();
        // Each pair starts with its own moveTo, so the two diagonals are not joined to each other.
        for (const auto& [from, to] :
             {std::pair{kGrabTopLeft, kGrabBottomRight}, std::pair{kGrabTopRight, kGrabBottomLeft}}) {
            context->moveTo(grabs[from].x, grabs[from].y);
            context->lineTo(grabs[to].x, grabs[to].y);
        }
        context->closePath();
        context->drawPath(GContext::DrawingMode::FillStroke);
    });
}

void SSiteGraphic::EncodeProperties(QVariantMap& encoding) const
{
    SSite::EncodeProperties(encoding);
    encoding.insert(QString::fromLatin1(SSiteProperty::kGraphicStructKey), mGraphic.Serialised());
}

bool SSiteGraphic::DecodeProperties(const QVariantMap& encoding)
{
    // The graphic record is read into a local before the base touches the site, and stored only
    // once the base has accepted the encoding. A bad record therefore stops the decoding early,
    // and a refusal by the base leaves mGraphic as it was.
    return CF_GUARDED(false, [&] {
        const std::optional<QByteArray> bytes =
            mw_SiteEncoding::Data(encoding, SSiteProperty::kGraphicStructKey, GraphicStruct::kStoredSize);
        CF_FAIL_IF(!bytes);
        const std::optional<GraphicStruct> record = GraphicStruct::Deserialise(*bytes);
        CF_FAIL_IF(!record);
        if (!SSite::DecodeProperties(encoding))
            return false;
        mGraphic = *record;
        return true;
    });
}
