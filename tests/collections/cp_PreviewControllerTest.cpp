#include <gtest/gtest.h>

#include <QApplication>

#include "BrowseTestSupport.h"
#include "collections/col_DataSource.h"
#include "collections/col_ParameterKey.h"
#include "collections/cp_BrowseItem.h"
#include "collections/cp_BrowseView.h"
#include "collections/cp_ChooseProjectsController.h"
#include "collections/cp_PreviewController.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

using coltest::key;

namespace {

// Panel thumbnails of one size, a colour per panel.
class FaceSource : public col_DataSource
{
public:
    explicit FaceSource(QSize size) : mSize(size) {}
    QImage imageForItem(col_Item&, const QVariantMap& parameters) override
    {
        static const QColor colours[] = {QColor(220, 80, 90), QColor(250, 230, 200), QColor(240, 240, 250),
                                         QColor(90, 140, 210)};
        const int face = parameters.value(key(col_ParameterKey::kThumbnailId)).toInt();
        return browsetest::cardPicture(colours[face % 4], mSize);
    }
    using col_DataSource::imageForItem;

private:
    QSize mSize;
};

class Preview : public ::testing::Test
{
protected:
    std::shared_ptr<cp_BrowseItem> templateItem(const char* modelType, int panels, QSize faces)
    {
        auto item = col_Item::create(std::make_shared<FaceSource>(faces));
        item->setName(QStringLiteral("Card"));
        item->setProperty(key(col_Property::kCEPDocumentModelType), QString::fromLatin1(modelType));
        item->setProperty(key(col_Property::kCEPDocumentPanelCount), panels);
        return std::make_shared<cp_BrowseItem>(item, false);
    }

    QTemporaryDir folder;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.ini"))};
    cp_ChooseProjectsController chooser{nullptr, &defaults};
};

TEST_F(Preview, CardFoldsByThePanelsShape)
{
    const struct
    {
        QSize faces;
        bool topFold;
        QSizeF page;
    } cases[] = {{QSize(200, 100), true, QSizeF(200, 200)}, {QSize(100, 150), false, QSizeF(200, 150)}};
    for (const auto& test : cases) {
        cp_PreviewController preview(templateItem("MWGC", 4, test.faces), chooser.browseView(), &chooser);
        EXPECT_TRUE(preview.isGreetingCard());
        EXPECT_EQ(preview.isTopFoldCard(), test.topFold);
        EXPECT_EQ(preview.pageSize(), test.page);
        EXPECT_DOUBLE_EQ(preview.compositionValue(cp_PreviewController::kQCAspectRatio).toDouble(),
                         test.page.height() / test.page.width());
        EXPECT_FALSE(
            preview.compositionValue(cp_PreviewController::kQCBackFaceImage).value<QImage>().isNull());
    }
}

TEST_F(Preview, PagesTurnWithinTheCard)
{
    cp_PreviewController preview(templateItem("MWGC", 4, QSize(100, 150)), chooser.browseView(), &chooser);
    ASSERT_EQ(preview.pageCount(), 2u);
    EXPECT_TRUE(preview.canNavigateNext());
    EXPECT_FALSE(preview.canNavigatePrev());
    preview.scrollBy(-1, 1000); // back on the first page stays there
    EXPECT_EQ(preview.pageIndex(), 0u);
    preview.scrollBy(1, 1500); // too soon after the last turn
    EXPECT_EQ(preview.pageIndex(), 0u);
    preview.scrollBy(1, 2000);
    preview.scrollBy(1, 2300);
    EXPECT_EQ(preview.pageIndex(), 1u);
    EXPECT_FALSE(preview.canNavigateNext());
    EXPECT_TRUE(preview.canNavigatePrev());
    preview.swipe(-3, 1);
    EXPECT_EQ(preview.pageIndex(), 0u);
    EXPECT_EQ(preview.compositionValue(cp_PreviewController::kQCPageIndex).toInt(), 0);

    cp_PreviewController single(templateItem("MWGC", 1, QSize(100, 150)), chooser.browseView(), &chooser);
    EXPECT_EQ(single.pageCount(), 0u);
    single.navigateNext();
    EXPECT_EQ(single.pageIndex(), 0u);
}

TEST_F(Preview, OtherTemplatesShowASinglePage)
{
    cp_PreviewController preview(templateItem("MWSN", 3, QSize(120, 160)), chooser.browseView(), &chooser);
    EXPECT_FALSE(preview.isGreetingCard());
    EXPECT_EQ(preview.pageSize(), QSizeF(120, 160));
    EXPECT_FALSE(preview.compositionValue(cp_PreviewController::kQCFrontFaceImage).value<QImage>().isNull());
    EXPECT_FALSE(
        preview.setCompositionValue(QString::fromLatin1(cp_PreviewController::kQCBackFaceImage), QImage()));
    EXPECT_FALSE(preview.compositionValue(cp_PreviewController::kQCBackFaceImage).isValid());
}

TEST_F(Preview, ClosingFadesOutOnceAndUnblursTheChooser)
{
    chooser.setShouldAnimateShowHide(false);
    chooser.show();
    auto* preview = cp_PreviewController::showForBrowseItem(templateItem("MWGC", 4, QSize(100, 150)),
                                                            chooser.browseView(), &chooser);
    QPointer<cp_PreviewController> alive(preview);
    EXPECT_DOUBLE_EQ(chooser.depthOfField(), cp_PreviewController::kFocusRadius);
    preview->defocusAnimate();
    preview->defocusAnimate();
    EXPECT_TRUE(preview->isDefocusing());
    ASSERT_TRUE(browsetest::waitFor([&] { return alive.isNull(); }));
    EXPECT_DOUBLE_EQ(chooser.depthOfField(), 0.0);
}

TEST_F(Preview, WritesAScreenshot)
{
    chooser.resize(820, 520);
    chooser.show();
    cp_PreviewController preview(templateItem("MWGC", 4, QSize(150, 200)), chooser.browseView(), &chooser);
    preview.resize(600, 420);
    preview.navigateNext();
    preview.show();
    QApplication::processEvents();
    EXPECT_TRUE(
        preview.grab().toImage().save(pwtest::outputPath(QStringLiteral("collections/card-preview.png"))));
}

} // namespace
