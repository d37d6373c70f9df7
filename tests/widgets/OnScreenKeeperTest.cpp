#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "widgets/OnScreenKeeper.h"

// Windows shown with frames saved on a bigger screen, or past its edge, open whole on the screen.
TEST(OnScreenKeeper, WindowsOpenWholeOnTheirScreen)
{
    pf::OnScreenKeeper keeper;
    qApp->installEventFilter(&keeper);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        const char* what;
        QRect frame;
    } cases[] = {
        {"below the bottom edge", QRect(area.left() + 40, area.bottom() - 100, 320, 240)},
        {"past the right edge", QRect(area.right() - 50, area.top() + 60, 320, 240)},
        {"above the top", QRect(area.left() + 10, area.top() - 200, 320, 240)},
        {"larger than the screen", QRect(area.left(), area.top(), area.width() + 300, area.height() + 300)},
        {"already inside", QRect(area.left() + 50, area.top() + 80, 200, 150)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.setGeometry(c.frame);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(area.contains(window.frameGeometry()))
            << window.frameGeometry().x() << "," << window.frameGeometry().y();
        EXPECT_TRUE(area.contains(window.geometry()));
        if (QLatin1String(c.what) == QLatin1String("already inside")) {
            EXPECT_EQ(window.geometry(), c.frame) << "left where it was";
        }
    }
    qApp->removeEventFilter(&keeper);
}
