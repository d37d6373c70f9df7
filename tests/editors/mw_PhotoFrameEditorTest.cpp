/*
 * Drives the photo frame editor through a shown window: a test selects the frame, sends the edit
 * command, works the floating controls or drags in the viewport, then ends the session by clearing
 * the selection. Moves, scaling and rotation act on the photo inside its frame, and the history
 * receives them as one step when the session ends, or none if the photo is back where it began.
 * Other tests cover replacing the picture through a substituted picker and the place where the
 * controls stand. Ended editors and controls vanish only after deferred deletes are flushed, and
 * steps are countable only after the undo group is closed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "collections/col_Collection.h"
#include "collections/col_GraphicRegistry.h"
#include "document/DocumentTestSupport.h"
#include "document/mw_Panel.h"
#include "document/mw_Placement.h"
#include "document/mw_SitePhotoFrame.h"
#include "editors/mw_PanelToViewport.h"
#include "editors/mw_PhotoFrameEditor.h"
#include "editors/mw_PhotoFrameEditorWindowCtrl.h"
#include "platform/UndoManager.h"
#include "support/TestSupport.h"
#include "workspace/WorkspaceTestSupport.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_ZoomScrollView.h"

namespace {

using Ctrl = mw_PhotoFrameEditorWindowCtrl;

// Writes a small test picture and returns its path; QImage picks the format from the name's
// suffix. The diagonal gradient and the off-colour circle make shifts and turns visible in the
// saved screenshots.
QString writePhoto(const QTemporaryDir& folder, const QString& name, QColor from, QColor to)
{
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 320, 240);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(160, 120), 50, 50);
    // The painter has to finish before the image is saved, as it must not be active on it any
    // longer.
    painter.end();
    const QString path = folder.filePath(name);
    image.save(path);
    return path;
}

// Deferred deletes are not handled by a plain processEvents() call from a test body, so they are
// sent explicitly first.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Fixture with one photo frame on a single panel, an empty undo history and a shown window, plus
// helpers to open and end a session and to send mouse events.
class PhotoFrameEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mw_InPlaceEditor::setAnimationsEnabledByDefault(false);
        document = wstest::emptyDocument(1);
        panel = document->panels()[0];
        Placement record = mw_Placement::defaultRecord();
        // 1200 x 900 has the same 4:3 shape as the 320 x 240 test photo.
        record.length = 1200;
        record.breadth = 900;
        mw_SiteParameters parameters = doctest::siteParameters(mw_Site::kPhotoFrame, record);
        parameters.extra.insert(QLatin1StringView(mw_SiteKeys::kSitePropertyPFPhotoPathKey),
                                writePhoto(folder, QStringLiteral("beach.png"), Qt::darkCyan, Qt::yellow));
        frame = mw_SitePhotoFrame::photoframeWithParameters(parameters);
        ASSERT_TRUE(frame);
        // The frame goes in at index 0, which edit() relies on when it selects by index.
        ASSERT_TRUE(panel->insertSite(frame, 0));
        wstest::forgetUndo(*document);
        window = wstest::showWindow(*document);
    }

    void TearDown() override
    {
        window.reset();
        flushDeletes();
        mw_InPlaceEditor::setAnimationsEnabledByDefault(true);
    }

    // Selects the frame and sends the window's edit command; the editor that opened.
    mw_PhotoFrameEditor* edit()
    {
        // Selecting by index keeps working when a test adds further sites, as long as they are
        // placed behind the frame.
        window->selection().setSiteSelection(pf::IndexSet(0u), mw_SiteSelection::kReplace);
        EXPECT_TRUE(window->tryToPerform(QStringLiteral("editSelectedSite:")));
        // Editors that have finished may still be children of the window until they are deleted,
        // so only the one in a session is returned, or null.
        for (mw_PhotoFrameEditor* editor : window->findChildren<mw_PhotoFrameEditor*>()) {
            if (editor->isInEditSession())
                return editor;
        }
        return nullptr;
    }

    // The order matters: clearing the selection finishes the session, the flush deletes the editor
    // and its controls, and closing the group makes the recorded change count as a step.
    void endEditing()
    {
        window->selection().deselectAll();
        flushDeletes();
        document->undoManager()->closeEventGroup();
    }

    // A point of the site's (legacy) coordinates in the page viewport.
    QPoint viewportPoint(QPointF legacy) const
    {
        return panelToViewport(*window).map(panel->transformPointToPanelFromLegacyPanel(legacy)).toPoint();
    }

    // The left button is named as the cause in every event, moves included; what separates a drag
    // from a release is the set of buttons still held, so a release passes NoButton.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* viewport = window->scrollView()->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }

    // The page's view in window coordinates: where the controls keep to.
    [[nodiscard]] QRectF pageArea() const
    {
        QWidget* viewport = window->scrollView()->viewport();
        return QRectF(QRect(viewport->mapTo(window.get(), QPoint(0, 0)), viewport->size()));
    }

    // Declared first and therefore destroyed last: the folder with the photo files outlasts the
    // document and the frame that refer to them.
    QTemporaryDir folder;
    std::unique_ptr<mw_Document> document;
    std::shared_ptr<mw_Panel> panel;
    std::shared_ptr<mw_SitePhotoFrame> frame;
    std::unique_ptr<mw_WindowController> window;
};

// Clicks four controls of different kinds, then checks that a single undo takes them all back and
// a redo restores them.
TEST_F(PhotoFrameEditorTest, SessionIsOneUndoStepRestoringThePlacement)
{
    const PhotoPlacement before = frame->photoPlacement();
    mw_PhotoFrameEditor* editor = edit();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(frame->isEditing());
    ASSERT_TRUE(editor->controlPanel());
    EXPECT_TRUE(editor->controlPanel()->isVisible());

    Ctrl& controls = *editor->controlPanel();
    controls.button(QStringLiteral("moveRight"))->click();
    controls.button(QStringLiteral("moveUp"))->click();
    controls.button(QStringLiteral("scaleLarger"))->click();
    controls.button(QStringLiteral("rotateCCW"))->click();
    EXPECT_EQ(document->undoManager()->undoCount(), 0) << "nothing reaches the history during the session";

    QPointer<mw_PhotoFrameEditor> watched(editor);
    endEditing();
    EXPECT_FALSE(watched) << "the editor finishes when the selection changes";
    EXPECT_FALSE(frame->isEditing());
    const PhotoPlacement edited = frame->photoPlacement();
    // One step moves by 32 units and y points downwards, so right and up give (32, -32); scaling
    // and turning leave the offset alone.
    EXPECT_EQ(edited.delta.x, 32);
    EXPECT_EQ(edited.delta.y, -32);

    pf::UndoManager* undo = document->undoManager();
    ASSERT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Edit Photo"));
    undo->undo();
    EXPECT_EQ(frame->photoPlacement(), before);
    undo->redo();
    EXPECT_EQ(frame->photoPlacement(), edited);
}

// One step left and one right add up to an offset of zero. The session is judged by its result,
// not by whether a control was used.
TEST_F(PhotoFrameEditorTest, SessionWithoutANetChangeLeavesNoStep)
{
    mw_PhotoFrameEditor* editor = edit();
    ASSERT_TRUE(editor);
    editor->controlPanel()->onMoveLeft();
    editor->controlPanel()->onMoveRight();
    endEditing();
    EXPECT_EQ(document->undoManager()->undoCount(), 0);
}

TEST_F(PhotoFrameEditorTest, EachButtonStepsItsValue)
{
    struct Case
    {
        const char* button;
        QPointF delta;
        float scale;
        double rotate;
    };
    // Scale changes by 0.05 a step. The angles are radians: 0.1745 is 10 degrees and 0.01745 is 1
    // degree, with clockwise negative.
    const Case cases[] = {
        {"moveUp", {0, -32}, 1.0f, 0},
        {"moveDown", {0, 32}, 1.0f, 0},
        {"moveLeft", {-32, 0}, 1.0f, 0},
        {"moveRight", {32, 0}, 1.0f, 0},
        {"scaleLarger", {0, 0}, 1.05f, 0},
        {"scaleSmaller", {0, 0}, 0.95f, 0},
        {"rotateCW", {0, 0}, 1.0f, -0.17453292519943295},
        {"rotateCCW", {0, 0}, 1.0f, 0.17453292519943295},
        {"fineRotateCW", {0, 0}, 1.0f, -0.017453292519943295},
        {"fineRotateCCW", {0, 0}, 1.0f, 0.017453292519943295},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each round opens a session of its own, because the previous editor was deleted by
        // endEditing().
        mw_PhotoFrameEditor* editor = edit();
        ASSERT_TRUE(editor);
        QToolButton* button = editor->controlPanel()->button(QString::fromLatin1(c.button));
        ASSERT_TRUE(button);
        button->click();
        EXPECT_EQ(editor->photoDelta(), c.delta);
        EXPECT_FLOAT_EQ(editor->photoScale(), c.scale);
        EXPECT_FLOAT_EQ(editor->photoRotate(), float(c.rotate));
        endEditing();
        ASSERT_EQ(document->undoManager()->undoCount(), 1);
        document->undoManager()->undo();
        // Undoing leaves a step that could be redone, so the history is emptied to start the next
        // case from zero.
        wstest::forgetUndo(*document);
        EXPECT_EQ(frame->photoPlacement(), PhotoPlacement{});
    }
}

TEST_F(PhotoFrameEditorTest, RepeatedStepsAccumulateWithoutBounds)
{
    mw_PhotoFrameEditor* editor = edit();
    ASSERT_TRUE(editor);
    Ctrl& controls = *editor->controlPanel();
    for (int i = 0; i < 3; ++i)
        controls.onMoveLeft();
    EXPECT_EQ(editor->photoDelta(), QPointF(-96, 0));
    // Steps are subtracted, not multiplied: 20 times 0.05 takes 1.0 down to 0, whereas a factor of
    // 0.95 would leave about 0.36. The tolerance covers the rounding that adds up in a float.
    for (int i = 0; i < 20; ++i)
        controls.onScaleSmaller();
    EXPECT_NEAR(editor->photoScale(), 0.0, 1e-5) << "no lower limit";
    // One more step passes through zero to about -0.05.
    controls.onScaleSmaller();
    EXPECT_LT(editor->photoScale(), 0.0f);

    editor->setPhotoRotate(-0.17453f);
    EXPECT_NEAR(editor->photoRotateInDegree(), -10.0, 0.01) << "the sign stays";
    // 7 radians are 401.07 degrees; the full turn is taken off, which leaves 41.07. The negative
    // angle above shows that values are not shifted into 0 to 360.
    editor->setPhotoRotate(7.0f);
    EXPECT_NEAR(editor->photoRotateInDegree(), 41.07, 0.01);
}

TEST_F(PhotoFrameEditorTest, DraggingMovesThePhotoAsFarAsThePointer)
{
    mw_PhotoFrameEditor* editor = edit();
    ASSERT_TRUE(editor);
    const QPointF start = frame->placement()->bounds().center();
    const QPoint from = viewportPoint(start);
    const QPoint to = from + QPoint(40, 25);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    EXPECT_TRUE(editor->isTracking());
    // Many small moves: the photo must not fall behind the pointer by rounding each one.
    for (int step = 1; step <= 40; ++step)
        mouse(QEvent::MouseMove, from + QPoint(step, step * 25 / 40), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_FALSE(editor->isTracking());
    EXPECT_TRUE(frame->isEditing()) << "the drag stays inside the session";

    const QTransform toPanel = panelToViewport(*window).inverted();
    // Subtracting two mapped points cancels the shift in the transform and leaves the pointer's
    // way in panel units, which is what the photo's offset is measured in.
    const QPointF moved = toPanel.map(QPointF(to)) - toPanel.map(QPointF(from));
    EXPECT_NEAR(editor->photoDelta().x(), moved.x(), 1.0);
    EXPECT_NEAR(editor->photoDelta().y(), moved.y(), 1.0);
    endEditing();
    ASSERT_EQ(document->undoManager()->undoCount(), 1);
    document->undoManager()->undo();
    EXPECT_EQ(frame->photoPlacement(), PhotoPlacement{});
}

TEST_F(PhotoFrameEditorTest, ReplacePhotoTakesThePickedPicture)
{
    const QString picked = writePhoto(folder, QStringLiteral("forest.png"), Qt::darkGreen, Qt::green);
    // Captured by reference, so one picker can serve both calls: while it is empty the picker
    // answers as if cancelled, and later it returns the chosen file.
    std::optional<QUrl> answer;
    std::shared_ptr<col_Collection> offered;
    // The substitute stands in for the real picker for as long as this object lives, so no dialog
    // opens.
    const pf::ServiceOverride<mw_PhotoFrameEditor::PhotoPicker> picker(
        [&](const std::shared_ptr<col_Collection>& collection, QWidget*) {
            offered = collection;
            return answer;
        });
    const QVariantMap before = frame->cacheResourceInfo();
    mw_PhotoFrameEditor* editor = edit();
    ASSERT_TRUE(editor);

    editor->controlPanel()->onReplacePhoto();
    EXPECT_TRUE(offered);
    EXPECT_EQ(frame->cacheResourceInfo(), before) << "cancelled: nothing changes";
    EXPECT_TRUE(editor->controlPanel()->isVisible());

    answer = QUrl::fromLocalFile(picked);
    editor->controlPanel()->onReplacePhoto();
    EXPECT_FALSE(editor->controlPanel()->replacingPhoto());
    EXPECT_EQ(frame->photoOriginalPath(), picked);
    endEditing();
    pf::UndoManager* undo = document->undoManager();
    // Only the replacement is recorded; the session adds no extra "Edit Photo" step, as the photo
    // was not moved.
    ASSERT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Replace Graphics"));
    undo->undo();
    EXPECT_EQ(frame->cacheResourceInfo(), before);
}

TEST_F(PhotoFrameEditorTest, DesignerModeOffersOnlyTheClipArt)
{
    const pf::ServiceOverride<mw_PhotoFrameEditor::DesignerModeQuery> designer([] { return true; });
    const auto offered = mw_PhotoFrameEditor::graphicCollectionGraphics();
    ASSERT_TRUE(offered);
    const auto clipArt = col_GraphicRegistry::sharedRegistry().graphicsCollection();
    const auto subcollections = offered->subcollections();
    // The registry may have no clip art collection at all, in which case the offer is expected to
    // be empty and not to hold a null entry.
    ASSERT_EQ(subcollections.size(), clipArt ? 1 : 0);
    if (clipArt) {
        EXPECT_EQ(subcollections.front()->name(), clipArt->name());
    }
}

// Below when it fits, else above, else on the bottom edge; window coordinates (y downward) on a
// visible area 1440 x 878.
TEST(PhotoFrameEditorWindowCtrl, StandsWhereTheAreaHasRoom)
{
    const QRectF visible(0, 0, 1440, 878);
    struct Case
    {
        QRectF site;
        QPointF pivot;
        bool up;
        QRectF frame;
    };
    // The controls are 468 x 96 and centred on the pivot: 500 - 234 = 266. A site ending at 378
    // has room below, as 474 is within 878. One ending at 828 would need 924, so they go above,
    // from 632 to 728. The tall one reaches from 18 to 858 and has room on neither side, so they
    // stand at 878 - 96 = 782.
    const Case cases[] = {
        {{400, 278, 200, 100}, {500, 378}, false, {266, 378, 468, 96}},
        {{400, 728, 200, 100}, {500, 728}, true, {266, 632, 468, 96}},
        {{400, 18, 200, 840}, {500, 782}, false, {266, 782, 468, 96}},
    };
    for (const Case& c : cases) {
        const Ctrl::Pivot pivot = Ctrl::windowPivotForRect(c.site, visible);
        EXPECT_EQ(pivot.point, c.pivot) << c.site.y();
        EXPECT_EQ(pivot.up, c.up) << c.site.y();
        EXPECT_EQ(Ctrl::orderInFrameAtPoint(pivot.point, pivot.up), c.frame) << c.site.y();
    }
    // When leaving, the controls shrink to a 20 x 20 square centred on the pivot's x and touching
    // the pivot from below, or from above when they stand upwards: 728 - 20 = 708.
    EXPECT_EQ(Ctrl::orderOutFrameAtPoint({500, 378}, false), QRectF(490, 378, 20, 20));
    EXPECT_EQ(Ctrl::orderOutFrameAtPoint({500, 728}, true), QRectF(490, 708, 20, 20));
}

TEST_F(PhotoFrameEditorTest, ControlsFollowTheSiteAndGoAway)
{
    mw_PhotoFrameEditor* editor = edit();
    ASSERT_TRUE(editor);
    Ctrl* controls = editor->controlPanel();
    const QRectF site = editor->siteRectInWindow();
    // The expected place is worked out with the same static functions that the geometry test
    // checks against fixed numbers.
    const Ctrl::Pivot pivot = Ctrl::windowPivotForRect(site, pageArea());
    EXPECT_EQ(controls->geometry(), Ctrl::orderInFrameAtPoint(pivot.point, pivot.up).toRect());
    EXPECT_NEAR(controls->geometry().center().x(), site.center().x(), 1);

    window->resize(1100, 800);
    QCoreApplication::processEvents();
    // The site's rectangle is asked for again, since the resize may have moved it within the
    // window.
    EXPECT_NEAR(controls->geometry().center().x(), editor->siteRectInWindow().center().x(), 1)
        << "the controls follow the window's resize";

    QPointer<Ctrl> watched(controls);
    endEditing();
    EXPECT_FALSE(watched) << "the controls leave with the editor";
}

// As in the program, animated: the controls stay inside the page's view (never over the toolbar, at
// any zoom), and a click on another site sends them away.
TEST_F(PhotoFrameEditorTest, ControlsKeepToThePageAndLeaveWhenAnotherSiteIsClicked)
{
    mw_InPlaceEditor::setAnimationsEnabledByDefault(true);
    // A second site away from the frame, to be clicked later. The frame remains at index 0, where
    // edit() looks for it.
    const auto other = wstest::addFill(*panel, {1700, 2400}, QSize(256, 256));
    for (const double zoom : {50.0, 100.0, 200.0}) {
        SCOPED_TRACE(zoom);
        window->setZoom(zoom);
        window->scrollView()->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        mw_PhotoFrameEditor* editor = edit();
        ASSERT_TRUE(editor);
        // Guarded, because the controls may be deleted while events run; the wait below tests for
        // null before asking about the animation.
        QPointer<Ctrl> controls(editor->controlPanel());
        ASSERT_TRUE(QTest::qWaitFor([&] { return controls && !controls->isAnimating(); }, 3000));
        EXPECT_TRUE(pageArea().contains(QRectF(controls->geometry())))
            << controls->geometry().y() << " in " << pageArea().y();
        EXPECT_TRUE(window->grab().save(
            pwtest::outputPath(QStringLiteral("screenshots/photo-frame-controls-%1.png").arg(zoom))));

        // The zoom changes while the session is still open, so that the other site comes into view
        // and can be clicked.
        window->setZoomToFit(true);
        QCoreApplication::processEvents();
        const QPointF centre = wstest::centre(*panel, *other);
        // The workspace converts rectangles, so the point travels as the corner of an empty one.
        const QRectF box = window->workspaceView().workspaceRectFromPanel(QRectF(centre, QSizeF(0, 0)));
        QTest::mouseClick(window->scrollView()->viewport(), Qt::LeftButton, {},
                          window->scrollView()->documentToViewport().map(box.topLeft()).toPoint());
        // Proves that the click hit the intended site; a miss would make the controls' leaving
        // meaningless.
        ASSERT_EQ(window->selection().selectedSites(), mw_SiteList{other});
        // Hidden and deleted both count as gone, as the controls first animate away and are
        // deleted afterwards.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !controls || !controls->isVisible(); }, 3000));
        // Clears out the finished editor before the next zoom level opens a new one.
        flushDeletes();
    }
}

// Checks the controls' place at full size and saves a picture of the window with the photo moved
// and turned one step.
TEST_F(PhotoFrameEditorTest, ScreenshotOfTheEditorWithItsControls)
{
    window->setZoom(100);
    window->workspaceView().settleZoom();
    QCoreApplication::processEvents();
    mw_PhotoFrameEditor* editor = edit();
    ASSERT_TRUE(editor);
    editor->controlPanel()->onMoveRight();
    editor->controlPanel()->onRotateCCW();
    QCoreApplication::processEvents();
    Ctrl* controls = editor->controlPanel();
    ASSERT_TRUE(controls->isVisible());
    const QRectF site = editor->siteRectInWindow();
    EXPECT_NEAR(controls->geometry().center().x(), site.center().x(), 1);
    // Allows one pixel, because the controls stand on whole pixels while the site's edge can lie
    // between two.
    EXPECT_GE(controls->geometry().top(), site.bottom() - 1) << "room below: the controls stand there";
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("editors/photo-frame-editor.png"))));
}

} // namespace
