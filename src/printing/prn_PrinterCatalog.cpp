#include "printing/prn_PrinterCatalog.h"

#include "foundation/CReportError.h"
#include "platform/LoadableModule.h"

namespace {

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

const NoPrinters& None()
{
    static const NoPrinters none;
    return none;
}

// The print system's catalogue, its module loaded the first time a question needs it.
class SystemPrinters final : public prn_PrinterCatalog
{
public:
    QStringList printerNames() const override { return loaded().printerNames(); }
    QString defaultPrinterName() const override { return loaded().defaultPrinterName(); }
    std::vector<prn_Paper> papers(const QString& printer) const override { return loaded().papers(printer); }
    bool supportsDuplex(const QString& printer) const override { return loaded().supportsDuplex(printer); }

private:
    static const prn_PrinterCatalog& loaded()
    {
        static const prn_PrinterCatalog* const system = LoadSystemCatalog();
        return system ? *system : None();
    }
};

} // namespace

const prn_PrinterCatalog& prn_PrinterCatalog::installed()
{
    const prn_PrinterCatalog* catalog = pf::service<Installation>();
    return catalog ? *catalog : None();
}

prn_PrinterCatalog::Installation::Type prn_PrinterCatalog::Installation::initial()
{
    static const SystemPrinters system;
    return &system;
}
