/*
 * Turns CMYK colours and pixel rows into RGB through two lcms transforms, or by plain arithmetic
 * when the pair of profiles cannot be opened. Both conversions take a shared hold on the
 * transforms from one mutex-guarded Settings object, which builds them on the first request, and
 * then work without the lock. setProfileFolders() drops the stored set, so the next request builds
 * one from the new folders while calls already running finish on the set they hold.
 */
#include "platform/CmykConversion.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include <QDir>
#include <QFile>

#include <lcms2.h>

namespace pf {

namespace {

struct TransformDeleter
{
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
struct ProfileDeleter
{
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;
using Profile = std::unique_ptr<void, ProfileDeleter>;

// A file that cannot be read or that lcms rejects is passed over and the next folder is tried.
// Each profile is searched for separately, so the two may come from different folders. lcms copies
// the block it is given, so `bytes` may end with the loop pass.
Profile openProfile(const QStringList& folders, const char* name)
{
    for (const QString& folder : folders) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size())))
            return Profile(profile);
    }
    return nullptr;
}

// The transforms, made once. No cache inside them, so that threads may share them.
struct Transforms
{
    Transform colour; // 16-bit CMYK to 16-bit RGB
    Transform pixels; // 8-bit CMYK to 8-bit BGRA (QImage::Format_RGB32 in memory on little-endian)

    explicit Transforms(const QStringList& folders)
    {
        const Profile cmyk = openProfile(folders, CmykConversion::kCmykProfile);
        const Profile rgb = openProfile(folders, CmykConversion::kRgbProfile);
        if (!cmyk || !rgb)
            return;
        // The interpreter's own defaults: relative colorimetric with black point compensation.
        constexpr cmsUInt32Number kIntent = INTENT_RELATIVE_COLORIMETRIC;
        constexpr cmsUInt32Number kFlags = cmsFLAGS_NOCACHE | cmsFLAGS_BLACKPOINTCOMPENSATION;
        colour.reset(cmsCreateTransform(cmyk.get(), TYPE_CMYK_16, rgb.get(), TYPE_RGB_16, kIntent, kFlags));
        const cmsUInt32Number bgra = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TYPE_BGRA_8 : TYPE_ARGB_8;
        pixels.reset(cmsCreateTransform(cmyk.get(), TYPE_CMYK_8, rgb.get(), bgra, kIntent, kFlags));
        // Both or neither: isManaged() looks at `colour` alone, and its answer must hold for
        // `pixels` too.
        if (!colour || !pixels) {
            colour.reset();
            pixels.reset();
        }
    }
};

struct Settings
{
    std::mutex lock;
    QStringList folders{QStringLiteral("/usr/share/color/icc/ghostscript"),
                        QStringLiteral("/usr/share/ghostscript/iccprofiles"),
                        QStringLiteral("/usr/local/share/ghostscript/iccprofiles")};
    std::shared_ptr<const Transforms> transforms;
};

Settings& settings()
{
    static Settings instance;
    return instance;
}

// The transforms for the folders now set, made on first use.
std::shared_ptr<const Transforms> transforms()
{
    Settings& s = settings();
    const std::lock_guard locker(s.lock);
    // Built under the lock, so threads that arrive together wait and share one set. A set without
    // profiles is kept as well, and the folders are not searched again until they are set anew.
    if (!s.transforms)
        s.transforms = std::make_shared<const Transforms>(s.folders);
    return s.transforms;
}

std::array<double, 3> uncalibrated(double c, double m, double y, double k)
{
    // With c 0.7 and k 0.5 the sum 1.2 is cut to 1, which gives red 0.
    return {1.0 - std::min(1.0, c + k), 1.0 - std::min(1.0, m + k), 1.0 - std::min(1.0, y + k)};
}

} // namespace

QStringList CmykConversion::profileFolders()
{
    Settings& s = settings();
    const std::lock_guard locker(s.lock);
    return s.folders;
}

void CmykConversion::setProfileFolders(const QStringList& folders)
{
    Settings& s = settings();
    const std::lock_guard locker(s.lock);
    s.folders = folders;
    s.transforms.reset();
}

bool CmykConversion::isManaged()
{
    return transforms()->colour != nullptr;
}

std::array<double, 3> CmykConversion::toRgb(double cyan, double magenta, double yellow, double black)
{
    // A value outside 0..1 would not fit the 16-bit word made from it below.
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    cyan = unit(cyan);
    magenta = unit(magenta);
    yellow = unit(yellow);
    black = unit(black);
    const std::shared_ptr<const Transforms> held = transforms();
    const Transforms& t = *held;
    if (!t.colour)
        return uncalibrated(cyan, magenta, yellow, black);
    const auto word = [](double v) { return cmsUInt16Number(std::lround(v * 65535.0)); };
    const cmsUInt16Number in[4] = {word(cyan), word(magenta), word(yellow), word(black)};
    cmsUInt16Number out[3] = {};
    cmsDoTransform(t.colour.get(), in, out, 1);
    return {out[0] / 65535.0, out[1] / 65535.0, out[2] / 65535.0};
}

QImage CmykConversion::imageFromCmyk(const uchar* pixels, int width, int height, qsizetype bytesPerLine,
                                     bool inverted)
{
    // A row may be longer than its pixels but not shorter: 100 pixels need at least 400 bytes. The
    // product is taken in qsizetype, so a large width does not overflow an int.
    if (!pixels || width <= 0 || height <= 0 || bytesPerLine < qsizetype(width) * 4)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const std::shared_ptr<const Transforms> held = transforms();
    const Transforms& t = *held;
    std::vector<uchar> row(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        const uchar* in = pixels + qsizetype(y) * bytesPerLine;
        if (inverted) {
            // The caller's pixels are const, so the inverted row goes into a buffer that the lines
            // reuse; a stored 0 becomes 255, full ink.
            std::transform(in, in + row.size(), row.begin(), [](uchar v) { return uchar(255 - v); });
            in = row.data();
        }
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (t.pixels) {
            cmsDoTransform(t.pixels.get(), in, out, cmsUInt32Number(width));
            // lcms leaves the fourth byte as it was, and the new image's memory is not
            // initialised, while Format_RGB32 expects 0xFF there.
            for (int x = 0; x < width; ++x)
                out[x] |= 0xFF000000u;
            continue;
        }
        for (int x = 0; x < width; ++x, in += 4) {
            const auto rgb = uncalibrated(in[0] / 255.0, in[1] / 255.0, in[2] / 255.0, in[3] / 255.0);
            out[x] = qRgb(int(std::lround(rgb[0] * 255)), int(std::lround(rgb[1] * 255)),
                          int(std::lround(rgb[2] * 255)));
        }
    }
    return image;
}

} // namespace pf
