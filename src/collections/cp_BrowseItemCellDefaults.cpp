/*
 * Supplies the look and place of the preview button. The constructor reads three configuration
 * values, and each falls back to its default without affecting the others. Cells take the values
 * from the shared instance and pass the location to placeButton.
 */
#include "collections/cp_BrowseItemCellDefaults.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>
#include <QRect>

#include "collections/col_ApplicationHooks.h"
#include "platform/Bundle.h"

cp_BrowseItemCellDefaults::cp_BrowseItemCellDefaults()
{
    const QString name =
        col_ApplicationHooks::configurationValue(QString::fromLatin1(kImageNameKeyPath)).toString();
    if (!name.isEmpty()) {
        const QString path = pf::Bundle::main().pathForResource(name, QStringLiteral("png"));
        if (!path.isEmpty())
            mImage = QImage(path);
    }
    // One test covers three cases: no name configured, no such resource, and a file that does not
    // load.
    if (mImage.isNull())
        mImage = defaultButtonImage();
    bool ok = false;
    const float opacity =
        col_ApplicationHooks::configurationValue(QString::fromLatin1(kOpacityKeyPath)).toFloat(&ok);
    // A value that is no number leaves the opacity at 1; a number outside the range is clamped, so
    // 1.5 becomes 1.
    if (ok)
        mOpacity = std::clamp(opacity, 0.0f, 1.0f);
    const QVariant location = col_ApplicationHooks::configurationValue(QString::fromLatin1(kLocationKeyPath));
    const int corner = location.toInt(&ok);
    // Nine corners exist; anything else falls back to the default one.
    if (ok && corner >= 0 && corner <= 8)
        mLocation = unsigned(corner);
}

const cp_BrowseItemCellDefaults& cp_BrowseItemCellDefaults::GetInstance()
{
    // Built on the first call and kept, so later configuration changes do not reach it.
    static const cp_BrowseItemCellDefaults defaults;
    return defaults;
}

QRect cp_BrowseItemCellDefaults::placeButton(QSize button, const QRect& container, unsigned location)
{
    if (location > 8)
        location = kDefaultLocation;
    // Location 5 gives column 2 and row 1, the middle of the right side.
    const int column = int(location % 3);
    const int row = int(location / 3);
    // QRect::right() is left + width - 1, hence the + 1 here and for the bottom. In a container
    // from 0 with width 100, a button 26 wide starts at 0, 37 or 74.
    const int x = column == 0   ? container.left()
                  : column == 1 ? container.left() + (container.width() - button.width()) / 2
                                : container.right() + 1 - button.width();
    const int y = row == 0   ? container.top()
                  : row == 1 ? container.top() + (container.height() - button.height()) / 2
                             : container.bottom() + 1 - button.height();
    return {QPoint(x, y), button};
}

QImage cp_BrowseItemCellDefaults::defaultButtonImage()
{
    constexpr int kSide = 26;
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40, 200), 1.5));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawEllipse(QRectF(1, 1, kSide - 2, kSide - 2));
    painter.setPen(QPen(QColor(50, 50, 60), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(7, 6.5, 9, 9));
    // The lens has its centre at (11.5, 11) and a radius of 4.5, so the handle starts about on its
    // rim.
    painter.drawLine(QPointF(14.5, 14.5), QPointF(19, 19));
    return image;
}
