#pragma once

#include <QImage>
#include <QLabel>

// The picture area of the thumbnail viewer: shows a picture centred, shrunk to fit when larger than
// the area, and takes a dropped file, whose path it hands on through fileDropped (the first file of
// a drop).
class tm_ThumbnailView : public QLabel
{
    Q_OBJECT

public:
    explicit tm_ThumbnailView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    [[nodiscard]] const QImage& picture() const { return mPicture; }

signals:
    void fileDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFitted();

    QImage mPicture;
};
