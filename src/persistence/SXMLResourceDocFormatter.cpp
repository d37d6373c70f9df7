#include "persistence/SXMLResourceDocFormatter.h"

#include <algorithm>

#include <QBuffer>
#include <QImageWriter>

#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/SSite.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelGreeting.h"
#include "persistence/XNumber.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"

namespace {

// The option bit of a property saved with the document.
constexpr uint32_t kSavedProperty = 1;

QByteArray encodedJPEG(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(SXMLResourceDocFormatter::kThumbnailQuality);
    return writer.write(image) ? bytes : QByteArray();
}

QColor backgroundColor(const char* key)
{
    const cf_AutoRef<QColor> colour =
        PreferencesDefaultsKeysCPP::GetBackgroundColorForKey(QString::fromLatin1(key));
    return colour ? *colour : QColor(Qt::white);
}

} // namespace

SXMLResourceDocFormatter::SXMLResourceDocFormatter(xml_Document* document) : mDocument(document) {}

SXMLResourceDocFormatter::~SXMLResourceDocFormatter() = default;

void SXMLResourceDocFormatter::Format(dm_MWModel& model, uint32_t options)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mDocument);
        const xml_Node resource = mDocument->createElement(QString::fromLatin1(xml_Key::kResourceTag));
        const xml_Node root = mDocument->getDocumentElement();
        if (root.isEmpty())
            CReportError::ReportError(__FILE__, __LINE__); // written into the detached element only
        else
            CF_FAIL_IF(!root.appendChild(resource));
        if (options & kThumbnails)
            FormatThumbnails(model, resource);
        if (options & kGraphicDataSection)
            FormatEmbeddedGraphics(model, (options & kEmbeddedGraphics) != 0, resource);
    });
}

void SXMLResourceDocFormatter::FormatThumbnails(dm_MWModel& model, const xml_Node& resource) const
{
    CF_GUARDED_VOID([&] {
        // A greeting card shows every face; other projects their first panel.
        const bool everyPanel = dynamic_cast<const dm_MWModelGreeting*>(&model) != nullptr;
        const uint32_t count = everyPanel ? model.GetPanelCount() : std::min(model.GetPanelCount(), 1u);
        const QString id = QString::fromLatin1(xml_Key::kIDAttrTag);
        for (uint32_t index = 0; index < count; ++index) {
            const QImage source = GetThumbnailSourceImageInModelForPanelAtIndex(model, index);
            CF_FAIL_IF(source.isNull());
            const xml_Node thumbnail = mDocument->createElement(QString::fromLatin1(xml_Key::kThumbnailTag),
                                                                {{id, model.GetPanelIdAtIndex(index)}});
            CF_FAIL_IF(thumbnail.isEmpty());
            for (int level = 0; level < kThumbnailLevels; ++level) {
                const int side = kThumbnailSide >> level;
                const QByteArray encoded =
                    encodedJPEG(source.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
                CF_FAIL_IF(encoded.isEmpty());
                const xml_Node image = mDocument->createElement(QString::fromLatin1(xml_Key::kImageTag),
                                                                {{id, QString::number(side)}});
                CF_FAIL_IF(image.isEmpty());
                CF_FAIL_IF(
                    !image.appendChild(mDocument->createTextNode(QString::fromLatin1(encoded.toBase64()))));
                CF_FAIL_IF(!thumbnail.appendChild(image));
            }
            CF_FAIL_IF(!resource.appendChild(thumbnail));
        }
    });
}

void SXMLResourceDocFormatter::FormatEmbeddedGraphics(const dm_MWModel& model, bool withGraphics,
                                                      const xml_Node& resource) const
{
    CF_GUARDED_VOID([&] {
        // An upper bound of the entries: one per graphic, two per photo frame (its graphic and photo).
        int count = 0;
        for (uint32_t index = 0; withGraphics && index < model.GetPanelCount(); ++index) {
            const HORef<SPanel> panel = model.GetPanel(index);
            for (const HORef<SSite>& site : panel ? panel->GetSiteList() : SPanel::SiteList())
                count += site->Kind() == SSite::kGraphicKind      ? 1
                         : site->Kind() == SSite::kPhotoFrameKind ? 2
                                                                  : 0;
        }
        const xml_Node section = mDocument->createElement(QString::fromLatin1(xml_Key::kGraphicDataRootTag));
        CF_FAIL_IF(section.isEmpty() || !resource.appendChild(section));
        const xml_Node total = mDocument->createElement(QString::fromLatin1(xml_Key::kGraphicDataCountTag));
        CF_FAIL_IF(total.isEmpty() || !section.appendChild(total));
        CF_FAIL_IF(!total.appendChild(mDocument->createTextNode(XNumber(count).Get())));
    });
}

QImage SXMLResourceDocFormatter::GetThumbnailSourceImageInModelForPanelAtIndex(dm_MWModel& model,
                                                                               uint32_t index)
{
    const QString customKey = QString::fromLatin1(dm_MWModel::kCustomThumbnailDataKey);
    const cf_AutoRef<QVariant> custom = model.GetExProperty(customKey);
    if (custom && (model.GetExPropertyOptions(customKey) & kSavedProperty))
        return QImage::fromData(custom->toByteArray());
    const cf_AutoRef<QImage> rendered = model.BuildPanelThumbnail(
        index, kRenderedSide, kRenderedSide, 32, GetBackgroundColorInModelForPanelAtIndex(model, index));
    return rendered ? *rendered : QImage();
}

QColor SXMLResourceDocFormatter::GetBackgroundColorInModelForPanelAtIndex(const dm_MWModel& model,
                                                                          uint32_t index)
{
    return GetBackgroundColorForPanel(model.GetPanel(index));
}

QColor SXMLResourceDocFormatter::GetBackgroundColorForPanel(const HORef<SPanel>& panel)
{
    if (!panel)
        return Qt::white;
    return backgroundColor(panel->GetSiteList().empty()
                               ? PreferencesDefaultsKeysCPP::kBlankDocumentThumbnailBackgroundColorKey
                               : PreferencesDefaultsKeysCPP::kDefaultDocumentThumbnailBackgroundColorKey);
}
