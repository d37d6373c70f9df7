#pragma once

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
    // A print info for the document: the current page's orientation, no margins for the types that
    // place their output on the whole sheet (cards, labels, envelopes), scaled to fit for cards.
    [[nodiscard]] static std::unique_ptr<PrintInfo> defaultPrintInfo(mw_Document& document);
    // Shows the print panel and prints; false when cancelled or failed.
    static bool printDocument(mw_Document& document, PrintInfo& info, QWidget* window,
                              const prn_PrinterCatalog& catalog);
    static bool printDocument(mw_Document& document, QWidget* window);
};
