/*
 * Opens a sibling document's XML and gives access to its parts. Create reads the file, checks the
 * root element's name and passes the tree to the node the class is built on; the getters then
 * query that tree on each call and cache nothing. Document and content headers are reached in two
 * steps, through file header 0 and then its aggregations. A part that is absent gives an empty
 * node or object or a null image, so callers test the result before using it.
 */
#include "persistence/corvane/cxd_Document.h"

#include "engine/graphics/cf_Image.h"
#include "foundation/cf_Base64Codec.h"
#include "foundation/cf_Failure.h"
#include "persistence/corvane/cxd_XmlId.h"

namespace {

constexpr int kSmallSide = 128;
constexpr int kMediumSide = 256;
constexpr int kLargeSide = 512;

// The stored preview for a requested side.
int StoredSide(int side)
{
    // The limits are the midpoints between stored sides, (128 + 256) / 2 = 192 and (256 + 512) / 2
    // = 384, and a midpoint goes to the larger side: 191 gives 128, 192 gives 256, 384 gives 512.
    if (side < 192)
        return kSmallSide;
    if (side < 384)
        return kMediumSide;
    return kLargeSide;
}

// Base64 text as other writers wrap it: white space between the characters is skipped.
QByteArray DecodeBase64(const QString& text)
{
    QByteArray compact = text.toLatin1();
    compact.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; });
    return cf_Base64Codec::DecodeBytes(compact);
}

} // namespace

std::unique_ptr<cxd_Document> cxd_Document::Create(const QUrl& url)
{
    return CF_GUARDED(std::unique_ptr<cxd_Document>(), [&] {
        CF_FAIL_IF(url.isEmpty());
        bool damaged = false;
        std::shared_ptr<pugi::xml_document> document = ReadDocument(url, &damaged);
        CF_FAIL_IF(!document);
        // Taken before the shared pointer is moved away below. The handle stays good because the
        // move changes the owner, not the tree.
        const pugi::xml_node root = document->document_element();
        // A document without a root element gives a null node, whose name is "", so it is turned
        // away here as well.
        CF_FAIL_IF(qstrcmp(root.name(), cxd_XmlId::kDocumentRootTag) != 0);
        const cxd_Node node = FromDocument(std::move(document));
        // The constructor is private, so std::make_unique could not reach it.
        return std::unique_ptr<cxd_Document>(new cxd_Document(node, node.Wrap(root), url, damaged));
    });
}

std::unique_ptr<cxd_Document> cxd_Document::Create(const QString& path)
{
    return CF_GUARDED(std::unique_ptr<cxd_Document>(), [&] {
        CF_FAIL_IF(path.isEmpty());
        const QUrl url = QUrl::fromLocalFile(path);
        CF_FAIL_IF(url.isEmpty());
        return Create(url);
    });
}

cf_AutoRef<QString> cxd_Document::GetURI() const
{
    return CF_GUARDED(cf_AutoRef<QString>(), [&] {
        CF_FAIL_IF(IsEmpty());
        return cf_AutoRef<QString>(mUrl.toString());
    });
}

cxd_Node cxd_Document::GetSummaryInfo() const
{
    return CF_GUARDED(cxd_Node(), [&] {
        const cxd_Node summary = mRoot.GetNamedChildNode(QString::fromLatin1(cxd_XmlId::kSummaryInfoTag), 0);
        CF_FAIL_IF(summary.IsEmpty());
        return summary;
    });
}

cxd_Node cxd_Document::GetSearchText() const
{
    return CF_GUARDED(cxd_Node(), [&] {
        const cxd_Node text = mRoot.GetNamedChildNode(QString::fromLatin1(cxd_XmlId::kSearchTextTag), 0);
        CF_FAIL_IF(text.IsEmpty());
        return text;
    });
}

cf_AutoRef<QImage> cxd_Document::GetThumbnail(int side) const
{
    return CF_GUARDED(cf_AutoRef<QImage>(), [&] {
        const cxd_Node summary = GetSummaryInfo();
        CF_FAIL_IF(summary.IsEmpty());
        bool failed = false;
        // The markers are filled in turn, the two names first and then the side, so a request for
        // 200 looks for the stream whose index is 256.
        const QList<cxd_Node> streams =
            summary.NodesForXPath(QStringLiteral("child::%1[@%2='%3']")
                                      .arg(QLatin1StringView(cxd_XmlId::kSummaryStreamTag),
                                           QLatin1StringView(cxd_XmlId::kIndexAttrTag))
                                      .arg(StoredSide(side)),
                                  &failed);
        CF_FAIL_IF(failed);
        CF_FAIL_IF(streams.isEmpty());
        // When several streams carry the same index the last one counts, whereas GetFileHeader
        // takes the first match.
        const cf_AutoRef<QString> text = streams.last().GetStringValue();
        CF_FAIL_IF(!text);
        const QByteArray bytes = DecodeBase64(*text);
        CF_FAIL_IF(bytes.isEmpty());
        const QImage image = cf_Image::CreateImage(bytes, QStringLiteral("public.jpeg"));
        CF_FAIL_IF(image.isNull());
        return cf_AutoRef<QImage>(image);
    });
}

cxd_PersistentObject cxd_Document::GetFileHeader(int index) const
{
    return CF_GUARDED(cxd_PersistentObject(), [&] {
        bool failed = false;
        // The type attribute is matched, not the element's name, so a header is found under
        // whatever tag it was written.
        const QList<cxd_Node> headers =
            mRoot.NodesForXPath(QStringLiteral("child::*[@%1='%2' and @%3='%4']")
                                    .arg(QLatin1StringView(cxd_XmlId::kIndexAttrTag))
                                    .arg(index)
                                    .arg(QLatin1StringView(cxd_XmlId::kTypeAttrTag),
                                         QLatin1StringView(cxd_XmlId::kFileHeaderTag)),
                                &failed);
        CF_FAIL_IF(failed);
        CF_FAIL_IF(headers.isEmpty());
        return cxd_PersistentObject(headers.first());
    });
}

// Looks only inside file header 0; the index picks among its aggregated objects, not among file
// headers.
cxd_PersistentObject cxd_Document::GetHeaderObject(const char* tag, int index) const
{
    return CF_GUARDED(cxd_PersistentObject(), [&] {
        const cxd_PersistentObject header = GetFileHeader(0);
        CF_FAIL_IF(header.IsEmpty());
        const cxd_PersistentObjectList aggregations = header.GetAggregations();
        CF_FAIL_IF(aggregations.IsEmpty());
        return aggregations.GetObjectWithTagAtIndex(tag, index);
    });
}

cxd_PersistentObject cxd_Document::GetDocHeader(int index) const
{
    return GetHeaderObject(cxd_XmlId::kDocumentTag, index);
}

cxd_PersistentObject cxd_Document::GetContentHeader(int index) const
{
    return GetHeaderObject(cxd_XmlId::kContentTag, index);
}
