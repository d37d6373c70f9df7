/*
 * Exercises in-place editing of a triangle on a page, from the double-click that opens the editor
 * to the focus loss or commitEditing() that ends it. While a session lasts, the page hides the
 * shape, a view draws a copy of it and a floating panel offers outline thickness and colours. The
 * fixture builds the document, shape and window and clears the undo history; tests then open the
 * editor with edit() and work the panel's controls. They compare three things: the site, the
 * view's copy and the number of undo steps. Ended editors are deleted later, so flushDeletes() has
 * to run before a test checks that their widgets are gone.
 */
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <cmath>
#include <limits>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "document/mw_SiteBasicShape.h"
#include "document/mw_SiteKeys.h"
#include "engine/catalogues/colorRegistryNSColorExt.h"
#include "model/SSite.h"
#include "editors/mw_BasicShapeEditPanelController.h"
#include "editors/mw_BasicShapeEditor.h"
#include "editors/mw_BasicShapeEditorView.h"
#include "editors/mw_ColorSwatch.h"
#include "editors/mw_PanelToViewport.h"
#include "editors/ui_BundleImage.h"
#include "editors/ui_NinePartTexturedView.h"
#include "support/TestSupport.h"
#include "workspace/WorkspaceTestSupport.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_ZoomScrollView.h"

namespace {

using ColorTarget = mw_BasicShapeEditPanelController::ColorTarget;

// A triangle for basic shapes, its outline in the artwork form that shapes are drawn from.
void writeTriangle(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each line ends in a bare carriage return. The corners keep 8 units clear of the 144 by 132
    // bounding box: x runs from 8 to 136, y from 8 to 124.
    file.write("%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 144 132\r%%EndComments\r%%BeginSetup\r"
               "%%EndSetup\r0 g\r8 8 m\r136 8 l\r72 124 l\rf\r%%Trailer\r%%EOF\r");
}

// The triangle (by its path, absolute), centred on `pivot` (legacy coordinates).
std::shared_ptr<mw_SiteBasicShape> addShape(mw_Panel& panel, const QString& file, QPoint pivot = {},
                                            uint16_t angle = 0, QSize size = QSize(768, 640))
{
    Placement record = mw_Placement::defaultRecord();
    // The size narrows to unsigned and the pivot to signed 16 bits, so arguments outside those
    // ranges would change value without any error. The angle counts 65536 to a full turn: 16384 is
    // 90 degrees.
    record.length = uint16_t(size.width());
    record.breadth = uint16_t(size.height());
    record.pivot = {int16_t(pivot.x()), int16_t(pivot.y())};
    record.baselineAngle = angle;
    constexpr uint16_t kBasicShapeCategory = 24;
    const QVariantMap extra{
        {QString::fromLatin1(mw_SiteKeys::kSitePropertyGraphicNameKey), QStringLiteral("Triangle.eps")},
        {QString::fromLatin1(mw_SiteKeys::kSitePropertyGraphicPathKey), file},
        {QString::fromLatin1(mw_SiteKeys::kSiteCreationMiscGraphicCategoryKey), kBasicShapeCategory}};
    auto site = std::dynamic_pointer_cast<mw_SiteBasicShape>(
        mw_Site::siteWithParameters({mw_Site::kBasicShape, 4, mw_Placement::create(record), extra}));
    // The current count as index puts the site after the existing ones, so indexes already in use
    // stay valid.
    panel.insertSite(site, uint32_t(panel.sites().size()));
    return site;
}

// Delivers the focus loss straight to the view, so the test doesn't depend on the desktop really
// moving the focus. The session ends within the call, but its widgets remain until flushDeletes().
void clickElsewhere(QWidget& view)
{
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&view, &out);
}

// processEvents() alone does not deliver DeferredDelete events, so objects given to deleteLater()
// would still turn up as children. They are deleted first; the second call then handles whatever
// that posted.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// 2.5 is equally far from 2 and 3 and takes index 1, while 2.6 is nearer 3 and takes index 2.
// Values beyond either end take the end item: 10 gives 2 and 0 gives 0. NaN has no nearest value,
// yet must still give a usable index, 0.
TEST(BasicShapeEditPanel, ChoosesTheNearestThicknessTiesGoingToTheEarlier)
{
    const QList<double> values{1, 2, 3};
    const struct
    {
        double thickness;
        int expected;
    } cases[] = {
        {2.5, 1}, {2.6, 2}, {10, 2}, {0, 0}, {1, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mw_BasicShapeEditPanelController::selectOutlineThickness(values, c.thickness), c.expected)
            << c.thickness;
    // With nothing to choose from the result is -1, which QComboBox also uses for no current item.
    EXPECT_EQ(mw_BasicShapeEditPanelController::selectOutlineThickness({}, 2), -1);
}

// Up to and including 180 degrees the shape turns back to 0; beyond that it goes on to 360. From
// 270 that means 90 degrees forward instead of 270 back.
TEST(BasicShapeEditor, TurnsUprightTheShorterWay)
{
    const struct
    {
        double degrees;
        double upright;
    } cases[] = {{0, 0}, {90, 0}, {180, 0}, {180.5, 360}, {270, 360}};
    for (const auto& c : cases)
        EXPECT_EQ(mw_BasicShapeEditor::uprightRotationFor(c.degrees), c.upright) << c.degrees;
}

class BasicShapeEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This default is shared by all tests in the process, so TearDown() has to switch it on
        // again.
        mw_InPlaceEditor::setAnimationsEnabledByDefault(false);
        ASSERT_TRUE(clipArt.isValid());
        triangle = clipArt.filePath(QStringLiteral("Triangle.eps"));
        writeTriangle(triangle);
        document = wstest::emptyDocument(1);
        panel = document->panels()[0];
        shape = addShape(*panel, triangle, QPoint(-200, 300));
        ASSERT_TRUE(shape);
        // Drops whatever building the document recorded, so that undoSteps() counts only what the
        // test itself does.
        wstest::forgetUndo(*document);
        window = wstest::showWindow(*document);
    }

    void TearDown() override
    {
        // The window goes first, while the document it was opened on still exists, and the widgets
        // waiting for deletion follow. The picture override is dropped last, so that it stays in
        // force as long as there are widgets.
        window.reset();
        flushDeletes();
        mw_InPlaceEditor::setAnimationsEnabledByDefault(true);
        images.reset();
    }

    // Selects the site and double-clicks on the page; the editor that opened.
    mw_BasicShapeEditor* edit(const std::shared_ptr<mw_Site>& site)
    {
        const auto& sites = panel->sites();
        // The selection works with indexes into the panel, so the site's position is looked up on
        // each call. The site must belong to the panel: for any other the search would give the
        // index after the last.
        const auto found = std::find(sites.begin(), sites.end(), site);
        window->selection().setSiteSelection(pf::IndexSet(uint32_t(found - sites.begin())),
                                             mw_SiteSelection::kReplace);
        window->doubleClickedInPage();
        return openEditor();
    }

    // Goes by the session and not by the mere existence of an editor, because one that has ended
    // can remain a child of the window until its deferred deletion. Null means that no session is
    // running.
    [[nodiscard]] mw_BasicShapeEditor* openEditor() const
    {
        for (mw_BasicShapeEditor* editor : window->findChildren<mw_BasicShapeEditor*>()) {
            if (editor->isInEditSession())
                return editor;
        }
        return nullptr;
    }

    // Closes the open event group before counting, so that changes still being gathered are
    // included. Calling it in the middle of a test therefore also separates earlier changes from
    // later ones.
    [[nodiscard]] int undoSteps() const
    {
        document->undoManager()->closeEventGroup();
        return document->undoManager()->undoCount();
    }

    // Holds the artwork file that the shapes refer to by path. Members are destroyed in reverse
    // order, so the directory outlives the document and window declared below it.
    QTemporaryDir clipArt;
    QString triangle;
    std::unique_ptr<mw_Document> document;
    std::shared_ptr<mw_Panel> panel;
    std::shared_ptr<mw_SiteBasicShape> shape;
    std::unique_ptr<mw_WindowController> window;
    // Pictures of the test's own in place of the bundle's, for as long as it holds some.
    std::optional<pf::ServiceOverride<ui_BundleImage::Source>> images;
};

TEST_F(BasicShapeEditorTest, DoubleClickOpensTheEditorAndFocusLossEndsItWithoutUndo)
{
    mw_BasicShapeEditor* editor = edit(shape);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(document->registeredEditors().count(editor));
    // Opening the editor changes three things outside it: the document's list of editors, the
    // hidden flag and the placement's presentation. All three are checked again after the focus
    // loss, when they must be back as they were.
    EXPECT_TRUE(shape->hidden());
    EXPECT_EQ(shape->placement()->presentation(), mw_Placement::kDashed);
    mw_BasicShapeEditorView* view = editor->view();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->site(), shape);
    ASSERT_TRUE(view->previewShape());
    EXPECT_NE(view->previewShape(), shape.get()) << "the view draws a copy";

    mw_BasicShapeEditPanelController* panelController = editor->editPanelController();
    ASSERT_TRUE(panelController);
    ui_BorderlessWindow* panelWindow = panelController->window();
    ASSERT_TRUE(panelWindow && panelWindow->isVisible());
    // A focus loss ends the session, so the panel and its controls must not take the focus from
    // the view. Otherwise the first click on the pop-up would close the editor.
    EXPECT_FALSE(panelWindow->canBecomeKeyWindow());
    EXPECT_EQ(panelController->outlineThicknessPopup()->focusPolicy(), Qt::NoFocus);
    // A complete frame has nine pieces. With one of its images missing there are none at all, as
    // PanelWithoutThemeOrConfigurationStillWorks shows.
    EXPECT_EQ(panelController->contentView()->uiElements().size(), 9) << "the theme frames the panel";
    // Centred above the shape.
    const QRect shapeArea(view->mapTo(window.get(), QPoint(0, 0)), view->size());
    // The view's origin was mapped into the window, so both rectangles are compared in the same
    // coordinates. The 2 pixels below allow for rounding when the panel is centred.
    EXPECT_LE(panelWindow->geometry().bottom(), shapeArea.top());
    EXPECT_NEAR(panelWindow->geometry().center().x(), shapeArea.center().x(), 2);
    // The thicknesses of the configuration, the site's own selected.
    QComboBox* popup = panelController->outlineThicknessPopup();
    ASSERT_GT(popup->count(), 0);
    // A differing count shows that the items come from the configuration and not from the built-in
    // list.
    EXPECT_NE(popup->count(), int(mw_BasicShapeEditPanelController::kDefinitionOutlineThicknesses.size()));
    ASSERT_GE(popup->currentIndex(), 0);
    // The pop-up selects the nearest thickness on offer, which need not equal the site's own,
    // hence the wide tolerance.
    EXPECT_NEAR(popup->currentData().toDouble(), shape->outlineThickness(), 1.0);
    // Each thickness shows whole in the box ("0.5", not "0.").
    QStyleOptionComboBox box;
    // Takes over the pop-up's real size and state, so that the style can tell how much room is
    // left for text beside the arrow.
    box.initFrom(popup);
    const QRect field =
        popup->style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, popup);
    for (int i = 0; i < popup->count(); ++i)
        EXPECT_GE(field.width(), popup->fontMetrics().horizontalAdvance(popup->itemText(i)))
            << popup->itemText(i).toStdString();
    EXPECT_EQ(undoSteps(), 0);

    // Shape and panel follow the page when it is zoomed.
    window->setZoom(150);
    // Pending layout and move events have to run before the new geometry is read.
    QCoreApplication::processEvents();
    const QRect zoomed(view->mapTo(window.get(), QPoint(0, 0)), view->size());
    EXPECT_GT(zoomed.width(), shapeArea.width());
    EXPECT_LE(panelWindow->geometry().bottom(), zoomed.top());
    EXPECT_NEAR(panelWindow->geometry().center().x(), zoomed.center().x(), 2);

    clickElsewhere(*view);
    flushDeletes();
    EXPECT_FALSE(openEditor());
    EXPECT_TRUE(document->registeredEditors().empty());
    EXPECT_FALSE(shape->hidden());
    EXPECT_EQ(shape->placement()->presentation(), mw_Placement::kSolid);
    EXPECT_TRUE(window->findChildren<mw_BasicShapeEditorView*>().isEmpty());
    EXPECT_TRUE(window->findChildren<mw_BasicShapeEditPanelController*>().isEmpty());
    EXPECT_EQ(undoSteps(), 0) << "an edit without changes leaves no step";
}

// The angles are 0, a quarter turn and three quarters of a turn in units of 65536 to the circle.
// The stored angle becomes 0 for the session and has to come back exactly, without leaving an undo
// step.
TEST_F(BasicShapeEditorTest, TurnedShapeIsEditedUprightAndTurnedBack)
{
    const struct
    {
        uint16_t angle;
        double degrees;
    } cases[] = {{0, 0}, {16384, 90}, {49152, 270}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        auto turned = addShape(*panel, triangle, QPoint(500, -500), c.angle);
        wstest::forgetUndo(*document);
        const Placement before = turned->placement()->placement();
        mw_BasicShapeEditor* editor = edit(turned);
        ASSERT_TRUE(editor);
        EXPECT_FLOAT_EQ(editor->originalRotation(), c.angle);
        EXPECT_EQ(turned->placement()->placement().baselineAngle, 0) << "stored upright for the session";
        // The view may stand at 360 instead of 0, since a shape at 270 degrees turns forward to
        // become upright. The remainder treats both as upright.
        EXPECT_EQ(std::fmod(editor->view()->frameRotation(), 360.0), 0);
        // Kept because the view is read once more after the session has ended. That works only
        // before flushDeletes(), which deletes it.
        mw_BasicShapeEditorView* view = editor->view();
        document->commitEditing();
        // Adding 360 first brings a negative rotation into range: -90 becomes 270.
        EXPECT_NEAR(std::fmod(view->frameRotation() + 360, 360.0), c.degrees, 0.01) << "turned back";
        flushDeletes();
        EXPECT_FALSE(openEditor());
        // Compares the whole record, so a shift of pivot or size caused by turning there and back
        // would show up as well.
        EXPECT_EQ(turned->placement()->placement(), before);
        EXPECT_EQ(undoSteps(), 0);
    }
}

TEST_F(BasicShapeEditorTest, ThicknessFromThePopupIsOneUndoStep)
{
    mw_BasicShapeEditor* editor = edit(shape);
    ASSERT_TRUE(editor);
    mw_BasicShapeEditPanelController* controls = editor->editPanelController();
    QComboBox* popup = controls->outlineThicknessPopup();
    const float before = shape->outlineThickness();
    const int index = popup->findData(6.0);
    ASSERT_GE(index, 0);
    // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so the
    // signal is sent by hand to stand for a click on the item.
    emit popup->activated(index);
    EXPECT_NEAR(shape->outlineThickness(), 6.0, 0.3);
    EXPECT_NEAR(editor->view()->previewShape()->outlineThickness(), 6.0, 0.3) << "the copy follows the site";
    ASSERT_EQ(undoSteps(), 1);
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Outline Thickness"));

    document->undoManager()->undo();
    EXPECT_FLOAT_EQ(shape->outlineThickness(), before);
    EXPECT_NE(popup->currentIndex(), index) << "the pop-up follows the site";
    // Undoing a change made during the session must not end the session.
    EXPECT_TRUE(editor->isInEditSession());
}

TEST_F(BasicShapeEditorTest, ColourChoiceIsPreviewedOnTheCopyAndTakenAsOneStep)
{
    const struct
    {
        ColorTarget target;
        bool accept;
        const char* undoName;
    } cases[] = {
        {ColorTarget::Outline, true, "Outline Color"},
        {ColorTarget::Fill, true, "Fill Color"},
        {ColorTarget::Fill, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.undoName ? c.undoName : "cancelled");
        // The accepted cases leave an undone change behind, so each round starts with an empty
        // history.
        wstest::forgetUndo(*document);
        mw_BasicShapeEditor* editor = edit(shape);
        ASSERT_TRUE(editor);
        mw_BasicShapeEditPanelController* controls = editor->editPanelController();
        // Colours pass through the document's 16-bit channels: compared at 8 bits.
        const auto colourOf = [&](const mw_SiteBasicShape& site) {
            return (c.target == ColorTarget::Outline ? site.outlineColor() : site.fillColor()).rgb();
        };
        const QRgb before = colourOf(*shape);
        const QRgb chosen = QColor(20, 40, 220).rgb();
        controls->chooseColor(c.target);
        QColorDialog* dialog = controls->colorDialog();
        ASSERT_TRUE(dialog);
        // Only the last of the three colours equals `chosen`. The two before it stand for trying
        // out colours in the dialog, and must neither reach the site nor add undo steps.
        for (const QColor tried : {QColor(200, 30, 30), QColor(30, 200, 30), QColor(20, 40, 220)})
            dialog->setCurrentColor(tried);
        EXPECT_EQ(colourOf(*editor->view()->previewShape()), chosen) << "the copy shows the colour";
        EXPECT_EQ(colourOf(*shape), before) << "the site waits for the choice";
        EXPECT_EQ(undoSteps(), 0);

        if (c.accept)
            dialog->accept();
        else
            dialog->reject();
        EXPECT_FALSE(controls->colorDialog());
        if (c.accept) {
            EXPECT_EQ(colourOf(*shape), chosen);
            ASSERT_EQ(undoSteps(), 1) << "the whole choice is one step";
            EXPECT_EQ(document->undoManager()->undoActionName(), QLatin1String(c.undoName));
            document->undoManager()->undo();
        } else {
            EXPECT_EQ(undoSteps(), 0);
        }
        // Both ways lead back to the first colour: after accept() through the undo, after reject()
        // because the site was never changed.
        EXPECT_EQ(colourOf(*shape), before);
        EXPECT_EQ(colourOf(*editor->view()->previewShape()), before) << "the copy shows the site again";
        // Ends this round's session, so that edit() opens a new editor for the next case instead
        // of finding this one.
        clickElsewhere(*editor->view());
        flushDeletes();
    }
}

TEST_F(BasicShapeEditorTest, PanelStartsFromThePageAndAFillChangeKeepsTheOutline)
{
    window->setZoom(100);
    // Finishes the zoom before anything is measured, because the area and both pictures must share
    // one scale.
    window->workspaceView().settleZoom();
    // The shape's area on the page, in the window.
    const QTransform toViewport = panelToViewport(*window);
    const QRectF legacy = shape->placement()->bounds();
    // Only the top-left corner is converted from legacy to panel coordinates; the size carries
    // over. The rectangle then passes through the viewport's transform and moves by the viewport's
    // place in the window. toAlignedRect() rounds outwards, so no partly covered pixel at the rim
    // is lost.
    const QRect area =
        toViewport
            .mapRect(QRectF(panel->transformPointToPanelFromLegacyPanel(legacy.topLeft()), legacy.size()))
            .toAlignedRect()
            .translated(window->scrollView()->viewport()->mapTo(window.get(), QPoint(0, 0)));
    // Inside the triangle, clear of the selection's handles.
    const QPoint middle = area.center() + QPoint(0, area.height() / 4);
    // Runs pending paint events before taking the picture. RGB32 makes every pixel opaque, so
    // pixel() can be compared directly with QColor::rgb().
    const auto grabPage = [&] {
        QCoreApplication::processEvents();
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Counts exact matches only; pixels blended with a neighbouring colour at an edge are left
    // out.
    const auto pixelsOf = [&](const QImage& page, QRgb colour) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += page.pixel(x, y) == colour;
        return count;
    };
    const QImage before = grabPage();
    const QRgb pageFill = before.pixel(middle);
    const QRgb pageOutline =
        colorRegistryNSColorExt::colorFromDapColor(shape->siteRef()->GetSiteStruct().colors[3]).rgb();
    const int outlinePixels = pixelsOf(before, pageOutline);
    ASSERT_GT(outlinePixels, 20) << "the page draws the outline";
    // With equal colours the count of outline pixels would take in the fill too, and the
    // comparison at the end would prove nothing.
    ASSERT_NE(pageFill, pageOutline);

    mw_BasicShapeEditor* editor = edit(shape);
    ASSERT_TRUE(editor);
    mw_BasicShapeEditPanelController* controls = editor->editPanelController();
    const auto swatch = [](const QToolButton* well) {
        return well->icon()
            .pixmap(mw_ColorSwatch::kIconSize)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    // The middle of the fill swatch is enough to tell its colour. The outline swatch is compared
    // as a whole picture, with both images in one format because QImage's comparison depends on
    // it.
    const int half = mw_ColorSwatch::kIconSize / 2;
    EXPECT_EQ(swatch(controls->fillColorWell()).pixel(half, half), pageFill);
    EXPECT_EQ(swatch(controls->outlineColorWell()), mw_ColorSwatch::icon(QColor(pageOutline), true)
                                                        .pixmap(mw_ColorSwatch::kIconSize)
                                                        .toImage()
                                                        .convertToFormat(QImage::Format_ARGB32));
    EXPECT_GT(controls->outlineThicknessPopup()->currentData().toDouble(), 1.0);
    EXPECT_EQ(undoSteps(), 0);
    // The labels get their final widths from the layout, so it has to run before they are
    // measured.
    QCoreApplication::processEvents();
    for (const QLabel* label : controls->contentView()->findChildren<QLabel*>())
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
            << "shown whole: " << label->text().toStdString();
    EXPECT_TRUE(
        controls->window()->grab().save(pwtest::outputPath(QStringLiteral("editors/basic-shape-panel.png"))));

    // Clicks the well itself, so the link from button to dialog is covered too; other tests call
    // chooseColor() directly.
    QTest::mouseClick(controls->fillColorWell(), Qt::LeftButton);
    QColorDialog* dialog = controls->colorDialog();
    ASSERT_TRUE(dialog);
    const QRgb chosen = QColor(250, 200, 70).rgb();
    dialog->setCurrentColor(QColor(chosen));
    dialog->accept();
    EXPECT_EQ(swatch(controls->fillColorWell()).pixel(half, half), chosen);
    document->commitEditing();
    flushDeletes();

    const QImage after = grabPage();
    EXPECT_TRUE(after.save(pwtest::outputPath(QStringLiteral("editors/basic-shape-after-fill.png"))));
    EXPECT_EQ(after.pixel(middle), chosen);
    // Half is a loose bound on purpose: it fails when the outline disappears or changes colour,
    // but not over a few differing edge pixels.
    EXPECT_GT(pixelsOf(after, pageOutline), outlinePixels / 2) << "the outline stays as the page drew it";
    EXPECT_EQ(undoSteps(), 1);
}

// Ending the edit with the dialog still open counts as accepting its current colour, unlike
// reject(), which drops it. The change must arrive as a single step, and no colour dialog may stay
// on the screen.
TEST_F(BasicShapeEditorTest, ColourBeingChosenWhenTheEditEndsIsTaken)
{
    mw_BasicShapeEditor* editor = edit(shape);
    ASSERT_TRUE(editor);
    editor->editPanelController()->chooseColor(ColorTarget::Outline);
    ASSERT_TRUE(editor->editPanelController()->colorDialog());
    editor->editPanelController()->colorDialog()->setCurrentColor(QColor(10, 120, 60));
    document->commitEditing();
    flushDeletes();
    EXPECT_FALSE(openEditor());
    EXPECT_EQ(shape->outlineColor().rgb(), QColor(10, 120, 60).rgb());
    EXPECT_EQ(undoSteps(), 1);
    // The panel controller is gone by now and can't be asked for its dialog, so the application's
    // top-level windows are searched.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(),
                             [](QWidget* w) { return w->isVisible() && qobject_cast<QColorDialog*>(w); }));
}

TEST_F(BasicShapeEditorTest, PanelWithoutThemeOrConfigurationStillWorks)
{
    // A missing image of the frame leaves the frame out, but the thicknesses are still offered.
    images.emplace([](const QString& name) {
        // Only this one picture is missing; every other name gets a small white tile. The override
        // is in place before edit(), because the panel already has its frame when the editor
        // opens.
        if (name == QLatin1String("brBodyTextEditPanelTheme"))
            return QPixmap();
        QPixmap tile(4, 4);
        tile.fill(Qt::white);
        return tile;
    });
    mw_BasicShapeEditor* editor = edit(shape);
    ASSERT_TRUE(editor);
    mw_BasicShapeEditPanelController* controls = editor->editPanelController();
    EXPECT_TRUE(controls->contentView()->uiElements().isEmpty());
    QComboBox* popup = controls->outlineThicknessPopup();
    const int configured = popup->count();
    EXPECT_GT(configured, 0);

    // Without the dictionary the pop-up keeps its items; an empty list empties it.
    controls->initOutlineThicknessPopup({});
    EXPECT_EQ(popup->count(), configured);
    // Here the key is present with an empty list, which counts as a configuration and clears the
    // pop-up, unlike the call before, where the key was absent.
    controls->initOutlineThicknessPopup(
        {{QString::fromLatin1(mw_BasicShapeEditPanelController::kOutlineThicknessConfiguration),
          QVariantList{}}});
    EXPECT_EQ(popup->count(), 0);
    EXPECT_EQ(popup->currentIndex(), -1);
    // Selecting a thickness in an empty pop-up must leave it without a current item.
    controls->selectOutlineThickness(2);
    EXPECT_EQ(popup->currentIndex(), -1);
    controls->initOutlineThicknessPopup(
        {{QString::fromLatin1(mw_BasicShapeEditPanelController::kOutlineThicknessConfiguration),
          QVariantList{1.0, 2.0, 3.0}}});
    // 2.5 lies midway between 2 and 3, so the earlier item is taken. The expected text goes
    // through QLocale because the decimal sign depends on the locale.
    controls->selectOutlineThickness(2.5);
    EXPECT_EQ(popup->currentText(), QLocale().toString(2.0));
}

// Only writes a picture for viewing and compares no pixels. The second shape, turned by 45 degrees
// (8192 of 65536), stays on the page as a neighbour that isn't being edited.
TEST_F(BasicShapeEditorTest, ScreenshotOfTheEditorOverItsShape)
{
    addShape(*panel, triangle, QPoint(600, 700), 8192, QSize(640, 512));
    wstest::forgetUndo(*document);
    window->setZoom(100);
    QCoreApplication::processEvents();
    mw_BasicShapeEditor* editor = edit(shape);
    ASSERT_TRUE(editor);
    // Set on the site while its editor is open, so the colour reaches the picture only through the
    // view's copy.
    shape->setFillColor(QColor(250, 200, 70));
    window->workspaceView().settleZoom();
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("editors/basic-shape-editor.png"))));
}

} // namespace
