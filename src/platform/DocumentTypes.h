#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace pf {

// One document type the application declares: its name (the type's identity in the document layer),
// role ("Editor" types are written, "Viewer" types only read), file extensions (without dots,
// lower case) and content type identifiers.
struct DocumentType
{
    QString name;
    QString role;
    QStringList extensions;
    QStringList contentTypes;

    [[nodiscard]] bool isEditor() const { return role == QLatin1String("Editor"); }
};

// The application's table of document types, from the "CFBundleDocumentTypes" list of the bundle's
// information dictionary. A value type, read-only once built.
class DocumentTypes
{
public:
    static constexpr char kDocumentTypesKey[] = "CFBundleDocumentTypes";

    DocumentTypes() = default;
    explicit DocumentTypes(QList<DocumentType> types) : mTypes(std::move(types)) {}
    // Entries without a name are left out.
    [[nodiscard]] static DocumentTypes fromInfoDictionary(const QVariantMap& info);
    // The main bundle's table, read on first use.
    [[nodiscard]] static const DocumentTypes& main();

    [[nodiscard]] const QList<DocumentType>& types() const { return mTypes; }
    // Null when no type has the name.
    [[nodiscard]] const DocumentType* type(const QString& name) const;
    // The first editor type: what new documents are and what foreign files become when saved.
    [[nodiscard]] QString defaultType() const;
    // The type whose extensions hold the file's extension (any letter case); empty when none.
    [[nodiscard]] QString typeForUrl(const QUrl& url) const;
    // The type's first extension; empty for an unknown type.
    [[nodiscard]] QString preferredExtension(const QString& typeName) const;
    [[nodiscard]] QStringList readableTypes() const;
    [[nodiscard]] QStringList writableTypes() const;

private:
    QList<DocumentType> mTypes;
};

} // namespace pf
