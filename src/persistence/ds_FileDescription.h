#pragma once

#include <memory>

#include <QString>
#include <QUrl>
#include <QVariantMap>

// Keys of a file description's dictionary.
extern const QString kFileAttributesKey;
extern const QString kFileUrlKey;
extern const QString kDocumentTypeName;
extern const QString kDocumentModelCode;
extern const QString kFileUTIKey;

// One project file before it is opened: its resolved URL, its file-system attributes, its type
// identifier, and the type code from which the file routing decides how to read it.
class ds_FileDescription
{
public:
    // Keys of the attribute dictionary. This system keeps no type or creator codes on files, so both
    // are 0 and the type code comes from the extension.
    static const QString kFileHFSTypeCodeKey;
    static const QString kFileHFSCreatorCodeKey;
    static const QString kFileSizeKey;
    static const QString kFileModificationDateKey;

    // A description of the file, symbolic links resolved; null when there is no such file.
    static std::unique_ptr<ds_FileDescription> FileDescription(const QUrl& url);
    explicit ds_FileDescription(const QVariantMap& dictionary);

    QUrl GetUrl() const;
    // The type identifier, or a null string.
    QString GetUTI() const;
    quint32 GetCreatorCode() const;
    // The file-system type code when it is not 0, else the file type registered for the extension.
    quint32 GetTypeCode() const;
    QString GetStoreType() const;
    QString GetTypeName() const;
    // The "modelType" attribute of the file's root element; null when the file is no XML document.
    QString GetModelTypeName() const;

private:
    quint32 GetAttributeCode(const QString& key) const;

    QVariantMap mDictionary;
};
