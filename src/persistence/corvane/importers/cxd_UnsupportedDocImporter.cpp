/*
 * Ends the conversion of a document kind that has no importer: it logs the URI and type encoding,
 * leaves a translated note naming the encoding, and returns false on each path.
 */
#include "persistence/corvane/importers/cxd_UnsupportedDocImporter.h"

#include <QCoreApplication>

#include "foundation/cf_Failure.h"
#include "persistence/ds_ImportNotes.h"

bool cxd_UnsupportedDocImporter::DoImport()
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!mDocument);
        // The URI may be null; the report then shows an empty string in its place.
        const cf_AutoRef<QString> uri = mDocument->GetURI();
        const QString encoding = cxd_DocType::ConstructTypeEncoding(mDocType.type, mDocType.subtype);
        CReportError::ReportError(
            QStringLiteral("Not importing %1<%2>").arg(uri ? *uri : QString(), encoding), __FILE__, __LINE__);
        ds_ImportNotes::Note(QCoreApplication::translate(ds_ImportNotes::kContext,
                                                         "Documents of this kind (%1) cannot be converted.")
                                 .arg(encoding));
        return false;
    });
}
