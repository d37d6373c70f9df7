#pragma once

#include <array>

#include <QImage>
#include <QString>
#include <QStringList>

namespace pf {

// CMYK turned into RGB as the PostScript interpreter shows it on screen: through the CMYK and RGB
// profiles Ghostscript installs, or, where they are missing, by the uncalibrated formula of PostScript
// (red = 1 - min(1, cyan + black), and so on).
class CmykConversion
{
public:
    // True when the profiles were found and colours go through them.
    static bool isManaged();

    // One colour, every channel 0..1.
    static std::array<double, 3> toRgb(double cyan, double magenta, double yellow, double black);

    // Rows of 8-bit CMYK pixels (4 bytes each; "inverted" when 0 means full ink, as Adobe writes CMYK
    // JPEG) as an RGB image; a null image when the size or rows are unusable.
    static QImage imageFromCmyk(const uchar* pixels, int width, int height, qsizetype bytesPerLine,
                                bool inverted);

    // The folders searched for the two profiles, first match wins: where Debian's and other builds of
    // Ghostscript install them.
    static QStringList profileFolders();
    static void setProfileFolders(const QStringList& folders);
    static constexpr const char* kCmykProfile = "default_cmyk.icc";
    static constexpr const char* kRgbProfile = "default_rgb.icc";
};

} // namespace pf
