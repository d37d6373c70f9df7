/*
 * Drives the project chooser as a user would: picking categories, searching, zooming, previewing
 * and opening templates. The fixture paints small pictures into category folders and feeds them to
 * the controller through a root provider, with animation and open delay switched off so that tests
 * need not wait for them. Tests change the chooser through its setters or through mouse events and
 * then read back items, selection and visibility. Thumbnails and documents load in the background,
 * so tests that need them wait first. The last two tests run on the shipped templates and have no
 * provider.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStringListModel>
#include <QTest>
#include <QTreeView>

#include "BrowseTestSupport.h"
#include "collections/col_Collection.h"
#include "collections/cp_BrowseItem.h"
#include "collections/cp_BrowseItemCell.h"
#include "collections/cp_BrowseItemModel.h"
#include "collections/cp_BrowseView.h"
#include "collections/cp_ChooseProjectsController.h"
#include "collections/ik_BrowseView.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentController.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"
#include "platform/UserDefaults.h"
#include "support/ModalAnswer.h"
#include "support/PaintCounter.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"
#include "widgets/WidgetDocumentInteraction.h"

using namespace browsetest;
using coltest::key;

namespace {

// One picture to paint: the folder in its path becomes the category, the file name the title.
struct Template
{
    const char* path;
    QColor colour;
};

// "Party Hat" is the one title without "card", so a search for that word finds five of the six.
// The leading numbers must not show up in titles.
const Template kTemplates[] = {
    {"Birthday/01 Balloon Card.png", QColor(230, 90, 90)},
    {"Birthday/02 Cake Card.png", QColor(240, 170, 60)},
    {"Birthday/03 Party Hat.png", QColor(140, 100, 220)},
    {"Holiday/Snow Card.png", QColor(90, 150, 230)},
    {"Holiday/Sun Card.png", QColor(250, 200, 60)},
    {"Wedding/Rings Card.png", QColor(200, 170, 120)},
};

class ChooseProjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const Template& entry : kTemplates) {
            const QString path = folder.filePath(QString::fromLatin1(entry.path));
            QDir().mkpath(QFileInfo(path).path());
            ASSERT_TRUE(cardPicture(entry.colour).save(path, "PNG"));
        }
        chooser.setShouldAnimateShowHide(false);
        chooser.setOpenDelay(0);
        // Has to be set before the root is chosen by kind, because that call asks the provider for
        // the tree.
        chooser.setRootProvider([this](mw_ProjectChooser::Collection) { return makeRoot(); });
        chooser.setRootCollection(mw_ProjectChooser::Collection::Predesigned);
    }

    // Reads the folder afresh and returns a new tree at each call, but with the same name. The
    // chooser recognises a root by that name when it restores a selection.
    std::shared_ptr<col_Collection> makeRoot()
    {
        auto root = std::make_shared<PictureSource>()->collectionForPath(folder.path());
        root->setName(QStringLiteral("Ready-made"));
        return root;
    }

    QStringList titles() const
    {
        QStringList shown;
        for (const auto& item : chooser.items())
            shown << item->imageTitle();
        return shown;
    }

    // No selection gives an empty string, which a test can compare like a name.
    QString selectedCategory() const
    {
        const auto selected = chooser.selectedCollection();
        return selected ? selected->name() : QString();
    }

    // The order of these members matters: the defaults file lies in the folder, and the chooser
    // holds pointers to the documents and the defaults. Destruction runs in reverse, so the
    // chooser goes first and the folder last.
    QTemporaryDir folder;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.ini"))};
    mw_DocumentController documents;
    cp_ChooseProjectsController chooser{&documents, &defaults};
};

TEST_F(ChooseProjects, ShowsTheSelectedCategoryWithoutSortingPrefixes)
{
    chooser.showWindow();
    // The inner list is a path of rows from the root, so this picks the first category; an empty
    // argument clears the selection.
    chooser.setIndexPathToSelectedCollection({{0}});
    EXPECT_EQ(selectedCategory(), "Birthday");
    EXPECT_EQ(titles(), (QStringList{"Balloon Card", "Cake Card", "Party Hat"}));
    EXPECT_FALSE(chooser.isImageBrowserViewHidden());
    chooser.setIndexPathToSelectedCollection({});
    EXPECT_TRUE(chooser.items().isEmpty());
    EXPECT_TRUE(chooser.isImageBrowserViewHidden());
}

TEST_F(ChooseProjects, SearchAddsResultsNodeAndClearingRemovesIt)
{
    chooser.showWindow();
    chooser.setIndexPathToSelectedCollection({{1}});
    // Typing into the field starts the search at once, without a turn of the event loop. The calls
    // further down set the text on the controller instead.
    chooser.searchField().setText(QStringLiteral("card"));
    ASSERT_EQ(chooser.rootCollection()->subcollections().first()->name(), "Search results");
    EXPECT_TRUE(chooser.rootCollection()->subcollections().first()->isBold());
    EXPECT_EQ(selectedCategory(), "Search results");
    // Matches of every category, in outline order.
    EXPECT_EQ(titles(), (QStringList{"Balloon Card", "Cake Card", "Snow Card", "Sun Card", "Rings Card"}));

    // The results node stays selected but has no items, which hides the browser view.
    chooser.setSearchText(QStringLiteral("zebra"));
    EXPECT_TRUE(chooser.isImageBrowserViewHidden());

    chooser.setSearchText(QString());
    EXPECT_EQ(chooser.rootCollection()->subcollections().size(), 3);
    // The search began on Holiday, yet clearing it leads to Birthday and not back to the earlier
    // category.
    EXPECT_EQ(selectedCategory(), "Birthday");
}

// Hiding ends a search; without one, the items and the pictures they loaded stay for the next show.
TEST_F(ChooseProjects, HidingEndsASearchAndKeepsTheItemsShown)
{
    chooser.showWindow();
    chooser.setIndexPathToSelectedCollection({{0}});
    const auto shown = chooser.items();
    ASSERT_EQ(shown.size(), 3);
    chooser.hideChooseProject();
    // Equality with the list taken before hiding means that the items were kept, not built again.
    EXPECT_EQ(chooser.items(), shown);

    chooser.showWindow();
    chooser.setSearchText(QStringLiteral("sun"));
    ASSERT_EQ(selectedCategory(), "Search results");
    chooser.hideChooseProject();
    EXPECT_TRUE(chooser.searchText().isEmpty());
    EXPECT_EQ(chooser.rootCollection()->subcollections().size(), 3);
    // Leaves open which category is selected afterwards; it just must not be the node that was
    // removed.
    EXPECT_NE(selectedCategory(), "Search results");
}

TEST_F(ChooseProjects, ChoosingACategoryEndsTheSearch)
{
    chooser.showWindow();
    chooser.setSearchText(QStringLiteral("sun"));
    ASSERT_EQ(selectedCategory(), "Search results");
    QTreeView& outline = chooser.outlineView();
    // During a search the results node takes row 0 and moves the categories down by one, so
    // Wedding is at row 3 here instead of row 2. Choosing it removes the node, and the selection
    // must stay on Wedding although its row changes.
    outline.selectionModel()->setCurrentIndex(outline.model()->index(3, 0),
                                              QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(chooser.searchText().isEmpty());
    EXPECT_TRUE(chooser.searchField().text().isEmpty());
    EXPECT_EQ(chooser.rootCollection()->subcollections().size(), 3);
    EXPECT_EQ(selectedCategory(), "Wedding");
    EXPECT_EQ(titles(), QStringList{"Rings Card"});
}

TEST_F(ChooseProjects, SelectingTheCurrentCategoryShowsItsTemplates)
{
    chooser.showWindow();
    chooser.setIndexPathToSelectedCollection({});
    // The outline highlights a row it makes current (as on focus): its templates show at once.
    QItemSelectionModel& selection = *chooser.outlineView().selectionModel();
    const QModelIndex wedding = chooser.outlineView().model()->index(2, 0);
    // NoUpdate moves the current index and leaves the selection alone, so the chooser itself has
    // to turn the current row into a selected one.
    selection.setCurrentIndex(wedding, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(selectedCategory(), "Wedding");
    EXPECT_EQ(titles(), QStringList{"Rings Card"});
    // Clearing the selection leaves the current index where it is. The items must go all the same.
    selection.clearSelection();
    EXPECT_TRUE(chooser.items().isEmpty());
}

TEST_F(ChooseProjects, ZoomStaysWithinItsRange)
{
    // A zoom step is 0.1, and magnify adds its amount: 0.9 + 0.3 is cut to 1.0, and 0.2 - 0.5 to
    // 0.0. A NaN compares false with both limits, so a plain range check would let it through; it
    // has to end up as 1.0.
    const struct
    {
        double start;
        void (*change)(cp_ChooseProjectsController&);
        double expected;
    } cases[] = {
        {0.9, [](cp_ChooseProjectsController& c) { c.zoomIn(); }, 1.0},
        {0.5, [](cp_ChooseProjectsController& c) { c.zoomOut(); }, 0.4},
        {0.9, [](cp_ChooseProjectsController& c) { c.magnify(0.3); }, 1.0},
        {0.2, [](cp_ChooseProjectsController& c) { c.magnify(-0.5); }, 0.0},
        {0.5, [](cp_ChooseProjectsController& c) { c.setZoom(std::nan("")); }, 1.0},
    };
    for (const auto& test : cases) {
        chooser.setZoom(test.start);
        test.change(chooser);
        EXPECT_NEAR(chooser.zoom(), test.expected, 1e-9) << test.start;
    }
}

TEST_F(ChooseProjects, KeepsTheSelectionPerRootWhileRunningAndTheZoomAcrossLaunches)
{
    chooser.showWindow();
    chooser.setIndexPathToSelectedCollection({{2}});
    chooser.setZoom(0.8);
    chooser.hideChooseProject();
    EXPECT_FALSE(chooser.isVisible());

    // A new tree with the same root name comes back on the same category.
    chooser.setRootCollection(makeRoot());
    chooser.showWindow();
    EXPECT_EQ(selectedCategory(), "Wedding");
    chooser.hideChooseProject();

    // Showing and hiding a root of another name, with nothing chosen in it, drops what was
    // remembered: back on the first name, no category is selected.
    auto other = makeRoot();
    other->setName(QStringLiteral("Blanks"));
    chooser.setRootCollection(other);
    chooser.showWindow();
    chooser.hideChooseProject();
    chooser.setRootCollection(makeRoot());
    chooser.showWindow();
    EXPECT_EQ(selectedCategory(), QString());

    // A second controller on the same defaults plays the part of the next launch. It opens
    // nothing, so it needs no document controller.
    cp_ChooseProjectsController relaunched(nullptr, &defaults);
    EXPECT_NEAR(relaunched.zoom(), 0.8, 1e-6);
}

TEST_F(ChooseProjects, CloseButtonOnlyHides)
{
    chooser.showWindow();
    ASSERT_TRUE(chooser.isVisible());
    // close() returns false because the close event is refused; the window is hidden instead and
    // can be shown again.
    EXPECT_FALSE(chooser.close());
    EXPECT_FALSE(chooser.isVisible());
    chooser.showWindow();
    EXPECT_TRUE(chooser.isVisible());
}

TEST_F(ChooseProjects, RightClickOffersThePreviewExceptOnBlanks)
{
    chooser.showWindow();
    chooser.setIndexPathToSelectedCollection({{0}});
    // The caller owns the menu. A null pointer means that there is nothing to offer for the row,
    // as for the blank below.
    const std::unique_ptr<QMenu> menu = chooser.contextMenuForRow(0);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QString::fromUtf8("Show Preview…"));

    chooser.itemAtIndex(1)->setProperty(key(col_Property::kCEPIsMemberOfBlanks), true);
    EXPECT_FALSE(chooser.contextMenuForRow(1));
}

TEST_F(ChooseProjects, PreviewButtonSelectsItsThumbnailAloneAndAsksForThePreview)
{
    std::shared_ptr<cp_BrowseItem> previewed;
    // Takes the place of the real preview and just records which item was asked for.
    chooser.setPreviewPresenter(
        [&](const std::shared_ptr<cp_BrowseItem>& item, cp_BrowseView&) { previewed = item; });
    chooser.showWindow();
    chooser.setIndexPathToSelectedCollection({{0}});
    cp_BrowseView& view = chooser.browseView();
    // Cell frames are read after the pictures are in and pending events have run, so the clicks
    // land on the final layout.
    ASSERT_TRUE(view.browseModel()->waitForImages(3000));
    QApplication::processEvents();

    const QRect cell = view.itemFrameAtIndex(1);
    const QModelIndex index = view.model()->index(1, 0);
    sendMouse(view.viewport(), QEvent::MouseMove, cell.center());
    view.setTrackedRow(1); // offscreen windows get no enter events
    // The button's place depends on the cell and on its item. An empty frame means no button, so
    // the test stops here before it would click at a meaningless point.
    const QRect button = view.cell()->previewButtonFrame(cell, index);
    ASSERT_FALSE(button.isEmpty());
    click(view.viewport(), button.center());
    EXPECT_EQ(view.selectedIndex(), 1);
    ASSERT_TRUE(previewed);
    EXPECT_EQ(previewed->imageTitle(), "Cake Card");

    // A blank template's cell has no button.
    chooser.itemAtIndex(2)->setProperty(key(col_Property::kCEPIsMemberOfBlanks), true);
    EXPECT_TRUE(
        view.cell()->previewButtonFrame(view.itemFrameAtIndex(2), view.model()->index(2, 0)).isEmpty());
}

TEST_F(ChooseProjects, DoubleClickOpensTheTemplateThroughTheDocumentController)
{
    const QString sample = folder.filePath(QStringLiteral("Sample/Sample Project.plwx"));
    QDir().mkpath(QFileInfo(sample).path());
    ASSERT_TRUE(QFile::copy(pwtest::fixturePath(QStringLiteral("document/sample.plwx")), sample));
    // The tree made in SetUp does not know the new folder, so it is read again. Sample sorts
    // between Holiday and Wedding, which makes it row 2.
    chooser.setRootCollection(makeRoot());
    // Links the two both ways: the chooser already opens templates through this controller, and
    // the controller now knows the window, which is hidden once the project is open.
    documents.setProjectChooser(&chooser);
    chooser.showWindow();
    chooser.setIndexPathToSelectedCollection({{2}});
    ASSERT_EQ(titles(), QStringList{"Sample Project"});

    cp_BrowseView& view = chooser.browseView();
    doubleClick(view.viewport(), view.itemFrameAtIndex(0).center());
    EXPECT_EQ(chooser.selectedItemUrl(), QUrl::fromLocalFile(sample));
    // The open finishes after the double click has returned, so the document has to be waited for.
    ASSERT_TRUE(waitFor([&] { return !documents.documents().empty(); }));
    auto* document = qobject_cast<mw_Document*>(documents.documents().front().get());
    ASSERT_TRUE(document && document->mwModel());
    EXPECT_TRUE(document->fileUrl().isEmpty()); // a new untitled project
    EXPECT_FALSE(chooser.isVisible());
}

TEST(BrowseViewScrolling, ScrollsToAnItemOutOfViewAndLeavesOneInViewUndrawn)
{
    QStringListModel model;
    QStringList names;
    // Sixty items cannot all fit into a 300 by 200 view, so the last one starts out of sight.
    for (int i = 0; i < 60; ++i)
        names << QStringLiteral("Card %1").arg(i);
    model.setStringList(names);
    ik_BrowseView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    // The first drawing must be over before the counter is installed, or those paints would be
    // counted against the scroll call.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    pwtest::PaintCounter count;
    view.viewport()->installEventFilter(&count);

    // Opening an item in view (the double click on it) neither scrolls nor draws it again.
    view.scrollIndexToVisible(0);
    // A repaint arrives through the event loop, so the test gives it time to show up before
    // counting none.
    QTest::qWait(50);
    EXPECT_EQ(count.paints, 0);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);

    view.scrollIndexToVisible(59);
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(model.index(59, 0))));
}

// Selects one cell and tracks another, so the picture shows both states. The image is written for
// people to look at; the test itself checks no more than that it was drawn and saved.
TEST_F(ChooseProjects, WritesAScreenshot)
{
    chooser.resize(820, 520);
    chooser.showWindow();
    chooser.setIndexPathToSelectedCollection({{0}});
    cp_BrowseView& view = chooser.browseView();
    ASSERT_TRUE(view.browseModel()->waitForImages(3000));
    view.selectIndex(1);
    view.setTrackedRow(2);
    QApplication::processEvents();
    const QImage shot = chooser.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("collections/chooser.png"))));
}

} // namespace

namespace {

TEST(ChooseProjectsShipped, ShowsTheShippedTemplates)
{
    QTemporaryDir folder;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.ini"))};
    cp_ChooseProjectsController chooser(nullptr, &defaults);
    chooser.setShouldAnimateShowHide(false);
    chooser.resize(900, 600);
    chooser.setRootCollection(mw_ProjectChooser::Collection::Predesigned);
    ASSERT_TRUE(chooser.rootCollection());
    chooser.showWindow();
    chooser.setIndexPathToSelectedCollection({{0}});
    ASSERT_FALSE(chooser.items().isEmpty());
    // The shipped templates get a longer limit than the painted pictures of the fixture.
    ASSERT_TRUE(chooser.browseView().browseModel()->waitForImages(20000));
    QApplication::processEvents();
    EXPECT_FALSE(chooser.browseView().browseModel()->imageAt(0).isNull());
    EXPECT_TRUE(
        chooser.grab().toImage().save(pwtest::outputPath(QStringLiteral("collections/chooser-shipped.png"))));
}

} // namespace

namespace {

// One session on real windows, as the ThreadSanitizer build runs it: thumbnails load while the category
// changes under them, a selected template is read ahead and opened by a double click, and a big
// project's open is cancelled in its progress window and then opened whole; every read is on a worker.
TEST(ChooseProjectsSession, BrowsesOpensAndCancelsWithReadsOnWorkers)
{
    QTemporaryDir folder;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.ini"))};
    // Declared before the override that points to it, so the override ends first.
    pf::WidgetDocumentInteraction interaction;
    const pf::ServiceOverride<pf::DocumentInteraction::Installation> installed{&interaction};
    mw_DocumentController documents;
    cp_ChooseProjectsController chooser(&documents, &defaults);
    documents.setProjectChooser(&chooser);
    chooser.setShouldAnimateShowHide(false);
    chooser.setOpenDelay(0);
    chooser.resize(900, 600);
    chooser.setRootCollection(mw_ProjectChooser::Collection::Predesigned);
    ASSERT_TRUE(chooser.rootCollection());
    chooser.showWindow();
    // Each category replaces the loads under way for the one before.
    for (int category : {2, 1, 3, 0}) {
        chooser.setIndexPathToSelectedCollection({{category}});
        // Five turns of at most 20 ms each give loads time to start, and the next category is
        // chosen without waiting for them to finish.
        for (int turn = 0; turn < 5; ++turn)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_FALSE(chooser.items().isEmpty());
    ASSERT_TRUE(chooser.browseView().browseModel()->waitForImages(60000));

    cp_BrowseView& view = chooser.browseView();
    // The single click selects the template, which starts the reading ahead; the double click then
    // opens it while that read may still be running.
    click(view.viewport(), view.itemFrameAtIndex(0).center());
    doubleClick(view.viewport(), view.itemFrameAtIndex(0).center());
    ASSERT_TRUE(waitFor([&] { return !documents.documents().empty(); }, 60000));

    // Enough pages that the read outlasts the progress window's delay on a fast machine too.
    const QUrl big = QUrl::fromLocalFile(folder.filePath(QStringLiteral("Big Sign.plwx")));
    ASSERT_TRUE(ds_FileRegistry::Instance().FormatModel(big, *pwtest::makeSampleProject(8, 5000), 0));
    {
        // Must exist before the open call, which does not return until the progress window is done
        // with. The button found is the window's cancel button. The block ends the automatic
        // answer, so the second open runs through.
        const pwtest::ModalAnswer<QProgressDialog> cancel(
            [](QProgressDialog& progress) { progress.findChild<QPushButton*>()->click(); });
        EXPECT_EQ(documents.openDocumentWithContentsOfUrl(big), nullptr);
    }
    // Still just the template opened above: the cancelled project has left no document behind.
    EXPECT_EQ(documents.documents().size(), 1u);
    // The same file opens whole after the cancelled attempt, which brings the count to two.
    EXPECT_TRUE(documents.openDocumentWithContentsOfUrl(big));
    EXPECT_EQ(documents.documents().size(), 2u);
}

} // namespace
