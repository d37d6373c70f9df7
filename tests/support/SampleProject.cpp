#include "support/SampleProject.h"

#include <algorithm>
#include <array>

#include "engine/device/SCDraw.h"
#include "model/SPanel.h"
#include "model/SSiteGraphic.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/SXMLResourceDocFormatter.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/xml_Document.h"

namespace pwtest {

namespace {

constexpr std::array<RGBColor, 6> kColours{{
    {0xE5E5, 0x3939, 0x3535},
    {0xF9F9, 0xA8A8, 0x2525},
    {0x2B2B, 0x8C8C, 0x5A5A},
    {0x1E1E, 0x6464, 0xC8C8},
    {0x7A7A, 0x3E3E, 0xB0B0},
    {0xFFFF, 0xFFFF, 0xFFFF},
}};

// The n-th of `count` fills, laid out in a grid over the page with a margin of one cell around it;
// `shade` shifts the colours (one per page).
HORef<SSite> fill(int n, int count, int shade, int width, int height)
{
    constexpr int kColumns = 5;
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    const int cellWidth = width / (kColumns + 1);
    const int cellHeight = height / (rows + 1);
    const auto x = int16_t(-width / 2 + cellWidth + (n % kColumns) * cellWidth);
    const auto y = int16_t(-height / 2 + cellHeight + (n / kColumns) * cellHeight);
    auto* site = new SSiteGraphic(SSite::kFillKind, 0, APoint{x, y}, uint16_t(cellWidth * 3 / 4),
                                  uint16_t(cellHeight * 3 / 4), 0, nullptr);
    HORef<SSite> handle(site);
    site->GetSiteStruct().alignment = 0x54;
    site->GetSiteStruct().placement.baselineAngle = uint16_t((n % 4) * 2048);
    site->SetGradientStyle(n % 3 == 0 ? kFillStyleRadialGradient : kFillStyleLinearGradient);
    site->SetGradientStart(kColours[std::size_t(n + shade) % kColours.size()]);
    site->SetGradientEnd(kColours[std::size_t(n + shade + 2) % kColours.size()]);
    site->SetGradientAngle(int16_t(30 * (n % 6)));
    return handle;
}

} // namespace

std::unique_ptr<dm_MWModel> makeSampleProject(int panels, int sitesPerPanel, OSType modelType)
{
    auto model = dm_MWModelRegistry::TheRegistry().MakeModel(
        modelType ? modelType : dm_MWModelRegistry::FourCharCode("MWSN"), 2, QString());
    model->SetPanelCount(uint32_t(panels));
    for (int p = 0; p < panels; ++p) {
        HORef<SPanel> panel = model->BuildBlankPanel();
        const SPanel::PanelStruct& record = panel->GetPanelStruct();
        for (int s = 0; s < sitesPerPanel; ++s)
            panel->GetSiteList().push_back(
                fill(s, sitesPerPanel, p, record.layoutWidth, record.layoutHeight));
        model->SetPanel(panel, uint32_t(p));
    }
    return model;
}

QByteArray projectBytes(dm_MWModel& model)
{
    const std::unique_ptr<xml_Document> document =
        ds_FileRegistry::Instance().CreateXMLDocumentRootForModel(model);
    SXMLResourceDocFormatter(document.get()).Format(model, SXMLResourceDocFormatter::kEverything);
    model.Format(document.get(), "project", 0);
    return document->getDataRef();
}

} // namespace pwtest
