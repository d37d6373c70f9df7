#include <gtest/gtest.h>

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "../foundation/ErrorLogCapture.h"
#include "app/AboutBoxController.h"
#include "app/SplashWindow.h"
#include "support/TestSupport.h"

TEST(SplashWindow, OneAtATimeAndEndingWithoutOneIsReported)
{
    ErrorLogCapture log;
    QPixmap image(300, 200);
    image.fill(Qt::darkCyan);

    SplashWindow::endSplash();
    EXPECT_EQ(log.take(), 1u);
    SplashWindow::beginSplashWithImage(QPixmap());
    EXPECT_EQ(log.take(), 1u);
    EXPECT_EQ(SplashWindow::shared(), nullptr);

    SplashWindow::beginSplashWithImage(image);
    SplashWindow* first = SplashWindow::shared();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->size(), QSize(300, 200));
    SplashWindow::beginSplashWithImage(image);
    EXPECT_EQ(log.take(), 1u);
    EXPECT_EQ(SplashWindow::shared(), first);

    SplashWindow::endSplash();
    EXPECT_EQ(SplashWindow::shared(), nullptr);
    EXPECT_EQ(log.take(), 0u);
}

TEST(AboutBox, ShowsNameAndVersionAndStaysPutWhenShownAgain)
{
    QPixmap icon(256, 256);
    icon.fill(Qt::transparent);
    {
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x4a, 0x7c, 0x9e));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(icon.rect().adjusted(16, 16, -16, -16));
    }
    const QString iconPath = pwtest::outputPath("app/about-icon.png");
    ASSERT_TRUE(icon.save(iconPath));

    AboutBoxController about({{"CFBundleName", "Plumewick"}, {"CFBundleShortVersionString", "0.1.0"}},
                             iconPath);
    EXPECT_EQ(about.versionText(), "Version 0.1.0");
    EXPECT_EQ(about.window()->windowTitle(), "About Plumewick");

    about.showAboutBox();
    ASSERT_TRUE(about.window()->isVisible());
    const QPoint placed = about.window()->pos();
    about.window()->move(placed + QPoint(30, 30));
    about.showAboutBox();
    EXPECT_EQ(about.window()->pos(), placed + QPoint(30, 30));

    EXPECT_TRUE(about.window()->grab().save(pwtest::outputPath("screenshots/about.png")));
}
