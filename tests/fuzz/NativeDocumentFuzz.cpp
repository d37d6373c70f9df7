// Feeds arbitrary bytes to the native document reader of every project form, damaged texts included,
// and writes back what was read: whatever a reader accepts must save as well-formed XML. The same bytes,
// as a file, go through the readers of the resource part: thumbnail queries (over the whole text and
// over the partial read that stops after the thumbnails), embedded-graphic lookups by every identifier
// and every reference the document names, and the picture of every site read; nothing may be written
// outside the temporary folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtGlobal>

#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/SPanel.h"
#include "model/SSite.h"
#include "persistence/SXMLGraphicDocParser.h"
#include "persistence/SXMLResourceDocFormatter.h"
#include "persistence/SXMLThumbnailParser.h"
#include "persistence/col_ResourceRegistry.h"
#include "persistence/ds_SiteGraphicSource.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"
#include "FuzzApplication.h"
#include "LeakSuppressions.h"

namespace {

// The document under test lies in its own folder; the temporary folder is a sibling, so that a file
// written anywhere else in the work folder shows.
struct Folders
{
    QTemporaryDir work;
    QString document;

    Folders()
    {
        QDir(work.path()).mkpath(QStringLiteral("tmp"));
        QDir(work.path()).mkpath(QStringLiteral("doc"));
        qputenv("TMPDIR", QFile::encodeName(work.filePath(QStringLiteral("tmp"))));
        document = work.filePath(QStringLiteral("doc/fuzz.plwx"));
    }

    bool onlyTheDocumentOutsideTmp() const
    {
        const QStringList entries =
            QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QStringList inDoc = QDir(work.filePath(QStringLiteral("doc")))
                                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        return entries == QStringList{QStringLiteral("doc"), QStringLiteral("tmp")} &&
               inDoc == QStringList{QStringLiteral("fuzz.plwx")};
    }
};

Folders* folders = nullptr;

void ReadResourcePart(const QByteArray& bytes, const xml_Document& document)
{
    const SXMLThumbnailParser thumbnails(bytes);
    (void)thumbnails.GetThumbnailWithDimensions(128);
    (void)thumbnails.GetThumbnailImage(QStringLiteral("1"), QStringLiteral("256"), false);

    const QUrl file = QUrl::fromLocalFile(folders->document);
    const SXMLThumbnailParser partial(file);
    (void)partial.GetThumbnailWithDimensions(256);

    int asked = 0;
    for (const xml_Node& identifier :
         document.selectNodes(QStringLiteral("/MWDocument/Resource/GraphicData/Data/ResID"))) {
        if (++asked > 4)
            break;
        SXMLGraphicDocParser parser(file);
        (void)parser.GetBase64Data(identifier.getText());
        (void)parser.GetEmbeddedData(identifier.getText());
    }
    asked = 0;
    for (const xml_Node& path :
         document.selectNodes(QStringLiteral("/MWDocument/Resource/GraphicData/Data/Path"))) {
        if (++asked > 4)
            break;
        const QUrl reference = QUrl::fromLocalFile(path.getText());
        (void)col_ResourceRegistry::sharedResourceRegistry().imageForURL(reference, file);
        (void)col_ResourceRegistry::sharedResourceRegistry().base64ForUUID(reference, file);
    }
}

// The pictures of the first sites, found as drawing finds them: embedded, in a collection or on disk.
void FindSitePictures(dm_MWModel& model)
{
    int asked = 0;
    for (uint32_t p = 0; p < model.GetPanelCount(); ++p) {
        const HORef<SPanel> panel = model.GetPanel(p);
        if (!panel)
            continue;
        for (const HORef<SSite>& site : panel->GetSiteList()) {
            if (++asked > 8)
                return;
            if (site)
                (void)ds_SiteGraphicSource::Instance().ImageForSite(*site);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    folders = new Folders;
    // Body text lays out with fonts, which need the GUI application.
    startQuietGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto document = xml_DOMImpl::CreateXMLDocument(bytes, xml_DOMImpl::ParseMode::kUpToDamage);
    if (!document)
        return 0;
    {
        QFile file(folders->document);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    ReadResourcePart(bytes, *document);
    for (const char* type : {"MWSN", "MWGC", "MWPC", "MWPD", "MWLB", "MWCL"}) {
        const OSType code = OSType(uint8_t(type[0])) << 24 | OSType(uint8_t(type[1])) << 16 |
                            OSType(uint8_t(type[2])) << 8 | OSType(uint8_t(type[3]));
        auto model = dm_MWModelRegistry::TheRegistry().MakeModel(code, 2, QString());
        if (!model)
            continue;
        model->Parse(document.get(), folders->document, 0);
        FindSitePictures(*model);
        const auto written =
            xml_DOMImpl::CreateXMLDocument(QString::fromLatin1(xml_Key::kDocumentRootTag),
                                           {{QStringLiteral("modelType"), QString::fromLatin1(type)}});
        // The embedded graphics, carried over from the document read; thumbnails would only render.
        SXMLResourceDocFormatter resources(written.get());
        resources.Format(*model, SXMLResourceDocFormatter::kGraphicDataSection |
                                     SXMLResourceDocFormatter::kEmbeddedGraphics);
        model->Format(written.get(), "fuzz", 0);
        if (!xml_DOMImpl::CreateXMLDocument(written->getDataRef()))
            std::abort();
    }
    // Every input starts from empty caches.
    ds_SiteGraphicSource::Instance().Clear();
    if (!folders->onlyTheDocumentOutsideTmp())
        std::abort();
    return 0;
}
