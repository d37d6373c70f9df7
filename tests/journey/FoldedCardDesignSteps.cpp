// The design steps of the folded-card journey: the front's text, a graphic, a shape and a frame.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "FoldedCardJourney.h"
#include "JourneyWindows.h"
#include "collections/col_Item.h"
#include "collections/gg_GraphicsBrowserController.h"
#include "collections/gg_GraphicsGrabberController.h"
#include "collections/gg_ItemListModel.h"
#include "collections/ik_BrowseModel.h"
#include "collections/ik_BrowseView.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteStipplex.h"
#include "editors/mw_BodyTextEditPanelController.h"
#include "editors/mw_BodyTextEditor.h"
#include "editors/mw_BodyTextEditorView.h"
#include "workspace/mw_WindowController.h"
#include "workspace/uit_PlacementTracker.h"

namespace foldedcard {

using pwtest::visibleWindow;

// Builds the steps without running them. Each step has a name, a condition for being ready and an
// action; what an action sets going is checked by a later step, because dialogs and the editor
// finish in their own event turns. The order is fixed: type, format, pick the colour, close the
// editor, then inspect the site.
std::vector<Step> frontTextSteps(Journey& j)
{
    std::vector<Step> steps;
    append(steps, textSteps(j, kFrontText, "04-typing"));
    append(steps,
           {
               {"the format panel offers the font",
                [] { return activeDocumentWindow() && openTextEditor(documentWindow()); },
                [] {
                    // The typed text is selected again and takes the font, the size and the colour.
                    chooseMenuItem(documentWindow(), QStringLiteral("Edit"), QStringLiteral("Select All"));
                    mw_BodyTextEditPanelController* panel =
                        openTextEditor(documentWindow())->editPanelController();
                    QFontComboBox* fonts = panel->fontBox();
                    // The index is looked up by family name. findText gives -1 when the family is
                    // not in the list, so the journey needs kFontFamily installed; the
                    // expectations below show whether the choice reached the panel.
                    pickFromPopup(fonts, fonts->findText(kFontFamily));
                    QComboBox* sizes = panel->sizeBox();
                    // Sizes are found by the item's data, not its label, so the way the number is
                    // written in the list does not matter.
                    pickFromPopup(sizes, sizes->findData(kFontSize));
                    EXPECT_EQ(panel->fontFamilyName(), kFontFamily);
                    EXPECT_EQ(panel->fontSize(), kFontSize);
                    QToolButton* colour = toolButtonWithTip(panel, QStringLiteral("Color"));
                    // An ASSERT leaves only this lambda, not the journey. It keeps a missing
                    // button from being dereferenced by the click.
                    ASSERT_TRUE(colour);
                    // The colour panel runs modally: the next step picks the colour in it.
                    colour->click();
                }},
               {"the colour panel shows",
                [] { return qobject_cast<QColorDialog*>(QApplication::activeModalWidget()) != nullptr; },
                [] {
                    // The step's condition has just seen a QColorDialog as the active modal
                    // widget, so the cast is not tested again.
                    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                    dialog->setCurrentColor(kTextColour);
                    // The picture is taken before OK is clicked, because accepting the dialog
                    // closes it.
                    shoot(dialog, "05-colour");
                    auto* buttons = dialog->findChild<QDialogButtonBox*>();
                    ASSERT_TRUE(buttons);
                    buttons->button(QDialogButtonBox::Ok)->click();
                }},
               {"the text takes the colour",
                [] {
                    // The colour panel's loop ends before the colour goes to the text.
                    mw_BodyTextEditor* editor =
                        activeDocumentWindow() ? openTextEditor(documentWindow()) : nullptr;
                    // The null test covers a window that is not active yet or an editor that is
                    // not open: both count as not ready and never reach view().
                    return editor && editor->view()->textColor() == kTextColour;
                },
                [] {
                    mw_BodyTextEditor* editor = openTextEditor(documentWindow());
                    EXPECT_EQ(editor->view()->textColor(), kTextColour);
                    shoot(documentWindow(), "06-formatted");
                }},
               clickOnTheEmptyPage("the text is done"),
               {"the front holds the formatted text",
                [] {
                    // The editor hands the site back (shown again) once its closing turn has run.
                    if (!activeDocumentWindow() || openTextEditor(documentWindow()))
                        return false;
                    // The last argument would receive the panel's index, which is not needed here.
                    const mw_SiteBodyText* text =
                        textSiteWith(*documentWindow()->document(), kFrontText, nullptr);
                    return text && !text->hidden();
                },
                [] {
                    mw_WindowController* window = documentWindow();
                    const mw_SiteBodyText* text = textSiteWith(*window->document(), kFrontText, nullptr);
                    ASSERT_TRUE(text) << "the typed text reached the site";
                    // The look is read from the site and not from the editor, which has closed by
                    // now, so these checks prove that the formatting was committed with the text.
                    const SiteLook look = lookOf(*text);
                    EXPECT_EQ(look.fontFamily, kFontFamily);
                    EXPECT_EQ(look.fontSize, kFontSize);
                    EXPECT_EQ(look.colour, kTextColour);
                    // The page as the workspace draws it shows the words: 36 pt letters in the text's colour
                    // cover far more than a stray mark would (about 1500 pixels here).
                    EXPECT_GT(colouredPixels(pageOnScreen(*window->currentPanel()), kTextColour), 800)
                        << "the committed text shows on the page";
                }},
           });
    return steps;
}

// The steps hand state on through j, which must outlive them: sitesBefore is counted again ahead
// of each insertion, shape keeps the circle for the mouse steps, and the two saved placements
// serve the undo and redo checks.
std::vector<Step> pictureSteps(Journey& j)
{
    std::vector<Step> steps;
    append(steps, {
                      {"Insert > Graphic", [] { return activeDocumentWindow() != nullptr; },
                       [&j] {
                           // Counted before the menu opens, so a later step can wait for exactly
                           // one more site. With 1 site on the panel now, that step waits for 2.
                           j.sitesBefore = documentWindow()->currentPanel()->sites().size();
                           chooseMenuItem(documentWindow(), QStringLiteral("Insert"),
                                          QStringLiteral("Graphic…"));
                       }},
                      {"the clip-art browser shows",
                       [] { return visibleWindow<gg_GraphicsBrowserController>() != nullptr; },
                       [] {
                           auto* browser = visibleWindow<gg_GraphicsBrowserController>();
                           QTreeView& outline = browser->outlineView();
                           // Only the outline's top level is searched, since the flags do not ask
                           // for recursion, and the search stops at the first hit. The result
                           // holds one index or none, and the ASSERT keeps front() off an empty
                           // list.
                           const QModelIndexList found =
                               outline.model()->match(outline.model()->index(0, 0), Qt::DisplayRole,
                                                      QStringLiteral("Nature"), 1, Qt::MatchExactly);
                           ASSERT_EQ(found.size(), 1);
                           pwtest::click(outline.viewport(), outline.visualRect(found.front()).center());
                       }},
                      {"the browser lists the sun",
                       [] {
                           auto* browser = visibleWindow<gg_GraphicsBrowserController>();
                           if (!browser)
                               return false;
                           bool listed = false;
                           for (const auto& item : browser->itemsModel().arrangedItems())
                               listed = listed || item->name() == QLatin1String("Sun");
                           // Both parts are needed: the sun shows that the chosen category is
                           // listed, and the thumbnails may still be loading. Failed attempts also
                           // count as arrived, so the wait ends and the next action compares the
                           // pictures shown with the row count.
                           return listed && thumbnailsArrived(browser->itemsModel());
                       },
                       [] {
                           auto* browser = visibleWindow<gg_GraphicsBrowserController>();
                           EXPECT_EQ(thumbnailsShown(browser->itemsModel()), browser->itemsModel().rowCount())
                               << "every clip art shows its picture";
                           shoot(browser, "07-clip-art");
                           const auto& items = browser->itemsModel().arrangedItems();
                           int row = 0;
                           // No bound is needed, because the step's condition has just found the
                           // sun in this list. The loop depends on that condition.
                           while (items.at(row)->name() != QLatin1String("Sun"))
                               ++row;
                           ik_BrowseView& view = browser->browseView();
                           // The item's row in the arranged list doubles as its frame index in the
                           // browse view.
                           pwtest::doubleClick(view.viewport(), view.itemFrameAtIndex(row).center());
                       }},
                      {"the sun is on the page",
                       [&j] {
                           mw_WindowController* window = documentWindow();
                           return window && window->currentPanel()->sites().size() == j.sitesBefore + 1;
                       },
                       [&j] {
                           EXPECT_FALSE(visibleWindow<gg_GraphicsBrowserController>())
                               << "the browser goes once it is used";
                           const auto& sites = documentWindow()->currentPanel()->sites();
                           EXPECT_EQ(sites.back()->siteType(), mw_Site::kGraphic);
                           // The new baseline includes the sun. If the panel went from 1 site to
                           // 2, the circle's step waits for 3.
                           j.sitesBefore = sites.size();
                           chooseMenuItem(documentWindow(), QStringLiteral("Insert"),
                                          QStringLiteral("Basic Shape…"));
                       }},
                      {"the shape picker shows the shapes",
                       [] {
                           // This picker is modal, so it is found as the active modal widget,
                           // unlike the clip-art browser, which is looked up among the visible
                           // windows.
                           auto* picker =
                               qobject_cast<gg_GraphicsGrabberController*>(QApplication::activeModalWidget());
                           // A list without items has no picture outstanding, so the empty list is
                           // ruled out separately.
                           return picker && !picker->itemsModel().arrangedItems().isEmpty() &&
                                  thumbnailsArrived(picker->itemsModel());
                       },
                       [] {
                           auto* picker =
                               qobject_cast<gg_GraphicsGrabberController*>(QApplication::activeModalWidget());
                           EXPECT_EQ(thumbnailsShown(picker->itemsModel()), picker->itemsModel().rowCount())
                               << "every shape shows its picture";
                           shoot(picker, "08-shapes");
                           const auto& items = picker->itemsModel().arrangedItems();
                           int row = 0;
                           // The condition did not look for the circle, so this search is bounded.
                           // When it is missing, row ends equal to the size and the ASSERT stops
                           // before the double click.
                           while (row < items.size() && items.at(row)->name() != QLatin1String("Circle"))
                               ++row;
                           ASSERT_LT(row, items.size()) << "the circle is offered";
                           ik_BrowseView& view = picker->browseView();
                           pwtest::doubleClick(view.viewport(), view.itemFrameAtIndex(row).center());
                       }},
                      {"the circle is on the page",
                       [&j] {
                           mw_WindowController* window = documentWindow();
                           // Waiting for the site alone is not enough: while a modal dialog is
                           // open, Qt blocks input to the document window, and the mouse steps
                           // that follow act there.
                           return window && !QApplication::activeModalWidget() &&
                                  window->currentPanel()->sites().size() == j.sitesBefore + 1;
                       },
                       [&j] {
                           mw_WindowController* window = documentWindow();
                           // The shared pointer keeps this very site at hand for the drag, undo
                           // and redo steps, whatever is added to the panel after it.
                           j.shape = window->currentPanel()->sites().back();
                           ASSERT_EQ(j.shape->siteType(), mw_Site::kBasicShape);
                           EXPECT_TRUE(effectOf(*j.shape).isMap()) << "the shape is drawn with its effect";
                           // The drag steps depend on this: they grab a handle of the selection's
                           // primary site, so another selection would move the wrong one.
                           EXPECT_EQ(window->lastSelectedSite(), j.shape) << "a new site is selected";
                       }},
                  });
    // The circle is moved, resized and turned with the mouse.
    auto moved = std::make_shared<Placement>();
    append(steps, dragSteps(j, "move", uit_PlacementTracker::kMoveGrab, QPointF(-60, -40)));
    // The steps run after this function has returned, so moved is a shared pointer captured by
    // value; a reference to a local would dangle. The condition is plainly true because the drag's
    // own steps come first.
    append(steps, {{"the circle moved", [] { return true; },
                    [&j, moved] {
                        *moved = j.shape->placement()->placement();
                        // An x of 0 stands for the unmoved circle, as site coordinates count from
                        // the panel's centre. The drag therefore needs a sideways part; a purely
                        // vertical one would leave x at 0.
                        EXPECT_NE(moved->pivot.x, 0) << "the drag moved the circle";
                    }}});
    append(steps, dragSteps(j, "resize", 6, QPointF(50, 0)));
    append(steps, {{"the circle grew", [] { return true; },
                    [&j, moved] {
                        // Kept in the journey because it is used three times: for the width here,
                        // as the angle before the turn, and as the placement that undo must
                        // restore.
                        j.shapeAfterResize = j.shape->placement()->placement();
                        EXPECT_GT(j.shapeAfterResize.length, moved->length) << "the right handle widened it";
                    }}});
    append(steps, dragSteps(j, "rotate", uit_PlacementTracker::kRotateGrab, QPointF(60, 60)));
    append(
        steps,
        {
            {"the circle turned", [] { return true; },
             [&j] {
                 j.shapeAfterRotate = j.shape->placement()->placement();
                 EXPECT_NE(j.shapeAfterRotate.baselineAngle, j.shapeAfterResize.baselineAngle);
                 shoot(documentWindow(), "09-tracked");
                 // The item's text names the action, so choosing it also proves that the rotation
                 // is the latest undoable change; chooseMenuItem fails if no such item exists.
                 chooseMenuItem(documentWindow(), QStringLiteral("Edit"), QStringLiteral("Undo Rotate"));
             }},
            {"undo turns it back", [] { return true; },
             [&j] {
                 // The whole placement is compared, not just the angle, so an undo that turned the
                 // circle back but shifted or resized it would fail.
                 EXPECT_EQ(j.shape->placement()->placement(), j.shapeAfterResize);
                 chooseMenuItem(documentWindow(), QStringLiteral("Edit"), QStringLiteral("Redo Rotate"));
             }},
            {"redo turns it again", [] { return true; },
             [&j] {
                 EXPECT_EQ(j.shape->placement()->placement(), j.shapeAfterRotate);
                 j.sitesBefore = documentWindow()->currentPanel()->sites().size();
                 chooseMenuItem(documentWindow(), QStringLiteral("Insert"), QStringLiteral("Frame"));
             }},
            {"the frame is on the page",
             [&j] {
                 mw_WindowController* window = documentWindow();
                 return window && window->currentPanel()->sites().size() == j.sitesBefore + 1;
             },
             [] {
                 mw_WindowController* window = documentWindow();
                 const auto& frame = window->currentPanel()->sites().back();
                 // Insert > Frame yields a site of type kFill. Whether it looks like a frame is
                 // settled by the pixel counts below.
                 EXPECT_EQ(frame->siteType(), mw_Site::kFill);
                 EXPECT_TRUE(effectOf(*frame).isMap());
                 // Drawn as a frame: its edge colour runs round the box and nothing of it lies inside.
                 const auto* fill = dynamic_cast<const mw_SiteStipplex*>(frame.get());
                 // The cast gives null for another class of site, and the effect is needed below
                 // for the edge colour.
                 ASSERT_TRUE(fill && fill->effect());
                 // Site coordinates start at the panel's centre.
                 const QSizeF page = window->currentPanel()->placement().size();
                 // Half the page size moves the origin from the centre to the top left corner. On
                 // a page of 400 by 600 units, a corner at (-50, -50) becomes (150, 250).
                 const QRectF units =
                     frame->placement()->bounds().translated(page.width() / 2, page.height() / 2);
                 // Corner and size are scaled alike into pixels. toAlignedRect then rounds
                 // outwards, so a side from 10.4 to 20.2 covers 10 to 21 and no partly covered
                 // pixel is cut off.
                 const QRect box =
                     QRectF(units.topLeft() * kPixelsPerUnit, units.size() * kPixelsPerUnit).toAlignedRect();
                 // The colour comes from the site's own effect, so the check follows the frame's
                 // actual colour and not a fixed one.
                 const EdgeAndInside counts = colouredAlong(pageOnScreen(*window->currentPanel()), box,
                                                            fill->effect()->colorAtSurface(3));
                 // The edge band is several pixels wide, so the count can exceed the perimeter.
                 // With a perimeter of 300, at least 301 edge pixels are needed, more than an
                 // unbroken line one pixel wide would give.
                 EXPECT_GT(counts.edge, counts.perimeter) << "the edge runs all round the box";
                 // A few stray pixels are allowed: with a perimeter of 300 the limit is 15, so 14
                 // pass and 15 fail. A filled box would go far beyond that.
                 EXPECT_LT(counts.inside, counts.perimeter / 20) << "nothing of the edge colour inside";
                 shoot(window, "10-frame");
             }},
        });
    return steps;
}

} // namespace foldedcard
