#pragma once

#include <QByteArray>

#include "engine/shapes/DapBasicShape.h"
#include "model/SDapStruct.h"

// The drawing element of basic-shape and fill sites: the site's placement, effect, colours and outline
// in the engine's basic-shape record. A fill has no outline graphic and paints its whole placement.
class SDapBasicShape : public SDapStruct
{
public:
    // Draw flag that leaves the engine's outline width at 0.
    static constexpr uint16_t kNoOutlineWidth = 0x0004;
    static constexpr uint16_t kDefaultOutlineWidth = 0x0100;

    SDapBasicShape(SSite& site, uint16_t drawFlags);
    ~SDapBasicShape() override;

    void GetBoundingRect(Rect* bounds) override;
    void MapBoundingRect(Rect* bounds, const Mapping& mapping) override;
    void Draw(const Mapping& mapping) override;
    void Update(const SMergeValues* values) override;

    [[nodiscard]] const DapBasicShape& Record() const { return mRecord; }
    // The graphic record's category of a basic shape; 0 for a fill.
    [[nodiscard]] uint16_t TypeId() const { return mRecord.unused; }

    // The gradient angle the device uses: the site's angle turned with the drawn baseline, in degrees.
    static int16_t GradientAngle(int16_t angle, uint16_t baselineAngle);
    // The vector artwork a basic shape draws its outline from; empty without one.
    static QByteArray Artwork(SSite& site);
    // The fill and outline colour codes of the artwork's first path, as the file itself is drawn; false
    // where the artwork has none.
    static bool ArtworkColours(SSite& site, uint8_t* fill, uint8_t* outline);

private:
    void TakeOutline();
    void StoreRedrawWord();

    DapBasicShape mRecord;
    QByteArray mOutline; // keeps the bytes that mRecord.graphicData points into
};
