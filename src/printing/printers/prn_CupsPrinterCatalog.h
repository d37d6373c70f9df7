#pragma once

#include "printing/prn_PrinterCatalog.h"

// Printers and their papers as the CUPS server lists them.
class prn_CupsPrinterCatalog : public prn_PrinterCatalog
{
public:
    // Failures go to `report` (may be null).
    explicit prn_CupsPrinterCatalog(prn_FailureReporter report) : mReport(report) {}

    [[nodiscard]] QStringList printerNames() const override;
    [[nodiscard]] QString defaultPrinterName() const override;
    [[nodiscard]] std::vector<prn_Paper> papers(const QString& printer) const override;
    [[nodiscard]] bool supportsDuplex(const QString& printer) const override;

private:
    void report(const char* sourceFile, int sourceLine) const;

    prn_FailureReporter mReport;
};
