/*
 * Draws a preset's previews by building a presentation for a shape or a message and handing it to
 * renderSite, the one place that sets size and background.
 */
#include "engine/catalogues/mutablePresetEffectSpec.h"

#include "foundation/cf_Failure.h"

QImage mutablePresetEffectSpec::renderSite(const EffectPresentation* item)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(!item);
        const QImage image = item->Render(QSize(kThumbnailSize, kThumbnailSize), Qt::white);
        CF_FAIL_IF(image.isNull());
        return image;
    });
}

QImage mutablePresetEffectSpec::renderShapeThumbnail() const
{
    const EffectPresentation item = presentInShapeSite();
    return renderSite(&item);
}

QImage mutablePresetEffectSpec::renderTextThumbnailWithMessage(const QString& message) const
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(message.isEmpty());
        const EffectPresentation item = presentInMessageSiteWithMessage(message);
        return renderSite(&item);
    });
}

bool mutablePresetEffectSpec::acceptsKindOf(const presetEffectSpec& other) const
{
    // The cast makes isEqual depend on the side asked: a plain preset accepts a mutable one, but a
    // mutable preset refuses a plain one.
    return dynamic_cast<const mutablePresetEffectSpec*>(&other) != nullptr;
}
