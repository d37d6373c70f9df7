/*
 * Checks that a cursor registry builds a cursor once per image name, finds it again under that
 * same name as a key, and lets a key hold its first cursor until it is removed. Each test makes
 * its own registry, so no cursor carries over from one to the next. Pixmap cache keys tell a
 * shared image from a second one with equal pixels.
 */
#include <gtest/gtest.h>

#include <QPixmap>

#include "workspace/ui_CursorRegistry.h"

namespace {

TEST(CursorRegistryTest, NamedImagesMakeOneCursorEachWithTheHotSpotInTheMiddle)
{
    ui_CursorRegistry registry;
    const auto first = registry.cursorForNamedImage(ui_CursorRegistry::kRotateCursor);
    ASSERT_TRUE(first.has_value()) << "the bundle carries the cursor images";
    const auto second = registry.cursorForNamedImage(ui_CursorRegistry::kRotateCursor);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(first->pixmap().cacheKey(), second->pixmap().cacheKey()) << "made once";
    EXPECT_EQ(first->hotSpot(), QPoint(first->pixmap().width() / 2, first->pixmap().height() / 2));
    EXPECT_EQ(registry.cursorForKey(ui_CursorRegistry::kRotateCursor)->pixmap().cacheKey(),
              first->pixmap().cacheKey());

    // An unknown name, a path with a parent step and an empty key each give an empty optional; the
    // OrArrow variant turns the same miss into a usable cursor.
    EXPECT_FALSE(registry.cursorForNamedImage(QStringLiteral("NoSuchCursor.png")).has_value());
    EXPECT_FALSE(registry.cursorForNamedImage(QStringLiteral("../Info.plist")).has_value());
    EXPECT_FALSE(registry.cursorForKey(QString()).has_value());
    EXPECT_EQ(registry.cursorForNamedImageOrArrow(QStringLiteral("NoSuchCursor.png")).shape(),
              Qt::ArrowCursor);
}

TEST(CursorRegistryTest, TheFirstCursorOfAKeyStays)
{
    ui_CursorRegistry registry;
    QPixmap red(8, 8);
    red.fill(Qt::red);
    QPixmap blue(8, 8);
    blue.fill(Qt::blue);
    EXPECT_TRUE(registry.addCursorWithImage(red, QStringLiteral("mark")));
    EXPECT_FALSE(registry.addCursorWithImage(blue, QStringLiteral("mark")));
    EXPECT_EQ(registry.cursorForKey(QStringLiteral("mark"))->pixmap().cacheKey(), red.cacheKey());
    EXPECT_FALSE(registry.addCursorWithImage(QPixmap(), QStringLiteral("empty")));
    EXPECT_FALSE(registry.addCursor(QCursor(Qt::CrossCursor), QString()));

    // Removal frees the key, so the add that was refused above now succeeds, this time with the
    // caller's own hot spot.
    registry.removeCursorForKey(QStringLiteral("mark"));
    EXPECT_FALSE(registry.cursorForKey(QStringLiteral("mark")).has_value());
    EXPECT_TRUE(registry.addCursorWithImage(blue, QPoint(1, 2), QStringLiteral("mark")));
    EXPECT_EQ(registry.cursorForKey(QStringLiteral("mark"))->hotSpot(), QPoint(1, 2));
    registry.removeAllCursors();
    EXPECT_FALSE(registry.cursorForKey(QStringLiteral("mark")).has_value());
}

} // namespace
