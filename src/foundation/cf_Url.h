#pragma once

#include <string>

#include <QString>
#include <QUrl>

#include "foundation/cf_AutoRef.h"

// Embedded-graphic references ("<path>?ResID=<id>", a graphic stored inside a document) and the
// file-system forms of URLs. Byte strings are UTF-8.
class cf_Url
{
public:
    // The suffix the identifier readers look for, exactly and with case.
    static constexpr const char* kEmbeddedGraphicSuffix = "?ResID=";

    // True when the path holds the suffix; the text after its first occurrence goes to resourceId.
    // Otherwise false, resourceId untouched, nothing reported.
    static bool IsEmbeddedGraphicStr(std::string& resourceId, const std::string& path);
    static bool IsEmbeddedGraphic(std::string& resourceId, const QUrl& url);
    // The extension of the graphic's file name, the last path component before the suffix. True with
    // extension untouched when the name ends in "."; a name without a dot is reported and gives false.
    static bool GetEmbeddedGraphicExtStr(std::string& extension, const std::string& path);
    static bool GetEmbeddedGraphicExt(std::string& extension, const QUrl& url);
    // A file URL of the path cut at the first "?ResID" in any letter case; the URL itself without one.
    static cf_AutoRef<QUrl> URLWithEmbeddingQueryRemoved(const QUrl& url);

    // The URL's path; a URL without one is reported and gives a null string.
    static QString GetFileSystemRepresentationAsCFString(const QUrl& url);
    // The path's bytes for the file system; a URL without a path is reported and gives "".
    static std::string GetFileSystemRepresentation(const QUrl& url);
    // The URL's full text, scheme included; an empty URL is reported and gives "".
    static std::string GetStdString(const QUrl& url);
};
