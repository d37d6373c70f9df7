#include "printing/prn_PrinterCatalog.h"

#include "printing/prn_CupsPrinterCatalog.h"

namespace {

const prn_PrinterCatalog* sInstalled = nullptr;

} // namespace

const prn_PrinterCatalog& prn_PrinterCatalog::installed()
{
    static const prn_CupsPrinterCatalog system;
    return sInstalled ? *sInstalled : system;
}

void prn_PrinterCatalog::install(const prn_PrinterCatalog* catalog)
{
    sInstalled = catalog;
}
