#pragma once

#include <QStringList>

#include "engine/graphics/mw_Graphic.h"

class GContext;

// A PDF file kept whole in memory; its first page is drawn as vectors into a placement, fitted with its
// aspect ratio kept, then rotated and skewed like the engine's other graphics.
class mw_PDF : public mw_Graphic
{
public:
    mw_PDF(const QUrl& url, SProgressCallback* progress);
    explicit mw_PDF(const QVariantMap& dictionary);

    QVariantMap CreateCacheData() const override;

    static bool IsSupportedImageData(const ImageData& data);
    static const QStringList* GetSupportedUniformTypes();
    static bool IsValidFile(const QUrl& url);

    // Draws the first page. 0 drawn; 3 no data or context; 7 an empty page box; 2 any other failure.
    static int16_t Draw(GContext* context, const QByteArray& data, const Placement& placement, uint8_t flip);
};
