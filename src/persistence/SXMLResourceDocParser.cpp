/*
 * Resolves one embedded-graphic URL: the identifier is taken out of the URL, and a graphic
 * document parser made for that call looks it up in the document. Both lookups report a failure
 * and return an empty result when the URL holds no identifier or the parser finds no data for it.
 */
#include "persistence/SXMLResourceDocParser.h"

#include <string>

#include "foundation/cf_Failure.h"
#include "foundation/cf_Url.h"
#include "persistence/SXMLGraphicDocParser.h"
#include "persistence/xml_Document.h"

SXMLResourceDocParser::SXMLResourceDocParser(const QUrl& document, const QUrl& graphic)
    : mDocumentURL(document), mGraphicURL(graphic)
{
}

// The index is held as a plain pointer and has to outlive the calls on this object, while the
// parsed document is shared and kept alive by it.
SXMLResourceDocParser::SXMLResourceDocParser(const QUrl& document, const QUrl& graphic,
                                             std::shared_ptr<xml_Document> parsed,
                                             const SXMLGraphicDocParser::EntryIndex* index)
    : mDocumentURL(document), mGraphicURL(graphic), mParsed(std::move(parsed)), mIndex(index)
{
}

SXMLResourceDocParser::~SXMLResourceDocParser() = default;

QString SXMLResourceDocParser::Identifier() const
{
    std::string identifier;
    if (!cf_Url::IsEmbeddedGraphic(identifier, mGraphicURL))
        return {};
    return QString::fromStdString(identifier);
}

QVariantMap SXMLResourceDocParser::GetEmbeddedData(SXMLGraphicDocParser::Extracted* extracted)
{
    return CF_GUARDED(QVariantMap(), [&] {
        const QString identifier = Identifier();
        CF_FAIL_IF(identifier.isEmpty());
        // After the two-argument constructor both mParsed and mIndex are null here.
        SXMLGraphicDocParser parser(mDocumentURL, mParsed, mIndex);
        QVariantMap data = parser.GetEmbeddedData(identifier, extracted);
        CF_FAIL_IF(data.isEmpty());
        return data;
    });
}

QByteArray SXMLResourceDocParser::GetBase64Data()
{
    return CF_GUARDED(QByteArray(), [&] {
        const QString identifier = Identifier();
        CF_FAIL_IF(identifier.isEmpty());
        SXMLGraphicDocParser parser(mDocumentURL, mParsed, mIndex);
        QByteArray text = parser.GetBase64Data(identifier);
        CF_FAIL_IF(text.isEmpty());
        return text;
    });
}
