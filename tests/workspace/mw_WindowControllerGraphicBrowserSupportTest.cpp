/*
 * Checks what a double click in the clip-art browser does to the page of the window that is
 * listening. A fake browser takes the place of the shared one, and a test emits its signal by
 * hand, so control runs from the signal through the window's support object to the panel. The
 * selection decides the outcome: a lone graphic is replaced, a lone text or an empty selection
 * gets a new graphic on top, and two sites refuse it. The fake's visible flag shows whether the
 * browser was closed afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "document/mw_GraphicBrowser.h"
#include "document/mw_SiteGraphic.h"
#include "workspace/ClipboardTestSupport.h"
#include "workspace/mw_WindowControllerGraphicBrowserSupport.h"

namespace {

class FakeGraphicBrowser : public mw_GraphicBrowser
{
public:
    // Installs the fake as the shared browser for as long as it lives, so code that asks for the
    // shared browser reaches this object.
    FakeGraphicBrowser() : mShared(this) {}
    void showWindow() override { visible = true; }
    void hideWindow() override { visible = false; }
    void selectItemWithItemPath(const QString&) override {}
    bool visible = true;

private:
    const pf::ServiceOverride<mw_GraphicBrowser::Shared> mShared;
};

// A page with a graphic and a text; the clip-art browser is open over the window.
class GraphicBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mw_Panel& page = *document->panels()[0];
        graphic = doctest::newSite(mw_Site::kGraphic);
        page.insertSite(graphic, 0);
        mw_SiteParameters text{mw_Site::kBodyText, 0, mw_Placement::create(), {}};
        text.extra.insert(QLatin1StringView(mw_SiteKeys::kSitePropertyTextKey), QStringLiteral("Hi"));
        words = mw_Site::siteWithParameters(text);
        page.insertSite(words, 1);
        wstest::forgetUndo(*document);
        window = wstest::openWindow(*document);
        // Started by hand, since the test does not rely on the window system to activate the
        // window.
        support()->startListenToGraphicsBrowser();
    }
    mw_WindowControllerGraphicBrowserSupport* support() const
    {
        // The support object is found among the window's children, so it is gone once the window
        // is destroyed.
        return window->findChild<mw_WindowControllerGraphicBrowserSupport*>();
    }
    const mw_SiteList& sites() const { return document->panels()[0]->sites(); }
    QString lastStep()
    {
        document->undoManager()->closeEventGroup();
        return document->undoManager()->undoActionName();
    }
    void doubleClick() { emit browser.itemDoubleClicked(item); }

    // Declared before the window: the fake is in place when the window opens and is still there
    // when the window is destroyed.
    FakeGraphicBrowser browser;
    // A full path, as the browser sends it. The site is expected to store only the part below the
    // graphics folder.
    const QString item = QDir(doctest::graphicsFolder()).filePath(QStringLiteral("art/wide.png"));
    std::unique_ptr<mw_Document> document = wstest::emptyDocument(1);
    std::unique_ptr<mw_WindowController> window;
    std::shared_ptr<mw_Site> graphic, words;
};

TEST_F(GraphicBrowserTest, OneSelectedGraphicIsReplacedInPlace)
{
    window->selection().sites().setSelectedObjects({graphic});
    const Placement before = graphic->placement()->placement();
    doubleClick();
    ASSERT_EQ(sites().size(), 2u);
    const auto* replaced = qobject_cast<mw_SiteGraphic*>(sites()[0].get());
    ASSERT_TRUE(replaced);
    EXPECT_NE(sites()[0], graphic);
    EXPECT_EQ(replaced->relativePath(), QStringLiteral("art/wide.png")) << "clip art stays linked";
    EXPECT_EQ(replaced->placement()->placement(), before) << "placement and z-order kept";
    EXPECT_EQ(lastStep(), QStringLiteral("Replace Graphics"));
    EXPECT_FALSE(browser.visible);
}

TEST_F(GraphicBrowserTest, OtherwiseTheItemGoesInOnTop)
{
    // The rounds build on each other: the page goes from two sites to three, then to four, so the
    // count is taken anew in each. The flag is set again because the round before hid the browser.
    for (const mw_SiteList& selected : {mw_SiteList{words}, mw_SiteList{}}) {
        browser.visible = true;
        window->selection().sites().setSelectedObjects(selected);
        const std::size_t count = sites().size();
        doubleClick();
        ASSERT_EQ(sites().size(), count + 1);
        EXPECT_EQ(sites().back()->siteType(), mw_Site::kGraphic);
        // At a size and place that keep it on the page, about the page's centre.
        const QSizeF page = document->panels()[0]->placement().size();
        const QRectF bounds = sites().back()->placement()->bounds();
        // Placements are measured from the page's centre, so the page's rectangle starts at minus
        // half its size and a pivot of (0, 0) is the middle.
        EXPECT_TRUE(QRectF(QPointF(-page.width() / 2, -page.height() / 2), page).contains(bounds));
        EXPECT_LE(bounds.width(), page.width() / 2);
        EXPECT_LE(bounds.height(), page.height() / 2);
        EXPECT_EQ(sites().back()->placement()->pivot(), QPointF(0, 0));
        EXPECT_EQ(window->selection().selectedSites(), mw_SiteList({sites().back()}));
        EXPECT_EQ(lastStep(), QStringLiteral("Insert Graphic"));
        EXPECT_FALSE(browser.visible);
    }
    // The graphic at the bottom was not selected in either round, so it must still be the same
    // object.
    EXPECT_EQ(sites()[0], graphic);
}

TEST_F(GraphicBrowserTest, TwoSelectedSitesTakeNothingAndTheBrowserStays)
{
    window->selection().sites().setSelectedObjects({graphic, words});
    doubleClick();
    EXPECT_EQ(sites(), mw_SiteList({graphic, words}));
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_TRUE(browser.visible);
}

// Only the document window last made active takes the double click.
TEST_F(GraphicBrowserTest, TheLastActiveDocumentWindowReceives)
{
    auto other = wstest::emptyDocument(1);
    auto otherWindow = wstest::openWindow(*other);
    // Sent straight to the window and handled before sendEvent returns, so the test does not
    // depend on real window focus.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(otherWindow.get(), &activate);
    EXPECT_FALSE(support()->isListening());
    doubleClick();
    // The other page started empty and takes the item, while the first page stays at its two
    // sites.
    EXPECT_EQ(other->panels()[0]->sites().size(), 1u);
    EXPECT_EQ(sites().size(), 2u);

    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(otherWindow.get(), &deactivate);
    // The first double click left its new graphic selected. Without this the next one would
    // replace it and the count would stay at 1.
    otherWindow->selection().deselectAll();
    doubleClick();
    EXPECT_EQ(other->panels()[0]->sites().size(), 2u) << "it keeps listening while the browser is in front";

    // Closing the listener does not hand the role back to the first window, so its page stays as
    // it was.
    otherWindow.reset();
    doubleClick();
    EXPECT_EQ(sites().size(), 2u) << "a closed window passes nothing on";
}

} // namespace
