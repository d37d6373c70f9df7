/*
 * Makes a blurred, tinted silhouette of a picture and paints it where the picture will be drawn.
 * paint looks in the global pixmap cache first and calls shadowImage on a miss; shadowImage draws
 * the picture's alpha into an enlarged image, blurs it with BoxBlur and colours the result.
 */
#include "collections/brw_Shadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QPainter>
#include <QPixmapCache>

namespace {

// One box-blur pass of the radius along rows (stride 1) or columns (stride = line length).
void BoxBlur(uchar* bits, int count, int length, qsizetype step, qsizetype lineStep, int radius)
{
    // A copy of the unblurred line, because the loop below overwrites pixels its running sum still
    // needs.
    std::vector<int> line(static_cast<size_t>(length));
    for (int l = 0; l < count; ++l) {
        uchar* start = bits + l * lineStep;
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = start[i * step];
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += line[size_t(std::clamp(i, 0, length - 1))];
        const int window = 2 * radius + 1;
        for (int i = 0; i < length; ++i) {
            start[i * step] = uchar(sum / window);
            sum += line[size_t(std::min(i + radius + 1, length - 1))];
            sum -= line[size_t(std::max(i - radius, 0))];
        }
    }
}

} // namespace

const brw_Shadow& brw_Shadow::GetInstance()
{
    static const brw_Shadow shadow;
    return shadow;
}

QImage brw_Shadow::shadowImage(const QImage& picture, QSize size) const
{
    const int margin = int(std::ceil(mBlur));
    QImage alpha(size + QSize(2 * margin, 2 * margin), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(margin, margin), size), picture);
    }
    // Three box passes come close to a Gaussian of the blur radius.
    const int radius = std::max(1, margin / 3);
    for (int pass = 0; pass < 3; ++pass) {
        BoxBlur(alpha.bits(), alpha.height(), alpha.width(), 1, alpha.bytesPerLine(), radius);
        BoxBlur(alpha.bits(), alpha.width(), alpha.height(), alpha.bytesPerLine(), 1, radius);
    }
    QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    painter.drawImage(0, 0, alpha);
    // SourceIn scales the colour by the alpha already there, so the blurred shape is tinted.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shadow.rect(), mColor);
    return shadow;
}

void brw_Shadow::paint(QPainter& painter, const QImage& picture, const QRectF& target) const
{
    if (picture.isNull() || target.isEmpty())
        return;
    const QSize size = target.size().toSize();
    // cacheKey changes when the picture's contents change, so an edited picture gets a new shadow.
    const QString key =
        QStringLiteral("brw_Shadow:%1:%2x%3").arg(picture.cacheKey()).arg(size.width()).arg(size.height());
    QPixmap shadow;
    if (!QPixmapCache::find(key, &shadow)) {
        shadow = QPixmap::fromImage(shadowImage(picture, size));
        QPixmapCache::insert(key, shadow);
    }
    const qreal margin = std::ceil(mBlur);
    // The shadow image is larger by the margin; with blur 6 and offset 2, 3 it starts 4 left of
    // the target and 3 above it.
    painter.drawPixmap(target.topLeft() + mOffset - QPointF(margin, margin), shadow);
}
