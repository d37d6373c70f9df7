#pragma once

#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QImage>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QUrl>

#include "CollectionTestSupport.h"
#include "collections/col_FileSystemDataSource.h"
#include "collections/col_Item.h"
#include "collections/col_Property.h"

namespace browsetest {

// A picture for a fixture file: a coloured card with a band, so thumbnails are told apart.
inline QImage cardPicture(const QColor& colour, QSize size = QSize(160, 120))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 6), colour.darker(150));
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(QRect(size.width() / 3, size.height() / 5, size.width() / 3, size.width() / 3));
    return image;
}

// A folder tree whose files are their own pictures: each file item shows the PNG it holds.
class PictureSource : public col_FileSystemDataSource
{
public:
    ItemRef createItemForPath(const QString& path) override
    {
        ItemRef item = col_FileSystemDataSource::createItemForPath(path);
        item->setName(QFileInfo(path).completeBaseName());
        return item;
    }
    QImage imageForItem(col_Item& item, const QSizeF& size) override
    {
        const QImage picture(item.propertyForKey(coltest::key(col_Property::kCEPNUrl)).toUrl().toLocalFile(),
                             "PNG");
        return picture.scaled(size.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
};

// Runs the event loop until the condition holds; false after the timeout.
template <class Condition> bool waitFor(Condition condition, int timeoutMs = 3000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// Sends one mouse event at a point of the widget.
inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void click(QWidget* widget, QPoint at)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, at);
}

inline void doubleClick(QWidget* widget, QPoint at)
{
    click(widget, at);
    sendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, at);
}

} // namespace browsetest
