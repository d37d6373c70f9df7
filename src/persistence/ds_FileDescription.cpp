/*
 * Describes a local file through a dictionary filled once by the factory and only read afterwards
 * by the getters. The type code is the pivot: the store type and type name are both looked up from
 * it, and it falls back on the file's extension when the attributes hold 0. Lookups go to the
 * installed document types and give 0 or a null string while none are installed. The model type
 * name is the exception, since it parses the file itself on each call.
 */
#include "persistence/ds_FileDescription.h"

#include <QDateTime>
#include <QFileInfo>

#include "foundation/cf_Failure.h"
#include "foundation/cf_FileManager.h"
#include "foundation/cf_UniformTypeId.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Key.h"

const QString kFileAttributesKey = QStringLiteral("fileAttirbutes");
const QString kFileUrlKey = QStringLiteral("fileUrl");
const QString kDocumentTypeName = QStringLiteral("documentTypeName");
const QString kDocumentModelCode = QStringLiteral("documentModeCode");
const QString kFileUTIKey = QStringLiteral("fileUTI");

const QString ds_FileDescription::kFileHFSTypeCodeKey = QStringLiteral("NSFileHFSTypeCode");
const QString ds_FileDescription::kFileHFSCreatorCodeKey = QStringLiteral("NSFileHFSCreatorCode");
const QString ds_FileDescription::kFileSizeKey = QStringLiteral("NSFileSize");
const QString ds_FileDescription::kFileModificationDateKey = QStringLiteral("NSFileModificationDate");

std::unique_ptr<ds_FileDescription> ds_FileDescription::FileDescription(const QUrl& url)
{
    return CF_GUARDED(std::unique_ptr<ds_FileDescription>(), [&] {
        CF_FAIL_IF(url.isEmpty() || !url.isLocalFile());
        // Links are resolved first, so the size, date, identifier and stored URL all belong to the
        // real file, and the extension used later is the real file's, not the link's.
        const QUrl resolved = cf_FileManager::Instance().ResolveSymlinksInFileURL(url);
        CF_FAIL_IF(resolved.isEmpty());
        // A missing file (or a link to one) has no description; the caller reports it.
        const QFileInfo info(resolved.toLocalFile());
        if (!info.exists())
            return std::unique_ptr<ds_FileDescription>();
        const QVariantMap attributes{
            {kFileHFSTypeCodeKey, 0u},
            {kFileHFSCreatorCodeKey, 0u},
            {kFileSizeKey, info.size()},
            {kFileModificationDateKey, info.lastModified().toUTC()},
        };
        QVariantMap dictionary{
            {kFileAttributesKey, attributes},
            {kFileUrlKey, resolved},
            {kDocumentTypeName, QStringLiteral("")},
            {kDocumentModelCode, 0u},
        };
        // The key is left out when no identifier is found; GetUTI turns its absence into a null
        // string.
        if (const cf_AutoRef<QString> uti = cf_UniformTypeId::GetFileUTI(resolved))
            dictionary.insert(kFileUTIKey, *uti);
        return std::make_unique<ds_FileDescription>(dictionary);
    });
}

ds_FileDescription::ds_FileDescription(const QVariantMap& dictionary) : mDictionary(dictionary) {}

QUrl ds_FileDescription::GetUrl() const
{
    return mDictionary.value(kFileUrlKey).toUrl();
}

QString ds_FileDescription::GetUTI() const
{
    const QVariant uti = mDictionary.value(kFileUTIKey);
    return uti.isValid() ? uti.toString() : QString();
}

quint32 ds_FileDescription::GetAttributeCode(const QString& key) const
{
    // A missing map or key falls through as an empty map and then 0, so an incomplete dictionary
    // reads like a file without codes.
    return mDictionary.value(kFileAttributesKey).toMap().value(key).toUInt();
}

quint32 ds_FileDescription::GetCreatorCode() const
{
    return GetAttributeCode(kFileHFSCreatorCodeKey);
}

quint32 ds_FileDescription::GetTypeCode() const
{
    if (const quint32 code = GetAttributeCode(kFileHFSTypeCodeKey))
        return code;
    // Only the part after the last dot counts: "card.tar.gz" gives "gz", and a name without a dot
    // gives an empty suffix and so the code 0.
    const QString extension = QFileInfo(GetUrl().toLocalFile()).suffix();
    const ds_DocumentTypes* types = ds_DocumentTypes::Installed();
    return types && !extension.isEmpty() ? types->GetFileTypeForExtension(extension) : 0;
}

QString ds_FileDescription::GetStoreType() const
{
    const ds_DocumentTypes* types = ds_DocumentTypes::Installed();
    // A type code of 0 is passed on too, so the installed types must be able to answer for an
    // unknown type.
    return types ? types->GetStoreTypeForFileType(GetTypeCode()) : QString();
}

QString ds_FileDescription::GetTypeName() const
{
    const ds_DocumentTypes* types = ds_DocumentTypes::Installed();
    return types ? types->GetDocumentTypeNameForFileType(GetTypeCode()) : QString();
}

QString ds_FileDescription::GetModelTypeName() const
{
    return CF_GUARDED(QString(), [&] {
        const QUrl url = GetUrl();
        CF_FAIL_IF(url.isEmpty());
        // The whole document is parsed just to reach one root attribute, so this costs far more
        // than the other getters.
        const std::unique_ptr<xml_Document> document = xml_DOMImpl::CreateXMLDocument(url);
        CF_FAIL_IF(!document);
        const xml_Node root = document->getDocumentElement();
        CF_FAIL_IF(root.isEmpty());
        const QVariant modelType = root.getAttributes().value(xml_Key::kXMLAttributeModelTypeKey);
        CF_FAIL_IF(!modelType.isValid());
        return modelType.toString();
    });
}
