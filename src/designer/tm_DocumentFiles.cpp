#include "designer/tm_DocumentFiles.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "persistence/corvane/cxd_XmlId.h"
#include "platform/RegularFile.h"
#include "platform/TypeIdentifiers.h"

namespace tm_DocumentFiles {

namespace {

QString RootElementName(const QString& path)
{
    QFile file(path);
    if (!pf::RegularFile::open(file))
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
    // A file named as a document is one, whatever it holds: an empty or damaged one is an error to
    // report, never a file passed over.
    const QString suffix = QFileInfo(path).suffix();
    const auto named = [&](const char* type) {
        return suffix.compare(types::preferredExtension(QLatin1StringView(type)), Qt::CaseInsensitive) == 0;
    };
    if (named(types::kNativeDocument))
        return Kind::Native;
    if (named(types::kSiblingDocument))
        return Kind::Sibling;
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
    if (QString reason; !pf::RegularFile::open(file, &reason))
        return QStringLiteral("The file %1 cannot be read: %2").arg(path, reason);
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

std::optional<QStringList> Collect(const QString& path, bool includeSibling, QList<Unreadable>* unreadable)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    QList<Unreadable> skipped;
    const auto wanted = [&](Kind kind) {
        return kind == Kind::Native || (includeSibling && kind == Kind::Sibling);
    };
    // A file that cannot be read is never silently passed over: its kind cannot be told.
    auto accepted = [&](const QString& file) {
        if (QString reason = pf::RegularFile::problem(file); !reason.isEmpty()) {
            skipped.append({file, std::move(reason)});
            return false;
        }
        return wanted(KindOfFile(file));
    };
    // A folder whose entries cannot be listed would look empty.
    auto listable = [&](const QFileInfo& folder) {
        if (folder.isReadable() && folder.isExecutable())
            return true;
        skipped.append({folder.absoluteFilePath(),
                        QCoreApplication::translate("tm_DocumentFiles", "The folder cannot be read.")});
        return false;
    };
    QStringList files;
    if (!info.isDir()) {
        if (accepted(info.absoluteFilePath()))
            files.append(info.absoluteFilePath());
    } else if (listable(info)) {
        QDirIterator it(info.absoluteFilePath(),
                        QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QFileInfo entry = it.fileInfo();
            if (entry.isSymLink()) {
                // Links are not followed; one that stands for a document or a folder is said so.
                if (entry.isDir() || wanted(KindOfFile(file)))
                    skipped.append(
                        {file, QCoreApplication::translate("tm_DocumentFiles",
                                                           "It is a link, and links are not followed.")});
                continue;
            }
            if (entry.isDir())
                listable(entry);
            else if (accepted(file))
                files.append(file);
        }
    }
    files.sort();
    std::sort(skipped.begin(), skipped.end(),
              [](const Unreadable& a, const Unreadable& b) { return a.path < b.path; });
    if (unreadable)
        *unreadable = std::move(skipped);
    return files;
}

} // namespace tm_DocumentFiles
