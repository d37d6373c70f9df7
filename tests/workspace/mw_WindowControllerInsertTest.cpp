/*
 * Checks the insert commands: which site each puts on the page, at which end of the stack, at what
 * size, in which colours and under which undo name. The fixture writes small pictures into a
 * temporary clip-art folder and overrides the window services that would ask a person for a file,
 * so a command runs to its end without a dialog. Most tests perform a command and look at the last
 * site of the panel, since the list runs bottom first. The graphics path is one setting for the
 * process, set before the base fixture is set up and cleared in TearDown. The last test follows
 * placed pictures through saves, deleted copies and emptied caches.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include "document/mw_GraphicBrowser.h"
#include "document/mw_GraphicPaths.h"
#include "document/mw_SiteKeys.h"
#include "document/mw_SiteStipplex.h"
#include "engine/catalogues/colorRegistryNSColorExt.h"
#include "document/DocumentTestSupport.h"
#include "model/GraphicStruct.h"
#include "model/SDapStruct.h"
#include "model/SGraphicDataCache.h"
#include "persistence/ds_SiteGraphicSource.h"
#include "platform/Bundle.h"
#include "workspace/CommandTestSupport.h"
#include "workspace/mw_WindowControllerDragDropSupport.h"
#include "workspace/mw_ZoomScrollView.h"
#include "support/TestSupport.h"

namespace {

using mw_WindowServices::BasicShape;
using mw_WindowServices::GraphicCollection;
using mw_WindowServices::TakenPicture;

// A clip-art folder with one picture per collection; the picker answers the collection's picture.
class InsertTest : public wstest::CommandTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(clipArt.isValid());
        mw_GraphicPaths::setGraphicsPath(clipArt.path());
        files = {{GraphicCollection::BasicShapes, picture("Shapes/star.png", {300, 300})},
                 {GraphicCollection::Borders, picture("Borders/vine.png", {400, 500})},
                 {GraphicCollection::Backgrounds, picture("Backgrounds/sky.png", {400, 500})},
                 {GraphicCollection::PhotoFrames, picture("Frames/wide.png", {1000, 500})}};
        shapes = {{BasicShape::Triangle, picture("Shapes/triangle.png", {200, 200})},
                  {BasicShape::Circle, picture("Shapes/circle.png", {200, 200})},
                  {BasicShape::Square, picture("Shapes/square.png", {200, 200})}};
        wstest::CommandTest::SetUp();
        // The overrides come after the base setup, and they look the path up when called. A test
        // can therefore change an entry of files later and have the picker answer with it.
        services.override<mw_WindowServices::PromptForUrl>(
            [this](GraphicCollection collection) -> std::optional<QUrl> {
                ++prompts;
                // A cancelled picker is an empty URL inside the optional, which differs from an
                // empty optional.
                if (cancel)
                    return QUrl();
                return QUrl::fromLocalFile(files.at(collection));
            });
        services.override<mw_WindowServices::BasicShapePath>(
            [this](BasicShape shape) { return shapes.at(shape); });
    }
    // The folder disappears with the fixture, so the path must not go on pointing at it in later
    // tests.
    void TearDown() override { mw_GraphicPaths::setGraphicsPath(QString()); }

    QString picture(const QString& name, QSize size)
    {
        const QString path = clipArt.filePath(name);
        // Saving an image does not create missing folders, so the collection's folder is made
        // first.
        QDir().mkpath(QFileInfo(path).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Owns the folder and removes it, with the pictures in it, when the fixture is destroyed.
    QTemporaryDir clipArt;
    std::map<GraphicCollection, QString> files;
    std::map<BasicShape, QString> shapes;
    bool cancel = false;
    int prompts = 0;
};

TEST_F(InsertTest, EachCommandPutsItsSiteOnThePageAsOneNamedStep)
{
    // The sizes show two rules. The 1000 x 500 photo frame becomes 2048 x 1024 and keeps its ratio
    // of 2 to 1. The 400 x 500 border and background become 2048 x 2688, so they do not keep
    // theirs.
    const struct
    {
        const char* id;
        int siteType;
        bool onTop;
        const char* undoName;
        wstest::UsageEvent event;
        QSizeF size; // empty: not checked
    } cases[] = {
        {"insertBodyText:", mw_Site::kBodyText, true, "Insert Text", {11, 41, {}}, {512, 512}},
        {"insertBasicShapes:",
         mw_Site::kBasicShape,
         true,
         "Insert Basic Shape",
         {11, 110, "inserts a basic shape triangle"},
         {1024, 1024}},
        {"insertTriangle:",
         mw_Site::kBasicShape,
         true,
         "Insert Basic Shape",
         {11, 111, "inserts triangle"},
         {}},
        {"insertEllipse:", mw_Site::kBasicShape, true, "Insert Ellipse", {11, 112, "inserts ellipse"}, {}},
        {"insertRectangle:",
         mw_Site::kBasicShape,
         true,
         "Insert Rectangle",
         {11, 113, "inserts rectangle"},
         {}},
        {"insertBorder:",
         mw_Site::kGraphic,
         false,
         "Insert Border",
         {11, 33, "inserts border"},
         {2048, 2688}},
        {"insertGraphicBackground:",
         mw_Site::kGraphic,
         false,
         "Insert Background",
         {11, 31, {}},
         {2048, 2688}},
        {"insertFill:", mw_Site::kFill, true, "Insert Fill", {11, 114, {}}, {1024, 1024}},
        {"insertFrame:", mw_Site::kFill, true, "Insert Frame", {11, 115, {}}, {1024, 1024}},
        {"insertFillBackground:",
         mw_Site::kFill,
         false,
         "Insert Background Fill",
         {11, 117, {}},
         {2048, 2688}},
        {"insertPhotoFrame:", mw_Site::kPhotoFrame, true, "Insert Photo Frame", {11, 118, {}}, {2048, 1024}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A known selection to start from, so that undo can be seen to bring it back.
        select("B");
        wstest::forgetUndo(*document);
        // Emptied for each command, because the check below wants exactly one event and would also
        // fail on leftovers.
        services.events.clear();
        ASSERT_TRUE(perform(c.id));
        // The undo at the end of each round takes the page back to five sites, so one insert makes
        // six.
        ASSERT_EQ(panel().sites().size(), 6u);
        // Index 0 is the bottom of the stack, so a background is found at the front and the other
        // sites at the back.
        const auto added = c.onTop ? panel().sites().back() : panel().sites().front();
        EXPECT_EQ(added->siteType(), c.siteType);
        EXPECT_EQ(order(), c.onTop ? "ABCDE?" : "?ABCDE") << "fills and text on top, backgrounds below all";
        EXPECT_EQ(window->selection().selectedSites(), mw_SiteList{added});
        if (!c.size.isEmpty()) {
            // A text box or a fill has no picture to take its size from, so the numbers expected
            // for them are the command's own defaults.
            EXPECT_EQ(added->placement()->size(), c.size);
        }
        EXPECT_EQ(undo().undoCount(), 1);
        EXPECT_EQ(undo().undoActionName(), QString::fromLatin1(c.undoName));
        EXPECT_EQ(services.events, std::vector<wstest::UsageEvent>{c.event});

        undo().undo();
        EXPECT_EQ(order(), "ABCDE");
        EXPECT_EQ(selected(), "B") << "undo brings the selection back";
    }
}

// The colour of the page under a panel point, the page drawn at 1/8 scale as the screen draws it.
QColor drawnColour(const mw_Panel& page, QPointF point)
{
    // A page of 2048 x 2688 gives an image of 256 x 336.
    const QSizeF size = page.placement().size() / 8;
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        painter.scale(1.0 / 8, 1.0 / 8);
        page.draw(painter);
    }
    // The point shrinks by the same factor as the page: (1024, 1344) reads the pixel at (128,
    // 168).
    return image.pixelColor((point / 8).toPoint());
}

bool nearColour(const QColor& a, const QColor& b)
{
    // Allows a small difference in each channel, since the two colours compared come from
    // different kinds of site. Against a red of 100, 106 still passes and 107 does not.
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
           std::abs(a.blue() - b.blue()) <= 6;
}

// A basic shape is inserted in the colours the picker shows its file in, and a copy keeps them, in the
// same window and in another.
TEST_F(InsertTest, BasicShapesKeepTheLookOfTheirFile)
{
    // Hides the fixture's member of the same name: this test needs the real clip art from the
    // application's support folder and not the painted squares.
    const QString clipArt = pf::Bundle::main().sharedSupportPath() + QStringLiteral("/Graphics");
    for (const char* name : {"Circle.eps", "Diamond.eps", "Square.eps"}) {
        SCOPED_TRACE(name);
        rebuild();
        mw_GraphicPaths::setGraphicsPath(clipArt);
        const QString file = QStringLiteral("Basic Shapes/") + QLatin1String(name);
        // Enough to redirect the picker, because the override reads this map at the moment it is
        // asked.
        files[GraphicCollection::BasicShapes] = clipArt + QLatin1Char('/') + file;
        select("");
        ASSERT_TRUE(perform("insertBasicShapes:"));
        const auto shape = panel().sites().back();
        ASSERT_EQ(shape->siteType(), mw_Site::kBasicShape);
        // Taken once and used for every sample below, which works because the sites compared all
        // share one placement.
        const QPointF centre = wstest::centre(panel(), *shape);

        // The file as the picker draws it: a graphic in its own colours, alone on the second page.
        mw_Panel& second = *document->panels()[1];
        // The placement is cloned, so the two sites have equal but separate ones and the same
        // point can be read on both pages.
        mw_SiteParameters asFile{mw_Site::kGraphic, 0, shape->placement()->clone(), {}};
        // The path is relative to the graphics path set above.
        asFile.extra.insert(QLatin1StringView(mw_SiteKeys::kSitePropertyGraphicPathKey), file);
        asFile.extra.insert(QLatin1StringView(mw_SiteKeys::kSitePropertyGraphicNameKey), QLatin1String(name));
        second.insertSite(mw_Site::siteWithParameters(asFile), 0);
        const QColor picked = drawnColour(second, centre);
        const QColor inserted = drawnColour(panel(), centre);
        EXPECT_TRUE(nearColour(inserted, picked))
            << inserted.name().toStdString() << " where the file is " << picked.name().toStdString();

        ASSERT_TRUE(perform("copy:"));
        ASSERT_TRUE(perform("paste:"));
        ASSERT_EQ(panel().sites().back()->siteType(), mw_Site::kBasicShape);
        // Shows that the last site is now the copy, so the colour read next is that of the copy
        // covering the original.
        ASSERT_NE(panel().sites().back(), shape);
        // Compared by exact name with no tolerance: the copy is the same kind of site as the
        // original and has to be drawn just the same.
        EXPECT_EQ(drawnColour(panel(), centre).name(), inserted.name()) << "the paste lies on the original";

        auto other = wstest::emptyDocument(1);
        auto otherWindow = wstest::showWindow(*other);
        // The clipboard still holds the copy made in the first window.
        ASSERT_TRUE(otherWindow->tryToPerform(QStringLiteral("paste:")));
        EXPECT_EQ(drawnColour(*other->panels()[0], centre).name(), inserted.name())
            << "pasted into another window";
    }
}

TEST_F(InsertTest, UndoShowsThePageTheSiteWasInsertedOn)
{
    ASSERT_TRUE(perform("insertFill:"));
    // Leaves the page that holds the new fill, so that the undo has to turn back to it.
    window->setNavigationIndex(1);
    undo().undo();
    EXPECT_EQ(window->navigationIndex(), 0u);
    EXPECT_EQ(order(), "ABCDE");
    undo().redo();
    // Redo puts the fill on the first page again, which is where the undo left the window.
    EXPECT_EQ(panel().sites().size(), 6u);
}

TEST_F(InsertTest, ANewTextBoxStaysOnASmallPage)
{
    // A 1 x 2-5/8 inch address label, and a page narrower than the usual box.
    const struct
    {
        QSizeF page;
        QSizeF box;
    } cases[] = {{{672, 256}, {512, 224}}, {{300, 900}, {268, 512}}, {{2048, 2688}, {512, 512}}};
    // The boxes expected fit the smaller of 512 and the page side less 32. For 672 x 256 the width
    // is 512 and the height 256 - 32 = 224. For 300 x 900 the width is 300 - 32 = 268 and the
    // height stays 512.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.width() << " x " << c.page.height());
        rebuild();
        panel().setPlacement(QRectF(QPointF(), c.page));
        ASSERT_TRUE(perform("insertBodyText:"));
        const auto text = panel().sites().back();
        ASSERT_EQ(text->siteType(), mw_Site::kBodyText);
        EXPECT_EQ(text->placement()->size(), c.box);
        // A zero pivot is the centre of the page, so a box smaller than the page leaves an equal
        // margin on opposite sides.
        EXPECT_EQ(text->placement()->pivot(), QPointF());
    }
}

TEST_F(InsertTest, TheFrameIsATransparentFillWithAnEdge)
{
    ASSERT_TRUE(perform("insertFrame:"));
    const auto* frame = dynamic_cast<mw_SiteStipplex*>(panel().sites().back().get());
    // Stops the test if the site is of another type or has no effect, since the checks below go
    // through both pointers.
    ASSERT_TRUE(frame && frame->effect());
    EXPECT_EQ(frame->effect()->effectCode().Code, 0) << "a plain face: surface 3 outlines, no bands";
    EXPECT_EQ(frame->effect()->colorAtSurface(2), colorRegistryNSColorExt::colorFromDapColor(0));
    EXPECT_EQ(frame->effect()->colorAtSurface(3), colorRegistryNSColorExt::colorFromDapColor(17));
    EXPECT_EQ(frame->alignX(), 80);
    EXPECT_EQ(frame->alignY(), 4);
}

// A vector frame takes its bounding box's aspect ratio, so that its photo shows only where the frame is.
TEST_F(InsertTest, AnEPSPhotoFrameTakesItsBoundingBoxShape)
{
    const QString path = clipArt.filePath(QStringLiteral("Frames/wide.eps"));
    // The box is 200 x 100, so the frame has to come out at 2 to 1, which is 2048 x 1024. The line
    // is 10 wide and centred on the box's edge, so its ink reaches 5 units outside. The size has
    // to follow the stated box and not the ink.
    QFile eps(path);
    ASSERT_TRUE(eps.open(QIODevice::WriteOnly));
    eps.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 100\n%%EndComments\n"
              "0 0 moveto 200 0 lineto 200 100 lineto 0 100 lineto closepath 10 setlinewidth stroke\n");
    // Closing writes out what is still buffered, so the command finds the whole file.
    eps.close();
    files[GraphicCollection::PhotoFrames] = path;
    ASSERT_TRUE(perform("insertPhotoFrame:"));
    const auto frame = panel().sites().back();
    EXPECT_EQ(frame->siteType(), mw_Site::kPhotoFrame);
    EXPECT_EQ(frame->placement()->size(), QSizeF(2048, 1024));
}

// A chosen file is placed with its own data: an EPS or a PDF stays a vector graphic, a photo keeps its file.
TEST_F(InsertTest, AChosenPictureFileIsPlacedAsItsOwnFormat)
{
    const struct
    {
        const char* file;
        uint16_t category;
    } cases[] = {{"page.pdf", GraphicStruct::kPDFCategory},
                 {"preview.eps", GraphicStruct::kDapCategory},
                 {"camera.jpg", 242}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Counted in each round, because the pictures of the earlier rounds stay on the page.
        const size_t before = panel().sites().size();
        // Installed anew for each case because it refers to the loop's own variable. It takes the
        // place of the one before.
        services.override<mw_WindowServices::TakePicture>(
            [&](QWidget*, std::function<void(int, const TakenPicture&)> done) {
                // Answers at once, before the command returns, so the result can be checked
                // straight after. The image is empty, so the picture can only come from the file.
                done(1, {QImage(), pwtest::fixturePath(QStringLiteral("pictures/") + QLatin1String(c.file))});
            });
        ASSERT_TRUE(perform("runImportiSigntGraphic:"));
        ASSERT_EQ(panel().sites().size(), before + 1);
        const auto graphic = panel().sites().back();
        EXPECT_EQ(graphic->siteType(), mw_Site::kGraphic);
        EXPECT_EQ(graphic->siteRef()->GetGraphic().category, c.category);
        EXPECT_EQ(graphic->placement()->pivot(), QPointF(0, 0));
    }
}

TEST_F(InsertTest, InsertGraphicOpensTheBrowserWithNothingSelected)
{
    // Counts how often it is shown and collects the paths it is asked to select, so that a request
    // too many would show up.
    struct Browser : mw_GraphicBrowser
    {
        void showWindow() override { ++shown; }
        void hideWindow() override {}
        void selectItemWithItemPath(const QString& path) override { selected << path; }
        int shown = 0;
        QStringList selected;
    } browser;
    {
        // Stands in for the shared browser only until the inner block ends. The results are read
        // from the object itself afterwards.
        const pf::ServiceOverride<mw_GraphicBrowser::Shared> shared(&browser);
        // Starts with two sites selected, so the empty selection found at the end must come from
        // the command.
        select("AB");
        ASSERT_TRUE(perform("insertGraphic:"));
    }
    EXPECT_EQ(browser.shown, 1);
    EXPECT_TRUE(browser.selected.isEmpty());
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(order(), "ABCDE");
    // Opening the browser and clearing the selection change nothing in the document, so there is
    // no step to undo.
    EXPECT_FALSE(undo().canUndo());
}

} // namespace

// Copies written beside the project (a save to another file, the copy a mail takes) and gone again: a
// picture placed twice is still found, drawn and saved, with the caches emptied.
TEST_F(InsertTest, ACopyOfTheProjectLeavesItsPicturesWithIt)
{
    QTemporaryDir folder;
    // A project begun from a design: its file holds none of the pictures placed since.
    window.reset();
    // The old window is closed first, as it was opened on the document that is replaced here.
    document = std::make_unique<mw_Document>();
    pf::Document::Error error;
    ASSERT_TRUE(document->readFromUrl(
        QUrl::fromLocalFile(pf::Bundle::main().root() +
                            QStringLiteral("/SharedSupport/Templates/Blanks/Crafts/Craft.plwx")),
        document->documentTypes().defaultType(), &error));
    window = wstest::showWindow(*document);
    // The same picture dropped twice: its copies are one graphic.
    for (const QPointF point : {QPointF(-100, -50), QPointF(120, 80)}) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(pwtest::fixturePath(QStringLiteral("pictures/web.gif")))});
        mw_DropInfo info;
        info.panelView = window->scrollView()->viewport();
        // The drop information only points at the data, which therefore has to outlive the
        // command. Both belong to the same round of the loop.
        info.pasteboard = &data;
        info.dropOnPoint = point;
        ASSERT_TRUE(perform("concludePanelViewDragOperation:", QVariant::fromValue(info)));
        // Each placing followed by a copy, and the copy gone again.
        const QString copy = folder.filePath(QStringLiteral("copy.plwx"));
        // Saving a copy must leave the open document's pictures where they were. If it made them
        // depend on the file just written, removing that file would lose them.
        ASSERT_TRUE(document->saveToUrl(QUrl::fromLocalFile(copy), document->documentTypes().defaultType(),
                                        pf::Document::SaveOperation::SaveTo, &error));
        QFile::remove(copy);
    }
    // The two drops are the topmost sites, so they are the last two in the list.
    const std::vector<std::shared_ptr<mw_Site>> pictures(panel().sites().end() - 2, panel().sites().end());
    const QString own = folder.filePath(QStringLiteral("own.plwx"));
    // Both caches are emptied before the lookup. Otherwise the data could come from memory, and
    // the check would pass although the picture's source was gone.
    const auto placedAgain = [&] {
        SGraphicDataCache::Shared().Clear();
        ds_SiteGraphicSource::Instance().Clear();
        return std::all_of(pictures.begin(), pictures.end(), [](const std::shared_ptr<mw_Site>& picture) {
            return !SDapStruct::FindImageData(*picture->siteRef(pwtest::ModelWriteAccess::key()))
                        .data.isEmpty();
        });
    };
    // A first check before the next copies are made, so that a failure further down can be put
    // down to those.
    ASSERT_TRUE(placedAgain());
    const QString copy = folder.filePath(QStringLiteral("copy.plwx"));
    ASSERT_TRUE(document->saveToUrl(QUrl::fromLocalFile(copy), document->documentTypes().defaultType(),
                                    pf::Document::SaveOperation::SaveTo, &error));
    // The second way of writing a copy, tried together with the first. Both files are then removed
    // before the pictures are looked up again.
    ASSERT_TRUE(
        document->writeCopyToUrl(QUrl::fromLocalFile(folder.filePath(QStringLiteral("mailed.plwx"))), 0));
    QFile::remove(copy);
    QFile::remove(folder.filePath(QStringLiteral("mailed.plwx")));
    EXPECT_TRUE(placedAgain());

    // This save takes the document to a file of its own, which is kept and read back below.
    ASSERT_TRUE(document->saveToUrl(QUrl::fromLocalFile(own), document->documentTypes().defaultType(),
                                    pf::Document::SaveOperation::Save, &error));
    mw_Document reread;
    ASSERT_TRUE(reread.readFromUrl(QUrl::fromLocalFile(own), reread.documentTypes().defaultType(), &error));
    // Emptied after the reading, so nothing cached while saving or loading can stand in for what
    // the reread document provides.
    SGraphicDataCache::Shared().Clear();
    ds_SiteGraphicSource::Instance().Clear();
    // Only the topmost of the two pictures is looked up here. Both were dropped from the same
    // file.
    EXPECT_FALSE(SDapStruct::FindImageData(
                     *reread.panels()[0]->sites().back()->siteRef(pwtest::ModelWriteAccess::key()))
                     .data.isEmpty());
}
