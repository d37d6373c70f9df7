#pragma once

#include <QSizeF>
#include <QStringList>
#include <QTransform>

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
    // Into a bitmap the page is drawn as pixels of the size it shows at, else as vectors. On a screen
    // (cf_PdfDrawing::ScreenDrawing) drawing never waits: until the page has arrived a placeholder
    // stands in its place, and the drawing's notifier tells when to draw again.
    static int16_t Draw(GContext* context, const QByteArray& data, const Placement& placement, uint8_t flip);

    // What stands for a graphic whose drawing has not arrived: the frame a page of that size fills in
    // the placement, or the placement's own when the size is not known yet.
    static void DrawPlaceholder(GContext* context, const QSizeF& pageSize, const Placement& placement,
                                uint8_t flip);

private:
    // From the page's box (points, y downwards) into the placement fitted to the page.
    static QTransform PageMapping(const QRectF& box, const Placement& placement, uint8_t flip);
    // The longer side of the frame the page fills, in engine units.
    static double ShownLongerSide(const QSizeF& pageSize, const Placement& placement, uint8_t flip);
    static int16_t DrawPixels(GContext* context, const QByteArray& data, const Placement& placement,
                              uint8_t flip, int side, bool screen);
};
