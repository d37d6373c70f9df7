#pragma once

#include <memory>

#include <QStringList>

#include "engine/graphics/mw_Graphic.h"

class GContext;
namespace Poppler {
class Document;
class Page;
} // namespace Poppler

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

    static std::unique_ptr<Poppler::Document> CreatePDFDocument(const QByteArray& data);
    // The page's visible box in the page's own drawing space, its rotation applied; zero for no page.
    static QRectF OrientedPageBounds(const Poppler::Page* page);

    // 0 drawn; 3 no data, document, page or context; 7 an empty page box; 2 any other failure.
    static int16_t Draw(GContext* context, const QByteArray& data, const Placement& placement, uint8_t flip);
    static int16_t Draw(GContext* context, const Poppler::Document* document, int pageNumber,
                        const Placement& placement, uint8_t flip);
    static int16_t Draw(GContext* context, const Poppler::Page* page, const Placement& placement,
                        uint8_t flip);
};
