/*
 * Loads the PDF reader module on the first request and hands out that one reader from then on.
 */
#include "engine/graphics/cf_PdfReader.h"

#include "foundation/cf_Failure.h"
#include "platform/LoadableModule.h"

namespace {

// Never unloaded: documents it made may live until the program ends.
const cf_PdfReader* LoadReader()
{
    return CF_GUARDED(static_cast<const cf_PdfReader*>(nullptr), [] {
        const auto entry = reinterpret_cast<cf_PdfReaderEntry>(
            pf::resolveModuleEntry(PW_PDF_READER_MODULE_NAME, PW_PDF_READER_MODULE_PATH, "pw_pdf_reader"));
        CF_FAIL_IF(!entry);
        const cf_PdfReader* reader = entry();
        CF_FAIL_IF(!reader);
        return reader;
    });
}

} // namespace

const cf_PdfReader* cf_PdfReader::Get()
{
    // Initialised once, so a failed load is kept too: later calls return the same null without
    // trying the module again.
    static const cf_PdfReader* const reader = LoadReader();
    return reader;
}
