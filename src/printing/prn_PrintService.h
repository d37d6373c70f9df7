#pragma once

#include <cstdint>
#include <memory>

class QWidget;
class PrintInfo;
class mw_Document;
class prn_PrinterCatalog;

// The Print command of a document window: the print info the project type asks for, the print panel,
// the coordinator's passes and the paper-feed alert, all on the main thread.
class prn_PrintService
{
public:
    // A print info for the document: its print settings, the current page's orientation, no margins
    // for the types that place their output on the whole sheet (cards, labels, envelopes).
    [[nodiscard]] static std::unique_ptr<PrintInfo> defaultPrintInfo(mw_Document& document);
    // The document's own print info, made on first use and kept as long as the document; it always
    // carries the document's current print settings.
    [[nodiscard]] static PrintInfo& printInfoForDocument(mw_Document& document);
    // Shows the print panel and prints a copy of the print info; after a print the copy becomes the
    // document's print info and its settings the document's print settings. False when cancelled or
    // failed.
    static bool printDocument(mw_Document& document, PrintInfo& info, QWidget* window,
                              const prn_PrinterCatalog& catalog);
    static bool printDocument(mw_Document& document, QWidget* window);

    // Cards and label sheets print without margins, the others to the printer's smallest ones.
    [[nodiscard]] static bool usesPrinterMinimumMargins(uint32_t mask);

    // Makes the printing layer's default print settings the ones the document starts from.
    static void installDefaultPrintSettings();
};
