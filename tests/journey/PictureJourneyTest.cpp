// Pictures from the person's Pictures folder, as cameras, phones, scanners and other programs write them,
// placed on a sign: each raster format by Insert > Picture from File…, EPS and PDF dropped on the page, a
// camera photo put into a photo frame by Replace Photo, and a frame left empty. Every picture is looked
// for by its own pixels on screen, in the page thumbnail, after saving and opening again, in the printed
// PDF and in the JPEG pictures sent by mail.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include <poppler-qt6.h>

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>

#include "JourneySteps.h"
#include "JourneyDriver.h"
#include "JourneyWindows.h"
#include "collections/col_Item.h"
#include "collections/gg_GraphicsGrabberController.h"
#include "collections/gg_ItemListModel.h"
#include "collections/ik_BrowseView.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_Panel.h"
#include "document/mw_Placement.h"
#include "document/mw_SitePhotoFrame.h"
#include "editors/mw_PhotoFrameEditor.h"
#include "editors/mw_PhotoFrameEditorWindowCtrl.h"
#include "platform/SpecialFolders.h"
#include "printing/prn_PrintPanel.h"
#include "support/TestSupport.h"
#include "workspace/mw_ZoomScrollView.h"

namespace {

using pwtest::answerFilePanel;
using pwtest::choose;
using pwtest::JourneyDriver;
using pwtest::modal;
using pwtest::pageOnScreen;
using pwtest::visibleWindow;
using pwtest::welcomeButton;
using Step = JourneyDriver::Step;

// The design every picture shows upright (scripts/make-picture-fixtures): quadrants red, green / blue,
// yellow.
const QColor kQuadrants[] = {QColor(220, 40, 40), QColor(40, 170, 60), QColor(40, 70, 200),
                             QColor(240, 200, 40)};
// The empty-photo picture's ground.
const QColor kEmptyPhoto(0xE8, 0xEB, 0xEF);

// One row of the table of pictures. Its index in kPictures is also the cell it takes on the page
// and its place in Journey::placed, so reordering the rows moves the pictures.
struct Picture
{
    // A bare file name, joined to the fixtures' pictures folder for the copy and to the person's
    // Pictures folder for the insertion. Step names and failure messages quote it too.
    const char* file;
    bool dropped; // on the page; the others come by Insert > Picture from File…
};

// In the order of the page's cells.
constexpr Picture kPictures[] = {
    {"camera.jpg", false},        {"progressive.jpg", false},   {"cmyk.jpg", false},
    {"ycck.jpg", false},          {"deep.png", false},          {"indexed.png", false},
    {"alpha.png", false},         {"scan.tif", false},          {"web.gif", false},
    {"paint.bmp", false},         {"picture.jp2", false},       {"codestream.j2k", false},
    {"orientation-3.jpg", false}, {"orientation-8.jpg", false}, {"preview.eps", true},
    {"page.pdf", true},           {"magick.eps", true},         {"cmyk.eps", true},
};
// Eighteen rows, so the pictures take cells 0 to 17.
constexpr int kPictureCount = int(std::size(kPictures));
// The photo frame with the camera's photo and the empty one take the two cells after the pictures.
constexpr int kPhotoCell = kPictureCount;
// With eighteen pictures the photo's frame has cell 18 and the empty one cell 19, the last of the
// grid's 4 x 5 = 20. One more picture would push the empty frame to cell 20, in a sixth row, so
// kRows has to grow with the table.
constexpr int kEmptyFrameCell = kPictureCount + 1;

// The page's grid: four columns of five two-inch cells, each picture fitted into an inch and a half.
constexpr int kColumns = 4;
// cellCentre uses the row count only to centre the grid on the page; nothing checks a cell against
// it.
constexpr int kRows = 5;
// In document units, 256 to the inch: 512 / 256 = 2 inches. The printing step relies on the same
// 256 when it turns the page size into pixels.
constexpr double kCell = 512;
// 384 / 256 = 1.5 inches for the longer side, which leaves 64 units free on each side of the cell,
// so neighbouring pictures stay 128 units apart and never lend each other colours.
constexpr double kPictureSide = 384;

// What the steps hand on to one another. Their functions hold a reference to it and run long after
// the function that built them has returned, so it has to outlive the driver's run.
struct Journey
{
    // Answers for the save and open questions are queued here by a step just before it gives the
    // command that asks for them.
    pwtest::FakeDocumentInteraction interaction;
    // The Pictures folder as the platform reports it. The steps read it when they run, so it must
    // be filled in before the journey starts.
    QString pictures;
    QString projectPath;
    QString pdfPath;
    QString mailFolder;
    QStringList mailed;
    // The page's site count, taken just before an insertion. The step after it waits for exactly
    // one more, so a step that inserts something must set it first.
    size_t sitesBefore = 0;
    // Each cell's site, in cell order.
    std::vector<std::shared_ptr<mw_Site>> placed;
};

// Puts the screenshots, the rendered pages and the test's own files together in one folder below
// the test output.
QString output(const QString& name)
{
    return pwtest::outputPath(QStringLiteral("journey-pictures/") + name);
}

// Saves a window as a PNG for a person to look at. The assertion leaves just this helper when the
// window is null; the step that called it carries on.
void shoot(QWidget* window, const QString& name)
{
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->grab().toImage().save(output(name + QStringLiteral(".png"))));
}

// Finds the window even while a dialog stands over it. A step that must not act behind a dialog
// uses idleWindow instead.
mw_WindowController* documentWindow()
{
    return visibleWindow<mw_WindowController>();
}

// The document window when nothing modal stands over it.
mw_WindowController* idleWindow()
{
    // Null while a modal widget is active, so a step that waits for this window also waits for the
    // file panel, picker or print panel before it to close.
    return QApplication::activeModalWidget() ? nullptr : documentWindow();
}

// The middle of a cell, in site coordinates (origin at the page's centre).
QPointF cellCentre(int cell)
{
    // The remainder gives the column and the whole division the row. Cell 0 lies at ((0.5 - 2) x
    // 512, (0.5 - 2.5) x 512) = (-768, -1024), cell 19 at (768, 1024). The 2.0 matters: 5 / 2 in
    // integers would be 2 and shift the grid down by half a cell.
    return {(cell % kColumns + 0.5 - kColumns / 2.0) * kCell, (cell / kColumns + 0.5 - kRows / 2.0) * kCell};
}

// Moves the site into its cell, fitted into the picture side with its proportions, as the position and
// size fields of an inspector would.
void putInCell(mw_Site& site, int cell)
{
    // Works on a copy, so the site changes once, with size and position together, when
    // setPlacement is called at the end.
    Placement record = site.placement()->placement();
    // The longer side becomes 384 and the other follows: 300 x 400 gives a scale of 0.96 and 288 x
    // 384. Smaller pictures are enlarged in the same way.
    const double scale = kPictureSide / std::max(record.length, record.breadth);
    record.length = uint16_t(std::lround(record.length * scale));
    record.breadth = uint16_t(std::lround(record.breadth * scale));
    const QPointF centre = cellCentre(cell);
    // The centres are whole multiples of 256 and reach at most 1024 from the middle, so the
    // narrowing to 16 bits loses nothing.
    record.pivot = APoint{int16_t(centre.x()), int16_t(centre.y())};
    site.placement()->setPlacement(record);
}

// The site's box as a fraction of the page (0 to 1 each way).
QRectF fractionOfPage(const mw_Site& site)
{
    // Site boxes count from the page's centre, so half a page is added to count from its corner.
    // On a page of 2048 x 2560, a square picture in cell 0 has its left edge at -768 - 192 = -960,
    // which becomes 64, or 0.03125 of the width. Fractions let one box serve the screen, the
    // thumbnail, the print and the mail, whatever their resolution.
    const QSizeF page = site.panel()->placement().size();
    const QRectF box = site.placement()->bounds().translated(page.width() / 2, page.height() / 2);
    return {box.x() / page.width(), box.y() / page.height(), box.width() / page.width(),
            box.height() / page.height()};
}

// Returns the index in kQuadrants of the closest colour, or -1 when none is close. Distance is the
// sum of the three channel differences. White is 15 + 55 + 215 = 285 from the yellow, its closest,
// and so counts as no quadrant.
int nearestQuadrant(const QColor& colour)
{
    int best = -1;
    int bestDistance = INT_MAX;
    for (int q = 0; q < 4; ++q) {
        const int distance = std::abs(colour.red() - kQuadrants[q].red()) +
                             std::abs(colour.green() - kQuadrants[q].green()) +
                             std::abs(colour.blue() - kQuadrants[q].blue());
        // The strict comparison keeps the earlier quadrant when two are equally far.
        if (distance < bestDistance) {
            best = q;
            bestDistance = distance;
        }
    }
    // Far from every quadrant colour: not the picture (the missing-graphic box, the page's white).
    return bestDistance < 150 ? best : -1;
}

// Averages the part of the area that lies inside the image, reading the colour channels and
// leaving alpha out. The last row and column count, since QRect's bottom and right are the last
// ones inside it.
QColor meanColour(const QImage& image, const QRect& area)
{
    qint64 r = 0;
    qint64 g = 0;
    qint64 b = 0;
    qint64 n = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            const QRgb pixel = image.pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
            ++n;
        }
    // An area wholly outside the image has no pixels to divide by. The invalid colour returned
    // then reads as black, which is 270 from the closest quadrant colour, so nearestQuadrant
    // answers -1 and the check fails as it should.
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// The picture's own pixels in its box of the image (a fraction of the page, the page filling `page`
// of the image): the mean colour of the middle of each quadrant is that quadrant's colour.
void expectPictureIn(const QImage& image, const QRectF& page, const QRectF& fraction, const QString& what)
{
    // Turns the fraction into pixels through `page`, which need not start at the image's corner:
    // on paper and in the mailed picture the page has margins round it.
    const QRectF box(page.x() + fraction.x() * page.width(), page.y() + fraction.y() * page.height(),
                     fraction.width() * page.width(), fraction.height() * page.height());
    // The four colours found, in quadrant order, so that a failure tells a turned picture (right
    // colours, wrong places) from a missing one.
    QStringList seen;
    bool upright = true;
    for (int q = 0; q < 4; ++q) {
        // q % 2 picks left or right and q / 2 top or bottom, in the order of kQuadrants: q = 2
        // looks at (0.25, 0.75), the lower left, where blue belongs.
        const QPointF middle(box.x() + box.width() * (q % 2 ? 0.75 : 0.25),
                             box.y() + box.height() * (q / 2 ? 0.75 : 0.25));
        // A tenth of the shorter side each way keeps the sample clear of the lines where colours
        // meet, which blur when scaled. In a box 40 pixels wide and 50 high the first sample spans
        // 6 to 14 across, while the colours meet at 20. The minimum of one pixel keeps a sample in
        // tiny thumbnails.
        const double reach = std::max(1.0, std::min(box.width(), box.height()) / 10);
        const QColor mean =
            meanColour(image, QRectF(middle - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).toRect());
        seen << mean.name();
        // The loop goes on after a mismatch, so that `seen` still gets the remaining colours.
        upright = upright && nearestQuadrant(mean) == q;
    }
    EXPECT_TRUE(upright) << what.toStdString() << ": quadrants show " << seen.join(' ').toStdString();
}

// Every placed picture and the framed photo shows upright in the image of the page.
void expectEveryPicture(const Journey& j, const QImage& image, const QRectF& page, const QString& where)
{
    // The cells index `placed` directly below, so a missing or extra entry must stop the check
    // here. A frame of the wrong type is never recorded and shows up as a short list.
    ASSERT_EQ(j.placed.size(), size_t(kEmptyFrameCell + 1));
    for (int cell = 0; cell < kPictureCount; ++cell)
        expectPictureIn(image, page, fractionOfPage(*j.placed[size_t(cell)]),
                        where + QStringLiteral(", ") + QLatin1String(kPictures[cell].file));
    // The photo fills its frame: its middle shows the photo inside the frame graphic's border.
    const QRectF frame = fractionOfPage(*j.placed[kPhotoCell]);
    // An eighth comes off each edge, leaving the middle three quarters. The samples then lie
    // around 0.125 + 0.25 x 0.75 = 0.3125 of the frame's width and its mirror image, well inside
    // the border.
    expectPictureIn(
        image, page,
        frame.adjusted(frame.width() / 8, frame.height() / 8, -frame.width() / 8, -frame.height() / 8),
        where + QStringLiteral(", the framed photo"));
}

// What the empty frame shows in its middle.
QColor emptyFrameMiddle(const Journey& j, const QImage& image, const QRectF& page)
{
    const QRectF f = fractionOfPage(*j.placed[kEmptyFrameCell]);
    const QPointF middle(page.x() + (f.center().x()) * page.width(),
                         page.y() + f.center().y() * page.height());
    // Averages about six by six pixels, so one stray pixel does not decide the result.
    return meanColour(image, QRectF(middle - QPointF(3, 3), QSizeF(6, 6)).toRect());
}

// Ranges from 0 for equal colours to 765 for black against white, the same measure as in
// nearestQuadrant. Alpha does not count.
int colourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The screen and the page thumbnail show every picture; the empty frame shows the empty-photo picture.
void checkScreen(const Journey& j, mw_WindowController& window, const QString& when)
{
    // Run once after placing and once after reopening; `when` keeps the two sets of saved images
    // and messages apart.
    const std::shared_ptr<mw_Panel> panel = window.currentPanel();
    const QImage screen = pageOnScreen(*panel);
    screen.save(output(when + QStringLiteral("-page.png")));
    const QRectF whole(QPointF(), QSizeF(screen.size()));
    expectEveryPicture(j, screen, whole, when + QStringLiteral(" on screen"));
    // The limit of 12 allows small rounding differences but still tells the empty-photo ground
    // from bare white, which is 23 + 20 + 16 = 59 away.
    EXPECT_LE(colourDistance(emptyFrameMiddle(j, screen, whole), kEmptyPhoto), 12)
        << when.toStdString() << ": the empty frame asks for a photo";
    const QImage thumbnail = panel->thumbnail();
    // A null thumbnail ends the check here, after the screen has been judged, instead of failing
    // once for each picture.
    ASSERT_FALSE(thumbnail.isNull());
    thumbnail.save(output(when + QStringLiteral("-thumbnail.png")));
    expectEveryPicture(j, thumbnail, QRectF(QPointF(), QSizeF(thumbnail.size())),
                       when + QStringLiteral(" in the page thumbnail"));
}

// Files dropped on the page as the desktop's file manager drops them.
void dropFiles(mw_WindowController& window, const QStringList& files, QPointF at)
{
    // Can live on the stack because sendEvent returns only when the event has been handled. The
    // events keep just a pointer to it, so posting them instead would leave that pointer dangling.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QWidget* viewport = window.scrollView()->viewport();
    // Enter, move, drop is the order in which a widget sees a real drag. The position is in the
    // viewport's coordinates, as emptyPoint returns it.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
}

// A point of the page view that no site covers (the page's top left corner).
QPointF emptyPoint(mw_WindowController& window)
{
    const QRectF page =
        window.scrollView()->documentToViewport().mapRect(window.workspaceView().panelViewFrame());
    // A few pixels in from the corner, so the point falls on the page and not on its edge. Both
    // the drops and the click that ends the editing use it.
    return page.topLeft() + QPointF(6, 6);
}

// Inserting the pictures one by one, each moved into its cell.
std::vector<Step> pictureSteps(Journey& j)
{
    // A dropped picture takes two steps and one from the menu three, as the file panel comes
    // between: 4 x 2 + 14 x 3 = 50 steps. The functions copy `name` and `cell`, since these are
    // gone by the time the steps run.
    std::vector<Step> steps;
    for (int cell = 0; cell < kPictureCount; ++cell) {
        const Picture& picture = kPictures[cell];
        const QString name = QLatin1String(picture.file);
        if (picture.dropped) {
            steps.push_back({name + QStringLiteral(" is dropped on the page"),
                             [] { return idleWindow() != nullptr; },
                             [&j, name] {
                                 mw_WindowController* window = idleWindow();
                                 // Counted before the drop; counted after it, the new site would
                                 // be included and the next step would wait for yet another.
                                 j.sitesBefore = window->currentPanel()->sites().size();
                                 dropFiles(*window, {QDir(j.pictures).filePath(name)}, emptyPoint(*window));
                             }});
        } else {
            steps.push_back({QStringLiteral("Insert > Picture from File… for ") + name,
                             [] { return idleWindow() != nullptr; },
                             [&j] {
                                 mw_WindowController* window = idleWindow();
                                 j.sitesBefore = window->currentPanel()->sites().size();
                                 choose(window, "runImportiSigntGraphic:");
                             }});
            steps.push_back({QStringLiteral("the file panel shows for ") + name,
                             [] { return modal<QFileDialog>() != nullptr; },
                             [&j, name, cell] {
                                 // One shot of the panel is enough, so it is taken for the first
                                 // picture alone.
                                 if (cell == 0)
                                     shoot(modal<QFileDialog>(), QStringLiteral("04-picture-from-file"));
                                 answerFilePanel(QDir(j.pictures).filePath(name));
                             }});
        }
        // Shared by both ways of insertion. It needs the window free of dialogs as well as the new
        // site, so the next picture does not start while a dialog is still up.
        steps.push_back({name + QStringLiteral(" is on the page"),
                         [&j] {
                             mw_WindowController* window = idleWindow();
                             return window && window->currentPanel()->sites().size() == j.sitesBefore + 1;
                         },
                         [&j, cell, name] {
                             // The new site is taken to be the last in the page's list, the same
                             // order that the check after reopening relies on.
                             const std::shared_ptr<mw_Site> site =
                                 idleWindow()->currentPanel()->sites().back();
                             EXPECT_EQ(site->siteType(), mw_Site::kGraphic) << name.toStdString();
                             // Placed upright: a portrait picture stands taller than wide.
                             const Placement& record = site->placement()->placement();
                             // Catches a quarter turn that was not applied. A half turn leaves the
                             // proportions as they are and is found later by the quadrant colours.
                             EXPECT_LT(record.length, record.breadth)
                                 << name.toStdString() << " lies on its side";
                             putInCell(*site, cell);
                             // Cells are filled in rising order, so pushing at the end puts each
                             // site at the index of its cell.
                             j.placed.push_back(site);
                         }});
    }
    return steps;
}

// Two photo frames from the picker: the camera's photo goes into the first by Replace Photo, the second
// stays empty.
std::vector<Step> photoFrameSteps(Journey& j)
{
    std::vector<Step> steps;
    // The photo's frame comes first, which gives the two frames indices 18 and 19 in `placed`.
    for (const int cell : {kPhotoCell, kEmptyFrameCell}) {
        steps.push_back({QStringLiteral("Insert > Photo Frame…"), [] { return idleWindow() != nullptr; },
                         [&j] {
                             j.sitesBefore = idleWindow()->currentPanel()->sites().size();
                             choose(idleWindow(), "insertPhotoFrame:");
                         }});
        steps.push_back({QStringLiteral("the frame picker shows"),
                         [] {
                             // The picker can be up before its list is filled, so the step also
                             // waits for items to choose from.
                             auto* picker = modal<gg_GraphicsGrabberController>();
                             return picker && !picker->itemsModel().arrangedItems().isEmpty();
                         },
                         [cell] {
                             auto* picker = modal<gg_GraphicsGrabberController>();
                             if (cell == kPhotoCell)
                                 shoot(picker, QStringLiteral("05-frames"));
                             // A frame with a border all round, so the photo shows in its whole middle.
                             const auto& items = picker->itemsModel().arrangedItems();
                             // Searched by name, so the test does not depend on where the frame
                             // stands in the list.
                             int row = 0;
                             while (row < items.size() &&
                                    items.at(row)->name() != QLatin1String("Wooden Frame"))
                                 ++row;
                             ASSERT_LT(row, items.size()) << "the wooden frame is offered";
                             ik_BrowseView& view = picker->browseView();
                             pwtest::doubleClick(view.viewport(), view.itemFrameAtIndex(row).center());
                         }});
        steps.push_back({QStringLiteral("the frame is on the page"),
                         [&j] {
                             mw_WindowController* window = idleWindow();
                             return window && window->currentPanel()->sites().size() == j.sitesBefore + 1;
                         },
                         [&j, cell] {
                             const std::shared_ptr<mw_Site> frame =
                                 idleWindow()->currentPanel()->sites().back();
                             // Leaves the step before the site is recorded, so a site of another
                             // type cannot pass for a frame in the later checks.
                             ASSERT_EQ(frame->siteType(), mw_Site::kPhotoFrame);
                             putInCell(*frame, cell);
                             j.placed.push_back(frame);
                         }});
    }
    // The photo frame's editor opens with a double click on the frame.
    auto at = std::make_shared<QPointF>();
    // Makes a step action that sends one mouse event. The point is shared and read when the event
    // is sent, because it is not known until the press step works it out, long after these actions
    // were made.
    const auto send = [at](QEvent::Type type, Qt::MouseButtons buttons) {
        return [at, type, buttons] {
            QWidget* viewport = documentWindow()->scrollView()->viewport();
            QMouseEvent event(type, *at, viewport->mapToGlobal(*at), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        };
    };
    // Press, release, double click, release: the four events that Qt delivers for a real double
    // click, all at the same point.
    steps.push_back({QStringLiteral("the framed photo is pressed"), [] { return idleWindow() != nullptr; },
                     [&j, at, send] {
                         mw_WindowController* window = idleWindow();
                         const mw_Site& frame = *j.placed[kPhotoCell];
                         // The frame's box passes from site coordinates to the page, then to the
                         // workspace, then through the scroll view to viewport pixels. It is
                         // worked out at this moment because it depends on the current scroll
                         // position and zoom.
                         const QRectF box = window->workspaceView().workspaceRectFromPanel(
                             frame.panel()->transformRectToPanelFromLegacyPanel(frame.placement()->bounds()));
                         *at = window->scrollView()->documentToViewport().map(box.center());
                         send(QEvent::MouseButtonPress, Qt::LeftButton)();
                     }});
    // The release names the left button as the one that changed but passes no buttons as held, as
    // Qt reports it.
    steps.push_back({QStringLiteral("released"), [] { return true; }, send(QEvent::MouseButtonRelease, {})});
    steps.push_back({QStringLiteral("pressed again"), [] { return true; },
                     send(QEvent::MouseButtonDblClick, Qt::LeftButton)});
    steps.push_back(
        {QStringLiteral("released again"), [] { return true; }, send(QEvent::MouseButtonRelease, {})});
    steps.push_back({QStringLiteral("the photo frame editor shows"),
                     [] {
                         mw_WindowController* window = documentWindow();
                         auto* editor =
                             window ? window->findChild<mw_PhotoFrameEditorWindowCtrl*>() : nullptr;
                         // Waits for the animation to end, so the shot and the click on Replace
                         // Photo find the editor at rest.
                         return editor && editor->isVisible() && !editor->isAnimating();
                     },
                     [] {
                         auto* editor = documentWindow()->findChild<mw_PhotoFrameEditorWindowCtrl*>();
                         shoot(documentWindow(), QStringLiteral("06-photo-frame-editor"));
                         QToolButton* replace = editor->button(QStringLiteral("replacePhoto"));
                         ASSERT_TRUE(replace);
                         replace->click();
                     }});
    steps.push_back({QStringLiteral("the picker offers the Pictures folder"),
                     [] {
                         auto* picker = modal<gg_GraphicsGrabberController>();
                         if (!picker)
                             return false;
                         auto* tops = picker->findChild<QComboBox*>();
                         // findText gives -1 for a missing entry, so the step waits until the
                         // folder is listed.
                         return tops && tops->findText(QStringLiteral("Pictures")) >= 0;
                     },
                     [] {
                         auto* picker = modal<gg_GraphicsGrabberController>();
                         auto* tops = picker->findChild<QComboBox*>();
                         EXPECT_EQ(tops->findText(QStringLiteral("iPhoto")), -1)
                             << "no photo library of another system";
                         tops->setCurrentIndex(tops->findText(QStringLiteral("Pictures")));
                     }});
    steps.push_back({QStringLiteral("the Pictures folder lists the camera's photo"),
                     [] {
                         auto* picker = modal<gg_GraphicsGrabberController>();
                         if (!picker)
                             return false;
                         // The item carries the file's name without its extension: camera.jpg is
                         // looked for as "camera".
                         for (const auto& item : picker->itemsModel().arrangedItems())
                             if (item->name() == QLatin1String("camera"))
                                 return true;
                         return false;
                     },
                     [] {
                         auto* picker = modal<gg_GraphicsGrabberController>();
                         shoot(picker, QStringLiteral("07-pictures"));
                         const auto& items = picker->itemsModel().arrangedItems();
                         int row = 0;
                         // Has no end check because the step's condition has just found the item;
                         // a changed condition would need one here.
                         while (items.at(row)->name() != QLatin1String("camera"))
                             ++row;
                         ik_BrowseView& view = picker->browseView();
                         pwtest::doubleClick(view.viewport(), view.itemFrameAtIndex(row).center());
                     }});
    steps.push_back(
        {QStringLiteral("the frame shows the photo"),
         [&j] {
             // The cast gives null for a site that is not a photo frame. The photo counts as taken
             // over once the picker has closed and the frame has a photo path.
             const auto* frame = dynamic_cast<const mw_SitePhotoFrame*>(j.placed[kPhotoCell].get());
             return !modal<gg_GraphicsGrabberController>() && frame && !frame->photoPath().isEmpty();
         },
         [] { shoot(documentWindow(), QStringLiteral("08-photo-in-frame")); }});
    steps.push_back({QStringLiteral("the editing ends on the empty page"),
                     [] { return idleWindow() != nullptr; },
                     [] {
                         mw_WindowController* window = idleWindow();
                         // Clicking where no site lies ends the editing; the first step of the
                         // next group waits for the editor to be gone.
                         pwtest::click(window->scrollView()->viewport(), emptyPoint(*window));
                     }});
    return steps;
}

// Expects the page filled and the frame editor closing. It leaves the reopened sign in front,
// which printAndSendSteps goes on with.
std::vector<Step> saveAndReopenSteps(Journey& j)
{
    return {
        {QStringLiteral("the page shows every picture"),
         [] {
             mw_WindowController* window = idleWindow();
             return window &&
                    !window->findChild<mw_PhotoFrameEditorWindowCtrl*>(QString(), Qt::FindDirectChildrenOnly);
         },
         [&j] {
             mw_WindowController* window = idleWindow();
             shoot(window, QStringLiteral("09-placed"));
             checkScreen(j, *window, QStringLiteral("placed"));
             // The answer has to be queued before Save As asks for it.
             j.interaction.saveLocations.push_back(QUrl::fromLocalFile(j.projectPath));
             choose(window, "saveDocumentAs:");
         }},
        {QStringLiteral("the sign is saved"),
         [&j] { return idleWindow() && QFileInfo::exists(j.projectPath); },
         [] { choose(idleWindow(), "performClose:"); }},
        {QStringLiteral("the Welcome window comes back"),
         [] { return !documentWindow() && welcomeButton("onOpenFile:"); },
         [&j] {
             j.interaction.openLocations.push_back({QUrl::fromLocalFile(j.projectPath)});
             welcomeButton("onOpenFile:")->click();
         }},
        {QStringLiteral("the sign opens again"),
         [] { return idleWindow() && !visibleWindow<wc_WelcomeWindow>(); },
         [&j] {
             mw_WindowController* window = idleWindow();
             window->activateWindow();
             shoot(window, QStringLiteral("10-reopened"));
             // The reopened sites, in the same order.
             const auto& sites = window->currentPanel()->sites();
             // The sites are matched by position in the list, so a lost or added site would make
             // the cells point at the wrong ones.
             ASSERT_EQ(sites.size(), j.placed.size());
             // Until here `placed` keeps the closed document's sites alive. Replacing them makes
             // the check use the boxes read from the file, so a position lost in saving is
             // compared with what was really loaded.
             j.placed.assign(sites.begin(), sites.end());
             checkScreen(j, *window, QStringLiteral("reopened"));
         }},
    };
}

// Checks the two ways out of the program against the reopened sign, then closes it and quits,
// which ends the journey.
std::vector<Step> printAndSendSteps(Journey& j)
{
    return {
        {QStringLiteral("File > Print…"), [] { return idleWindow() != nullptr; },
         [] { choose(idleWindow(), "printDocument:"); }},
        {QStringLiteral("the print panel shows"), [] { return modal<prn_PrintPanel>() != nullptr; },
         [] {
             auto* panel = modal<prn_PrintPanel>();
             QComboBox* printers = panel->printerBox();
             // Chooses the entry that writes a PDF instead of a real printer, which makes OK lead
             // to the file panel of the next step.
             printers->setCurrentIndex(printers->findText(prn_PrintPanel::saveAsPdfTitle()));
             panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
         }},
        {QStringLiteral("the file panel asks for the PDF's name"),
         [] { return modal<QFileDialog>() != nullptr; }, [&j] { answerFilePanel(j.pdfPath); }},
        {QStringLiteral("the PDF is written"),
         [&j] { return idleWindow() && QFileInfo(j.pdfPath).size() > 0; },
         [&j] {
             const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(j.pdfPath);
             ASSERT_TRUE(pdf);
             ASSERT_EQ(pdf->numPages(), 1);
             const std::unique_ptr<Poppler::Page> page = pdf->page(0);
             // At 72 dots per inch one pixel is one PDF point, enough for the colour samples.
             constexpr double dpi = 72;
             const QImage printed = page->renderToImage(dpi, dpi);
             printed.save(output(QStringLiteral("11-printed.png")));
             // The sign prints at its size in the middle of the paper.
             const QSizeF sign = idleWindow()->currentPanel()->placement().size() * (dpi / 256);
             // A sign of 2048 x 2560 units becomes 2048 x 72 / 256 = 576 by 720 pixels. On a sheet
             // rendered at 612 x 792 it starts at (18, 36).
             const QRectF onPaper(
                 QPointF((printed.width() - sign.width()) / 2, (printed.height() - sign.height()) / 2), sign);
             expectEveryPicture(j, printed, onPaper, QStringLiteral("printed"));
             // The middle of the empty frame must be nearly paper white. The empty-photo ground
             // has a grey value of 234 and would fail.
             EXPECT_GE(qGray(emptyFrameMiddle(j, printed, onPaper).rgb()), 250)
                 << "the empty-photo picture does not print";
             choose(idleWindow(), "runSendViaEmailJPEG:");
         }},
        {QStringLiteral("the mail program has the JPEG picture"), [&j] { return !j.mailed.isEmpty(); },
         [&j] {
             const QImage sent(j.mailed.front());
             ASSERT_FALSE(sent.isNull()) << j.mailed.front().toStdString();
             sent.save(output(QStringLiteral("12-sent.png")));
             // The page fills the picture's height, centred.
             const QSizeF page = idleWindow()->currentPanel()->placement().size();
             // The smaller ratio lets the whole page fit. A page of 2048 x 2560 in a picture of
             // 1000 x 1000 has a scale of 0.390625 and fills 800 x 1000, with 100 pixels left on
             // either side.
             const double scale = std::min(sent.width() / page.width(), sent.height() / page.height());
             const QSizeF drawn = page * scale;
             const QRectF area(
                 QPointF((sent.width() - drawn.width()) / 2, (sent.height() - drawn.height()) / 2), drawn);
             expectEveryPicture(j, sent, area, QStringLiteral("sent as JPEG"));
             // The picture's ground shows in the empty frame.
             EXPECT_LE(colourDistance(emptyFrameMiddle(j, sent, area), sent.pixelColor(2, 2)), 12)
                 << "nor does it show in the picture sent";
             choose(idleWindow(), "performClose:");
         }},
        {QStringLiteral("the Welcome window comes back at the end"),
         [] { return !documentWindow() && welcomeButton("onQuit:"); },
         [] { welcomeButton("onQuit:")->click(); }},
    };
}

TEST(PictureJourney, PicturesOfEveryFormatPlacedSavedReopenedPrintedAndSent)
{
    // Declared before the steps and the driver, so it is destroyed after them; their functions
    // refer to it.
    Journey j;
    const QString folder = output(QStringLiteral("files"));
    // Clears what an earlier run left. An old project or PDF would satisfy the steps that wait for
    // these files before the program had written them.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    j.projectPath = QDir(folder).filePath(QStringLiteral("Pictures sign.plwx"));
    j.pdfPath = QDir(folder).filePath(QStringLiteral("Pictures sign.pdf"));
    j.mailFolder = QDir(folder).filePath(QStringLiteral("mailed"));
    ASSERT_TRUE(QDir().mkpath(j.mailFolder));
    // The person's Pictures folder holds the files.
    j.pictures = pf::SpecialFolders::pictures(true);
    ASSERT_FALSE(j.pictures.isEmpty());
    for (const Picture& picture : kPictures) {
        const QString name = QLatin1String(picture.file);
        // QFile::copy refuses to overwrite, so a file left in the Pictures folder by an earlier
        // run would make the copy fail.
        QFile::remove(QDir(j.pictures).filePath(name));
        ASSERT_TRUE(QFile::copy(pwtest::fixturePath(QStringLiteral("pictures/") + name),
                                QDir(j.pictures).filePath(name)));
    }

    std::vector<Step> steps = pwtest::newBlankProjectSteps(
        QStringLiteral("Signs"), QStringLiteral("Sign"),
        [](QWidget* window, const char* name) { shoot(window, QLatin1String(name)); });
    steps.push_back({QStringLiteral("the document window shows"),
                     [] { return idleWindow() && !visibleWindow<wc_WelcomeWindow>(); },
                     [] { shoot(idleWindow(), QStringLiteral("03-document")); }});
    // The order counts, as each group starts from the window and page that the one before left.
    // The calls here only build the steps; nothing runs until runJourney.
    for (auto* group : {&pictureSteps, &photoFrameSteps, &saveAndReopenSteps, &printAndSendSteps})
        for (Step& step : (*group)(j))
            steps.push_back(std::move(step));

    JourneyDriver driver(std::move(steps));
    // A named variable, so the replacement for the mail program is still in place while runJourney
    // runs. It stores into `j.mailed`, which the last steps wait for.
    const pf::ServiceOverride<mw_DocumentCommands::MailFiles> mail(
        pwtest::mailProgram(j.mailFolder, &j.mailed));
    const int code = pwtest::runJourney(driver, j.interaction);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(driver.failedStep().isEmpty()) << "waited in vain: " << driver.failedStep().toStdString();
    // An exit code of 0 alone could come from a program that ended early, so the driver is also
    // asked whether it got through its steps.
    EXPECT_TRUE(driver.finished());
}

} // namespace
