#include "printing/prn_PaperLists.h"

#include <algorithm>
#include <cmath>

#include "foundation/CReportError.h"

namespace {

bool hasSize(const QSizeF& size, double width, double height)
{
    return std::lround(size.width()) == std::lround(width) &&
           std::lround(size.height()) == std::lround(height);
}

} // namespace

std::vector<prn_Paper> prn_PaperLists::papers(const prn_PrinterCatalog& catalog, const QString& printer,
                                              bool borderlessOnly)
{
    std::vector<prn_Paper> list = catalog.papers(printer);
    if (borderlessOnly)
        std::erase_if(list, [](const prn_Paper& paper) { return !paper.isBorderless(); });
    return list;
}

bool prn_PaperLists::isBorderlessSupport(const prn_PrinterCatalog& catalog, const QString& printer)
{
    return !papers(catalog, printer, true).empty();
}

std::vector<prn_Paper> prn_PaperLists::standardPapers(std::initializer_list<QPageSize::PageSizeId> ids)
{
    std::vector<prn_Paper> list;
    for (QPageSize::PageSizeId id : ids)
        list.push_back({QPageSize::key(id), QPageSize::name(id), QPageSize::name(id),
                        QPageSize::size(id, QPageSize::Point), QMarginsF()});
    return list;
}

prn_Paper prn_PaperLists::paperForSheet(const QSizeF& sheet)
{
    const QPageSize size(sheet, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return {size.key(), size.name(), size.name(), size.size(QPageSize::Point), QMarginsF()};
}

bool prn_PaperLists::sameSize(const QSizeF& a, const QSizeF& b)
{
    return hasSize(a, b.width(), b.height());
}

bool prn_PaperLists::isLetter(const QSizeF& size)
{
    return hasSize(size, kLetterWidth, kLetterHeight);
}

bool prn_PaperLists::isA4(const QSizeF& size)
{
    return hasSize(size, kA4Width, kA4Height);
}

std::vector<prn_Paper> prn_PaperLists::greetingCardPapers(const prn_PrinterCatalog& catalog,
                                                          const QString& printer)
{
    std::vector<prn_Paper> list = papers(catalog, printer);
    const bool borderless =
        std::any_of(list.begin(), list.end(), [](const prn_Paper& p) { return p.isBorderless(); });
    std::erase_if(list, [&](const prn_Paper& paper) {
        return !(isLetter(paper.size) || isA4(paper.size)) || (borderless && !paper.isBorderless());
    });
    return list;
}

QString prn_PaperLists::validPaperId(const std::vector<prn_Paper>& papers, const QString& current)
{
    if (papers.empty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return current;
    }
    const auto same = [&](const prn_Paper& paper) { return paper.id == current; };
    if (std::any_of(papers.begin(), papers.end(), same))
        return current;
    const auto letter =
        std::find_if(papers.begin(), papers.end(), [](const prn_Paper& p) { return isLetter(p.size); });
    return letter != papers.end() ? letter->id : papers.front().id;
}

QString prn_PaperLists::localizedPaperName(const std::vector<prn_Paper>& papers, const QString& id)
{
    const auto found =
        std::find_if(papers.begin(), papers.end(), [&](const prn_Paper& p) { return p.id == id; });
    return found != papers.end() ? found->localizedName : id;
}
