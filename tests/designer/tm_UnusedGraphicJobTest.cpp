/*
 * Runs the job that compares a graphics library with the references found in layout templates, and
 * checks its report file, its console output and its counters. The fixture builds a small library
 * and three templates, one of them malformed. A job is driven by hand in a fixed order: begin,
 * then processNext while hasNext holds, then end, with stop before end for a cancelled run. The
 * report is read back from disk, while the console text is collected by a sink.
 */
#include <gtest/gtest.h>

#include "DesignerTestSupport.h"
#include "designer/tm_DocumentFiles.h"
#include "designer/tm_UnusedGraphicJob.h"

using namespace designertest;

namespace {

class UnusedGraphic : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Five graphics and a .DS_Store; the expected total of 5 leaves the latter out.
        for (const char* file : {"Borders/leaf.pdf", "Borders/vine.png", "Clipart/cat.jpg", "Clipart/dog.png",
                                 "top.png", ".DS_Store"})
            writeFile(mBundle.library() + QLatin1Char('/') + QLatin1StringView(file), "x");
        // A folder with nothing in it is expected in the report as an unused entry of its own.
        QDir().mkpath(mBundle.library() + QStringLiteral("/Empty"));
        // Native and sibling templates; cat.jpg is referenced twice; the sibling reference has leading
        // spaces, backslashes and an EPS extension for a file the library holds as PDF.
        writeFile(mBundle.layouts() + QStringLiteral("/cards/one.plwx"),
                  "<?xml version=\"1.0\"?><MWDocument><MiscGraphicFile>Clipart/cat.jpg</MiscGraphicFile>"
                  "<MiscGraphicFile>Clipart/../../../Resources/ToolModeFontList.plist</MiscGraphicFile>"
                  "</MWDocument>");
        writeFile(mBundle.layouts() + QStringLiteral("/two.cvx"),
                  "<?xml version=\"1.0\"?><MWDocumentRoot><pathlink>  Borders\\leaf.eps</pathlink>"
                  "<pathlink>Clipart\\cat.jpg</pathlink></MWDocumentRoot>");
        // The root element is not closed, so the parser fails; the run has to log that and go on
        // with the rest.
        writeFile(mBundle.layouts() + QStringLiteral("/broken.plwx"), "<?xml version=\"1.0\"?><MWDocument>");
        QDir().mkpath(reports());
    }

    QString reports() const { return mDir.path() + QStringLiteral("/Documents"); }
    QString report() const { return readText(reports() + QStringLiteral("/TMUnusedGraphicReport.txt")); }

    void runToEnd(tm_UnusedGraphicJob& job)
    {
        // A failed ASSERT returns from this helper alone; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(job.begin());
        while (job.hasNext())
            job.processNext();
        job.end();
    }

    FixtureBundle mBundle;
    QTemporaryDir mDir;
};

} // namespace

TEST_F(UnusedGraphic, ListsFilesNoTemplateReferences)
{
    const pf::Bundle bundle(mBundle.root());
    RecordingSink sink;
    tm_UnusedGraphicJob job(reports(), sink, bundle);
    runToEnd(job);
    EXPECT_EQ(job.totalGraphicCount(), 5);
    // The four are vine.png, dog.png, top.png and the folder Empty; leaf.pdf and cat.jpg are
    // referenced.
    EXPECT_EQ(job.unusedGraphicCount(), 4);

    // The whole log is compared, so order and line endings count: some lines end in "\n" and
    // others in "\r\n". Both values go into one arg call, which fills the places in a single pass,
    // so a "%1" inside a path would not be replaced again. The reference that climbs out of the
    // library adds no line.
    const QString expected =
        QStringLiteral("** Log Begin **\nCan not open the file: %1\r\n%2\r\n"
                       "Unused:Graphics/Borders/vine.png\r\n"
                       "Unused:Graphics/Clipart/dog.png\r\n"
                       "Unused:Graphics/Empty\r\n"
                       "Unused:Graphics/top.png\r\n")
            .arg(mBundle.layouts() + QStringLiteral("/broken.plwx"),
                 tm_DocumentFiles::ParserDescription(mBundle.layouts() + QStringLiteral("/broken.plwx"))) +
        QString(67, u'=') + QStringLiteral("\nSummary: Total Count: 5 with Unused Count: 4\r\n") +
        QString(67, u'=') + QStringLiteral("** Log End **\n");
    EXPECT_EQ(report(), expected);
    EXPECT_TRUE(
        sink.console.startsWith(QStringLiteral("Checking files under source location...\r\n"
                                               "Contructing the graphic library file system tree...\r\n")));
    // The console stops at the summary; the closing rule and the end marker go to the report
    // alone.
    EXPECT_TRUE(sink.console.endsWith(QStringLiteral("Summary: Total Count: 5 with Unused Count: 4\r\n")));

    // A second run builds a fresh tree: each library file is counted once.
    tm_UnusedGraphicJob again(reports(), sink, bundle);
    runToEnd(again);
    EXPECT_EQ(again.totalGraphicCount(), 5);
    // Runs append to the same report, so both end markers are in it.
    EXPECT_EQ(report().count(QStringLiteral("** Log End **")), 2);
}

TEST_F(UnusedGraphic, ReferencesResolveInsideTheLibraryOnly)
{
    const pf::Bundle bundle(mBundle.root());
    RecordingSink sink;
    tm_UnusedGraphicJob job(reports(), sink, bundle);
    // Paths are compared as text, so the expected side needs its redundant separators and dots
    // removed.
    const QString library = QDir::cleanPath(mBundle.library());
    struct Case
    {
        const char* reference;
        QString found;
    };
    // The extension is not decisive: leaf.eps finds leaf.pdf, and "dog" finds dog.png. A ".." is
    // accepted while the result stays inside, as Clipart/../top.png does; a path that leaves the
    // library gives an empty string even where the file exists, as with two.cvx.
    const Case cases[] = {
        {"  Borders\\leaf.eps", library + QStringLiteral("/Borders/leaf.pdf")},
        {"Clipart/dog", library + QStringLiteral("/Clipart/dog.png")},
        {"Clipart/../top.png", library + QStringLiteral("/top.png")},
        {"../Layouts/two.cvx", QString()},
        {"../../Info.plist", QString()},
        {"/etc/passwd", QString()},
        {"Borders/none.eps", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(job.locateGraphicPathFromCorvaneLink(QString::fromLatin1(c.reference)), c.found)
            << c.reference;
}

TEST_F(UnusedGraphic, StopDuringTheListingLeavesNoSummary)
{
    const pf::Bundle bundle(mBundle.root());
    RecordingSink sink;
    tm_UnusedGraphicJob job(reports(), sink, bundle);
    ASSERT_TRUE(job.begin());
    // The report is read again after each step, so the loop ends as soon as the first unused entry
    // reaches the disk. Three more would follow in a full run, which is why a count of exactly 1
    // shows the stop.
    while (job.hasNext() && !report().contains(QStringLiteral("Unused:")))
        job.processNext();
    job.stop();
    job.end();
    EXPECT_TRUE(sink.console.endsWith(QStringLiteral("User Cancel!")));
    EXPECT_EQ(report().count(QStringLiteral("Unused:")), 1);
    EXPECT_FALSE(report().contains(QStringLiteral("Summary")));
}
