/*
 * Tests the splash window, the about box and the watcher for hidden windows with real widgets on
 * the platform's display. The splash is a single shared window, so its tests end it before they
 * finish. The other checks depend on the event loop: a modal message runs its own loop, and the
 * watcher answers after pending events are handled.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "../foundation/ErrorLogCapture.h"
#include "app/AboutBoxController.h"
#include "app/SplashWindow.h"
#include "app/mw_HiddenWindowWatcher.h"
#include "support/TestSupport.h"

TEST(SplashWindow, OneAtATimeAndEndingWithoutOneIsReported)
{
    ErrorLogCapture log;
    QPixmap image(300, 200);
    image.fill(Qt::darkCyan);

    // Ending without a splash and beginning with an empty image each make one report, and neither
    // leaves a shared window behind.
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
    // A second begin is reported and keeps the first window, which the pointer comparison
    // confirms.
    SplashWindow::beginSplashWithImage(image);
    EXPECT_EQ(log.take(), 1u);
    EXPECT_EQ(SplashWindow::shared(), first);

    SplashWindow::endSplash();
    EXPECT_EQ(SplashWindow::shared(), nullptr);
    EXPECT_EQ(log.take(), 0u);
}

// A message at start-up (a file on the command line that cannot be opened) comes before the splash's
// end; it must not open behind a window that stays on top.
TEST(SplashWindow, StepsAsideForAModalMessage)
{
    QPixmap image(300, 200);
    image.fill(Qt::darkCyan);
    SplashWindow::beginSplashWithImage(image);
    ASSERT_TRUE(SplashWindow::shared()->isVisible());
    QWidget plain;
    plain.show();
    EXPECT_TRUE(SplashWindow::shared()->isVisible()) << "a window that is not modal";

    QMessageBox message(QMessageBox::Warning, "Plumewick", "The document could not be opened.");
    // Starts as true, so the check below passes only if the timer's code really saw the splash
    // hidden.
    bool splashShown = true;
    // exec() blocks, so the check is queued beforehand and runs inside the message's own event
    // loop. Clicking OK there is what lets exec() return.
    QTimer::singleShot(0, [&] {
        splashShown = SplashWindow::shared()->isVisible();
        EXPECT_TRUE(message.isVisible());
        QTest::mouseClick(message.button(QMessageBox::Ok), Qt::LeftButton);
    });
    message.exec();
    EXPECT_FALSE(splashShown);
    EXPECT_FALSE(SplashWindow::shared()->isVisible()) << "and stays away";
    SplashWindow::endSplash();
}

TEST(AboutBox, ShowsNameAndVersionAndStaysPutWhenShownAgain)
{
    QPixmap icon(256, 256);
    icon.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is saved.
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
    // The window is moved as a user would move it; showing it again must not put it back at its
    // first place.
    about.window()->move(placed + QPoint(30, 30));
    about.showAboutBox();
    EXPECT_EQ(about.window()->pos(), placed + QPoint(30, 30));

    EXPECT_TRUE(about.window()->grab().save(pwtest::outputPath("screenshots/about.png")));
}

TEST(HiddenWindowWatcher, CallsBackOnceWindowsGo)
{
    int calls = 0;
    mw_HiddenWindowWatcher watcher([&] { ++calls; });
    QWidget chooser;
    QWidget document;
    // A child of document, so hiding it hides no window of its own.
    auto* view = new QWidget(&document);
    QMenu menu;
    chooser.show();
    document.show();
    menu.popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    // Showing the windows may have caused calls; counting starts from here.
    calls = 0;

    view->hide();
    menu.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0) << "a pop-up or a view inside a window";

    // The last document window closes while the chooser still fades out, then the chooser goes.
    document.close();
    // Both windows go before events are processed, so the watcher has to merge them into one
    // delayed call.
    chooser.hide();
    EXPECT_EQ(calls, 0) << "called once the events at hand are done";
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1) << "windows that go together are one call";

    QWidget browser(nullptr, Qt::Tool);
    browser.show();
    browser.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 2) << "a tool window too";

    QWidget ahead;
    // With this attribute Qt treats the widget as shown without putting it on the screen, so
    // hiding it must not count.
    ahead.setAttribute(Qt::WA_DontShowOnScreen);
    ahead.show();
    ahead.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 2) << "a window laid out off screen never was on screen";
}
