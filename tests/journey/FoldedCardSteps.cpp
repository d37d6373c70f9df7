// The folded-card journey's steps, in groups (FoldedCardJourney.h).
#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>
#include <QMenu>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include "FoldedCardJourney.h"
#include "JourneyWindows.h"
#include "app/wc_RolloverButton.h"
#include "app/wc_WelcomeWindow.h"
#include "collections/col_Item.h"
#include "collections/gg_GraphicsBrowserController.h"
#include "collections/gg_GraphicsGrabberController.h"
#include "collections/gg_ItemListModel.h"
#include "collections/ik_BrowseModel.h"
#include "collections/ik_BrowseView.h"
#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteStipplex.h"
#include "editors/mw_BodyTextEditPanelController.h"
#include "editors/mw_BodyTextEditor.h"
#include "editors/mw_BodyTextEditorView.h"
#include "printing/prn_CardPrintTipWindowController.h"
#include "printing/prn_PrintPanel.h"
#include "support/TestSupport.h"
#include "workspace/mw_WindowController.h"
#include "workspace/uit_PlacementTracker.h"

namespace foldedcard {

using pwtest::visibleWindow;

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
                    pickFromPopup(fonts, fonts->findText(kFontFamily));
                    QComboBox* sizes = panel->sizeBox();
                    pickFromPopup(sizes, sizes->findData(kFontSize));
                    EXPECT_EQ(panel->fontFamilyName(), kFontFamily);
                    EXPECT_EQ(panel->fontSize(), kFontSize);
                    QToolButton* colour = toolButtonWithTip(panel, QStringLiteral("Color"));
                    ASSERT_TRUE(colour);
                    // The colour panel runs modally: the next step picks the colour in it.
                    colour->click();
                }},
               {"the colour panel shows",
                [] { return qobject_cast<QColorDialog*>(QApplication::activeModalWidget()) != nullptr; },
                [] {
                    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                    pwtest::expectCentredOverItsWindow(dialog);
                    dialog->setCurrentColor(kTextColour);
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
                    const mw_SiteBodyText* text =
                        textSiteWith(*documentWindow()->document(), kFrontText, nullptr);
                    return text && !text->hidden();
                },
                [] {
                    mw_WindowController* window = documentWindow();
                    const mw_SiteBodyText* text = textSiteWith(*window->document(), kFrontText, nullptr);
                    ASSERT_TRUE(text) << "the typed text reached the site";
                    const SiteLook look = lookOf(*text);
                    EXPECT_EQ(look.fontFamily, kFontFamily);
                    EXPECT_EQ(look.fontSize, kFontSize);
                    EXPECT_EQ(look.colour, kTextColour);
                    // The page as the workspace draws it shows the words: 36 pt letters in the text's colour
                    // cover far more than a stray mark would (about 1500 pixels here).
                    EXPECT_GT(colouredPixels(pageOnScreen(*window->currentPanel()), kTextColour), 800)
                        << "the committed text shows on the page";
                    // A right-click on the text, not selected: from the event loop, as the menu runs its own.
                    window->selection().deselectAll();
                    QWidget* viewport = pageViewport(*window);
                    const QPointF at = siteCentreOnScreen(*window, *text);
                    QCoreApplication::postEvent(
                        viewport, new QMouseEvent(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at),
                                                  Qt::RightButton, Qt::RightButton, Qt::NoModifier));
                }},
               {"the context menu is about the text",
                [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                [] {
                    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    mw_WindowController* window = documentWindow();
                    const std::shared_ptr<mw_Site> selected = window->lastSelectedSite();
                    ASSERT_TRUE(selected);
                    EXPECT_EQ(selected.get(), textSiteWith(*window->document(), kFrontText, nullptr))
                        << "the right-click selects the site under the pointer";
                    QAction* back = nullptr;
                    for (QAction* action : menu->actions())
                        if (action->text() == QLatin1String("Send to Back"))
                            back = action;
                    ASSERT_TRUE(back && back->isEnabled());
                    shoot(menu, "06b-context-menu");
                    // The entry chosen with the mouse: over it, pressed and released.
                    const QPointF entry = menu->actionGeometry(back).center();
                    const QPointF global = menu->mapToGlobal(entry);
                    QMouseEvent move(QEvent::MouseMove, entry, global, Qt::NoButton, Qt::NoButton,
                                     Qt::NoModifier);
                    QCoreApplication::sendEvent(menu, &move);
                    QMouseEvent press(QEvent::MouseButtonPress, entry, global, Qt::LeftButton, Qt::LeftButton,
                                      Qt::NoModifier);
                    QCoreApplication::sendEvent(menu, &press);
                    QMouseEvent release(QEvent::MouseButtonRelease, entry, global, Qt::LeftButton,
                                        Qt::NoButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(menu, &release);
                }},
               {"the text went to the back",
                [] {
                    mw_WindowController* window = activeDocumentWindow();
                    return window && !QApplication::activePopupWidget() &&
                           window->currentPanel()->sites().front().get() ==
                               textSiteWith(*window->document(), kFrontText, nullptr);
                },
                [] {
                    chooseMenuItem(documentWindow(), QStringLiteral("Edit"),
                                   QStringLiteral("Undo Send to Back"));
                }},
               {"the text is on top again",
                [] {
                    mw_WindowController* window = activeDocumentWindow();
                    return window && window->currentPanel()->sites().back().get() ==
                                         textSiteWith(*window->document(), kFrontText, nullptr);
                },
                [] {}},
           });
    return steps;
}

std::vector<Step> pictureSteps(Journey& j)
{
    std::vector<Step> steps;
    append(steps, {
                      {"Insert > Graphic", [] { return activeDocumentWindow() != nullptr; },
                       [&j] {
                           j.sitesBefore = documentWindow()->currentPanel()->sites().size();
                           chooseMenuItem(documentWindow(), QStringLiteral("Insert"),
                                          QStringLiteral("Graphic…"));
                       }},
                      {"the clip-art browser shows",
                       [] { return visibleWindow<gg_GraphicsBrowserController>() != nullptr; },
                       [] {
                           auto* browser = visibleWindow<gg_GraphicsBrowserController>();
                           QTreeView& outline = browser->outlineView();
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
                           return listed && thumbnailsArrived(browser->itemsModel());
                       },
                       [] {
                           auto* browser = visibleWindow<gg_GraphicsBrowserController>();
                           EXPECT_EQ(thumbnailsShown(browser->itemsModel()), browser->itemsModel().rowCount())
                               << "every clip art shows its picture";
                           shoot(browser, "07-clip-art");
                           const auto& items = browser->itemsModel().arrangedItems();
                           int row = 0;
                           while (items.at(row)->name() != QLatin1String("Sun"))
                               ++row;
                           ik_BrowseView& view = browser->browseView();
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
                           j.sitesBefore = sites.size();
                           chooseMenuItem(documentWindow(), QStringLiteral("Insert"),
                                          QStringLiteral("Basic Shape…"));
                       }},
                      {"the shape picker shows the shapes",
                       [] {
                           auto* picker =
                               qobject_cast<gg_GraphicsGrabberController*>(QApplication::activeModalWidget());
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
                           while (row < items.size() && items.at(row)->name() != QLatin1String("Circle"))
                               ++row;
                           ASSERT_LT(row, items.size()) << "the circle is offered";
                           ik_BrowseView& view = picker->browseView();
                           pwtest::doubleClick(view.viewport(), view.itemFrameAtIndex(row).center());
                       }},
                      {"the circle is on the page",
                       [&j] {
                           mw_WindowController* window = documentWindow();
                           return window && !QApplication::activeModalWidget() &&
                                  window->currentPanel()->sites().size() == j.sitesBefore + 1;
                       },
                       [&j] {
                           mw_WindowController* window = documentWindow();
                           j.shape = window->currentPanel()->sites().back();
                           ASSERT_EQ(j.shape->siteType(), mw_Site::kBasicShape);
                           EXPECT_TRUE(effectOf(*j.shape).isMap()) << "the shape is drawn with its effect";
                           EXPECT_EQ(window->lastSelectedSite(), j.shape) << "a new site is selected";
                       }},
                  });
    // The circle is moved, resized and turned with the mouse.
    auto moved = std::make_shared<Placement>();
    append(steps, dragSteps(j, "move", uit_PlacementTracker::kMoveGrab, QPointF(-60, -40)));
    append(steps, {{"the circle moved", [] { return true; },
                    [&j, moved] {
                        *moved = j.shape->placement()->placement();
                        EXPECT_NE(moved->pivot.x, 0) << "the drag moved the circle";
                    }}});
    append(steps, dragSteps(j, "resize", 6, QPointF(50, 0)));
    append(steps, {{"the circle grew", [] { return true; },
                    [&j, moved] {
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
                 chooseMenuItem(documentWindow(), QStringLiteral("Edit"), QStringLiteral("Undo Rotate"));
             }},
            {"undo turns it back", [] { return true; },
             [&j] {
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
                 EXPECT_EQ(frame->siteType(), mw_Site::kFill);
                 EXPECT_TRUE(effectOf(*frame).isMap());
                 // Drawn as a frame: its edge colour runs round the box and nothing of it lies inside.
                 const auto* fill = dynamic_cast<const mw_SiteStipplex*>(frame.get());
                 ASSERT_TRUE(fill && fill->effect());
                 // Site coordinates start at the panel's centre.
                 const QSizeF page = window->currentPanel()->placement().size();
                 const QRectF units =
                     frame->placement()->bounds().translated(page.width() / 2, page.height() / 2);
                 const QRect box =
                     QRectF(units.topLeft() * kPixelsPerUnit, units.size() * kPixelsPerUnit).toAlignedRect();
                 const EdgeAndInside counts = colouredAlong(pageOnScreen(*window->currentPanel()), box,
                                                            fill->effect()->colorAtSurface(3));
                 EXPECT_GT(counts.edge, counts.perimeter) << "the edge runs all round the box";
                 EXPECT_LT(counts.inside, counts.perimeter / 20) << "nothing of the edge colour inside";
                 shoot(window, "10-frame");
             }},
        });
    return steps;
}

using pwtest::welcomeButton;

std::vector<Step> insideSaveAndReopenSteps(Journey& j)
{
    std::vector<Step> steps;
    append(steps, {
                      {"the navigator shows the inside", [] { return activeDocumentWindow() != nullptr; },
                       [] {
                           mw_WindowController* window = documentWindow();
                           QListWidget* pages = window->navigator();
                           const QList<QListWidgetItem*> inside =
                               pages->findItems(QStringLiteral("Inside"), Qt::MatchStartsWith);
                           ASSERT_FALSE(inside.isEmpty());
                           // The inside's right-hand face takes the message.
                           QListWidgetItem* face = inside.back();
                           pwtest::click(pages->viewport(), pages->visualItemRect(face).center());
                           EXPECT_EQ(window->navigationIndex(), uint32_t(pages->row(face)));
                       }},
                  });
    append(steps, textSteps(j, kInsideText, "11-inside"));
    append(steps,
           {
               clickOnTheEmptyPage("the inside text is done"),
               {"Save As", [] { return !openTextEditor(documentWindow()); },
                [&j] {
                    mw_WindowController* window = documentWindow();
                    j.saved = lookOf(*window->document());
                    j.interaction.saveLocations.push_back(QUrl::fromLocalFile(j.projectPath));
                    chooseMenuItem(window, QStringLiteral("File"), QStringLiteral("Save As…"));
                }},
               {"the card is saved", [&j] { return QFileInfo::exists(j.projectPath); },
                [&j] {
                    mw_WindowController* window = documentWindow();
                    EXPECT_FALSE(window->isWindowModified());
                    EXPECT_EQ(window->document()->fileUrl(), QUrl::fromLocalFile(j.projectPath));
                    shoot(window, "12-saved");
                    chooseMenuItem(window, QStringLiteral("File"), QStringLiteral("Close"));
                }},
               // 4. Open again from the Welcome window, which comes back with the last window gone.
               {"the Welcome window comes back",
                [] { return !documentWindow() && welcomeButton("onOpenFile:"); },
                [&j] {
                    shoot(visibleWindow<wc_WelcomeWindow>(), "13-welcome-again");
                    j.interaction.openLocations.push_back({QUrl::fromLocalFile(j.projectPath)});
                    welcomeButton("onOpenFile:")->click();
                }},
               {"the card opens again", [] { return documentWindow() && !visibleWindow<wc_WelcomeWindow>(); },
                [&j] {
                    mw_WindowController* window = documentWindow();
                    window->activateWindow();
                    shoot(window, "14-reopened");
                    const DesignLook reopened = lookOf(*window->document());
                    ASSERT_EQ(reopened.size(), j.saved.size());
                    for (size_t p = 0; p < reopened.size(); ++p) {
                        ASSERT_EQ(reopened[p].size(), j.saved[p].size()) << "panel " << p;
                        for (size_t s = 0; s < reopened[p].size(); ++s)
                            EXPECT_EQ(reopened[p][s], j.saved[p][s]) << "panel " << p << " site " << s;
                    }
                    int inside = -1;
                    const mw_SiteBodyText* insideText =
                        textSiteWith(*window->document(), kInsideText, &inside);
                    ASSERT_TRUE(insideText);
                    EXPECT_GT(inside, 0);
                    EXPECT_FALSE(insideText->hidden()) << "the inside text shows";
                }},
           });
    return steps;
}

std::vector<Step> printAndSendSteps(Journey& j)
{
    std::vector<Step> steps;
    append(steps,
           {
               {"File > Print", [] { return activeDocumentWindow() != nullptr; },
                [] { chooseMenuItem(documentWindow(), QStringLiteral("File"), QStringLiteral("Print…")); }},
           });
    // A first print of a card may show its tip before the panel.
    append(steps,
           {
               {"the print panel shows",
                [] {
                    QWidget* modal = QApplication::activeModalWidget();
                    if (auto* tip = qobject_cast<prn_CardPrintTipWindowController*>(modal)) {
                        shoot(tip, "15-print-tip");
                        tip->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
                        return false;
                    }
                    return qobject_cast<prn_PrintPanel*>(modal) != nullptr;
                },
                [] {
                    auto* panel = qobject_cast<prn_PrintPanel*>(QApplication::activeModalWidget());
                    pwtest::expectCentredOverItsWindow(panel);
                    QComboBox* printers = panel->printerBox();
                    pickFromPopup(printers, printers->findText(prn_PrintPanel::saveAsPdfTitle()));
                    shoot(panel, "16-print-panel");
                    // OK asks where the PDF goes.
                    panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                }},
               {"the file panel asks for the PDF's name",
                [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
                [&j] {
                    auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    ASSERT_TRUE(name);
                    // The person goes to the project's folder and names the PDF there.
                    files->setDirectory(QFileInfo(j.pdfPath).path());
                    name->setFocus();
                    name->selectAll();
                    typeText(name, QFileInfo(j.pdfPath).fileName());
                    shoot(files, "17-pdf-name");
                    auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                    ASSERT_TRUE(buttons);
                    buttons->button(QDialogButtonBox::Save)->click();
                }},
               {"the PDF is written",
                [&j] { return !QApplication::activeModalWidget() && QFileInfo(j.pdfPath).size() > 0; },
                [&j] {
                    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(j.pdfPath);
                    ASSERT_TRUE(pdf);
                    ASSERT_EQ(pdf->numPages(), 1) << "a folded card prints on one sheet";
                    const std::unique_ptr<Poppler::Page> page = pdf->page(0);
                    const QSizeF paper = page->pageSizeF();
                    EXPECT_NEAR(paper.width(), 612, 1) << "US Letter";
                    EXPECT_NEAR(paper.height(), 792, 1);
                    const QImage shot = page->renderToImage(72, 72);
                    EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("journey/18-printed.png"))));
                    // The words as the PDF holds them (a word may break in two at a kerned pair).
                    QString letters;
                    QRectF happy;
                    QRectF love;
                    for (const std::unique_ptr<Poppler::TextBox>& box : page->textList()) {
                        letters += box->text();
                        if (box->text() == QLatin1String("Happy"))
                            happy = box->boundingBox();
                        if (box->text() == QLatin1String("love"))
                            love = box->boundingBox();
                    }
                    EXPECT_TRUE(letters.contains(QString(kFrontText).remove(QLatin1Char(' '))))
                        << letters.toStdString();
                    // A side-folded card prints its four faces in the quarters of the sheet, the front at the
                    // top left (turned over for the fold).
                    ASSERT_FALSE(happy.isEmpty());
                    EXPECT_LT(happy.center().x(), paper.width() / 2);
                    EXPECT_LT(happy.center().y(), paper.height() / 2);
                    // The inside faces share the sheet's other half.
                    EXPECT_TRUE(letters.contains(QString(kInsideText).remove(QLatin1Char(' '))))
                        << letters.toStdString();
                    ASSERT_FALSE(love.isEmpty());
                    EXPECT_GT(love.center().y(), paper.height() / 2);
                }},
               // 6. The panels as JPEG pictures for the mail program.
               {"File > Send as JPEG Pictures", [] { return activeDocumentWindow() != nullptr; },
                [] {
                    chooseMenuItem(documentWindow(), QStringLiteral("File"),
                                   QStringLiteral("Send as JPEG Pictures"));
                }},
               {"the mail program has the pictures", [&j] { return !j.mailed.isEmpty(); },
                [&j] {
                    const QImage front(j.mailed.front());
                    // The portrait front in its own proportions, 600 pixels across.
                    EXPECT_EQ(front.width(), 600) << j.mailed.front().toStdString();
                    EXPECT_GT(front.height(), 600);
                    EXPECT_FALSE(front.isNull());
                    bool inked = false;
                    for (int y = 0; y < front.height() && !inked; y += 4) {
                        for (int x = 0; x < front.width() && !inked; x += 4)
                            inked = qGray(front.pixel(x, y)) < 200;
                    }
                    EXPECT_TRUE(inked) << "the front shows its design";
                    shoot(documentWindow(), "19-sent");
                    chooseMenuItem(documentWindow(), QStringLiteral("File"), QStringLiteral("Close"));
                }},
               {"the Welcome window comes back at the end",
                [] { return !documentWindow() && welcomeButton("onQuit:"); },
                [] { welcomeButton("onQuit:")->click(); }},
           });
    return steps;
}

} // namespace foldedcard
