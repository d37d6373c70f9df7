#pragma once

#include "model/SSite.h"

// The site of the kinds that draw one engine graphic: graphic (clip art, bitmap, PDF or EPS), basic
// shape (a canned shape drawn with an effect) and fill (a colour or gradient filling its placement).
// The base plus the graphic record and the kinds' first colours.
class SSiteGraphic : public SSite
{
public:
    static constexpr char kBasicShapeName[] = "Apple";

    // The base defaults only; for decoders and document readers.
    explicit SSiteGraphic(uint16_t kind);
    // A new site as the user places it, with the kind's first colours. The text is not used.
    SSiteGraphic(uint16_t kind, uint16_t internalStatus, APoint pivot, uint16_t length, uint16_t breadth,
                 int colorVariant, const char* text);
    SSiteGraphic(const SSiteGraphic& source) = default;
    ~SSiteGraphic() override;

    [[nodiscard]] HORef<SSite> Clone() const override;
    using SSite::GraphicRecord;
    [[nodiscard]] GraphicStruct* GraphicRecord() override { return &mGraphic; }
    [[nodiscard]] bool SupportsGradient() const override;

    // The base's entries and the graphic record.
    void EncodeProperties(QVariantMap& encoding) const override;
    [[nodiscard]] bool DecodeProperties(const QVariantMap& encoding) override;

    // Monochrome colours from the plain colour set of the kind's effect class, with the face of the
    // shape (the background of other kinds) in the set's foreground code.
    void SetupCustomColors() override;
    // The base's outline with a cross from corner to corner.
    void DrawEmpty(const Mapping& mapping) override;

private:
    void SetupFill(uint16_t internalStatus, int colorVariant);
    void SetupGraphic(uint16_t internalStatus, int colorVariant);

    GraphicStruct mGraphic;
};
