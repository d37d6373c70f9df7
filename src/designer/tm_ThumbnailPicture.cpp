#include "designer/tm_ThumbnailPicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include "document/mw_Document.h"
#include "foundation/CReportError.h"
#include "foundation/SDocThumbPreferences.h"
#include "foundation/cf_Thumbnail.h"
#include "model/dm_MWModel.h"
#include "model/mw_ExPropertyContainer.h"
#include "persistence/SXMLResourceDocFormatter.h"

namespace tm_ThumbnailPicture {

namespace {

QString CustomKey()
{
    return QString::fromLatin1(dm_MWModel::kCustomThumbnailDataKey);
}

// The label of a picture's own type: "jpg", "png" or "jp2"; empty for any other type.
QString PictureType(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format == "jpeg" || format == "jpg")
        return QStringLiteral("jpg");
    if (format == "png")
        return QStringLiteral("png");
    if (format == "jp2")
        return QStringLiteral("jp2");
    return {};
}

QImage Scaled(const QImage& image, int side)
{
    if (image.isNull() || side <= 0 || std::max(image.width(), image.height()) == side)
        return image;
    return cf_Thumbnail::ResizeImage(image, uint32_t(side));
}

} // namespace

QStringList SizeItems(const SDocThumbPreferences& preferences)
{
    QStringList items{QStringLiteral("%1x%1").arg(kFullSide)};
    for (uint32_t level = 0; level < preferences.GetNumberOfMipLevels() && level < 32; ++level) {
        const uint32_t side = preferences.GetMaxDimensions() >> level;
        items.append(QStringLiteral("%1x%1").arg(side));
    }
    return items;
}

int SideOfItem(const QString& item)
{
    return item.section(u'x', 0, 0).toInt();
}

QString FormatLabel(uint32_t format)
{
    switch (format) {
    case cf_Thumbnail::kPNGFormat:
        return QStringLiteral("PNG");
    case cf_Thumbnail::kJPEGFormat:
        return QStringLiteral("JPG");
    case cf_Thumbnail::kJPEG2000Format:
        return QStringLiteral("JPEG2000");
    default:
        return QStringLiteral("Unknown");
    }
}

bool IsCustomThumbnail(const dm_MWModel& model)
{
    return (model.GetExPropertyOptions(CustomKey()) & mw_ExPropertyContainer::kSavedInDocument) != 0;
}

void SetIsCustomThumbnail(mw_Document& document, bool custom)
{
    const dm_MWModel* model = document.mwModel();
    if (!model || IsCustomThumbnail(*model) == custom)
        return;
    document.setProjectProperty(CustomKey(), model->GetExProperty(CustomKey()).get(),
                                custom ? mw_ExPropertyContainer::kSavedInDocument : 0,
                                QCoreApplication::translate("tm_ThumbnailPicture", "Custom Thumbnail"));
}

bool SetCustomThumbnailFromFile(mw_Document& document, const QString& path, QString* reason)
{
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const dm_MWModel* model = document.mwModel();
    if (!model)
        return fail(QStringLiteral("There is no project."));
    if (!IsCustomThumbnail(*model))
        return fail(QStringLiteral("The custom thumbnail is switched off."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray data = file.readAll();
    if (PictureType(data).isEmpty())
        return fail(QStringLiteral("Only JPEG, PNG and JPEG 2000 pictures can be custom thumbnails."));
    return document.setProjectProperty(
        CustomKey(), data, model->GetExPropertyOptions(CustomKey()),
        QCoreApplication::translate("tm_ThumbnailPicture", "Custom Thumbnail Picture"));
}

Shown Thumbnail(const dm_DrawableModel& model, const SDocThumbPreferences& preferences, int side)
{
    Shown shown;
    if (!model) {
        CReportError::ReportError(__FILE__, __LINE__);
        return shown;
    }
    QImage picture;
    const cf_AutoRef<QVariant> custom = model->GetExProperty(CustomKey());
    if (IsCustomThumbnail(*model) && custom) {
        const QByteArray data = custom->toByteArray();
        shown.info = PictureType(data);
        if (!shown.info.isEmpty())
            picture = Scaled(QImage::fromData(data), kFullSide);
    } else {
        shown.info = FormatLabel(preferences.GetFormat());
        const cf_AutoRef<QImage> rendered = model.BuildPanelThumbnail(
            0, kFullSide, kFullSide, 32,
            SXMLResourceDocFormatter::GetBackgroundColorInModelForPanelAtIndex(*model, 0));
        if (rendered)
            picture = *rendered;
    }
    shown.image = side == kFullSide ? picture : Scaled(picture, side);
    shown.info += QStringLiteral(",%1x%2").arg(shown.image.width()).arg(shown.image.height());
    return shown;
}

} // namespace tm_ThumbnailPicture
