// Feeds arbitrary bytes to the legacy readers: as a resource container (its resources, data blocks and
// tagged data), and the bytes or the container's first resource as the document of every project form.
// Whatever a reader accepts must save as well-formed XML.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/ds_BufferedFile.h"
#include "foundation/ds_InStream.h"
#include "model/SDapResourceModelData.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/legacy/SDapResParser.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"
#include "FuzzApplication.h"
#include "LeakSuppressions.h"

namespace {

QTemporaryDir* sFolder = nullptr;

void ReadAsEveryProject(const QByteArray& document)
{
    for (const char* type : {"MWSN", "MWGC", "MWPC", "MWPD", "MWLB", "MWCL", "MWNL"}) {
        const OSType code = OSType(uint8_t(type[0])) << 24 | OSType(uint8_t(type[1])) << 16 |
                            OSType(uint8_t(type[2])) << 8 | OSType(uint8_t(type[3]));
        auto model = dm_MWModelRegistry::TheRegistry().MakeModel(code, 2, QString());
        if (!model)
            continue;
        ds_InStream stream(document);
        model->Parse(stream, QStringLiteral("/fuzz.mwsn"), 0);
        const auto written =
            xml_DOMImpl::CreateXMLDocument(QString::fromLatin1(xml_Key::kDocumentRootTag),
                                           {{QStringLiteral("modelType"), QString::fromLatin1(type)}});
        written->getDocumentElement().appendChild(
            written->createElement(QString::fromLatin1(xml_Key::kResourceTag)));
        model->Format(written.get(), "fuzz", 0);
        if (!xml_DOMImpl::CreateXMLDocument(written->getDataRef()))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Body text lays out with fonts, which need the GUI application.
    startQuietGuiApplication(argc, argv);
    static QTemporaryDir folder;
    sFolder = &folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = sFolder->filePath(QStringLiteral("container.wsn"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    QByteArray document = bytes;
    try {
        ds_BufferedFile file(path, 4096);
        SDapResParser parser(file);
        SDapResParser::Records records;
        parser.Parse(records, true, true, nullptr);
        if (!records.empty())
            document = records.front()->GetDataBytes();
    } catch (...) {
        // Not a container: the bytes are tried as a document.
    }
    ReadAsEveryProject(document);
    return 0;
}
