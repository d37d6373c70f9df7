#pragma once

#include <initializer_list>
#include <vector>

#include <QPageSize>

#include "printing/prn_PrinterCatalog.h"

// The paper lists of a printer: all, borderless, and the Letter and A4 papers greeting cards print on
// (only the borderless ones once the printer has any borderless paper).
class prn_PaperLists
{
public:
    static constexpr double kLetterWidth = 612;
    static constexpr double kLetterHeight = 792;
    static constexpr double kA4Width = 595;
    static constexpr double kA4Height = 842;

    [[nodiscard]] static std::vector<prn_Paper> papers(const prn_PrinterCatalog& catalog,
                                                       const QString& printer, bool borderlessOnly = false);
    [[nodiscard]] static bool isBorderlessSupport(const prn_PrinterCatalog& catalog, const QString& printer);
    [[nodiscard]] static std::vector<prn_Paper> greetingCardPapers(const prn_PrinterCatalog& catalog,
                                                                   const QString& printer);
    // Papers of the standard sizes, borderless (for a PDF, or a printer that lists none).
    [[nodiscard]] static std::vector<prn_Paper>
    standardPapers(std::initializer_list<QPageSize::PageSizeId> ids);
    // The standard paper a sheet laid out for it fills (within 3 points each way), else a paper of the
    // sheet's own size; borderless.
    [[nodiscard]] static prn_Paper paperForSheet(const QSizeF& sheet);
    // Whether two sizes are the same after rounding each side to a whole point.
    [[nodiscard]] static bool sameSize(const QSizeF& a, const QSizeF& b);
    // Portrait Letter after rounding each side to a whole point.
    [[nodiscard]] static bool isLetter(const QSizeF& size);
    [[nodiscard]] static bool isA4(const QSizeF& size);
    // The paper to print a card on: the current one when listed, else the first Letter paper, else the
    // first paper; the current one (reported) when the list is empty.
    [[nodiscard]] static QString validPaperId(const std::vector<prn_Paper>& papers, const QString& current);
    // The listed paper's localized name, or the id itself.
    [[nodiscard]] static QString localizedPaperName(const std::vector<prn_Paper>& papers, const QString& id);
};
