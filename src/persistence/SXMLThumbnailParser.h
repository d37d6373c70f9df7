#pragma once

#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include "persistence/xml_Node.h"

class xml_Document;

// Answers thumbnail queries on a native document: the image of one size of one panel's thumbnail,
// in the form the program writes ("thumbnail" elements with "image" children) or, as a fallback, in
// the older form ("LayoutThumbnail" entries by "size"). Opened from a file it reads only the part
// before the embedded graphics, so the project and its graphics are never parsed. Each instance is
// used by one thread.
class SXMLThumbnailParser
{
public:
    static constexpr char kXPathQueryFormatSpec11[] = "/MWDocument/Resource/thumbnail[@id=%1]/image[@id=%2]";
    static constexpr char kXPathQueryFormatSpec10[] =
        "/MWDocument/Resource/LayoutThumbnail/Data/DataBase64[preceding-sibling::size[text() = %1]]";

    // A parser that could not open its document holds none (reported) and answers nothing.
    explicit SXMLThumbnailParser(const QUrl& file);
    explicit SXMLThumbnailParser(const QByteArray& data);
    explicit SXMLThumbnailParser(std::shared_ptr<xml_Document> document);
    SXMLThumbnailParser(const SXMLThumbnailParser&) = delete;
    SXMLThumbnailParser& operator=(const SXMLThumbnailParser&) = delete;
    virtual ~SXMLThumbnailParser();

    [[nodiscard]] bool HasDocument() const { return mDocument != nullptr; }

    // The image whose "id" is imageId in the thumbnail whose "id" is thumbnailId (both decimal
    // numbers, compared as numbers); with the fallback, else the older form's image of that size.
    // Null when there is neither; the last of several matches counts.
    [[nodiscard]] QImage GetThumbnailImage(const QString& thumbnailId, const QString& imageId,
                                           bool allowFallback) const;
    // GetThumbnailImage("0", pixels, true).
    [[nodiscard]] QImage GetThumbnailWithDimensions(uint32_t pixels) const;
    // The last "thumbnail" element whose "id" is thumbnailId; empty when there is none.
    [[nodiscard]] xml_Node GetThumbnailElement(const QString& thumbnailId) const;

private:
    // The string value of the last node the query selects; null when it selects none.
    QString QueryImageText(const QString& query) const;
    static QImage CreateImageFromBase64Encoding(const QString& text);

    std::shared_ptr<xml_Document> mDocument;
};
