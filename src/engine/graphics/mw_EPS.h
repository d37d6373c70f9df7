#pragma once

#include <QStringList>

#include "engine/core/Rect.h"
#include "engine/dap/DapGraphic.h"
#include "engine/graphics/mw_Graphic.h"
#include "engine/graphics/psi_Driver.h"

// Encapsulated PostScript drawn through the PostScript interpreter: the file's PostScript part is kept
// in memory, its bounds are found once, and every drawing maps the bounding box onto the placement.
class mw_EPS : public mw_Graphic
{
public:
    struct EPSSpecs
    {
        uint8_t found = 0;
        int16_t skew = 0;      // an input of the bounds search
        QRectF boundingBox;    // in PostScript points
        QRectF observedBounds; // what the interpreter actually painted
    };

    // Raises the failure (after reporting it) when the file is not EPS or cannot be read.
    mw_EPS(const QUrl& url, SProgressCallback* progress);
    explicit mw_EPS(const QVariantMap& dictionary);

    QVariantMap CreateCacheData() const override;
    const EPSSpecs& GetSpecs() const { return mSpecs; }

    static bool IsSupportedImageData(const ImageData& data);
    static const QStringList* GetSupportedUniformTypes();
    static bool IsValidFile(const QUrl& url);
    static int16_t UpdateGraphic(mw_Graphic* graphic);
    // Configures the interpreter once per process.
    static bool InitializePSIEngine();

    static bool ParseBoundingBox(const QByteArray& data, QRectF* rect);
    static bool ParseBounds(const QByteArray& data, EPSSpecs* specs);
    static void RecalcEPSPlacement(Placement* placement, QRectF* frame, const QRectF& boundingBox,
                                   uint8_t flip);
    // 0 drawn, 1 interrupted, 2 cannot start, 7 the interpreter failed.
    static int16_t DrawEPSGraphic(const QByteArray& data, const Placement& placement, uint8_t flip,
                                  const void* path, PSIInterruptFunction interrupt);

    // The record's EPS bytes into its placement, aligned by its cell byte; results as DrawEPSGraphic.
    static int16_t DrawGraphic(const DapGraphic& graphic, const void* path, PSIInterruptFunction interrupt);

    // The PostScript part of an EPS file: the whole text, or the section a DOS EPS binary header names,
    // which must lie inside the file and pass the header's checksum. Null (reported) on failure.
    static QByteArray ReadPostScript(const QString& path);

private:
    void CacheFile(const QString& path);
    // The bounding box the file states, else the bounds the interpreter finds (ParseBounds); what the
    // interpreter observes is left unknown for a file that states its bounds.
    void FindBounds();

    EPSSpecs mSpecs;
};
