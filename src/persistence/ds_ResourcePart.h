#pragma once

#include <memory>

#include <QString>

class xml_Document;

// Reads the beginning of a native document without its project: the root and the "Resource"
// element, or only the thumbnails that open it. A browser or the embedded-graphic cache never parses
// a large project for them. The document read is partial (see xml_Document::isPartial).
class ds_ResourcePart
{
public:
    enum class Extent
    {
        kThumbnails, // up to the embedded graphics
        kResource,   // the whole resource part
    };

    // Null (reported) when the file cannot be read or does not begin as XML; a file without the
    // expected shape is parsed whole.
    static std::unique_ptr<xml_Document> Read(const QString& path, Extent extent);
};
