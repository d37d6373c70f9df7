// The printer catalogue module: the only code that links CUPS. It is loaded on demand by
// prn_PrinterCatalog::installed() and links nothing of the tree; failures go to the reporter it is given.
#include "printing/printers/prn_CupsPrinterCatalog.h"

extern "C" Q_DECL_EXPORT const prn_PrinterCatalog* pw_printer_catalog(prn_FailureReporter report)
{
    static const prn_CupsPrinterCatalog catalog(report);
    return &catalog;
}
