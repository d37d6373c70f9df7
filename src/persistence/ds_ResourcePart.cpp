#include "persistence/ds_ResourcePart.h"

#include <QByteArray>
#include <QFile>

#include "foundation/cf_Failure.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "platform/RegularFile.h"

namespace {

constexpr qint64 kChunkSize = 1 << 20;
constexpr char kClosingTags[] = "</Resource></MWDocument>";

// Where the part ends: the tag that follows it in a document the program wrote.
QByteArrayView EndMarker(ds_ResourcePart::Extent extent)
{
    return extent == ds_ResourcePart::Extent::kThumbnails ? QByteArrayView("<GraphicData")
                                                          : QByteArrayView("</Resource>");
}

} // namespace

std::unique_ptr<xml_Document> ds_ResourcePart::Read(const QString& path, Extent extent)
{
    return CF_GUARDED(std::unique_ptr<xml_Document>(), [&] {
        QFile file(path);
        CF_FAIL_IF(!pf::RegularFile::open(file));
        const QByteArrayView marker = EndMarker(extent);
        QByteArray head;
        qsizetype end = -1;
        while (end < 0 && !file.atEnd()) {
            const qsizetype searchFrom = std::max<qsizetype>(0, head.size() - marker.size());
            const QByteArray chunk = file.read(kChunkSize);
            CF_FAIL_IF(chunk.isEmpty() && !file.atEnd());
            head.append(chunk);
            end = head.indexOf(marker, searchFrom);
        }
        CF_FAIL_IF(!head.startsWith("<?xml"));
        if (end < 0) {
            std::unique_ptr<xml_Document> whole =
                xml_DOMImpl::CreateXMLDocument(head, xml_DOMImpl::ParseMode::kUpToDamage);
            CF_FAIL_IF(!whole);
            return whole;
        }
        // Cut before the marker, a document the program wrote lacks only the ends of its root and
        // resource elements; any other is read up to where it stops making sense.
        head.truncate(end);
        head.append(kClosingTags);
        if (std::unique_ptr<xml_Document> closed = xml_DOMImpl::CreateXMLDocument(head))
            return closed;
        head.truncate(end);
        std::unique_ptr<xml_Document> partial =
            xml_DOMImpl::CreateXMLDocument(head, xml_DOMImpl::ParseMode::kUpToDamage);
        CF_FAIL_IF(!partial);
        return partial;
    });
}
