#pragma once

#include <array>
#include <cstdint>

#include "model/dm_MWModelSign.h"

// Faces of a folded card; kNoFace means none.
enum dm_CardFace : int
{
    kNoFace = -1,
    kFrontFace = 0,
    kInsideBackFace = 1,
    kInsideFrontFace = 2,
    kBackFace = 3,
};

// Folded cards of one to four faces: greeting cards, invitations and photo greeting cards. A
// four-panel card shows front, inside front, inside back and back; a two-panel card front and back.
class dm_MWModelGreeting : public dm_MWModelSign
{
public:
    static constexpr int kCardTypeCount = 6; // the folds that have face names; 6 has none
    static const std::array<std::array<QString, 4>, kCardTypeCount> sGreetingCardResIdsMap;

    dm_MWModelGreeting(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModelSign(spec, creationValue, creationText)
    {}

    [[nodiscard]] bool CanStretch() const override { return false; }
    [[nodiscard]] bool HasFixedPanelCount() const override { return true; }
    [[nodiscard]] bool HasSentiments() const override { return true; }
    [[nodiscard]] bool UsesPrintMargins() const override { return false; }
    [[nodiscard]] QString GetPanelNameIdAtIndex(uint32_t index) const override;
    [[nodiscard]] QString GetPanelIdAtIndex(uint32_t index) const override;
    void Parse(xml_Document* document, const QString& resourcePath, uint8_t flag) override;
    void Parse(ds_InStream& stream, const QString& resourcePath, uint8_t flag) override;
    void Format(xml_Document* document, const char* documentName, uint8_t flag) const override;

    // The fold of the card, -1 while unset.
    [[nodiscard]] int32_t GetCardType() const { return mCardType; }
    void SetCardType(int32_t cardType) { mCardType = cardType; }

    [[nodiscard]] bool HasFace(int face) const;
    [[nodiscard]] int IndexToFace(int32_t index) const;
    [[nodiscard]] int32_t FaceToIndex(int face) const;
    [[nodiscard]] int GetCurrentCardFace() const;
    void SetCurrentCardFace(int face);

private:
    int32_t mCardType = -1;
};
