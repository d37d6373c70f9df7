#pragma once

#include <memory>

#include <QByteArray>
#include <QUrl>
#include <QVariantMap>

#include "persistence/SXMLGraphicDocParser.h"

class xml_Document;

// One embedded-graphic reference ("<path>?ResID=<identifier>") read from the document that holds it.
class SXMLResourceDocParser
{
public:
    SXMLResourceDocParser(const QUrl& document, const QUrl& graphic);
    // Over the document's resource part read already, and the index of its entries when there is one.
    SXMLResourceDocParser(const QUrl& document, const QUrl& graphic, std::shared_ptr<xml_Document> parsed,
                          const SXMLGraphicDocParser::EntryIndex* index = nullptr);
    SXMLResourceDocParser(const SXMLResourceDocParser&) = delete;
    SXMLResourceDocParser& operator=(const SXMLResourceDocParser&) = delete;
    virtual ~SXMLResourceDocParser();

    // See SXMLGraphicDocParser; empty (reported) when the URL is no embedded-graphic reference.
    [[nodiscard]] QVariantMap GetEmbeddedData(SXMLGraphicDocParser::Extracted* extracted = nullptr);
    [[nodiscard]] QByteArray GetBase64Data();

private:
    // The identifier after "?ResID=", or a null string.
    QString Identifier() const;

    QUrl mDocumentURL;
    QUrl mGraphicURL;
    std::shared_ptr<xml_Document> mParsed;
    const SXMLGraphicDocParser::EntryIndex* mIndex = nullptr;
};
