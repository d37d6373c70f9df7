// Feeds arbitrary bytes to the native document reader of every project form.
#include <cstddef>
#include <cstdint>

#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto document =
        xml_DOMImpl::CreateXMLDocument(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!document)
        return 0;
    for (const char* type : {"MWSN", "MWGC", "MWPC", "MWPD", "MWLB", "MWCL"}) {
        const OSType code = OSType(uint8_t(type[0])) << 24 | OSType(uint8_t(type[1])) << 16 |
                            OSType(uint8_t(type[2])) << 8 | OSType(uint8_t(type[3]));
        if (auto model = dm_MWModelRegistry::TheRegistry().MakeModel(code, 2, QString()))
            model->Parse(document.get(), QStringLiteral("/fuzz.plwx"), 0);
    }
    return 0;
}
