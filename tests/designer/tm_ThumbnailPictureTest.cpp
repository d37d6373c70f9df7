/*
 * Checks the choices offered for a document's thumbnail and the custom picture that can take the
 * place of the rendered page. The first test compares the size list and the format labels with the
 * preferences. The second takes one document through refusal, acceptance, undo and redo of a
 * custom picture and then asks for it at two sizes, so each step there relies on the state left by
 * the one before.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "DesignerTestSupport.h"
#include "designer/tm_ThumbnailPicture.h"
#include "document/mw_Document.h"
#include "foundation/SDocThumbPreferences.h"
#include "foundation/cf_Thumbnail.h"
#include "model/dm_MWModel.h"
#include "platform/UndoManager.h"
#include "support/SampleProject.h"

using namespace designertest;
namespace thumb = tm_ThumbnailPicture;

TEST(ThumbnailPicture, SizeItemsAndLabels)
{
    SDocThumbPreferences preferences;
    preferences.SetNumberOfMipLevels(3);
    const QStringList items = thumb::SizeItems(preferences);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.front(), QStringLiteral("1024x1024"));
    // One entry for the fixed 1024 side plus one for each level: three levels give four items.
    EXPECT_EQ(items.size(), int(preferences.GetNumberOfMipLevels()) + 1);
    const int largest = int(preferences.GetMaxDimensions());
    // The first level has the largest side from the preferences. value(1) gives an empty string if
    // the entry is missing, so the test fails without reading past the end.
    EXPECT_EQ(items.value(1), QStringLiteral("%1x%1").arg(largest));
    // SideOfItem turns the text of an item back into its side, so the two must agree on the "NxN"
    // form.
    EXPECT_EQ(thumb::SideOfItem(items.value(1)), largest);

    EXPECT_EQ(thumb::FormatLabel(cf_Thumbnail::kPNGFormat), QStringLiteral("PNG"));
    EXPECT_EQ(thumb::FormatLabel(cf_Thumbnail::kJPEGFormat), QStringLiteral("JPG"));
    EXPECT_EQ(thumb::FormatLabel(cf_Thumbnail::kJPEG2000Format), QStringLiteral("JPEG2000"));
    EXPECT_EQ(thumb::FormatLabel(0x54494646), QStringLiteral("Unknown"));
}

// A custom picture is taken only with the switch on and only in the thumbnail types; it is shown
// scaled to the side chosen.
TEST(ThumbnailPicture, CustomThumbnail)
{
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("custom.png"));
    const QString tiff = folder.filePath(QStringLiteral("custom.tif"));
    // Twice as wide as high, so the scaled sizes below show whether the proportions are kept. Both
    // files hold this same picture and differ in type alone.
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(png, "PNG"));
    ASSERT_TRUE(picture.save(tiff, "TIFF"));

    mw_Document document;
    document.setMwModel(pwtest::makeSampleProject(1, 1), QString());
    const dm_MWModel& model = *document.mwModel();
    thumb::SetIsCustomThumbnail(document, false);
    EXPECT_FALSE(thumb::SetCustomThumbnailFromFile(document, png));
    thumb::SetIsCustomThumbnail(document, true);
    EXPECT_TRUE(thumb::IsCustomThumbnail(model));
    QString reason;
    // The switch is on by now, so the type is what gets the TIFF refused.
    EXPECT_FALSE(thumb::SetCustomThumbnailFromFile(document, tiff, &reason));
    EXPECT_FALSE(reason.isEmpty());
    ASSERT_TRUE(thumb::SetCustomThumbnailFromFile(document, png));

    // The switch and the picture are one undoable step each.
    pf::UndoManager& undo = *document.undoManager();
    // The two steps are turning the switch on and taking the PNG. Switching off what was already
    // off and the two refused pictures leave no step.
    EXPECT_EQ(undo.undoCount(), 2);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Custom Thumbnail Picture"));
    // Steps come back in reverse: the first undo removes the picture and leaves the switch on, the
    // second turns the switch off.
    undo.undo();
    EXPECT_TRUE(thumb::IsCustomThumbnail(model));
    EXPECT_FALSE(model.GetExProperty(QLatin1String(dm_MWModel::kCustomThumbnailDataKey)));
    undo.undo();
    EXPECT_FALSE(thumb::IsCustomThumbnail(model));
    // Redo goes forward again, the switch first and then the picture.
    undo.redo();
    undo.redo();
    ASSERT_TRUE(thumb::IsCustomThumbnail(model));

    SDocThumbPreferences preferences;
    const thumb::Shown full = thumb::Thumbnail(document.modelToDraw(), preferences, 1024);
    // The longer side takes the size asked for, even above the original: 400x200 becomes 1024x512,
    // and 256x128 for a side of 256.
    EXPECT_EQ(full.image.size(), QSize(1024, 512));
    // A custom picture is described with "png" in lower case, unlike the "PNG" that FormatLabel
    // gives.
    EXPECT_EQ(full.info, QStringLiteral("png,1024x512"));
    const thumb::Shown small = thumb::Thumbnail(document.modelToDraw(), preferences, 256);
    EXPECT_EQ(small.image.size(), QSize(256, 128));
    EXPECT_EQ(small.info, QStringLiteral("png,256x128"));
}
