#include "model/dm_MWModel.h"

#include "foundation/CReportError.h"

#include <algorithm>

#include <QTextDocument>

#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/SSite.h"
#include "model/SSiteBodyText.h"
#include "model/dm_PanelRenderer.h"
#include "model/dm_ResIds.h"

namespace {

constexpr float kThumbnailResolution = 72.0f;
constexpr double kLayoutUnitsPerInch = 256.0;
constexpr double kCentimetresPerInch = 2.54;

} // namespace

dm_Units dm_MWModel::sDocUnits = kUnitsInches;

dm_MWModel::dm_MWModel(const ModelSpec& spec, long creationValue, const QString& creationText)
    : mModelSpec(spec), mCreationValue(creationValue), mCreationText(creationText)
{
    if (PreferencesDefaultsKeysCPP::GetDesignerMode())
        SetExPropertyOptions(kCustomThumbnailDataKey, kSavedInDocument);
    SetExPropertyOptions(kSearchTextKey, kSavedInDocument);
    for (uint16_t i = 0; i < spec.panelCount; ++i)
        AddPanel(HORef<SPanel>(
            new SPanel(uint16_t(spec.mask), SPanel::BlankPanelCode(spec.panelCode), spec.printingFlags)));
}

dm_MWModel::~dm_MWModel()
{
    mPanels.clear();
}

void dm_MWModel::InsertPanel(const HORef<SPanel>& panel, uint32_t index)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!panel);
        CF_FAIL_IF(index > mPanels.size());
        mPanels.insert(mPanels.begin() + index, panel);
        panel->SetModel(this);
    });
}

void dm_MWModel::RemovePanel(uint32_t index)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(index >= mPanels.size());
        mPanels.erase(mPanels.begin() + index);
        // The current panel must stay a panel of the project while it has any.
        if (mCurrentPanelIndex >= mPanels.size())
            mCurrentPanelIndex = mPanels.empty() ? 0 : uint32_t(mPanels.size() - 1);
    });
}

void dm_MWModel::AddPanel(const HORef<SPanel>& panel)
{
    CF_GUARDED_VOID([&] {
        mPanels.push_back(panel);
        if (panel)
            panel->SetModel(this);
    });
}

HORef<SPanel> dm_MWModel::BuildBlankPanel() const
{
    HORef<const SPanel> panel = GetPanel();
    if (!panel)
        panel = GetPanel(0);
    if (panel)
        return panel->CloneAsBlank();
    return HORef<SPanel>(new SPanel(uint16_t(GetMask()), BlankPanelType(), GetDefaultPrintingFlags()));
}

HORef<SPanel> dm_MWModel::GetPanel(uint32_t index)
{
    if (index >= mPanels.size())
        return HORef<SPanel>();
    return mPanels[index];
}

HORef<const SPanel> dm_MWModel::GetPanel(uint32_t index) const
{
    if (index >= mPanels.size())
        return HORef<const SPanel>();
    return mPanels[index];
}

HORef<SPanel> dm_MWModel::GetPanel()
{
    return GetPanel(GetCurrentPanelIndex());
}

HORef<const SPanel> dm_MWModel::GetPanel() const
{
    return GetPanel(GetCurrentPanelIndex());
}

void dm_MWModel::SetPanel(const HORef<SPanel>& panel, uint32_t index)
{
    CF_GUARDED_VOID([&] {
        if (index >= mPanels.size())
            return;
        mPanels[index] = panel;
        if (panel)
            panel->SetModel(this);
    });
}

void dm_MWModel::Parse(xml_Document*, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    CReportError::ReportError(__FILE__, __LINE__);
}

void dm_MWModel::Parse(ds_InStream&, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    CReportError::ReportError(__FILE__, __LINE__);
}

void dm_MWModel::Format(xml_Document*, const char*, uint8_t) const
{
    CReportError::ReportError(__FILE__, __LINE__);
}

QString dm_MWModel::GetPanelNameIdAtIndex(uint32_t) const
{
    return QString(GetPanelCount() < 2 ? dm_ResIds::kGeneralPanelResId : dm_ResIds::kMultiplePagesResId);
}

QString dm_MWModel::GetPanelIdAtIndex(uint32_t index) const
{
    return QString::number(int(index));
}

void dm_MWModel::SetCurrentPanelIndex(uint32_t index)
{
    if (index < mPanels.size())
        mCurrentPanelIndex = index;
}

cf_AutoRef<QImage> dm_MWModel::BuildPanelThumbnail(uint32_t index, uint32_t width, uint32_t height, uint32_t,
                                                   const QColor& background)
{
    return CF_GUARDED(cf_AutoRef<QImage>(), [&] {
        const HORef<SPanel> panel = GetPanel(index);
        CF_FAIL_IF(!panel);
        for (const KeptThumbnail& kept : mKeptThumbnails)
            if (kept.panel.get() == panel.get() && kept.width == width && kept.height == height &&
                kept.background == background && kept.current())
                return cf_AutoRef<QImage>(kept.image);
        const dm_PanelRenderer* renderer = dm_PanelRenderer::Installed();
        if (!renderer)
            return cf_AutoRef<QImage>();
        return cf_AutoRef<QImage>(
            renderer->DrawPanel(panel, int(width), int(height), background, kThumbnailResolution, true));
    });
}

std::unique_ptr<dm_PanelRenderer::Drawing>
dm_MWModel::StartPanelThumbnail(uint32_t index, uint32_t width, uint32_t height, const QColor& background)
{
    const HORef<SPanel> panel = GetPanel(index);
    const dm_PanelRenderer* renderer = dm_PanelRenderer::Installed();
    if (!panel || !renderer)
        return nullptr;
    return renderer->StartDrawPanel(panel, int(width), int(height), background, kThumbnailResolution, true);
}

void dm_MWModel::KeepPanelThumbnail(uint32_t index, uint32_t width, uint32_t height, const QColor& background,
                                    const QImage& image, std::function<bool()> current)
{
    const HORef<SPanel> panel = GetPanel(index);
    if (!panel || image.isNull() || !current)
        return;
    std::erase_if(mKeptThumbnails,
                  [&](const KeptThumbnail& kept) { return kept.panel.get() == panel.get(); });
    mKeptThumbnails.push_back({panel, width, height, background, image, std::move(current)});
}

void dm_MWModel::ForgetPanelThumbnails()
{
    mKeptThumbnails.clear();
}

void dm_MWModel::SetOverlay(uint8_t overlay)
{
    mOverlay = (CanOverlap() && overlay) ? 1 : 0;
}

uint16_t dm_MWModel::GetPrintingFlags() const
{
    const HORef<const SPanel> panel = GetPanel(0);
    return panel ? panel->GetPanelStruct().printingFlags : GetDefaultPrintingFlags();
}

uint16_t dm_MWModel::GetPrintingSize() const
{
    const HORef<const SPanel> panel = GetPanel(0);
    return panel ? panel->GetPanelStruct().printingSize : 0;
}

int16_t dm_MWModel::GetPanelType(uint16_t n) const
{
    int32_t code = mModelSpec.panelCode + n;
    if (sDocUnits == kUnitsMetric)
        code += SPanel::kMetricCodeOffset;
    return int16_t(code);
}

QString dm_MWModel::ExtractSearchText() const
{
    QString text("");
    CF_GUARDED_VOID([&] {
        for (const HORef<SPanel>& panel : mPanels) {
            if (!panel)
                continue;
            const QString panelText = panel->ExtractSearchText();
            if (!panelText.isEmpty())
                text += panelText + QLatin1Char(' ');
        }
    });
    return text.trimmed();
}

void dm_MWModel::SetPanelCount(uint32_t count)
{
    mPanels.resize(count);
}

void dm_MWModel::SetResourcePath(const QString& path)
{
    if (mResourcePath && *mResourcePath == path)
        return;
    mResourcePath.reset(path);
    OnResourcePathChanged();
}

QString dm_MWModel::GetResourcePath() const
{
    return mResourcePath ? *mResourcePath : QString("");
}

int16_t dm_MWModel::BlankPanelType()
{
    return sDocUnits == kUnitsMetric ? SPanel::kFirstBlankPanelCode + SPanel::kMetricCodeOffset
                                     : SPanel::kFirstBlankPanelCode;
}

double dm_MWModel::GetLayoutUnit()
{
    return sDocUnits == kUnitsMetric ? kLayoutUnitsPerInch / kCentimetresPerInch : kLayoutUnitsPerInch;
}

void dm_MWModel::MoveTextsToThread(QThread* thread)
{
    for (const HORef<SPanel>& panel : mPanels)
        if (panel)
            for (const HORef<SSite>& site : panel->GetSiteList())
                if (auto* text = dynamic_cast<SSiteBodyText*>(site.get()); text && text->GetTextStorage())
                    text->GetTextStorage()->moveToThread(thread);
}

void dm_MWModel::HandResourcePathToSites()
{
    const QString path = GetResourcePath();
    const QByteArray utf8 = path.isNull() ? QByteArray() : path.toUtf8();
    for (const HORef<SPanel>& panel : mPanels)
        if (panel)
            for (const HORef<SSite>& site : panel->GetSiteList())
                site->SetResourcePathUtf8(utf8);
}
