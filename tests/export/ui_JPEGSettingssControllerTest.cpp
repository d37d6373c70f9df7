/*
 * Exercises the JPEG export dialog and its preview by calling their methods directly and reading
 * back settings, geometry and written files. The preview view is tested alone, with plain images,
 * for its fitting and dragging arithmetic. The dialog tests share a fixture that builds a fresh
 * sample model and a controller on it for each test. Apart from the help test, they open the sheet
 * first, then change presets, units or options, and finish through Cancel or OK.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "widgets/ui_CollapsibleBox.h"
#include "export/js_JPEGSettingsTrans.h"
#include "export/ui_JPEGPreviewView.h"
#include "export/ui_JPEGSettingssController.h"
#include "foundation/ErrorLogCapture.h"
#include "platform/HelpManager.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"

namespace {

constexpr OSType kGreeting = dm_MWModelRegistry::FourCharCode("MWGC");

} // namespace

TEST(ui_JPEGPreviewView, BoxFitAndDragLimits)
{
    ui_JPEGPreviewView view;
    view.resize(400, 300);
    // The box is the view less a margin of 15 on every side: 400 - 30 = 370 and 300 - 30 = 270.
    EXPECT_EQ(view.getBoundBox(), QRectF(15, 15, 370, 270));

    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::red);
    view.setPreviewImage(image);
    // The origin is the image pixel at the box's top left corner. Centring gives (800 - 370) / 2 =
    // 215 and (600 - 270) / 2 = 165.
    EXPECT_EQ(view.originPoint(), QPointF(215, 165)) << "centred behind the box";
    // The smaller scale wins: 370 / 800 = 0.4625 against 270 / 600 = 0.45. At 0.45 the image is
    // 360 by 270, and the 10 spare pixels of width put its left edge at 15 + 5 = 20.
    EXPECT_EQ(view.fittedImageRect(), QRectF(20, 15, 360, 270));

    EXPECT_TRUE(view.setOriginPoint(QPointF(0, 0)));
    // The upper limit is exclusive: 800 - 370 = 430 and 600 - 270 = 330 are already refused, so
    // 429 and 329 are the last valid values. A refused point leaves the origin where it was.
    EXPECT_TRUE(view.setOriginPoint(QPointF(429, 329)));
    EXPECT_FALSE(view.setOriginPoint(QPointF(430, 330)));
    EXPECT_FALSE(view.setOriginPoint(QPointF(-1, 0)));
    EXPECT_EQ(view.originPoint(), QPointF(429, 329));

    QImage small(100, 80, QImage::Format_RGB32);
    // This image is smaller than the box both ways, so there is nothing to drag. The origin falls
    // back to zero and even a move to zero is refused.
    view.setPreviewImage(small);
    EXPECT_EQ(view.originPoint(), QPointF(0, 0));
    EXPECT_FALSE(view.setOriginPoint(QPointF(0, 0)));
}

class JPEGDialog : public ::testing::Test
{
protected:
    // Must stay declared before the dialog: members are destroyed in reverse order, so the model
    // outlives the controller that was given its raw pointer.
    std::unique_ptr<dm_MWModel> mModel = pwtest::makeSampleProject(2, 4, kGreeting);
    ui_JPEGSettingssController mDialog{mModel.get()};
};

TEST_F(JPEGDialog, PresetsUnitsRevertAndLockedPreview)
{
    ErrorLogCapture log;
    js_JPEGSettings initial = js_JPEGSettings::settings();
    initial.pixWidth = 720;
    mDialog.beginSheetWithSettings(initial, nullptr);
    EXPECT_EQ(mDialog.settings(), initial) << "opens with the initial settings, no preset";
    EXPECT_EQ(mDialog.screenSizeIdx(), 1);
    EXPECT_GT(mDialog.estFileSize(), 0);

    // Index 3 is refused: it logs one error line and changes neither the selected index nor the
    // settings. Index 2 is accepted and sets a width of 1024 pixels.
    mDialog.setScreenSizeIdx(3);
    EXPECT_EQ(mDialog.screenSizeIdx(), 1);
    EXPECT_EQ(mDialog.settings(), initial);
    EXPECT_EQ(log.take(), 1u);
    mDialog.setScreenSizeIdx(2);
    EXPECT_EQ(mDialog.settings().pixWidth, 1024);

    mDialog.settingsTrans()->setUnitWidth(js_JPEGSettingsTrans::Centimetres);
    // Revert restores the unit as well as the numbers. The initial 720 pixels read as 10 inches,
    // which is 72 pixels to the inch.
    mDialog.onRevert();
    EXPECT_EQ(mDialog.settingsTrans()->unitWidth(), js_JPEGSettingsTrans::Inches);
    EXPECT_DOUBLE_EQ(mDialog.settingsTrans()->width(), 10.0);
    EXPECT_FALSE(mDialog.shouldShowPreview());

    const float estimate = mDialog.estFileSize();
    const QImage shown = mDialog.preview()->previewImage();
    // While the preview is locked, changes to the settings reach neither the size estimate nor the
    // image. Copies of a QImage share a cache key until one is modified, so an equal key shows the
    // picture was not rebuilt.
    mDialog.lockPreview();
    mDialog.settingsTrans()->setQuality(4);
    mDialog.settingsTrans()->setWidth(4);
    EXPECT_EQ(mDialog.estFileSize(), estimate);
    EXPECT_EQ(mDialog.preview()->previewImage().cacheKey(), shown.cacheKey());
    mDialog.unlockPreview();
    mDialog.resetPreviewImage();
    EXPECT_NE(mDialog.estFileSize(), estimate);
    mDialog.onCancel();

    // Without initial settings every field is zero.
    ui_JPEGSettingssController bare(mModel.get());
    bare.beginSheetWithSettings(std::nullopt, nullptr);
    EXPECT_EQ(bare.settings(), js_JPEGSettings());
    bare.onCancel();
}

TEST_F(JPEGDialog, OptionsOpenBelowTheSizeAndPushThePreviewDown)
{
    ui_CollapsibleBox& options = *mDialog.optionsBox();
    EXPECT_FALSE(options.expanded()) << "closed at first";
    mDialog.beginSheetWithSettings(js_JPEGSettings::settings(), nullptr);
    // Pending layout events must run first, or the geometry taken as the baseline could still
    // change.
    QCoreApplication::processEvents();
    const QRect window = mDialog.geometry();
    const QRect preview = mDialog.preview()->geometry();
    const QRect closed = options.geometry();

    mDialog.setOptionsExpanded(true);
    // A local event loop lets the animation's timers fire. The cap of 300 rounds of 10 ms, about 3
    // seconds, makes a stuck animation fail the checks below instead of hanging the test.
    for (int i = 0; i < 300 && options.isAnimating(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::processEvents();
    const int dh = options.height() - closed.height();
    EXPECT_GT(dh, 100) << "the whole form shows";
    EXPECT_EQ(options.pos(), closed.topLeft());
    // The box's growth is passed on in full: the preview moves down by dh at an unchanged size,
    // and the window gets taller by dh at an unchanged width.
    EXPECT_EQ(mDialog.preview()->geometry(), preview.translated(0, dh));
    EXPECT_EQ(mDialog.geometry().size(), window.size() + QSize(0, dh));
    EXPECT_TRUE(mDialog.grab().save(pwtest::outputPath("export/jpeg-options-opened.png")));
    mDialog.onCancel();
}

TEST_F(JPEGDialog, HelpOpensItsPage)
{
    QStringList opened;
    // Replaces the help viewer for this scope, so the anchor is recorded and no page opens. The
    // list is declared earlier because the lambda holds a reference to it.
    const pf::ServiceOverride<pf::HelpManager::Viewer> help(
        [&](const QString& anchor) { opened.append(anchor); });
    mDialog.onHelp();
    EXPECT_EQ(opened, QStringList{QStringLiteral("2903")});
}

TEST_F(JPEGDialog, OkExportsToTheTargetAndShowsItself)
{
    QTemporaryDir dir;
    // A value the accepted sheet does not report, so the check for 1 also proves that the callback
    // ran.
    int code = -1;
    mDialog.setSaveAsPath(QUrl::fromLocalFile(dir.filePath("Card.jpg")));
    mDialog.beginSheetWithSettings(js_JPEGSettings::settings(), [&](int result) { code = result; });
    mDialog.setShowPreview(true);
    mDialog.setOptionsExpanded(true);
    mDialog.show();
    // The whole panel shows, fitted into the preview.
    ui_JPEGPreviewView& preview = *mDialog.preview();
    EXPECT_TRUE(preview.isFitted());
    EXPECT_TRUE(QRectF(preview.rect()).contains(preview.fittedImageRect()));
    mDialog.grab().save(pwtest::outputPath("export/jpeg-options.png"));
    mDialog.onOk();
    EXPECT_EQ(code, 1);
    // The chosen name serves as a stem: Card.jpg becomes Card-0.jpg and Card-1.jpg, and no plain
    // Card.jpg is written.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Card-0.jpg", "Card-1.jpg"}));
}
