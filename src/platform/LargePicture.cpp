/*
 * Decodes PNG through libpng and TIFF through libtiff into a picture reduced by a whole factor,
 * without holding the full-size one. LargePicture::read picks the decoder by the leading bytes.
 * Each decoder turns its rows into premultiplied RGBA bytes and feeds them, top row first, to a
 * BlockAverager, whose image it returns after the last row. A failure comes back as a null image
 * with the reason in the error string.
 */
#include "platform/LargePicture.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <QLibrary>
#include <QScopeGuard>

#include <png.h>
#include <tiffio.h>

namespace pf {

namespace {

// Rows of premultiplied red, green, blue and alpha bytes in; each block of reduction x reduction pixels
// out as its mean.
class BlockAverager
{
public:
    // The sides are divided with truncation but never fall below one pixel, so a side shorter than
    // the reduction becomes a single block.
    BlockAverager(int width, int height, int reduction)
        : mWidth(width), mHeight(height), mReduction(reduction),
          mImage(std::max(1, width / reduction), std::max(1, height / reduction),
                 QImage::Format_ARGB32_Premultiplied),
          mSums(size_t(mImage.width()) * 4, 0)
    {}

    // False when QImage could not allocate the reduced picture; the decoders test this before they
    // feed rows.
    [[nodiscard]] bool valid() const { return !mImage.isNull(); }

    void addRow(const uchar* rgba)
    {
        const int columns = mImage.width();
        for (int column = 0; column < columns; ++column) {
            const int left = column * mReduction;
            // The last column also takes the pixels left over: a width of 10 reduced by 4 gives
            // two columns, covering pixels 0 to 3 and 4 to 9.
            const int right = column + 1 == columns ? mWidth : left + mReduction;
            quint64* sum = &mSums[size_t(column) * 4];
            for (int x = left; x < right; ++x) {
                const uchar* pixel = rgba + size_t(x) * 4;
                sum[0] += pixel[0];
                sum[1] += pixel[1];
                sum[2] += pixel[2];
                sum[3] += pixel[3];
            }
        }
        ++mRows;
        ++mRowsIn;
        const int row = mRowsOut;
        // The last block row closes only with the picture's last row, so the rows left over are
        // averaged into it. Ten rows reduced by 4 give two block rows: the first is written after
        // row 4, the second after row 10 with six rows summed. Hence every row must be fed before
        // image() is taken.
        const bool lastRow = row + 1 == mImage.height();
        if (row < mImage.height() && (lastRow ? mRowsIn == mHeight : mRows == mReduction))
            flush();
    }

    [[nodiscard]] QImage image() const { return mImage; }

private:
    void flush()
    {
        auto* out = reinterpret_cast<QRgb*>(mImage.scanLine(mRowsOut));
        const int columns = mImage.width();
        for (int column = 0; column < columns; ++column) {
            const int left = column * mReduction;
            const int right = column + 1 == columns ? mWidth : left + mReduction;
            // Blocks at the right and bottom edges may be larger than the others, so the divisor
            // comes from the pixels actually summed.
            const quint64 count = quint64(right - left) * quint64(mRows);
            quint64* sum = &mSums[size_t(column) * 4];
            // Adding half the count rounds to the nearest value: a total of 10 over 4 pixels gives
            // (10 + 2) / 4 = 3.
            const auto mean = [count](quint64 total) { return int((total + count / 2) / count); };
            // The sums are of premultiplied colours, so the means fit the image's format as they
            // are and transparent pixels add no colour to their block.
            out[column] = qRgba(mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3]));
            std::fill(sum, sum + 4, 0);
        }
        mRows = 0;
        ++mRowsOut;
    }

    int mWidth;
    int mHeight;
    int mReduction;
    QImage mImage;
    // Four totals for each block column. They are 64 bits wide because one block can cover a whole
    // picture, and 250 million pixels of value 255 go far beyond 32 bits.
    std::vector<quint64> mSums;
    int mRows = 0;    // rows summed into the block row being built
    int mRowsIn = 0;  // rows read so far
    int mRowsOut = 0; // block rows written
};

bool isPng(const QByteArray& data)
{
    return data.startsWith("\x89PNG\r\n\x1a\n");
}

bool isTiff(const QByteArray& data)
{
    return data.startsWith("II*\0") || data.startsWith("MM\0*") || data.startsWith("II+\0") ||
           data.startsWith("MM\0+");
}

QString tooLarge(qint64 width, qint64 height)
{
    return QStringLiteral("The picture is %1 x %2 pixels, more than the %3 million a picture may have.")
        .arg(width)
        .arg(height)
        .arg(LargePicture::kMostPixels / 1'000'000);
}

// PNG through libpng, a row at a time.
struct PngSource
{
    const QByteArray* data;
    size_t at = 0;
    // Filled in by pngError and quoted by readPng in its message.
    QString error;
};

void pngRead(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return: it goes through pngError to the jump point in readPng, so the
    // copy below runs only when all the bytes asked for are there.
    if (source->at + length > size_t(source->data->size()))
        png_error(png, "the picture ends early");
    std::memcpy(out, source->data->constData() + source->at, length);
    source->at += length;
}

void pngError(png_structp png, png_const_charp message)
{
    // libpng must not get control back after an error. The message is stored in a statement of its
    // own, so its temporary string is destroyed before the jump, which runs no destructors.
    static_cast<PngSource*>(png_get_error_ptr(png))->error = QString::fromUtf8(message);
    png_longjmp(png, 1);
}

// Takes the place of libpng's default handler, which prints warnings to stderr.
void pngWarning(png_structp, png_const_charp) {}

QImage readPng(const QByteArray& data, int reduction, QString* error)
{
    PngSource source{&data, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either creation: destroying a null read struct does nothing.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        *error = QStringLiteral("Out of memory.");
        return {};
    }
    // What the rows need lives behind a pointer made before the jump point: a jump back leaves only
    // variables unchanged since then reliable.
    struct Work
    {
        std::vector<uchar> row;
        std::unique_ptr<BlockAverager> averager;
    };
    const auto work = std::make_unique<Work>();
    // setjmp returns zero on the first pass. An error in a later libpng call comes back here with
    // a nonzero value, and this branch then frees both structs.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        *error = QStringLiteral("The picture is damaged: %1").arg(source.error);
        return {};
    }
    png_set_read_fn(png, &source, pngRead);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The product is taken in 64 bits since 32 could overflow, and the check comes before any
    // buffer is sized from the header.
    if (qint64(width) * height > LargePicture::kMostPixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        *error = tooLarge(width, height);
        return {};
    }
    // BlockAverager needs each finished row once, from the top; interlaced passes could give that
    // only by holding the whole picture.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        // Its rows come in seven passes over the whole picture.
        png_destroy_read_struct(&png, &info, nullptr);
        *error = QStringLiteral("The picture is %1 x %2 pixels and interlaced: it is too large to read.")
                     .arg(width)
                     .arg(height);
        return {};
    }
    // Together these bring each kind of PNG to four bytes a pixel: palettes, low bit depths and
    // transparency chunks are expanded, 16 bits cut to 8, grey spread to three channels and an
    // opaque alpha added where there is none. The row buffer's size relies on this, and
    // png_read_update_info must follow for the changes to take effect.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    work->row.resize(size_t(width) * 4);
    work->averager = std::make_unique<BlockAverager>(int(width), int(height), reduction);
    // Raised through libpng so that this failure takes the same clean-up path as damaged data.
    if (!work->averager->valid())
        png_error(png, "no memory for the reduced picture");
    for (png_uint_32 y = 0; y < height; ++y) {
        uchar* row = work->row.data();
        png_read_row(png, row, nullptr);
        for (size_t x = 0; x < size_t(width); ++x) {
            uchar* pixel = &row[x * 4];
            const int alpha = pixel[3];
            // PNG stores colours not multiplied by alpha, while the averager expects them
            // premultiplied. The 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255
            // = 100. Opaque pixels would not change, so they are skipped.
            if (alpha != 255)
                for (int k = 0; k < 3; ++k)
                    pixel[k] = uchar((pixel[k] * alpha + 127) / 255);
        }
        work->averager->addRow(row);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return work->averager->image();
}

// libtiff is loaded the first time a TIFF picture is read here: the program starts without it and the
// libraries it brings.
struct TiffLibrary
{
    // decltype takes each signature from the header without using the function, so these pointers
    // need no libtiff at link time.
    decltype(&::TIFFClientOpenExt) clientOpenExt = nullptr;
    decltype(&::TIFFClose) close = nullptr;
    decltype(&::TIFFGetField) getField = nullptr;
    decltype(&::TIFFGetFieldDefaulted) getFieldDefaulted = nullptr;
    decltype(&::TIFFIsTiled) isTiled = nullptr;
    decltype(&::TIFFOpenOptionsAlloc) openOptionsAlloc = nullptr;
    decltype(&::TIFFOpenOptionsFree) openOptionsFree = nullptr;
    decltype(&::TIFFOpenOptionsSetErrorHandlerExtR) openOptionsSetErrorHandlerExtR = nullptr;
    decltype(&::TIFFOpenOptionsSetWarningHandlerExtR) openOptionsSetWarningHandlerExtR = nullptr;
    decltype(&::TIFFRGBAImageBegin) rgbaImageBegin = nullptr;
    decltype(&::TIFFRGBAImageEnd) rgbaImageEnd = nullptr;
    decltype(&::TIFFRGBAImageGet) rgbaImageGet = nullptr;
    decltype(&::TIFFRGBAImageOK) rgbaImageOK = nullptr;
    decltype(&::TIFFReadScanline) readScanline = nullptr;
    decltype(&::TIFFScanlineSize) scanlineSize = nullptr;
    // The library with every function, or null when it cannot be loaded.
    static const TiffLibrary* loaded()
    {
        // Runs once, on the first call, and its outcome is kept: a library that failed to load is
        // not tried again.
        static const std::optional<TiffLibrary> library = []() -> std::optional<TiffLibrary> {
            // Destroying a QLibrary does not unload the file, so the resolved pointers stay valid
            // after this local object is gone.
            QLibrary file(QStringLiteral("tiff"), 6);
            if (!file.load())
                return std::nullopt;
            TiffLibrary functions;
            bool all = true;
            // One missing function clears `all` for good, and the library then counts as not
            // loaded; callers need not test single pointers.
            const auto resolve = [&](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(file.resolve(name));
                all = all && function;
            };
            resolve(functions.clientOpenExt, "TIFFClientOpenExt");
            resolve(functions.close, "TIFFClose");
            resolve(functions.getField, "TIFFGetField");
            resolve(functions.getFieldDefaulted, "TIFFGetFieldDefaulted");
            resolve(functions.isTiled, "TIFFIsTiled");
            resolve(functions.openOptionsAlloc, "TIFFOpenOptionsAlloc");
            resolve(functions.openOptionsFree, "TIFFOpenOptionsFree");
            resolve(functions.openOptionsSetErrorHandlerExtR, "TIFFOpenOptionsSetErrorHandlerExtR");
            resolve(functions.openOptionsSetWarningHandlerExtR, "TIFFOpenOptionsSetWarningHandlerExtR");
            resolve(functions.rgbaImageBegin, "TIFFRGBAImageBegin");
            resolve(functions.rgbaImageEnd, "TIFFRGBAImageEnd");
            resolve(functions.rgbaImageGet, "TIFFRGBAImageGet");
            resolve(functions.rgbaImageOK, "TIFFRGBAImageOK");
            resolve(functions.readScanline, "TIFFReadScanline");
            resolve(functions.scanlineSize, "TIFFScanlineSize");
            return all ? std::optional<TiffLibrary>(functions) : std::nullopt;
        }();
        return library ? &*library : nullptr;
    }
};

// TIFF through libtiff's RGBA reader, a band of rows at a time, from memory.
struct TiffSource
{
    const QByteArray* data;
    toff_t at = 0;
};

tsize_t tiffRead(thandle_t handle, tdata_t out, tsize_t length)
{
    auto* source = static_cast<TiffSource*>(handle);
    const toff_t size = toff_t(source->data->size());
    // tiffSeek may leave the position past the end, where the unsigned difference would wrap, so
    // that case reads nothing. With 100 bytes and the position at 90, a request for 16 gets 10.
    const tsize_t count =
        source->at >= size ? 0 : tsize_t(std::min<toff_t>(toff_t(length), size - source->at));
    std::memcpy(out, source->data->constData() + source->at, size_t(count));
    source->at += toff_t(count);
    return count;
}

tsize_t tiffWrite(thandle_t, tdata_t, tsize_t)
{
    return 0;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<TiffSource*>(handle);
    const toff_t size = toff_t(source->data->size());
    switch (whence) {
    case SEEK_SET:
        source->at = offset;
        break;
    case SEEK_CUR:
        // The offset is unsigned; a move backwards arrives as a huge value, and the sum wraps
        // round to the right place.
        source->at += offset;
        break;
    case SEEK_END:
        source->at = size + offset;
        break;
    default:
        break;
    }
    return source->at;
}

int tiffClose(thandle_t)
{
    // The bytes belong to the caller of LargePicture::read, so there is nothing to release.
    return 0;
}

toff_t tiffSize(thandle_t handle)
{
    return toff_t(static_cast<TiffSource*>(handle)->data->size());
}

int tiffMap(thandle_t, tdata_t*, toff_t*)
{
    // Zero refuses a mapping, and libtiff then gets its data through tiffRead.
    return 0;
}

void tiffUnmap(thandle_t, tdata_t, toff_t) {}

int tiffQuiet(TIFF*, void* user, const char*, const char* format, va_list arguments)
{
    // Keeps only the first message of a picture. Warnings come with a null `user` and are dropped.
    if (auto* message = static_cast<QString*>(user); message && message->isEmpty())
        *message = QString::vasprintf(format, arguments);
    // Nonzero tells libtiff that the message is dealt with, so its global handler is not called.
    return 1;
}

// The common kinds (RGB or grey, 8 or 16 bits, in strips, top row first) a row at a time into one buffer;
// none for the others, which libtiff's RGBA reader converts.
std::optional<QImage> readTiffScanlines(const TiffLibrary& lib, TIFF* tiff, int reduction, QString* error)
{
    quint32 width = 0;
    quint32 height = 0;
    quint16 bits = 0;
    quint16 samples = 0;
    quint16 photometric = 0;
    quint16 planar = 0;
    quint16 orientation = 0;
    lib.getField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    lib.getField(tiff, TIFFTAG_IMAGELENGTH, &height);
    lib.getFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    lib.getFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    lib.getFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    lib.getFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    // The photometric tag has no default; a picture without it is left to the RGBA reader.
    if (!lib.getField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return std::nullopt;
    const bool rgb = photometric == PHOTOMETRIC_RGB && (samples == 3 || samples == 4);
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK && (samples == 1 || samples == 2);
    if (lib.isTiled(tiff) || planar != PLANARCONFIG_CONTIG || (bits != 8 && bits != 16) || !(rgb || grey) ||
        orientation != ORIENTATION_TOPLEFT || width == 0 || height == 0)
        return std::nullopt;
    // From here on a failure returns a null image rather than no value, which keeps readTiff from
    // trying the RGBA reader after it.
    if (qint64(width) * height > LargePicture::kMostPixels) {
        *error = tooLarge(width, height);
        return QImage();
    }
    // An extra sample is alpha, associated (premultiplied) or not.
    bool associated = false;
    if (samples == 2 || samples == 4) {
        quint16 count = 0;
        quint16* kinds = nullptr;
        // Without the tag, or with another kind of extra sample, the colours count as not yet
        // multiplied and are multiplied below.
        if (lib.getField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0)
            associated = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    BlockAverager averager(int(width), int(height), reduction);
    if (!averager.valid())
        return QImage();
    const tmsize_t scanline = lib.scanlineSize(tiff);
    // Makes sure that sample() stays inside the buffer: 1000 pixels of three 16-bit samples need
    // 6000 bytes.
    if (scanline < tmsize_t(width) * samples * (bits / 8))
        return QImage();
    std::vector<uchar> in(static_cast<size_t>(scanline));
    std::vector<uchar> row(size_t(width) * 4);
    const auto sample = [&](size_t index) {
        // libtiff hands over 16-bit samples in the machine's byte order, so the shift keeps the
        // high byte: 0x1234 becomes 0x12.
        return bits == 8 ? int(in[index]) : int(reinterpret_cast<const quint16*>(in.data())[index] >> 8);
    };
    for (quint32 y = 0; y < height; ++y) {
        if (lib.readScanline(tiff, in.data(), y, 0) != 1)
            return QImage();
        for (quint32 x = 0; x < width; ++x) {
            const size_t at = size_t(x) * samples;
            uchar* out = &row[size_t(x) * 4];
            const int alpha = samples == 2 || samples == 4 ? sample(at + samples - 1) : 255;
            for (int k = 0; k < 3; ++k) {
                // Grey repeats its one colour sample in all three channels.
                const int value = sample(at + (grey ? 0 : size_t(k)));
                out[k] = uchar(associated || alpha == 255 ? value : (value * alpha + 127) / 255);
            }
            out[3] = uchar(alpha);
        }
        averager.addRow(row.data());
    }
    return averager.image();
}

QImage readTiff(const QByteArray& data, int reduction, QString* error)
{
    const TiffLibrary* const library = TiffLibrary::loaded();
    if (!library) {
        *error = QStringLiteral("TIFF pictures cannot be read: the TIFF library is not installed.");
        return {};
    }
    const TiffLibrary& lib = *library;
    TiffSource source{&data, 0};
    QString message;
    TIFFOpenOptions* options = lib.openOptionsAlloc();
    lib.openOptionsSetErrorHandlerExtR(options, tiffQuiet, &message);
    lib.openOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
    // "r" opens for reading and "m" turns memory mapping off, in keeping with tiffMap. The handle
    // keeps pointing to `source` and `message`, which must therefore outlive it; the options are
    // needed only for opening.
    TIFF* tiff = lib.clientOpenExt("picture", "rm", &source, tiffRead, tiffWrite, tiffSeek, tiffClose,
                                   tiffSize, tiffMap, tiffUnmap, options);
    lib.openOptionsFree(options);
    if (!tiff) {
        *error = QStringLiteral("The picture is damaged: %1").arg(message);
        return {};
    }
    // Declared after `source` and `message`, so the handle is closed before they are destroyed.
    const auto closed = qScopeGuard([&] { lib.close(tiff); });
    if (std::optional<QImage> image = readTiffScanlines(lib, tiff, reduction, error)) {
        // A null image without a reason failed in allocation or inside libtiff, whose first
        // message, if there is one, is quoted.
        if (image->isNull() && error->isEmpty())
            *error = QStringLiteral("The picture is damaged: %1").arg(message);
        return *image;
    }
    // libtiff expects a buffer of 1024 characters for this message.
    char problem[1024] = {};
    TIFFRGBAImage reader;
    if (!lib.rgbaImageOK(tiff, problem) || !lib.rgbaImageBegin(&reader, tiff, 0, problem)) {
        *error = QStringLiteral("The picture cannot be read: %1").arg(QString::fromUtf8(problem));
        return {};
    }
    // Runs before the guard above it, so the reader is ended while its TIFF handle is still open.
    const auto ended = qScopeGuard([&] { lib.rgbaImageEnd(&reader); });
    const quint32 width = reader.width;
    const quint32 height = reader.height;
    if (qint64(width) * height > LargePicture::kMostPixels) {
        *error = tooLarge(width, height);
        return {};
    }
    // The reader would otherwise put the bottom row first, but the averager takes rows from the
    // top.
    reader.req_orientation = ORIENTATION_TOPLEFT;
    BlockAverager averager(int(width), int(height), reduction);
    // A band of whole blocks of rows at a time, some 16 rows or more.
    const quint32 band = quint32(reduction * std::max(1, (16 + reduction - 1) / reduction));
    std::vector<quint32> pixels;
    std::vector<uchar> row(size_t(width) * 4);
    bool read = averager.valid();
    for (quint32 top = 0; read && top < height; top += band) {
        // The last band holds just the rows that remain.
        const quint32 rows = std::min(band, height - top);
        pixels.assign(size_t(width) * rows, 0);
        reader.row_offset = int(top);
        reader.col_offset = 0;
        read = lib.rgbaImageGet(&reader, pixels.data(), width, rows) != 0;
        for (quint32 y = 0; read && y < rows; ++y) {
            const quint32* in = &pixels[size_t(y) * width];
            for (quint32 x = 0; x < width; ++x) {
                // Alpha comes associated (premultiplied) from the RGBA reader.
                row[size_t(x) * 4] = uchar(TIFFGetR(in[x]));
                row[size_t(x) * 4 + 1] = uchar(TIFFGetG(in[x]));
                row[size_t(x) * 4 + 2] = uchar(TIFFGetB(in[x]));
                row[size_t(x) * 4 + 3] = uchar(TIFFGetA(in[x]));
            }
            averager.addRow(row.data());
        }
    }
    if (!read) {
        *error = QStringLiteral("The picture is damaged: %1").arg(message);
        return {};
    }
    return averager.image();
}

} // namespace

bool LargePicture::handles(const QByteArray& data)
{
    return isPng(data) || isTiff(data);
}

int LargePicture::leastReduction(const QSize& stored)
{
    const double pixels = double(stored.width()) * double(stored.height());
    if (pixels <= double(kLargestWholePixels))
        return 1;
    // The factor shrinks both sides, hence the square root: 8000 x 6000 is about 2.86 times the
    // limit, whose root 1.69 rounds up to 2, giving 4000 x 3000.
    int reduction = int(std::ceil(std::sqrt(pixels / double(kLargestWholePixels))));
    // Whole division only makes the sides smaller, so the starting value normally passes at once;
    // the loop catches a root that floating point rounded too low.
    while (double(stored.width() / reduction) * double(stored.height() / reduction) >
           double(kLargestWholePixels))
        ++reduction;
    return reduction;
}

QImage LargePicture::read(const QByteArray& data, int reduction, QString* error)
{
    QString ignored;
    // The decoders write the reason without testing the pointer, so a caller that passes none gets
    // a local string instead. On success they leave it untouched.
    QString* why = error ? error : &ignored;
    // BlockAverager divides by the reduction, so zero and negative values become 1.
    reduction = std::max(1, reduction);
    if (isPng(data))
        return readPng(data, reduction, why);
    if (isTiff(data))
        return readTiff(data, reduction, why);
    *why = QStringLiteral("The picture is neither PNG nor TIFF.");
    return {};
}

} // namespace pf
