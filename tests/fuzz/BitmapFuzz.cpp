// Feeds arbitrary bytes to the readers of placed bitmaps (PNG, JPEG, TIFF, GIF, BMP, JPEG 2000) the way a
// placed picture is read: its stored size and orientation, its reduction for a small device, a reduced and
// a whole decode. A decode may give no image, but never more pixels than the process lets an image have.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "engine/graphics/cf_Image.h"
#include "FuzzApplication.h"
#include "LeakSuppressions.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    startQuietGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)cf_Image::EncodedImageSize(bytes);
    const int reduction = cf_Image::ReductionFor(bytes, QSize(16, 16));
    const QImage reduced = cf_Image::CreateReducedImage(bytes, reduction);
    const QImage whole = cf_Image::CreateImage(bytes, QString());
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    for (const QImage& image : {reduced, whole})
        if (image.sizeInBytes() > limit)
            std::abort();
    return 0;
}
