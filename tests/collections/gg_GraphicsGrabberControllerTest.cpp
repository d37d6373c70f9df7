/*
 * Exercises the modal graphic picker that the insert commands open over one content folder. Most
 * tests build a picker around a wrapped collection and inspect it directly; those about the answer
 * run it through a helper that acts from inside its event loop and then reads the chosen URL. The
 * fixture's defaults outlive each picker, so a selection made in one can be found again by the
 * next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "BrowseTestSupport.h"
#include "collections/col_Collection.h"
#include "collections/col_GraphicRegistry.h"
#include "collections/gg_GraphicsGrabberController.h"
#include "collections/gg_ItemListModel.h"
#include "collections/ik_BrowseView.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

namespace {

// A root named like a content collection around it, as the insert commands make them.
std::shared_ptr<col_Collection> Wrapped(const std::shared_ptr<col_Collection>& content)
{
    // A null collection gives a null root, so callers can wrap without checking first.
    return gg_GraphicsGrabberController::rootAroundCollection(content);
}

class GraphicsGrabber : public ::testing::Test
{
protected:
    // Runs the picker, doing `act` on it once its window runs.
    QUrl prompt(const std::shared_ptr<col_Collection>& root,
                const std::function<void(gg_GraphicsGrabberController&)>& act,
                std::optional<ns_IndexPathExt::IndexPath> initial = {})
    {
        // Each call makes a new picker over the same defaults; what carries over from one call to
        // the next is therefore stored outside the picker.
        gg_GraphicsGrabberController picker(root, std::move(initial), &defaults);
        // A zero timer fires once the event loop runs, which happens inside showGraphicsGrabber.
        // The action has to finish or cancel the picker, or that call would not return. With the
        // picker as context, the timer is dropped if the picker goes first.
        QTimer::singleShot(0, &picker, [&] { act(picker); });
        picker.showGraphicsGrabber();
        // Read while the picker still exists, as it is destroyed on return.
        return picker.getSelectedItemUrl();
    }

    QTemporaryDir folder;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.ini"))};
    col_GraphicRegistry& registry = col_GraphicRegistry::sharedRegistry();
};

TEST_F(GraphicsGrabber, ChoosesLayoutByTheShapeOfTheRoot)
{
    // Basic shapes lie directly in one folder, so the picker can do without an outline; the whole
    // graphics collection has folders of its own and cannot.
    EXPECT_TRUE(
        gg_GraphicsGrabberController::isSingleLeafCollection(Wrapped(registry.basicShapesCollection())));
    EXPECT_FALSE(
        gg_GraphicsGrabberController::isSingleLeafCollection(Wrapped(registry.graphicsCollection())));
}

TEST_F(GraphicsGrabber, ContentFoldersShowTheirGraphics)
{
    // Every content folder of the insert commands holds its graphics without subfolders.
    for (const auto& content : {registry.basicShapesCollection(), registry.bordersCollection(),
                                registry.backgroundsCollection(), registry.framesCollection()}) {
        ASSERT_TRUE(content);
        gg_GraphicsGrabberController picker(Wrapped(content), {}, &defaults);
        EXPECT_TRUE(picker.isSingleLeafLayout()) << content->name().toStdString();
        EXPECT_FALSE(picker.itemsModel().arrangedItems().isEmpty()) << content->name().toStdString();
    }
    EXPECT_FALSE(Wrapped(nullptr));
}

TEST_F(GraphicsGrabber, AnswersTheChosenGraphicOrNothing)
{
    const auto shapes = Wrapped(registry.basicShapesCollection());
    EXPECT_TRUE(prompt(shapes, [](gg_GraphicsGrabberController& p) { p.onCancel(); }).isEmpty());
    // Index -1 clears the selection, so even a confirmed picker answers with an empty URL, just as
    // a cancelled one does.
    EXPECT_TRUE(prompt(shapes, [](gg_GraphicsGrabberController& p) {
                    p.browseView().selectIndex(-1);
                    p.onFinish();
                }).isEmpty());
    QString chosen;
    const QUrl url = prompt(shapes, [&](gg_GraphicsGrabberController& p) {
        p.browseView().selectIndex(1);
        // The name is copied out while the picker is open, because it no longer exists when the
        // URL is compared.
        chosen = p.itemAtIndex(1)->name();
        p.onFinish();
    });
    EXPECT_EQ(url.fileName(), chosen + ".eps");
    // The next picker over the same root starts on that graphic; a caller's selection wins.
    prompt(shapes, [&](gg_GraphicsGrabberController& p) {
        // Index 1 was confirmed in the previous call and is restored here, although this picker is
        // a new object.
        EXPECT_EQ(p.browseView().selectedIndex(), 1);
        p.onCancel();
    });
    prompt(
        shapes,
        [&](gg_GraphicsGrabberController& p) {
            // The last step of the path {0, 0, 2} is the graphic's row, so 2 is expected in place
            // of the remembered 1.
            EXPECT_EQ(p.browseView().selectedIndex(), 2);
            p.onCancel();
        },
        ns_IndexPathExt::IndexPath{0, 0, 2});
}

// The picker keeps its size but opens over the window that asked for it, wherever that window stands.
TEST_F(GraphicsGrabber, OpensOverTheWindowThatAskedForIt)
{
    QWidget window;
    window.setGeometry(60, 80, 700, 500);
    window.show();
    // Two positions are tried, since a picker opening at some fixed place could match one of them
    // by chance.
    for (const QPoint at : {QPoint(10, 20), QPoint(70, 60)}) {
        window.move(at);
        gg_GraphicsGrabberController picker(Wrapped(registry.basicShapesCollection()), {}, &defaults,
                                            &window);
        QPoint shownAt;
        QTimer::singleShot(0, &picker, [&] {
            // Measured inside the event loop, when the picker has been placed on screen; reject
            // then ends the modal call.
            shownAt = picker.frameGeometry().center();
            picker.reject();
        });
        picker.showGraphicsGrabber();
        // The distance adds both directions, so centres 2 pixels apart each way, 4 in total, still
        // pass.
        EXPECT_LE((shownAt - window.frameGeometry().center()).manhattanLength(), 4)
            << shownAt.x() << ", " << shownAt.y();
    }
}

// The anchor depends on the content inside the wrapper, so each root must lead to its own help
// page.
TEST_F(GraphicsGrabber, HelpAnchorFollowsTheRoot)
{
    const struct
    {
        std::shared_ptr<col_Collection> root;
        QString anchor;
    } cases[] = {{Wrapped(registry.framesCollection()), "2145"},
                 {Wrapped(registry.basicShapesCollection()), "2140"},
                 {Wrapped(registry.bordersCollection()), "2903"}};
    for (const auto& test : cases) {
        gg_GraphicsGrabberController picker(test.root, {}, &defaults);
        EXPECT_EQ(picker.helpAnchor(), test.anchor) << test.root->name().toStdString();
    }
}

// Each EPS thumbnail runs the PostScript interpreter once, and a shipped folder holds about twenty.
constexpr int kThumbnailWaitMs = 60000;

TEST_F(GraphicsGrabber, WritesAScreenshot)
{
    gg_GraphicsGrabberController picker(Wrapped(registry.basicShapesCollection()), {}, &defaults);
    picker.show();
    // The picker is shown without its modal loop, so the test itself waits for the thumbnails,
    // then selects and handles events to have the highlight painted before the grab.
    ASSERT_TRUE(picker.browseView().browseModel()->waitForImages(kThumbnailWaitMs));
    picker.browseView().selectIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(
        picker.grab().toImage().save(pwtest::outputPath(QStringLiteral("collections/graphic-picker.png"))));
}

} // namespace
