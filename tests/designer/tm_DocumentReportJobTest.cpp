/*
 * Runs the document report job over small documents written to a temporary folder and compares the
 * text of the report, the counts and the console output. The helpers at the top build the input:
 * texts in listed and unlisted fonts, wrapped as sites and inserted into fixture documents. The
 * test class lays out a source folder, a graphics library and a reports folder, and runAll takes a
 * job through begin, processNext while hasNext, and end, after which the report is read back.
 * Other tests drive a job themselves to vary its checks or bundle, or go in through the command
 * line.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTextStream>

#include "DesignerTestSupport.h"
#include "designer/tm_CommandLine.h"
#include "designer/tm_DocumentReportJob.h"
#include "platform/Bundle.h"
#include "foundation/cf_Base64Codec.h"
#include "platform/AttributedString.h"
#include "platform/TextArchive.h"
#include "support/TestSupport.h"

using namespace designertest;

namespace {

QString Base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Two runs in two fonts: one listed, one not.
QString RtfText()
{
    // An RTF control word swallows one space after it, so the doubled spaces are needed: one ends
    // \b0 or \f0, the other stays in the text. The plain text thus reads "Dear friend hello
    // again", which the font finding quotes.
    return Base64(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 Wobbly Script;}}\\f0 Dear \\b friend\\b0  \\f1 "
        "hello\\f0  again}");
}

QString KeyedText()
{
    // The family is set on the format of the whole string, so the archive holds a single run in a
    // font that the fixture's list does not name.
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Other Face")});
    return Base64(pf::TextArchive::write(pf::AttributedString(QStringLiteral("Keyed words"), format)));
}

// A document as a designer's folder holds it (tests/fixtures/designer), its first page given the sites.
QByteArray Fixture(const QString& name, const QStringList& extraSites = {})
{
    QFile file(pwtest::fixturePath(QStringLiteral("designer/") + name));
    // A fixture that cannot be opened gives empty bytes instead of an error here, so the trouble
    // shows later, in the expectations of the test.
    QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (extraSites.isEmpty())
        return bytes;
    // The declared count has to grow with the sites put in: with two extra sites, a count of 3
    // becomes 5. Both offsets are taken before the bytes change, and the number is replaced while
    // they still hold.
    const QByteArray count = "<SiteCount>";
    const qsizetype at = bytes.indexOf(count);
    const qsizetype end = bytes.indexOf("</SiteCount>", at);
    const int sites = bytes.mid(at + count.size(), end - at - count.size()).toInt();
    bytes.replace(at + count.size(), end - at - count.size(), QByteArray::number(sites + extraSites.size()));
    bytes.replace(QByteArray("</Panel>"), QByteArray(extraSites.join(QString()).toUtf8() + "</Panel>"));
    return bytes;
}

// A text site holding the text as the program's text archive, or as RTF.
QString TextSite(const QString& base64, bool rtf = false)
{
    // The element name tells how the text is stored. Both %1 marks below take it, so the opening
    // and closing tags match.
    const char* tag = rtf ? "RTFData" : "KeyedData";
    return QStringLiteral(
               "<Site><Type>8</Type><Status>20488</Status><Placement><Length>1290</Length><Breadth>400</"
               "Breadth>"
               "<Pivot><x>0</x><y>-900</y></Pivot><BaselineAngle>0</BaselineAngle><Skew>0</Skew>"
               "<AngleRange>0</AngleRange><Stretch>4096</Stretch><Type>1</Type><LengthFraction>0</"
               "LengthFraction>"
               "</Placement><Crop><Left>0</Left><Top>0</Top><Right>0</Right><Bottom>0</Bottom></Crop>"
               "<%1>%2</%1><ExProps/></Site>")
        .arg(QLatin1String(tag), base64);
}

// Each test gets its own instance and so its own temporary folder, which lets a test count the
// report files without seeing those of another.
class DocumentReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library holds what the documents name, but for Borders/gone.png.
        writeFile(mBundle.library() + QStringLiteral("/Borders/leaf.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n");
        // An EPS header line is the whole content: the tests need these graphics to be found, not
        // drawn.
        writeFile(mBundle.library() + QStringLiteral("/Frames/Deckle.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n");
        // One document carries a finding for each check: a missing graphic, an embedded one, and
        // an unlisted font in both ways of storing text.
        writeFile(source(QStringLiteral("full.plwx")),
                  Fixture(QStringLiteral("graphic-missing.plwx"),
                          {TextSite(RtfText(), true), TextSite(KeyedText())}));
        // Lies a folder deeper, so a run over the source folder reaches it by descending.
        writeFile(source(QStringLiteral("nested/plain.plwx")),
                  Fixture(QStringLiteral("graphics-found.plwx")));
        // The elements are left open, so this fails in the XML parser and has a finding even with
        // the checks off.
        writeFile(source(QStringLiteral("broken.plwx")), "<?xml version=\"1.0\"?><MWDocument><Site>");
        writeFile(source(QStringLiteral("sibling.cvx")), "<?xml version=\"1.0\"?><MWDocumentRoot/>");
        QDir().mkpath(reports());
    }

    // Without an argument this is the source folder itself, which makes the job take all the
    // documents below it.
    QString source(const QString& relative = QString()) const
    {
        return mDir.path() + QStringLiteral("/in/") + relative;
    }
    // Lies beside the source folder, not in it, so written reports do not mix with the input.
    QString reports() const { return mDir.path() + QStringLiteral("/Documents"); }
    QStringList reportFiles() const
    {
        return QDir(reports()).entryList({QStringLiteral("BRDocumentReport_*.txt")}, QDir::Files, QDir::Name);
    }
    // Runs the windowed job with every check over the source; the report's text.
    QString runAll(const QString& path, tm_DocumentReportJob** kept = nullptr)
    {
        // The job is kept in a member because the pointer handed out through kept is used after
        // this returns. It stays valid until the next runAll or the end of the test.
        mJob = std::make_unique<tm_DocumentReportJob>(
            path, reports(), mSink, tm_DocumentReportJob::Mode::Windowed,
            tm_DocumentReportJob::Checks{true, true, true}, mBundleObject);
        EXPECT_TRUE(mJob->begin());
        while (mJob->hasNext())
            mJob->processNext();
        // The summary closes the report, so the text is read after end.
        mJob->end();
        if (kept)
            *kept = mJob.get();
        return readText(mJob->report().path());
    }

    // The order of these members matters: mBundleObject is built from the root of mBundle, and
    // since destruction runs backwards, mJob goes before the sink, the folder and the bundle.
    FixtureBundle mBundle;
    pf::Bundle mBundleObject{mBundle.root()};
    QTemporaryDir mDir;
    RecordingSink mSink;
    std::unique_ptr<tm_DocumentReportJob> mJob;
};

} // namespace

TEST_F(DocumentReport, FindingsOfEachCheck)
{
    tm_DocumentReportJob* job = nullptr;
    const QString text = runAll(source(QStringLiteral("full.plwx")), &job);
    // Missing graphics are reported by canonical path, with links resolved, while the heading of a
    // file uses its absolute path. The expected strings follow each form, which can differ where
    // the temporary folder is reached through a link.
    const QString library = QFileInfo(mBundle.library()).canonicalFilePath();
    EXPECT_TRUE(text.startsWith(QStringLiteral("** Log Begin **\nError(s) Processing File: %1")
                                    .arg(QFileInfo(source(QStringLiteral("full.plwx"))).absoluteFilePath())))
        << text.toStdString();
    // A font finding quotes the text of the whole site, not just the run in that font. DejaVu
    // Sans, used in the same site, is listed and gives no line.
    for (const QString& line :
         {QStringLiteral("Font:<Wobbly Script> adopted by text:<Dear friend hello again> is invalid"),
          QStringLiteral("Font:<Other Face> adopted by text:<Keyed words> is invalid"),
          QStringLiteral("Embedded Graphic is used in this document"),
          QStringLiteral("Missing Graphic: %1/Borders/gone.png").arg(library)})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Missing Graphic")), 1)
        << "the leaf, the frame and the logo are there";
    // Line ends and spacing are compared exactly: the summary mixes \r\n with \n, and there is a
    // space after "Processed:" but none after "Errors:".
    EXPECT_TRUE(text.endsWith(QStringLiteral("Summary:\r\nFiles Processed: 1\r\nFiles with Errors:1\n") +
                              QString(67, u'=') + QStringLiteral("** Log End **\n")));
    EXPECT_TRUE(mSink.console.endsWith(QStringLiteral("Done! Summary:Files Processed: 1 with Errors:1\r\n")));
}

// Graphics named as a folder and a name, by a legacy path of colons, or embedded in the document itself
// are found where the program finds them: a good document passes.
TEST_F(DocumentReport, AGoodDocumentPasses)
{
    tm_DocumentReportJob* job = nullptr;
    const QString text = runAll(source(QStringLiteral("nested/plain.plwx")), &job);
    EXPECT_FALSE(text.contains(QStringLiteral("Missing Graphic"))) << text.toStdString();
    EXPECT_TRUE(job->clean()) << text.toStdString();
}

TEST_F(DocumentReport, ChecksOffCountFilesWithoutFindings)
{
    const pf::Bundle bundle(mBundle.root());
    RecordingSink sink;
    tm_DocumentReportJob job(source(), reports(), sink, tm_DocumentReportJob::Mode::Windowed, {}, bundle);
    ASSERT_TRUE(job.begin());
    // The three are full, nested/plain and broken; the count is known after begin, before any file
    // is processed.
    EXPECT_EQ(job.fileCount(), 3); // the sibling document is not read
    while (job.hasNext())
        job.processNext();
    job.end();
    // Only the file that does not parse has a finding: the parser's description.
    EXPECT_EQ(job.report().processedCount(), 3);
    EXPECT_EQ(job.report().filesWithErrors(), 1);
    // Ends at "Line " so that the position and wording given by the parser are not fixed by the
    // test.
    EXPECT_TRUE(readText(job.report().path())
                    .contains(QStringLiteral("Error(s) Processing File: %1\r\nLine ")
                                  .arg(QFileInfo(source(QStringLiteral("broken.plwx"))).absoluteFilePath())));
}

TEST_F(DocumentReport, MissingFontListSkipsOnlyTheFontCheck)
{
    mBundle.removeFontList();
    // A new bundle is made after the removal; mBundleObject was constructed while the list was
    // still there.
    const pf::Bundle bundle(mBundle.root());
    RecordingSink sink;
    tm_DocumentReportJob job(source(QStringLiteral("full.plwx")), reports(), sink,
                             tm_DocumentReportJob::Mode::Windowed, {true, true, false}, bundle);
    ASSERT_TRUE(job.begin());
    // The source is a single file, so one step does the whole run.
    job.processNext();
    job.end();
    const QString text = readText(job.report().path());
    // With the list in place and every check on, the same document gives two such lines.
    EXPECT_FALSE(text.contains(QStringLiteral("Font:<")));
    EXPECT_TRUE(text.contains(QStringLiteral("Embedded Graphic is used in this document")));
}

TEST_F(DocumentReport, CommandLineRunsEveryCheck)
{
    QString out;
    QString errors;
    QTextStream outStream(&out);
    QTextStream errorStream(&errors);
    // The bundle of the command line is the program's own: the fixture's graphics are not in it, so
    // only the parts that do not depend on the library are compared.
    EXPECT_EQ(tm_CommandLine::DocumentReport(source(), outStream, errorStream, reports()),
              tm_CommandLine::kExitSomeFileFailed);
    // All three files count as failed here, plain.plwx among them, although it passes against the
    // fixture's own bundle.
    EXPECT_EQ(out,
              QStringLiteral("Processing...\r\n*\r\nDone! Files Processed: 3, Files with Errors: 3\r\n"));
    // Asserted, not just expected, because front() below needs an entry.
    ASSERT_EQ(reportFiles().size(), 1);
    // The prefix "BRDocumentReport_" is 17 characters long and the time stamp after it 19.
    const QString stamp = reportFiles().front().mid(17, 19);
    EXPECT_TRUE(QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd-HH-mm-ss")).isValid())
        << stamp.toStdString();

    // Nothing is written under this name, so a source that does not exist ends with the usage
    // code, not with a report of failed files.
    QString usage;
    QTextStream usageStream(&usage);
    EXPECT_EQ(
        tm_CommandLine::DocumentReport(source(QStringLiteral("none")), outStream, usageStream, reports()),
        tm_CommandLine::kExitUsage);
}

// An embedded graphic is a note, not an error: a document whose only finding it is counts as clean. A
// document the program would refuse or read only in part is an error, however well its XML parses:
// empty, garbage, a picture named as a project, another root, a truncated one, a link.
TEST_F(DocumentReport, DocumentsTheProgramCannotOpenWholeAreErrors)
{
    // A folder of its own keeps the documents from SetUp out of the counts below.
    const QString in = mDir.path() + QStringLiteral("/mixed/");
    const QByteArray good = Fixture(QStringLiteral("graphics-found.plwx"));
    writeFile(in + QStringLiteral("good.plwx"), good);
    writeFile(in + QStringLiteral("empty.plwx"), QByteArray());
    // The length is given because the first byte is zero: read as a C string, the literal would be
    // empty and repeat the case above.
    writeFile(in + QStringLiteral("garbage.plwx"), QByteArray("\x00\x01\xfe\xff garbage", 12));
    QFile photo(pwtest::fixturePath(QStringLiteral("pictures/camera.jpg")));
    ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
    writeFile(in + QStringLiteral("photo.plwx"), photo.readAll());
    writeFile(in + QStringLiteral("other-root.plwx"),
              "<?xml version=\"1.0\"?><Settings><Site/></Settings>\n");
    // The root element has the expected name here, so the name alone does not let a document pass.
    writeFile(in + QStringLiteral("not-a-project.plwx"),
              "<?xml version=\"1.0\"?><MWDocument modelType=\"MWSN\"><Site/></MWDocument>\n");
    // Cut inside the page: well-formed up to the cut, then damaged.
    writeFile(in + QStringLiteral("partial.plwx"),
              good.left(good.indexOf("<Site>", good.indexOf("<Site>") + 1)));
    // The target is a copy of the good document and lies outside the folder, so link.plwx fails
    // for being a link, not for its content.
    writeFile(mDir.path() + QStringLiteral("/elsewhere/real.plwx"), good);
    ASSERT_TRUE(
        QFile::link(mDir.path() + QStringLiteral("/elsewhere/real.plwx"), in + QStringLiteral("link.plwx")));

    tm_DocumentReportJob* job = nullptr;
    const QString text = runAll(in, &job);
    // Eight entries with the link counted; all but good.plwx fail.
    EXPECT_EQ(job->report().processedCount(), 8);
    EXPECT_EQ(job->report().filesWithErrors(), 7) << text.toStdString();
    for (const char* failed : {"empty.plwx", "garbage.plwx", "photo.plwx", "other-root.plwx",
                               "not-a-project.plwx", "partial.plwx", "link.plwx"})
        EXPECT_TRUE(text.contains(QStringLiteral("Error(s) Processing File: %1")
                                      .arg(QFileInfo(in + QString::fromLatin1(failed)).absoluteFilePath())))
            << failed << "\n"
            << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Note(s) on File: %1\r\nEmbedded Graphic is used in this document\n")
                          .arg(QFileInfo(in + QStringLiteral("good.plwx")).absoluteFilePath())))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Error(s) Processing File: %1")
                                   .arg(QFileInfo(in + QStringLiteral("good.plwx")).absoluteFilePath())));
    // Octal: the owner may read and write the report, and nobody else has access.
    EXPECT_EQ(pwtest::fileMode(job->report().path()), 0600);
}
