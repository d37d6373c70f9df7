#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QWindow>

#include "DesignerTestSupport.h"
#include "designer/tm_ThumbnailPicture.h"
#include "designer/tm_ThumbnailView.h"
#include "designer/tm_ThumbnailViewerWindow.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentController.h"
#include "foundation/SDocThumbPreferences.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "platform/UndoManager.h"
#include "support/TestSupport.h"
#include "workspace/mw_WindowController.h"

using namespace designertest;

namespace {

// Brings the window forward; false when it did not become active within two seconds.
bool Activate(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
    const QDeadlineTimer deadline(2000);
    while (QGuiApplication::focusWindow() != window.windowHandle() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QGuiApplication::focusWindow() == window.windowHandle();
}

// "PNG,800x600" for a picture of that size.
void ExpectInfoGivesSize(const tm_ThumbnailViewerWindow& viewer, const QString& label)
{
    const QImage picture = viewer.picture();
    EXPECT_EQ(viewer.info(),
              QStringLiteral("%1,%2x%3").arg(label).arg(picture.width()).arg(picture.height()));
}

// The sample project and a blank one of the same type, each in its editing window.
class ThumbnailViewerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pf::Document::Error error;
        sample = qobject_cast<mw_Document*>(documents.openDocument(
            QUrl::fromLocalFile(pwtest::fixturePath(QStringLiteral("document/sample.plwx"))), &error));
        ASSERT_TRUE(sample && sample->mwModel());
        blank = documents.newBlankDocument(sample->mwModel()->GetModelType());
        ASSERT_TRUE(blank);
        sampleWindow = std::make_unique<mw_WindowController>(*sample, nullptr);
        blankWindow = std::make_unique<mw_WindowController>(*blank, nullptr);
        for (QWidget* window :
             {static_cast<QWidget*>(sampleWindow.get()), static_cast<QWidget*>(blankWindow.get())})
            window->setAttribute(Qt::WA_DeleteOnClose, false);
        label = tm_ThumbnailPicture::FormatLabel(preferences.GetFormat());
    }

    mw_DocumentController documents;
    mw_Document* sample = nullptr;
    mw_Document* blank = nullptr;
    std::unique_ptr<mw_WindowController> sampleWindow;
    std::unique_ptr<mw_WindowController> blankWindow;
    SDocThumbPreferences preferences;
    QString label;
};

} // namespace

// The viewer shows the rendered first page at each size, follows the editing window that becomes
// active (a blank page on the blank-document colour) and lets go of a document that closes.
TEST_F(ThumbnailViewerWindow, ShowsEachSizeAndFollowsTheActiveDocument)
{
    tm_ThumbnailViewerWindow viewer(sample, nullptr, &preferences);
    viewer.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer.document(), sample);
    ASSERT_EQ(viewer.sizeChoice()->count(), int(preferences.GetNumberOfMipLevels()) + 1);
    EXPECT_EQ(viewer.sizeChoice()->currentText(), QStringLiteral("1024x1024"));
    QImage full = viewer.picture();
    EXPECT_EQ(std::max(full.width(), full.height()), 1024);
    ExpectInfoGivesSize(viewer, label);
    // The sample's sites are drawn: the picture is not one flat colour.
    const QImage small = full.scaled(16, 16);
    bool varied = false;
    for (int y = 0; y < small.height() && !varied; ++y)
        for (int x = 0; x < small.width() && !varied; ++x)
            varied = small.pixel(x, y) != small.pixel(0, 0);
    EXPECT_TRUE(varied);
    const QString shot = pwtest::outputPath(QStringLiteral("screenshots/ThumbnailViewerWindow.png"));
    QDir().mkpath(QFileInfo(shot).path());
    EXPECT_TRUE(viewer.grab().save(shot));

    viewer.sizeChoice()->setCurrentIndex(1);
    const QImage level0 = viewer.picture();
    EXPECT_EQ(std::max(level0.width(), level0.height()), int(preferences.GetMaxDimensions()));
    ExpectInfoGivesSize(viewer, label);
    viewer.sizeChoice()->setCurrentIndex(0);

    // Only editing windows are followed: the viewer itself becoming active changes nothing.
    ASSERT_TRUE(Activate(*blankWindow));
    EXPECT_EQ(viewer.document(), blank);
    const QImage blankPicture = viewer.picture();
    ASSERT_FALSE(blankPicture.isNull());
    const cf_AutoRef<QColor> colour = preferences.GetBlankBackgroundColor();
    const QColor expected = colour ? *colour : QColor(Qt::white);
    EXPECT_EQ(QColor(blankPicture.pixel(blankPicture.rect().center())).rgb(), expected.rgb());
    ASSERT_TRUE(Activate(viewer));
    EXPECT_EQ(viewer.document(), blank);
    ASSERT_TRUE(Activate(*sampleWindow));
    EXPECT_EQ(viewer.document(), sample);

    emit sample->closing();
    EXPECT_EQ(viewer.document(), nullptr);
    EXPECT_TRUE(viewer.picture().isNull());
    EXPECT_FALSE(viewer.customSwitch()->isEnabled());
}

// With the switch on, a dropped PNG becomes the custom thumbnail, undoably, and marks the document
// edited; a TIFF is refused with the reason shown, and switching off shows the rendered page again.
TEST_F(ThumbnailViewerWindow, TakesADroppedCustomPicture)
{
    QTemporaryDir folder;
    QImage red(400, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = folder.filePath(QStringLiteral("custom.png"));
    const QString tiff = folder.filePath(QStringLiteral("custom.tif"));
    ASSERT_TRUE(red.save(png, "PNG"));
    ASSERT_TRUE(red.save(tiff, "TIFF"));

    tm_ThumbnailViewerWindow viewer(sample, nullptr, &preferences);
    viewer.show();
    auto* view = viewer.findChild<tm_ThumbnailView*>();
    ASSERT_TRUE(view);
    auto drop = [view](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = view->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
        return enter.isAccepted() && event.isAccepted();
    };

    EXPECT_TRUE(drop(png));
    EXPECT_FALSE(tm_ThumbnailPicture::IsCustomThumbnail(*sample->mwModel())) << "the switch is off";
    EXPECT_FALSE(viewer.browseButton()->isEnabled());

    viewer.customSwitch()->setChecked(true);
    EXPECT_TRUE(sample->isDocumentEdited());
    EXPECT_TRUE(viewer.browseButton()->isEnabled());
    EXPECT_TRUE(drop(png));
    EXPECT_EQ(viewer.picture().size(), QSize(1024, 512));
    EXPECT_EQ(viewer.info(), QStringLiteral("png,1024x512"));
    EXPECT_EQ(QColor(viewer.picture().pixel(10, 10)), QColor(Qt::red));

    // Taking the picture is an undoable step of the document; the viewer shows its undo and redo.
    sample->undoManager()->undo();
    EXPECT_NE(QColor(viewer.picture().pixel(10, 10)), QColor(Qt::red));
    sample->undoManager()->redo();
    EXPECT_EQ(QColor(viewer.picture().pixel(10, 10)), QColor(Qt::red));

    EXPECT_TRUE(drop(tiff));
    EXPECT_EQ(viewer.info(), QStringLiteral("png,1024x512")) << "the PNG stays";
    EXPECT_FALSE(viewer.status().isEmpty()) << "the refusal is said";

    viewer.customSwitch()->setChecked(false);
    EXPECT_FALSE(tm_ThumbnailPicture::IsCustomThumbnail(*sample->mwModel()));
    ExpectInfoGivesSize(viewer, label);
    EXPECT_NE(QColor(viewer.picture().pixel(10, 10)), QColor(Qt::red));
}
