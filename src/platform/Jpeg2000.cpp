#include "platform/Jpeg2000.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include <QThread>

#include <openjpeg.h>

namespace pf::Jpeg2000 {

namespace {

constexpr unsigned char kJP2Signature[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
constexpr unsigned char kCodestreamSignature[] = {0xFF, 0x4F, 0xFF, 0x51};
constexpr int kMaxThreads = 4;

struct CodecDeleter
{
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter
{
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter
{
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
using Codec = std::unique_ptr<opj_codec_t, CodecDeleter>;
using Stream = std::unique_ptr<opj_stream_t, StreamDeleter>;
using Image = std::unique_ptr<opj_image_t, ImageDeleter>;

bool startsWith(QByteArrayView data, const unsigned char* signature, qsizetype length)
{
    return data.size() >= length && std::memcmp(data.data(), signature, std::size_t(length)) == 0;
}

void silent(const char*, void*) {}

void silence(opj_codec_t* codec)
{
    opj_set_info_handler(codec, silent, nullptr);
    opj_set_warning_handler(codec, silent, nullptr);
    opj_set_error_handler(codec, silent, nullptr);
}

int threadCount()
{
    return std::clamp(QThread::idealThreadCount(), 1, kMaxThreads);
}

// The bytes read by the decoder, from memory.
struct Source
{
    QByteArrayView data;
    qsizetype position = 0;
};

OPJ_SIZE_T readSource(void* out, OPJ_SIZE_T count, void* user)
{
    auto* source = static_cast<Source*>(user);
    const qsizetype left = source->data.size() - source->position;
    if (left <= 0)
        return OPJ_SIZE_T(-1);
    const qsizetype n = std::min<qsizetype>(left, qsizetype(count));
    std::memcpy(out, source->data.data() + source->position, std::size_t(n));
    source->position += n;
    return OPJ_SIZE_T(n);
}

OPJ_OFF_T skipSource(OPJ_OFF_T count, void* user)
{
    auto* source = static_cast<Source*>(user);
    const qsizetype target = std::clamp<qsizetype>(source->position + qsizetype(count), 0, source->data.size());
    const OPJ_OFF_T moved = OPJ_OFF_T(target - source->position);
    source->position = target;
    return moved;
}

OPJ_BOOL seekSource(OPJ_OFF_T offset, void* user)
{
    auto* source = static_cast<Source*>(user);
    if (offset < 0 || offset > OPJ_OFF_T(source->data.size()))
        return OPJ_FALSE;
    source->position = qsizetype(offset);
    return OPJ_TRUE;
}

// The bytes written by the encoder, into memory.
struct Sink
{
    QByteArray data;
    qsizetype position = 0;
};

OPJ_SIZE_T writeSink(void* in, OPJ_SIZE_T count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const qsizetype end = sink->position + qsizetype(count);
    if (end > sink->data.size())
        sink->data.resize(end);
    std::memcpy(sink->data.data() + sink->position, in, count);
    sink->position = end;
    return count;
}

OPJ_OFF_T skipSink(OPJ_OFF_T count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const qsizetype target = std::max<qsizetype>(sink->position + qsizetype(count), 0);
    if (target > sink->data.size())
        sink->data.resize(target);
    const OPJ_OFF_T moved = OPJ_OFF_T(target - sink->position);
    sink->position = target;
    return moved;
}

OPJ_BOOL seekSink(OPJ_OFF_T offset, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    if (offset < 0)
        return OPJ_FALSE;
    if (offset > OPJ_OFF_T(sink->data.size()))
        sink->data.resize(qsizetype(offset));
    sink->position = qsizetype(offset);
    return OPJ_TRUE;
}

Stream readStream(Source& source)
{
    Stream stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!stream)
        return stream;
    opj_stream_set_user_data(stream.get(), &source, nullptr);
    opj_stream_set_user_data_length(stream.get(), OPJ_UINT64(source.data.size()));
    opj_stream_set_read_function(stream.get(), readSource);
    opj_stream_set_skip_function(stream.get(), skipSource);
    opj_stream_set_seek_function(stream.get(), seekSource);
    return stream;
}

// A decoder over the bytes with the header read; the image holds the header's description.
struct Reading
{
    Source source;
    Codec codec;
    Stream stream;
    Image image;
};

bool openReading(Reading& reading, QByteArrayView data)
{
    const OPJ_CODEC_FORMAT format = startsWith(data, kJP2Signature, sizeof kJP2Signature) ? OPJ_CODEC_JP2
                                    : startsWith(data, kCodestreamSignature, sizeof kCodestreamSignature)
                                        ? OPJ_CODEC_J2K
                                        : OPJ_CODEC_UNKNOWN;
    if (format == OPJ_CODEC_UNKNOWN)
        return false;
    reading.source.data = data;
    reading.codec.reset(opj_create_decompress(format));
    reading.stream = readStream(reading.source);
    if (!reading.codec || !reading.stream)
        return false;
    silence(reading.codec.get());
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(reading.codec.get(), &parameters))
        return false;
    opj_codec_set_threads(reading.codec.get(), threadCount());
    opj_image_t* image = nullptr;
    const bool read = opj_read_header(reading.stream.get(), reading.codec.get(), &image);
    reading.image.reset(image);
    return read && image && image->x1 > image->x0 && image->y1 > image->y0 && image->numcomps > 0;
}

QSize headerSize(const opj_image_t& image)
{
    return QSize(int(std::min<OPJ_UINT32>(image.x1 - image.x0, INT_MAX)),
                 int(std::min<OPJ_UINT32>(image.y1 - image.y0, INT_MAX)));
}

// A sample of a component scaled to 8 bits.
int sample8(const opj_image_comp_t& component, int x, int y)
{
    int value = component.data[std::size_t(y) * component.w + std::size_t(x)];
    const int precision = int(component.prec);
    if (component.sgnd)
        value += 1 << (precision - 1);
    if (precision > 8)
        value >>= precision - 8;
    else if (precision < 8)
        value = value * 255 / ((1 << precision) - 1);
    return std::clamp(value, 0, 255);
}

bool usable(const opj_image_comp_t& component)
{
    return component.data && component.w > 0 && component.h > 0 && component.prec >= 1 && component.prec <= 31;
}

QImage toQImage(const opj_image_t& image)
{
    const opj_image_comp_t& first = image.comps[0];
    const int width = int(first.w);
    const int height = int(first.h);
    const int count = int(std::min<OPJ_UINT32>(image.numcomps, 4));
    for (int c = 0; c < count; ++c)
        if (!usable(image.comps[c]))
            return {};
    const bool colour = count >= 3;
    const bool alpha = count == 2 || count == 4;
    const bool ycc = colour && image.color_space == OPJ_CLRSPC_SYCC;
    QImage result(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (result.isNull())
        return {};
    // Components may be subsampled: each is read at the point that maps onto the first one's grid.
    auto at = [&](int c, int x, int y) {
        const opj_image_comp_t& component = image.comps[c];
        const int cx = int(qint64(x) * component.w / first.w);
        const int cy = int(qint64(y) * component.h / first.h);
        return sample8(component, cx, cy);
    };
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int r = at(0, x, y);
            int g = r;
            int b = r;
            if (colour) {
                g = at(1, x, y);
                b = at(2, x, y);
                if (ycc) {
                    const double luma = r;
                    const double cb = g - 128.0;
                    const double cr = b - 128.0;
                    r = std::clamp(int(std::lround(luma + 1.402 * cr)), 0, 255);
                    g = std::clamp(int(std::lround(luma - 0.344136 * cb - 0.714136 * cr)), 0, 255);
                    b = std::clamp(int(std::lround(luma + 1.772 * cb)), 0, 255);
                }
            }
            const int a = alpha ? at(count - 1, x, y) : 255;
            line[x] = qRgba(r, g, b, a);
        }
    }
    return result;
}

// Resolutions of the wavelet transform the image's smaller side allows (at most openjpeg's default).
int resolutionsFor(const QSize& size)
{
    int resolutions = 1;
    while (resolutions < 6 && (std::min(size.width(), size.height()) >> resolutions) > 0)
        ++resolutions;
    return resolutions;
}

} // namespace

bool isJpeg2000(QByteArrayView head)
{
    return startsWith(head, kJP2Signature, sizeof kJP2Signature) ||
           startsWith(head, kCodestreamSignature, sizeof kCodestreamSignature);
}

QSize size(QByteArrayView data)
{
    Reading reading;
    if (!openReading(reading, data))
        return {};
    return headerSize(*reading.image);
}

QImage decode(QByteArrayView data)
{
    Reading reading;
    if (!openReading(reading, data))
        return {};
    const QSize size = headerSize(*reading.image);
    if (qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    if (!opj_decode(reading.codec.get(), reading.stream.get(), reading.image.get()) ||
        !opj_end_decompress(reading.codec.get(), reading.stream.get()))
        return {};
    return toQImage(*reading.image);
}

QByteArray encode(const QImage& image, float quality)
{
    if (image.isNull() || !(quality >= 0.0f))
        return {};
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = pixels.width();
    const int height = pixels.height();
    const int count = alpha ? 4 : 3;

    opj_image_cmptparm_t parameters[4];
    std::memset(parameters, 0, sizeof parameters);
    for (int c = 0; c < count; ++c) {
        parameters[c].dx = parameters[c].dy = 1;
        parameters[c].w = OPJ_UINT32(width);
        parameters[c].h = OPJ_UINT32(height);
        parameters[c].prec = 8;
    }
    Image jp2(opj_image_create(OPJ_UINT32(count), parameters, OPJ_CLRSPC_SRGB));
    if (!jp2)
        return {};
    jp2->x1 = OPJ_UINT32(width);
    jp2->y1 = OPJ_UINT32(height);
    if (alpha)
        jp2->comps[3].alpha = 1;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        const std::size_t row = std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            jp2->comps[0].data[row + std::size_t(x)] = qRed(line[x]);
            jp2->comps[1].data[row + std::size_t(x)] = qGreen(line[x]);
            jp2->comps[2].data[row + std::size_t(x)] = qBlue(line[x]);
            if (alpha)
                jp2->comps[3].data[row + std::size_t(x)] = qAlpha(line[x]);
        }
    }

    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    settings.tcp_numlayers = 1;
    settings.cp_disto_alloc = 1;
    settings.tcp_mct = 1;
    settings.numresolution = resolutionsFor(pixels.size());
    // Quality 1 keeps every bit; below it the wavelet is lossy and the size shrinks with the quality.
    const float clamped = std::min(quality, 1.0f);
    settings.irreversible = clamped < 1.0f ? 1 : 0;
    settings.tcp_rates[0] = clamped < 1.0f ? 1.0f + 49.0f * (1.0f - clamped) : 0.0f;

    Codec codec(opj_create_compress(OPJ_CODEC_JP2));
    if (!codec)
        return {};
    silence(codec.get());
    if (!opj_setup_encoder(codec.get(), &settings, jp2.get()))
        return {};
    opj_codec_set_threads(codec.get(), threadCount());
    Sink sink;
    Stream stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    if (!stream)
        return {};
    opj_stream_set_user_data(stream.get(), &sink, nullptr);
    opj_stream_set_write_function(stream.get(), writeSink);
    opj_stream_set_skip_function(stream.get(), skipSink);
    opj_stream_set_seek_function(stream.get(), seekSink);
    if (!opj_start_compress(codec.get(), jp2.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get()))
        return {};
    stream.reset(); // flushes what the stream still buffers
    return sink.data;
}

} // namespace pf::Jpeg2000
