/*
 * Drives file and picture drags over the editing window's viewport with synthetic Qt events and
 * checks what becomes of the page, the undo history, the status text and the highlight. Points are
 * written in panel coordinates, turned into viewport pixels for the events and into legacy panel
 * coordinates for comparison with stored placements. The fixture gives each test three sites at
 * indexes 0 to 2, so what a drop on empty room adds starts at index 3. Some tests go round the
 * events and send the concluding command themselves, to reach the checks made after a drag was
 * accepted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteGraphic.h"
#include "document/mw_SitePhotoFrame.h"
#include "foundation/ErrorLogCapture.h"
#include "support/FakeDocumentInteraction.h"
#include "support/TestSupport.h"
#include "workspace/ClipboardTestSupport.h"
#include "workspace/mw_PanelViewDropTarget.h"
#include "workspace/mw_WindowControllerDragDropSupport.h"
#include "workspace/mw_ZoomScrollView.h"
#include "workspace/uit_HighlightTool.h"

namespace {

// In percent. At 50, a panel unit of 1/256 inch covers 72 / 256 * 0.5, about 0.14 viewport pixels,
// so one pixel spans about 7.1 units.
constexpr double kZoom = 50;

// Saves as PNG whatever the path's extension says, and returns the path so that calls can be
// nested in a file list.
QString writePicture(const QString& path, QSize size = QSize(40, 30), Qt::GlobalColor colour = Qt::yellow)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// The checksum that PNG stores after each chunk, computed bit by bit over the chunk's type and
// data but not its length. Without a matching value a reader may reject the header before it looks
// at the picture's size.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // The subtraction makes a mask from the lowest bit: 0 stays 0, and 1 wraps to all ones, so
        // the polynomial is mixed in only when the bit shifted out was set.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header announces a picture of width x height; its pixels are not there.
QString writeHugePictureHeader(const QString& path, quint32 width, quint32 height)
{
    // Type and data are kept in one array because the checksum covers both. The 13 data bytes
    // start at offset 4: width at 4, height at 8, then five single bytes, of which the last three
    // stay zero.
    QByteArray chunk("IHDR");
    chunk += QByteArray(13, '\0');
    qToBigEndian(width, chunk.data() + 4);
    qToBigEndian(height, chunk.data() + 8);
    chunk[12] = 8; // bit depth
    chunk[13] = 2; // RGB
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray length(4, '\0');
    // The length counts the data only, hence 13 and not the 17 bytes held in the chunk.
    qToBigEndian(quint32(13), length.data());
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(chunk), crc.data());
    png += length + chunk + crc;
    // Empty data and end chunks: readers stop at the data, having read the header.
    for (const char* type : {"IDAT", "IEND"}) {
        // A zero length means no data follows, so the checksum is taken over the four type letters
        // alone.
        QByteArray empty(4, '\0');
        QByteArray check(4, '\0');
        qToBigEndian(crc32(QByteArray(type)), check.data());
        png += empty + QByteArray(type) + check;
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    return path;
}

// The caller keeps the result alive for as long as events or drop infos point to it; they take a
// plain pointer.
std::unique_ptr<QMimeData> filesData(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// A page with a placeholder graphic, a placeholder photo frame and a text apart from each other, and
// empty room below them.
class DropTest : public ::testing::Test
{
protected:
    // The undo history is cleared after the three sites are in and before the window opens, so the
    // undo counts in the tests start from zero. The zoom is set last, and pending events are
    // processed so that the viewport has its final geometry before points are mapped.
    void SetUp() override
    {
        (void)doctest::graphicsFolder();
        // Centres lie 800 units or more apart while each site is 600 wide, so no two overlap and a
        // point names one site at most.
        graphic = placed(doctest::newSite(mw_Site::kGraphic), {700, 700});
        frame =
            placed(mw_SitePhotoFrame::photoframeWithParameters(doctest::siteParameters(mw_Site::kPhotoFrame)),
                   {1700, 700});
        mw_SiteParameters text{mw_Site::kBodyText, 0, mw_Placement::create(), {}};
        text.extra.insert(QLatin1StringView(mw_SiteKeys::kSitePropertyTextKey), QStringLiteral("Name here"));
        words = placed(mw_Site::siteWithParameters(text), {700, 1500});
        // Needed because placed() marks each site as a placeholder, and this text has to count as
        // real content.
        words->setIsPlaceholder(false);
        wstest::forgetUndo(*document);
        window = wstest::openWindow(*document);
        window->setZoom(kZoom);
        QCoreApplication::processEvents();
    }

    // Makes the site a 600-unit square centred on the panel point, marks it as a placeholder and
    // puts it on top. The pivot is stored in legacy coordinates as 16-bit integers, so fractions
    // are cut off. The placement is read, changed and written back whole, which keeps its other
    // values, such as the angle.
    std::shared_ptr<mw_Site> placed(std::shared_ptr<mw_Site> site, QPointF centre)
    {
        mw_Panel& page = panel();
        EXPECT_TRUE(site);
        Placement record = site->placement()->placement();
        record.length = record.breadth = 600;
        const QPointF legacy = page.transformPointFromPanelToLegacyPanel(centre);
        record.pivot = {int16_t(legacy.x()), int16_t(legacy.y())};
        site->placement()->setPlacement(record);
        site->setIsPlaceholder(true);
        page.insertSite(site, uint32_t(page.sites().size()));
        return site;
    }

    mw_Panel& panel() { return *document->panels()[0]; }
    pf::UndoManager& undo() { return *document->undoManager(); }
    QWidget* viewport() const { return window->scrollView()->viewport(); }
    // Closes the open event group first, so that the name and a following undoCount() speak of a
    // finished step.
    QString lastStep()
    {
        undo().closeEventGroup();
        return undo().undoActionName();
    }
    // Goes from panel to workspace to viewport, using an empty rectangle to carry the point. The
    // result is rounded to whole pixels, so a drop can land a few units away from the point asked
    // for.
    QPoint inViewport(const QPointF& panelPoint) const
    {
        const QRectF box = window->workspaceView().workspaceRectFromPanel(QRectF(panelPoint, QSizeF(0, 0)));
        return window->scrollView()->documentToViewport().map(box.topLeft()).toPoint();
    }
    // Stored pivots and drop infos use these coordinates, so expected points pass through here
    // before they are compared.
    QPointF legacy(const QPointF& panelPoint)
    {
        return panel().transformPointFromPanelToLegacyPanel(panelPoint);
    }
    // Enter and move over the point; whether the page takes the drag.
    bool drag(const QMimeData& data, const QPointF& panelPoint)
    {
        // The enter comes first because Qt treats a move as part of a drag already inside the
        // widget. The answer is read from the move, which is the event that repeats as the pointer
        // travels.
        QDragEnterEvent enter(inViewport(panelPoint), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &enter);
        QDragMoveEvent move(inViewport(panelPoint), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &move);
        return move.isAccepted();
    }
    void leave()
    {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(viewport(), &event);
    }
    // A whole drag: enter, move and drop at the point; whether the drop was taken.
    bool drop(const QMimeData& data, const QPointF& panelPoint)
    {
        // The answer is ignored on purpose: the drop is sent even when the drag was refused, so a
        // test can see that such a drop is not taken either.
        drag(data, panelPoint);
        QDropEvent event(inViewport(panelPoint), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &event);
        return event.isAccepted();
    }
    mw_PanelViewDropTarget* target() const { return window->findChild<mw_PanelViewDropTarget*>(); }
    QString picture(const QString& name, Qt::GlobalColor colour = Qt::yellow)
    {
        return writePicture(folder.filePath(name), QSize(40, 30), colour);
    }

    QTemporaryDir folder;
    std::unique_ptr<mw_Document> document = wstest::emptyDocument(1);
    std::unique_ptr<mw_WindowController> window;
    std::shared_ptr<mw_Site> graphic, frame, words;
    // Lies 800 units below the text's centre and so clear of the three sites, whose half side is
    // 300.
    const QPointF empty{1200, 2300};
};

// The first drag only asks whether the page takes the files; drop() then goes through a whole drag
// of its own. Three files make three sites but one undo step, so a single undo takes the page back
// to the fixture's three.
TEST_F(DropTest, FilesDroppedOnEmptyRoomBecomeGraphicsAtThePoint)
{
    const auto data = filesData({picture("a.png", Qt::red), picture("b.png", Qt::green), picture("c.png")});
    ASSERT_TRUE(drag(*data, empty));
    ASSERT_TRUE(drop(*data, empty));
    const mw_SiteList& sites = panel().sites();
    ASSERT_EQ(sites.size(), 6u);
    const QPointF point = legacy(empty);
    // The drop point went through the viewport's whole pixels.
    const double kPixel = 256.0 / 72 / (kZoom / 100);
    // The new sites lie on top of the fixture's three, all at the same point; the tolerance is one
    // viewport pixel.
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(sites[i]->siteType(), mw_Site::kGraphic);
        EXPECT_NEAR(sites[i]->placement()->pivot().x(), point.x(), kPixel);
        EXPECT_NEAR(sites[i]->placement()->pivot().y(), point.y(), kPixel);
    }
    EXPECT_EQ(lastStep(), QStringLiteral("Insert Graphic"));
    EXPECT_EQ(undo().undoCount(), 1);
    undo().undo();
    EXPECT_EQ(panel().sites().size(), 3u);
}

// Where a new picture lands on a business card (896 x 512): its own proportions, at most half the page
// each way, never enlarged, centred on the point and moved in as little as keeps it on the page.
TEST(NewPicturePlacement, KeepsProportionsAndStaysOnThePage)
{
    const QSizeF page(896, 512);
    // Points are measured from the page's centre. Half the page is 448 x 256, so 1024 x 256 is
    // scaled by 448 / 1024 to 448 x 112. A 200 x 100 picture may have its centre at most 448 - 100
    // = 348 across and 256 - 50 = 206 down, which is where (440, 250) ends up.
    const struct
    {
        const char* name;
        QSizeF size;
        QPointF at;
        QSizeF placed;
        QPointF pivot;
    } cases[] = {
        {"a large square shrinks to half the page's depth", {1024, 1024}, {0, 0}, {256, 256}, {0, 0}},
        {"a wide picture to half the page's width", {1024, 256}, {0, 0}, {448, 112}, {0, 0}},
        {"a small picture keeps its size and point", {100, 50}, {30, -20}, {100, 50}, {30, -20}},
        {"one let go by the edge moves in", {200, 100}, {440, 250}, {200, 100}, {348, 206}},
        {"one let go off the page comes back", {200, 100}, {-3000, -900}, {200, 100}, {-348, -206}},
    };
    for (const auto& c : cases) {
        const std::shared_ptr<mw_Placement> placement = mw_Placement::create();
        placement->setSize(c.size);
        mw_WindowControllerDragDropSupport::placeOnPage(*placement, page, c.at);
        EXPECT_EQ(placement->size(), c.placed) << c.name;
        EXPECT_EQ(placement->pivot(), c.pivot) << c.name;
    }
}

// Which drags the page takes, and what it says about the others.
TEST_F(DropTest, DragsOfUnplaceableThingsAreRefusedWithTheReason)
{
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << picture(QStringLiteral("p%1.png").arg(i));
    QFile notes(folder.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("just words\n");
    notes.close();
    QDir(folder.path()).mkpath(QStringLiteral("album"));
    // 20000 x 20000 is 400 million pixels, above the limit of 250 million that the message names.
    // Only the header is written, so the refusal has to come from the announced size without
    // decoding anything.
    const QString huge = writeHugePictureHeader(folder.filePath("huge.png"), 20000, 20000);
    // A panorama of 80 million pixels is read reduced as it is placed; a JPEG that large is not.
    const QString panorama = writeHugePictureHeader(folder.filePath("panorama.png"), 20000, 4000);

    struct Case
    {
        const char* name;
        std::shared_ptr<QMimeData> data;
        bool taken;
        const char* reasonHolds;
    };
    auto image = std::make_shared<QMimeData>();
    image->setImageData(QImage(20, 20, QImage::Format_RGB32));
    // Hides the fixture's text site of the same name within this test.
    auto words = std::make_shared<QMimeData>();
    words->setText(QStringLiteral("words"));
    const Case cases[] = {
        {"ten pictures", filesData(ten), true, ""},
        {"eleven pictures", filesData(ten + QStringList{picture("p10.png")}), false, "10"},
        {"a text file among pictures", filesData({ten[0], notes.fileName()}), false, "notes.txt"},
        {"a folder", filesData({folder.filePath("album")}), false, "folder"},
        {"a huge picture", filesData({huge}), false, "more than 250 million pixels"},
        {"a panorama", filesData({panorama}), true, ""},
        {"a picture without a file", image, true, ""},
        {"plain text", words, false, "pictures"},
    };
    // Taken before the first drag, as the text that has to return after each one.
    const QString before = window->scrollView()->statusPlacementDescription();
    for (const Case& c : cases) {
        EXPECT_EQ(drag(*c.data, empty), c.taken) << c.name;
        const QString status = window->scrollView()->statusPlacementDescription();
        if (!c.taken) {
            EXPECT_TRUE(status.contains(QString::fromUtf8(c.reasonHolds)))
                << c.name << ": " << status.toStdString();
        }
        // Leaving ends the drag in accepted cases too, so no case starts with a reason or state
        // left by the one before.
        leave();
        EXPECT_EQ(window->scrollView()->statusPlacementDescription(), before)
            << c.name << ": the reason goes";
    }
    EXPECT_EQ(panel().sites().size(), 3u);
}

// Files that reach the window other than through a checked drag (the file changed meanwhile, another
// sender) are told and skipped; the rest is placed.
TEST_F(DropTest, UnplaceableFilesInADropAreToldAndSkipped)
{
    // Collects the alerts, so the test can read their text and count them.
    pwtest::FakeDocumentInteraction interaction;
    QDir(folder.path()).mkpath(QStringLiteral("album"));
    const QString huge = writeHugePictureHeader(folder.filePath("huge.png"), 20000, 20000);
    ErrorLogCapture log;
    const auto data = filesData({folder.filePath("album"), picture("ok.png"), huge});
    EXPECT_FALSE(drop(*data, empty)) << "the page refuses the drag";
    // Since the page refuses this mix as a drag, the info is filled in by hand and the command is
    // sent directly. No target site is set yet, so the picture goes in as a new site at the point.
    mw_DropInfo info;
    info.panelView = viewport();
    info.pasteboard = data.get();
    info.dropOnPoint = legacy(empty);
    ASSERT_TRUE(
        window->tryToPerform(QStringLiteral("concludePanelViewDragOperation:"), QVariant::fromValue(info)));
    ASSERT_EQ(panel().sites().size(), 4u) << "the one placeable picture goes in";
    // Both bad files are named in one alert, rather than one alert each, and the file that was
    // placed is not mentioned.
    ASSERT_EQ(interaction.alerts.size(), 1u);
    EXPECT_TRUE(interaction.alerts[0].informative.contains(QStringLiteral("album")));
    EXPECT_TRUE(interaction.alerts[0].informative.contains(QStringLiteral("huge.png")));
    EXPECT_FALSE(interaction.alerts[0].informative.contains(QStringLiteral("ok.png")));

    const auto onlyHuge = filesData({huge});
    info.pasteboard = onlyHuge.get();
    // With a target set, the same command would replace that site. The only file is unusable, so
    // the graphic has to stay the same object at index 0 and a second alert is added.
    info.dropOnSite = graphic;
    window->tryToPerform(QStringLiteral("concludePanelViewDragOperation:"), QVariant::fromValue(info));
    EXPECT_EQ(panel().sites()[0], graphic) << "a refused picture replaces nothing";
    EXPECT_EQ(interaction.alerts.size(), 2u);
}

// Three kinds of target, one after the other on the same page. The graphic is undone before the
// next drop, while the photo stays in the frame, so the site count is still 3 when the text's turn
// comes.
TEST_F(DropTest, DropsOnPlaceholdersReplaceOrFill)
{
    const auto data = filesData({picture("photo.png", Qt::cyan)});
    // A placeholder graphic is replaced in place, keeping its placement.
    const Placement before = graphic->placement()->placement();
    ASSERT_TRUE(drag(*data, {700, 700}));
    ASSERT_TRUE(drop(*data, {700, 700}));
    // Replacing puts a new site object at the old index, which is why pointers are compared as
    // well as types and placements.
    ASSERT_NE(panel().sites()[0], graphic);
    EXPECT_EQ(panel().sites()[0]->siteType(), mw_Site::kGraphic);
    EXPECT_EQ(panel().sites()[0]->placement()->placement(), before);
    EXPECT_EQ(lastStep(), QStringLiteral("Replace Graphics"));
    undo().undo();
    EXPECT_EQ(panel().sites()[0], graphic);

    // A placeholder photo frame keeps its place and takes the picture as its photo.
    auto* photoFrame = qobject_cast<mw_SitePhotoFrame*>(frame.get());
    ASSERT_TRUE(drop(*data, {1700, 700}));
    // Unlike the graphic, the frame remains the same object; only its photo changes.
    EXPECT_EQ(panel().sites()[1], frame);
    EXPECT_EQ(photoFrame->photoOriginalPath(), folder.filePath("photo.png"));
    EXPECT_EQ(lastStep(), QStringLiteral("Replace Photo"));

    // A text is no drop target: the picture goes in on top of it, and replacing it does nothing.
    drop(*data, {700, 1500});
    ASSERT_EQ(panel().sites().size(), 4u);
    EXPECT_EQ(panel().sites()[2], words);
    // Counted after the drop, so that only the direct call below could change it.
    const int steps = undo().undoCount();
    window->findChild<mw_WindowControllerDragDropSupport*>()->replaceContentOfSite(words, data.get());
    EXPECT_EQ(panel().sites()[2], words);
    EXPECT_EQ(undo().undoCount(), steps);
}

// One file from the graphics folder, dropped twice. On empty room the new graphic refers to it by
// its path relative to that folder; on a placeholder it has no relative path and counts as a user
// graphic.
TEST_F(DropTest, ClipArtIsLinkedOnEmptyRoomAndEmbeddedOnAPlaceholder)
{
    const auto clipArt = filesData({QDir(doctest::graphicsFolder()).filePath("art/wide.png")});
    ASSERT_TRUE(drop(*clipArt, empty));
    // The last site is the topmost, and so the one just dropped.
    const auto* linked = qobject_cast<mw_SiteGraphic*>(panel().sites().back().get());
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->relativePath(), QStringLiteral("art/wide.png"));

    ASSERT_TRUE(drop(*clipArt, {700, 700}));
    const auto* embedded = qobject_cast<mw_SiteGraphic*>(panel().sites()[0].get());
    ASSERT_TRUE(embedded);
    EXPECT_NE(panel().sites()[0], graphic);
    EXPECT_TRUE(embedded->relativePath().isEmpty());
    EXPECT_TRUE(embedded->isUserGraphic());
}

// The placeholder under the pointer glows; the topmost of two overlapping ones.
TEST_F(DropTest, DragHighlightsThePlaceholderADropWouldReplace)
{
    const auto data = filesData({picture("photo.png")});
    ASSERT_TRUE(drag(*data, {700, 700}));
    uit_HighlightTool* tool = target()->highlightTool();
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->highlightSites(), mw_SiteList({graphic}));
    EXPECT_TRUE(tool->isHighlightEnabled());
    EXPECT_TRUE(tool->parentView()->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "mouse input passes through the highlight";

    // A person's view: the glowing outline over the placeholder.
    tool->setFixedGlowIntensity(1.2);
    window->workspaceView().settleZoom();
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("workspace/drop-highlight.png"))));
    // The middle of the placeholder's left edge: its centre less half the 600-unit side. The
    // picture shows the whole window, so the viewport point is mapped to window coordinates.
    const QPoint corner = viewport()->mapTo(window.get(), inViewport(QPointF(700 - 300, 700)));
    bool green = false;
    // Looks 3 pixels to either side, because rounding can shift the edge from the computed pixel.
    for (int dx = -3; dx <= 3 && !green; ++dx) {
        const QColor pixel = shot.pixelColor(corner + QPoint(dx, 0));
        green = pixel.green() > 180 && pixel.red() < 120 && pixel.blue() < 120;
    }
    EXPECT_TRUE(green) << "the outline is drawn on the placeholder's left edge";
    tool->setFixedGlowIntensity(-1);

    // A bare move without a new enter, as when the pointer slides off the placeholder during the
    // same drag.
    QDragMoveEvent off(inViewport(empty), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport(), &off);
    EXPECT_TRUE(tool->highlightSites().empty());
    EXPECT_FALSE(tool->isHighlightEnabled());

    // Two placeholders under the point: the one on top.
    const auto above = placed(doctest::newSite(mw_Site::kGraphic), {800, 800});
    // The squares cover 400 to 1000 and 500 to 1100 on both axes, so 750 lies in both and only the
    // stacking order decides.
    ASSERT_TRUE(drag(*data, {750, 750}));
    EXPECT_EQ(tool->highlightSites(), mw_SiteList({above}));
    leave();
    EXPECT_TRUE(tool->highlightSites().empty());
}

} // namespace

namespace {

// The outline follows a rotated placeholder's own edges, not its upright bounding box.
TEST_F(DropTest, ARotatedPlaceholderIsOutlinedAlongItsShape)
{
    // Turned about its pivot, the square keeps its centre at (700, 700), so the drag point still
    // hits it.
    Placement record = graphic->placement()->placement();
    record.baselineAngle = 8192; // an eighth of a turn
    graphic->placement()->setPlacement(record);
    const auto data = filesData({picture("photo.png")});
    ASSERT_TRUE(drag(*data, {700, 700}));
    uit_HighlightTool* tool = target()->highlightTool();
    ASSERT_TRUE(tool);
    tool->setFixedGlowIntensity(0);
    // The tool draws straight onto a transparent image of the viewport's size, so any opaque pixel
    // comes from the outline and not from the page beneath it.
    QImage image(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    tool->draw(painter, image.rect());
    painter.end();

    // Half the side of the 600-unit square, in viewport pixels.
    const double half = 300 * 72.0 / 256 * kZoom / 100;
    // Half the side is 300 * 72 / 256 * 0.5, about 42.2 pixels. After an eighth of a turn an
    // edge's middle lies 42.2 pixels out along the diagonal, at about (29.8, 29.8), and a corner
    // 59.7 pixels out on the horizontal; the upright corner at (42.2, 42.2) is then outside the
    // shape.
    const QPointF centre = inViewport({700, 700});
    const auto drawn = [&](QPointF offset) {
        return image.pixelColor((centre + offset).toPoint()).alpha() > 128;
    };
    EXPECT_TRUE(drawn({half / std::sqrt(2.0), half / std::sqrt(2.0)})) << "the middle of a turned edge";
    EXPECT_TRUE(drawn({half * std::sqrt(2.0) - 2, 0})) << "a corner turned onto the horizontal";
    EXPECT_FALSE(drawn({half, half})) << "the upright box's corner";
    EXPECT_FALSE(drawn({0, 0})) << "the inside stays clear";
}

} // namespace
