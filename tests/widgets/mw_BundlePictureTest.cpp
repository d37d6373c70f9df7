#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "widgets/mw_BundlePicture.h"
#include "platform/Bundle.h"

namespace {

// What Qt's own reader makes of the file, in the reader's result format.
QImage ReadByQt(const QString& path)
{
    QImageReader reader(path, "png");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(BundlePicture, DecodesAsQtsReaderDoes)
{
    // The shell's own pictures, and a small translucent one whose channels and alpha all differ.
    QStringList paths;
    for (const char* name : {"splash", "WelcomeBackground", "WelcomeButton"}) {
        paths << pf::Bundle::main().pathForResource(QString::fromLatin1(name), QStringLiteral("png"));
        ASSERT_FALSE(paths.back().isEmpty()) << name;
    }
    QTemporaryDir folder;
    QImage drawn(3, 2, QImage::Format_ARGB32);
    const QRgb pixels[] = {qRgba(255, 0, 0, 255),  qRgba(0, 200, 0, 128),   qRgba(10, 20, 230, 0),
                           qRgba(40, 80, 120, 77), qRgba(255, 255, 255, 1), qRgba(0, 0, 0, 254)};
    for (int i = 0; i < 6; ++i)
        drawn.setPixel(i % 3, i / 3, pixels[i]);
    paths << QDir(folder.path()).filePath(QStringLiteral("translucent.png"));
    ASSERT_TRUE(drawn.save(paths.back(), "PNG"));

    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QImage ours = mw_BundlePicture::readPng(path);
        ASSERT_FALSE(ours.isNull());
        EXPECT_EQ(ours.format(), QImage::Format_ARGB32);
        EXPECT_EQ(ours, ReadByQt(path));
    }
    EXPECT_EQ(mw_BundlePicture::readPng(paths.back()), drawn);
}

TEST(BundlePicture, UnreadableOrMissingPicturesAreNull)
{
    QTemporaryDir folder;
    const QString broken = QDir(folder.path()).filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n not really");
    file.close();
    EXPECT_TRUE(mw_BundlePicture::readPng(broken).isNull());
    EXPECT_TRUE(mw_BundlePicture::readPng(QDir(folder.path()).filePath(QStringLiteral("none.png"))).isNull());

    EXPECT_TRUE(mw_BundlePicture::read(pf::Bundle::main(), QStringLiteral("NoSuchPicture")).isNull());
    const QPixmap splash = mw_BundlePicture::read(pf::Bundle::main(), QStringLiteral("splash"));
    EXPECT_EQ(splash.size(), QSize(480, 300));
}
