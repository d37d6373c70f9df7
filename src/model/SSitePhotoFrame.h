#pragma once

#include "model/SSiteGraphic.h"

// The site of a photo frame: a graphic site whose frame holds a photo.
class SSitePhotoFrame : public SSiteGraphic
{
public:
    SSitePhotoFrame();
    SSitePhotoFrame(const SSitePhotoFrame& source) = default;
    ~SSitePhotoFrame() override;

    [[nodiscard]] HORef<SSite> Clone() const override;
};
