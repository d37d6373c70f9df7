/*
 * Checks the preview window in two steps: the page rectangle is first compared with cases worked
 * out by hand, then a real window on the sample document is grabbed and its pixels are counted.
 * The second test asks the same rectangle function where the page lies, so its pixel counts mean
 * something only while the first test holds.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include "document/mw_Document.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "support/TestSupport.h"
#include "workspace/mw_PanelPreviewWindow.h"

namespace {

TEST(PanelPreviewWindow, ThePageFitsTheWindowCentred)
{
    // The expected values leave 24 pixels free on each side. An 800 x 600 area gives 600 - 48 =
    // 552 of height, which limits the tall page; its width follows as 552 * 2176 / 2816, about
    // 426.5. The wide page fits 1048 - 48 = 1000 exactly, so its scale is 1 and its top is (600 -
    // 100) / 2 = 250. A page without width gives an empty rectangle.
    const struct
    {
        QSizeF panel;
        QSizeF area;
        QRectF page;
    } cases[] = {
        {{2176, 2816},
         {800, 600},
         {QPointF(400 - 552 * 2176.0 / 2816 / 2, 24), QSizeF(552 * 2176.0 / 2816, 552)}},
        {{1000, 100}, {1048, 600}, {QPointF(24, 250), QSizeF(1000, 100)}},
        {{0, 100}, {800, 600}, {}},
    };
    for (const auto& c : cases) {
        const QRectF page = mw_PanelPreviewWindow::pageRect(c.panel, c.area);
        EXPECT_NEAR(page.x(), c.page.x(), 1e-6);
        EXPECT_NEAR(page.y(), c.page.y(), 1e-6);
        EXPECT_NEAR(page.width(), c.page.width(), 1e-6);
        EXPECT_NEAR(page.height(), c.page.height(), 1e-6);
    }
}

// The sample document as a person opening it sees it; the picture is written beside the test program.
TEST(PanelPreviewWindow, ShowsTheCurrentPanelOfTheSampleDocument)
{
    ds_DocumentTypes::Install(&dm_MWModelRegistry::TheRegistry());
    mw_Document document;
    pf::Document::Error error;
    ASSERT_TRUE(document.readAsDocumentFile(
        QUrl::fromLocalFile(pwtest::fixturePath(QStringLiteral("document/sample.plwx"))), QString(), &error))
        << error.reason.toStdString();
    mw_PanelPreviewWindow window(document, nullptr);
    // The window lives on the stack, so closing it must not delete it.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(800, 600);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("sample.plwx[*]"));
    const QImage shot = window.grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    ASSERT_TRUE(shot.save(folder + QStringLiteral("/panel-preview.png")));

    const QRectF page =
        mw_PanelPreviewWindow::pageRect(document.currentPanel()->placement().size(), QSizeF(800, 600));
    // A grab can hold more pixels than the widget's logical size on a dense screen; scaling it to
    // 800 x 600 lets the page rectangle's coordinates address pixels directly.
    const QImage image = shot.convertToFormat(QImage::Format_RGB32).scaled(800, 600);
    EXPECT_EQ(image.pixelColor(4, 4), QColor(0x8C, 0x8F, 0x94)) << "the surround";
    int white = 0;
    int coloured = 0;
    // Every third pixel is enough for a count, and the inset of 2 keeps blended pixels at the
    // page's edge out of it.
    for (int y = int(page.top()) + 2; y < int(page.bottom()) - 2; y += 3)
        for (int x = int(page.left()) + 2; x < int(page.right()) - 2; x += 3) {
            const QColor c = image.pixelColor(x, y);
            if (c == Qt::white)
                ++white;
            else if (c.saturation() > 60)
                ++coloured;
        }
    EXPECT_GT(white, 0) << "the page";
    EXPECT_GT(coloured, white / 10) << "the fills drawn on it";
}

} // namespace
