#pragma once

#include <QByteArray>
#include <QImage>

namespace pf {

// JPEG pictures stored in CMYK or YCCK, decoded to CMYK and shown through pf::CmykConversion, so that
// they look as the PostScript interpreter shows them. Other JPEG pictures are left to Qt's reader.
class CmykJpeg
{
public:
    // True for a JPEG picture of four components.
    static bool isCmyk(const QByteArray& data);
    // The picture reduced by 1, 2, 4 or 8 as stored (not turned); a null image when it is not a CMYK
    // JPEG or cannot be decoded.
    static QImage read(const QByteArray& data, int reduction = 1);
};

} // namespace pf
