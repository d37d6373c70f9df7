/*
 * Checks that edits to a site's effect reach the model's SEffect record and land on the document's
 * undo stack as the right number of named steps. The fixture puts a basic shape into a panel and
 * empties the stack, so its tests count just their own steps. Edits go in through the site or its
 * effect object, results are read back from the model through siteRef(), and undo has to restore
 * both sides. closeEventGroup() ends one event: edits before it share a step, and later ones start
 * another. The last two tests use sites that belong to no document.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "DocumentTestSupport.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBasicShape.h"
#include "document/mw_SiteFill.h"
#include "model/SSite.h"
#include "platform/UndoManager.h"

namespace {

class EffectSite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document->panels()[0]->insertSite(site, 0));
        // The group is closed first so that the insertion is a finished step when the stack is
        // emptied; the tests rely on starting from a count of 0.
        undo().closeEventGroup();
        undo().removeAllActions();
    }
    pf::UndoManager& undo() { return *document->undoManager(); }
    // Reads the model's record, not the effect object, so comparing the two shows whether an edit
    // was pushed.
    SEffect modelEffect() const { return site->siteRef()->GetEffect(); }

    std::unique_ptr<mw_Document> document = doctest::sampleDocument(1, 1);
    std::shared_ptr<mw_SiteStipplex> site =
        std::dynamic_pointer_cast<mw_SiteStipplex>(doctest::newSite(mw_Site::kBasicShape));
};

TEST_F(EffectSite, AChangeMadeOnTheEffectIsPushedAndOneStep)
{
    const SEffect before = site->effect()->effect();
    site->effect()->setShapeId(uint8_t(before.shapeId + 1));
    EXPECT_EQ(modelEffect().shapeId, before.shapeId + 1);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Effect Changed"));
    // Ends the first event here; without it both edits would fall into one group and the count of
    // 2 below would not hold.
    undo().closeEventGroup();

    site->effect()->setEffectCode(EffectCode{uint16_t(before.effectData.effectId + 7), 0});
    EXPECT_EQ(modelEffect().effectData.effectId, before.effectData.effectId + 7);
    undo().closeEventGroup();
    EXPECT_EQ(undo().undoCount(), 2);

    undo().undo();
    undo().undo();
    EXPECT_EQ(site->effect()->effect().shapeId, before.shapeId);
    EXPECT_EQ(site->effect()->effectData(), before.effectData);
    EXPECT_EQ(modelEffect().shapeId, before.shapeId);
    EXPECT_EQ(modelEffect().effectData, before.effectData);
    // Redo replays in the order the edits were made, so one redo brings back the shape id and
    // leaves the effect code undone.
    undo().redo();
    EXPECT_EQ(modelEffect().shapeId, before.shapeId + 1);
}

TEST_F(EffectSite, CurrentSurfaceIsPushedButNotUndoable)
{
    site->effect()->setCurrentSurface(2);
    EXPECT_EQ(modelEffect().currentSurface, 2);
    // Closing the group first means that a step still being collected would show up in the count.
    undo().closeEventGroup();
    EXPECT_EQ(undo().undoCount(), 0);
}

TEST_F(EffectSite, EachFlipIsOneStepAndTwoFlipsCancel)
{
    const uint16_t modifiers = modelEffect().modifiers;
    site->flipHorz();
    EXPECT_TRUE(site->effect()->horzFlipped());
    EXPECT_NE(modelEffect().modifiers, modifiers);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Flip Horizontal"));
    undo().closeEventGroup();
    // The second flip puts the modifier bits back to where they began, yet it is still a step of
    // its own: the stack does not cancel opposite edits.
    site->flipHorz();
    undo().closeEventGroup();
    EXPECT_EQ(modelEffect().modifiers, modifiers);
    EXPECT_EQ(undo().undoCount(), 2);

    // This takes back the second flip, so the site is flipped again; the next undo takes back the
    // first.
    undo().undo();
    EXPECT_TRUE(site->effect()->horzFlipped());
    undo().undo();
    EXPECT_FALSE(site->effect()->horzFlipped());
    EXPECT_EQ(modelEffect().modifiers, modifiers);

    site->flipVert();
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Flip Vertical"));
}

TEST_F(EffectSite, PresetAppliesEverythingAsOneStep)
{
    const auto before = site->presetEffectSpec();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->fontname(), QStringLiteral("Arial"));
    mutablePresetEffectSpec preset = *before;
    preset.setShapeId(uint8_t(before->shapeId() + 2));
    // XOR toggles the bit, so the modifier differs from the old one whether or not the site was
    // flipped already.
    preset.setModifier(uint16_t(before->modifier() ^ mw_EffectStipplex::kVertFlipBit));
    preset.setAlignment(0x33);
    auto colors = before->colors();
    // The cast keeps the sum within a byte: 253 would become 2, which still differs from the
    // start.
    colors[1] = uint8_t(colors[1] + 5);
    preset.setColors(colors);
    site->setPresetEffectSpec(preset);
    EXPECT_EQ(modelEffect().shapeId, preset.shapeId());
    EXPECT_EQ(modelEffect().modifiers, preset.modifier());
    EXPECT_EQ(modelEffect().effectData.colors[1], colors[1]);
    // The alignment sits in the site struct and not in SEffect, so the preset writes two records
    // and must still give one step.
    EXPECT_EQ(site->siteRef()->GetSiteStruct().alignment, 0x33);
    EXPECT_EQ(site->placement()->placement(), site->siteRef()->GetSiteStruct().placement);
    undo().closeEventGroup();
    EXPECT_EQ(undo().undoCount(), 1);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Effect Changed"));

    undo().undo();
    const auto restored = site->presetEffectSpec();
    EXPECT_EQ(restored->shapeId(), before->shapeId());
    EXPECT_EQ(restored->modifier(), before->modifier());
    EXPECT_EQ(restored->colors(), before->colors());
    EXPECT_EQ(restored->alignment(), before->alignment());
    EXPECT_EQ(modelEffect().shapeId, before->shapeId());
}

TEST_F(EffectSite, ReplacingTheEffectIsOneStepBackToTheModelsLook)
{
    const SEffect before = modelEffect();
    SEffect changed = before;
    changed.shapeId = uint8_t(before.shapeId + 3);
    // Up to here the test has read only the model and has not called site->effect(), so undo must
    // work although nobody asked for the old effect object beforehand.
    site->setEffect(std::shared_ptr<mw_EffectStipplex>(mw_EffectStipplex::withSEffect(changed)));
    EXPECT_EQ(modelEffect().shapeId, changed.shapeId);
    undo().closeEventGroup();
    ASSERT_EQ(undo().undoCount(), 1) << "the effect in place, made when asked for, is the undo step";

    undo().undo();
    EXPECT_EQ(modelEffect().shapeId, before.shapeId);
    EXPECT_EQ(modelEffect().effectData.colors, before.effectData.colors);
    EXPECT_EQ(site->effect()->effect().shapeId, before.shapeId);
}

TEST_F(EffectSite, AnObserverOfNeedsRedrawHearsTheKeysItDependsOn)
{
    auto* shape = dynamic_cast<mw_SiteBasicShape*>(site.get());
    ASSERT_TRUE(shape);
    int redraws = 0;
    QObject::connect(site.get(), &mw_Site::needsRedrawChanged, [&redraws] { ++redraws; });
    // Each entry makes a real change, such as toggling hidden, since setting an equal value need
    // not announce anything.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"hidden", [&] { site->setHidden(!site->hidden()); }},
        {"geometry", [&] { site->translatePlacementBy(QPointF(5, 5)); }},
        {"style", [&] { shape->setFillColor(QColor(10, 200, 30)); }},
        {"preset",
         [&] {
             mutablePresetEffectSpec preset = *site->presetEffectSpec();
             preset.setShapeId(uint8_t(preset.shapeId() + 1));
             site->setPresetEffectSpec(preset);
         }},
    };
    for (const auto& [key, change] : changes) {
        const int before = redraws;
        change();
        // Asks for at least one more signal, not exactly one, because a change may touch several
        // properties. The counter runs on across the entries, hence the fresh reading before each.
        EXPECT_GT(redraws, before) << key;
    }
}

TEST(SiteFill, DescribesItselfByItsType)
{
    const auto fill = std::dynamic_pointer_cast<mw_SiteFill>(doctest::newSite(mw_Site::kFill));
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->contentType(), 4);
    EXPECT_EQ(fill->siteValueDescription(), fill->siteTypeDescription());
    EXPECT_TRUE(fill->effect()) << "fills carry an effect object";
    // The fill factory refuses parameters of another site type and gives back nothing.
    EXPECT_FALSE(mw_SiteFill::createSSiteWithParameters(doctest::siteParameters(mw_Site::kBasicShape)));
}

TEST(SiteStipplex, ArchivedEffectComesBack)
{
    const auto shape = std::dynamic_pointer_cast<mw_SiteStipplex>(doctest::newSite(mw_Site::kBasicShape));
    shape->effect()->setShapeId(9);
    const auto copy = std::dynamic_pointer_cast<mw_SiteStipplex>(mw_Site::decode(shape->encode()));
    ASSERT_TRUE(copy);
    // The decoded effect object and the decoded model record must both carry the 9, so neither can
    // be left at a default.
    EXPECT_EQ(copy->effect()->shapeId(), 9);
    EXPECT_EQ(copy->siteRef()->GetEffect().shapeId, 9);
}

} // namespace
