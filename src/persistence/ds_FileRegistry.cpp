#include "persistence/ds_FileRegistry.h"

#include <QByteArray>

#include "foundation/cf_Failure.h"
#include "persistence/ds_BufferedFile.h"
#include "persistence/xml_Key.h"

ds_FileRegistry& ds_FileRegistry::Instance()
{
    static ds_FileRegistry registry;
    return registry;
}

ds_FileRegistry::~ds_FileRegistry() = default;

bool ds_FileRegistry::IsDocPureXML(const QUrl& url) const
{
    return CF_GUARDED(false, [&] {
        ds_BufferedFile file(url, kSniffLength);
        QByteArray head(kSniffLength, '\0');
        quint64 countRead = 0;
        CF_FAIL_IF(!file.ReadBytes(head.data(), kSniffLength, countRead));
        const QByteArray rootTag = QByteArray("<").append(xml_Key::kDocumentRootTag);
        return head.startsWith("<?xml") && head.contains(rootTag);
    });
}
