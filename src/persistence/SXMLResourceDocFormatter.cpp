/*
 * Builds the Resource element: Format creates it, hangs it under the root and lets the thumbnail
 * and graphics steps fill it. A thumbnail comes from the saved custom image or from a rendering of
 * the panel and, when that gives no image, from the document the project was read from. The
 * graphics step passes the sites through the graphic data formatter, with mWrittenPaths carrying
 * the known path and identifier pairs from site to site. That formatter shares mRewrites, so
 * CommitPathRewrites has to be called before this object goes if the rewritten paths are to stay.
 */
#include "persistence/SXMLResourceDocFormatter.h"

#include <algorithm>
#include <utility>

#include "foundation/SDocThumbPreferences.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_Thumbnail.h"
#include "model/SPanel.h"
#include "model/SSite.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelGreeting.h"
#include "persistence/SXMLThumbnailParser.h"
#include "persistence/XNumber.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"

namespace {

// The option bit of a property saved with the document.
constexpr uint32_t kSavedProperty = 1;

// A preference without a colour counts as white.
QColor ColourOr(const cf_AutoRef<QColor>& colour)
{
    return colour ? *colour : QColor(Qt::white);
}

} // namespace

// The member order in the header matters: mRewrites is declared before mGraphicDataFormatter, so
// it is constructed before it is passed on here and destroyed after the formatter's reference is
// released.
SXMLResourceDocFormatter::SXMLResourceDocFormatter(xml_Document* document)
    : SXMLBaseFormatter(document), mGraphicDataFormatter(new SXMLGraphicDataFormatter(document, mRewrites))
{}

SXMLResourceDocFormatter::~SXMLResourceDocFormatter() = default;

void SXMLResourceDocFormatter::Format(dm_MWModel& model, uint32_t options)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mDocument);
        const xml_Node resource = mDocument->createElement(QString::fromLatin1(xml_Key::kResourceTag));
        CF_FAIL_IF(resource.isEmpty());
        const xml_Node root = mDocument->getDocumentElement();
        if (root.isEmpty())
            CReportError::ReportError(__FILE__, __LINE__); // written into the detached element only
        else
            CF_FAIL_IF(!root.appendChild(resource));
        if (options & kThumbnails)
            FormatThumbnails(model, resource);
        // The graphics bit works only together with the section bit: options 1 writes no section
        // at all, 2 writes a section with a count of 0, and 3 writes the section with its
        // graphics.
        if (options & kGraphicDataSection) {
            if (options & kEmbeddedGraphics) {
                FormatEmbeddedGraphics(model, resource);
            } else {
                const xml_Node section = AddNode(xml_Key::kGraphicDataRootTag, QString(), resource);
                AddNode(xml_Key::kGraphicDataCountTag, XNumber(0).Get(), section);
            }
        }
    });
}

void SXMLResourceDocFormatter::FormatThumbnails(dm_MWModel& model, const xml_Node& resource)
{
    // One guard spans the whole loop: a failure on one panel ends the thumbnails of the panels
    // after it, while those already appended stay and Format goes on to the graphics.
    CF_GUARDED_VOID([&] {
        const SDocThumbPreferences& settings = SDocThumbPreferences::GetInstance();
        const QString type = settings.GetFormatUTI();
        const float quality = settings.GetQualityNorm();
        const uint32_t side = settings.GetDimensions();
        const uint32_t levels = settings.GetNumberOfMipLevels();
        const uint32_t count = ThumbnailPanelCount(model);
        for (uint32_t index = 0; index < count; ++index) {
            const QString panelId = model.GetPanelIdAtIndex(index);
            const QImage source = GetThumbnailSourceImageInModelForPanelAtIndex(model, side, index);
            if (source.isNull()) {
                // Nothing rendered: the thumbnail the document had is kept rather than lost.
                const xml_Node carried = CarriedThumbnail(model, panelId);
                // With neither a new image nor an old thumbnail for this panel, the step fails
                // here.
                CF_FAIL_IF(carried.isEmpty());
                CF_FAIL_IF(!resource.appendChild(carried));
                continue;
            }
            const xml_Node thumbnail =
                mDocument->createElement(QString::fromLatin1(xml_Key::kThumbnailTag),
                                         {{QString::fromLatin1(xml_Key::kIDAttrTag), panelId}});
            CF_FAIL_IF(thumbnail.isEmpty());
            for (uint32_t level = 0; level < levels; ++level) {
                // Each level halves the side: a side of 512 with 3 levels gives images of 512, 256
                // and 128, and each image carries its side as its ID.
                const uint32_t levelSide = side >> level;
                const QByteArray encoded = cf_Thumbnail::GetCompressedThumbnailAsData(
                    type, quality, cf_Thumbnail::ResizeImage(source, levelSide));
                CF_FAIL_IF(encoded.isEmpty());
                const xml_Node image = mDocument->createElement(
                    QString::fromLatin1(xml_Key::kImageTag),
                    {{QString::fromLatin1(xml_Key::kIDAttrTag), XNumber(int(levelSide)).Get()}});
                CF_FAIL_IF(image.isEmpty());
                CF_FAIL_IF(image.appendUtf8Text(encoded.toBase64()).isEmpty());
                CF_FAIL_IF(!thumbnail.appendChild(image));
            }
            // Appended only once its levels are all in, so a level that fails leaves no
            // half-filled thumbnail in the resource element.
            CF_FAIL_IF(!resource.appendChild(thumbnail));
        }
    });
}

xml_Node SXMLResourceDocFormatter::CarriedThumbnail(const dm_MWModel& model, const QString& panelId)
{
    return CF_GUARDED(xml_Node(), [&] {
        const QString source = model.GetResourcePath();
        CF_FAIL_IF(source.isEmpty());
        // Created for the first panel that needs it and reused for later ones, so a save in which
        // each panel gives an image does not set up a reader for the old document.
        if (!mCarriedThumbnails)
            mCarriedThumbnails = std::make_unique<SXMLThumbnailParser>(QUrl::fromLocalFile(source));
        // Appending it to this document takes it over from the parsed one, which is ours alone.
        const xml_Node carried = mCarriedThumbnails->GetThumbnailElement(panelId);
        CF_FAIL_IF(carried.isEmpty());
        return carried;
    });
}

void SXMLResourceDocFormatter::FormatEmbeddedGraphics(dm_MWModel& model, const xml_Node& resource)
{
    CF_GUARDED_VOID([&] {
        // An upper bound of the entries: one per graphic, two per photo frame (its graphic and photo).
        int count = 0;
        for (uint32_t index = 0; index < model.GetPanelCount(); ++index) {
            const HORef<const SPanel> panel = std::as_const(model).GetPanel(index);
            if (!panel)
                continue;
            // Two graphics and one photo frame make 4; sites of other kinds add nothing.
            for (const HORef<const SSite>& site : panel->GetSiteList())
                count += site->Kind() == SSite::kGraphicKind      ? 1
                         : site->Kind() == SSite::kPhotoFrameKind ? 2
                                                                  : 0;
        }
        const xml_Node section = AddNode(xml_Key::kGraphicDataRootTag, QString(), resource);
        CF_FAIL_IF(section.isEmpty());
        // The count goes in ahead of the entries it announces, which is why the sites are walked
        // twice, once to count and once to write.
        CF_FAIL_IF(AddNode(xml_Key::kGraphicDataCountTag, XNumber(count).Get(), section).isEmpty());
        mGraphicDataFormatter->SetCurrentNode(section);
        for (uint32_t index = 0; index < model.GetPanelCount(); ++index) {
            // The panel is taken as non-const here, unlike in the counting loop, because embedding
            // changes the paths of its sites.
            const HORef<SPanel> panel = model.GetPanel(index);
            if (!panel)
                continue;
            for (const HORef<SSite>& site : panel->GetSiteList()) {
                if (site->Kind() != SSite::kGraphicKind && site->Kind() != SSite::kPhotoFrameKind)
                    continue;
                const SXMLGraphicDataFormatter::PathMap pairs =
                    mGraphicDataFormatter->Format(site, mWrittenPaths);
                // Recorded before the next site is formatted, so that Format is given the pairs
                // gathered so far, across panels too.
                if (!pairs.isEmpty())
                    SetUUIDsByURLs(pairs);
            }
        }
    });
}

bool SXMLResourceDocFormatter::SetUuidByURL(const QString& path, const QString& identifier)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(path.isEmpty() || identifier.isEmpty());
        // The first identifier of a path stays: adding the same path with A and then with B leaves
        // A and returns false. An empty path or identifier also returns false, but as a reported
        // failure.
        if (mWrittenPaths.contains(path))
            return false;
        mWrittenPaths.insert(path, identifier);
        return true;
    });
}

void SXMLResourceDocFormatter::SetUUIDsByURLs(const QHash<QString, QString>& pairs)
{
    for (auto pair = pairs.cbegin(); pair != pairs.cend(); ++pair)
        SetUuidByURL(pair.key(), pair.value());
}

uint32_t SXMLResourceDocFormatter::ThumbnailPanelCount(const dm_MWModel& model)
{
    const bool everyPanel = dynamic_cast<const dm_MWModelGreeting*>(&model) != nullptr;
    // A greeting card with 4 panels gives 4 and another project with 4 panels gives 1. The minimum
    // also keeps a project without panels at 0, so that panel 0 is not asked for.
    return everyPanel ? model.GetPanelCount() : std::min(model.GetPanelCount(), 1u);
}

bool SXMLResourceDocFormatter::HasSavedCustomThumbnail(const dm_MWModel& model)
{
    const QString customKey = QString::fromLatin1(dm_MWModel::kCustomThumbnailDataKey);
    // The property alone is not enough: a custom thumbnail without the saved bit is ignored and
    // the panel is rendered instead.
    return model.GetExProperty(customKey) && (model.GetExPropertyOptions(customKey) & kSavedProperty);
}

std::optional<SXMLResourceDocFormatter::ThumbnailDrawing>
SXMLResourceDocFormatter::SavedThumbnailDrawing(const dm_MWModel& model, uint32_t index)
{
    // Follows the same panel count, custom thumbnail test, side and background as
    // FormatThumbnails, so a change to what a save draws has to be made in both places.
    if (index >= ThumbnailPanelCount(model) || HasSavedCustomThumbnail(model))
        return std::nullopt;
    return ThumbnailDrawing{SDocThumbPreferences::GetInstance().GetDimensions(),
                            GetBackgroundColorInModelForPanelAtIndex(model, index)};
}

QImage SXMLResourceDocFormatter::GetThumbnailSourceImageInModelForPanelAtIndex(dm_MWModel& model,
                                                                               uint32_t side, uint32_t index)
{
    if (HasSavedCustomThumbnail(model)) {
        // Dereferenced without a test below, because HasSavedCustomThumbnail has just found the
        // property.
        const cf_AutoRef<QVariant> custom =
            model.GetExProperty(QString::fromLatin1(dm_MWModel::kCustomThumbnailDataKey));
        // Bytes that cannot be decoded give a null image, and FormatThumbnails then falls back to
        // the carried thumbnail, not to a rendering. The index plays no part, so each panel of a
        // greeting card gets the same custom image.
        return QImage::fromData(custom->toByteArray());
    }
    // Drawn at the largest level's own size: every smaller level is resized from it.
    const cf_AutoRef<QImage> rendered = model.BuildPanelThumbnail(
        index, side, side, 32, GetBackgroundColorInModelForPanelAtIndex(model, index));
    // A panel that was not rendered becomes a null image, which FormatThumbnails takes as the sign
    // to carry the old thumbnail over.
    return rendered ? *rendered : QImage();
}

QColor SXMLResourceDocFormatter::GetBackgroundColorInModelForPanelAtIndex(const dm_MWModel& model,
                                                                          uint32_t index)
{
    return GetBackgroundColorForPanel(model.GetPanel(index));
}

QColor SXMLResourceDocFormatter::GetBackgroundColorForPanel(const HORef<const SPanel>& panel)
{
    if (!panel)
        return Qt::white;
    const SDocThumbPreferences& settings = SDocThumbPreferences::GetInstance();
    return ColourOr(panel->GetSiteList().empty() ? settings.GetBlankBackgroundColor()
                                                 : settings.GetBackgroundColor());
}
