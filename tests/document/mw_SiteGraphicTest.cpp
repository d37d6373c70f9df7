/*
 * Covers the sites that show a picture or a basic shape. The graphic tests go from a file or image
 * to a site: the picture's proportions set the placement, the file's location decides between a
 * link and a copy, and unusable input gives no site. The shape tests change colours and outline on
 * a site inside a document, and check that the effect object, the model behind the site and the
 * undo history stay in step.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBasicShape.h"
#include "document/mw_SiteGraphic.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SSite.h"
#include "platform/UndoManager.h"

namespace {

using namespace mw_SiteKeys;

// Sites of one kind placed in the first page of a document, so that their changes register undo.
class SiteKindInDocument : public ::testing::Test
{
protected:
    // Empties the undo history after inserting, so that a test counts just its own steps. The
    // result is null if the site is not of the requested kind, which is why callers assert on it.
    template <class Site> std::shared_ptr<Site> place(const std::shared_ptr<mw_Site>& site)
    {
        EXPECT_TRUE(document->panels()[0]->insertSite(site, 0));
        undo().closeEventGroup();
        undo().removeAllActions();
        return std::dynamic_pointer_cast<Site>(site);
    }
    pf::UndoManager& undo() { return *document->undoManager(); }

    std::unique_ptr<mw_Document> document = doctest::sampleDocument(1, 2);
};

QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    return image;
}

// QImage::save picks the format from the file name's suffix, so the name decides whether a PNG or
// a JPEG 2000 file is written.
QString writePicture(const QTemporaryDir& folder, const QString& name, int width, int height)
{
    const QString path = folder.filePath(name);
    picture(width, height).save(path);
    return path;
}

TEST(SiteGraphic, PlacementTakesThePicturesShapeInsideFourInches)
{
    QTemporaryDir folder;
    // The longer side becomes 1024 and the other follows in proportion: 800 x 600 gives 1024 x
    // (1024 x 600 / 800) = 1024 x 768. Small pictures are enlarged the same way, so 50 x 50 also
    // fills the whole square.
    const struct
    {
        int width, height;
        double length, breadth;
        const char* format;
    } cases[] = {{800, 600, 1024, 768, "png"},
                 {300, 1200, 256, 1024, "png"},
                 {50, 50, 1024, 1024, "png"},
                 {600, 800, 768, 1024, "jp2"},
                 {1536, 2048, 768, 1024, "jp2"}};
    for (const auto& c : cases) {
        const auto placement = mw_SiteGraphic::placementFittedToPicture(writePicture(
            folder, QStringLiteral("p%1x%2.%3").arg(c.width).arg(c.height).arg(QLatin1StringView(c.format)),
            c.width, c.height));
        ASSERT_TRUE(placement);
        EXPECT_EQ(placement->size(), QSizeF(c.length, c.breadth)) << c.width << "x" << c.height << c.format;
    }
    EXPECT_EQ(mw_SiteGraphic::placementFittedToPicture(folder.filePath(QStringLiteral("none.png")))->size(),
              QSizeF(1024, 1024))
        << "no picture size: the square stays";

    // A picture handed over whole (the picture chooser, a drop, a paste) is kept as a reduced copy of
    // another format; its site takes the picture's shape all the same.
    const auto portrait = mw_SiteGraphic::graphicSiteWithImage(picture(3000, 4000));
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->placement()->size(), QSizeF(768, 1024));
}

TEST(SiteGraphic, FilesInsideTheCollectionAreLinkedOthersCopied)
{
    // This file lies inside the graphics collection, so the site keeps just the path relative to
    // that folder and does not count as a user graphic.
    const QString collection = doctest::graphicsFolder();
    const auto linked = mw_SiteGraphic::graphicSiteWithFile(collection + QStringLiteral("/art/wide.png"));
    ASSERT_TRUE(linked);
    EXPECT_FALSE(linked->isUserGraphic());
    EXPECT_EQ(linked->relativePath(), QStringLiteral("art/wide.png"));
    EXPECT_EQ(linked->siteValueDescription(), QStringLiteral("wide.png"));
    EXPECT_EQ(linked->placement()->size(), QSizeF(1024, 768));
    SSite& model = *linked->siteRef(pwtest::ModelWriteAccess::key());
    EXPECT_EQ(model.GetGraphic().category, 246) << "PNG";
    EXPECT_EQ(model.GetGraphic().refType, 1);
    EXPECT_TRUE(model.GetSiteStruct().internalStatus & SSite::kBitmapGraphic);
    // The graphic starts in its default colours, as a reopened document reads it back.
    EXPECT_TRUE(model.GetSiteStruct().internalStatus & SSite::kDefaultColors);
    EXPECT_EQ(model.GetGraphic().polyColorBits & GraphicStruct::kMapThroughTable, 0);
    EXPECT_EQ(model.GetSiteStruct().alignment, 255);

    // A file from any other folder becomes a user graphic: there is no relative path, the original
    // path is remembered, and a checksum is stored with the graphic. At 300 x 1200 the height
    // becomes 1024 and the width 256.
    QTemporaryDir elsewhere;
    const QString own = writePicture(elsewhere, QStringLiteral("holiday.png"), 300, 1200);
    const auto user = mw_SiteGraphic::graphicSiteWithFile(own);
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->isUserGraphic());
    EXPECT_EQ(user->relativePath(), QStringLiteral(""));
    EXPECT_EQ(user->originalPath(), own);
    EXPECT_EQ(user->siteValueDescription(), QStringLiteral("holiday.png"));
    EXPECT_EQ(user->placement()->size(), QSizeF(256, 1024));
    EXPECT_NE(user->siteRef()->GetGraphic().graphicCrc, 0u);
}

TEST(SiteGraphic, RefusesWhatItCannotShow)
{
    (void)doctest::graphicsFolder();
    ErrorLogCapture log;
    mw_SiteParameters parameters = doctest::siteParameters(mw_Site::kGraphic);
    // Everything else in these parameters is the ordinary graphic set, so the refusal comes down
    // to the content type.
    parameters.extra.insert(QLatin1StringView(kSitePropertyContentTypeKey), 3);
    EXPECT_FALSE(mw_Site::siteWithParameters(parameters)) << "content type 3";

    QTemporaryDir folder;
    // The file exists and can be read, so it is its type that gets it refused, not a missing path.
    QFile text(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    parameters = doctest::siteParameters(mw_Site::kGraphic);
    parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicPathKey), text.fileName());
    parameters.extra.insert(QLatin1StringView(kSitePropertyOriginalPathKey), text.fileName());
    log.take();
    EXPECT_FALSE(mw_Site::siteWithParameters(parameters)) << "a file type the placeable formats do not know";
    // Searches each logged line, since the refusal may be reported in more than one message.
    bool named = false;
    for (const std::string& line : log.lines())
        named = named || line.find("notes.txt") != std::string::npos;
    EXPECT_TRUE(named) << "the refusal names the file";

    // Four more ways to fail: a file that is not there, a name lacking its suffix though wide.png
    // exists, resource info pointing at the text file, and an empty path. Each must give no site
    // rather than an empty one.
    EXPECT_FALSE(mw_SiteGraphic::graphicSiteWithLinkOfFile(QStringLiteral("art/missing.png")));
    EXPECT_FALSE(mw_SiteGraphic::graphicSiteWithLinkOfFile(QStringLiteral("art/wide")));
    EXPECT_FALSE(
        mw_SiteGraphic::graphicSiteWithResourceInfo({{QStringLiteral("graphicPath"), text.fileName()}}));
    EXPECT_FALSE(mw_SiteGraphic::graphicSiteWithFile(QString()));
}

TEST(SiteGraphic, PathMarkersAreCutBeforeUse)
{
    // The path carries a marker in front and a query behind; both are cut, leaving
    // shapes/square.png to be looked up in the collection.
    mw_SiteParameters parameters = doctest::siteParameters(mw_Site::kGraphic);
    parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicPathKey),
                            QStringLiteral("[**REL**]shapes/square.png?ResID=1234"));
    const auto site = std::dynamic_pointer_cast<mw_SiteGraphic>(mw_Site::siteWithParameters(parameters));
    ASSERT_TRUE(site);
    EXPECT_EQ(site->relativePath(), QStringLiteral("shapes/square.png"));
}

TEST(SiteBasicShape, CategoryGivenWinsOverTheFiles)
{
    mw_SiteParameters parameters = doctest::siteParameters(mw_Site::kBasicShape);
    // The given category must reach the model unchanged instead of being worked out from the
    // graphic.
    parameters.extra.insert(QLatin1StringView(kSiteCreationMiscGraphicCategoryKey), 24);
    const auto shape = mw_Site::siteWithParameters(parameters);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->siteRef()->GetGraphic().category, 24);
    // The shape's own creation function turns down parameters meant for another kind of site.
    EXPECT_FALSE(mw_SiteBasicShape::createSSiteWithParameters(doctest::siteParameters(mw_Site::kGraphic)));
}

TEST_F(SiteKindInDocument, EachShapeStyleChangeIsOneNamedStep)
{
    const auto shape = place<mw_SiteBasicShape>(doctest::newSite(mw_Site::kBasicShape));
    ASSERT_TRUE(shape);
    // Outline widths are stored as whole units of 1/256 inch, so one point becomes 3 (3.55 cut),
    // and reading it back gives 3 x 72 / 256 = 0.84375 points.
    shape->setOutlineThickness(1.0f);
    EXPECT_EQ(shape->effect()->gradientOutlineWidth(), 3) << "1 x 256 / 72, truncated";
    EXPECT_FLOAT_EQ(shape->outlineThickness(), 0.84375f);
    EXPECT_EQ(shape->siteRef()->GetEffect().effectData.gradientData.outlineWidth, 3) << "pushed to the model";
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Outline Thickness"));
    // Ends the step here; closing the group after each change keeps the three changes from merging
    // into one.
    undo().closeEventGroup();

    // Taken after the thickness change, because the two undos below go back exactly to this point
    // and leave the new outline width in place.
    const SGradientData oldGradient = shape->effect()->gradientData();
    // A plain fill is a gradient with the same colour at both ends, so undoing it has to bring
    // back both.
    shape->setFillColor(QColor(255, 0, 0));
    EXPECT_EQ(shape->effect()->gradientStart(), QColor(255, 0, 0));
    EXPECT_EQ(shape->effect()->gradientEnd(), QColor(255, 0, 0));
    undo().closeEventGroup();

    shape->setOutlineColor(QColor(0, 0, 255));
    undo().closeEventGroup();
    EXPECT_EQ(undo().undoCount(), 3) << "one step per change, the effect's own step not registered";
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Outline Color"));

    // Takes back the outline colour, then the fill.
    undo().undo();
    undo().undo();
    EXPECT_EQ(shape->effect()->gradientData(), oldGradient) << "both gradient colours as they were";
    EXPECT_EQ(shape->siteRef()->GetEffect().effectData, shape->effect()->effectData()) << "the model follows";
    // Redo brings back the fill, the step undone last, and not the outline colour.
    undo().redo();
    EXPECT_EQ(shape->fillColor(), QColor(255, 0, 0));
}

} // namespace
