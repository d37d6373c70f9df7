#include "printing/prn_PrinterCatalog.h"

#include "foundation/CReportError.h"
#include "platform/LoadableModule.h"

namespace {

const prn_PrinterCatalog* sInstalled = nullptr;

// What printing offers when the print system's module cannot load: no printers, so a print can still
// go to a PDF file.
class NoPrinters final : public prn_PrinterCatalog
{
public:
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    std::vector<prn_Paper> papers(const QString&) const override
    {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    bool supportsDuplex(const QString&) const override { return false; }
};

void ReportFailure(const char* sourceFile, int sourceLine)
{
    CReportError::ReportError(sourceFile, sourceLine);
}

// Never unloaded: the catalogue lives until the program ends.
const prn_PrinterCatalog* LoadSystemCatalog()
{
    const auto entry = reinterpret_cast<prn_PrinterCatalogEntry>(pf::resolveModuleEntry(
        PW_PRINTER_CATALOG_MODULE_NAME, PW_PRINTER_CATALOG_MODULE_PATH, "pw_printer_catalog"));
    if (!entry) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    return entry(&ReportFailure);
}

} // namespace

const prn_PrinterCatalog& prn_PrinterCatalog::installed()
{
    if (sInstalled)
        return *sInstalled;
    static const prn_PrinterCatalog* const system = LoadSystemCatalog();
    static const NoPrinters none;
    return system ? *system : none;
}

void prn_PrinterCatalog::install(const prn_PrinterCatalog* catalog)
{
    sInstalled = catalog;
}
