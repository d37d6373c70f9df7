#include "engine/graphics/cf_PdfReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "foundation/cf_Failure.h"

namespace {

// Installed next to the program's libraries; the build tree's copy serves tests and benchmarks.
QStringList ModuleCandidates()
{
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QDir programDir(QCoreApplication::applicationDirPath());
        candidates << programDir.filePath(QStringLiteral("../lib/plumewick/" PW_PDF_READER_MODULE_NAME));
    }
    candidates << QStringLiteral(PW_PDF_READER_MODULE_PATH);
    return candidates;
}

const cf_PdfReader* LoadReader()
{
    return CF_GUARDED(static_cast<const cf_PdfReader*>(nullptr), [] {
        for (const QString& candidate : ModuleCandidates()) {
            if (!QFile::exists(candidate))
                continue;
            // Never unloaded: documents it made may live until the program ends.
            QLibrary module(candidate);
            const auto entry = reinterpret_cast<cf_PdfReaderEntry>(module.resolve("pw_pdf_reader"));
            CF_FAIL_IF(!entry);
            const cf_PdfReader* reader = entry();
            CF_FAIL_IF(!reader);
            return reader;
        }
        CF_FAIL();
        return static_cast<const cf_PdfReader*>(nullptr);
    });
}

} // namespace

const cf_PdfReader* cf_PdfReader::Get()
{
    static const cf_PdfReader* const reader = LoadReader();
    return reader;
}
