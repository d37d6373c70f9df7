#pragma once

#include "model/SSite.h"

// The site of graphic, basic-shape and fill kinds: the base plus the graphic record.
class SSiteGraphic : public SSite
{
public:
    static constexpr char kBasicShapeName[] = "Apple";

    explicit SSiteGraphic(uint16_t kind);
    SSiteGraphic(const SSiteGraphic& source) = default;
    ~SSiteGraphic() override;

    [[nodiscard]] HORef<SSite> Clone() const override;
    [[nodiscard]] GraphicStruct* GraphicRecord() override { return &mGraphic; }
    [[nodiscard]] bool SupportsGradient() const override;

private:
    GraphicStruct mGraphic;
};
