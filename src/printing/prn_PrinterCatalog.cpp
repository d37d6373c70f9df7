#include "printing/prn_PrinterCatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

#include "foundation/CReportError.h"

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

// Installed next to the program's libraries; the build tree's copy serves tests and benchmarks.
QStringList ModuleCandidates()
{
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QDir programDir(QCoreApplication::applicationDirPath());
        candidates << programDir.filePath(QStringLiteral("../lib/plumewick/" PW_PRINTER_CATALOG_MODULE_NAME));
    }
    candidates << QStringLiteral(PW_PRINTER_CATALOG_MODULE_PATH);
    return candidates;
}

const prn_PrinterCatalog* LoadSystemCatalog()
{
    for (const QString& candidate : ModuleCandidates()) {
        if (!QFile::exists(candidate))
            continue;
        // Never unloaded: the catalogue lives until the program ends.
        QLibrary module(candidate);
        const auto entry = reinterpret_cast<prn_PrinterCatalogEntry>(module.resolve("pw_printer_catalog"));
        if (!entry)
            break;
        return entry(&ReportFailure);
    }
    CReportError::ReportError(__FILE__, __LINE__);
    return nullptr;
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
