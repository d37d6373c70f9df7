/*
 * Picks an importer by the kind of a site, runs it, and supplies the conversions that importers
 * share. A table maps kinds to constructors, and a kind without a row gets the unsupported
 * importer, so the choice itself does not fail. The shared conversions read properties from the
 * site, its layer, its face or its resource and write native fields. Those that depend on the
 * placement type first require its converted bit. Placements come out in target units, measured
 * from the centre of the panel. A failed check ends a conversion with its fallback value, and
 * fields written before that stay written.
 */
#include "persistence/corvane/cxd_SiteImporter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QCoreApplication>

#include "foundation/cf_Failure.h"
#include "foundation/mat_Geometry.h"
#include "model/SPanel.h"
#include "model/SSite.h"
#include "persistence/corvane/cxd_Document.h"
#include "persistence/corvane/cxd_EffectId.h"
#include "persistence/corvane/cxd_Importer.h"
#include "persistence/corvane/cxd_LayerType.h"
#include "persistence/corvane/cxd_PropertyId.h"
#include "persistence/corvane/cxd_SiteType.h"
#include "persistence/corvane/cxd_XmlId.h"
#include "persistence/corvane/importers/cxd_GraphicSiteImporter.h"
#include "persistence/corvane/importers/cxd_GroupSiteImporter.h"
#include "persistence/corvane/importers/cxd_PhotoFrameSiteImporter.h"
#include "persistence/corvane/importers/cxd_PlaceholderSiteImporter.h"
#include "persistence/corvane/importers/cxd_TitleTextSiteImporter.h"
#include "persistence/corvane/importers/cxd_UnsupportedSiteImporter.h"
#include "persistence/ds_ImportNotes.h"

namespace {

// Gives the importer classes one common function signature, since the address of a constructor
// cannot be stored in the table.
template <class Importer>
std::unique_ptr<cxd_SiteImporter> TConstruct(int siteType, const cxd_Document& document, dm_MWModel& model,
                                             const QString& graphicsFolder)
{
    return std::make_unique<Importer>(siteType, document, model, graphicsFolder);
}

// Has the same value as kConvertedPlacement but belongs to another field: this is a bit of the
// native site's modifiers, not of the placement type.
constexpr uint16_t kModifierFromPlacement = 0x8000;
// Equals 0xF0 | 15, which is also what ConvertAlignment builds when both alignments are 0, so a
// caller cannot tell that result from a failure.
constexpr uint8_t kNoAlignment = 255;

int32_t Property(const cxd_PersistentObject& object, int id)
{
    return object.GetProperty(id).GetInt32Value();
}

} // namespace

// Find scans these rows in order and takes the first match. The array size has to grow with the
// table: a size larger than the number of rows would leave zeroed entries with a null constructor.
// Photo placeholders, calendars, art borders and text columns have no row and so fall to the
// unsupported importer.
const std::array<cxd_SiteImporterFactories::ImporterFactory, 12>
    cxd_SiteImporterFactories::sImporterFactories = {{
        {TConstruct<cxd_GraphicSiteImporter>, cxd_SiteType::kGraphic},
        {TConstruct<cxd_GraphicSiteImporter>, cxd_SiteType::kPhoto},
        {TConstruct<cxd_GraphicSiteImporter>, cxd_SiteType::kPhotoGraphic},
        {TConstruct<cxd_GraphicBackgroundImporter>, cxd_SiteType::kGraphicBackground},
        {TConstruct<cxd_GraphicBasicShapeImporter>, cxd_SiteType::kGraphicBasicShape},
        {TConstruct<cxd_GraphicFillImporter>, cxd_SiteType::kGraphicFill},
        {TConstruct<cxd_GraphicSymbolImporter>, cxd_SiteType::kGraphicSymbol},
        {TConstruct<cxd_TitleTextSiteImporter>, cxd_SiteType::kTitleText},
        {TConstruct<cxd_GroupSiteImporter>, cxd_SiteType::kGroup},
        {TConstruct<cxd_PlaceholderSiteImporter>, cxd_SiteType::kPlaceholder},
        {TConstruct<cxd_PlaceholderSiteImporter>, cxd_SiteType::kPlaceholderInvisible},
        {TConstruct<cxd_PhotoFrameSiteImporter>, cxd_SiteType::kPhotoFrame},
    }};

cxd_SiteImporterFactories::ImporterFactory cxd_SiteImporterFactories::Find(int siteType)
{
    for (const ImporterFactory& row : sImporterFactories)
        if (row.siteType == siteType)
            return row;
    // The made-up row keeps the kind that was asked for, so the unsupported importer still knows
    // what it stands for and a note can name it.
    return {TConstruct<cxd_UnsupportedSiteImporter>, siteType};
}

cxd_SiteImporter::~cxd_SiteImporter() = default;

std::unique_ptr<cxd_SiteImporter> cxd_SiteImporter::Create(const cxd_PersistentObject& site,
                                                           const cxd_Document& document, dm_MWModel& model,
                                                           const QString& graphicsFolder)
{
    // A site that cannot be classified gives kUnknown, which has no row, so it too ends at the
    // unsupported importer.
    const int type = cxd_SiteType::GetSiteType(site);
    return cxd_SiteImporterFactories::Find(type).Create(document, model, graphicsFolder, type);
}

HORef<SSite> cxd_SiteImporter::ImportWithImporterOfKind(
    const cxd_PersistentObject& site, const cxd_PersistentObject& layer, const cxd_PersistentObject& face,
    const cxd_PersistentObject& canvas, const HORef<SPanel>& panel, int units, const cxd_Document& document,
    dm_MWModel& model, const QString& graphicsFolder)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        // Only the site and the panel are checked here; layer, face and canvas go to the importer
        // as they are.
        CF_FAIL_IF(site.IsEmpty() || !panel);
        const std::unique_ptr<cxd_SiteImporter> importer = Create(site, document, model, graphicsFolder);
        CF_FAIL_IF(!importer);
        // Taken before the import so that notes added during it can be told from earlier ones.
        // With 3 notes before and 3 after a failed import, the general note is added; with 4
        // after, the importer has already explained itself.
        const int notes = ds_ImportNotes::Count();
        HORef<SSite> imported = importer->Import(site, layer, face, canvas, panel, units);
        if (!imported) {
            // Steps that know more of the failure have said so already.
            if (ds_ImportNotes::Count() == notes)
                ds_ImportNotes::Note(
                    QCoreApplication::translate(ds_ImportNotes::kContext,
                                                "A %1 could not be converted and was left out.")
                        .arg(cxd_SiteType::DescriptionForNotes(importer->GetSiteType())));
            CF_FAIL();
        }
        return imported;
    });
}

bool cxd_SiteImporter::PlacementType(const cxd_PersistentObject& object, uint16_t& type)
{
    // The property is read as a signed number and the cast keeps its bits: -28672 becomes 0x9000,
    // which has the converted bit and the shape effect bit. The type is written even when the
    // result is false.
    type = uint16_t(object.GetProperty(cxd_PropertyId::kPlacementtypeId).GetInt16Value());
    return (type & kConvertedPlacement) != 0;
}

bool cxd_SiteImporter::ConvertModifiers(SSite& site, const cxd_PersistentObject& object,
                                        const cxd_PersistentObject& resource)
{
    return CF_GUARDED(false, [&] {
        // The resource must be present although nothing is read from it.
        CF_FAIL_IF(object.IsEmpty() || resource.IsEmpty());
        uint16_t type = 0;
        CF_FAIL_IF(!PlacementType(object, type));
        // The bit is only added. Other modifiers stay as they were, and a type without the bit
        // still counts as success.
        if (type & kModifierPlacement)
            site.GetSiteStruct().modifiers |= kModifierFromPlacement;
        return true;
    });
}

uint8_t cxd_SiteImporter::ConvertAlignment(const cxd_PersistentObject& object,
                                           const cxd_PersistentObject& resource)
{
    // Each axis is worked out on its own and the two are joined at the end. Vertical alignment 4
    // gives 3 and horizontal alignment 3 gives 0x10, so the byte is 0x13.
    return CF_GUARDED(kNoAlignment, [&] {
        CF_FAIL_IF(object.IsEmpty() || resource.IsEmpty());
        CF_FAIL_IF(object.GetProperties().IsEmpty() || resource.GetProperties().IsEmpty());
        // A missing alignment counts as 0, the case that fills the nibble with ones, and is not a
        // failure.
        const auto value = [&](int id) {
            const cxd_Node property = object.GetProperty(id);
            return property.IsEmpty() ? 0 : property.GetInt32Value();
        };
        uint8_t vertical = 0;
        // Stretching takes precedence, and the alignment property is then not read, so even an
        // alignment outside 0 to 4 does no harm here.
        if (object.GetProperty(cxd_PropertyId::kVerticalstretchingId).GetBoolValue()) {
            vertical = 4;
        } else {
            switch (value(cxd_PropertyId::kVerticalalignmentId)) {
            case 0:
                vertical = 15;
                break;
            case 1:
                vertical = 0;
                break;
            case 2:
                vertical = 2;
                break;
            case 3:
                vertical = 1;
                break;
            case 4:
                vertical = 3;
                break;
            default:
                CF_FAIL();
            }
        }
        uint8_t horizontal = 0;
        // The same precedence as for the vertical axis; stretching on both axes gives 0x50 | 4 =
        // 0x54.
        if (object.GetProperty(cxd_PropertyId::kHorizontalstretchingId).GetBoolValue()) {
            horizontal = 0x50;
        } else {
            switch (value(cxd_PropertyId::kHorizontalalignmentId)) {
            case 0:
                horizontal = 0xF0;
                break;
            case 1:
                horizontal = 0x00;
                break;
            case 2:
                horizontal = 0x20;
                break;
            case 3:
                horizontal = 0x10;
                break;
            // Alignment 4 is not enough to choose a code, so the way of justifying is read from
            // the resource, not from the site. With a value of 1 there and vertical alignment 2,
            // the byte is 0x30 | 2 = 0x32.
            case 4:
                switch (Property(resource, cxd_PropertyId::kHorizontaljustifiedId)) {
                case 0:
                    horizontal = 0xF0;
                    break;
                case 1:
                    horizontal = 0x30;
                    break;
                case 2:
                    horizontal = 0x40;
                    break;
                default:
                    CF_FAIL();
                }
                break;
            default:
                CF_FAIL();
            }
        }
        // The horizontal codes use only the high nibble and the vertical ones only the low nibble,
        // so neither disturbs the other.
        return uint8_t(horizontal | vertical);
    });
}

bool cxd_SiteImporter::ConvertShapeEffects(SSite& site, const cxd_PersistentObject& object)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(object.IsEmpty());
        uint16_t type = 0;
        CF_FAIL_IF(!PlacementType(object, type));
        // Without the bit the site keeps the shape it already has, and the call still succeeds.
        if (type & kShapeEffectPlacement) {
            // The bit without an identifier means a rectangle. An identifier that is present but
            // has no readable text is a failure and does not fall back to the rectangle.
            QString identifier = QString::fromLatin1(cxd_EffectId::ID_SHAPEEFFECT_RECTANGLE);
            const cxd_Node property = object.GetProperty(cxd_PropertyId::kShapeeffectidId);
            if (!property.IsEmpty()) {
                const cf_AutoRef<QString> text = property.GetStringValue();
                CF_FAIL_IF(!text);
                identifier = *text;
            }
            site.GetSiteStruct().shapeId = cxd_EffectId::GetShapeCodeFromCorvaneShapeId(identifier);
        }
        return true;
    });
}

// Changes nothing on the site; the result only tells whether the object is present and has a
// converted placement type.
bool cxd_SiteImporter::ConvertColorEffects(SSite&, const cxd_PersistentObject& object)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(object.IsEmpty());
        uint16_t type = 0;
        CF_FAIL_IF(!PlacementType(object, type));
        return true;
    });
}

bool cxd_SiteImporter::SetSitePropertiesForLayer(SSite& site, const cxd_PersistentObject& layer)
{
    return CF_GUARDED(false, [&] {
        // The flags are set in one direction only: a layer that is unlocked and visible does not
        // undo a lock or a hidden state the site already has.
        CF_FAIL_IF(!layer.IsType(cxd_XmlId::kLayerTag));
        const int type = cxd_LayerType::GetLayerType(layer);
        if (layer.GetProperty(cxd_PropertyId::kLockedId).GetBoolValue() ||
            type == cxd_LayerType::kLockedSitesLayer)
            site.SetAlterable(false);
        // A layer that does not state its visibility counts as visible, so emptiness is tested
        // before the value.
        const cxd_Node visible = layer.GetProperty(cxd_PropertyId::kVisibleId);
        if ((!visible.IsEmpty() && !visible.GetBoolValue()) || type == cxd_LayerType::kHiddenLayer)
            site.SetHidden(true);
        return true;
    });
}

bool cxd_SiteImporter::IsDocTraversal(const cxd_PersistentObject& face, const QString& traversal)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!face.IsType(cxd_XmlId::kFaceTag) || traversal.isEmpty());
        // Climbs exactly four levels from the face. The tag check that follows catches a face
        // nested at another depth, where the path would end on some other element.
        const cxd_PersistentObject document(face.NodeForXPath(QStringLiteral("./../../../.."), 0));
        CF_FAIL_IF(!document.IsType(cxd_XmlId::kDocumentTag));
        const cf_AutoRef<QString> value =
            document.GetProperty(cxd_PropertyId::kDoctraversalId).GetStringValue();
        CF_FAIL_IF(!value);
        return value->compare(traversal, Qt::CaseInsensitive) == 0;
    });
}

void cxd_SiteImporter::FaceOffset(const cxd_PersistentObject& face, int32_t& x, int32_t& y)
{
    // Cleared first, so the offset is 0 for another traversal and also when the traversal cannot
    // be read.
    x = 0;
    y = 0;
    if (IsDocTraversal(face, QString::fromLatin1(cxd_XmlId::kCanvasTraversalIdValue))) {
        x = Property(face, cxd_PropertyId::kXposId);
        y = Property(face, cxd_PropertyId::kYposId);
    }
}

int32_t cxd_SiteImporter::Convert(double value, int sourceUnits, int targetUnits)
{
    // The fraction is dropped toward zero, so 10.9 becomes 10 and -10.9 becomes -10.
    return cxd_Importer::ConvertToUnit<int32_t>(value, sourceUnits, targetUnits, std::trunc);
}

uint16_t cxd_SiteImporter::Angle(double radians)
{
    // Angles go to the nearest step, unlike lengths, which are truncated.
    return uint16_t(mat_Geometry::RadiansToFixedPointAngle(radians, [](double v) { return std::round(v); }));
}

uint16_t cxd_SiteImporter::ClampLength(int64_t length)
{
    // Takes 64 bits so that callers can compute first and limit afterwards: 70000 becomes 65535
    // and -5 becomes 0, where a plain cast would wrap.
    return uint16_t(std::clamp<int64_t>(length, 0, std::numeric_limits<uint16_t>::max()));
}

int16_t cxd_SiteImporter::ClampCoordinate(int64_t coordinate)
{
    // Limits to -32768 through 32767, so 40000 becomes 32767 and does not wrap to a negative
    // position.
    return int16_t(std::clamp<int64_t>(coordinate, std::numeric_limits<int16_t>::min(),
                                       std::numeric_limits<int16_t>::max()));
}

bool cxd_SiteImporter::ConvertSitePlacement(Placement& placement, const HORef<SPanel>& panel,
                                            const cxd_PersistentObject& site,
                                            const cxd_PersistentObject& face, int sourceUnits,
                                            int targetUnits)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(site.IsEmpty());
        uint16_t type = 0;
        CF_FAIL_IF(!PlacementType(site, type));
        // Only the low four bits choose the shape; the flag bits above them are masked off. A type
        // of 0x9001 is a clockwise arc, and values 3 to 15 are failures.
        switch (type & kPlacementShapeMask) {
        case 0:
            return ConvertSiteRectPlacement(placement, panel, site, face, sourceUnits, targetUnits);
        case 1:
            return ConvertSiteArcPlacement(placement, panel, site, face, sourceUnits, targetUnits,
                                           Placement::kClockwiseArc);
        case 2:
            return ConvertSiteArcPlacement(placement, panel, site, face, sourceUnits, targetUnits,
                                           Placement::kCounterclockwiseArc);
        default:
            CF_FAIL();
        }
    });
}

// Turns a top-left position into the offset between the centres of site and panel. With equal
// units, a panel 1000 wide and a site 200 wide at x = 100 give 100 - (1000 - 200) / 2 = -300,
// which is the site's centre at 200 less the panel's centre at 500.
bool cxd_SiteImporter::ConvertSiteRectPlacement(Placement& placement, const HORef<SPanel>& panel,
                                                const cxd_PersistentObject& site,
                                                const cxd_PersistentObject& face, int sourceUnits,
                                                int targetUnits)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!panel || site.IsEmpty() || face.IsEmpty() || sourceUnits <= 0);
        int32_t fx = 0;
        int32_t fy = 0;
        FaceOffset(face, fx, fy);
        // Held as signed 64-bit values because a site larger than the panel makes the difference
        // below negative.
        const int64_t panelWidth = panel->GetPanelStruct().layoutWidth;
        const int64_t panelHeight = panel->GetPanelStruct().layoutHeight;
        const int64_t length = Convert(Property(site, cxd_PropertyId::kWidthId), sourceUnits, targetUnits);
        const int64_t breadth = Convert(Property(site, cxd_PropertyId::kHeightId), sourceUnits, targetUnits);
        // Added as doubles, so a large position plus the face's offset cannot overflow 32 bits.
        const double x = double(Property(site, cxd_PropertyId::kXposId)) + fx;
        const double y = double(Property(site, cxd_PropertyId::kYposId)) + fy;
        placement.length = ClampLength(length);
        placement.breadth = ClampLength(breadth);
        // Uses the length before clamping, so the centre stays right even when the stored length
        // was cut to its limit.
        placement.pivot.x = ClampCoordinate(Convert(x, sourceUnits, targetUnits) - (panelWidth - length) / 2);
        placement.pivot.y =
            ClampCoordinate(Convert(y, sourceUnits, targetUnits) - (panelHeight - breadth) / 2);
        placement.baselineAngle = Angle(site.GetProperty(cxd_PropertyId::kRotationangleId).GetFloatValue());
        placement.skew = Angle(site.GetProperty(cxd_PropertyId::kSkewangleId).GetFloatValue());
        placement.xStretch = Placement::kUnitStretch;
        placement.type = Placement::kRectangle;
        return true;
    });
}

bool cxd_SiteImporter::ConvertSiteArcPlacement(Placement& placement, const HORef<SPanel>& panel,
                                               const cxd_PersistentObject& site,
                                               const cxd_PersistentObject& face, int sourceUnits,
                                               int targetUnits, uint8_t arcType)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!panel || site.IsEmpty() || face.IsEmpty() || sourceUnits <= 0);
        // The type is stored unchanged at the end, so a direct caller must not pass a rectangle
        // here.
        CF_FAIL_IF(arcType != Placement::kClockwiseArc && arcType != Placement::kCounterclockwiseArc);
        int32_t fx = 0;
        int32_t fy = 0;
        FaceOffset(face, fx, fy);
        const uint32_t panelWidth = panel->GetPanelStruct().layoutWidth;
        const uint32_t panelHeight = panel->GetPanelStruct().layoutHeight;
        const double width = Property(site, cxd_PropertyId::kWidthId);
        const double height = Property(site, cxd_PropertyId::kHeightId);
        const float skew = site.GetProperty(cxd_PropertyId::kSkewangleId).GetFloatValue();
        const double x = double(Property(site, cxd_PropertyId::kXposId)) + fx;
        const double y = double(Property(site, cxd_PropertyId::kYposId)) + fy;
        // The position is already the pivot, so only half the panel is taken off and no size
        // correction is made. The widening to 64 bits keeps the result signed: 100 - 1000 / 2
        // gives -400, where 32-bit unsigned arithmetic would wrap.
        placement.pivot.x = ClampCoordinate(int64_t(Convert(x, sourceUnits, targetUnits)) - panelWidth / 2);
        placement.pivot.y = ClampCoordinate(int64_t(Convert(y, sourceUnits, targetUnits)) - panelHeight / 2);
        placement.baselineAngle = Angle(site.GetProperty(cxd_PropertyId::kRotationangleId).GetFloatValue());
        placement.angleRange = Angle(skew);
        // The absolute difference lets either property hold the larger radius.
        placement.breadth = ClampLength(Convert(std::fabs(height - width), sourceUnits, targetUnits));
        // Converted by hand and not with Convert, which would drop the fraction that is kept
        // below.
        const double along = double(skew) * (width + height) * 0.5 * targetUnits / sourceUnits;
        double whole = 0.0;
        // A length that is infinite or not a number counts as 0.
        const double fraction = std::modf(std::isfinite(along) ? along : 0.0, &whole);
        // Limited while still a double, because casting a double beyond the integer's range is
        // undefined. ClampLength then lifts a negative value to 0.
        placement.length = ClampLength(int64_t(std::clamp(whole, -1.0, 65535.0)));
        // The remainder is stored in 256ths of a unit, so a length of 180.25 gives 180 and 64. The
        // cap keeps the value within a byte.
        placement.lengthFraction = uint8_t(std::min(255.0, 256.0 * std::fabs(fraction)));
        placement.xStretch = Placement::kUnitStretch;
        placement.type = arcType;
        return true;
    });
}
