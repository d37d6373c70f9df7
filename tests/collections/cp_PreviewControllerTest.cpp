/*
 * Drives the template preview through its public calls and checks the card's page shape, paging,
 * folding, camera and closing. One fixture makes browse items whose pictures come from small data
 * sources, so panel sizes and colours are known beforehand. A second fixture builds on it with a
 * four-panel card and reads results back in two ways: the list of projected faces from the
 * composition, and pixels sampled from a grab of the widget. Folding and closing run over time, so
 * tests wait for them to end before judging the outcome. The last test saves strips of frames as
 * pictures.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include "BrowseTestSupport.h"
#include "collections/col_DataSource.h"
#include "collections/col_ParameterKey.h"
#include "collections/cp_CardComposition.h"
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
        // A request without a thumbnail id converts to 0 and so gets the front panel's colour.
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
    // The model type and the panel count are set as item properties, and the preview's answers
    // follow from them: "MWGC" is treated as a greeting card, "MWSN" is not. The panel size comes
    // from the data source instead, so a test can vary the shape alone.
    std::shared_ptr<cp_BrowseItem> templateItem(const char* modelType, int panels, QSize faces)
    {
        auto item = col_Item::create(std::make_shared<FaceSource>(faces));
        item->setName(QStringLiteral("Card"));
        item->setProperty(key(col_Property::kCEPDocumentModelType), QString::fromLatin1(modelType));
        item->setProperty(key(col_Property::kCEPDocumentPanelCount), panels);
        return std::make_shared<cp_BrowseItem>(item, false);
    }

    // Declaration order matters: the defaults file lies inside the temporary folder and the
    // chooser holds a pointer to the defaults. Members are destroyed in reverse, so the chooser
    // goes first and the folder last.
    QTemporaryDir folder;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.ini"))};
    cp_ChooseProjectsController chooser{nullptr, &defaults};
};

// A panel wider than tall folds at the top, so the page doubles its height: 200 x 100 gives 200 x
// 200. A tall panel folds at the side and doubles the width: 100 x 150 gives 200 x 150.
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
        // The ratio is height over width, so the side-fold page of 200 x 150 gives 0.75 and not
        // 1.33.
        EXPECT_DOUBLE_EQ(preview.compositionValue(cp_PreviewController::kQCAspectRatio).toDouble(),
                         test.page.height() / test.page.width());
        EXPECT_FALSE(
            preview.compositionValue(cp_PreviewController::kQCBackFaceImage).value<QImage>().isNull());
    }
}

// Four panels make two pages, the closed card at index 0 and the open one at index 1. Turning must
// stop at both ends.
TEST_F(Preview, PagesTurnWithinTheCard)
{
    cp_PreviewController preview(templateItem("MWGC", 4, QSize(100, 150)), chooser.browseView(), &chooser);
    ASSERT_EQ(preview.pageCount(), 2u);
    EXPECT_TRUE(preview.canNavigateNext());
    EXPECT_FALSE(preview.canNavigatePrev());
    // The second argument acts as a time that the test supplies itself, so the pause between turns
    // is checked without really waiting.
    preview.scrollBy(-1, 1000); // back on the first page stays there
    EXPECT_EQ(preview.pageIndex(), 0u);
    preview.scrollBy(1, 1500); // too soon after the last turn
    EXPECT_EQ(preview.pageIndex(), 0u);
    preview.scrollBy(1, 2000);
    // Page 1 is the last of two, so this extra scroll cannot lead any further, whether or not the
    // pause has passed.
    preview.scrollBy(1, 2300);
    EXPECT_EQ(preview.pageIndex(), 1u);
    EXPECT_FALSE(preview.canNavigateNext());
    EXPECT_TRUE(preview.canNavigatePrev());
    // A negative first argument turns back, as it does for scrollBy; the size of 3 still ends on
    // page 0, the lower bound.
    preview.swipe(-3, 1);
    EXPECT_EQ(preview.pageIndex(), 0u);
    EXPECT_EQ(preview.compositionValue(cp_PreviewController::kQCPageIndex).toInt(), 0);

    // One panel yields a page count of 0. A last index worked out as count minus one would wrap in
    // unsigned arithmetic, so the index has to stay at 0 here.
    cp_PreviewController single(templateItem("MWGC", 1, QSize(100, 150)), chooser.browseView(), &chooser);
    EXPECT_EQ(single.pageCount(), 0u);
    single.navigateNext();
    EXPECT_EQ(single.pageIndex(), 0u);
}

// Without the greeting card type the page is one panel, 120 x 160, even though the item has three.
// Just the front picture exists: setting a back picture is refused with false, and reading it
// gives an invalid value rather than an empty image.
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
    // The preview is deleted as part of closing, so the test keeps no ownership. QPointer turns
    // null when the object is destroyed, which makes the deletion observable without touching a
    // dangling pointer.
    QPointer<cp_PreviewController> alive(preview);
    // The chooser blurs over half a second.
    EXPECT_LT(chooser.depthOfField(), cp_PreviewController::kFocusRadius);
    // Waiting for the exact final radius makes the close start from a fully blurred chooser, so
    // the later check for 0.0 proves that the blur was taken back.
    ASSERT_TRUE(
        browsetest::waitFor([&] { return chooser.depthOfField() == cp_PreviewController::kFocusRadius; }));
    preview->defocusAnimate();
    // The second call arrives while the first fade is still running and must neither restart it
    // nor delete the preview twice.
    preview->defocusAnimate();
    EXPECT_TRUE(preview->isDefocusing());
    // The raw pointer must not be used after this wait succeeds.
    ASSERT_TRUE(browsetest::waitFor([&] { return alive.isNull(); }));
    EXPECT_DOUBLE_EQ(chooser.depthOfField(), 0.0);
}

// Card panels as a person would make them: a picture on the front, a greeting inside, a mark on the back.
class CardFaces : public col_DataSource
{
public:
    explicit CardFaces(QSize size) : mSize(size) {}
    // Shared by the painting code and the pixel checks, so an expected colour cannot drift from
    // the one drawn.
    static QColor colour(int face)
    {
        static const QColor colours[] = {QColor(200, 60, 80), QColor(250, 236, 205), QColor(255, 252, 245),
                                         QColor(70, 120, 190)};
        return colours[face % 4];
    }
    QImage imageForItem(col_Item&, const QVariantMap& parameters) override
    {
        const int face = parameters.value(key(col_ParameterKey::kThumbnailId)).toInt();
        QImage image(mSize, QImage::Format_ARGB32_Premultiplied);
        // The fill covers every pixel first, because a new QImage starts with undefined contents.
        // The decoration then leaves the strip sampled by the camera test free: on a 150 x 210
        // front the topmost ellipse begins near y = 40, while the sample lies at about y = 25.
        image.fill(colour(face));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(mSize.height() / 12);
        font.setBold(true);
        painter.setFont(font);
        // The caption band starts two thirds down and is a quarter high: on a 210 high panel it
        // runs from y = 140 for 52 pixels.
        const QRect text(0, mSize.height() * 2 / 3, mSize.width(), mSize.height() / 4);
        switch (face) {
        case 0:
            painter.setBrush(QColor(250, 210, 90));
            painter.setPen(Qt::NoPen);
            for (int i = 0; i < 3; ++i)
                painter.drawEllipse(
                    QPointF(mSize.width() * (0.3 + 0.2 * i), mSize.height() * (0.3 + 0.05 * i)),
                    mSize.width() * 0.12, mSize.width() * 0.15);
            painter.setPen(Qt::white);
            painter.drawText(text, Qt::AlignCenter, QStringLiteral("Happy Birthday"));
            break;
        case 1:
            painter.setPen(QPen(QColor(200, 60, 80, 120), 3));
            // The lines start 18 pixels apart and drop 12 across the panel. On a 150 x 210 panel
            // they cross the middle at y = 16 and 34, so a sample at y = 25 falls between them on
            // the plain fill.
            for (int y = 10; y < mSize.height(); y += 18)
                painter.drawLine(0, y, mSize.width(), y + 12);
            break;
        case 2:
            painter.setPen(QColor(90, 40, 50));
            font.setPixelSize(mSize.height() / 12);
            font.setItalic(true);
            // The painter holds its own copy of the font, so the italic change takes effect only
            // once it is set again.
            painter.setFont(font);
            painter.drawText(QRect(QPoint(0, 0), mSize).adjusted(12, 12, -12, -12),
                             Qt::AlignCenter | Qt::TextWordWrap,
                             QStringLiteral("Wishing you a wonderful year ahead!\n\nLove, Anna"));
            break;
        default:
            painter.setPen(Qt::white);
            painter.drawText(text, Qt::AlignCenter, QStringLiteral("made with love"));
        }
        return image;
    }
    using col_DataSource::imageForItem;

private:
    QSize mSize;
};

class CardPreview : public Preview
{
protected:
    // The caller owns this preview through the returned pointer, in contrast to the one from
    // showForBrowseItem, which goes away by itself. It is sized but not shown, since faces and
    // grabs can be had from a hidden widget.
    std::unique_ptr<cp_PreviewController> open(QSize faces, QSize window = QSize(640, 460))
    {
        auto item = col_Item::create(std::make_shared<CardFaces>(faces));
        item->setName(QStringLiteral("Birthday"));
        item->setProperty(key(col_Property::kCEPDocumentModelType), QStringLiteral("MWGC"));
        item->setProperty(key(col_Property::kCEPDocumentPanelCount), 4);
        auto preview = std::make_unique<cp_PreviewController>(std::make_shared<cp_BrowseItem>(item, false),
                                                              chooser.browseView(), &chooser);
        preview->resize(window);
        return preview;
    }

    // The faces come in drawing order, farthest first, so last() is the one nearest to the viewer.
    // They are worked out afresh for the current scene rectangle and camera, so a list taken
    // before a camera change is out of date.
    static QList<cp_CardComposition::Face> faces(const cp_PreviewController& preview)
    {
        return preview.composition()->faces(preview.sceneRect());
    }

    // The colour drawn at a point of a face given in shares of its picture.
    static QColor drawnAt(cp_PreviewController& preview, const cp_CardComposition::Face& face, QPointF share)
    {
        QTransform toQuad;
        // Maps the unit square onto the projected face, perspective included. A share of (0.5,
        // 0.12) thus lands halfway across the picture and just below its top edge, however the
        // face is turned.
        EXPECT_TRUE(QTransform::squareToQuad(face.quad, toQuad));
        const QImage drawn = preview.grab().toImage();
        // Scene coordinates serve directly as image pixels, which requires a grab with one image
        // pixel per widget unit.
        return drawn.pixelColor(toQuad.map(share).toPoint());
    }

    // Each channel is compared separately: 200 against 235 passes, 200 against 241 does not. Front
    // and back stay distinct because their reds, 200 and 70, are 130 apart.
    static bool near(const QColor& a, const QColor& b, int tolerance = 40)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }

    // Stopped is also the state of an animation that never ran, so this returns at once when no
    // fold was needed. The assertion leaves this helper alone; the calling test carries on after a
    // timeout.
    static void finishFold(cp_PreviewController& preview)
    {
        ASSERT_TRUE(browsetest::waitFor(
            [&] { return preview.composition()->foldAnimation().state() == QAbstractAnimation::Stopped; }));
    }
};

TEST_F(CardPreview, TheCameraDrivesWhatIsDrawn)
{
    const struct
    {
        const char* name;
        unsigned page;
        // A pointer to the setter lets one loop turn the card about either axis.
        void (cp_PreviewController::*set)(float);
        float value;
        QStringList seen; // farthest first
        // Index into the panel colours: 0 is the front, 1 the inside of the cover, 3 the back.
        int nearestPanel;
    } cases[] = {
        {"closed", 0, &cp_PreviewController::setRotationY, 0, {"Inside_Back", "Front"}, 0},
        {"closed, turned over", 0, &cp_PreviewController::setRotationY, 180, {"Inside_Front", "Back"}, 3},
        {"closed, tipped over", 0, &cp_PreviewController::setRotationX, 180, {"Inside_Front", "Back"}, 3},
        {"open", 1, &cp_PreviewController::setRotationY, 0, {"Inside_Back", "Inside_Front"}, 1},
        {"open, seen from behind", 1, &cp_PreviewController::setRotationY, 180, {"Front", "Back"}, 3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto preview = open(QSize(150, 210));
        preview->setPageIndex(test.page);
        // The fold must be over before the camera moves, or the faces would be listed at some
        // angle between shut and open.
        finishFold(*preview);
        (preview.get()->*test.set)(test.value);
        QStringList seen;
        for (const auto& face : faces(*preview))
            seen << face.input;
        EXPECT_EQ(seen, test.seen);
        // The nearest face shows its own picture.
        const QColor drawn = drawnAt(*preview, faces(*preview).last(), QPointF(0.5, 0.12));
        EXPECT_TRUE(near(drawn, CardFaces::colour(test.nearestPanel))) << drawn.name().toStdString();
    }

    // Scales and the turn about the line of sight reshape the card.
    auto preview = open(QSize(150, 210));
    // The resting outline is the yardstick for the two changes below. With a width of 100 at rest,
    // scaling by 0.5 may give anything from 42 to 58.
    const QRectF rest = faces(*preview).last().quad.boundingRect();
    preview->setScaleX(0.5);
    const QRectF narrow = faces(*preview).last().quad.boundingRect();
    EXPECT_NEAR(narrow.width() / rest.width(), 0.5, 0.08);
    EXPECT_NEAR(narrow.height(), rest.height(), rest.height() * 0.08);
    // Undoes the scaling first, so the outline becoming wider than tall is due to the quarter turn
    // alone.
    preview->setScaleX(1);
    preview->setRotationZ(90);
    const QRectF sideways = faces(*preview).last().quad.boundingRect();
    EXPECT_GT(sideways.width(), sideways.height());
    EXPECT_EQ(preview->compositionValue(cp_PreviewController::kQCRotationZ).toFloat(), 90.0f);
    EXPECT_EQ(preview->rotationZ(), 90.0f);
}

TEST_F(CardPreview, PagesFoldOpenAndShutWithoutBlocking)
{
    const struct
    {
        QSize faces;
        bool topFold;
    } cases[] = {{QSize(150, 210), false}, {QSize(210, 150), true}};
    for (const auto& test : cases) {
        auto preview = open(test.faces);
        cp_CardComposition& card = *preview->composition();
        EXPECT_EQ(preview->isTopFoldCard(), test.topFold);
        preview->navigateNext();
        // The fold runs as an animation: the call returns at once.
        EXPECT_EQ(card.foldAnimation().state(), QAbstractAnimation::Running);
        // No events have been handled since navigateNext, so the fold cannot have reached its end
        // yet; a call that waited for the fold would fail here.
        EXPECT_LT(card.foldAngle(), cp_CardComposition::kOpenAngle);
        finishFold(*preview);
        EXPECT_DOUBLE_EQ(card.foldAngle(), cp_CardComposition::kOpenAngle);
        // Open: the inside spread, the cover's inside on the left (above for a top fold).
        const auto open = faces(*preview);
        ASSERT_EQ(open.size(), 2);
        // The order of the two open faces is left free, so each is picked by name. If the first
        // had some unexpected name, both references would fall on the second face, and the check
        // that their names differ would catch it.
        const auto& cover = open[0].input == "Inside_Front" ? open[0] : open[1];
        const auto& back = open[0].input == "Inside_Back" ? open[0] : open[1];
        ASSERT_NE(cover.input, back.input);
        if (test.topFold)
            EXPECT_LT(cover.quad.boundingRect().center().y(), back.quad.boundingRect().center().y());
        else
            EXPECT_LT(cover.quad.boundingRect().center().x(), back.quad.boundingRect().center().x());

        // Turning back runs the same kind of fold the other way, down to exactly 0, and brings the
        // front nearest again.
        preview->navigatePrev();
        finishFold(*preview);
        EXPECT_DOUBLE_EQ(card.foldAngle(), 0.0);
        EXPECT_EQ(faces(*preview).last().input, "Front");
    }
}

// Half a degree per pixel: 300 to 660 is 360 pixels, which gives 180 degrees. The height stays at
// 200, so nothing but the turn about the upright axis is tested. The drag ends beyond the 640 wide
// window and must still count.
TEST_F(CardPreview, DraggingTurnsTheCard)
{
    auto preview = open(QSize(150, 210));
    preview->show();
    browsetest::sendMouse(preview.get(), QEvent::MouseButtonPress, QPoint(300, 200), Qt::LeftButton);
    browsetest::sendMouse(preview.get(), QEvent::MouseMove, QPoint(660, 200), Qt::LeftButton);
    browsetest::sendMouse(preview.get(), QEvent::MouseButtonRelease, QPoint(660, 200));
    EXPECT_FLOAT_EQ(preview->rotationY(), 180.0f);
    EXPECT_EQ(faces(*preview).last().input, "Back");
}

TEST_F(CardPreview, WritesAScreenshotSequence)
{
    chooser.resize(820, 520);
    chooser.show();
    for (const QSize panel : {QSize(300, 420), QSize(420, 300)}) {
        auto preview = open(panel, QSize(560, 420));
        preview->show();
        // Holds four frames side by side, each as large as the preview: 2240 x 420 for a 560 x 420
        // window. Each frame is painted over its whole area, so the strip needs no fill.
        QImage strip(QSize(preview->width() * 4, preview->height()), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&strip);
        // Pending events are handled first, so layout and repaint requests are settled before the
        // grab.
        const auto shoot = [&](int frame) {
            QApplication::processEvents();
            painter.drawImage(QPoint(preview->width() * frame, 0), preview->grab().toImage());
        };
        shoot(0); // closed
        QVariantAnimation& fold = preview->composition()->foldAnimation();
        preview->navigateNext();
        // Paused so that handling events in shoot cannot move the fold on; the time is then set by
        // hand and the half-open frame comes out the same on each run.
        fold.pause();
        fold.setCurrentTime(fold.duration() / 2);
        shoot(1); // half open
        fold.setCurrentTime(fold.duration());
        shoot(2); // open
        // The fold already stands at its full duration, so turning back starts from the open card.
        preview->navigatePrev();
        finishFold(*preview);
        preview->setRotationY(160);
        preview->setRotationX(-10);
        shoot(3); // turned over
        // Painting ends before the strip is read for saving.
        painter.end();
        const QString name = panel.width() < panel.height() ? QStringLiteral("side") : QStringLiteral("top");
        EXPECT_TRUE(
            strip.save(pwtest::outputPath(QStringLiteral("collections/card-preview-%1-fold.png").arg(name))));
    }
}

} // namespace
