#include "platform/CmykJpeg.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "platform/CmykConversion.h"

namespace pf {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back here.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf back;
};

void errorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
}

void noMessage(j_common_ptr) {}

// Reads the header and, with pixels, the whole picture; false on any error. No object with a destructor
// lives in this frame, so the jump out of libjpeg skips nothing.
bool decode(const QByteArray& data, int reduction, bool* cmyk, std::vector<uchar>* pixels, int* width,
            int* height)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.output_message = noMessage;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    *cmyk =
        info.num_components == 4 && (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK);
    if (!*cmyk || !pixels) {
        jpeg_destroy_decompress(&info);
        return *cmyk || !pixels;
    }
    info.out_color_space = JCS_CMYK;
    info.scale_num = 1;
    info.scale_denom = unsigned(reduction);
    jpeg_start_decompress(&info);
    *width = int(info.output_width);
    *height = int(info.output_height);
    const std::size_t row = std::size_t(info.output_width) * 4;
    pixels->resize(row * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW line = pixels->data() + row * info.output_scanline;
        jpeg_read_scanlines(&info, &line, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool CmykJpeg::isCmyk(const QByteArray& data)
{
    if (!data.startsWith("\xFF\xD8"))
        return false;
    bool cmyk = false;
    return decode(data, 1, &cmyk, nullptr, nullptr, nullptr) && cmyk;
}

QImage CmykJpeg::read(const QByteArray& data, int reduction)
{
    if (!data.startsWith("\xFF\xD8") ||
        (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8))
        return {};
    bool cmyk = false;
    std::vector<uchar> pixels;
    int width = 0;
    int height = 0;
    if (!decode(data, reduction, &cmyk, &pixels, &width, &height) || !cmyk)
        return {};
    // Stored with 0 meaning full ink, as Adobe's programs write CMYK JPEG and as the interpreter and Qt
    // read every one.
    return CmykConversion::imageFromCmyk(pixels.data(), width, height, qsizetype(width) * 4, true);
}

} // namespace pf
