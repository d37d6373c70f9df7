#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engine/device/SCDraw.h"
#include "foundation/ErrorLogCapture.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "model/dm_EnginePanelRenderer.h"
#include "model/dm_MWModelRegistry.h"
#include "model/dm_MWModelSign.h"
#include "model/dm_PanelRenderer.h"
#include "platform/UserDefaults.h"

namespace {

// The array reference accepts only literals of four characters plus the terminator, so a code of
// the wrong length does not compile.
dm_MWModel::ModelSpec Spec(const char (&code)[5])
{
    return dm_MWModelRegistry::ConstructModelSpecForType(dm_MWModelRegistry::FourCharCode(code));
}

// A project of the given model description with panel count changed to n.
std::unique_ptr<dm_MWModel> Project(const char (&code)[5], uint16_t panels)
{
    // The spec is a copy, so changing the panel count does not touch the built-in description. The
    // class is dm_MWModelSign for every code; only the description varies.
    dm_MWModel::ModelSpec spec = Spec(code);
    spec.panelCount = panels;
    return std::make_unique<dm_MWModelSign>(spec, 2, QString());
}

// Belongs to no project until it is inserted into one.
HORef<SPanel> BlankPanel()
{
    return HORef<SPanel>(new SPanel(1, 7000, 0));
}

// A graphic site with a fixed search text, so the joining of texts can be checked down to single
// spaces.
class SearchableSite : public SSiteGraphic
{
public:
    explicit SearchableSite(QString text) : SSiteGraphic(kGraphicKind), mText(std::move(text)) {}
    QString GetSearchText() const override { return mText; }

private:
    QString mText;
};

// Stands in for the real renderer: it records what it was asked to draw and returns a plain image.
// The records are mutable because DrawPanel is const.
class FakeRenderer : public dm_PanelRenderer
{
public:
    QImage DrawPanel(const HORef<SPanel>& panel, int width, int height, const QColor& background,
                     float resolution, bool fit) const override
    {
        lastPanel = panel.get();
        lastResolution = resolution;
        lastFit = fit;
        QImage image(width, height, QImage::Format_ARGB32);
        // The background fills the picture, so one pixel is enough to show that size and colour
        // were passed on.
        image.fill(background);
        return image;
    }
    mutable const SPanel* lastPanel = nullptr;
    mutable float lastResolution = 0;
    mutable bool lastFit = false;
};

// The units are static and outlive a test, so the destructor sets them back even if an assertion
// ends the test early. It always returns to inches, whatever was set before.
struct MetricUnits
{
    MetricUnits() { dm_MWModel::SetDocUnits(kUnitsMetric); }
    ~MetricUnits() { dm_MWModel::SetDocUnits(kUnitsInches); }
};

} // namespace

TEST(ProjectModel, NewProjectHasBlankPanelsAndDefaults)
{
    const auto card = Project("MWGC", 4);
    EXPECT_EQ(card->GetPanelNameIdAtIndex(0), "kMultiplePagesResId");
    EXPECT_EQ(card->GetPanelIdAtIndex(3), "3");
    EXPECT_EQ(card->GetPanel(0)->GetPanelStruct().layoutWidth, 2048);
    EXPECT_EQ(card->GetPanel(0)->GetLayoutName(), "Blank");
    EXPECT_EQ(card->GetExPropertyOptions(dm_MWModel::kSearchTextKey), 1u);
    EXPECT_EQ(card->GetExPropertyOptions(dm_MWModel::kCustomThumbnailDataKey), 0u) << "outside designer mode";
    EXPECT_FLOAT_EQ(card->GetGuideDiameterOuter(), 4.5f);
    EXPECT_FLOAT_EQ(card->GetGuideDiameterInner(), 1.6f);
    EXPECT_EQ(card->GetGuideColor(), RGBColor{});
    EXPECT_EQ(card->GetResourcePath(), "");
    // In Qt a null string compares equal to an empty one, so the check above cannot tell them
    // apart; the path must be empty but not null.
    EXPECT_FALSE(card->GetResourcePath().isNull());
    EXPECT_EQ(Project("MWSN", 1)->GetPanelNameIdAtIndex(0), "kGeneralPanelResId");
}

TEST(ProjectModel, DesignerModeSavesTheCustomThumbnail)
{
    // The setting is read while the project is built. It can therefore be removed right after
    // that, before the check, and does not reach other tests.
    pf::UserDefaults::standard().setValue(PreferencesDefaultsKeysCPP::kResDesignerMode, true);
    const auto project = Project("MWSN", 1);
    pf::UserDefaults::standard().remove(PreferencesDefaultsKeysCPP::kResDesignerMode);
    EXPECT_EQ(project->GetExPropertyOptions(dm_MWModel::kCustomThumbnailDataKey), 1u);
}

TEST(ProjectModel, PanelInsertionRemovalAndCurrentIndex)
{
    ErrorLogCapture log;
    const auto project = Project("MWSN", 2);
    const HORef<SPanel> first = project->GetPanel(0);
    const HORef<SPanel> second = project->GetPanel(1);

    const HORef<SPanel> appended = BlankPanel();
    // An index equal to the panel count appends.
    project->InsertPanel(appended, 2);
    EXPECT_TRUE(project->GetPanel(2).sharesWith(appended));
    EXPECT_EQ(appended->GetModel(), project.get());
    // With three panels, index 4 lies past the end; it and the null panel below are each refused
    // with a report.
    project->InsertPanel(BlankPanel(), 4);
    project->InsertPanel(HORef<SPanel>(), 0);
    EXPECT_EQ(log.take(), 2u);
    EXPECT_EQ(project->GetPanelCount(), 3u);

    const HORef<SPanel> inserted = BlankPanel();
    // The order is now inserted, first, second, appended, which the removals below rely on.
    project->InsertPanel(inserted, 0);
    EXPECT_TRUE(project->GetPanel(1).sharesWith(first));

    project->SetCurrentPanelIndex(3);
    EXPECT_EQ(project->GetCurrentPanelIndex(), 3u);
    // Four panels allow indexes up to 3. Unlike a bad insertion, this is ignored without a report,
    // as is reading panel 4.
    project->SetCurrentPanelIndex(4);
    EXPECT_EQ(project->GetCurrentPanelIndex(), 3u) << "an index past the panels is ignored";
    EXPECT_FALSE(project->GetPanel(4));
    EXPECT_EQ(log.take(), 0u);

    // Removing the current last panel keeps the current index on a panel.
    project->RemovePanel(3);
    EXPECT_EQ(project->GetCurrentPanelIndex(), 2u);
    EXPECT_TRUE(project->GetPanel().sharesWith(second));
    // Removes first, leaving inserted and second. Index 2 no longer exists, so the current index
    // drops to 1 and happens to stay on second.
    project->RemovePanel(1);
    EXPECT_EQ(project->GetCurrentPanelIndex(), 1u);
    EXPECT_TRUE(project->GetPanel().sharesWith(second)) << "an index still inside the panels stays";
    project->RemovePanel(0);
    EXPECT_EQ(project->GetCurrentPanelIndex(), 0u);
    EXPECT_EQ(inserted->GetModel(), project.get()) << "a removed panel keeps pointing to its project";
    // Only one panel is left, so index 1 is out of range and reported.
    project->RemovePanel(1);
    EXPECT_EQ(log.take(), 1u);
    project->RemovePanel(0);
    // Without panels the current index rests at 0, and asking for the current panel gives a null
    // reference rather than a failure.
    EXPECT_EQ(project->GetCurrentPanelIndex(), 0u);
    EXPECT_FALSE(project->GetPanel());

    project->SetPanel(BlankPanel(), 0);
    EXPECT_EQ(project->GetPanelCount(), 0u) << "setting past the end is ignored";
    // Growing the count adds empty slots, not blank panels; SetPanel can then fill any of them.
    project->SetPanelCount(2);
    EXPECT_FALSE(project->GetPanel(1));
    project->SetPanel(first, 1);
    EXPECT_TRUE(project->GetPanel(1).sharesWith(first));
    EXPECT_EQ(log.count(), 0u);
}

TEST(ProjectModel, BlankPanelsFollowTheCurrentPanelOrTheUnits)
{
    const auto project = Project("MWGC", 2);
    // Gives panel 0 some content, so the clone below can be seen to have lost it.
    project->GetPanel(0)->GetSiteList().push_back(HORef<SSite>(new SSiteGraphic(SSite::kGraphicKind)));
    project->SetCurrentPanelIndex(1);
    project->SetPanelCount(3);
    project->SetCurrentPanelIndex(2);
    // Empties the slot that becomes current next; a null panel is accepted here, although
    // InsertPanel refuses one.
    project->SetPanel(HORef<SPanel>(), 1);
    project->SetCurrentPanelIndex(1);
    const HORef<SPanel> clone = project->BuildBlankPanel();
    // The code 7008 comes from the greeting card's panels; a panel made from the units would have
    // 7000.
    EXPECT_EQ(clone->GetPanelStruct().panelCode, 7008) << "an empty current slot clones panel 0";
    EXPECT_TRUE(clone->GetSiteList().empty());
    EXPECT_EQ(clone->GetModel(), nullptr);

    // With no panel to clone, the blank one is made from the document units: at 256 layout units
    // to the inch it measures 2048 / 256 = 8 by 2688 / 256 = 10.5 inches.
    project->SetPanelCount(0);
    const HORef<SPanel> blank = project->BuildBlankPanel();
    EXPECT_EQ(blank->GetPanelStruct().panelCode, 7000);
    EXPECT_EQ(blank->GetPanelStruct().layoutWidth, 2048);
    EXPECT_EQ(blank->GetPanelStruct().layoutHeight, 2688);
    EXPECT_EQ(blank->GetPanelStruct().mask, 0x400);
    // There is no panel to take printing values from, so the flags fall back to the defaults and
    // the size to 0.
    EXPECT_EQ(project->GetPrintingFlags(), project->GetDefaultPrintingFlags());
    EXPECT_EQ(project->GetPrintingSize(), 0);

    EXPECT_EQ(project->GetPanelType(2), 7010);
    EXPECT_DOUBLE_EQ(dm_MWModel::GetLayoutUnit(), 256.0);
    // Everything from here to the end of the test runs in metric units.
    MetricUnits metric;
    EXPECT_EQ(project->GetPanelType(2), 7079);
    EXPECT_EQ(dm_MWModel::BlankPanelType(), 7069);
    EXPECT_DOUBLE_EQ(dm_MWModel::GetLayoutUnit(), 256.0 / 2.54);
    EXPECT_EQ(project->BuildBlankPanel()->GetPanelStruct().layoutWidth, 1972);
}

TEST(ProjectModel, OverlayOnlyForTypesThatCanOverlap)
{
    // The description of MWCT does not allow overlap, so the setter has no effect; that of MWLB
    // does.
    const auto certificate = Project("MWCT", 1);
    certificate->SetOverlay(1);
    EXPECT_EQ(certificate->GetOverlay(), 0);
    const auto label = Project("MWLB", 1);
    label->SetOverlay(1);
    EXPECT_EQ(label->GetOverlay(), 1);
    label->SetOverlay(0);
    EXPECT_EQ(label->GetOverlay(), 0);
}

TEST(ProjectModel, ResourcePathReachesGraphicSitesOnlyWhenItChanges)
{
    ErrorLogCapture log;
    const auto project = Project("MWSN", 2);
    const HORef<SSite> graphic(new SSiteGraphic(SSite::kGraphicKind));
    const HORef<SSite> text(new SSiteBodyText());
    // Placed on panel 1 while panel 0 is current, so the path has to reach all panels. The text
    // site beside the graphic one must cause no trouble or report.
    project->GetPanel(1)->GetSiteList() = {text, graphic};

    project->SetResourcePath("/docs/a.plwx");
    EXPECT_EQ(graphic->GetResourcePath(), "/docs/a.plwx");
    // A marker value: if it is still there after the next call, the sites were not touched.
    graphic->SetResourcePath("/elsewhere");
    project->SetResourcePath("/docs/a.plwx");
    EXPECT_EQ(graphic->GetResourcePath(), "/elsewhere") << "the same path again does not touch the sites";
    // Hands the stored path to the sites again even though it has not changed, which replaces the
    // marker.
    project->FinalizePanels();
    EXPECT_EQ(graphic->GetResourcePath(), "/docs/a.plwx");
    project->SetResourcePath("/docs/b.plwx");
    EXPECT_EQ(graphic->GetResourcePath(), "/docs/b.plwx");
    EXPECT_EQ(log.count(), 0u);
}

TEST(ProjectModel, SearchTextJoinsPanelsAndSitesTrimmedAtTheEnds)
{
    const auto project = Project("MWSN", 3);
    EXPECT_EQ(project->ExtractSearchText(), "");
    // Each text that is not empty is followed by one space, so the panel gives " tulips and  roses
    // " and the empty site adds nothing. Between panels comes another space, which explains the
    // two before "spring"; the blank middle panel adds none. Only the ends of the whole text are
    // trimmed, and inner runs of spaces stay.
    project->GetPanel(0)->GetSiteList() = {HORef<SSite>(new SearchableSite(" tulips")),
                                           HORef<SSite>(new SearchableSite("")),
                                           HORef<SSite>(new SearchableSite("and  roses"))};
    project->GetPanel(2)->GetSiteList() = {HORef<SSite>(new SearchableSite("spring"))};
    EXPECT_EQ(project->GetPanel(0)->ExtractSearchText(), " tulips and  roses ");
    EXPECT_EQ(project->ExtractSearchText(), "tulips and  roses  spring");
}

TEST(ProjectModel, ThumbnailsGoToTheInstalledRenderer)
{
    ErrorLogCapture log;
    const auto project = Project("MWGC", 4);
    {
        // The override lasts for this block only. Having no renderer is a normal state that gives
        // an empty picture and no report.
        const pf::ServiceOverride<dm_PanelRenderer::Installation> none(nullptr);
        EXPECT_TRUE(project->BuildPanelThumbnail(1, 64, 48, 0, Qt::white).isEmpty()) << "no renderer installed";
        EXPECT_EQ(log.take(), 0u);
    }

    FakeRenderer renderer;
    // Declared outside the block, because the pictures are checked after the renderer has been
    // uninstalled.
    cf_AutoRef<QImage> image, missing;
    {
        const pf::ServiceOverride<dm_PanelRenderer::Installation> installed(&renderer);
        image = project->BuildPanelThumbnail(1, 64, 48, 0, Qt::red);
        // The card has panels 0 to 3, so index 4 gives an empty picture and the one report counted
        // below.
        missing = project->BuildPanelThumbnail(4, 64, 48, 0, Qt::red);
    }

    ASSERT_FALSE(image.isEmpty());
    EXPECT_EQ(image->size(), QSize(64, 48));
    EXPECT_EQ(image->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(renderer.lastPanel, project->GetPanel(1).get());
    // Neither value appears in the call; the project itself asks for 72 and for the panel to be
    // fitted.
    EXPECT_EQ(renderer.lastResolution, 72.0f);
    EXPECT_TRUE(renderer.lastFit);
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_EQ(log.take(), 1u);
}

// A completed draw leaves its sites with nothing to redraw; the next picture must still show them all.
TEST(ProjectModel, EngineDrawsTheSamePanelAlikeEveryTime)
{
    const auto project = Project("MWSN", 1);
    HORef<SPanel> panel = project->BuildBlankPanel();
    const SPanel::PanelStruct& record = panel->GetPanelStruct();
    // Half the layout width and height from the top left corner, so part of the panel stays
    // background. The site is created as a raw pointer to set it up through its own class, and the
    // reference made below takes it over.
    auto* fill = new SSiteGraphic(SSite::kFillKind, 0, APoint{0, 0}, uint16_t(record.layoutWidth / 2),
                                  uint16_t(record.layoutHeight / 2), 0, nullptr);
    fill->GetSiteStruct().alignment = 0x54;
    fill->SetGradientStyle(kFillStyleLinearGradient);
    fill->SetGradientStart(RGBColor{0xE5E5, 0x3939, 0x3535});
    fill->SetGradientEnd(RGBColor{0x1E1E, 0x6464, 0xC8C8});
    panel->GetSiteList().push_back(HORef<SSite>(fill));
    project->SetPanel(panel, 0);

    const dm_EnginePanelRenderer& renderer = dm_EnginePanelRenderer::Instance();
    const QImage first = renderer.DrawPanel(project->GetPanel(0), 256, 256, Qt::white, 72.0f, true);
    const QImage second = renderer.DrawPanel(project->GetPanel(0), 256, 256, Qt::white, 72.0f, true);
    ASSERT_FALSE(first.isNull());
    // Two empty pictures would also be equal, so the first is compared with a plain white one to
    // prove that something was drawn.
    QImage blank(first.size(), first.format());
    blank.fill(Qt::white);
    EXPECT_NE(first, blank) << "the fill shows";
    EXPECT_TRUE(second == first) << "the second picture differs from the first";
}
