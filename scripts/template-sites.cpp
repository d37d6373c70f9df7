/*
 * Builds page elements and hands each back as an SSite handle, by two routes. Fills and texts
 * construct their model object directly and set its placement and look on it. Graphics, shapes and
 * photo frames instead gather a parameter record, let mw_Site::siteWithParameters make a
 * document-level site from it, and then take the model out through modelSite. Boxes keep their
 * centre as the placement's pivot on both routes.
 */
#include "template-sites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "document/mw_Placement.h"
#include "document/mw_Site.h"
#include "document/mw_SiteKeys.h"
#include "document/mw_SitePhotoFrame.h"
#include "document/mw_SiteStipplex.h"
#include "engine/catalogues/effectRegistry.h"
#include "model/PhotoPlacement.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "platform/TextAttributes.h"

// The template maker builds models from sites that belong to no document.
struct pwtool::ModelWriteAccess
{
    // siteRef asks for this key, and modelSite is the place here that supplies it.
    static mw_ModelWriteKey key() { return {}; }
};

namespace templatesites {

namespace {

using namespace mw_SiteKeys;

// Alignment values: graphic and photoFrame pass the first unless asked to stretch, while fill and
// shape use the second in every case.
constexpr uint8_t kAlignDefault = 255;
constexpr uint8_t kAlignStretchBoth = 0x54;
constexpr uint16_t kBasicShapeStatus = 4;
constexpr uint16_t kBasicShapeCategory = 24;

// Sizes are raised to at least 1 before the cast, because a negative one would wrap to a huge
// unsigned value: -5 would become 65531. The pivot is cast as it stands, so x and y must fit in 16
// signed bits.
std::shared_ptr<mw_Placement> placementOf(const Box& box)
{
    Placement record = mw_Placement::defaultRecord();
    record.type = Placement::kRectangle;
    record.pivot = {int16_t(box.x), int16_t(box.y)};
    record.length = uint16_t(std::max(1, box.width));
    record.breadth = uint16_t(std::max(1, box.height));
    return mw_Placement::create(record);
}

// The parameters shared by graphics, shapes and photo frames; callers add their own extras before
// creating the site. The status goes in twice, as a member and under the internal status key.
mw_SiteParameters graphicParameters(int siteType, uint16_t status, const Box& box, const QString& file,
                                    uint8_t alignment)
{
    mw_SiteParameters parameters{siteType, status, placementOf(box), {}};
    // The name is the last path part up to its first dot, so "Borders/Leaf.v2.png" gives "Leaf".
    // The path entry keeps the whole string.
    const QString name = file.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicNameKey), name);
    parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicPathKey), file);
    parameters.extra.insert(QLatin1StringView(kSiteCreationInternalStatusKey), status);
    parameters.extra.insert(QLatin1StringView(kSitePropertyAlignmentKey), alignment);
    return parameters;
}

// A failed creation arrives as a null pointer and becomes an empty handle, so graphic and
// photoFrame can return the result directly.
HORef<SSite> modelSite(const std::shared_ptr<mw_Site>& site)
{
    return site ? site->siteRef(pwtool::ModelWriteAccess::key()) : HORef<SSite>();
}

// One character format and one block format cover the whole string, so a look cannot vary within a
// text.
pf::AttributedString styled(const QString& words, const TextLook& look)
{
    QTextCharFormat format;
    format.setFontFamilies({look.family});
    format.setFontPointSize(look.points);
    format.setFontWeight(look.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(look.italic);
    format.setForeground(look.ink);
    // A zero stroke leaves both stroke attributes unset. Otherwise an invalid strokeInk, which is
    // what a default TextLook holds, falls back to the ink.
    if (look.stroke != 0) {
        pf::TextAttributes::setStrokeWidth(format, look.stroke);
        pf::TextAttributes::setStrokeColor(format, look.strokeInk.isValid() ? look.strokeInk : look.ink);
    }
    QTextBlockFormat block;
    block.setAlignment(look.alignment);
    return pf::AttributedString(words, format, block);
}

} // namespace

// Widens 8-bit channels to 16 bits through the header's overload, which multiplies by 257: 255
// becomes 65535 and 128 becomes 32896.
RGBColor rgb(const QColor& colour)
{
    return rgb(unsigned(colour.red()), unsigned(colour.green()), unsigned(colour.blue()));
}

// Width and height are narrowed without the minimum that placementOf applies, so the caller must
// pass values from 0 to 65535.
HORef<SSite> fill(int x, int y, int width, int height, int16_t style, const RGBColor& start,
                  const RGBColor& end, int16_t angle)
{
    auto* site = new SSiteGraphic(SSite::kFillKind, 0, APoint{int16_t(x), int16_t(y)}, uint16_t(width),
                                  uint16_t(height), 0, nullptr);
    HORef<SSite> handle(site);
    site->GetSiteStruct().alignment = kAlignStretchBoth;
    site->SetGradientStyle(style);
    site->SetGradientStart(start);
    site->SetGradientEnd(end);
    site->SetGradientAngle(angle);
    return handle;
}

HORef<SSite> text(const pf::AttributedString& words, int x, int y, int width, int height)
{
    auto* site = new SSiteBodyText();
    HORef<SSite> handle(site);
    Placement placement;
    placement.type = Placement::kRectangle;
    placement.length = uint16_t(width);
    placement.breadth = uint16_t(height);
    placement.pivot = {int16_t(x), int16_t(y)};
    site->SetPlacement(placement);
    site->SetAttributedText(words);
    return handle;
}

// Fixes everything but ink and size, then goes through styled like the overload that takes a look.
HORef<SSite> text(const QString& words, int x, int y, int width, int height, const QColor& ink, double points)
{
    TextLook look;
    look.family = QStringLiteral("DejaVu Serif");
    look.points = points;
    look.bold = true;
    look.ink = ink;
    look.alignment = Qt::AlignLeft;
    return text(styled(words, look), x, y, width, height);
}

HORef<SSite> text(const QString& words, const TextLook& look, const Box& box)
{
    return text(styled(words, look), box.x, box.y, box.width, box.height);
}

// The radius is not stored: it only shapes angleRange, which together with the length describes
// the curve.
HORef<SSite> arcText(const QString& words, const TextLook& look, int x, int y, int radius, int thickness,
                     int length)
{
    auto* site = new SSiteBodyText();
    HORef<SSite> handle(site);
    Placement placement;
    placement.type = Placement::kClockwiseArc;
    placement.pivot = {int16_t(x), int16_t(y)};
    placement.length = uint16_t(length);
    placement.breadth = uint16_t(thickness);
    placement.baselineAngle = 0;
    // The share of a full turn is length / (2 * pi * radius), scaled so that 65536 is a whole
    // turn. A radius of 1000 and a length of 1571 give about 0.25, or roughly 16384. The cap of
    // 0.95 keeps the two ends from meeting; beyond it the length and angle no longer match the
    // given radius.
    placement.angleRange =
        Calclib::Angle(std::min(0.95, double(length) / radius / (2 * std::numbers::pi)) * 65536);
    site->SetPlacement(placement);
    site->SetAttributedText(styled(words, look));
    return handle;
}

HORef<SSite> graphic(const QString& file, const Box& box, bool stretch)
{
    return modelSite(mw_Site::siteWithParameters(
        graphicParameters(mw_Site::kGraphic, 0, box, file, stretch ? kAlignStretchBoth : kAlignDefault)));
}

HORef<SSite> shape(const QString& file, const Box& box, const QString& preset,
                   const std::vector<QColor>& colours)
{
    const effectRegistry* registry = effectRegistry::sharedInstance();
    const presetEffectSpec* spec = nullptr;
    // Names and specs share one index. The loop runs on after a match, so the last of several
    // equal names would win, and a null registry leaves spec null.
    for (int index = 0; registry && index < registry->countOfPresetEffectSpecs(); ++index)
        if (registry->objectInPresetEffectNamesAtIndex(index) == preset)
            spec = registry->objectInPresetEffectSpecsAtIndex(index);
    if (!spec)
        return {};
    mw_SiteParameters parameters =
        graphicParameters(mw_Site::kBasicShape, kBasicShapeStatus, box, file, kAlignStretchBoth);
    parameters.extra.insert(QLatin1StringView(kSiteCreationMiscGraphicCategoryKey), kBasicShapeCategory);
    const std::shared_ptr<mw_Site> site = mw_Site::siteWithParameters(parameters);
    auto* stipplex = dynamic_cast<mw_SiteStipplex*>(site.get());
    // Only a stipplex site with an effect can take a preset; anything else gives an empty handle.
    if (!stipplex || !stipplex->effect())
        return {};
    // The preset goes in before the colours, since the gradient test and surface count below are
    // read from the effect it configures.
    stipplex->setPresetEffectSpec(*spec);
    if (!colours.empty()) {
        mw_EffectStipplex& effect = *stipplex->effect();
        // A gradient effect has surfaces 1 and 2 recoloured, whatever its own count. Colours
        // repeat when they run out: two colours over surfaces 1 to 4 are used as first, second,
        // first, second.
        const int surfaces = effect.isGradientEffect() ? 3 : effect.surfaceCount();
        // Surface 0 is the ground behind the shape, which stays clear.
        for (int surface = 1; surface < surfaces; ++surface)
            effect.setColor(colours[size_t(surface - 1) % colours.size()], surface);
    }
    // The preset may set its own alignment: the shape fills the box it was given.
    const HORef<SSite> model = modelSite(site);
    model->GetSiteStruct().alignment = kAlignStretchBoth;
    model->SetPlacement(placementOf(box)->placement());
    return model;
}

// The default-constructed PhotoPlacement stands for a frame without a photo.
HORef<SSite> photoFrame(const QString& frameFile, const Box& box, bool stretch)
{
    mw_SiteParameters parameters =
        graphicParameters(mw_Site::kPhotoFrame, mw_SitePhotoFrame::kDefaultInternalStatus, box, frameFile,
                          stretch ? kAlignStretchBoth : kAlignDefault);
    parameters.extra.insert(QLatin1StringView(kSitePropertyPFPhotoPlacementValueKey),
                            QVariant::fromValue(PhotoPlacement{}));
    return modelSite(mw_Site::siteWithParameters(parameters));
}

// Shrinks one side and keeps the centre. For 400 by 200, an aspect of 1.5 cuts the width to 300,
// while an aspect of 4 cuts the height to 100. Fractions are dropped, so the result never exceeds
// the given box. The aspect must be above zero.
Box fitted(const Box& within, double aspect)
{
    Box box = within;
    if (double(within.width) / within.height > aspect)
        box.width = int(within.height * aspect);
    else
        box.height = int(within.width / aspect);
    return box;
}

} // namespace templatesites
