/*
 * Turns local EPS files into PDF data or bitmaps through the platform's PostScript interpreter.
 * Both conversions read the bytes first and then need a bounding box: the PDF one measures the
 * artwork when no box can be parsed, while the bitmap one fails. The bitmap is then drawn by one
 * of two routes, chosen by the calling thread.
 */
#include "engine/graphics/cf_Eps.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/graphics/mw_EPS.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_UniformTypeId.h"
#include "platform/PostScript.h"

namespace {

bool OnMainThread()
{
    // Without an application object there is no main thread to compare with, so the answer is
    // false.
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

QByteArray cf_Eps::ConvertEPSToPDFData(const QUrl& url)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(!url.isLocalFile());
        const QByteArray postScript = mw_EPS::ReadPostScript(url.toLocalFile());
        CF_FAIL_IF(postScript.isEmpty());
        QRectF box;
        if (!mw_EPS::ParseBoundingBox(postScript, &box)) {
            const std::optional<QRectF> measured = pf::PostScript::measureBounds(postScript);
            CF_FAIL_IF(!measured);
            box = *measured;
        }
        QByteArray pdf = pf::PostScript::convertToPdf(postScript, box);
        CF_FAIL_IF(pdf.isEmpty());
        return pdf;
    });
}

bool cf_Eps::IsEPSFile(const QString& path)
{
    const cf_AutoRef<QString> uti = cf_UniformTypeId::GetFileUTI(path);
    return !uti.isEmpty() &&
           cf_UniformTypeId::TypeEqual(*uti, QString::fromLatin1(cf_UniformTypeId::kUTTypeEPS));
}

bool cf_Eps::IsEPSFile(const QUrl& url)
{
    // A URL that is not local is tested as an empty path.
    return IsEPSFile(url.isLocalFile() ? url.toLocalFile() : QString());
}

QImage cf_Eps::CreateCGImageFromUrl(const QUrl& url, int size)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(!mw_EPS::InitializePSIEngine());
        CF_FAIL_IF(!url.isLocalFile() || size < 1);
        const QByteArray data = mw_EPS::ReadPostScript(url.toLocalFile());
        CF_FAIL_IF(data.isEmpty());
        mw_EPS::EPSSpecs specs;
        CF_FAIL_IF(!mw_EPS::ParseBoundingBox(data, &specs.boundingBox));
        const double w = specs.boundingBox.width();
        const double h = specs.boundingBox.height();
        // Written as a negation so that NaN sizes fail too.
        CF_FAIL_IF(!(w > 0 && h > 0));
        // A 200 by 50 box at size 100 gives a scale of 0.5 and a 100 by 25 image. The floor can
        // reach 0 for thin artwork, such as 1000 by 2 at size 100, hence the minimum of 1 pixel.
        const double s = size / std::max(w, h);
        const int width = std::max(1, int(std::floor(w * s)));
        const int height = std::max(1, int(std::floor(h * s)));

        QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
        CF_FAIL_IF(image.isNull());
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Puts the origin at the image centre, which the frame of the second route relies on: for
        // 100 by 25 pixels it starts at -50, -12.5.
        painter.translate(width / 2.0, height / 2.0);

        Placement placement;
        placement.length = uint16_t(width);
        placement.breadth = uint16_t(height);
        if (OnMainThread()) {
            GPainterContext context(painter);
            SDapLib::InitContextDrawDevice(&context);
            const int16_t result = mw_EPS::DrawEPSGraphic(data, placement, 0, nullptr, nullptr);
            // Closed before the result is tested, so a failed drawing does not leave the device
            // open on this painter.
            SDapLib::CloseDrawDevice();
            CF_FAIL_IF(result != 0);
        } else {
            const pf::PostScript::Capture capture = pf::PostScript::capture(data);
            CF_FAIL_IF(!capture.ok());
            const QRectF frame(-width / 2.0, -height / 2.0, width, height);
            const mw_Graphic::FrameMapping mapping =
                mw_Graphic::MapBoxToFrame(specs.boundingBox, frame, placement, -1.0);
            pf::PostScript::paint(capture, painter, mapping.Transform());
        }
        return image;
    });
}
