#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <type_traits>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>

#include "DocumentTestSupport.h"
#include "document/mw_Panel.h"
#include "document/mw_Site.h"
#include "foundation/ErrorLogCapture.h"
#include "engine/graphics/mw_Graphic.h"
#include "model/SGraphicDataCache.h"
#include "model/SPanel.h"
#include "model/SSiteGraphic.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/ds_SiteGraphicSource.h"
#include "model/SSiteBodyText.h"
#include "model/mw_BodyTextLayoutManager.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/col_ResourceRegistry.h"
#include "persistence/ds_FileRegistry.h"
#include "platform/DocumentController.h"
#include "platform/UndoGroup.h"
#include "platform/UndoManager.h"
#include "platform/UndoRegistrationDisabled.h"
#include "platform/UserDefaults.h"
#include "support/FakeDocumentInteraction.h"
#include "support/TestSupport.h"

namespace {

using doctest::bytes;

// The model is read through the document; writing it takes the document's key, which only the
// document makes. Each concept is one way of writing that must not compile.
template <class D>
concept ReadsItsModel = requires(D& d)
{
    // The probe that must succeed: if mwModel() itself did not compile, the refusals below would
    // hold for the wrong reason.
    d.mwModel()->GetPanelCount();
};
template <class D>
concept SetsAModelValue = requires(D& d)
{
    // A requires expression checks whether the call compiles and runs nothing, so arguments and
    // indexes need not make sense at run time.
    d.mwModel()->SetReadOnly(1);
};
template <class D>
concept SetsAModelProperty = requires(D& d)
{
    d.mwModel()->SetExProperty(QString(), QVariant());
};
template <class D>
concept WritesTheMergeInfo = requires(D& d)
{
    d.mwModel()->MergeInfo()->DefaultFieldNames(1);
};
template <class D>
concept TakesTheModelWithoutAKey = requires(D& d)
{
    // The braces would build a key from nothing if its type allowed it, which is why the key's
    // default constructor is ruled out by an assertion of its own further down.
    d.writableModel({});
};
// What the read-only model hands out is read-only too: its panels, their sites and their model.
template <class D>
concept ReadsAPanelsSites = requires(D& d)
{
    d.mwModel()->GetPanel(0)->GetSiteList().front()->Kind();
    d.mwModel()->GetPanel()->GetSiteList().size();
};
template <class D>
concept WritesAPanel = requires(D& d)
{
    d.mwModel()->GetPanel(0)->SetLayoutName(QString());
};
template <class D>
concept WritesTheCurrentPanel = requires(D& d)
{
    // Assigns to a field through what GetPanelStruct returns, which catches a writable struct
    // slipping out even where the setters are closed.
    d.mwModel()->GetPanel()->GetPanelStruct().layoutWidth = 0;
};
template <class D>
concept TakesAWritablePanel = requires(D& d)
{
    // A read-only handle must not convert into a writable one, or a single copy would undo the
    // protection.
    HORef<SPanel>(d.mwModel()->GetPanel(0));
};
template <class D>
concept EditsAPanelsSiteList = requires(D& d)
{
    // Here the list itself is changed and not a panel or site, so the list too has to come back
    // const.
    d.mwModel()->GetPanel(0)->GetSiteList().clear();
};
template <class D>
concept WritesASite = requires(D& d)
{
    d.mwModel()->GetPanel(0)->GetSiteList().front()->SetHidden(true);
};
template <class D>
concept WritesThroughAPanelsModel = requires(D& d)
{
    // Goes down to a panel and back up to its model; the way back must not lose the const that the
    // way down had.
    d.mwModel()->GetPanel(0)->GetModel()->SetReadOnly(1);
};
// The site as the text kind, as writable as the handle it came through.
template <class Text, class Site> auto& asText(Site& site)
{
    // Site is deduced as const for a read-only site, and dynamic_cast may not drop const. The
    // return type is deduced from this body, so a bad cast would stop the build instead of making
    // the concept false; hence the branch.
    if constexpr (std::is_const_v<Site>)
        return dynamic_cast<const Text&>(site);
    else
        return dynamic_cast<Text&>(site);
}
template <class D, class Text>
concept ReadsASitesText = requires(D& d)
{
    asText<Text>(*d.mwModel()->GetPanel(0)->GetSiteList().front())
        .GetLayoutManager()
        ->TextStorage()
        ->toPlainText();
};
template <class D, class Text>
concept WritesASitesText = requires(D& d)
{
    // C++ does not carry const through a pointer, so a const site could still hand out writable
    // text storage. This probe takes the direct getter, the next one the way through the layout
    // manager.
    asText<Text>(*d.mwModel()->GetPanel(0)->GetSiteList().front()).GetTextStorage()->setPlainText(QString());
};
template <class D, class Text>
concept WritesASitesTextLayout = requires(D& d)
{
    asText<Text>(*d.mwModel()->GetPanel(0)->GetSiteList().front())
        .GetLayoutManager()
        ->TextStorage()
        ->setPlainText(QString());
};
// The document's panel objects give their model panels read-only as well.
template <class D>
concept ReadsAPanelObjectsPanel = requires(D& d)
{
    d.panels().front()->panelRef()->GetLayoutName();
};
template <class D>
concept WritesAPanelObjectsPanel = requires(D& d)
{
    // The document's own panel objects are a second way to the model panels and must be as closed
    // as mwModel().
    d.panels().front()->panelRef()->SetLayoutName(QString());
};
// So do its site objects their model sites.
template <class D>
concept ReadsASiteObjectsSite = requires(D& d)
{
    d.panels().front()->sites().front()->siteRef()->GetSiteStruct().alignment;
};
template <class D>
concept WritesASiteObjectsSite = requires(D& d)
{
    d.panels().front()->sites().front()->siteRef()->GetSiteStruct().alignment = 0;
};
// The model to draw is read and drawn only.
template <class D>
concept DrawsItsModel = requires(D& d)
{
    // The dot calls the returned object's own drawing, while the arrow on the next line leads on
    // to the model for reading.
    d.modelToDraw().BuildPanelThumbnail(0, 1, 1, 0, QColor());
    d.modelToDraw()->GetPanel(0)->GetSiteList().size();
};
template <class D>
concept WritesTheModelToDraw = requires(D& d)
{
    d.modelToDraw()->GetPanel(0)->SetLayoutName(QString());
};
// Reading probes must hold and writing probes must fail; a writing call that starts to compile on
// mw_Document stops the build here.
static_assert(ReadsItsModel<mw_Document>);
static_assert(!SetsAModelValue<mw_Document>);
static_assert(!SetsAModelProperty<mw_Document>);
static_assert(!WritesTheMergeInfo<mw_Document>);
static_assert(!TakesTheModelWithoutAKey<mw_Document>);
static_assert(ReadsAPanelsSites<mw_Document>);
static_assert(!WritesAPanel<mw_Document>);
static_assert(!WritesTheCurrentPanel<mw_Document>);
static_assert(!TakesAWritablePanel<mw_Document>);
static_assert(!EditsAPanelsSiteList<mw_Document>);
static_assert(!WritesASite<mw_Document>);
static_assert(!WritesThroughAPanelsModel<mw_Document>);
static_assert(ReadsASitesText<mw_Document, SSiteBodyText>);
static_assert(!WritesASitesText<mw_Document, SSiteBodyText>);
static_assert(!WritesASitesTextLayout<mw_Document, SSiteBodyText>);
static_assert(ReadsAPanelObjectsPanel<mw_Document>);
static_assert(!WritesAPanelObjectsPanel<mw_Document>);
static_assert(ReadsASiteObjectsSite<mw_Document>);
static_assert(!WritesASiteObjectsSite<mw_Document>);
static_assert(DrawsItsModel<mw_Document>);
static_assert(!WritesTheModelToDraw<mw_Document>);
// If the key could be made with empty braces, writableModel({}) would compile for any caller.
static_assert(!std::is_default_constructible_v<mw_ModelWriteKey>);
// A document that hands its model out writable: every way of writing above compiles on it, so each
// refusal above comes from the read-only model and nothing else.
struct WritableModelDocument
{
    struct Site
    {
        // These members are declared without bodies, which is enough because the concepts never
        // call them.
        HORef<SSite> siteRef() const;
    };
    struct Panel
    {
        HORef<SPanel> panelRef() const;
        std::vector<std::shared_ptr<Site>> sites() const;
    };
    std::vector<std::shared_ptr<Panel>> panels();
    dm_MWModel* mwModel();
    // Takes an int so that the braces in the probe compile, giving 0; this shows that the probe
    // fails on mw_Document because of the key.
    dm_MWModel* writableModel(int);
    dm_MWModel* modelToDraw();
};
// Were a method renamed or its arguments changed, a writing probe would fail on both types. These
// assertions would then break, instead of the refusals above passing by accident.
static_assert(SetsAModelValue<WritableModelDocument> && SetsAModelProperty<WritableModelDocument> &&
              WritesTheMergeInfo<WritableModelDocument> && TakesTheModelWithoutAKey<WritableModelDocument>);
static_assert(WritesAPanel<WritableModelDocument> && WritesTheCurrentPanel<WritableModelDocument> &&
              TakesAWritablePanel<WritableModelDocument> && EditsAPanelsSiteList<WritableModelDocument> &&
              WritesASite<WritableModelDocument> && WritesThroughAPanelsModel<WritableModelDocument>);
static_assert(WritesASitesText<WritableModelDocument, SSiteBodyText> &&
              WritesASitesTextLayout<WritableModelDocument, SSiteBodyText> &&
              WritesTheModelToDraw<WritableModelDocument> &&
              WritesAPanelObjectsPanel<WritableModelDocument> &&
              WritesASiteObjectsSite<WritableModelDocument>);

// What a person could see besides the file: the current page and which objects stand for which sites
// (selections are kept by object).
struct Objects
{
    uint current = 0;
    // Addresses are compared and never followed. An undo that put back an equal but new site
    // object would give the same bytes and still fail here.
    std::vector<std::vector<const mw_Site*>> sites;
    friend bool operator==(const Objects&, const Objects&) = default;
};

// Takes the pointers panel by panel, so a site that moved to another panel or changed its place in
// the order makes two states unequal.
Objects objects(const mw_Document& document)
{
    Objects state{document.currentPanelIndex(), {}};
    for (const auto& panel : document.panels()) {
        state.sites.emplace_back();
        for (const auto& site : panel->sites())
            state.sites.back().push_back(site.get());
    }
    return state;
}

// Both indexes must be in range, since nothing here checks them. The table below counts on 2
// panels of 4 sites each.
std::shared_ptr<mw_Site> site(mw_Document& document, int panel, int index)
{
    return document.panels()[std::size_t(panel)]->sites()[std::size_t(index)];
}

// The horizontal pivot tells several new fills apart, as with 1, 2 and 3 in one insertion; it is
// narrowed to 16 bits, so x has to fit.
std::shared_ptr<mw_Site> newFill(int x)
{
    Placement record = mw_Placement::defaultRecord();
    record.length = 400;
    record.breadth = 300;
    record.pivot = {int16_t(x), 100};
    return mw_Site::siteWithParameters({mw_Site::kFill, 0, mw_Placement::create(record), {}});
}

// One row of the table that the undo test runs. A change must alter the saved bytes and leave
// exactly one undo step, or its row fails.
struct Change
{
    const char* what;
    std::function<void(mw_Document&)> change;
    OSType type = doctest::kSign;
    // Run before the snapshot, without undo (state the change needs).
    std::function<void(mw_Document&)> prepare = nullptr;
};

// Each row gets a fresh document, so the rows do not depend on each other or on their order.
const Change kChanges[] = {
    {"a tool moves a site through its placement",
     [](mw_Document& d) { site(d, 0, 1)->placement()->setXPos(-700); }},
    {"resizing keeps the aspect ratio",
     [](mw_Document& d) {
         // Two setters run here, yet the test expects one step, because both fall into the same
         // event group.
         site(d, 0, 2)->placement()->setShouldMaintainAspectRatio(true);
         site(d, 0, 2)->placement()->setWidth(900);
     }},
    {"rotating", [](mw_Document& d) { site(d, 1, 0)->placement()->setBaselineAngle(12000); }},
    {"a drag of several moves",
     [](mw_Document& d) {
         // The group lives until the lambda returns and gathers ten moves of 13 and -7, together
         // 130 and -70, into the one step that a person's drag should be.
         pf::UndoGroup drag(d.undoManager(), QStringLiteral("Move"), pf::UndoGroup::kGesture);
         for (int i = 0; i < 10; ++i)
             site(d, 0, 0)->translatePlacementBy(QPointF(13, -7));
     }},
    {"a new placement object",
     [](mw_Document& d) {
         // The clone is sized before the site takes it, so this row tests replacing the placement
         // object rather than a setter on the one the site already holds.
         auto moved = site(d, 0, 3)->placement()->clone();
         moved->setSize(QSizeF(50, 60));
         site(d, 0, 3)->setPlacement(moved);
     }},
    {"a group moves its member",
     [](mw_Document& d) {
         Placement group = mw_Placement::defaultRecord();
         group.length = 2000;
         group.breadth = 2000;
         // Starts as a copy of the group's old record, so the size stays 2000 by 2000 while pivot
         // and angle are set anew.
         Placement moved = group;
         moved.pivot = {300, 200};
         moved.baselineAngle = 8192;
         site(d, 0, 1)->groupEditPlacement(group, moved);
     }},
    {"hiding", [](mw_Document& d) { site(d, 0, 2)->setHidden(true); }},
    {"horizontal alignment", [](mw_Document& d) { site(d, 0, 2)->setAlignX(0x30); }},
    {"vertical alignment", [](mw_Document& d) { site(d, 0, 2)->setAlignY(0x02); }},
    {"inserting a site", [](mw_Document& d) { d.panels()[0]->insertSite(newFill(10), 2); }},
    {"removing a site", [](mw_Document& d) { d.panels()[1]->removeSite(0); }},
    {"inserting sites at several indexes",
     [](mw_Document& d) {
         // Scattered indexes: undo has to take out three separate sites and leave the four old
         // ones in their order.
         d.panels()[0]->insertSites({newFill(1), newFill(2), newFill(3)}, pf::IndexSet{0, 2, 4});
     }},
    {"removing several sites",
     [](mw_Document& d) {
         // The first and the last of four sites, so undo must put the same objects back at both
         // ends of the list.
         d.panels()[0]->removeSites(pf::IndexSet{0, 3});
     }},
    {"resizing a face with its sites",
     [](mw_Document& d) {
         const QSizeF size = d.panels()[0]->faceDimensions();
         d.panels()[0]->setFaceDimensions(QSizeF(size.width() * 1.5, size.height()), true);
     }},
    {"a label sheet",
     [](mw_Document& d) {
         LabelSpecFormat record;
         record.numberAcross = 3;
         record.numberDown = 10;
         record.topMargin = 128;
         record.horizPitch = 32;
         d.panels()[0]->setLabelLayout(mw_LabelLayout(record));
     },
     doctest::kLabel},
    {"the guides",
     [](mw_Document& d) {
         d.setGuideLayout({1.5f, 4.0f, Qt::white, true});
     }},
    {"document settings resize every panel",
     [](mw_Document& d) {
         // Starting from the current map leaves the entries that are not named below at their
         // present values.
         QVariantMap settings = d.documentSettings();
         settings.insert(QStringLiteral("width"), 3000);
         settings.insert(QStringLiteral("height"), 2000);
         settings.insert(QStringLiteral("innerDiameter"), 1.25);
         d.setDocumentSettings(settings);
     }},
    {"the card type of a greeting card", [](mw_Document& d) { d.setCardType(3); }, doctest::kGreeting},
    {"a project property kept in the file",
     [](mw_Document& d) {
         d.setProjectProperty(QStringLiteral("customThumbnailData"), QByteArray("picture"),
                              mw_ExPropertyContainer::kSavedInDocument);
     }},
    {"a project property no longer kept in the file",
     [](mw_Document& d) {
         // The value stays the same and the option alone goes to 0, so what changes the bytes is
         // the property leaving the file.
         d.setProjectProperty(QStringLiteral("customThumbnailData"), QByteArray("picture"), 0);
     },
     doctest::kSign,
     [](mw_Document& d) {
         // Without this the property would not be in the file to begin with, and the bytes before
         // and after the change would be equal.
         pf::UndoRegistrationDisabled quiet(d.undoManager());
         d.setProjectProperty(QStringLiteral("customThumbnailData"), QByteArray("picture"),
                              mw_ExPropertyContainer::kSavedInDocument);
     }},
    {"inserting a page", [](mw_Document& d) { d.insertPanel(d.buildBlankPanel(), 1); }},
    {"removing a page the person added", [](mw_Document& d) { d.removePanel(2); }, doctest::kSign,
     [](mw_Document& d) {
         // removePanel refuses the pages a document started with, so the row first needs an
         // inserted one at index 2, behind the two of the sample.
         pf::UndoRegistrationDisabled quiet(d.undoManager());
         d.insertPanel(d.buildBlankPanel(), 2);
     }},
};

TEST(DocumentUndo, EveryChangeUndoesAndRedoesExactly)
{
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.what);
        auto document = doctest::sampleDocument(2, 4, c.type);
        if (c.prepare)
            c.prepare(*document);
        // Closes a group that building or preparing the document may have left open, then empties
        // the stack, so the count below belongs to the change alone.
        document->undoManager()->closeEventGroup();
        document->undoManager()->removeAllActions();
        const QByteArray before = bytes(*document);
        const Objects objectsBefore = objects(*document);

        c.change(*document);
        // With no event loop to end the group, it is closed by hand; only then does the change
        // stand as one finished step.
        document->undoManager()->closeEventGroup();
        const QByteArray after = bytes(*document);
        const Objects objectsAfter = objects(*document);
        // Fatal, because a change without effect would let every comparison below pass without
        // proving anything.
        ASSERT_NE(after, before) << "the change shows in the file";
        ASSERT_EQ(document->undoManager()->undoCount(), 1) << "one step";

        document->undoManager()->undo();
        EXPECT_EQ(bytes(*document), before);
        EXPECT_EQ(objects(*document), objectsBefore);
        // Redo must bring back the same site objects and not just the same bytes: an inserted site
        // returns as the very object that undo took out.
        document->undoManager()->redo();
        EXPECT_EQ(bytes(*document), after);
        EXPECT_EQ(objects(*document), objectsAfter);
        // A second undo shows that redo left a working step behind, with its old values intact.
        document->undoManager()->undo();
        EXPECT_EQ(bytes(*document), before);
    }
}

TEST(DocumentUndo, PagesThatWereNotAddedStay)
{
    auto document = doctest::sampleDocument(2, 1);
    ErrorLogCapture log;
    EXPECT_FALSE(document->removePanel(0));
    EXPECT_FALSE(document->insertPanel(mw_Panel::create(document->mwModel()->BuildBlankPanel()), 0));
    EXPECT_EQ(document->panels().size(), 2u);
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_EQ(log.take(), 0u) << "refused quietly";

    // With 2 pages the last valid position is 2. Position 3 lies past the end and is logged as an
    // error, unlike the refusals above.
    EXPECT_FALSE(document->insertPanel(document->buildBlankPanel(), 3));
    EXPECT_EQ(log.take(), 1u);
    EXPECT_TRUE(document->insertPanel(document->buildBlankPanel(), 2)) << "at the count: appended";
    EXPECT_EQ(document->panels().size(), 3u);
    // Panel objects and model panels are separate lists, so both counts are checked to have grown
    // together.
    EXPECT_EQ(document->mwModel()->GetPanelCount(), 3u);
}

TEST(DocumentChange, OneNotificationPerPassPerDocument)
{
    auto first = doctest::sampleDocument(1, 2);
    auto second = doctest::sampleDocument(1, 2);
    int firstCount = 0;
    int secondCount = 0;
    QObject::connect(first.get(), &mw_Document::documentDidChange, [&] { ++firstCount; });
    QObject::connect(second.get(), &mw_Document::documentDidChange, [&] { ++secondCount; });

    // Toggles a site and then names the action; the name is what makes the change worth
    // announcing, as the unnamed move below shows.
    const auto named = [](mw_Document& d, int index, const char* name) {
        site(d, 0, index)->setHidden(!site(d, 0, index)->hidden());
        d.undoManager()->setActionName(QString::fromLatin1(name));
    };
    named(*first, 0, "Hide");
    named(*first, 1, "Hide");
    named(*second, 0, "Hide");
    site(*first, 0, 0)->placement()->setXPos(5); // an unnamed change alone announces nothing
    EXPECT_EQ(firstCount, 0) << "only when idle";
    // Delivers what is waiting: two named changes to the first document become one signal, and the
    // second document gets its own.
    QCoreApplication::processEvents();
    EXPECT_EQ(firstCount, 1);
    EXPECT_EQ(secondCount, 1) << "coalesced per document, not across documents";

    first->undoManager()->undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(firstCount, 2);
    first->undoManager()->redo();
    // Flushing announces at once and uses up the waiting notification, so the event pass that
    // follows leaves the count at 3.
    first->flushChangeNotification();
    EXPECT_EQ(firstCount, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(firstCount, 3);
    EXPECT_EQ(secondCount, 1);
}

TEST(DocumentSettings, GreetingCardsTakeOnlyTheCardTypeAndOthersEverything)
{
    auto card = doctest::sampleDocument(4, 1, doctest::kGreeting);
    // Starts from a known card type, so that the 2 found below must come from the settings.
    card->setCardType(0);
    const QSizeF cardSize = card->panels()[0]->faceDimensions();
    QVariantMap settings = card->documentSettings();
    EXPECT_EQ(settings.value(QStringLiteral("cardType")).toInt(), 0);
    settings.insert(QStringLiteral("cardType"), 2);
    // Put in beside the card type to show that a greeting card ignores it: the face keeps the size
    // measured above.
    settings.insert(QStringLiteral("width"), 100);
    card->setDocumentSettings(settings);
    EXPECT_EQ(card->cardType(), 2);
    EXPECT_EQ(card->panels()[0]->faceDimensions(), cardSize);

    auto sign = doctest::sampleDocument(2, 1);
    settings = sign->documentSettings();
    // A document that is no card answers -1, which cannot be mistaken for card type 0.
    EXPECT_EQ(settings.value(QStringLiteral("cardType")).toInt(), -1);
    EXPECT_TRUE(settings.value(QStringLiteral("resizeObjects")).toBool());
    settings.insert(QStringLiteral("width"), 1024);
    settings.insert(QStringLiteral("numberAcross"), 2);
    settings.insert(QStringLiteral("showGuides"), true);
    sign->setDocumentSettings(settings);
    // The settings are given once for the document and must reach each of its panels.
    for (const auto& panel : sign->panels()) {
        EXPECT_EQ(panel->faceDimensions().width(), 1024);
        EXPECT_EQ(panel->labelLayout().numberAcross(), 2);
    }

    // A document that was never given a model answers with an empty map and -1.
    mw_Document empty;
    ErrorLogCapture log;
    EXPECT_TRUE(empty.documentSettings().isEmpty());
    EXPECT_EQ(empty.cardType(), -1);
}

// Files: opening, saving, reverting, closing, through the controller as the application does it.
class DocumentFiles : public ::testing::Test
{
protected:
    DocumentFiles()
    {
        controller.registerFactory(controller.defaultType(), [] { return std::make_unique<mw_Document>(); });
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }
    mw_Document* open(const QString& name)
    {
        // The cast is valid because the factory above makes mw_Document objects; when the
        // controller opens nothing, the null pointer stays null.
        return static_cast<mw_Document*>(controller.openDocumentWithContentsOfUrl(url(name)));
    }
    void writeFile(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        // ASSERT returns from the enclosing function, which must be void. A failure therefore
        // leaves this helper, while the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray readFile(const QString& name) const { return pwtest::readFile(path(name)); }

    // The order of these members matters: defaults needs the folder's path and the controller
    // takes the address of defaults. Destruction runs the other way round, so the controller goes
    // first and the folder last.
    QTemporaryDir folder;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.conf"))};
    pwtest::FakeDocumentInteraction interaction;
    pf::DocumentController controller{pf::DocumentTypes::main(), &defaults};
};

TEST_F(DocumentFiles, ADocumentRoundTripsThroughSaveCloseOpenAndRevert)
{
    auto* untitled = static_cast<mw_Document*>(controller.newDocument());
    untitled->setMwModel(pwtest::makeSampleProject(3, 5), QString());
    // Moved off the first page, so that the 0 found after reopening cannot simply be the page it
    // was saved on.
    untitled->setCurrentPanelIndex(1);
    // Two snapshots are kept: original with the site shown and edited with it hidden. The file
    // saved below holds edited, which is what later reverts must return to.
    const QByteArray original = bytes(*untitled);
    site(*untitled, 0, 0)->setHidden(true);
    untitled->undoManager()->closeEventGroup();
    const QByteArray edited = bytes(*untitled);

    // An untitled document has no file yet, so save asks for a place and takes this answer.
    interaction.saveLocations.push_back(url(QStringLiteral("project.plwx")));
    ASSERT_TRUE(untitled->save());
    EXPECT_FALSE(untitled->isDocumentEdited());
    EXPECT_EQ(untitled->resourcePath(), path(QStringLiteral("project.plwx")));
    EXPECT_EQ(untitled->templateUrl(), url(QStringLiteral("project.plwx")));
    ASSERT_TRUE(controller.closeDocument(untitled));
    EXPECT_EQ(interaction.saveChangesAsked, 0);

    mw_Document* document = open(QStringLiteral("project.plwx"));
    ASSERT_TRUE(document);
    EXPECT_TRUE(interaction.alerts.empty());
    EXPECT_FALSE(document->wasReadPartially());
    EXPECT_EQ(bytes(*document), edited);
    EXPECT_EQ(document->panels().size(), 3u);
    EXPECT_EQ(document->currentPanelIndex(), 0u) << "every opened project starts on its first page";

    // Revert: views hear of the new panels while the old model still stands, then the old steps go.
    site(*document, 0, 0)->setHidden(false);
    document->undoManager()->closeEventGroup();
    EXPECT_EQ(bytes(*document), original);
    // Holding the old panel keeps it alive past the revert, so its link to the model can be looked
    // at during the change and after it.
    const auto oldPanel = document->panels()[0];
    bool modelAliveAtRebind = false;
    // The test of the old panel runs inside the signal, because by the time revertToSaved returns
    // the old model is already gone.
    QObject::connect(document, &mw_Document::panelsReset,
                     [&] { modelAliveAtRebind = oldPanel->panelRef()->GetModel() != nullptr; });
    interaction.confirmations.push_back(true);
    ASSERT_TRUE(document->revertToSaved());
    EXPECT_TRUE(modelAliveAtRebind);
    EXPECT_EQ(oldPanel->panelRef()->GetModel(), nullptr) << "nothing points into the deleted model";
    EXPECT_NE(document->panels()[0], oldPanel);
    EXPECT_EQ(bytes(*document), edited);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->undoManager()->canUndo());

    // Revert to template reads the file last saved.
    site(*document, 0, 1)->setHidden(true);
    document->undoManager()->closeEventGroup();
    EXPECT_TRUE(document->validateAction(QStringLiteral("revertDocumentToSourceTemplate:")));
    interaction.confirmations.push_back(true);
    // Saving made project.plwx the template as well, so this revert ends at the same edited bytes
    // as the one before.
    ASSERT_TRUE(document->revertDocumentToSourceTemplate());
    EXPECT_EQ(bytes(*document), edited);
    EXPECT_EQ(interaction.confirmMessages.back(), QStringLiteral("All changes will be lost."));
}

// A named pipe never blocks the opening: no file that is not a regular file is read.
TEST_F(DocumentFiles, AFileThatCannotBeReadOpensNothingAndSaysWhy)
{
    ErrorLogCapture log;
    writeFile(QStringLiteral("garbage.plwx"), "this is no project");
    writeFile(QStringLiteral("zeros.plwx"), QByteArray(1024 * 1024, '\0'));
    QDir(folder.path()).mkdir(QStringLiteral("folder.plwx"));
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.plwx"))).constData(), 0600), 0);
    const struct
    {
        const char* name;
        const char* why;
    } cases[] = {
        {"missing.plwx", "does not exist"},    {"garbage.plwx", "not a project"},
        {"zeros.plwx", "not a project"},       {"folder.plwx", "folder"},
        {"pipe.plwx", "not an ordinary file"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the count of one alert below belongs to this file.
        interaction.alerts.clear();
        EXPECT_FALSE(open(QString::fromLatin1(c.name))) << c.name;
        ASSERT_EQ(interaction.alerts.size(), 1u) << c.name;
        EXPECT_TRUE(interaction.alerts[0].message.contains(QString::fromLatin1(c.name)));
        EXPECT_TRUE(interaction.alerts[0].informative.contains(QLatin1String(c.why)))
            << c.name << ": " << interaction.alerts[0].informative.toStdString();
    }
    EXPECT_TRUE(controller.documents().empty());
}

TEST_F(DocumentFiles, ADamagedFileOpensWhatCouldBeReadAndIsNotSavedOver)
{
    QByteArray content = pwtest::projectBytes(*pwtest::makeSampleProject(2, 6));
    // Cuts off the last third: of 3000 bytes the first 2000 would remain, enough for some panels
    // to be read.
    content.chop(content.size() / 3);
    writeFile(QStringLiteral("damaged.plwx"), content);
    ErrorLogCapture log;
    mw_Document* document = open(QStringLiteral("damaged.plwx"));
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->wasReadPartially());
    ASSERT_EQ(interaction.alerts.size(), 1u);
    EXPECT_EQ(interaction.alerts[0].style, pf::DocumentInteraction::AlertStyle::Warning);
    EXPECT_FALSE(document->panels().empty());

    site(*document, 0, 0)->setHidden(true);
    document->undoManager()->closeEventGroup();
    // No save location is queued, so the question goes unanswered. That it is asked at all,
    // although the document came from a file, keeps save from replacing the damaged original with
    // the part that could be read.
    EXPECT_FALSE(document->save()) << "asks where; cancelled";
    EXPECT_EQ(readFile(QStringLiteral("damaged.plwx")), content);
    // The hidden site is still unsaved, so closing asks about it and needs this answer.
    interaction.saveChangesAnswers.push_back(pf::DocumentInteraction::SaveChangesAnswer::DontSave);
    EXPECT_TRUE(controller.closeDocument(document));
    EXPECT_EQ(readFile(QStringLiteral("damaged.plwx")), content);
}

TEST_F(DocumentFiles, AFailedSaveAnswersFailureShowsTheReasonAndKeepsTheChanges)
{
    auto* document = static_cast<mw_Document*>(controller.newDocument());
    document->setMwModel(pwtest::makeSampleProject(1, 2), QString());
    interaction.saveLocations.push_back(url(QStringLiteral("kept.plwx")));
    // A first good save gives the document a file, whose address and bytes the failed save must
    // leave as they are.
    ASSERT_TRUE(document->save());
    const QByteArray saved = readFile(QStringLiteral("kept.plwx"));
    site(*document, 0, 0)->setHidden(true);
    document->undoManager()->closeEventGroup();

    ErrorLogCapture log;
    // The folder in this path is never made, so the writer cannot create the file.
    interaction.saveLocations.push_back(url(QStringLiteral("gone/elsewhere.plwx")));
    EXPECT_FALSE(document->saveAs());
    EXPECT_TRUE(document->isDocumentEdited());
    // The document must not move to the new address when writing fails, or the next save would go
    // to a place that was never written.
    EXPECT_EQ(document->fileUrl(), url(QStringLiteral("kept.plwx")));
    ASSERT_EQ(interaction.alerts.size(), 1u);
    EXPECT_TRUE(interaction.alerts[0].message.contains(QStringLiteral("elsewhere.plwx")));
    EXPECT_FALSE(interaction.alerts[0].informative.isEmpty()) << "the file system's reason";
    EXPECT_EQ(readFile(QStringLiteral("kept.plwx")), saved);
}

// The alert says what the writer found: the file system's reason or what the file could not hold.
TEST_F(DocumentFiles, AFailedSaveShowsTheWritersOwnReason)
{
    QDir(folder.path()).mkdir(QStringLiteral("folder.plwx"));
    const struct
    {
        const char* target;
        OSType type;
        int panels;
        const char* reason;
    } cases[] = {
        {"missing/new.plwx", 0, 1, "folder does not exist"},
        {"folder.plwx", 0, 1, "directory"},
        {"card.plwx", dm_MWModelRegistry::FourCharCode("MWGC"), 500,
         "500 pages where a card of its kind has"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        ErrorLogCapture log;
        auto model = pwtest::makeSampleProject(1, 1, c.type);
        // Sets the page count directly on the model; for the card in the last case, 500 is far
        // more than its kind allows.
        model->SetPanelCount(c.panels);
        const QUrl target = url(QString::fromLatin1(c.target));
        QString writersReason;
        // The same model is first written without a document to learn the writer's reason. This
        // has to come before the model is moved into the document below.
        EXPECT_FALSE(ds_FileRegistry::Instance().FormatModel(target, *model, 0, &writersReason));

        auto* document = static_cast<mw_Document*>(controller.newDocument());
        document->setMwModel(std::move(model), QString());
        interaction.alerts.clear();
        interaction.saveLocations.push_back(target);
        EXPECT_FALSE(document->save());
        ASSERT_EQ(interaction.alerts.size(), 1u);
        // The alert must carry the whole reason unchanged; the fragment in the table then checks
        // that it is the expected one.
        EXPECT_EQ(interaction.alerts[0].informative, writersReason);
        EXPECT_TRUE(writersReason.contains(QLatin1String(c.reason))) << writersReason.toStdString();
        // After the failed save, closing may ask about the unsaved project; this answer lets it
        // go.
        interaction.saveChangesAnswers.push_back(pf::DocumentInteraction::SaveChangesAnswer::DontSave);
        controller.closeDocument(document);
    }
}

// A read, as a worker runs it, writes nothing shared: the parsed text it keeps for the document's
// embedded graphics goes to the registry only when the document takes the read, on the main thread.
TEST_F(DocumentFiles, AReadKeepsItsParsedTextForTheDocumentToTake)
{
    writeFile(QStringLiteral("embeds.plwx"),
              pwtest::readFile(pwtest::fixturePath(QStringLiteral("designer/graphics-found.plwx"))));
    col_ResourceRegistry& registry = col_ResourceRegistry::sharedResourceRegistry();
    // The registry is compared by canonical path, because the temporary folder itself may be
    // reached through a symbolic link.
    const QString canonical = QFileInfo(path(QStringLiteral("embeds.plwx"))).canonicalFilePath();
    const std::atomic<bool> never = false;
    pf::Document::Error error;
    std::unique_ptr<pf::Document::Contents> contents =
        mw_Document::projectReader(url(QStringLiteral("embeds.plwx")))(never, &error);
    ASSERT_TRUE(contents) << error.reason.toStdString();
    EXPECT_NE(registry.keptDocumentPath(), canonical);
    mw_Document document;
    ASSERT_TRUE(document.readFromContents(std::move(contents), url(QStringLiteral("embeds.plwx")),
                                          controller.defaultType(), &error));
    EXPECT_EQ(registry.keptDocumentPath(), canonical);
}

// An album of large photos opens holding the document once: its graphics are decoded into their files one at
// a time and its text let go once they all are, before the pages take the photos.
TEST_F(DocumentFiles, AnAlbumOfLargePhotosOpensHeldOnce)
{
    constexpr int kPhotos = 4;
    auto album =
        dm_MWModelRegistry::TheRegistry().MakeModel(dm_MWModelRegistry::FourCharCode("MWSN"), 2, QString());
    ASSERT_TRUE(album);
    for (int n = 0; n < kPhotos; ++n) {
        // Random pixels hardly compress, so each PNG stays near 1200 x 1200 x 3 = 4,320,000 bytes,
        // and four of them make a document large enough to measure.
        QImage noise(1200, 1200, QImage::Format_RGB32);
        // A seed of its own for each photo makes the four differ, and fixed seeds make every run
        // build the same ones.
        QRandomGenerator random(uint32_t(n + 1));
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xFF000000u);
        const QString photo = path(QStringLiteral("photo%1.png").arg(n));
        ASSERT_TRUE(noise.save(photo, "PNG", 100));
        const QVariantMap info =
            col_ResourceRegistry::sharedResourceRegistry().cacheResourceForGraphicFile(photo);
        ASSERT_FALSE(info.isEmpty());
        HORef<SSite> site(new SSiteGraphic(SSite::kGraphicKind));
        GraphicStruct& graphic = site->GetGraphic();
        // SetNames reports whether the names fit; a shortened path would leave the site without
        // its photo, so anything but a whole fit ends the test.
        ASSERT_EQ(graphic.SetNames(QFileInfo(photo).fileName().toUtf8(),
                                   info.value(QStringLiteral("graphicPath")).toString().toUtf8()),
                  GraphicStruct::NamesFit::kWhole);
        graphic.category = 246;
        graphic.userGraphicFlag = 1;
        graphic.refType = 1;
        ASSERT_TRUE(site->SetSiteUUID(info.value(QStringLiteral("graphicUuid")).toString()));
        Placement& placement = site->GetSiteStruct().placement;
        placement.length = 400;
        placement.breadth = 400;
        // Gives -600, -200, 200 and 600, so neighbouring photos lie one length of 400 apart.
        placement.pivot = {int16_t(-600 + n * 400), 0};
        album->GetPanel(0)->GetSiteList().push_back(site);
    }
    ASSERT_TRUE(ds_FileRegistry::Instance().FormatModel(url(QStringLiteral("album.plwx")), *album, 0));
    // The album and both caches are let go before measuring. What they held would otherwise let
    // the photos be found without reading them from the file.
    album.reset();
    SGraphicDataCache::Shared().Clear();
    ds_SiteGraphicSource::Instance().Clear();
    const qint64 size = QFileInfo(path(QStringLiteral("album.plwx"))).size();
    // 16 << 20 is 16,777,216 bytes, while four photos come to about 17,280,000. A smaller file
    // would mean that the noise was compressed and the measure says little.
    ASSERT_GT(size, 16 << 20);

    const pwtest::PeakGrowth growth = pwtest::peakGrowthOf([&] {
        const std::atomic<bool> never = false;
        pf::Document::Error error;
        std::unique_ptr<pf::Document::Contents> contents =
            mw_Document::projectReader(url(QStringLiteral("album.plwx")))(never, &error);
        mw_Document document;
        // The null check comes first, so contents that could not be read are never passed on;
        // false then shows as growth.succeeded.
        if (!contents || !document.readFromContents(std::move(contents), url(QStringLiteral("album.plwx")),
                                                    controller.defaultType(), &error))
            return false;
        // Counts the photos whose data is larger than 4,320,000 bytes, each comparison adding 0 or
        // 1, so a missing or small image leaves the count short of 4.
        int found = 0;
        // The sites are needed as writable handles, which mwModel() does not give, so the test key
        // is used to reach them.
        dm_MWModel* read = document.writableModel(pwtest::ModelWriteAccess::key());
        for (const HORef<SSite>& site : read->GetPanel(0)->GetSiteList())
            found += ds_SiteGraphicSource::Instance().ImageForSite(*site).data.size() > 1200 * 1200 * 3;
        return found == kPhotos;
    });
    EXPECT_TRUE(growth.succeeded);
    // A negative number means that no measure was taken. The check that the album opened has
    // already run by then, so it counts either way.
    if (growth.kilobytes < 0)
        GTEST_SKIP() << "this build does not measure memory";
    // Held once; kept beside the photos' bytes it would pass 1.75 times its size.
    EXPECT_LT(double(growth.kilobytes) * 1024, 1.3 * double(size))
        << growth.kilobytes << " kB at most for " << size << " bytes of document";
}

} // namespace

namespace {

// tests/fixtures/document/sample.plwx is the sample project as this build writes it; with
// PW_WRITE_GOLDENS set it is written anew.
TEST(SampleDocument, TheFixtureHoldsTheSampleProject)
{
    const QUrl fixture = QUrl::fromLocalFile(pwtest::fixturePath(QStringLiteral("document/sample.plwx")));
    const auto sample = pwtest::makeSampleProject(3, 24);
    // The fixture is rewritten before it is read, so in such a run the comparison below is between
    // this build's writer and reader alone.
    if (!qEnvironmentVariableIsEmpty("PW_WRITE_GOLDENS")) {
        QDir().mkpath(QFileInfo(fixture.toLocalFile()).absolutePath());
        ASSERT_TRUE(ds_FileRegistry::Instance().FormatModel(fixture, *sample, 0));
    }
    // Starts at partial, so the complete status expected below must have been set by the reader.
    ds_FileRegistry::ReadStatus status = ds_FileRegistry::ReadStatus::kPartial;
    const auto read = ds_FileRegistry::Instance().MakeModel(fixture, 0, 2, QString(), &status);
    ASSERT_TRUE(read);
    EXPECT_EQ(status, ds_FileRegistry::ReadStatus::kComplete);
    // Both projects are written out again in memory and compared, so the test is about what the
    // fixture holds once read and not about the bytes on disk.
    EXPECT_EQ(pwtest::projectBytes(*read), pwtest::projectBytes(*sample));
}

} // namespace
