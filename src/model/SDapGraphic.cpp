#include "model/SDapGraphic.h"

#include "engine/dap/DapRenderer.h"
#include "engine/shapes/BasicShapes.h"
#include "foundation/cf_Failure.h"
#include "model/CheckDapResult.h"
#include "model/SGraphicDataCache.h"
#include "model/SSite.h"

namespace {

constexpr uint16_t kMonoRequest = 0x8000;
constexpr uint16_t kRedrawRequestMask = 0x6000;
constexpr uint16_t kRedrawAllRequest = 0x2000;
constexpr uint16_t kInvalidateRequest = 0x4000;
constexpr uint8_t kAlignmentKeep = 0xF0;
constexpr uint8_t kAlignmentLowKeep = 0x0F;

} // namespace

uint16_t SDapGraphic::RedrawWord(const SSite& site, uint16_t drawFlags)
{
    switch (drawFlags & kRedrawRequestMask) {
    case kRedrawAllRequest:
        return SSite::kRedrawAll;
    case kInvalidateRequest:
        return SSite::kRedrawInvalidated;
    default:
        return site.GetSiteStruct().doLevel;
    }
}

SDapGraphic::SDapGraphic(SSite& site, uint16_t drawFlags) : SDapStruct(site, drawFlags)
{
    FillBase();
    const GraphicStruct& graphic = site.GetGraphic();
    mRecord.colorWord = (drawFlags & kMonoRequest) ? graphic.monoColorBits : graphic.polyColorBits;
    if (graphic.names[0] == '\0')
        mStatus = kGraphicDataMissing;
    else
        TakeImageData();
    // The renderer takes the Dap category id for a bitmap; vector data is drawn as a plain Dap graphic.
    mRecord.typeId = mImage.category == mw_Graphic::kEPSVectorCategory ? 0 : site.GetGraphic().category;

    const SiteStruct& s = site.GetSiteStruct();
    uint8_t alignment = 0;
    DaptypeCannedDefaultAlignment(&alignment, s.placement.type, s.effectId, EffectFor(site.Kind()),
                                  s.shapeId);
    if (s.alignment < kAlignmentKeep)
        alignment = uint8_t((alignment & kAlignmentLowKeep) | (s.alignment & kAlignmentKeep));
    if ((s.alignment & kAlignmentLowKeep) != kAlignmentLowKeep)
        alignment = uint8_t((alignment & kAlignmentKeep) | (s.alignment & kAlignmentLowKeep));
    mRecord.cell = alignment;
    CheckDapResult(DaptypeCannedShapeData(&mRecord.shape, s.shapeId));
}

SDapGraphic::SDapGraphic(SSite& site, uint16_t drawFlags, GroupTag) : SDapStruct(site, drawFlags)
{
    FillBase();
    mStatus = kGraphicDataMissing;
    mRecord.typeId = GraphicStruct::kGroupCategory;
}

SDapGraphic::~SDapGraphic()
{
    mSite.GetSiteStruct().doLevel = mRecord.progress;
}

void SDapGraphic::FillBase()
{
    const SiteStruct& s = mSite.GetSiteStruct();
    for (std::size_t i = 0; i < mColourTable.size(); ++i)
        mColourTable[i][0] = s.colors[i];
    mRecord.colorTable = mColourTable;
    mRecord.placement = s.placement;
    mRecord.mirror = s.modifiers;
    mRecord.progress = RedrawWord(mSite, mDrawFlags);
}

void SDapGraphic::TakeImageData()
{
    SGraphicDataCache& cache = SGraphicDataCache::Shared();
    mImage = cache.ImageForPath(mSite.MiscGraphicPOSIXPath());
    GraphicStruct& graphic = mSite.GetGraphic();
    switch (mImage.category) {
    case mw_Graphic::kEPSCategory:
        mVectorData = cache.DapForEPS(mImage.data);
        mImage.category = mw_Graphic::kEPSVectorCategory;
        graphic.category = GraphicStruct::kDapCategory;
        break;
    case mw_Graphic::kBitmapCategory:
        mRecord.image = cache.ImageForData(mImage.data);
        mImage.category = mw_Graphic::kBitmapCachedCategory;
        break;
    case mw_Graphic::kBitmapCachedCategory:
        break;
    case mw_Graphic::kPDFCategory:
        graphic.category = GraphicStruct::kPDFCategory;
        break;
    case mw_Graphic::kEPSVectorCategory:
        mVectorData = mImage.data;
        graphic.category = GraphicStruct::kDapCategory;
        break;
    default:
        CReportError::ReportError("RividOri/Source/Sites/SDapGraphic", __LINE__);
        break;
    }
    mRecord.graphicData = {reinterpret_cast<const uint8_t*>(mVectorData.constData()),
                           std::size_t(mVectorData.size())};
    const bool hasData = mImage.category == mw_Graphic::kEPSVectorCategory ? !mVectorData.isEmpty()
                         : mImage.category == mw_Graphic::kBitmapCachedCategory
                             ? !mRecord.image.isNull() || !mImage.data.isEmpty()
                             : !mImage.data.isEmpty();
    if (!hasData)
        mStatus = kGraphicDataMissing;
}

void SDapGraphic::GetBoundingRect(Rect* bounds)
{
    CheckDapResult(DaptypeBoundGraphic(bounds, &mRecord));
}

void SDapGraphic::MapBoundingRect(Rect* bounds, const Mapping& mapping)
{
    RotangleMapPlacement(&mRecord.placement, mapping.source, mapping.destination);
    GetBoundingRect(bounds);
}

void SDapGraphic::Draw(const Mapping& mapping)
{
    RotangleMapPlacement(&mRecord.placement, mapping.source, mapping.destination);
    switch (mImage.category) {
    case mw_Graphic::kEPSVectorCategory:
        CheckDapResult(DaptypeDrawGraphic(&mRecord));
        break;
    default:
        // Bitmaps and PDF pages need an image operation of the drawing context.
        CReportError::ReportError("RividOri/Source/Sites/SDapGraphic", __LINE__);
        break;
    }
    mSite.GetSiteStruct().doLevel = mRecord.progress;
}

void SDapGraphic::Update(const SMergeValues*)
{
    std::unique_ptr<SDapGraphic> fresh =
        mRecord.typeId == GraphicStruct::kGroupCategory
            ? std::unique_ptr<SDapGraphic>(new SDapGraphic(mSite, mDrawFlags, GroupTag{}))
            : std::make_unique<SDapGraphic>(mSite, mDrawFlags);
    CheckDapResult(DaptypeUpdateGraphic(&fresh->mRecord, &mRecord));
    mRecord.progress = fresh->mRecord.progress;
    mSite.GetSiteStruct().doLevel = mRecord.progress;
}
