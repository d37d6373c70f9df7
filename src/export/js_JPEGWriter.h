#pragma once

#include <QByteArray>
#include <QImage>

// Encodes RGB32 images as JPEG straight from their rows, with the encoder settings Qt's JPEG writer
// uses for the same quality and progression, so the bytes are the same as QImageWriter's without its
// copy of every row into a three-byte buffer.
class js_JPEGWriter
{
public:
    // RGB32 with no text and no colour space: what the writer's own bytes cover.
    [[nodiscard]] static bool canWrite(const QImage& image);
    // Quality 0-100 (out of range as QImageWriter takes it); resolution from the image's dots per
    // metre. Empty when the image cannot be written or the encoder fails.
    [[nodiscard]] static QByteArray write(const QImage& image, int quality, bool progressive);
};
