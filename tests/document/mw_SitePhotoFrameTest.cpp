/*
 * Tests the photo frame, a graphic site that shows a photo placed inside its opening. The photo
 * and its placement (offset, rotation and scale) make up the photo state, a map that the tests
 * take before and after each edit and compare as a whole. Single edits register their own undo
 * step, while an editing session runs with registration off and registers one step at its end.
 * Other tests cover creation, refused input, a byte-for-byte save after reopening, and the drawn
 * result, where the photo has to fill the opening without showing outside the ring.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "document/mw_GraphicPaths.h"
#include "document/mw_Panel.h"
#include "document/mw_SitePhotoFrame.h"
#include "foundation/ErrorLogCapture.h"
#include "platform/Bundle.h"
#include "model/SSitePhotoFrame.h"
#include "platform/DocumentTypes.h"
#include "support/TestSupport.h"
#include "platform/UndoManager.h"
#include "platform/UndoRegistrationDisabled.h"

namespace {

using namespace mw_SiteKeys;

// Pictures from here differ just in colour, so the colour is what gives each file content of its
// own.
QString writePicture(const QTemporaryDir& folder, const QString& name, const QColor& colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder.filePath(name);
    image.save(path);
    return path;
}

// The extra values replace defaults stored under the same key. The result is null when the frame
// cannot be made, which some tests rely on.
std::shared_ptr<mw_SitePhotoFrame> newFrame(const QVariantMap& extra = {})
{
    mw_SiteParameters parameters = doctest::siteParameters(mw_Site::kPhotoFrame);
    parameters.extra.insert(extra);
    return mw_SitePhotoFrame::photoframeWithParameters(parameters);
}

// A photo frame in the first page of a document, so that its changes register undo.
class PhotoFrameInDocument : public ::testing::Test
{
protected:
    // Drops the insertion's undo steps, so each test starts with an empty history and can tell one
    // step from two.
    void SetUp() override
    {
        frame = newFrame();
        ASSERT_TRUE(frame);
        ASSERT_TRUE(document->panels()[0]->insertSite(frame, 0));
        undo().closeEventGroup();
        undo().removeAllActions();
    }
    pf::UndoManager& undo() { return *document->undoManager(); }
    // Each photo has content of its own: the resource registry keeps one copy per content for the
    // whole process, with the path it was first placed from, whatever test placed it.
    QString photo(const QString& name = QStringLiteral("beach.png"))
    {
        // The counter outlives each fixture and lowers the green value by one per photo: the first
        // gets 254, the next 253. After 128 photos the colours repeat.
        static int taken = 0;
        return writePicture(folder, name, QColor(255, 255 - ++taken % 128, 0));
    }

    QTemporaryDir folder;
    std::unique_ptr<mw_Document> document = doctest::sampleDocument(1, 0);
    std::shared_ptr<mw_SitePhotoFrame> frame;
};

TEST(SitePhotoFrame, DefaultsAndFactories)
{
    // These parameters are what a frame starts from when the caller gives nothing else: a square
    // placement, the neutral photo placement and a generic name.
    const mw_SiteParameters defaults = mw_SitePhotoFrame::defaultPhotoframeParameters();
    EXPECT_EQ(defaults.siteType, mw_Site::kPhotoFrame);
    EXPECT_EQ(defaults.internalStatus, 1024);
    EXPECT_EQ(defaults.placement->size(), QSizeF(1024, 1024));
    EXPECT_EQ(defaults.extra.value(QLatin1StringView(kSitePropertyGraphicNameKey)).toString(),
              QStringLiteral("Photo Frame"));
    EXPECT_EQ(defaults.extra.value(QLatin1StringView(kSitePropertyAlignmentKey)).toUInt(), 255u);
    EXPECT_EQ(defaults.extra.value(QLatin1StringView(kSitePropertyPFPhotoPlacementValueKey))
                  .value<PhotoPlacement>(),
              PhotoPlacement{});

    const auto frame = newFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->photoPlacement(), PhotoPlacement{});
    // The path must be empty but not null, since a QString can tell the two apart.
    EXPECT_TRUE(frame->photoPath().isEmpty() && !frame->photoPath().isNull()) << "the empty photo, not none";
    EXPECT_FALSE(frame->isEditing());
    EXPECT_TRUE(mw_SitePhotoFrame::photoframeWithSSiteRef(frame->siteRef()->Clone()));
    // Copying must yield another photo frame, not merely a plain graphic site.
    EXPECT_TRUE(std::dynamic_pointer_cast<mw_SitePhotoFrame>(frame->copy())) << "copies keep the kind";

    ErrorLogCapture log;
    // Each of these must give no frame: a model of another kind, an empty reference, parameters
    // without a site type set here, and parameters for a graphic site.
    EXPECT_FALSE(mw_SitePhotoFrame::photoframeWithSSiteRef(
        doctest::newSite(mw_Site::kBasicShape)->siteRef(pwtest::ModelWriteAccess::key())));
    EXPECT_FALSE(mw_SitePhotoFrame::photoframeWithSSiteRef(HORef<SSite>()));
    EXPECT_FALSE(mw_SitePhotoFrame::photoframeWithParameters(mw_SiteParameters{}));
    EXPECT_FALSE(mw_SitePhotoFrame::createSSiteWithParameters(doctest::siteParameters(mw_Site::kGraphic)));
    EXPECT_GT(log.count(), 0u);
}

TEST(SitePhotoFrame, CreationTakesThePhotoAndItsPlacement)
{
    QTemporaryDir folder;
    const QString file = writePicture(folder, QStringLiteral("kids.png"), Qt::cyan);
    // Away from neutral in each part, so a part left at its default would show.
    const PhotoPlacement placement{APoint{-40, 25}, 0.5f, 2.0f};
    const auto frame = newFrame(
        {{QLatin1StringView(kSitePropertyPFPhotoPathKey), file},
         {QLatin1StringView(kSitePropertyPFPhotoPlacementValueKey), QVariant::fromValue(placement)}});
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->photoPlacement(), placement);
    // The original path still names the chosen file, while the path in use leads to the cached
    // copy made from it.
    EXPECT_EQ(frame->photoOriginalPath(), file);
    EXPECT_FALSE(frame->photoPath().isEmpty());
    EXPECT_NE(frame->photoPath(), file) << "a cached copy";
    EXPECT_FALSE(frame->photoUUID().isEmpty());
    EXPECT_NE(frame->photoCRC(), 0u);

    ErrorLogCapture log;
    // Unlike a missing placement, which leaves the neutral one, a value of the wrong type refuses
    // the whole frame.
    EXPECT_FALSE(
        newFrame({{QLatin1StringView(kSitePropertyPFPhotoPlacementValueKey), QStringLiteral("bad")}}))
        << "a placement of another type";
}

// A new frame is saved as it reads back: in its graphic's own colours, so that saving what was opened
// writes the same file.
TEST_F(PhotoFrameInDocument, ANewFrameSavesAsItReadsBack)
{
    // As Insert > Photo Frame makes one, with a frame of the clip art.
    const QString frames = QDir(mw_GraphicPaths::graphicsPath()).filePath(QStringLiteral("Frames"));
    ASSERT_TRUE(QDir().mkpath(frames));
    const QString eps = QDir(frames).filePath(QStringLiteral("Film Strip.eps"));
    // QFile::copy does not overwrite and reports failure when the target exists, so a copy left by
    // an earlier run has to be skipped.
    if (!QFile::exists(eps)) {
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(PW_SOURCE_BUNDLE_DIR "/SharedSupport/Graphics/Frames/Film Strip.eps"), eps));
    }
    mw_SiteParameters parameters = doctest::siteParameters(mw_Site::kPhotoFrame);
    parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicNameKey), QStringLiteral("Film Strip.eps"));
    parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicPathKey),
                            QStringLiteral("Frames/Film Strip.eps"));
    parameters.extra.insert(QLatin1StringView(kSiteCreationInternalStatusKey),
                            mw_SitePhotoFrame::kDefaultInternalStatus);
    const std::shared_ptr<mw_SitePhotoFrame> filmStrip =
        mw_SitePhotoFrame::photoframeWithParameters(parameters);
    ASSERT_TRUE(filmStrip);
    // Goes in behind the plain frame from SetUp, so the saved document contains both.
    ASSERT_TRUE(document->panels()[0]->insertSite(filmStrip, 1));

    const QString type = pf::DocumentTypes::main().defaultType();
    const QUrl first = QUrl::fromLocalFile(folder.filePath(QStringLiteral("first.plwx")));
    const QUrl second = QUrl::fromLocalFile(folder.filePath(QStringLiteral("second.plwx")));
    pf::Document::Error error;
    ASSERT_TRUE(document->writeToUrl(first, type, &error)) << error.reason.toStdString();
    // Reads into a fresh document and writes it out unchanged; whatever a new frame holds
    // differently from one read back then shows up as a difference between the two files.
    mw_Document reopened;
    ASSERT_TRUE(reopened.readFromUrl(first, type, &error)) << error.reason.toStdString();
    ASSERT_TRUE(reopened.writeToUrl(second, type, &error)) << error.reason.toStdString();
    const QByteArray saved = pwtest::readFile(first.toLocalFile());
    const QByteArray again = pwtest::readFile(second.toLocalFile());
    // Makes sure the colour set was written at all; two files that both left it out would compare
    // equal as well.
    ASSERT_TRUE(saved.contains("<ColorSet>Preset</ColorSet>"));
    EXPECT_EQ(saved, again);
}

TEST_F(PhotoFrameInDocument, EachPhotoEditIsOneStepUndoneAndRedone)
{
    const QString file = photo();
    // Each entry pairs an edit with what it must leave behind; the loop below then puts them all
    // through the same undo and redo.
    const struct
    {
        const char* name;
        std::function<void(mw_SitePhotoFrame&)> edit;
        std::function<void(const mw_SitePhotoFrame&)> check;
    } cases[] = {
        {"delta truncated toward zero",
         [](auto& f) {
             // Cut toward zero, so -3.9 becomes -3 and not -4.
             f.setPhotoDelta({12.7, -3.9});
         },
         [](const auto& f) { EXPECT_EQ(f.photoDelta(), QPointF(12, -3)); }},
        {"delta clamped to 16 bits",
         [](auto& f) {
             // The offset is held in 16-bit numbers; a million is limited to the nearest end of
             // the range instead of wrapping round to an unrelated position.
             f.setPhotoDelta({1e6, -1e6});
         },
         [](const auto& f) { EXPECT_EQ(f.photoDelta(), QPointF(32767, -32768)); }},
        {"rotate", [](auto& f) { f.setPhotoRotate(0.25f); },
         [](const auto& f) { EXPECT_FLOAT_EQ(f.photoRotate(), 0.25f); }},
        {"scale", [](auto& f) { f.setPhotoScale(1.5f); },
         [](const auto& f) { EXPECT_FLOAT_EQ(f.photoScale(), 1.5f); }},
        {"no value: neutral", [](auto& f) { f.setPhotoPlacementValue(QVariant()); },
         [](const auto& f) { EXPECT_EQ(f.photoPlacement(), PhotoPlacement{}); }},
        {"photo replaced", [&](auto& f) { f.replacePhotoWithContentOfFile(file); },
         [&](const auto& f) { EXPECT_EQ(f.photoOriginalPath(), file); }},
        {"photo from a picture", [](auto& f) { f.replacePhotoWithImage(QImage(8, 8, QImage::Format_RGB32)); },
         [](const auto& f) { EXPECT_FALSE(f.photoUUID().isEmpty()); }},
    };
    // Start away from the neutral placement so that every edit changes something.
    frame->setPhotoPlacement({APoint{5, 6}, 0.1f, 0.9f});
    undo().closeEventGroup();
    undo().removeAllActions();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state covers photo and placement together, so an edit that changed the wrong half is
        // caught as well.
        const QVariantMap before = frame->photoState();
        c.edit(*frame);
        c.check(*frame);
        const QVariantMap after = frame->photoState();
        // Ends the step before it is undone, as the end of a user's action would.
        undo().closeEventGroup();
        ASSERT_TRUE(undo().canUndo());
        undo().undo();
        EXPECT_EQ(frame->photoState(), before);
        EXPECT_FALSE(undo().canUndo()) << "one step";
        undo().redo();
        EXPECT_EQ(frame->photoState(), after);
        // Puts the starting state back for the next case; clearing the history then drops the redo
        // step this leaves behind.
        undo().undo();
        undo().removeAllActions();
    }
}

TEST_F(PhotoFrameInDocument, AnEditSessionIsOneNamedStep)
{
    const QString file = photo();
    // The session is named after replacing graphics when the photo alone was changed. As soon as
    // the placement changed too, or nothing did, it is called editing the photo.
    const struct
    {
        bool move, replace;
        const char* actionName;
    } cases[] = {{true, false, "Edit Photo"},
                 {false, true, "Replace Graphics"},
                 {true, true, "Edit Photo"},
                 {false, false, "Edit Photo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actionName + std::string(c.move ? " move" : "") + (c.replace ? " replace" : ""));
        const QVariantMap initial = frame->photoState();
        frame->setIsEditing(true);
        {
            // Keeps the edits of the session out of the history. The block has to end before
            // setUndoPhotoState, because the step registered there would otherwise be suppressed
            // as well.
            const pf::UndoRegistrationDisabled quiet(&undo());
            if (c.move) {
                frame->setPhotoDelta({30, 40});
                frame->setPhotoRotate(1.0f);
                frame->setPhotoScale(3.0f);
            }
            if (c.replace)
                frame->replacePhotoWithContentOfFile(file);
        }
        frame->setIsEditing(false);
        const QVariantMap edited = frame->photoState();
        // Registers the way back from the present state to the one saved before the session, so
        // three placement edits and a replacement are undone at once. A session that changed
        // nothing still registers its step.
        frame->setUndoPhotoState(initial);
        EXPECT_EQ(undo().undoActionName(), QString::fromLatin1(c.actionName));
        undo().closeEventGroup();
        undo().undo();
        EXPECT_EQ(frame->photoState(), initial) << "placement and photo restored together";
        // Nothing is left after one undo, which shows that no edit inside the session slipped into
        // the history.
        EXPECT_FALSE(undo().canUndo());
        undo().redo();
        EXPECT_EQ(frame->photoState(), edited);
        undo().undo();
        undo().removeAllActions();
    }
}

TEST_F(PhotoFrameInDocument, RefusedReplacementsChangeNothing)
{
    // Gives the frame a photo first, so that there is complete resource info to damage and a state
    // that could be lost.
    frame->replacePhotoWithContentOfFile(photo());
    undo().closeEventGroup();
    undo().removeAllActions();
    const QVariantMap before = frame->photoState();
    ErrorLogCapture log;
    // Takes the frame's own valid info and removes just the checksum, so the missing key is the
    // reason for the refusal.
    QVariantMap partial = frame->cacheResourceInfo();
    partial.remove(QLatin1StringView(kSitePropertyGraphicCrcKey));
    frame->setCacheResourceInfo(partial);
    frame->replacePhotoWithContentOfFile(QString());
    frame->replacePhotoWithContentOfFile(folder.filePath(QStringLiteral("missing.png")));
    frame->replacePhotoWithImage(QImage());
    // A state with a placement entry but without the photo's part is refused whole rather than
    // applied by half.
    frame->setPhotoState({{QLatin1StringView(kSitePropertyPFPhotoPlacementValueKey), QVariant()}});
    // An empty value would be accepted and mean neutral; a string is refused.
    frame->setPhotoPlacementValue(QStringLiteral("not a placement"));
    EXPECT_EQ(frame->photoState(), before);
    EXPECT_FALSE(undo().canUndo());
    // At least one error for each of the six attempts.
    EXPECT_GE(log.count(), 6u);
}

TEST(SitePhotoFrame, OutsideADocumentThePhotoIsReplacedWithoutAStep)
{
    QTemporaryDir folder;
    const QString file = writePicture(folder, QStringLiteral("dog.png"), Qt::magenta);
    const auto frame = newFrame();
    ASSERT_TRUE(frame);
    ErrorLogCapture log;
    // There is no undo manager to record the step, but the edit itself must not be lost because of
    // that.
    frame->replacePhotoWithContentOfFile(file);
    EXPECT_EQ(frame->photoOriginalPath(), file) << "the new photo stays";
    EXPECT_EQ(log.count(), 1u) << "the missing undo manager is reported";
    // Registering a session's step needs the undo manager too, so this adds a second error.
    frame->setUndoPhotoState(frame->photoState());
    EXPECT_EQ(log.count(), 2u);
}

// A landscape photo in a ring frame: it fills the ring's opening and shows nowhere outside the ring.
TEST(SitePhotoFrame, ThePhotoFillsTheOpeningAndStaysInsideTheFrame)
{
    QTemporaryDir folder;
    // Twice as wide as it is high: fitted whole into a round opening it would leave bands above
    // and below, so the samples near the top and bottom can tell filling from fitting.
    QImage landscape(400, 200, QImage::Format_RGB32);
    landscape.fill(Qt::cyan);
    const QString file = folder.filePath(QStringLiteral("landscape.png"));
    ASSERT_TRUE(landscape.save(file));
    auto document = doctest::sampleDocument(1, 0);
    mw_Panel& page = *document->panels()[0];
    mw_SiteParameters parameters = doctest::siteParameters(mw_Site::kPhotoFrame);
    // The frame of the bundle's clip art.
    mw_GraphicPaths::setGraphicsPath(pf::Bundle::main().sharedSupportPath() + QStringLiteral("/Graphics"));
    // The graphics path is shared by the whole process. The guard calls the helper again on
    // leaving, even when a failed assertion returns early, so that later tests do not keep the
    // bundle's folder.
    const auto restore = qScopeGuard([] { (void)doctest::graphicsFolder(); });
    parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicPathKey),
                            QStringLiteral("Frames/Round Frame.eps"));
    parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicNameKey),
                            QStringLiteral("Round Frame.eps"));
    parameters.extra.insert(QLatin1StringView(kSitePropertyPFPhotoPathKey), file);
    const auto frame = mw_SitePhotoFrame::photoframeWithParameters(parameters);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(page.insertSite(frame, 0));

    // The second box is half as high again as it is wide. The ring stays as wide as the box, so
    // the box has room above and below the ring where a photo filling the box would show.
    for (const QSizeF size : {QSizeF(1024, 1024), QSizeF(1024, 1536)}) {
        SCOPED_TRACE(size.height());
        frame->placement()->setSize(size);
        // The placement's pivot is in the older panel coordinates and has to be converted before
        // it can be used on the drawn page.
        const QPointF centre = page.transformPointToPanelFromLegacyPanel(frame->placement()->pivot());
        // Draws at one eighth of the size to keep the image small; the painter's scale and the
        // sampling below must use the same factor.
        const QSizeF drawn = page.placement().size() / 8;
        QImage image(drawn.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before any pixel of the image is read.
            QPainter painter(&image);
            painter.scale(1.0 / 8, 1.0 / 8);
            page.draw(painter, mw_Panel::DrawPurpose::Print);
        }
        // The ring stands in the middle of the box, as wide as the box.
        const auto at = [&](double across, double down) {
            // Both offsets are fractions of the width, even the vertical one, because the ring's
            // size follows the width alone.
            const QPointF point = centre + QPointF(across * size.width(), down * size.width());
            return image.pixelColor((point / 8).toPoint()).name().toStdString();
        };
        EXPECT_EQ(at(0, 0), "#00ffff");
        EXPECT_EQ(at(0, -0.35), "#00ffff") << "the opening's top is photo, not a band of paper";
        EXPECT_EQ(at(0, 0.35), "#00ffff");
        // The point lies about 0.57 widths from the centre (0.4 across and 0.4 up), beyond the
        // ring's outer edge at 0.5 but still inside the box, so clipping to the box alone would
        // fail here.
        EXPECT_EQ(at(-0.4, -0.4), "#ffffff") << "nothing outside the ring";
        EXPECT_EQ(at(0.4, 0.4), "#ffffff");
    }
}

} // namespace
