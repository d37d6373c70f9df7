#include <gtest/gtest.h>

#include <QRegularExpression>

#include "foundation/ErrorLogCapture.h"
#include "model/SDapStruct.h"
#include "model/dm_EnginePanelRenderer.h"
#include "model/dm_PanelRenderer.h"
#include "persistence/SXMLThumbnailParser.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "persistence/ResourceFixture.h"

namespace {

QByteArray readAll(const QString& file)
{
    return pwtest::readFile(file);
}

// Bitmaps are kept in a form of their own: their pixels must match; other graphics their bytes.
bool sameContent(const mw_Graphic::ImageData& data, const QByteArray& original)
{
    if (data.category != mw_Graphic::kBitmapCategory)
        return data.data == original;
    const QImage kept = QImage::fromData(data.data).convertToFormat(QImage::Format_RGB32);
    return !kept.isNull() && kept == QImage::fromData(original).convertToFormat(QImage::Format_RGB32);
}

std::vector<HORef<SSite>> sitesOf(dm_MWModel& model)
{
    const HORef<SPanel> panel = model.GetPanel(0);
    return {panel->GetSiteList().begin(), panel->GetSiteList().end()};
}

// The "Data" entries of a saved document: identifier -> path.
std::vector<std::pair<QString, QString>> entriesOf(const QString& file)
{
    std::vector<std::pair<QString, QString>> entries;
    const auto document = xml_DOMImpl::CreateXMLDocument(file);
    if (!document)
        return entries;
    for (const xml_Node& entry :
         document->selectNodes(QStringLiteral("/MWDocument/Resource/GraphicData/Data")))
        entries.emplace_back(entry.selectNode(QStringLiteral("ResID")).getText(),
                             entry.selectNode(QStringLiteral("Path")).getText());
    return entries;
}

class ResourcePartTest : public ResourceFixture
{
};

// Bitmaps, PDF, EPS and photos travel inside the document: moved elsewhere, with the originals and
// this session's copies gone, it still shows every graphic; saved again it carries them unchanged.
TEST_F(ResourcePartTest, GraphicsTravelInsideTheDocument)
{
    const QString png = writePicture(QStringLiteral("in/red.png"), Qt::red, {64, 64}, "PNG");
    const QString pdf = writePDF(QStringLiteral("in/blue.pdf"), Qt::blue);
    const QString eps =
        write(QStringLiteral("in/square.eps"), readAll(pwtest::fixturePath("epsdap/square.eps")));
    const QString photo = writePicture(QStringLiteral("in/photo.jpg"), Qt::green, {80, 60}, "JPEG");
    const QString frameFile = writePicture(QStringLiteral("in/frame.png"), Qt::yellow, {32, 32}, "PNG");
    const QStringList originals{png, pdf, eps, photo, frameFile};
    std::map<QString, QByteArray> bytes;
    for (const QString& file : originals)
        bytes[QFileInfo(file).fileName()] = readAll(file);

    auto model = project();
    SPanel::SiteList& sites = model->GetPanel(0)->GetSiteList();
    for (const QString& file : {png, pdf, eps})
        sites.push_back(placed(takeIn(file)));
    HORef<SSite> frame = placed(takeIn(frameFile), SSite::kPhotoFrameKind);
    putPhoto(*frame, takeIn(photo));
    sites.push_back(frame);
    sites.front()->GetSiteStruct().placement.pivot = {-300, -300};

    ASSERT_TRUE(save(*model, path(QStringLiteral("first/card.plwx"))));
    const auto written = entriesOf(path(QStringLiteral("first/card.plwx")));
    ASSERT_EQ(written.size(), 5u);
    // The sites now name their entries, by the file's name and the UUID the site carries.
    for (const HORef<SSite>& site : sites) {
        const QString reference = QFileInfo(site->GetGraphic().GraphicName()).fileName() +
                                  QStringLiteral("?ResID=") + site->GetSiteUUID();
        EXPECT_EQ(site->MiscGraphicFile(), reference);
    }
    const auto* savedFrame = dynamic_cast<const SSitePhotoFrame*>(frame.get());
    EXPECT_TRUE(
        savedFrame->GetPhotoPath().endsWith(QStringLiteral(".jpg?ResID=") + savedFrame->GetPhotoUUID()));

    // Another folder, another session, nothing left of the files it was made from.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("second"))));
    ASSERT_TRUE(
        QFile::rename(path(QStringLiteral("first/card.plwx")), path(QStringLiteral("second/card.plwx"))));
    for (const QString& file : originals)
        ASSERT_TRUE(QFile::remove(file));
    ForgetSession();

    auto reopened = open(path(QStringLiteral("second/card.plwx")));
    ASSERT_TRUE(reopened);
    const auto shown = sitesOf(*reopened);
    ASSERT_EQ(shown.size(), 4u);
    const std::pair<const char*, int> expected[] = {{"red.png", mw_Graphic::kBitmapCategory},
                                                    {"blue.pdf", mw_Graphic::kPDFCategory},
                                                    {"square.eps", mw_Graphic::kEPSCategory},
                                                    {"frame.png", mw_Graphic::kBitmapCategory}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        const mw_Graphic::ImageData data = SDapStruct::FindImageData(*shown[i]);
        EXPECT_EQ(data.category, expected[i].second);
        EXPECT_TRUE(sameContent(data, bytes[QString::fromLatin1(expected[i].first)]));
    }
    auto& reopenedFrame = dynamic_cast<SSitePhotoFrame&>(*shown[3]);
    EXPECT_TRUE(sameContent(reopenedFrame.PhotoImageDataOfPath(reopenedFrame.GetPhotoPath()),
                            bytes[QStringLiteral("photo.jpg")]));

    // Drawn, the bitmap is where its site is.
    const QImage drawn =
        dm_EnginePanelRenderer::Instance().DrawPanel(reopened->GetPanel(0), 256, 256, Qt::white, 72.0f, true);
    ASSERT_FALSE(drawn.isNull());
    const SPanel::PanelStruct& panel = reopened->GetPanel(0)->GetPanelStruct();
    const double scale = double(drawn.width()) / panel.layoutWidth;
    const QPoint redCentre(int(drawn.width() / 2.0 - 300 * scale), int(drawn.height() / 2.0 - 300 * scale));
    EXPECT_EQ(drawn.pixelColor(redCentre), QColor(Qt::red));

    // Saved again from there, every entry is copied as it was.
    ForgetSession();
    ASSERT_TRUE(save(*reopened, path(QStringLiteral("third/card.plwx"))));
    EXPECT_EQ(entriesOf(path(QStringLiteral("third/card.plwx"))),
              entriesOf(path(QStringLiteral("second/card.plwx"))));
    const auto carried = xml_DOMImpl::CreateXMLDocument(path(QStringLiteral("third/card.plwx")));
    const auto source = xml_DOMImpl::CreateXMLDocument(path(QStringLiteral("second/card.plwx")));
    EXPECT_EQ(carried->selectNode(QStringLiteral("//GraphicData")).getXMLData(),
              source->selectNode(QStringLiteral("//GraphicData")).getXMLData());
}

// The thumbnails of a document are read without the project or its graphics.
TEST_F(ResourcePartTest, ThumbnailsReadWithoutOpeningTheProject)
{
    auto model = project();
    model->GetPanel(0)->GetSiteList().push_back(
        placed(takeIn(writePicture(QStringLiteral("red.png"), Qt::red, {64, 64}, "PNG"))));
    ASSERT_TRUE(save(*model, path(QStringLiteral("sign.plwx"))));

    const SXMLThumbnailParser thumbnails(QUrl::fromLocalFile(path(QStringLiteral("sign.plwx"))));
    const QImage image = thumbnails.GetThumbnailWithDimensions(512);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(std::max(image.width(), image.height()), 512);
    EXPECT_TRUE(thumbnails.GetThumbnailImage(QStringLiteral("0"), QStringLiteral("256"), false).isNull());
}

// Without a rendering the thumbnails the document carried are saved again, never dropped.
TEST_F(ResourcePartTest, SavesKeepCarriedThumbnailsWhenNothingRenders)
{
    auto card = project("MWGC");
    ASSERT_TRUE(save(*card, path(QStringLiteral("card.plwx"))));
    auto reopened = open(path(QStringLiteral("card.plwx")));
    ASSERT_TRUE(reopened);

    bool saved = false;
    {
        const pf::ServiceOverride<dm_PanelRenderer::Installation> none(nullptr);
        saved = save(*reopened, path(QStringLiteral("again.plwx")));
    }
    ASSERT_TRUE(saved);

    const auto original = xml_DOMImpl::CreateXMLDocument(path(QStringLiteral("card.plwx")));
    const auto again = xml_DOMImpl::CreateXMLDocument(path(QStringLiteral("again.plwx")));
    const std::vector<xml_Node> thumbnails =
        again->selectNodes(QStringLiteral("/MWDocument/Resource/thumbnail"));
    ASSERT_EQ(thumbnails.size(), card->GetPanelCount());
    for (uint32_t i = 0; i < card->GetPanelCount(); ++i)
        EXPECT_EQ(thumbnails[i].getXMLData(),
                  original->selectNodes(QStringLiteral("/MWDocument/Resource/thumbnail"))[i].getXMLData());
}

// Queries: the form the program writes, the older form as a fallback, and the last of several matches.
TEST_F(ResourcePartTest, ThumbnailQueries)
{
    auto base64 = [](const QColor& colour, int side) {
        return encoded(picture(colour, {side, side}), "PNG").toBase64();
    };
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MWDocument><Resource>"
                            "<thumbnail id=\"0\"><image id=\"128\">" +
                            base64(Qt::red, 128) +
                            "</image></thumbnail>"
                            "<thumbnail id=\"0\"><image id=\"128\">" +
                            base64(Qt::blue, 128) +
                            "</image></thumbnail>"
                            "<LayoutThumbnail><Data><size>64</size><DataBase64>" +
                            base64(Qt::green, 64) +
                            "</DataBase64></Data></LayoutThumbnail></Resource><SignDocument/></MWDocument>";
    const SXMLThumbnailParser parser(text);
    EXPECT_EQ(parser.GetThumbnailImage(QStringLiteral("0"), QStringLiteral("128"), false).pixelColor(5, 5),
              QColor(Qt::blue));
    EXPECT_TRUE(parser.GetThumbnailImage(QStringLiteral("0"), QStringLiteral("64"), false).isNull());
    EXPECT_EQ(parser.GetThumbnailWithDimensions(64).pixelColor(5, 5), QColor(Qt::green));
    EXPECT_TRUE(parser.GetThumbnailWithDimensions(32).isNull());

    ErrorLogCapture log;
    EXPECT_TRUE(parser.GetThumbnailImage(QStringLiteral("0]|//*[1"), QStringLiteral("128"), true).isNull());
    EXPECT_EQ(log.take(), 1u);
    const SXMLThumbnailParser missing(QUrl::fromLocalFile(path(QStringLiteral("none.plwx"))));
    EXPECT_FALSE(missing.HasDocument());
    EXPECT_TRUE(missing.GetThumbnailWithDimensions(512).isNull());
}

// A save that does not reach the disk leaves the sites' paths as they were; the next one rewrites them.
TEST_F(ResourcePartTest, FailedSaveKeepsThePaths)
{
    auto model = project();
    HORef<SSite> site = placed(takeIn(writePicture(QStringLiteral("red.png"), Qt::red, {16, 16}, "PNG")));
    HORef<SSite> frame = placed(takeIn(writePicture(QStringLiteral("frame.png"), Qt::blue, {16, 16}, "PNG")),
                                SSite::kPhotoFrameKind);
    putPhoto(*frame, takeIn(writePicture(QStringLiteral("photo.jpg"), Qt::green, {16, 16}, "JPEG")));
    model->GetPanel(0)->GetSiteList() = {site, frame};
    const GraphicStruct graphicBefore = site->GetGraphic();
    const QString photoBefore = dynamic_cast<SSitePhotoFrame&>(*frame).GetPhotoPath();

    // A folder stands where the file should go: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("taken.plwx"))));
    EXPECT_FALSE(save(*model, path(QStringLiteral("taken.plwx"))));
    EXPECT_EQ(site->GetGraphic(), graphicBefore);
    EXPECT_EQ(dynamic_cast<SSitePhotoFrame&>(*frame).GetPhotoPath(), photoBefore);

    ASSERT_TRUE(save(*model, path(QStringLiteral("saved.plwx"))));
    EXPECT_TRUE(site->MiscGraphicFile().startsWith(QStringLiteral("red.png?ResID=")));
    EXPECT_TRUE(dynamic_cast<SSitePhotoFrame&>(*frame).GetPhotoPath().contains(QStringLiteral("?ResID=")));
}

// A document that names private files, carries identifiers that climb out of folders, and two entries
// under one identifier: opening, drawing and saving it writes nothing outside the temporary folder and
// carries nothing private away.
TEST_F(ResourcePartTest, CraftedDocumentIsHandledSafely)
{
    const QByteArray secret = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n";
    const QString privateKey = write(QStringLiteral("home/.ssh/id_rsa"), secret);
    const QString red = writePicture(QStringLiteral("in/red.png"), Qt::red, {16, 16}, "PNG");
    const QString blue = writePicture(QStringLiteral("in/blue.png"), Qt::blue, {16, 16}, "PNG");
    const QString green = writePicture(QStringLiteral("in/green.png"), Qt::green, {16, 16}, "PNG");

    // Identifiers fixed in advance, so that the saved text can be turned into the crafted one.
    const QString climbing = QStringLiteral("0A000000-0000-4000-8000-000000000001");
    const QString first = QStringLiteral("0A000000-0000-4000-8000-000000000002");
    const QString second = QStringLiteral("0A000000-0000-4000-8000-000000000003");
    auto withUUID = [](HORef<SSite> site, const QString& uuid) {
        EXPECT_TRUE(site->SetSiteUUID(uuid));
        return site;
    };
    HORef<SSite> keyGraphic = placed(takeIn(red));
    ASSERT_TRUE(keyGraphic->SetMiscGraphicFile(privateKey));
    HORef<SSite> keyPhoto = placed(takeIn(green), SSite::kPhotoFrameKind);
    dynamic_cast<SSitePhotoFrame&>(*keyPhoto).SetPhotoPath(privateKey);
    dynamic_cast<SSitePhotoFrame&>(*keyPhoto).SetPhotoUUID(
        QStringLiteral("0A000000-0000-4000-8000-000000000004"));
    HORef<SSite> clipArt(new SSiteGraphic(SSite::kGraphicKind));
    ASSERT_EQ(clipArt->GetGraphic().SetNames("id_rsa", "..:..:..:..:home:.ssh:id_rsa"),
              GraphicStruct::NamesFit::kWhole);
    auto model = project();
    model->GetPanel(0)->GetSiteList() = {withUUID(placed(takeIn(green)), climbing),
                                         withUUID(placed(takeIn(red)), first),
                                         withUUID(placed(takeIn(blue)), second),
                                         keyGraphic,
                                         keyPhoto,
                                         clipArt};
    ASSERT_TRUE(save(*model, path(QStringLiteral("made.plwx"))));
    QByteArray text = readAll(path(QStringLiteral("made.plwx")));
    ASSERT_FALSE(text.contains("OPENSSH")) << "a private file was embedded";
    text.replace(climbing.toLatin1(), "../../../../evil");
    text.replace(QByteArray("green.png?ResID=../../../../evil"), "green.p/../../ng?ResID=../../../../evil");
    text.replace(second.toLatin1(), first.toLatin1()); // blue's entry now shares red's identifier
    write(QStringLiteral("crafted.plwx"), text);
    for (const QString& file : {red, blue, green})
        QFile::remove(file);
    ForgetSession();
    const QStringList before = filesOutsideTemporaryFolder();

    auto crafted = open(path(QStringLiteral("crafted.plwx")));
    ASSERT_TRUE(crafted);
    const auto sites = sitesOf(*crafted);
    ASSERT_EQ(sites.size(), 6u);
    for (const HORef<SSite>& site : sites)
        (void)SDapStruct::FindImageData(*site);
    EXPECT_TRUE(SDapStruct::FindImageData(*sites[0]).IsEmpty()) << "the climbing identifier names no file";
    // One identifier, two entries: both sites show the first.
    const QImage shownSecond = QImage::fromData(SDapStruct::FindImageData(*sites[2]).data);
    ASSERT_FALSE(shownSecond.isNull());
    EXPECT_EQ(shownSecond.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_TRUE(SDapStruct::FindImageData(*sites[5]).IsEmpty()) << "clip art may not leave its folder";
    (void)dm_EnginePanelRenderer::Instance().DrawPanel(crafted->GetPanel(0), 128, 128, Qt::white, 72.0f,
                                                       true);
    ASSERT_TRUE(save(*crafted, path(QStringLiteral("resaved.plwx"))));

    QStringList expected = before;
    expected << QStringLiteral("resaved.plwx");
    expected.sort();
    EXPECT_EQ(filesOutsideTemporaryFolder(), expected);
    const QByteArray resaved = readAll(path(QStringLiteral("resaved.plwx")));
    EXPECT_FALSE(resaved.contains("OPENSSH"));
    EXPECT_FALSE(resaved.contains(secret.toBase64().left(24)));
    // Every identifier once.
    QStringList identifiers;
    for (const auto& entry : entriesOf(path(QStringLiteral("resaved.plwx"))))
        identifiers << entry.first;
    EXPECT_EQ(identifiers.size(), QSet<QString>(identifiers.begin(), identifiers.end()).size())
        << identifiers.join(u',').toStdString();
    EXPECT_EQ(identifiers.count(first), 1);
}

} // namespace
