#include "model/SSitePhotoFrame.h"

#include "engine/core/PlacementEditing.h"
#include "foundation/cf_Failure.h"
#include "foundation/mat_Geometry.h"
#include <cmath>

#include "model/SGraphicDataCache.h"
#include "model/SSiteProperty.h"
#include "model/mw_SiteEncoding.h"
#include "model/dm_GraphicSource.h"

SSitePhotoFrame::SSitePhotoFrame() : SSiteGraphic(kPhotoFrameKind) {}

SSitePhotoFrame::~SSitePhotoFrame() = default;

HORef<SSite> SSitePhotoFrame::Clone() const
{
    return HORef<SSite>(new SSitePhotoFrame(*this));
}

Placement SSitePhotoFrame::ComputePhotoPlacement(const Placement& frame, const PhotoPlacement& photo)
{
    Placement result = frame;
    result.pivot = APoint{int16_t(frame.pivot.x + photo.delta.x), int16_t(frame.pivot.y + photo.delta.y)};
    result.baselineAngle = 0;
    result.skew = 0;
    // Truncated, and held to what a size can be, whatever scale an encoding brought.
    const auto scaled = [&](uint16_t size) {
        const float value = float(size) * photo.scale;
        return value >= 0.0f && value < 65536.0f ? uint16_t(value) : uint16_t(value > 0.0f ? 65535 : 0);
    };
    PlacementEditing::ResizePlacement(&result, scaled(frame.length), scaled(frame.breadth),
                                      kDefaultAlignment);
    const float angle = float(mat_Geometry::FixedPointAngleToRadians(frame.baselineAngle)) - photo.rotate;
    result.baselineAngle = Calclib::Angle(mat_Geometry::RadiansToFixedPointAngle(angle));
    result.skew = frame.skew;
    return result;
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
        const mw_Graphic::ImageData data = source ? source->ImageForPath(path, GetResourcePath())
                                                  : SGraphicDataCache::Shared().ImageForPath(path);
        CF_FAIL_IF(data.IsEmpty());
        return data;
    });
}

void SSitePhotoFrame::EncodeProperties(QVariantMap& encoding) const
{
    SSiteGraphic::EncodeProperties(encoding);
    const auto insertText = [&](const char* key, const QString& text) {
        if (!text.isEmpty())
            encoding.insert(QString::fromLatin1(key), text);
    };
    insertText(SSiteProperty::kPFPhotoPathKey, mPhotoPath);
    insertText(SSiteProperty::kPFPhotoOriginalPathKey, mPhotoOriginalPath);
    insertText(SSiteProperty::kPFPhotoUUIDKey, mPhotoUUID);
    encoding.insert(QString::fromLatin1(SSiteProperty::kPFPhotoCRCKey), qlonglong(mPhotoCRC));
    encoding.insert(QString::fromLatin1(SSiteProperty::kPFPhotoPlacementKey), mPhotoPlacement.Serialised());
}

bool SSitePhotoFrame::DecodeProperties(const QVariantMap& encoding)
{
    return CF_GUARDED(false, [&] {
        // Optional texts: absent gives none, any other type than text is refused.
        const auto readText = [&](const char* key, QString* out) {
            if (!mw_SiteEncoding::Has(encoding, key)) {
                *out = QString();
                return true;
            }
            const std::optional<QString> text = mw_SiteEncoding::Text(encoding, key);
            if (!text)
                return false;
            *out = *text;
            return true;
        };
        QString path;
        QString originalPath;
        QString uuid;
        CF_FAIL_IF(!readText(SSiteProperty::kPFPhotoPathKey, &path));
        CF_FAIL_IF(!readText(SSiteProperty::kPFPhotoOriginalPathKey, &originalPath));
        CF_FAIL_IF(!readText(SSiteProperty::kPFPhotoUUIDKey, &uuid));
        const std::optional<int64_t> crc =
            mw_SiteEncoding::Integer(encoding, SSiteProperty::kPFPhotoCRCKey, 0, UINT32_MAX);
        CF_FAIL_IF(!crc);
        const std::optional<QByteArray> bytes =
            mw_SiteEncoding::Data(encoding, SSiteProperty::kPFPhotoPlacementKey, PhotoPlacement::kStoredSize);
        CF_FAIL_IF(!bytes);
        const std::optional<PhotoPlacement> placement = PhotoPlacement::Deserialise(*bytes);
        CF_FAIL_IF(!placement || !std::isfinite(placement->rotate) || !std::isfinite(placement->scale));
        if (!SSiteGraphic::DecodeProperties(encoding))
            return false;
        mPhotoPath = path;
        mPhotoOriginalPath = originalPath;
        mPhotoUUID = uuid;
        mPhotoCRC = uint32_t(*crc);
        mPhotoPlacement = *placement;
        return true;
    });
}
