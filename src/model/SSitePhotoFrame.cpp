#include "model/SSitePhotoFrame.h"

SSitePhotoFrame::SSitePhotoFrame() : SSiteGraphic(kPhotoFrameKind) {}

SSitePhotoFrame::~SSitePhotoFrame() = default;

HORef<SSite> SSitePhotoFrame::Clone() const
{
    return HORef<SSite>(new SSitePhotoFrame(*this));
}
