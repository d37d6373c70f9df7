/*
 * Answers thumbnail lookups with XPath queries on a document that is set once, at construction.
 * The image methods check the identifiers, build a query, take the text of the last match and
 * decode it from base64 into an image. Failures along that path end in a null image or an empty
 * node, so callers test the result.
 */
#include "persistence/SXMLThumbnailParser.h"

#include <vector>

#include <QRegularExpression>

#include "engine/graphics/cf_Image.h"
#include "foundation/cf_Base64Codec.h"
#include "foundation/cf_Failure.h"
#include "persistence/ds_ResourcePart.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"

namespace {

// The identifiers go into the query as they are, to compare as numbers: nothing else may pass.
bool IsDecimal(const QString& text)
{
    // Ten digits are enough for the largest uint32_t, 4294967295, so GetThumbnailWithDimensions
    // can pass its whole range. The \z anchor also refuses a trailing newline, which $ would let
    // through.
    static const QRegularExpression decimal(QStringLiteral("\\A[0-9]{1,10}\\z"));
    return decimal.match(text).hasMatch();
}

} // namespace

SXMLThumbnailParser::SXMLThumbnailParser(const QUrl& file)
{
    // A failure leaves mDocument null while the object is still constructed; the query methods
    // test for that.
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!file.isLocalFile());
        mDocument = ds_ResourcePart::Read(file.toLocalFile(), ds_ResourcePart::Extent::kThumbnails);
        CF_FAIL_IF(!mDocument);
    });
}

SXMLThumbnailParser::SXMLThumbnailParser(const QByteArray& data)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(data.isEmpty());
        mDocument = xml_DOMImpl::CreateXMLDocument(data);
        CF_FAIL_IF(!mDocument);
    });
}

SXMLThumbnailParser::SXMLThumbnailParser(std::shared_ptr<xml_Document> document) : mDocument(std::move(document))
{
}

SXMLThumbnailParser::~SXMLThumbnailParser() = default;

QImage SXMLThumbnailParser::GetThumbnailImage(const QString& thumbnailId, const QString& imageId,
                                              bool allowFallback) const
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(!IsDecimal(thumbnailId) || !IsDecimal(imageId));
        // Identifiers "0" and "256" give /MWDocument/Resource/thumbnail[@id=0]/image[@id=256].
        QString text = QueryImageText(QString::fromLatin1(kXPathQueryFormatSpec11).arg(thumbnailId, imageId));
        // Null means that no node matched. Text that is empty but not null counts as a match, so
        // it does not start the fallback and fails later in decoding.
        if (text.isNull() && allowFallback)
            text = QueryImageText(QString::fromLatin1(kXPathQueryFormatSpec10).arg(imageId));
        if (text.isNull())
            return QImage();
        return CreateImageFromBase64Encoding(text);
    });
}

QImage SXMLThumbnailParser::GetThumbnailWithDimensions(uint32_t pixels) const
{
    return GetThumbnailImage(QStringLiteral("0"), QString::number(pixels), true);
}

xml_Node SXMLThumbnailParser::GetThumbnailElement(const QString& thumbnailId) const
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(!mDocument || !IsDecimal(thumbnailId));
        const std::vector<xml_Node> found =
            mDocument->selectNodes(QStringLiteral("/MWDocument/Resource/thumbnail[@id=%1]").arg(thumbnailId));
        return found.empty() ? xml_Node() : found.back();
    });
}

QString SXMLThumbnailParser::QueryImageText(const QString& query) const
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!mDocument || query.isEmpty());
        const std::vector<xml_Node> found = mDocument->selectNodes(query);
        return found.empty() ? QString() : found.back().getText();
    });
}

QImage SXMLThumbnailParser::CreateImageFromBase64Encoding(const QString& text)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(text.isEmpty());
        const QByteArray bytes = cf_Base64Codec::DecodeBytes(text.toLatin1());
        CF_FAIL_IF(bytes.isEmpty());
        return cf_Image::CreateImage(bytes, QString());
    });
}
