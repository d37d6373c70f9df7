// Feeds arbitrary bytes to the sibling product's document reader and importers: the document, its
// previews and its conversion into a project, which must then save as well-formed XML.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/dm_MWModel.h"
#include "persistence/corvane/cxd_Document.h"
#include "persistence/corvane/cxd_Importer.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"
#include "FuzzApplication.h"
#include "LeakSuppressions.h"

namespace {

// Points at the static folder in LLVMFuzzerInitialize and does not own it. It stays null until
// then, so Put and the runs need that set-up first.
QTemporaryDir* sFolder = nullptr;

void Put(const QString& relative, const QByteArray& bytes)
{
    const QString path = sFolder->filePath(QStringLiteral("Graphics/") + relative);
    // QFile creates no missing directories, so without this the open below would fail for Animals
    // and Shapes.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Body text lays out with fonts, which need the GUI application.
    startQuietGuiApplication(argc, argv);
    static QTemporaryDir folder;
    sFolder = &folder;
    // The clip art the seeds link to.
    Put(QStringLiteral("Animals/cat.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n");
    Put(QStringLiteral("Shapes/star.png"),
        QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
                               "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = sFolder->filePath(QStringLiteral("document.cvx"));
    {
        // The inner block closes the file, which flushes the input to disk before Create opens the
        // same path.
        QFile file(path);
        // Truncate matters because each run reuses the one path: a 10-byte input after a 50-byte
        // one would otherwise keep 40 old bytes.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    std::unique_ptr<cxd_Document> document = cxd_Document::Create(path);
    if (!document)
        return 0;
    (void)document->GetThumbnail(128);
    // The importer takes the document over and the local pointer is null afterwards, so the
    // thumbnail has to be asked for before this.
    std::unique_ptr<cxd_Importer> importer = cxd_Importer::Create(std::move(document));
    if (!importer)
        return 0;
    // Set before ConstructModel, and the same Graphics folder that Put fills, so links to the cat
    // and the star can resolve during conversion.
    importer->SetGraphicsFolder(sFolder->filePath(QStringLiteral("Graphics")));
    const std::unique_ptr<dm_MWModel> model = importer->ConstructModel();
    if (!model)
        return 0;
    const auto written = xml_DOMImpl::CreateXMLDocument(
        QString::fromLatin1(xml_Key::kDocumentRootTag),
        {{QStringLiteral("modelType"), cf_String::CreateCFStringFromOSType(model->GetModelType())}});
    written->getDocumentElement().appendChild(
        written->createElement(QString::fromLatin1(xml_Key::kResourceTag)));
    model->Format(written.get(), "fuzz", 0);
    // Rejected input returns early above; a model that was built but whose XML does not parse
    // again aborts, which the fuzzer records as a crash.
    if (!xml_DOMImpl::CreateXMLDocument(written->getDataRef()))
        std::abort();
    return 0;
}
