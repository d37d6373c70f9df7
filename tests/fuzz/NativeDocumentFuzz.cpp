// Feeds arbitrary bytes to the native document reader of every project form, damaged texts included,
// and writes back what was read: whatever a reader accepts must save as well-formed XML.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>
#include <QtGlobal>

#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The readers warn about every damage; the fuzzer needs no console.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Body text lays out with fonts, which need the GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto document =
        xml_DOMImpl::CreateXMLDocument(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                       xml_DOMImpl::ParseMode::kUpToDamage);
    if (!document)
        return 0;
    for (const char* type : {"MWSN", "MWGC", "MWPC", "MWPD", "MWLB", "MWCL"}) {
        const OSType code = OSType(uint8_t(type[0])) << 24 | OSType(uint8_t(type[1])) << 16 |
                            OSType(uint8_t(type[2])) << 8 | OSType(uint8_t(type[3]));
        auto model = dm_MWModelRegistry::TheRegistry().MakeModel(code, 2, QString());
        if (!model)
            continue;
        model->Parse(document.get(), QStringLiteral("/fuzz.plwx"), 0);
        const auto written =
            xml_DOMImpl::CreateXMLDocument(QString::fromLatin1(xml_Key::kDocumentRootTag),
                                           {{QStringLiteral("modelType"), QString::fromLatin1(type)}});
        written->getDocumentElement().appendChild(
            written->createElement(QString::fromLatin1(xml_Key::kResourceTag)));
        model->Format(written.get(), "fuzz", 0);
        if (!xml_DOMImpl::CreateXMLDocument(written->getDataRef()))
            std::abort();
    }
    return 0;
}
