/*
 * Turns a graphic site of the source document into a native site linked to a file in the clip-art
 * folder. Import has GetCreationProperties find the file and gather placement, alignment and name,
 * and SetKindParameters, the one step the subclasses replace, then adds the kind. The factory
 * makes the site from these parameters, effects and layer properties are applied, and the panel
 * receives it last. A failed check ends the guarded body and yields an empty result.
 */
#include "persistence/corvane/importers/cxd_GraphicSiteImporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/SSite.h"
#include "persistence/corvane/cxd_Importer.h"
#include "persistence/corvane/cxd_PropertyId.h"
#include "persistence/corvane/cxd_SiteType.h"
#include "persistence/corvane/cxd_XmlId.h"
#include "persistence/ds_ImportNotes.h"

namespace {

// Status words and categories of the kinds the subclasses make.
constexpr uint16_t kBackgroundStatus = 16;
// Basic shapes and symbols share one site type, so the category and status pairs are what tell
// them apart.
constexpr uint16_t kBasicShapeCategory = 24;
constexpr uint16_t kBasicShapeStatus = 6;
constexpr uint16_t kSymbolCategory = 18;
constexpr uint16_t kSymbolStatus = 4;

// The path without the extension of its last component.
QString WithoutExtension(const QString& path)
{
    // Only a dot inside the last component, and not as its first character, starts an extension.
    // "a/leaf.wmf" has its slash at 1 and dot at 6 and becomes "a/leaf"; "art.v2/leaf" (6 and 3)
    // and "a/.eps" (1 and 2) stay whole.
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > slash + 1 ? path.left(dot) : path;
}

// True when the file lies inside the folder once links are resolved.
bool IsInsideFolder(const QString& file, const QString& folder)
{
    // Canonical paths are empty for what does not exist. Without the check for an empty folder the
    // prefix would shrink to "/", which begins any absolute Unix path. The added slash keeps a
    // folder "/art" from claiming "/artwork/leaf.eps".
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalFile = QFileInfo(file).canonicalFilePath();
    return !canonicalFolder.isEmpty() && canonicalFile.startsWith(canonicalFolder + u'/');
}

} // namespace

QString cxd_GraphicSiteImporter::LocateGraphicPathFromCorvaneLink(const QString& link) const
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(link.isEmpty());
        QString relative = link;
        // Separators are unified before the path is split, so that ".." is recognised with either
        // kind. "\Cards\leaf.wmf" becomes "Cards/leaf.wmf". Whole components are compared, so a
        // name such as "a..b.eps" is still accepted.
        relative.replace(u'\\', u'/');
        while (relative.startsWith(u'/'))
            relative.remove(0, 1);
        // A link names a file inside the clip-art folder; one that climbs out of it names nothing.
        if (relative.split(u'/').contains(QStringLiteral("..")))
            return QString();
        const QString folder = mGraphicsFolder;
        const QString path = folder + u'/' + relative;
        // Directories do not count as found, and a symbolic link inside the folder counts only if
        // its target lies inside too, which the check for ".." cannot tell.
        const auto found = [&](const QString& candidate) {
            return QFileInfo(candidate).isFile() && IsInsideFolder(candidate, folder);
        };
        if (found(path))
            return path;
        const QString stem = WithoutExtension(path);
        // The order of the list decides when several files share the stem: for "Cards/leaf.wmf" an
        // existing leaf.eps wins over leaf.png.
        for (const char* extension : kGraphicFileExtensions) {
            const QString candidate = stem + u'.' + QLatin1StringView(extension);
            if (found(candidate))
                return candidate;
        }
        return QString();
    });
}

std::optional<cxd_SiteCreationParameters>
cxd_GraphicSiteImporter::GetCreationProperties(const cxd_PersistentObject& site, const cxd_PersistentObject&,
                                               const cxd_PersistentObject& face, const HORef<SPanel>& panel,
                                               int units)
{
    using Result = std::optional<cxd_SiteCreationParameters>;
    return CF_GUARDED(Result(), [&] {
        CF_FAIL_IF(site.IsEmpty());
        cxd_PersistentObject resource;
        // This call also fills resource, so it has to come before the property reads below. Sites
        // with another kind of content are refused here.
        CF_FAIL_IF(cxd_SiteType::GetSitesResourceAndType(site, resource) !=
                   QLatin1StringView(cxd_XmlId::kGraphicObjTag));
        // The name is optional; a missing property gives a null reference, and the file's name is
        // used further down.
        const cxd_Node nameProperty = resource.GetProperty(cxd_PropertyId::kGraphicnameId);
        const cf_AutoRef<QString> name =
            nameProperty.IsEmpty() ? cf_AutoRef<QString>() : nameProperty.GetStringValue();
        const cf_AutoRef<QString> link = resource.GetProperty(cxd_PropertyId::kPathlinkId).GetStringValue();
        const QString path = link ? LocateGraphicPathFromCorvaneLink(*link) : QString();
        // A missing link, an empty one and one that names no file all end up here. The note quotes
        // the link as the document wrote it, not the path that was tried.
        if (path.isEmpty()) {
            ds_ImportNotes::Note(
                QCoreApplication::translate(ds_ImportNotes::kContext,
                                            "The graphic “%1” was not found and was left out.")
                    .arg(link ? *link : QString()));
            CF_FAIL();
        }
        cxd_SiteCreationParameters parameters;
        CF_FAIL_IF(!ConvertSitePlacement(parameters.placement, panel, site, face, units,
                                         int(cxd_Importer::kLayoutUnits)));
        parameters.alignment = ConvertAlignment(site, resource);
        // A graphic without a name of its own is named by its file.
        parameters.graphicName = name && !name->isEmpty() ? *name : QFileInfo(path).completeBaseName();
        // The path was built as folder + "/" + relative, so cutting off the folder's length leaves
        // the slash in front: with "/art", "/art/Cards/leaf.eps" gives "/Cards/leaf.eps". This
        // holds because LocateGraphicPathFromCorvaneLink returns the path as joined, not its
        // canonical form.
        parameters.graphicPath = path.mid(mGraphicsFolder.size());
        // Called last, so a subclass sees the common values and may replace them.
        SetKindParameters(parameters);
        return Result(parameters);
    });
}

HORef<SSite> cxd_GraphicSiteImporter::Import(const cxd_PersistentObject& site,
                                             const cxd_PersistentObject& layer,
                                             const cxd_PersistentObject& face, const cxd_PersistentObject&,
                                             const HORef<SPanel>& panel, int units)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL_IF(site.IsEmpty() || !panel);
        const std::optional<cxd_SiteCreationParameters> parameters =
            GetCreationProperties(site, layer, face, panel, units);
        CF_FAIL_IF(!parameters);
        HORef<SSite> result = cxd_SiteCreation::SiteWithParameters(*parameters, mGraphicsFolder);
        CF_FAIL_IF(!result);
        CF_FAIL_IF(!ConvertShapeEffects(*result, site));
        CF_FAIL_IF(!ConvertColorEffects(*result, site));
        CF_FAIL_IF(!SetSitePropertiesForLayer(*result, layer));
        // The site joins the panel only after the steps that can fail, so a failed import leaves
        // the list as it was. The group importer counts its members by the growth of this list and
        // depends on that.
        panel->GetSiteList().push_back(result);
        return result;
    });
}

void cxd_GraphicSiteImporter::SetKindParameters(cxd_SiteCreationParameters& parameters) const
{
    parameters.siteType = cxd_SiteCreationParameters::kGraphicSiteType;
}

// A background keeps the type of a plain graphic and differs by its status alone.
void cxd_GraphicBackgroundImporter::SetKindParameters(cxd_SiteCreationParameters& parameters) const
{
    parameters.siteType = cxd_SiteCreationParameters::kGraphicSiteType;
    parameters.internalStatus = kBackgroundStatus;
}

void cxd_GraphicBasicShapeImporter::SetKindParameters(cxd_SiteCreationParameters& parameters) const
{
    parameters.siteType = cxd_SiteCreationParameters::kBasicShapeSiteType;
    parameters.miscGraphicCategory = kBasicShapeCategory;
    parameters.internalStatus = kBasicShapeStatus;
}

// Category and status keep the values the parameters start with.
void cxd_GraphicFillImporter::SetKindParameters(cxd_SiteCreationParameters& parameters) const
{
    parameters.siteType = cxd_SiteCreationParameters::kFillSiteType;
}

void cxd_GraphicSymbolImporter::SetKindParameters(cxd_SiteCreationParameters& parameters) const
{
    parameters.siteType = cxd_SiteCreationParameters::kBasicShapeSiteType;
    parameters.miscGraphicCategory = kSymbolCategory;
    parameters.internalStatus = kSymbolStatus;
}
