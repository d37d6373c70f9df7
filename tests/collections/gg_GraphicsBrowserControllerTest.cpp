/*
 * Runs the clip art browser window against the bundle's graphics and a Pictures folder prepared by
 * the fixture. Tests steer it as a user would: they pick a segment, then a folder in the outline,
 * then an item, since each choice fills the next view. They then check what is announced on a
 * double click, how paths and search text select items, and which window state is stored. The
 * settings live in a temporary file, so one controller can leave a state for a second one to read,
 * as across a restart.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeView>

#include "BrowseTestSupport.h"
#include "collections/col_Collection.h"
#include "collections/col_GraphicRegistry.h"
#include "collections/gg_GraphicsBrowserController.h"
#include "collections/gg_ItemListModel.h"
#include "collections/ik_BrowseView.h"
#include "document/mw_GraphicBrowser.h"
#include "platform/SpecialFolders.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

using browsetest::doubleClick;
using browsetest::waitFor;

namespace {

// The browser over the bundle's clip art and a Pictures folder holding one picture.
class GraphicsBrowser : public ::testing::Test
{
protected:
    // The picture is written before the browser is built, so it is there whenever the browser
    // reads the folder. Saving an image does not create folders, hence the mkpath first.
    void SetUp() override
    {
        picture = QDir(pf::SpecialFolders::pictures(true)).filePath(QStringLiteral("Holiday/Beach.png"));
        QDir().mkpath(QFileInfo(picture).path());
        ASSERT_TRUE(browsetest::cardPicture(QColor(80, 170, 220)).save(picture, "PNG"));
        browser = std::make_unique<gg_GraphicsBrowserController>(&defaults);
    }

    // Selects the clip-art item of that name in the chosen segment's folder of that name.
    void select(int segment, const QString& folder, const QString& name)
    {
        // The order is fixed: the segment decides what the outline lists, and the chosen folder
        // decides what the item model holds.
        browser->collectionsSegment().setCurrentIndex(segment);
        QTreeView& outline = browser->outlineView();
        // Searches the top level from its first row and stops at the first exact match; folders
        // nested deeper are not found.
        const QModelIndexList found = outline.model()->match(outline.model()->index(0, 0), Qt::DisplayRole,
                                                             folder, 1, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << folder.toStdString();
        outline.selectionModel()->setCurrentIndex(found.first(), QItemSelectionModel::ClearAndSelect);
        const auto& items = browser->itemsModel().arrangedItems();
        for (int row = 0; row < items.size(); ++row)
            if (items.at(row)->name() == name) {
                // The row in the arranged items is also the index in the view, so a sorted or
                // filtered list still selects the right item.
                browser->browseView().selectIndex(row);
                return;
            }
        // A failure here ends this helper and not the test that called it.
        FAIL() << name.toStdString();
    }

    QTemporaryDir folder;
    // The browser is declared after the defaults it points to and is therefore destroyed before
    // them.
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.ini"))};
    QString picture;
    std::unique_ptr<gg_GraphicsBrowserController> browser;
};

TEST_F(GraphicsBrowser, ShowsClipArtThenPictures)
{
    browser->showWindow();
    QTabBar& segments = browser->collectionsSegment();
    ASSERT_EQ(segments.count(), 2);
    EXPECT_EQ(segments.tabText(0), "Clip Art");
    EXPECT_EQ(segments.tabText(1), "Pictures");
    QStringList folders;
    for (int row = 0; row < browser->outlineView().model()->rowCount(); ++row)
        folders << browser->outlineView().model()->index(row, 0).data().toString();
    EXPECT_TRUE(folders.contains("Nature"));
    EXPECT_FALSE(folders.contains("_My Images")); // designers only
}

TEST_F(GraphicsBrowser, DoubleClickAnnouncesTheGraphicAndItsSource)
{
    browser->showWindow();
    QList<QVariantMap> announced;
    QStringList heard;
    // Two listeners watch the same action: the controller sends a map of details, while the face
    // used by documents sends just the path. The second list is compared at the end, so it
    // collects both openings.
    QObject::connect(browser.get(), &gg_GraphicsBrowserController::graphicDoubleClicked,
                     [&](const QVariantMap& info) { announced.append(info); });
    QObject::connect(&browser->documentFace(), &mw_GraphicBrowser::itemDoubleClicked,
                     [&](const QString& path) { heard.append(path); });
    const QString itemKey = QString::fromLatin1(gg_GraphicsBrowserController::kGraphicBrowserItemPathKey);
    const QString relativeKey =
        QString::fromLatin1(gg_GraphicsBrowserController::kGraphicBrowserItemRelativePathKey);
    const QString sourceKey = QString::fromLatin1(gg_GraphicsBrowserController::kGraphicBrowserItemSourceKey);

    select(0, QStringLiteral("Nature"), QStringLiteral("Sun"));
    ik_BrowseView& view = browser->browseView();
    // Goes through the real mouse path, aiming at the middle of the selected item's frame.
    doubleClick(view.viewport(), view.itemFrameAtIndex(view.selectedIndex()).center());
    ASSERT_EQ(announced.count(), 1);
    // Taking the entry out empties the list, so a count of 1 after the next opening again means
    // exactly one announcement.
    QVariantMap info = announced.takeFirst();
    EXPECT_EQ(info.value(itemKey).toString(),
              col_GraphicRegistry::graphicsPathForContentFolder("Nature/Sun.png"));
    // For clip art the relative path starts at the content folder, with a leading slash, and the
    // source is 2. A picture below gives its full path under both keys, with source 0.
    EXPECT_EQ(info.value(relativeKey).toString(), "/Nature/Sun.png");
    EXPECT_EQ(info.value(sourceKey).value<short>(), 2);

    select(1, QStringLiteral("Holiday"), QStringLiteral("Beach"));
    // Opening without the mouse must announce in the same way as a double click.
    browser->openItem();
    ASSERT_EQ(announced.count(), 1);
    info = announced.takeFirst();
    EXPECT_EQ(info.value(itemKey).toString(), picture);
    EXPECT_EQ(info.value(relativeKey).toString(), picture);
    EXPECT_EQ(info.value(sourceKey).value<short>(), 0);
    // The document windows hear the path.
    EXPECT_EQ(heard,
              (QStringList{col_GraphicRegistry::graphicsPathForContentFolder("Nature/Sun.png"), picture}));
}

TEST_F(GraphicsBrowser, SelectsAGraphicByItsPathAndFiltersByName)
{
    browser->showWindow();
    const QString sun = col_GraphicRegistry::graphicsPathForContentFolder("Nature/Sun.png");
    // No segment or folder is chosen beforehand: the path alone has to lead the browser to the
    // item, and the index path then has three steps.
    browser->selectItemWithItemPath(sun);
    EXPECT_EQ(browser->getSelectedItemUrl(), QUrl::fromLocalFile(sun));
    const ns_IndexPathExt::IndexPath path = browser->selectionIndexPath();
    ASSERT_EQ(path.size(), 3);
    EXPECT_EQ(path.first(), 0);

    // Upper case text finds "Flower", so the filter ignores case and accepts part of a name.
    browser->searchField().setText(QStringLiteral("FLOW"));
    ASSERT_EQ(browser->itemsModel().rowCount(), 1);
    EXPECT_EQ(browser->itemsModel().itemAt(0)->name(), "Flower");
    // Choosing a folder clears the search.
    QTreeView& outline = browser->outlineView();
    // Makes a folder choice while the filter is active; both the field and the model's filter have
    // to be emptied, or the folder would appear to lack items.
    outline.selectionModel()->setCurrentIndex(outline.model()->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(browser->searchField().text().isEmpty());
    EXPECT_TRUE(browser->itemsModel().filterText().isEmpty());
}

TEST_F(GraphicsBrowser, VisibilityAtLaunchFollowsTheLastShowOrClose)
{
    const QString visible = QString::fromLatin1(gg_GraphicsBrowserController::kPreferenceVisible);
    // A key never written reads as false, so a first launch leaves the window hidden.
    EXPECT_FALSE(defaults.boolValue(visible));
    browser->showOrHideWindowIfNeed();
    EXPECT_FALSE(browser->isWindowVisible());

    browser->showOrHideWindow();
    EXPECT_TRUE(browser->isWindowVisible());
    EXPECT_TRUE(defaults.boolValue(visible));
    browser->showOrHideWindow(); // hiding through the menu writes nothing
    EXPECT_TRUE(defaults.boolValue(visible));

    // A second controller over the same defaults stands for the next launch. It shows its window
    // although the first one was hidden last, because that hiding left the stored value true.
    gg_GraphicsBrowserController relaunched(&defaults);
    relaunched.showOrHideWindowIfNeed();
    EXPECT_TRUE(relaunched.isWindowVisible());
    // Closing, unlike hiding, stores false, and it also lets go of the root collection.
    relaunched.close();
    EXPECT_FALSE(defaults.boolValue(visible));
    EXPECT_FALSE(relaunched.rootCollection());
}

// One step is a tenth: 0.9 goes to exactly 1.0, and 0.5 goes to 0.4.
TEST_F(GraphicsBrowser, ZoomInStopsAtOneAndZoomOutHasNoFloor)
{
    browser->setZoom(0.9);
    browser->zoomIn();
    EXPECT_DOUBLE_EQ(browser->zoom(), 1.0);
    browser->setZoom(0.5);
    browser->zoomOut();
    EXPECT_DOUBLE_EQ(browser->zoom(), 0.4);
}

// Each EPS thumbnail runs the PostScript interpreter once, and a shipped folder holds about twenty.
constexpr int kThumbnailWaitMs = 60000;

TEST_F(GraphicsBrowser, WritesAScreenshot)
{
    browser->resize(640, 460);
    browser->showWindow();
    select(0, QStringLiteral("Celebrations"), QStringLiteral("Balloons"));
    // Thumbnails arrive after the folder is chosen, so a grab taken straight away could miss them.
    // The events handled next let the view repaint with them.
    ASSERT_TRUE(browser->browseView().browseModel()->waitForImages(kThumbnailWaitMs));
    QApplication::processEvents();
    const QImage shot = browser->grab().toImage();
    EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("collections/clip-art-browser.png"))));
}

} // namespace
