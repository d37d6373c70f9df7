#pragma once

#include <QImageIOHandler>

namespace pf {

// Reads and writes JPEG 2000 for QImageReader and QImageWriter under the format "jp2". A reader that
// decides the format from the content finds it by its signature, whatever the file's name.
class Jpeg2000ImageHandler : public QImageIOHandler
{
public:
    bool canRead() const override;
    bool read(QImage* image) override;
    bool write(const QImage& image) override;
    bool supportsOption(ImageOption option) const override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;

    // Whether the device's next bytes begin a JPEG 2000 image; the device does not move.
    static bool canRead(QIODevice* device);

private:
    int mQuality = -1;
};

} // namespace pf
