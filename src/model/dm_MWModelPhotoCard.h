/*
 * Declares a model that adds its own reading and writing to dm_MWModelSign and reports a fixed
 * panel count.
 */
#pragma once

#include "model/dm_MWModelSign.h"

// Photo cards.
class dm_MWModelPhotoCard : public dm_MWModelSign
{
public:
    dm_MWModelPhotoCard(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModelSign(spec, creationValue, creationText)
    {}

    // A constant answer, so it holds even before a document has been parsed.
    [[nodiscard]] bool HasFixedPanelCount() const override { return true; }
    void Parse(xml_Document* document, const QString& resourcePath, uint8_t flag) override;
    void Parse(ds_InStream& stream, const QString& resourcePath, uint8_t flag) override;
    void Format(xml_Document* document, const char* documentName, uint8_t flag) const override;
};
