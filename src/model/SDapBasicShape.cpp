/*
 * Fills the engine's basic-shape record from a site when the element is built, then lets the
 * engine measure, draw or update that record. Mapping changes the record's own placement, so later
 * bounds and drawing start from the mapped one. The redraw level goes from the site or the draw
 * flags into the record's progress, and back to the site after a draw, an update and on
 * destruction. Outline artwork is found by path, and paths that gave nothing are remembered across
 * elements.
 */
#include "model/SDapBasicShape.h"

#include <cmath>
#include <mutex>

#include <QSet>

#include "engine/device/SCDraw.h"
#include "engine/dap/DapReader.h"
#include "engine/device/d_Quartz.h"
#include "engine/effects/DaptypeEffects.h"
#include "engine/shapes/BasicShapes.h"
#include "foundation/CReportError.h"
#include "model/CheckDapResult.h"
#include "model/SDapGraphic.h"
#include "model/SGraphicDataCache.h"
#include "model/SSite.h"
#include "model/StFillStyle.h"

namespace {

// Effect data of basic shapes and fills is decoded as for text.
constexpr int16_t kShapeEffectVariant = 0;

// Artwork that was looked for in vain, by path: each is reported once and not looked for again.
struct MissingArtwork
{
    std::mutex lock;
    QSet<QString> paths;

    static MissingArtwork& shared()
    {
        static MissingArtwork missing;
        return missing;
    }
    bool contains(const QString& path)
    {
        const std::lock_guard locker(lock);
        return paths.contains(path);
    }
    // True the first time.
    bool add(const QString& path)
    {
        const std::lock_guard locker(lock);
        // Inserting a path that is already there leaves the size as it was. Comparing and
        // inserting under one lock means that of two threads missing the same path, one alone gets
        // true and reports it.
        const qsizetype before = paths.size();
        paths.insert(path);
        return paths.size() != before;
    }
};

} // namespace

SDapBasicShape::SDapBasicShape(SSite& site, uint16_t drawFlags) : SDapStruct(site, drawFlags)
{
    SiteStruct& s = site.GetSiteStruct();
    mRecord.placement = s.placement;
    mRecord.style = s.modifiers;
    mRecord.outlineWidth = (drawFlags & kNoOutlineWidth) ? uint16_t(0) : kDefaultOutlineWidth;
    // The record points at this element's colours, so it must not be used after the element is
    // gone.
    mRecord.colours = mScreenColors.data();
    if (site.Kind() == SSite::kBasicShapeKind)
        TakeOutline();
    mRecord.alignment = GetDefaultAlignment(site);
    CheckDapResult(DaptypeCannedEffectData(&mRecord.recipe, s.effectId, kShapeEffectVariant));
    CheckDapResult(DaptypeCannedShapeData(&mRecord.shape, s.shapeId));
    CheckDapResult(DaptypeCannedShapeData(&mRecord.backgroundShape, s.shapeId));
    // The cast keeps the bits: a word of 0x8000 or more turns negative here, and StoreRedrawWord
    // casts it back unchanged.
    mRecord.progress = int16_t(SDapGraphic::RedrawWord(site, drawFlags));
    // Basic shapes and fills take their default colours once, at their first draw or bounds request.
    s.internalStatus &= uint16_t(~SSite::kDefaultColors);
}

SDapBasicShape::~SDapBasicShape()
{
    // Runs for elements that were measured but not drawn too, so a redraw asked for in the draw
    // flags still reaches the site.
    StoreRedrawWord();
}

QByteArray SDapBasicShape::Artwork(SSite& site)
{
    // EPS is converted through the cache and vector data is used as it is. Other categories give
    // empty bytes, which TakeOutline treats like artwork that was not found.
    const mw_Graphic::ImageData image = FindImageData(site);
    if (image.category == mw_Graphic::kEPSCategory)
        return SGraphicDataCache::Shared().DapForEPS(image.data);
    if (image.category == mw_Graphic::kEPSVectorCategory)
        return image.data;
    return {};
}

// Both outputs are written after the last check, so a false result leaves the caller's values
// untouched.
bool SDapBasicShape::ArtworkColours(SSite& site, uint8_t* fill, uint8_t* outline)
{
    const QByteArray artwork = Artwork(site);
    if (artwork.isEmpty())
        return false;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(artwork.constData()),
                                         std::size_t(artwork.size()));
    // The file's own colours are its first set of direct colours.
    GraphicData header;
    if (DapReader::GetDapGraphicData(&header, bytes, -1, false) != 0 ||
        header.firstDirectColorset >= header.colorsetCount)
        return false;
    GraphicItemData item;
    if (DapReader::GetDapItemData(&item, nullptr, bytes, header.firstDirectColorset) != 0 ||
        !(item.flags & GraphicItemData::kFill))
        return false;
    *fill = item.fillColor;
    *outline = (item.flags & GraphicItemData::kOutline) ? item.outlineColor : uint8_t(0);
    return true;
}

void SDapBasicShape::TakeOutline()
{
    mRecord.unused = mSite.GetGraphic().category;
    // Without its artwork a basic shape is the plain shape: the unit square, bent by its canned shape and
    // drawn with its effect, the same on screen, in thumbnails, in print and in exports.
    const QString path = mSite.MiscGraphicPath();
    if (MissingArtwork::shared().contains(path))
        return;
    // On a miss graphicData is left unset, and the element is complete without it.
    mOutline = Artwork(mSite);
    if (mOutline.isEmpty()) {
        if (MissingArtwork::shared().add(path))
            CReportError::ReportError(
                QStringLiteral(
                    "The basic shape \"%1\" is not in the catalogue; it is drawn as the plain shape")
                    .arg(path),
                __FILE__, __LINE__);
        return;
    }
    mRecord.graphicData = {reinterpret_cast<const uint8_t*>(mOutline.constData()),
                           std::size_t(mOutline.size())};
}

void SDapBasicShape::StoreRedrawWord()
{
    mSite.GetSiteStruct().doLevel = uint16_t(mRecord.progress);
}

int16_t SDapBasicShape::GradientAngle(int16_t angle, uint16_t baselineAngle)
{
    // The fraction is cut towards zero and the remainder keeps its sign. A sum of 390.7 degrees
    // gives 390 and then 30; a sum of -400 gives -40.
    const auto degrees = int32_t(std::trunc(angle + BaselineAngleToDegrees(baselineAngle)));
    return int16_t(int16_t(degrees) % 360);
}

void SDapBasicShape::GetBoundingRect(Rect* bounds)
{
    CheckDapResult(DaptypeBoundBasicShape(bounds, &mRecord));
}

void SDapBasicShape::MapBoundingRect(Rect* bounds, const Mapping& mapping)
{
    RotangleMapPlacement(&mRecord.placement, mapping.source, mapping.destination);
    GetBoundingRect(bounds);
}

void SDapBasicShape::Draw(const Mapping& mapping)
{
    RotangleMapPlacement(&mRecord.placement, mapping.source, mapping.destination);
    const SGradientData& gradient = mSite.GetSiteStruct().gradientData;
    // A named local, so that its lifetime covers the engine's draw call below.
    const StFillStyle fillStyle{FillStyle(gradient.style)};
    if (gradient.style != kFillStyleNormal) {
        SCDraw_SetGradientColors(gradient.color1, gradient.color2, gradient.outlineColor);
        SCDraw_Set_GradientOutlineWidth(gradient.outlineWidth);
        // The baseline angle is read after the mapping above; taken earlier, it would miss a turn
        // in the destination.
        SCDraw_Set_GradientAngle(GradientAngle(gradient.angle, mRecord.placement.baselineAngle));
        SCDraw_Set_RadialCenter(gradient.centerX, gradient.centerY);
    }
    CheckDapResult(DaptypeDrawBasicShape(&mRecord));
    StoreRedrawWord();
}

void SDapBasicShape::Update(const SMergeValues*)
{
    // The fresh element shows the site as it is now, and the engine gets both records. Its
    // progress must be copied into this element, or this destructor would later store the old
    // level. The fresh element's own destructor runs last and writes the same value again.
    SDapBasicShape fresh(mSite, mDrawFlags);
    CheckDapResult(DaptypeUpdateBasicShape(&fresh.mRecord, &mRecord));
    mRecord.progress = fresh.mRecord.progress;
    StoreRedrawWord();
}
