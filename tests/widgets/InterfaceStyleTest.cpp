#include <gtest/gtest.h>

#include <memory>

#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionToolBar>
#include <QToolBar>

#include "widgets/InterfaceStyle.h"

namespace {

QImage drawnToolBar(const QStyle& style, const QStyleOptionToolBar& option, const QWidget* bar)
{
    QImage image(option.rect.size() + QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_ToolBar, &option, &painter, bar);
    return image;
}

// A tool bar's background copied from the cache is the base style's own, for every size and look the
// bar takes, the first time and after.
TEST(InterfaceStyle, ToolBarBackgroundsAreTheBaseStylesOwn)
{
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(base);
    const pf::InterfaceStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QMainWindow window;
    QToolBar* bar = window.addToolBar(QStringLiteral("Tools"));

    QStyleOptionToolBar option;
    option.initFrom(bar);
    option.state |= QStyle::State_Horizontal;
    option.toolBarArea = Qt::TopToolBarArea;
    option.positionOfLine = QStyleOptionToolBar::OnlyOne;
    option.positionWithinLine = QStyleOptionToolBar::OnlyOne;
    QPalette inactive = option.palette;
    inactive.setCurrentColorGroup(QPalette::Inactive);
    inactive.setColor(QPalette::Inactive, QPalette::Window, QColor(200, 180, 160));

    struct Look
    {
        const char* name;
        QRect rect;
        QStyleOptionToolBar::ToolBarPosition line;
        bool inactive;
    };
    const Look looks[] = {
        {"wide", QRect(4, 2, 420, 44), QStyleOptionToolBar::OnlyOne, false},
        {"narrower", QRect(4, 2, 300, 44), QStyleOptionToolBar::OnlyOne, false},
        {"first of two lines", QRect(4, 2, 300, 44), QStyleOptionToolBar::Beginning, false},
        {"inactive window", QRect(4, 2, 300, 44), QStyleOptionToolBar::OnlyOne, true},
    };
    for (int round = 0; round < 2; ++round)
        for (const Look& look : looks) {
            SCOPED_TRACE(look.name);
            option.rect = look.rect;
            option.positionOfLine = look.line;
            option.palette = look.inactive ? inactive : bar->palette();
            EXPECT_EQ(drawnToolBar(style, option, bar), drawnToolBar(*base, option, bar)) << "round " << round;
        }
}

} // namespace
