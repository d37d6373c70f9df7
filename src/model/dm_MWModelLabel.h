#pragma once

#include <cstdint>

#include "model/dm_MWModelSign.h"

// Label sheets and business cards: one label designed, printed many times over a sheet.
class dm_MWModelLabel : public dm_MWModelSign
{
public:
    dm_MWModelLabel(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModelSign(spec, creationValue, creationText)
    {}

    [[nodiscard]] bool CanStretch() const override { return false; }
    [[nodiscard]] bool UsesPrintMargins() const override { return false; }
    [[nodiscard]] bool UsesLabelInfo() const override { return true; }
    void Parse(xml_Document* document, const QString& resourcePath, uint8_t flag) override;
    void Parse(ds_InStream& stream, const QString& resourcePath, uint8_t flag) override;
    void Format(xml_Document* document, const char* documentName, uint8_t flag) const override;

    [[nodiscard]] virtual uint16_t GetCurrentLabel() const { return mCurrentLabel; }
    // A label not below the label count is refused (reported).
    virtual void SetCurrentLabel(uint16_t label);
    [[nodiscard]] virtual uint16_t GetLabelCount() const { return mLabelCount; }
    // 0 is refused (reported); the current label stays below the count.
    virtual void SetLabelCount(uint16_t count);

private:
    uint16_t mCurrentLabel = 0;
    uint16_t mLabelCount = 0;
};
