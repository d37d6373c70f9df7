#include "platform/DocumentTypes.h"

#include <QFileInfo>

#include "platform/Bundle.h"

namespace pf {

namespace {

QStringList strings(const QVariant& value)
{
    QStringList result;
    for (const QVariant& item : value.toList())
        if (const QString text = item.toString(); !text.isEmpty())
            result.append(text);
    return result;
}

} // namespace

DocumentTypes DocumentTypes::fromInfoDictionary(const QVariantMap& info)
{
    QList<DocumentType> types;
    for (const QVariant& entry : info.value(QLatin1String(kDocumentTypesKey)).toList()) {
        const QVariantMap map = entry.toMap();
        DocumentType type;
        type.name = map.value(QStringLiteral("CFBundleTypeName")).toString();
        if (type.name.isEmpty())
            continue;
        type.role = map.value(QStringLiteral("CFBundleTypeRole")).toString();
        for (const QString& extension : strings(map.value(QStringLiteral("CFBundleTypeExtensions"))))
            type.extensions.append(extension.toLower());
        type.contentTypes = strings(map.value(QStringLiteral("LSItemContentTypes")));
        types.append(type);
    }
    return DocumentTypes(std::move(types));
}

const DocumentTypes& DocumentTypes::main()
{
    static const DocumentTypes table = fromInfoDictionary(Bundle::main().infoDictionary());
    return table;
}

const DocumentType* DocumentTypes::type(const QString& name) const
{
    for (const DocumentType& type : mTypes)
        if (type.name == name)
            return &type;
    return nullptr;
}

QString DocumentTypes::defaultType() const
{
    for (const DocumentType& type : mTypes)
        if (type.isEditor())
            return type.name;
    return {};
}

QString DocumentTypes::typeForUrl(const QUrl& url) const
{
    const QString extension = QFileInfo(url.path()).suffix().toLower();
    if (extension.isEmpty())
        return {};
    for (const DocumentType& type : mTypes)
        if (type.extensions.contains(extension))
            return type.name;
    return {};
}

QString DocumentTypes::preferredExtension(const QString& typeName) const
{
    const DocumentType* found = type(typeName);
    return found && !found->extensions.isEmpty() ? found->extensions.front() : QString();
}

QStringList DocumentTypes::readableTypes() const
{
    QStringList names;
    for (const DocumentType& type : mTypes)
        names.append(type.name);
    return names;
}

QStringList DocumentTypes::writableTypes() const
{
    QStringList names;
    for (const DocumentType& type : mTypes)
        if (type.isEditor())
            names.append(type.name);
    return names;
}

} // namespace pf
