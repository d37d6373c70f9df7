/*
 * Checks how a site, its placement object and its model record stay in step through creation,
 * edits, undo, archiving and copying. The fixture tests edit a site inside a document, end the
 * event so that the edit becomes an undo step, and then compare the live objects with what
 * siteRef() reports. The other tests make sites from parameters or archives and cover kinds,
 * scaling and refused input. Extensible properties and direct model changes need a write key,
 * which the tests take from ModelWriteAccess.
 */
#include <gtest/gtest.h>

#include <tuple>

#include <QDateTime>

#include "DocumentTestSupport.h"
#include "document/mw_Panel.h"
#include "document/mw_Site.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SSiteGraphic.h"
#include "model/SSitePhotoFrame.h"
#include "platform/IndexSet.h"
#include "platform/KeyValue.h"
#include "platform/UndoGroup.h"
#include "platform/UndoManager.h"

namespace {

using doctest::newSite;

// A site in the first panel of a document, so that its changes register undo.
class SiteInDocument : public ::testing::Test
{
protected:
    pf::UndoManager& undo() { return *document->undoManager(); }
    // Call this after each edit that should be a step of its own; edits without it in between are
    // collected into one.
    void endEvent() { undo().closeEventGroup(); }

    // The stack is not emptied here, so the step counts in the tests rely on sampleDocument()
    // handing over a document with nothing to undo.
    std::unique_ptr<mw_Document> document = doctest::sampleDocument(1, 3);
    std::shared_ptr<mw_Site> site = document->panels()[0]->sites()[1];
};

TEST(Site, FactoriesMakeEveryKindButGroupsFromParameters)
{
    ErrorLogCapture log;
    // Pairs a site type with the model's kind flag. Type 4 is absent because the factory refuses
    // it, as checked further down.
    const struct
    {
        int type;
        uint16_t kind;
    } kinds[] = {{1, 512}, {2, 1024}, {3, 128}, {5, 8}, {6, 2560}};
    for (const auto& k : kinds) {
        const auto site = newSite(k.type);
        ASSERT_TRUE(site) << k.type;
        EXPECT_EQ(site->siteType(), k.type);
        EXPECT_EQ(site->siteRef()->Kind(), k.kind);
        EXPECT_TRUE(site->alterable());
        EXPECT_EQ(mw_Site::siteTypeFlagsFromMwSiteType(k.type), k.kind);
    }
    // Read before the refusals, to show that making the valid kinds logged no error.
    EXPECT_EQ(log.take(), 0u);
    EXPECT_FALSE(newSite(4)) << "groups are made by the group command";
    EXPECT_FALSE(newSite(7));
    EXPECT_FALSE(mw_Site::siteWithParameters({1, 0, nullptr, {}}));
    EXPECT_EQ(mw_Site::siteTypeFlagsFromMwSiteType(6), 2560);
    EXPECT_EQ(mw_Site::siteTypeFlagsFromMwSiteType(7), 0);
    EXPECT_FALSE(mw_Site::siteWithSSiteRef(HORef<SSite>()));
    // Five calls above are refused: types 4 and 7, the parameters with a null member, the flags of
    // type 7 and the empty reference. Asking for the flags of type 6 is valid and adds nothing.
    EXPECT_GE(log.take(), 5u);

    // Several fields differ from the default record, so a factory that carried over only the size
    // or the pivot would fail the comparison.
    Placement rotated = mw_Placement::defaultRecord();
    rotated.length = 300;
    rotated.breadth = 200;
    rotated.pivot = {10, -20};
    rotated.baselineAngle = 4000;
    const auto site = newSite(mw_Site::kFill, rotated);
    EXPECT_EQ(site->siteRef()->GetSiteStruct().placement, rotated) << "the whole record";
    EXPECT_EQ(site->placement()->placement(), rotated);
    EXPECT_EQ(site->mergeFieldIndex(), INT_MIN);
}

TEST_F(SiteInDocument, EachPlacementEditIsAStepThatWritesTheModel)
{
    // This is a copy of the record, while the next line holds the live object; the copy is what
    // the last undo is measured against.
    const Placement first = site->placement()->placement();
    const auto placement = site->placement();
    for (int step = 1; step <= 3; ++step) {
        placement->setXPos(placement->xPos() + 100);
        // Ending the event inside the loop keeps the three moves apart, so that three undos are
        // needed to return to the start.
        endEvent();
        EXPECT_EQ(site->siteRef()->GetSiteStruct().placement, placement->placement());
    }
    for (int step = 0; step < 3; ++step) {
        undo().undo();
        EXPECT_EQ(site->siteRef()->GetSiteStruct().placement, placement->placement())
            << "each undo writes the model";
    }
    EXPECT_EQ(placement->placement(), first);
    EXPECT_EQ(site->placement(), placement) << "the object observed by views stays";
}

TEST_F(SiteInDocument, ADragIsOneStep)
{
    const Placement first = site->placement()->placement();
    {
        // The group lives as long as this block. Its end completes the step, so the count may only
        // be read after the closing brace.
        pf::UndoGroup drag(&undo(), QStringLiteral("Move"), pf::UndoGroup::kGesture);
        for (int i = 1; i <= 20; ++i)
            site->translatePlacementBy(QPointF(5, 3));
    }
    const Placement last = site->placement()->placement();
    EXPECT_EQ(undo().undoCount(), 1);
    undo().undo();
    EXPECT_EQ(site->placement()->placement(), first);
    undo().redo();
    EXPECT_EQ(site->placement()->placement(), last);
}

TEST_F(SiteInDocument, InstallingAPlacementObject)
{
    site->setPlacement(site->placement());
    endEvent();
    EXPECT_FALSE(undo().canUndo()) << "the installed object again changes nothing";

    int replaced = 0;
    QObject::connect(site.get(), &mw_Site::placementReplaced, [&] { ++replaced; });
    const auto old = site->placement();
    // Works on a clone so that changing the pivot leaves the installed object and its record alone
    // until setPlacement() is called.
    auto moved = old->clone();
    moved->setPivot(QPointF(1, 2));
    site->setPlacement(moved);
    endEvent();
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(site->siteRef()->GetSiteStruct().placement.pivot, (APoint{1, 2}));
    undo().undo();
    // The object stays and its values go back, so whoever holds the new placement keeps a valid
    // one; the old object is not installed again.
    EXPECT_EQ(site->placement(), moved) << "undo writes the old record into the current object";
    EXPECT_EQ(site->placement()->placement(), old->placement());
}

TEST_F(SiteInDocument, HiddenRegistersOnlyChanges)
{
    site->setHidden(false);
    endEvent();
    EXPECT_FALSE(undo().canUndo());
    site->setHidden(true);
    endEvent();
    EXPECT_TRUE(site->siteRef()->IsHidden());
    undo().undo();
    EXPECT_FALSE(site->hidden());
    // After the undo the stack is empty, so this makes the one step counted below; the repeated
    // call that follows must add none.
    site->setHidden(true);
    endEvent();
    site->setHidden(true);
    endEvent();
    EXPECT_EQ(undo().undoCount(), 1);
}

TEST_F(SiteInDocument, AlignmentNibblesAreStepsNamedAlignmentChanged)
{
    // The horizontal setter takes the high nibble of the value and the vertical one the low
    // nibble; the other nibble of the stored byte stays. From 0x13, 0x25 gives 0x23 horizontally
    // and 0x15 vertically. The last case sets the high nibble to the 1 it already has.
    const struct
    {
        bool horizontal;
        uint8_t value;
        uint8_t after;
    } cases[] = {{true, 0x25, 0x23}, {false, 0x25, 0x15}, {true, 0x10, 0x13}};
    for (const auto& c : cases) {
        // Writes the starting byte straight into the model, past the setters, so that no undo step
        // or redraw comes from the preparation.
        site->siteRef(pwtest::ModelWriteAccess::key())->GetSiteStruct().alignment = 0x13;
        int redraws = 0;
        const auto connection =
            QObject::connect(site.get(), &mw_Site::needsRedrawChanged, [&redraws] { ++redraws; });
        if (c.horizontal)
            site->setAlignX(c.value);
        else
            site->setAlignY(c.value);
        endEvent();
        // Disconnected before the undo, so its redraw is not counted, and before the counter the
        // lambda refers to goes out of scope at the end of the pass.
        QObject::disconnect(connection);
        EXPECT_EQ(site->siteRef()->GetSiteStruct().alignment, c.after);
        // The count is 1 in each pass, since the pass before undid its own step and a new edit
        // replaces what could be redone.
        EXPECT_EQ(undo().undoCount(), 1) << "also when the value stays";
        EXPECT_EQ(undo().undoActionName(), QStringLiteral("Alignment Changed"));
        EXPECT_EQ(redraws, 1);
        undo().undo();
        EXPECT_EQ(site->siteRef()->GetSiteStruct().alignment, 0x13);
    }
}

TEST_F(SiteInDocument, KeyPathsReachThePlacementAndTheExtensibleProperties)
{
    ASSERT_TRUE(kv::setValue(site.get(), u"placement.xPos", 77));
    // The path goes through the placement object, and that object's own push carries the value on
    // to the model's pivot.
    EXPECT_EQ(site->siteRef()->GetSiteStruct().placement.pivot.x, 77);
    EXPECT_EQ(kv::value(site.get(), u"siteType").toInt(), mw_Site::kFill);

    // Key paths read extensible properties but hold no write key, so they cannot write them.
    EXPECT_FALSE(kv::setValue(site.get(), u"logoItemType", 4));
    EXPECT_FALSE(site->siteRef()->GetExProperty(QStringLiteral("logoItemType")));
    const mw_ModelWriteKey key = pwtest::ModelWriteAccess::key();
    site->setExProperty(key, QStringLiteral("logoItemType"), 4);
    EXPECT_EQ(kv::value(site.get(), u"logoItemType").toInt(), 4);

    // Without the property the index is kNotFound and not 0, which would be a valid index.
    EXPECT_EQ(site->calendarElementIndex(), pf::kNotFound);
    EXPECT_FALSE(site->isCalendarElement());
    site->setExProperty(key, QStringLiteral("calendarElementType"), QStringLiteral("dayNumber"));
    site->setExProperty(key, QStringLiteral("calendarElementIndex"), 12);
    // Stored as a date and time but read back as a plain date. The leap day would show a shift by
    // one day at once.
    site->setExProperty(key, QStringLiteral("calendarElementDate"),
                        QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC));
    EXPECT_TRUE(site->isCalendarElement());
    EXPECT_EQ(site->calendarElementIndex(), 12u);
    EXPECT_EQ(site->calendarElementDate(), QDate(2024, 2, 29));
}

TEST_F(SiteInDocument, ExtensiblePropertyWritesAreUndoneToValueAndOptions)
{
    const mw_ModelWriteKey key = pwtest::ModelWriteAccess::key();
    const QString name = QStringLiteral("isPlaceholder");
    const QString kept = QStringLiteral("logoItemType");
    // A step of its own, made before the first snapshot, so that the later undo has to restore an
    // earlier value and its options and not just remove them.
    site->setExProperty(key, kept, 2, 1);
    endEvent();
    // Takes value and options of both properties at the moment of the call, so one comparison
    // covers all that the step touches.
    const auto state = [&] {
        return std::tuple(site->exProperty(name), site->exPropertyOptions(name), site->exProperty(kept),
                          site->exPropertyOptions(kept));
    };
    const auto before = state();
    // One step of several writes: a new value with options, a changed value, options dropped.
    site->setExProperty(key, name, true, 1);
    site->setExProperty(key, kept, 5);
    site->removeExPropertyOptions(key, kept);
    endEvent();
    const auto after = state();
    EXPECT_EQ(after, std::tuple(QVariant(true), 1u, QVariant(5), 0u));
    // One step for the first write and one for the three writes together.
    ASSERT_EQ(undo().undoCount(), 2);
    undo().undo();
    EXPECT_EQ(state(), before);
    undo().redo();
    EXPECT_EQ(state(), after);
    undo().undo();
    // The undo has put this property back to value 2 with options 1, so the removal starts from
    // there and must take only the value.
    site->removeExProperty(key, kept);
    endEvent();
    EXPECT_FALSE(site->exProperty(kept).isValid());
    EXPECT_EQ(site->exPropertyOptions(kept), 1u) << "a value goes, its options stay";
    undo().undo();
    EXPECT_EQ(state(), before);
}

TEST(Site, ResourcePathsOnlyForTheGraphicKinds)
{
    const auto frame = newSite(mw_Site::kPhotoFrame);
    frame->setResourcePath(QStringLiteral("/a/b.plwx"));
    EXPECT_EQ(frame->resourcePath(), QStringLiteral(""));
    // The setter stores the path for this kind too, and only the getter holds it back, so the test
    // has to look in the model.
    EXPECT_EQ(frame->siteRef()->GetResourcePath(), QStringLiteral("/a/b.plwx"))
        << "stored all the same";
    const auto graphic = newSite(mw_Site::kGraphic);
    graphic->setResourcePath(QStringLiteral("/a/b.plwx"));
    EXPECT_EQ(graphic->resourcePath(), QStringLiteral("/a/b.plwx"));
}

TEST(Site, ScalingWithTheFaceLeavesFixedSitesAlone)
{
    Placement record = mw_Placement::defaultRecord();
    record.length = 100;
    record.breadth = 100;
    record.pivot = {50, 50};
    const auto fixed = newSite(mw_Site::kFill, record);
    fixed->setAlterable(false);
    // The face doubles from 1000 to 2000 on both sides, so a site that follows it must change. The
    // same call on the alterable site below shows that the flag makes the difference.
    fixed->scalePlacement(QSizeF(1000, 1000), QSizeF(2000, 2000), true);
    EXPECT_EQ(fixed->placement()->placement(), record);
    const auto free = newSite(mw_Site::kFill, record);
    free->scalePlacement(QSizeF(1000, 1000), QSizeF(2000, 2000), true);
    EXPECT_NE(free->placement()->placement(), record);
    EXPECT_EQ(free->siteRef()->GetSiteStruct().placement, free->placement()->placement());
}

TEST(Site, ArchivesAndCopiesAreWholeAndIndependent)
{
    auto document = doctest::sampleDocument(1, 2);
    const auto site = document->panels()[0]->sites()[0];
    // The presentation is checked apart from the placement record below, so the archive must carry
    // both.
    site->placement()->setPresentation(mw_Placement::kHidden);
    site->setExProperty(pwtest::ModelWriteAccess::key(), QStringLiteral("isPlaceholder"), true, 1);

    // Passes through real bytes and not just the map in memory, so values that CBOR cannot carry
    // would be lost here.
    const QByteArray cbor = QCborValue(site->encode()).toCbor();
    const auto decoded = mw_Site::decode(QCborValue::fromCbor(cbor));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->siteType(), site->siteType());
    EXPECT_EQ(decoded->placement()->placement(), site->placement()->placement());
    EXPECT_EQ(decoded->placement()->presentation(), mw_Placement::kHidden);
    EXPECT_FALSE(decoded->panel());
    // The decoded model site writes the same bytes as the encoded one.
    EXPECT_EQ(QCborValue(decoded->encode()).toCbor(), cbor);

    const auto copy = site->copy();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->siteRef().sharesWith(site->siteRef()));
    // Compares the two objects' identity; the next check compares their values. A copy needs
    // different objects with equal content.
    EXPECT_NE(copy->placement(), site->placement());
    EXPECT_EQ(copy->placement()->placement(), site->placement()->placement());
    EXPECT_FALSE(copy->panel());
    // A model site shared by both would let this move show up in the original.
    copy->placement()->setXPos(999);
    EXPECT_NE(site->siteRef()->GetSiteStruct().placement.pivot.x, 999);
}

TEST(Site, MalformedArchivesAreRefused)
{
    auto document = doctest::sampleDocument(1, 1);
    // Each broken archive starts from this valid one and has a single fault, so a refusal can be
    // put down to that fault.
    const QCborMap good = document->panels()[0]->sites()[0]->encode();
    QCborMap noSite = good;
    noSite.remove(QStringLiteral("siteRef"));
    QCborMap noPlacement = good;
    noPlacement.remove(QStringLiteral("placement"));
    QCborMap textSite = good;
    // The key is there but holds text where a map is expected.
    textSite.insert(QStringLiteral("siteRef"), QStringLiteral("<MWDocument/>"));
    QCborMap garbage = good;
    garbage.insert(QStringLiteral("siteRef"),
                   QCborMap{{QStringLiteral("nativeSites"), QByteArray("<MWDoc")}});
    QByteArray truncatedXml =
        good.value(QStringLiteral("siteRef")).toMap().value(QStringLiteral("nativeSites")).toByteArray();
    // Cuts the end off real XML, so parsing starts well and fails only near the end, unlike the
    // garbage above.
    truncatedXml.chop(40);
    QCborMap truncated = good;
    truncated.insert(QStringLiteral("siteRef"), QCborMap{{QStringLiteral("nativeSites"), truncatedXml}});

    // Created after the archives are built, so that it counts only errors from decoding. Each of
    // the six must log at least one on average, not fail silently.
    ErrorLogCapture log;
    const QCborValue cases[] = {QCborValue(1), noSite, noPlacement, textSite, garbage, truncated};
    for (const QCborValue& archive : cases)
        EXPECT_FALSE(mw_Site::decode(archive)) << archive.toDiagnosticNotation().toStdString().substr(0, 120);
    EXPECT_GE(log.take(), std::size(cases));
}

} // namespace
