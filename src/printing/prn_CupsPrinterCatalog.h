#pragma once

#include "printing/prn_PrinterCatalog.h"

// Printers and their papers as the CUPS server lists them.
class prn_CupsPrinterCatalog : public prn_PrinterCatalog
{
public:
    [[nodiscard]] QStringList printerNames() const override;
    [[nodiscard]] QString defaultPrinterName() const override;
    [[nodiscard]] std::vector<prn_Paper> papers(const QString& printer) const override;
    [[nodiscard]] bool supportsDuplex(const QString& printer) const override;
};
