/*
 * Splits embedded-graphic references into graphic path and identifier, and gives URLs as paths or
 * text. The QUrl forms first reduce the URL to a decoded path, then hand its bytes to the string
 * forms, so the parsing rules live in one place.
 */
#include "foundation/cf_Url.h"

#include <QFile>

#include "foundation/cf_Failure.h"

namespace {

constexpr QLatin1StringView kEmbeddingQuery("?ResID");

// The URL's path as the file system sees it: decoded, with "?ResID=" kept inside the path.
QString posixPath(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.path(QUrl::FullyDecoded);
}

std::string pathBytes(const QUrl& url)
{
    return QFile::encodeName(posixPath(url)).toStdString();
}

} // namespace

bool cf_Url::IsEmbeddedGraphicStr(std::string& resourceId, const std::string& path)
{
    const std::string_view suffix(kEmbeddedGraphicSuffix);
    const std::size_t at = path.find(suffix);
    if (at == std::string::npos)
        return false;
    // "/a/b.pdf?ResID=12" gives "12"; a path ending in the suffix gives an empty identifier and
    // still true.
    resourceId = path.substr(at + suffix.size());
    return true;
}

bool cf_Url::IsEmbeddedGraphic(std::string& resourceId, const QUrl& url)
{
    return IsEmbeddedGraphicStr(resourceId, pathBytes(url));
}

bool cf_Url::GetEmbeddedGraphicExtStr(std::string& extension, const std::string& path)
{
    return CF_GUARDED(false, [&] {
        // Without the suffix find gives npos and substr keeps the whole path, so plain paths work
        // too.
        const std::string graphicPath = path.substr(0, path.find(kEmbeddedGraphicSuffix));
        const std::size_t slash = graphicPath.rfind('/');
        const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
        const std::size_t dot = graphicPath.rfind('.');
        // A dot before the name belongs to a folder: in "/a.b/file" the dot is at 2 and the name
        // starts at 5.
        CF_FAIL_IF(dot == std::string::npos || dot < nameStart);
        if (dot + 1 < graphicPath.size())
            extension = graphicPath.substr(dot + 1);
        return true;
    });
}

bool cf_Url::GetEmbeddedGraphicExt(std::string& extension, const QUrl& url)
{
    return GetEmbeddedGraphicExtStr(extension, pathBytes(url));
}

cf_AutoRef<QUrl> cf_Url::URLWithEmbeddingQueryRemoved(const QUrl& url)
{
    return CF_GUARDED(cf_AutoRef<QUrl>(), [&] {
        CF_FAIL_IF(url.isEmpty());
        const QString path = posixPath(url);
        // This match is looser than IsEmbeddedGraphicStr: "/a/b.pdf?resid" is cut here but not
        // recognised there.
        const qsizetype at = path.indexOf(kEmbeddingQuery, 0, Qt::CaseInsensitive);
        if (at < 0)
            return cf_AutoRef<QUrl>(url);
        return cf_AutoRef<QUrl>(QUrl::fromLocalFile(path.left(at)));
    });
}

QString cf_Url::GetFileSystemRepresentationAsCFString(const QUrl& url)
{
    return CF_GUARDED(QString(), [&] {
        const QString path = posixPath(url);
        CF_FAIL_IF(path.isEmpty());
        return path;
    });
}

std::string cf_Url::GetFileSystemRepresentation(const QUrl& url)
{
    return CF_GUARDED(std::string(), [&] {
        const std::string path = pathBytes(url);
        CF_FAIL_IF(path.empty());
        return path;
    });
}

std::string cf_Url::GetStdString(const QUrl& url)
{
    return CF_GUARDED(std::string(), [&] {
        CF_FAIL_IF(url.isEmpty());
        // Percent-encoding stays in, so a space reads "%20", unlike in the path forms.
        return url.toEncoded().toStdString();
    });
}
