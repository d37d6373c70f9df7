#pragma once

#include "model/dm_MWModel.h"

// Plain one-page projects (banner, craft, certificate, fax, letterhead, matching set, newsletter,
// poster or sign) and the base of every other project type.
class dm_MWModelSign : public dm_MWModel
{
public:
    dm_MWModelSign(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModel(spec, creationValue, creationText)
    {}

    void Parse(xml_Document* document, const QString& resourcePath, uint8_t flag) override;
    void Parse(ds_InStream& stream, const QString& resourcePath, uint8_t flag) override;
    void Format(xml_Document* document, const char* documentName, uint8_t flag) const override;
};
