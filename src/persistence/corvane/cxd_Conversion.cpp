/*
 * Turns one sibling document into a native file in a single pass: check the type, read the
 * document, let the importer for its kind build a model, then save that model under the native
 * extension. Each step needs the result of the one before, and a failed check ends the run with an
 * empty URL.
 */
#include "persistence/corvane/cxd_Conversion.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "foundation/cf_Failure.h"
#include "foundation/cf_FileManager.h"
#include "foundation/cf_UniformTypeId.h"
#include "model/dm_MWModel.h"
#include "persistence/corvane/cxd_Importer.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/ds_ImportNotes.h"
#include "platform/PrivateFile.h"

namespace {

// Replaces only the last extension, since completeBaseName keeps earlier dots: "/a/card.v2.xyz"
// with "abc" gives "/a/card.v2.abc".
QUrl WithExtension(const QUrl& url, const QString& extension)
{
    const QFileInfo info(url.toLocalFile());
    return QUrl::fromLocalFile(info.path() + u'/' + info.completeBaseName() + u'.' + extension);
}

} // namespace

QUrl cxd_Conversion::ConvertToNativeFile(const QUrl& source, const QUrl& target, uint32_t flags,
                                         const QString& graphicsFolder)
{
    return CF_GUARDED(QUrl(), [&] {
        CF_FAIL_IF(source.isEmpty());
        const cf_AutoRef<QString> uti = cf_UniformTypeId::GetFileUTI(source);
        CF_FAIL_IF(!uti || !cf_UniformTypeId::TypeEqual(
                               *uti, QString::fromLatin1(cf_UniformTypeId::kUTTypeCorvaneV1XML)));
        std::unique_ptr<cxd_Document> document = cxd_Document::Create(source);
        CF_FAIL_IF(!document);
        // Damage is only noted, and noted here because the document is moved into the importer
        // next; the conversion goes on with what was read.
        if (document->IsDamaged())
            ds_ImportNotes::Note(QCoreApplication::translate(
                ds_ImportNotes::kContext, "The document is damaged; what could be read was converted."));
        const std::unique_ptr<cxd_Importer> importer = cxd_Importer::Create(std::move(document));
        CF_FAIL_IF(!importer);
        // Tested for null, not empty, to match the importer, which falls back to the bundle's
        // graphics only for a null folder.
        if (!graphicsFolder.isNull())
            importer->SetGraphicsFolder(graphicsFolder);
        const std::unique_ptr<dm_MWModel> model = importer->ConstructModel();
        CF_FAIL_IF(!model);
        const cf_AutoRef<QString> extension = cf_UniformTypeId::GetUTIPreferredFileExtension(
            QString::fromLatin1(cf_UniformTypeId::kUTTypeTorvelV1XML));
        CF_FAIL_IF(!extension || extension->isEmpty());
        const QUrl output = target.isEmpty() ? cf_FileManager::Instance().GetTemporaryFileURL(*extension)
                                             : WithExtension(target, *extension);
        CF_FAIL_IF(output.isEmpty());
        // A converted copy in the temporary folder is the person's alone, as the folder is; the save
        // keeps the mode of the file it replaces.
        CF_FAIL_IF(target.isEmpty() && !pf::PrivateFile::ensure(output.toLocalFile()));
        CF_FAIL_IF(!ds_FileRegistry::Instance().FormatModel(output, *model, flags));
        return output;
    });
}
