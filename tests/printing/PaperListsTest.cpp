/*
 * Checks which papers are offered for greeting cards and how a paper id or name is looked up in a
 * list. The first test fills a fake catalog's map and asks through it, while the second passes
 * paper lists in directly. Results are reduced to their ids, so a check covers the choice and its
 * order together.
 */
#include <gtest/gtest.h>

#include <map>

#include "printing/prn_PaperLists.h"

namespace {

prn_Paper paper(const char* id, QSizeF size, double margin = 18)
{
    // One margin serves all four sides, so a margin of 0 makes a borderless paper.
    return {QString::fromLatin1(id), QString::fromLatin1(id),
            QString::fromLatin1(id) + QStringLiteral(" (local)"), size,
            QMarginsF(margin, margin, margin, margin)};
}

class FakeCatalog : public prn_PrinterCatalog
{
public:
    QStringList printerNames() const override { return {QStringLiteral("office")}; }
    QString defaultPrinterName() const override { return QStringLiteral("office"); }
    std::vector<prn_Paper> papers(const QString& printer) const override
    {
        const auto found = mPapers.find(printer);
        // A printer with no entry yields an empty list; the lookup ignores printerNames(), so
        // "photo" works without being named there.
        return found == mPapers.end() ? std::vector<prn_Paper>() : found->second;
    }
    bool supportsDuplex(const QString&) const override { return false; }

    std::map<QString, std::vector<prn_Paper>> mPapers;
};

QStringList ids(const std::vector<prn_Paper>& papers)
{
    QStringList list;
    for (const prn_Paper& p : papers)
        list << p.id;
    return list;
}

TEST(PaperListsTest, GreetingCardsPrintOnLetterAndA4AndPreferBorderless)
{
    FakeCatalog catalog;
    // Letter is 0.4 points off in both directions and must still match, while the same sheet
    // turned to 792 x 612 must not.
    catalog.mPapers[QStringLiteral("office")] = {paper("letter", {612.4, 791.6}), paper("legal", {612, 1008}),
                                                 paper("a4", {595.3, 841.9}),
                                                 paper("letter-landscape", {792, 612})};
    catalog.mPapers[QStringLiteral("photo")] = {
        paper("letter", {612, 792}), paper("letter-fb", {612, 792}, 0), paper("a4-fb", {595, 842}, 0),
        paper("4x6-fb", {288, 432}, 0)};
    EXPECT_EQ(ids(prn_PaperLists::greetingCardPapers(catalog, QStringLiteral("office"))),
              QStringList({"letter", "a4"}));
    // Plain Letter gives way to its borderless twin, and 4x6 is dropped although it is borderless.
    EXPECT_EQ(ids(prn_PaperLists::greetingCardPapers(catalog, QStringLiteral("photo"))),
              QStringList({"letter-fb", "a4-fb"}));
    EXPECT_FALSE(prn_PaperLists::isBorderlessSupport(catalog, QStringLiteral("office")));
    EXPECT_TRUE(prn_PaperLists::isBorderlessSupport(catalog, QStringLiteral("photo")));
    // With true as the last argument three of the four papers remain, those with zero margins.
    EXPECT_EQ(prn_PaperLists::papers(catalog, QStringLiteral("photo"), true).size(), 3u);
    EXPECT_TRUE(prn_PaperLists::papers(catalog, QStringLiteral("gone")).empty());
}

TEST(PaperListsTest, CardPaperFallsBackToLetter)
{
    const std::vector<prn_Paper> papers = {paper("a4", {595, 842}), paper("letter", {612, 792})};
    EXPECT_EQ(prn_PaperLists::validPaperId(papers, QStringLiteral("a4")), "a4");
    // An id that is not listed becomes Letter, even though A4 comes first here; without Letter the
    // A4 is taken, and an empty list gives the id back unchanged.
    EXPECT_EQ(prn_PaperLists::validPaperId(papers, QStringLiteral("legal")), "letter");
    EXPECT_EQ(prn_PaperLists::validPaperId({paper("a4", {595, 842})}, QStringLiteral("legal")), "a4");
    EXPECT_EQ(prn_PaperLists::validPaperId({}, QStringLiteral("legal")), "legal");
    EXPECT_EQ(prn_PaperLists::localizedPaperName(papers, QStringLiteral("a4")), "a4 (local)");
    EXPECT_EQ(prn_PaperLists::localizedPaperName(papers, QStringLiteral("b5")), "b5");
}

} // namespace
