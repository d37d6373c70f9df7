#include "model/SSitePhotoFrame.h"

#include "foundation/cf_Failure.h"
#include "model/SGraphicDataCache.h"
#include "model/dm_GraphicSource.h"

SSitePhotoFrame::SSitePhotoFrame() : SSiteGraphic(kPhotoFrameKind) {}

SSitePhotoFrame::~SSitePhotoFrame() = default;

HORef<SSite> SSitePhotoFrame::Clone() const
{
    return HORef<SSite>(new SSitePhotoFrame(*this));
}

QUrl SSitePhotoFrame::GetPhotoURL() const
{
    return CF_GUARDED(QUrl(), [&] {
        CF_FAIL_IF(mPhotoPath.isEmpty());
        return QUrl::fromLocalFile(mPhotoPath);
    });
}

mw_Graphic::ImageData SSitePhotoFrame::PhotoImageDataOfPath(const QString& path)
{
    return CF_GUARDED(mw_Graphic::ImageData(), [&] {
        CF_FAIL_IF(path.isEmpty());
        const dm_GraphicSource* source = dm_GraphicSource::Installed();
        const mw_Graphic::ImageData data =
            source ? source->ImageForPath(path, GetResourcePath()) : SGraphicDataCache::Shared().ImageForPath(path);
        CF_FAIL_IF(data.IsEmpty());
        return data;
    });
}
