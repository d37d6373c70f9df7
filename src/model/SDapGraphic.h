#pragma once

#include <array>

#include "engine/dap/DapGraphic.h"
#include "engine/graphics/mw_Graphic.h"
#include "model/SDapStruct.h"
#include "model/SiteStruct.h"

// The drawing element of graphic and photo-frame sites (and, with the group type id, of group sites):
// the site's placement, colours and picture in the engine's graphic record.
class SDapGraphic : public SDapStruct
{
public:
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

protected:
    // For the group element: only placement, mirror flags, type id and redraw word.
    struct GroupTag
    {
    };
    SDapGraphic(SSite& site, uint16_t drawFlags, GroupTag);

private:
    void FillBase();
    void TakeImageData();

    DapGraphic mRecord;
    mw_Graphic::ImageData mImage;
    QByteArray mVectorData; // keeps the bytes that mRecord.graphicData points into
    std::array<DapGraphic::ColourTableEntry, SiteStruct::kSurfaceCount> mColourTable{};
};
