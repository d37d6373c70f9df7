/*
 * Checks the parts of the project browser that work out what to draw: item titles, picture
 * identity, facts read from a template, and the places of picture, caption and preview button.
 * Titles and places are plain calculations, so tables and worked rectangles cover them. The item
 * tests wrap a collection item and look at what is kept on that item, as several wrappers can
 * share one.
 */
#include <gtest/gtest.h>

#include "BrowseTestSupport.h"
#include "collections/brw_BrowseItem.h"
#include "collections/cp_BrowseItem.h"
#include "collections/cp_BrowseItemCellDefaults.h"
#include "support/TestSupport.h"

namespace {

TEST(BrowseItemTitles, DropNumericSortingPrefixesOutsideDesignerMode)
{
    const struct
    {
        // Each title shortened here loses its first three characters: "01 Birthday" becomes
        // "Birthday", and "1999 Party" keeps its last digit as "9 Party". "123" is nothing but
        // digits and stays whole, and a name starting with a letter is left alone.
        const char* name;
        bool designer;
        const char* title;
    } cases[] = {
        {"01 Birthday", false, "Birthday"},
        {"01 Birthday", true, "01 Birthday"},
        {"123", false, "123"},
        {" 7 Card", false, "Card"},
        {"-5 Card", false, "Card"},
        {"Ab1 Card", false, "Ab1 Card"},
        {"1999 Party", false, "9 Party"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(cp_BrowseItem::titleForName(QString::fromUtf8(test.name), test.designer), test.title)
            << test.name << " " << test.designer;
}

TEST(BrowseItemIdentity, IsKeptOnTheTemplateItem)
{
    const auto item = col_Item::create();
    item->setName(QStringLiteral("Card"));
    const cp_BrowseItem first(item, false);
    const cp_BrowseItem second(item, false);
    EXPECT_FALSE(first.imageUID().isEmpty());
    // Two wrappers give the same identifier because it lives on the item, not in the wrapper.
    EXPECT_EQ(first.imageUID(), second.imageUID());
    EXPECT_FALSE(first.isMemberOfBlanks());
    // Set after both wrappers were made, so the wrapper has to read the property when asked and
    // not hold an early copy.
    item->setProperty(coltest::key(col_Property::kCEPIsMemberOfBlanks), true);
    EXPECT_TRUE(second.isMemberOfBlanks());
}

TEST(BrowseItemTemplateInfo, ReadsModelTypeAndPanelCountOnceAndRetriesFailures)
{
    const auto item = col_Item::create();
    item->setProperty(coltest::key(col_Property::kCEPNUrl),
                      QUrl::fromLocalFile(pwtest::fixturePath(QStringLiteral("document/sample.plwx"))));
    const cp_BrowseItem browse(item, false);
    const QString type = browse.modelType();
    EXPECT_FALSE(type.isEmpty());
    EXPECT_TRUE(browse.isModelType(type));
    EXPECT_GT(browse.panelCount(), 0);
    // Asking for the type also stores it on the item, so later readers don't need to open the
    // document.
    EXPECT_EQ(item->propertyForKey(coltest::key(col_Property::kCEPDocumentModelType)).toString(), type);

    const auto missing = col_Item::create();
    missing->setProperty(coltest::key(col_Property::kCEPNUrl),
                         QUrl::fromLocalFile(QStringLiteral("/no/such.plwx")));
    const cp_BrowseItem broken(missing, false);
    EXPECT_EQ(broken.modelType(), QString(""));
    EXPECT_EQ(broken.panelCount(), 0);
    // A failed read answers 0 but stores no count; a stored 0 would look like a real result and
    // stop a later try.
    EXPECT_FALSE(missing->hasProperty(coltest::key(col_Property::kCEPDocumentPanelCount)));
}

TEST(PictureWithCaption, LaysOutCaptionUnderAScaledPicture)
{
    const QRectF cell(10, 20, 100, 80);
    // A caption narrower than the cell is centred at its bottom; the picture fills the band above.
    brw_BrowseItem::Layout layout = brw_BrowseItem::layout(QSize(50, 25), QSizeF(40, 16), cell);
    // Centred across: 10 + (100 - 40) / 2 = 40. At the bottom: 20 + 80 - 16 = 84.
    EXPECT_EQ(layout.text, QRectF(40, 84, 40, 16));
    // The caption leaves 64, of which 60 is the band, so 4 stays free between them. The scale is
    // the smaller of 100 / 50 = 2 and 60 / 25 = 2.4, which gives 100 by 50, and half of the 10
    // left over moves it down by 5.
    EXPECT_EQ(layout.picture, QRectF(10, 20 + 5, 100, 50)); // band 60, scaled up by 2
    // A wider caption takes the whole width; a band of negative height draws no picture.
    layout = brw_BrowseItem::layout(QSize(50, 25), QSizeF(400, 90), cell);
    // The caption of 400 by 90 is cut to the cell's 100 by 80, which leaves no height for a
    // picture.
    EXPECT_EQ(layout.text, QRectF(10, 20, 100, 80));
    EXPECT_TRUE(layout.picture.isEmpty());
}

TEST(PreviewButton, SitsInTheConfiguredCorner)
{
    const QRect container(0, 0, 100, 60);
    const QSize button(20, 10);
    const struct
    {
        // In this table 0 is top left, 2 top right, 4 the centre, 6 bottom left and 8 bottom
        // right. The centre comes from (100 - 20) / 2 = 40 and (60 - 10) / 2 = 25. The unlisted
        // value 42 lands at the bottom right, like 8.
        unsigned location;
        QPoint topLeft;
    } cases[] = {{0, {0, 0}}, {4, {40, 25}}, {8, {80, 50}}, {2, {80, 0}}, {6, {0, 50}}, {42, {80, 50}}};
    for (const auto& test : cases)
        EXPECT_EQ(cp_BrowseItemCellDefaults::placeButton(button, container, test.location).topLeft(),
                  test.topLeft)
            << test.location;
}

} // namespace
