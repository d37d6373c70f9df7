#include "persistence/SXMLGraphicDataFormatter.h"

#include <string>

#include <QDir>
#include <QFileInfo>

#include "foundation/cf_Base64Codec.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_UUID.h"
#include "foundation/cf_Url.h"
#include "model/SDapStruct.h"
#include "model/SSite.h"
#include "model/SSitePhotoFrame.h"
#include "persistence/SXMLGraphicDocParser.h"
#include "persistence/SXMLPathRewrites.h"
#include "persistence/XNumber.h"
#include "persistence/XStr.h"
#include "persistence/col_ResourceRegistry.h"
#include "persistence/ds_SiteGraphicSource.h"
#include "persistence/xml_Document.h"

namespace {

constexpr char kGraphicDataTag[] = "Data";
constexpr char kGraphicResIDTag[] = "ResID";
constexpr char kGraphicCategoryTag[] = "Category";
constexpr char kBase64DataTag[] = "DataBase64";
constexpr char kGraphicPathTag[] = "Path";

// A null result means the path is no embedded reference; callers test isNull() for that.
QString EmbeddedIdentifier(const QString& path)
{
    std::string identifier;
    return cf_Url::IsEmbeddedGraphicStr(identifier, path.toStdString()) ? QString::fromStdString(identifier)
                                                                        : QString();
}

QString Reference(const QString& base, const QString& identifier)
{
    // "cat.png" with identifier "A1" gives "cat.png?ResID=A1".
    return base + QLatin1StringView(cf_Url::kEmbeddedGraphicSuffix) + identifier;
}

// The base64 of a file whose content is a graphic; empty for anything else.
QByteArray Base64OfGraphicFile(const QString& path)
{
    // A relative path is refused because it would resolve against the working directory of the
    // process.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !col_ResourceRegistry::IsEmbeddableGraphic(path))
        return {};
    return col_ResourceRegistry::Base64OfFile(path);
}

} // namespace

SXMLGraphicDataFormatter::SXMLGraphicDataFormatter(xml_Document* document, SXMLPathRewrites& rewrites)
    : SXMLBaseFormatter(document), mRewrites(rewrites)
{
    // Without a document the node stays empty, and FormatGraphicData refuses to write until
    // SetCurrentNode supplies a parent.
    if (document)
        mCurrentNode = document->getDocumentElement();
}

SXMLGraphicDataFormatter::PathMap SXMLGraphicDataFormatter::Format(const HORef<SSite>& site,
                                                                   const PathMap& written)
{
    return CF_GUARDED(PathMap(), [&] {
        CF_FAIL_IF(!site);
        // A photo frame can carry two graphics, its own and the photo, so it takes the path that
        // handles both.
        if (dynamic_cast<SSitePhotoFrame*>(site.get()))
            return FormatPhotoFrameSite(site, written);
        return FormatGraphicSite(site, written);
    });
}

QString SXMLGraphicDataFormatter::IdentifierFor(const QString& path, const QString& carriedUUID,
                                                bool& embedded) const
{
    const QString reference = EmbeddedIdentifier(path);
    embedded = !reference.isNull();
    // An embedded path keeps its identifier even when that one is already written; the callers
    // check for this afterwards and skip the second entry.
    if (embedded)
        return reference;
    // A carried UUID names the entry unless it could not name a file or names one written already.
    if (col_ResourceRegistry::IsResourceIdentifier(carriedUUID) && !mWrittenIdentifiers.contains(carriedUUID))
        return carriedUUID;
    return *cf_UUID::CreateUUIDString();
}

SXMLGraphicDataFormatter::PathMap SXMLGraphicDataFormatter::FormatGraphicSite(const HORef<SSite>& site,
                                                                              const PathMap& written)
{
    return CF_GUARDED(PathMap(), [&] {
        CF_FAIL_IF(!site);
        GraphicStruct* record = site->GraphicRecord();
        CF_FAIL_IF(!record);
        const QString path = site->MiscGraphicFile();
        CF_FAIL_IF(path.isEmpty());
        if (written.contains(path))
            return PathMap();
        const bool user = record->userGraphicFlag != 0;
        if (user) {
            // The same file on another site of this save: one entry serves both.
            if (const QString reference = RewrittenFrom(path); !reference.isEmpty()) {
                // Remember has to come before the path changes, or the rewrites would record the
                // new reference as the state to go back to.
                mRewrites.Remember(site);
                CF_FAIL_IF(!site->SetMiscGraphicFile(reference));
                return PathMap();
            }
            CF_FAIL_IF(site->GetSiteUUID().isEmpty());
        }
        bool embedded = false;
        // The call also sets `embedded`, which decides the steps below. Clip art passes an empty
        // UUID, so it ends up with a newly created one.
        const QString identifier = IdentifierFor(path, user ? site->GetSiteUUID() : QString(), embedded);
        if (embedded && mWrittenIdentifiers.contains(identifier))
            return PathMap(); // its entry is in the document already
        const int category = SDapStruct::FindImageData(*site).category;
        // Fetched before the rewrite, while the site's URL still leads to the source file. A
        // failure here leaves the site untouched.
        const QByteArray base64 = GetBase64SiteGraphicData(*site, embedded);
        CF_FAIL_IF(base64.isEmpty());

        // A copy by value, since the rewrite below changes the record in place and a failed entry
        // has to put it back.
        const GraphicStruct before = *record;
        if (!embedded) {
            mRewrites.Remember(site);
            CF_FAIL_IF(!ChangePathWithUUID(*site, identifier));
        }
        // Read back from the site: the new reference after a rewrite, the unchanged path for a
        // graphic already embedded.
        const QString newPath = site->MiscGraphicFile();
        if (!FormatGraphicData(mCurrentNode, identifier, category, base64, newPath)) {
            *record = before; // no entry: the site keeps what it showed
            CF_FAIL();
        }
        // Registered only once the entry exists; otherwise a failed write would make later sites
        // skip an entry that is not in the document.
        mWrittenIdentifiers.insert(identifier);
        if (!embedded) {
            // Clip art is recorded here as well, though only user graphics and photos look sources
            // up. A photo of the same file later takes this reference instead of writing a second
            // entry.
            mRewrittenSources.insert(path, newPath);
            KeepSessionCopy(identifier, newPath, base64);
        }
        return PathMap{{newPath, identifier}};
    });
}

SXMLGraphicDataFormatter::PathMap SXMLGraphicDataFormatter::FormatPhotoFrameSite(const HORef<SSite>& site,
                                                                                 const PathMap& written)
{
    // The graphic and the photo are guarded separately: a failure in one still lets the other be
    // written, and the pairs of the graphic are returned even when the photo fails.
    PathMap pairs = FormatGraphicSite(site, written);
    CF_GUARDED_VOID([&] {
        auto* frame = dynamic_cast<SSitePhotoFrame*>(site.get());
        CF_FAIL_IF(!frame);
        const QString photoPath = frame->GetPhotoPath();
        if (photoPath.isEmpty())
            return;
        // Needed before IdentifierFor, because only a photo that is not yet embedded may take over
        // another site's reference or has to carry a UUID.
        bool embedded = !EmbeddedIdentifier(photoPath).isNull();
        if (!embedded) {
            if (const QString reference = RewrittenFrom(photoPath); !reference.isEmpty()) {
                mRewrites.Remember(site);
                frame->SetPhotoPath(reference);
                return;
            }
            CF_FAIL_IF(frame->GetPhotoUUID().isEmpty());
        }
        const QString identifier = IdentifierFor(photoPath, frame->GetPhotoUUID(), embedded);
        if (embedded && mWrittenIdentifiers.contains(identifier))
            return; // its entry is in the document already
        const int category = frame->PhotoImageDataOfPath(photoPath).category;
        const QByteArray base64 = GetBase64SitePhotoData(*frame, embedded);
        CF_FAIL_IF(base64.isEmpty());

        // The new path is built locally and the frame is changed only after the entry is written,
        // so a failed entry needs no restoring, unlike in FormatGraphicSite. "/pics/cat.jpg" with
        // identifier "A1" becomes "cat.jpg?ResID=A1".
        QString newPath = photoPath;
        if (!embedded) {
            const QString name = QFileInfo(photoPath).fileName();
            CF_FAIL_IF(name.isEmpty());
            newPath = Reference(name, identifier);
        }
        CF_FAIL_IF(!FormatGraphicData(mCurrentNode, identifier, category, base64, newPath));
        if (!embedded) {
            // Still ahead of SetPhotoPath, so the rewrites see the old photo path.
            mRewrites.Remember(site);
            frame->SetPhotoPath(newPath);
            mRewrittenSources.insert(photoPath, newPath);
            KeepSessionCopy(identifier, newPath, base64);
        }
        mWrittenIdentifiers.insert(identifier);
        pairs.insert(newPath, identifier);
    });
    return pairs;
}

void SXMLGraphicDataFormatter::KeepSessionCopy(const QString& identifier, const QString& reference,
                                               QByteArrayView base64)
{
    std::string extension;
    if (!cf_Url::GetEmbeddedGraphicExt(extension, QUrl::fromLocalFile(reference)))
        return;
    const QString copy =
        col_ResourceRegistry::TemporaryCopyPath(identifier, QString::fromStdString(extension));
    // A copy already in place under this identifier is kept and not rewritten. The result of
    // creating one is ignored below, so a failure there does not undo the entry.
    if (copy.isEmpty() || QFileInfo::exists(copy))
        return;
    (void)SXMLGraphicDocParser::CreateTempFile(copy, cf_Base64Codec::DecodeBytes(base64));
}

bool SXMLGraphicDataFormatter::FormatGraphicData(const xml_Node& parent, const QString& identifier,
                                                 int category, QByteArrayView base64,
                                                 const QString& path) const
{
    return CF_GUARDED(false, [&] {
        // All values are checked before the first node is added, so an absent one leaves no
        // partial entry under the parent.
        CF_FAIL_IF(identifier.isEmpty() || base64.isEmpty() || path.isEmpty() || parent.isEmpty());
        const xml_Node entry = AddNode(kGraphicDataTag, QString(), parent);
        CF_FAIL_IF(entry.isEmpty());
        CF_FAIL_IF(AddNode(kGraphicResIDTag, XStr(identifier).Get(), entry).isEmpty());
        CF_FAIL_IF(AddNode(kGraphicCategoryTag, XNumber(category).Get(), entry).isEmpty());
        // The base64 is handed over as bytes, without a detour through a QString, which matters
        // for large images.
        CF_FAIL_IF(AddNode(kBase64DataTag, base64, entry).isEmpty());
        CF_FAIL_IF(AddNode(kGraphicPathTag, XStr(path).Get(), entry).isEmpty());
        return true;
    });
}

bool SXMLGraphicDataFormatter::ChangePathWithUUID(SSite& site, const QString& identifier) const
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(identifier.isEmpty());
        const GraphicStruct* record = site.GraphicRecord();
        CF_FAIL_IF(!record);
        QString base;
        if (record->userGraphicFlag != 0) {
            // The file's name, which must keep its extension: the reader names the decoded file by it.
            base = QString::fromUtf8(record->GraphicName());
            // A name without a dot gives way to the file name on disk: "cat" stored for
            // "/pics/cat.png" becomes "cat.png".
            if (!base.contains(QLatin1Char('.')))
                base = QFileInfo(site.MiscGraphicPOSIXPath()).fileName();
            base = QFileInfo(base).fileName();
        } else {
            // Clip art keeps its whole path as the base, while a user graphic is cut down to its
            // file name.
            base = site.MiscGraphicPath();
            CF_FAIL_IF(base.isEmpty());
            const QString posix = site.MiscGraphicPOSIXPath();
            // Worked out before the site is changed, since it is derived from the path that the
            // last step replaces. An absolute path is taken as it is.
            const QString original = QDir::isAbsolutePath(posix)
                                         ? posix
                                         : ds_SiteGraphicSource::RelativePathWithPrefixForSite(site);
            CF_FAIL_IF(original.isEmpty());
            CF_FAIL_IF(!site.SetSiteUUID(identifier));
            CF_FAIL_IF(!site.SetMiscOriginalPath(original));
        }
        CF_FAIL_IF(base.isEmpty());
        // Comes last because the steps above read the old path from the site.
        CF_FAIL_IF(!site.SetMiscGraphicFile(Reference(base, identifier)));
        return true;
    });
}

QByteArray SXMLGraphicDataFormatter::GetBase64GraphicData(const QUrl& graphic, const QString& resourcePath)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(graphic.isEmpty());
        // Carried over from the document the project was read from, unchanged.
        if (!resourcePath.isEmpty()) {
            // The stored text is returned as it is, so an unchanged graphic is neither decoded nor
            // encoded again. An empty answer falls through to the files.
            QByteArray stored = col_ResourceRegistry::sharedResourceRegistry().base64ForUUID(
                graphic, QUrl::fromLocalFile(resourcePath));
            if (!stored.isEmpty())
                return stored;
        }
        std::string identifier;
        std::string extension;
        // The identifier becomes part of a file name in the temporary folder, so it has to pass
        // the identifier check before a path is built from it.
        if (cf_Url::IsEmbeddedGraphic(identifier, graphic) &&
            cf_Url::GetEmbeddedGraphicExt(extension, graphic) &&
            col_ResourceRegistry::IsResourceIdentifier(QString::fromStdString(identifier))) {
            const QByteArray copy = Base64OfGraphicFile(col_ResourceRegistry::TemporaryCopyPath(
                QString::fromStdString(identifier), QString::fromStdString(extension)));
            if (!copy.isEmpty())
                return copy;
        }
        // Last resort: the reference query is dropped, so "cat.png?ResID=A1" is looked up as
        // "cat.png". Base64OfGraphicFile then still demands an absolute path and graphic content.
        const cf_AutoRef<QUrl> file = cf_Url::URLWithEmbeddingQueryRemoved(graphic);
        CF_FAIL_IF(!file);
        const QByteArray text = Base64OfGraphicFile(file->toLocalFile());
        CF_FAIL_IF(text.isEmpty());
        return text;
    });
}

QByteArray SXMLGraphicDataFormatter::GetBase64SiteGraphicData(SSite& site, bool embedded)
{
    return CF_GUARDED(QByteArray(), [&] {
        const QUrl url = ds_SiteGraphicSource::URLForSite(site);
        CF_FAIL_IF(url.isEmpty());
        // The resource path is passed only for an embedded graphic; for others the empty string
        // skips the lookup in the stored document, and the text comes from a file.
        QByteArray text = GetBase64GraphicData(url, embedded ? site.GetResourcePath() : QString());
        CF_FAIL_IF(text.isEmpty());
        return text;
    });
}

QByteArray SXMLGraphicDataFormatter::GetBase64SitePhotoData(SSitePhotoFrame& site, bool embedded)
{
    return CF_GUARDED(QByteArray(), [&] {
        // Uses the photo's own URL, since URLForSite serves the graphic of the same frame.
        const QUrl url = site.GetPhotoURL();
        CF_FAIL_IF(url.isEmpty());
        QByteArray text = GetBase64GraphicData(url, embedded ? site.GetResourcePath() : QString());
        CF_FAIL_IF(text.isEmpty());
        return text;
    });
}
