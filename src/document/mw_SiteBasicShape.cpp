/*
 * Creates shapes from creation parameters and edits their look, which lives in the effect. The
 * setters all go through changeStyle, which saves the whole gradient for undo, switches the effect
 * to the shape fill style, applies the change and emits styleChanged; forwardRedrawSignals links
 * that signal to the redraw request. takeStyleAsDrawn brings the colours of the normal style into
 * the effect without an undo step, so that a later edit starts from what is on the page.
 */
#include "document/mw_SiteBasicShape.h"

#include <algorithm>

#include "document/mw_GraphicPaths.h"
#include "document/mw_SiteKeys.h"
#include "engine/catalogues/colorRegistryNSColorExt.h"
#include "engine/device/SCDraw.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"
#include "model/SSite.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "platform/UndoRegistrationDisabled.h"

namespace {

using namespace mw_SiteKeys;

constexpr double kUnitsPerPoint = 256.0 / 72.0;
// The colours the normal style fills and outlines a one-stage shape with.
constexpr int kDrawnFillSurface = 2;
// Both surface numbers index the colors array of the site record, which takeStyleAsDrawn reads.
constexpr int kDrawnOutlineSurface = 3;

} // namespace

mw_SiteBasicShape::mw_SiteBasicShape(const HORef<SSite>& site) : mw_SiteStipplex(site) {}

void mw_SiteBasicShape::forwardRedrawSignals()
{
    mw_SiteStipplex::forwardRedrawSignals();
    connect(this, &mw_SiteBasicShape::styleChanged, this, &mw_Site::needsRedrawChanged);
}

mw_SiteBasicShape::~mw_SiteBasicShape() = default;

HORef<SSite> mw_SiteBasicShape::createSSiteWithParameters(const mw_SiteParameters& parameters)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL_IF(parameters.siteType != kBasicShape);
        HORef<SSite> site = mw_Site::createSSiteWithParameters(parameters);
        CF_FAIL_IF(!site);
        const QVariantMap& extra = parameters.extra;
        mw_GraphicRecord::Values values;
        values.name = extra.value(QLatin1StringView(kSitePropertyGraphicNameKey)).toString();
        values.file = extra.value(QLatin1StringView(kSitePropertyGraphicPathKey)).toString();
        // The record gets the path as it was given, while the file to inspect is the path that
        // graphicsPathForContentFolder returns for it.
        values.inspectedFile = mw_GraphicPaths::graphicsPathForContentFolder(values.file);
        // Category and alignment are optional: without a valid value the defaults of Values stay
        // in place.
        if (const QVariant category = extra.value(QLatin1StringView(kSiteCreationMiscGraphicCategoryKey));
            category.isValid())
            values.category = uint16_t(category.toUInt());
        if (const QVariant alignment = extra.value(QLatin1StringView(kSitePropertyAlignmentKey));
            alignment.isValid())
            values.alignment = uint8_t(alignment.toUInt());
        // The presence of the key decides, not its text: even an empty original path marks a user
        // graphic.
        if (const QVariant original = extra.value(QLatin1StringView(kSitePropertyOriginalPathKey));
            original.isValid())
            mw_GraphicRecord::markUserGraphic(*site, original.toString());
        // A record that can't be written fails the creation, so the half-filled site is dropped
        // and the caller gets an empty handle.
        CF_FAIL_IF(!mw_GraphicRecord::write(*site, values));
        return site;
    });
}

// Works only while the site record still says normal style and its default-colours flag is clear;
// otherwise it returns with nothing changed and no signal sent. The colours come from the model
// record and go into the effect.
void mw_SiteBasicShape::takeStyleAsDrawn()
{
    const HORef<SSite> site = modelSite();
    if (!site || !effect()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const SiteStruct& record = site->GetSiteStruct();
    // Already drawn from the style, or not drawn yet (its colours wait for the first draw).
    if (record.gradientData.style != kFillStyleNormal || (record.internalStatus & SSite::kDefaultColors))
        return;
    const QColor fill = colorRegistryNSColorExt::colorFromDapColor(record.colors[kDrawnFillSurface]);
    const uint8_t outlineCode = record.colors[kDrawnOutlineSurface];
    // The normal style's outline is a 64th of the shape's shorter side; a clear outline is none.
    const int side = std::min(record.placement.length, record.placement.breadth);
    // With a placement of 640 by 320 the shorter side gives 320 / 64 = 5. A side of 50 would give
    // 0, so the result is raised to 1 to keep a coloured outline visible. Only colour code 0 leads
    // to width 0.
    const auto width = qint16(outlineCode == 0 ? 0 : std::max(1, side / 64));
    changeEffectUnobserved([&](mw_EffectStipplex& effect) {
        // A clear fill or outline leaves the effect's colour for it untouched. The width is
        // written in either case, so a clear outline is expressed by its zero width and not by its
        // colour.
        if (fill.alpha() != 0) {
            effect.setGradientStart(fill);
            effect.setGradientEnd(fill);
        }
        if (outlineCode != 0)
            effect.setGradientOutline(colorRegistryNSColorExt::colorFromDapColor(outlineCode));
        effect.setGradientOutlineWidth(width);
    });
    emit styleChanged();
}

void mw_SiteBasicShape::takeArtworkColours()
{
    if (const HORef<SSite> site = modelSite())
        site->TakeArtworkColours();
}

QString mw_SiteBasicShape::siteTypeDescription() const
{
    static constexpr char kKey[] = "mw_SiteBasicShape Type Description";
    return pf::StringTable::string(pf::StringTable::kDefault, QLatin1StringView(kKey),
                                   QLatin1StringView(kKey));
}

QString mw_SiteBasicShape::siteValueDescription() const
{
    const HORef<SSite> site = modelSite();
    return site ? QString::fromUtf8(site->GetGraphic().GraphicName()) : QString();
}

// The old gradient is captured before anything changes. The undo step calls restoreGradient, which
// comes back through this method and so registers the opposite step under the same name; that is
// what makes redo work. The step keeps actionName as a bare pointer, so pass a string literal or
// something else that outlives the undo stack.
template <class Change> void mw_SiteBasicShape::changeStyle(const char* actionName, Change change)
{
    if (!effect()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    pf::UndoManager* undo = undoManager();
    if (undo && undo->isUndoRegistrationEnabled()) {
        // The whole gradient comes back exactly (colours do not round-trip through their values).
        undo->registerUndo(this, [keeper = pf::undoKeeper(this), site = this, old = effect()->gradientData(),
                                  actionName] { site->restoreGradient(old, actionName); });
        undo->setActionName(pf::StringTable::commandName(actionName));
    }
    {
        // Registration is off only inside this block; it is back on before styleChanged reaches
        // its listeners.
        const pf::UndoRegistrationDisabled quiet(undo);
        // The style the controls edit; it reaches the model with the change, so a shape no one edited
        // stays drawn in its normal style.
        effect()->setFillStyle(kShapeFillStyle);
        change(*effect());
    }
    emit styleChanged();
}

void mw_SiteBasicShape::restoreGradient(const SGradientData& gradient, const char* actionName)
{
    // The saved gradient is set after changeStyle has set the shape fill style, so the gradient's
    // own values have the last word.
    changeStyle(actionName, [&](mw_EffectStipplex& effect) { effect.setGradientData(gradient); });
}

QColor mw_SiteBasicShape::outlineColor() const
{
    return effect() ? effect()->gradientOutline() : QColor();
}

void mw_SiteBasicShape::setOutlineColor(const QColor& color)
{
    changeStyle("Outline Color", [&](mw_EffectStipplex& effect) { effect.setGradientOutline(color); });
}

QColor mw_SiteBasicShape::fillColor() const
{
    return effect() ? effect()->gradientStart() : QColor();
}

void mw_SiteBasicShape::setFillColor(const QColor& color)
{
    changeStyle("Fill Color", [&](mw_EffectStipplex& effect) {
        // Equal ends give an even fill, and fillColor can then read either end's colour from the
        // start alone.
        effect.setGradientStart(color);
        effect.setGradientEnd(color);
    });
}

float mw_SiteBasicShape::outlineThickness() const
{
    if (!effect()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return 1.0f;
    }
    return float(effect()->gradientOutlineWidth() / kUnitsPerPoint);
}

void mw_SiteBasicShape::setOutlineThickness(float points)
{
    changeStyle("Outline Thickness", [&](mw_EffectStipplex& effect) {
        // The fraction is cut off, so values shift a little: 2 points become 7.11, stored as 7,
        // and outlineThickness reads that back as about 1.97.
        effect.setGradientOutlineWidth(qint16(points * kUnitsPerPoint));
    });
}
