#include "export/js_JPEGWriter.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include <QColorSpace>

#include <jpeglib.h>

namespace {

struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void leaveOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

// Compressed data straight into a growing byte array.
struct Destination
{
    jpeg_destination_mgr base;
    QByteArray* data;
};

constexpr qsizetype kFirstChunk = 256 * 1024;

void pointAtFreeSpace(Destination& destination, qsizetype used)
{
    destination.base.next_output_byte = reinterpret_cast<JOCTET*>(destination.data->data()) + used;
    destination.base.free_in_buffer = std::size_t(destination.data->size() - used);
}

void startDestination(j_compress_ptr info)
{
    auto& destination = *reinterpret_cast<Destination*>(info->dest);
    destination.data->resize(kFirstChunk);
    pointAtFreeSpace(destination, 0);
}

boolean growDestination(j_compress_ptr info)
{
    // Called with the whole buffer full, whatever free_in_buffer says.
    auto& destination = *reinterpret_cast<Destination*>(info->dest);
    const qsizetype used = destination.data->size();
    destination.data->resize(used * 2);
    pointAtFreeSpace(destination, used);
    return TRUE;
}

void finishDestination(j_compress_ptr info)
{
    auto& destination = *reinterpret_cast<Destination*>(info->dest);
    destination.data->resize(destination.data->size() - qsizetype(destination.base.free_in_buffer));
}

// The density Qt's writer records: whole dots per inch when the resolution is nearer one, else per
// centimetre.
void setDensity(jpeg_compress_struct& info, const QImage& image)
{
    const double x = image.dotsPerMeterX();
    const double y = image.dotsPerMeterY();
    const double inchesOff =
        std::abs(x * 2.54 / 100 - qRound(x * 2.54 / 100)) + std::abs(y * 2.54 / 100 - qRound(y * 2.54 / 100));
    const double centimetresOff =
        (std::abs(x / 100 - qRound(x / 100)) + std::abs(y / 100 - qRound(y / 100))) * 2.54;
    if (inchesOff < centimetresOff) {
        info.density_unit = 1;
        info.X_density = UINT16(qRound(x * 2.54 / 100));
        info.Y_density = UINT16(qRound(y * 2.54 / 100));
    } else {
        info.density_unit = 2;
        info.X_density = UINT16((image.dotsPerMeterX() + 50) / 100);
        info.Y_density = UINT16((image.dotsPerMeterY() + 50) / 100);
    }
}

// Kept apart from any object with a destructor: the encoder leaves through longjmp on an error.
bool compress(jpeg_compress_struct& info, ErrorManager& errors, Destination& destination, const QImage& image,
              int quality, bool progressive)
{
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = leaveOnError;
    errors.base.output_message = ignoreMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    destination.base.init_destination = startDestination;
    destination.base.empty_output_buffer = growDestination;
    destination.base.term_destination = finishDestination;
    info.dest = &destination.base;
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    // An RGB32 pixel in memory: blue, green, red, unused on a little-endian machine.
    info.input_components = 4;
    info.in_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&info);
    setDensity(info, image);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_set_quality(&info, quality >= 0 ? std::min(quality, 100) : 75, TRUE);
    jpeg_start_compress(&info, TRUE);
    constexpr JDIMENSION kRowsPerCall = 16;
    JSAMPROW rows[kRowsPerCall];
    while (info.next_scanline < info.image_height) {
        const JDIMENSION count = std::min(kRowsPerCall, info.image_height - info.next_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline + i)));
        jpeg_write_scanlines(&info, rows, count);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool js_JPEGWriter::canWrite(const QImage& image)
{
    return !image.isNull() && image.format() == QImage::Format_RGB32 && image.textKeys().isEmpty() &&
           !image.colorSpace().isValid();
}

QByteArray js_JPEGWriter::write(const QImage& image, int quality, bool progressive)
{
    if (!canWrite(image))
        return {};
    QByteArray data;
    Destination destination{};
    destination.data = &data;
    ErrorManager errors{};
    jpeg_compress_struct info{};
    if (!compress(info, errors, destination, image, quality, progressive))
        return {};
    return data;
}
