#include "designer/tm_DocumentFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "persistence/corvane/cxd_XmlId.h"
#include "platform/TypeIdentifiers.h"

namespace tm_DocumentFiles {

namespace {

QString RootElementName(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.name().toString();
    return {};
}

} // namespace

Kind KindOfFile(const QString& path)
{
    namespace types = pf::TypeIdentifiers;
    const QString type = types::forFile(path);
    if (types::equal(type, types::kNativeDocument))
        return Kind::Native;
    if (types::equal(type, types::kSiblingDocument))
        return Kind::Sibling;
    if (types::equal(type, types::kXML) &&
        RootElementName(path) == QLatin1StringView(cxd_XmlId::kDocumentRootTag))
        return Kind::Sibling;
    return Kind::Other;
}

QString ParserDescription(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
    QXmlStreamReader reader(&file);
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        return QStringLiteral("The file %1 is not a document.").arg(path);
    return QStringLiteral("Line %1, column %2: %3")
        .arg(reader.lineNumber())
        .arg(reader.columnNumber())
        .arg(reader.errorString());
}

std::optional<QStringList> Collect(const QString& path, bool includeSibling)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    auto accepted = [includeSibling](const QString& file) {
        const Kind kind = KindOfFile(file);
        return kind == Kind::Native || (includeSibling && kind == Kind::Sibling);
    };
    QStringList files;
    if (!info.isDir()) {
        if (accepted(info.absoluteFilePath()))
            files.append(info.absoluteFilePath());
        return files;
    }
    QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (!it.fileInfo().isSymLink() && accepted(file))
            files.append(file);
    }
    files.sort();
    return files;
}

} // namespace tm_DocumentFiles
