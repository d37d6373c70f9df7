#pragma once

#include <vector>

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "platform/Services.h"

// One paper a printer offers: its identifier (the name jobs use), names, size in points (portrait,
// unrounded) and unprintable margins in points.
struct prn_Paper
{
    QString id;
    QString name;
    QString localizedName;
    QSizeF size;
    QMarginsF margins;

    [[nodiscard]] bool isBorderless() const { return margins.isNull(); }
    friend bool operator==(const prn_Paper&, const prn_Paper&) = default;
};

// The printers of the system and the papers each offers. The print system's catalogue is installed
// by default; tests override it with a fake. Main thread only.
//
// The print system's catalogue lives in a module of its own, loaded the first time it is asked for, so
// that a launch that never prints does not load the print system's libraries.
class prn_PrinterCatalog
{
public:
    virtual ~prn_PrinterCatalog() = default;

    [[nodiscard]] virtual QStringList printerNames() const = 0;
    [[nodiscard]] virtual QString defaultPrinterName() const = 0;
    // In the printer's order; empty (reported) for a printer the system does not know.
    [[nodiscard]] virtual std::vector<prn_Paper> papers(const QString& printer) const = 0;
    [[nodiscard]] virtual bool supportsDuplex(const QString& printer) const = 0;

    // The installed catalogue: the print system's unless another was installed; none installed, no
    // printers.
    [[nodiscard]] static const prn_PrinterCatalog& installed();
    // The service that holds it (not owned). The print system's, loaded on first use, unless replaced.
    struct Installation : pf::ServiceOf<const prn_PrinterCatalog*>
    {
        static constexpr char kName[] = "prn_PrinterCatalog";
        static Type initial();
    };
};

// Where the module reports its failures: the program's error log.
using prn_FailureReporter = void (*)(const char* sourceFile, int sourceLine);
// The module exports this function under the name "pw_printer_catalog".
using prn_PrinterCatalogEntry = const prn_PrinterCatalog* (*)(prn_FailureReporter report);
