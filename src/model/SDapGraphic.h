#pragma once

#include <array>

#include "engine/dap/DapGraphic.h"
#include "engine/graphics/mw_Graphic.h"
#include "model/SDapStruct.h"
#include "model/SiteStruct.h"
#include "model/Unrectangle.h"

// The drawing element of graphic and photo-frame sites (and, with the group type id, of group sites):
// the site's placement, colours and picture in the engine's graphic record. Dap graphics (and EPS the
// converter reads) are drawn by the engine, other EPS by the PostScript interpreter, bitmaps and PDF
// pages on the drawing context.
class SDapGraphic : public SDapStruct
{
public:
    // Draw flags that ask for a whole redraw, whatever the site's redraw level says.
    static constexpr uint16_t kRedrawRequestMask = 0x6000;
    static constexpr uint16_t kRedrawAllRequest = 0x2000;

    SDapGraphic(SSite& site, uint16_t drawFlags);
    ~SDapGraphic() override;

    void GetBoundingRect(Rect* bounds) override;
    void MapBoundingRect(Rect* bounds, const Mapping& mapping) override;
    void Draw(const Mapping& mapping) override;
    void Update(const SMergeValues* values) override;

    [[nodiscard]] const DapGraphic& Record() const { return mRecord; }
    [[nodiscard]] int32_t Category() const { return mImage.category; }

    // The redraw word of a request: everything, invalidated, or what the site asks.
    static uint16_t RedrawWord(const SSite& site, uint16_t drawFlags);
    // Type ids of bitmap graphics.
    static bool IsBitmapType(uint16_t typeId)
    {
        return typeId >= kFirstBitmapType && typeId <= kLastBitmapType;
    }

    // Crop rectangles: fractions (65536 = the whole extent) cut off each side of a full rectangle.
    static void MakeCropRect(Unrectangle* fractions, const Rect& full, const Rect& crop);
    static void ExpandCropRect(Rect* out, const Rect& full, const Unrectangle& fractions);
    // The site's crop of the element's (mapped) bounds, its sides turned with the mapping's quarter turns.
    void GetCropRect(Rect* out, const Mapping& mapping);

protected:
    // For the group element: only placement, mirror flags, type id and redraw word.
    struct GroupTag
    {
    };
    SDapGraphic(SSite& site, uint16_t drawFlags, GroupTag);

private:
    static constexpr uint16_t kFirstBitmapType = 226;
    static constexpr uint16_t kLastBitmapType = 252;

    void FillBase();
    void TakeImageData();
    // The mapped placement with the record's mirror flags folded in, for the pictures the engine does
    // not draw itself.
    [[nodiscard]] Placement MirroredPlacement() const;
    void DrawPicture();
    bool DrawCGImage();
    // The site's crop of the bitmap drawn into frame; kept in the site until the crop changes.
    QImage GetCroppedImage(const QRectF& frame);

    DapGraphic mRecord;
    mw_Graphic::ImageData mImage;
    QByteArray mVectorData;  // keeps the Dap or EPS bytes that mRecord.graphicData points into
    bool mDecodable = false; // bitmap bytes whose decoding waits for the draw
    std::array<DapGraphic::ColourTableEntry, SiteStruct::kSurfaceCount> mColourTable{};
};
