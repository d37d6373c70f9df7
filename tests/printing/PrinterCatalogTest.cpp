#include <gtest/gtest.h>

#include "foundation/ErrorLogCapture.h"
#include "printing/prn_PrinterCatalog.h"

namespace {

class NoPapers : public prn_PrinterCatalog
{
public:
    QStringList printerNames() const override { return {QStringLiteral("Office")}; }
    QString defaultPrinterName() const override { return QStringLiteral("Office"); }
    std::vector<prn_Paper> papers(const QString&) const override { return {}; }
    bool supportsDuplex(const QString&) const override { return false; }
};

} // namespace

// The print system's catalogue comes from its module the first time it is asked for, and the module's
// failures reach the program's error log.
TEST(PrinterCatalog, SystemCatalogueComesFromItsModuleAndReportsToTheErrorLog)
{
    ErrorLogCapture log;
    const prn_PrinterCatalog& system = prn_PrinterCatalog::installed();
    EXPECT_TRUE(system.papers(QStringLiteral("No Printer Of This Name")).empty());
    ASSERT_EQ(log.count(), 1u);
    // Reported by the module's catalogue itself, not by the stand-in for a module that did not load.
    EXPECT_NE(log.lines().front().find("prn_CupsPrinterCatalog.cpp"), std::string::npos)
        << log.lines().front();
    EXPECT_FALSE(system.supportsDuplex(QStringLiteral("No Printer Of This Name")));

    const NoPapers fake;
    {
        const pf::ServiceOverride<prn_PrinterCatalog::Installation> installed(&fake);
        EXPECT_EQ(&prn_PrinterCatalog::installed(), &fake);
    }
    EXPECT_EQ(&prn_PrinterCatalog::installed(), &system);
    {
        const pf::ServiceOverride<prn_PrinterCatalog::Installation> none(nullptr);
        EXPECT_TRUE(prn_PrinterCatalog::installed().printerNames().isEmpty())
            << "none installed: no printers";
    }
}
