/*
 * Classifies a site by its element name and, where the name is not enough, by its subtype, its
 * resource and its skew flag. The resource is the object the site aggregates, held in place or
 * reached through a reference to an object elsewhere in the document. GetSiteType draws on the
 * resource, placeholder and border lookups, and calls itself once for the site inside a border.
 * The rest turns kinds into names and note texts and maps subtypes to merge classes. Names of
 * elements are compared here with case respected.
 */
#include "persistence/corvane/cxd_SiteType.h"

#include <array>
#include <map>

#include <QCoreApplication>

#include "foundation/cf_Failure.h"
#include "persistence/corvane/cxd_PersistentObject.h"
#include "persistence/corvane/cxd_PropertyId.h"
#include "persistence/corvane/cxd_XmlId.h"
#include "persistence/ds_ImportNotes.h"

namespace {

// Looked up by position in SiteTypeAsString, so the order must follow the numbers of the kinds.
// Entry 0 also serves for numbers outside the table.
constexpr std::array<const char*, 20> kSiteTypeNames = {"kUnknown",
                                                        "kGraphic",
                                                        "kGraphicBackground",
                                                        "kGraphicBasicShape",
                                                        "kGraphicFill",
                                                        "kGraphicSymbol",
                                                        "kTitleText",
                                                        "kPhoto",
                                                        "kPhotoFrame",
                                                        "kPhotoGraphic",
                                                        "kPhotoPlaceholder",
                                                        "kGroup",
                                                        "kCalendar",
                                                        "kPlaceholder",
                                                        "kPlaceholderInvisible",
                                                        "kArtborder",
                                                        "kArtborderPhoto",
                                                        "kArtborderPhotoFrame",
                                                        "kArtborderPhotoGraphic",
                                                        "kBodyText"};

// Photo-site subtypes, the site subtype of a photo graphic and the graphic types of resources.
constexpr int kPhotoFrameSubtype = 15;
// Tested on two paths: for photo site elements, and for plain site elements whose graphic type is
// 1 or 2.
constexpr int kPhotoSubtype = 16;
constexpr int kPhotoPlaceholderSubtype = 17;
constexpr int kPhotoGraphicSubtype = 0;

constexpr char kPlaceholderFolder[] = "My Images\\Placeholders";

// Respects case, unlike cxd_PersistentObject::IsType, and is false when the element has no local
// name.
bool HasName(const cxd_PersistentObject& object, const char* name)
{
    const cf_AutoRef<QString> local = object.GetLocalName();
    return local && *local == QLatin1StringView(name);
}

} // namespace

QString cxd_SiteType::SiteTypeAsString(int siteType)
{
    // The sign is tested before the cast, since a negative number would turn into a huge index.
    return QString::fromLatin1(siteType >= 0 && std::size_t(siteType) < kSiteTypeNames.size()
                                   ? kSiteTypeNames[std::size_t(siteType)]
                                   : kSiteTypeNames[0]);
}

// The text is put into a sentence of the import notes: kPhoto gives "photo", as in "A photo could
// not be converted and was left out." Several kinds share a word where the difference would mean
// little to a reader, and numbers without a case get the general wording at the end.
QString cxd_SiteType::DescriptionForNotes(int siteType)
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate(ds_ImportNotes::kContext, text);
    };
    switch (siteType) {
    case kGraphic:
    case kGraphicBackground:
    case kGraphicSymbol:
        return tr("graphic");
    case kGraphicBasicShape:
        return tr("basic shape");
    case kGraphicFill:
        return tr("fill");
    case kTitleText:
    case kPlaceholder:
    case kPlaceholderInvisible:
        return tr("text");
    case kPhoto:
    case kPhotoGraphic:
        return tr("photo");
    case kPhotoFrame:
        return tr("photo frame");
    case kPhotoPlaceholder:
        return tr("photo placeholder");
    case kGroup:
        return tr("group");
    case kCalendar:
        return tr("calendar");
    case kArtborder:
    case kArtborderPhoto:
    case kArtborderPhotoFrame:
    case kArtborderPhotoGraphic:
        return tr("art border");
    case kBodyText:
        return tr("text column");
    default:
        return tr("page item of an unknown kind");
    }
}

cxd_PersistentObject cxd_SiteType::GetObjectFromReference(const cxd_PersistentObject& reference)
{
    return CF_GUARDED(cxd_PersistentObject(), [&] {
        const cf_AutoRef<QString> name = reference.GetName();
        const cxd_Node index = reference.GetAttributeWithTag(QString::fromLatin1(cxd_XmlId::kIndexAttrTag));
        // Both parts of the key are required, since a name alone could match several objects.
        CF_FAIL_IF(!name || name->isEmpty() || index.IsEmpty());
        // The name and index from the document are bound as values, never written into the query.
        pugi::xpath_variable_set variables;
        // The variable set makes its own copy of the text, so the temporary byte arrays may go
        // away after the call.
        variables.set("name", name->toUtf8().constData());
        variables.set("index", index.GetStringValue()->toUtf8().constData());
        // The leading "//" searches from the document's root, wherever the reference stands. A
        // reference named X with Index 7 finds the X with Index 7 directly under a ReferenceObject
        // element. The index is bound as a string, so "07" does not match "7".
        const pugi::xpath_query query("//ReferenceObject/*[name() = $name and @Index = $index]", &variables);
        CF_FAIL_IF(!query);
        // If several objects share the name and index, the first in document order is used.
        const pugi::xpath_node found = query.evaluate_node_set(reference.PlatformNode()).first();
        CF_FAIL_IF(!found);
        return cxd_PersistentObject(reference.Wrap(found));
    });
}

QString cxd_SiteType::GetSitesResourceAndType(const cxd_PersistentObject& site,
                                              cxd_PersistentObject& resource)
{
    return CF_GUARDED(QString(), [&] {
        // Cleared before the first exit, so a caller's variable does not keep the resource of a
        // site looked at earlier.
        resource = cxd_PersistentObject();
        // Other elements, such as groups and borders, give an empty name without counting as a
        // failure.
        if (!HasName(site, cxd_XmlId::kSiteTag) && !HasName(site, cxd_XmlId::kPhotoSiteTag) &&
            !HasName(site, cxd_XmlId::kCalendarSiteTag))
            return QString();
        const cxd_PersistentObjectList aggregations = site.GetAggregations();
        // The site must own exactly one object; with none or with several it would be unclear
        // which is the resource, so both are failures.
        CF_FAIL_IF(aggregations.GetChildCount() != 1);
        cxd_PersistentObject child(aggregations.GetFirstChild());
        CF_FAIL_IF(child.IsEmpty());
        const cxd_Node type = child.GetAttributeWithTag(QString::fromLatin1(cxd_XmlId::kTypeAttrTag));
        // An element marked as a reference only points to the resource, so the object it names
        // takes its place. The emptiness check is repeated below because that search can come back
        // with nothing.
        if (!type.IsEmpty() &&
            type.GetStringValue()->compare(QLatin1StringView(cxd_XmlId::kReferenceNodeTypeValue),
                                           Qt::CaseInsensitive) == 0)
            child = GetObjectFromReference(child);
        CF_FAIL_IF(child.IsEmpty());
        resource = child;
        const cf_AutoRef<QString> name = child.GetLocalName();
        CF_FAIL_IF(!name);
        // The name is that of the resolved object, and callers choose the site's kind by it.
        return *name;
    });
}

bool cxd_SiteType::IsPhotoPlaceholderSite(const cxd_PersistentObject& site)
{
    return CF_GUARDED(false, [&] {
        cxd_PersistentObject resource;
        // A site whose resource is missing or is not a graphic is simply no placeholder.
        if (GetSitesResourceAndType(site, resource) != QLatin1StringView(cxd_XmlId::kGraphicObjTag))
            return false;
        const cf_AutoRef<QString> link = resource.GetProperty(cxd_PropertyId::kPathlinkId).GetStringValue();
        CF_FAIL_IF(!link);
        // Matches the folder anywhere in the path, with case and backslashes as written, so "C:\My
        // Images\Placeholders\a.png" qualifies and the same path with forward slashes does not.
        return link->contains(QLatin1StringView(kPlaceholderFolder));
    });
}

cxd_PersistentObject cxd_SiteType::GetArtBorderChildSite(const cxd_PersistentObject& site)
{
    return CF_GUARDED(cxd_PersistentObject(), [&] {
        CF_FAIL_IF(site.IsEmpty() || !HasName(site, cxd_XmlId::kArtborderSiteTag));
        // The border's own object is listed beside the site it surrounds, so that object is
        // skipped and the first other named element is taken.
        for (const cxd_Node& node : site.GetAggregations().GetChildren()) {
            const cf_AutoRef<QString> name = node.GetLocalName();
            if (name && !name->isEmpty() && *name != QLatin1StringView(cxd_XmlId::kArtborderObjTag))
                return cxd_PersistentObject(node);
        }
        return cxd_PersistentObject();
    });
}

std::pair<int, QString> cxd_SiteType::GetSiteMergeClass(const cxd_PersistentObject& site)
{
    using Result = std::pair<int, QString>;
    return CF_GUARDED(Result(kMergeNone, QString()), [&] {
        CF_FAIL_IF(site.IsEmpty());
        // Built on first use.
        static const std::map<int, Result> kMergeClasses = {
            {8, {kMergeSourceAddress, QStringLiteral("kMergeSourceAddress")}},
            {9, {kMergeDestinationAddress, QStringLiteral("kMergeDestinationAddress")}},
            {10, {kMergeDestinationAddressMM, QStringLiteral("kMergeDestinationAddressMM")}},
            {11, {kMergeFirstName, QStringLiteral("kMergeFirstName")}},
            {12, {kMergeFirstNameMM, QStringLiteral("kMergeFirstNameMM")}},
            {13, {kMergeFirstLastName, QStringLiteral("kMergeFirstLastName")}},
            {14, {kMergeFirstLastNameMM, QStringLiteral("kMergeFirstLastNameMM")}},
        };
        // The key is the site's subtype: 11 gives kMergeFirstName with its name as text, and a
        // subtype outside 8 to 14 gives kMergeNone with no text.
        const auto row = kMergeClasses.find(site.GetProperty(cxd_PropertyId::kSubtypeId).GetInt32Value());
        return row == kMergeClasses.end() ? Result(kMergeNone, QString()) : row->second;
    });
}

cxd_SiteType::SiteType cxd_SiteType::GetSiteType(const cxd_PersistentObject& site)
{
    return CF_GUARDED(kUnknown, [&] {
        const cf_AutoRef<QString> nameRef = site.IsEmpty() ? cf_AutoRef<QString>() : site.GetLocalName();
        // Without an element name there is nothing to classify, so the result is kUnknown.
        CF_FAIL_IF(!nameRef || nameRef->isEmpty());
        const QString& name = *nameRef;
        const auto subtype = [&site] { return site.GetProperty(cxd_PropertyId::kSubtypeId).GetInt32Value(); };
        SiteType type = kUnknown;
        if (name == QLatin1StringView(cxd_XmlId::kSiteTag)) {
            cxd_PersistentObject resource;
            const QString resourceName = GetSitesResourceAndType(site, resource);
            // A plain site is classified by its resource, so one without a resolvable resource
            // fails as kUnknown. A resource of a name not tested below also leaves kUnknown, but
            // without a failure.
            CF_FAIL_IF(resourceName.isEmpty());
            if (resourceName == QLatin1StringView(cxd_XmlId::kTextObjTag)) {
                type = kTitleText;
            } else if (resourceName == QLatin1StringView(cxd_XmlId::kPublishingProxyObjTag)) {
                type = kBodyText;
            } else if (resourceName == QLatin1StringView(cxd_XmlId::kGraphicObjTag)) {
                switch (resource.GetProperty(cxd_PropertyId::kGraphictypeId).GetInt32Value()) {
                case 1:
                case 2:
                    type = kGraphic;
                    break;
                case 3:
                    type = kGraphicBackground;
                    break;
                case 4:
                    type = kGraphicBasicShape;
                    break;
                case 5:
                    type = kGraphicSymbol;
                    break;
                case 6:
                    type = kGraphicFill;
                    break;
                // Fails before the skew flag is read, so a graphic type outside 1 to 6 does not
                // become a photo graphic either.
                default:
                    CF_FAIL();
                }
                // The flag outranks the graphic type: type 5 is a symbol with the flag set and a
                // photo graphic without it. A photo needs the flag, graphic type 1 or 2, and
                // subtype 16.
                if (!site.GetProperty(cxd_PropertyId::kCanskewId).GetBoolValue())
                    type = kPhotoGraphic;
                else if (type == kGraphic && subtype() == kPhotoSubtype)
                    type = kPhoto;
            }
        } else if (name == QLatin1StringView(cxd_XmlId::kPhotoSiteTag)) {
            switch (subtype()) {
            case kPhotoFrameSubtype:
                type = kPhotoFrame;
                break;
            case kPhotoSubtype:
                type = kPhoto;
                break;
            case kPhotoPlaceholderSubtype:
                type = kPhotoPlaceholder;
                break;
            case kPhotoGraphicSubtype:
                type = kPhotoGraphic;
                break;
            default:
                // An unexpected subtype is reported, but the site is still taken for a photo, so
                // it gets the photo importer and not the unsupported one.
                CReportError::ReportError(__FILE__, __LINE__);
                type = kPhoto;
                break;
            }
        } else if (name == QLatin1StringView(cxd_XmlId::kGroupSiteTag)) {
            type = kGroup;
        } else if (name == QLatin1StringView(cxd_XmlId::kCalendarSiteTag)) {
            type = kCalendar;
        } else if (name == QLatin1StringView(cxd_XmlId::kPlaceholderSiteTag)) {
            type = site.GetProperty(cxd_PropertyId::kVisibleId).GetBoolValue() ? kPlaceholder
                                                                               : kPlaceholderInvisible;
        } else if (name == QLatin1StringView(cxd_XmlId::kArtborderSiteTag)) {
            // Set before the child is looked at, so it stands when the border surrounds nothing or
            // something not listed below.
            type = kArtborder;
            const cxd_PersistentObject child = GetArtBorderChildSite(site);
            // A border around a border is no frame of a photo; it is not followed further down.
            if (!child.IsEmpty()) {
                // A border inside this one is replaced by kArtborder without a further call, which
                // limits the recursion to one level. A photo frame inside gives
                // kArtborderPhotoFrame; other kinds, a nested border among them, are reported and
                // leave kArtborder.
                switch (HasName(child, cxd_XmlId::kArtborderSiteTag) ? kArtborder : GetSiteType(child)) {
                case kPhoto:
                    type = kArtborderPhoto;
                    break;
                case kPhotoFrame:
                    type = kArtborderPhotoFrame;
                    break;
                case kPhotoGraphic:
                    type = kArtborderPhotoGraphic;
                    break;
                default:
                    CReportError::ReportError(__FILE__, __LINE__);
                    break;
                }
            }
        }
        // Placed after the branches because both plain and photo sites can end up as
        // kPhotoGraphic. The nested call for a border's child makes this test too, so a border
        // around a placeholder sees kPhotoPlaceholder and stays kArtborder.
        if (type == kPhotoGraphic && IsPhotoPlaceholderSite(site))
            type = kPhotoPlaceholder;
        return type;
    });
}
