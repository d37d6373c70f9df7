#include <gtest/gtest.h>

#include <QDateTime>
#include <QTextStream>

#include "DesignerTestSupport.h"
#include "designer/tm_CommandLine.h"
#include "designer/tm_DocumentReportJob.h"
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
    return Base64(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 Wobbly Script;}}\\f0 Dear \\b friend\\b0  \\f1 "
        "hello\\f0  again}");
}

QString KeyedText()
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Other Face")});
    return Base64(pf::TextArchive::write(pf::AttributedString(QStringLiteral("Keyed words"), format)));
}

QByteArray Document(const QString& body)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MWDocument modelType=\"MWSN\">") +
            body + QStringLiteral("</MWDocument>\n"))
        .toUtf8();
}

class DocumentReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(mBundle.library() + QStringLiteral("/Borders/leaf.png"), "png");
        writeFile(
            source(QStringLiteral("full.plwx")),
            Document(QStringLiteral("<Site><RTFData>%1</RTFData></Site><Site><KeyedData>%2</KeyedData></Site>"
                                    "<Site><KeyedData></KeyedData></Site>"
                                    "<GraphicData><DataCount>3</DataCount></GraphicData>"
                                    "<GraphicData><DataCount>0</DataCount></GraphicData>"
                                    "<MiscGraphicFile>Borders/leaf.png?ResID=0A1B</MiscGraphicFile>"
                                    "<MiscGraphicFile>Borders/gone.png</MiscGraphicFile>"
                                    "<MiscGraphicFile>../../Info.plist</MiscGraphicFile>")
                         .arg(RtfText(), KeyedText())));
        writeFile(source(QStringLiteral("nested/plain.plwx")),
                  Document(QStringLiteral("<MiscGraphicFile>Borders/leaf.png</MiscGraphicFile>")));
        writeFile(source(QStringLiteral("broken.plwx")), "<?xml version=\"1.0\"?><MWDocument><Site>");
        writeFile(source(QStringLiteral("sibling.cvx")), "<?xml version=\"1.0\"?><MWDocumentRoot/>");
        QDir().mkpath(reports());
    }

    QString source(const QString& relative = QString()) const
    {
        return mDir.path() + QStringLiteral("/in/") + relative;
    }
    QString reports() const { return mDir.path() + QStringLiteral("/Documents"); }
    QStringList reportFiles() const
    {
        return QDir(reports()).entryList({QStringLiteral("BRDocumentReport_*.txt")}, QDir::Files, QDir::Name);
    }

    FixtureBundle mBundle;
    QTemporaryDir mDir;
};

} // namespace

TEST_F(DocumentReport, FindingsOfEachCheck)
{
    const pf::Bundle bundle(mBundle.root());
    RecordingSink sink;
    tm_DocumentReportJob job(source(QStringLiteral("full.plwx")), reports(), sink,
                             tm_DocumentReportJob::Mode::Windowed, {true, true, true}, bundle);
    ASSERT_TRUE(job.begin());
    job.processNext();
    job.end();

    const QString library = QFileInfo(mBundle.library()).canonicalFilePath();
    const QString text = readText(job.report().path());
    const QString expected =
        QStringLiteral("** Log Begin **\nError(s) Processing File: %1"
                       "\r\nFont:<Wobbly Script> adopted by text:<Dear friend hello again> is invalid"
                       "\r\nFont:<Other Face> adopted by text:<Keyed words> is invalid"
                       "\r\nEmbedded Graphic is used in this document"
                       "\r\nMissing Graphic: %2/Borders/gone.png"
                       "\r\nMissing Graphic: %3/Info.plist\n")
            .arg(QFileInfo(source(QStringLiteral("full.plwx"))).absoluteFilePath(), library,
                 QFileInfo(mBundle.root()).canonicalFilePath());
    EXPECT_TRUE(text.startsWith(expected)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Summary:\r\nFiles Processed: 1\r\nFiles with Errors:1\n") +
                              QString(67, u'=') + QStringLiteral("** Log End **\n")));
    EXPECT_TRUE(sink.console.endsWith(QStringLiteral("Done! Summary:Files Processed: 1 with Errors:1\r\n")));
}

TEST_F(DocumentReport, ChecksOffCountFilesWithoutFindings)
{
    const pf::Bundle bundle(mBundle.root());
    RecordingSink sink;
    tm_DocumentReportJob job(source(), reports(), sink, tm_DocumentReportJob::Mode::Windowed, {}, bundle);
    ASSERT_TRUE(job.begin());
    EXPECT_EQ(job.fileCount(), 3); // the sibling document is not read
    while (job.hasNext())
        job.processNext();
    job.end();
    // Only the file that does not parse has a finding: the parser's description.
    EXPECT_EQ(job.report().processedCount(), 3);
    EXPECT_EQ(job.report().filesWithErrors(), 1);
    EXPECT_TRUE(readText(job.report().path())
                    .contains(QStringLiteral("Error(s) Processing File: %1\r\nLine ")
                                  .arg(QFileInfo(source(QStringLiteral("broken.plwx"))).absoluteFilePath())));
}

TEST_F(DocumentReport, MissingFontListSkipsOnlyTheFontCheck)
{
    mBundle.removeFontList();
    const pf::Bundle bundle(mBundle.root());
    RecordingSink sink;
    tm_DocumentReportJob job(source(QStringLiteral("full.plwx")), reports(), sink,
                             tm_DocumentReportJob::Mode::Windowed, {true, true, false}, bundle);
    ASSERT_TRUE(job.begin());
    job.processNext();
    job.end();
    const QString text = readText(job.report().path());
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
    EXPECT_EQ(out,
              QStringLiteral("Processing...\r\n*\r\nDone! Files Processed: 3, Files with Errors: 3\r\n"));
    ASSERT_EQ(reportFiles().size(), 1);
    const QString stamp = reportFiles().front().mid(17, 19);
    EXPECT_TRUE(QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd-HH-mm-ss")).isValid())
        << stamp.toStdString();

    QString usage;
    QTextStream usageStream(&usage);
    EXPECT_EQ(
        tm_CommandLine::DocumentReport(source(QStringLiteral("none")), outStream, usageStream, reports()),
        tm_CommandLine::kExitUsage);
}

// An embedded graphic is a note, not an error: a document whose only finding it is counts as clean. An
// empty file named as a document is an error, as a document that does not read whole is.
TEST_F(DocumentReport, NotesAreNoErrorsAndEmptyDocumentsAre)
{
    const QString in = mDir.path() + QStringLiteral("/notes/");
    writeFile(in + QStringLiteral("embedded.plwx"),
              Document(QStringLiteral("<GraphicData><DataCount>3</DataCount></GraphicData>")));
    writeFile(in + QStringLiteral("empty.plwx"), QByteArray());
    const pf::Bundle bundle(mBundle.root());
    RecordingSink sink;
    tm_DocumentReportJob job(in, reports(), sink, tm_DocumentReportJob::Mode::Windowed, {true, true, true},
                             bundle);
    ASSERT_TRUE(job.begin());
    while (job.hasNext())
        job.processNext();
    job.end();

    EXPECT_EQ(job.report().processedCount(), 2);
    EXPECT_EQ(job.report().filesWithErrors(), 1);
    const QString text = readText(job.report().path());
    EXPECT_TRUE(
        text.contains(QStringLiteral("Note(s) on File: %1\r\nEmbedded Graphic is used in this document\n")
                          .arg(QFileInfo(in + QStringLiteral("embedded.plwx")).absoluteFilePath())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Error(s) Processing File: %1\r\n")
                                  .arg(QFileInfo(in + QStringLiteral("empty.plwx")).absoluteFilePath())))
        << text.toStdString();
    EXPECT_EQ(pwtest::fileMode(job.report().path()), 0600);
}
