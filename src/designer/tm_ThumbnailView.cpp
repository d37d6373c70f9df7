#include "designer/tm_ThumbnailView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>

namespace {

QString FirstLocalFile(const QMimeData* data)
{
    if (!data)
        return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

} // namespace

tm_ThumbnailView::tm_ThumbnailView(QWidget* parent) : QLabel(parent)
{
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(256, 256);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setFrameShape(QFrame::StyledPanel);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void tm_ThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!FirstLocalFile(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void tm_ThumbnailView::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void tm_ThumbnailView::dropEvent(QDropEvent* event)
{
    const QString path = FirstLocalFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit fileDropped(path);
}

void tm_ThumbnailView::setPicture(const QImage& picture)
{
    mPicture = picture;
    showFitted();
}

void tm_ThumbnailView::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showFitted();
}

void tm_ThumbnailView::showFitted()
{
    if (mPicture.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    const QSize room = contentsRect().size();
    const bool fits = mPicture.width() <= room.width() && mPicture.height() <= room.height();
    setPixmap(QPixmap::fromImage(
        fits ? mPicture : mPicture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
