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

std::vector<HORef<SSite>> sitesOf(const dm_MWModel& model)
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
    for (const xml_Node& entry : document->selectNodes(QStringLiteral("/MWDocument/Resource/GraphicData/Data")))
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
    const QString eps = write(QStringLiteral("in/square.eps"), readAll(pwtest::fixturePath("epsdap/square.eps")));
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
    EXPECT_TRUE(savedFrame->GetPhotoPath().endsWith(QStringLiteral(".jpg?ResID=") + savedFrame->GetPhotoUUID()));

    // Another folder, another session, nothing left of the files it was made from.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("second"))));
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("first/card.plwx")), path(QStringLiteral("second/card.plwx"))));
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
    const QImage drawn = dm_EnginePanelRenderer::Instance().DrawPanel(reopened->GetPanel(0), 256, 256, Qt::white,
                                                                      72.0f, true);
    ASSERT_FALSE(drawn.isNull());
    const SPanel::PanelStruct& panel = reopened->GetPanel(0)->GetPanelStruct();
    const double scale = double(drawn.width()) / panel.layoutWidth;
    const QPoint redCentre(int(drawn.width() / 2.0 - 300 * scale), int(drawn.height() / 2.0 - 300 * scale));
    EXPECT_EQ(drawn.pixelColor(redCentre), QColor(Qt::red));

    // Saved again from there, every entry is copied as it was.
    ForgetSession();
    ASSERT_TRUE(save(*reopened, path(QStringLiteral("third/card.plwx"))));
    EXPECT_EQ(entriesOf(path(QStringLiteral("third/card.plwx"))), entriesOf(path(QStringLiteral("second/card.plwx"))));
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

} // namespace
