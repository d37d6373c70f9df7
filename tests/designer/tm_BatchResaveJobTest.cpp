#include <gtest/gtest.h>

#include <QTextStream>

#include "DesignerTestSupport.h"
#include "designer/tm_BatchResaveJob.h"
#include "designer/tm_CommandLine.h"
#include "designer/tm_DocumentFiles.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"

using namespace designertest;

namespace {

QByteArray NativeBytes()
{
    const std::unique_ptr<dm_MWModel> model = pwtest::makeSampleProject(1, 2);
    return pwtest::projectBytes(*model);
}

QByteArray SiblingBytes()
{
    QFile file(pwtest::fixturePath(QStringLiteral("persistence/corvane/party-invitation.cvx")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct RunResult
{
    int exitCode = -1;
    QString out;
    QString errors;
};

class BatchResave : public ::testing::Test
{
protected:
    QString src(const QString& relative = QString()) const
    {
        return mDir.path() + QStringLiteral("/in/") + relative;
    }
    QString dst(const QString& relative = QString()) const
    {
        return mDir.path() + QStringLiteral("/out/") + relative;
    }
    QString reports() const { return mDir.path() + QStringLiteral("/Documents"); }
    QString report() const { return readText(reports() + QStringLiteral("/TMErrorLog.txt")); }

    RunResult run(const QString& source, const QString& reportFolder = QString())
    {
        QDir().mkpath(dst());
        QDir().mkpath(reports());
        RunResult result;
        QTextStream out(&result.out);
        QTextStream errors(&result.errors);
        result.exitCode = tm_CommandLine::BatchResave(source, dst(), out, errors,
                                                      reportFolder.isEmpty() ? reports() : reportFolder);
        return result;
    }

    QTemporaryDir mDir;
};

} // namespace

// A tree with a native document two levels deep, a sibling document named .xml, files of other types,
// an unreadable document and two sources that map to one destination.
TEST_F(BatchResave, TreeGoesToTheSameRelativePaths)
{
    writeFile(src(QStringLiteral("a/b/deep.plwx")), NativeBytes());
    writeFile(src(QStringLiteral("one/sibling.xml")), SiblingBytes());
    writeFile(src(QStringLiteral("picture.png")), QByteArray("\x89PNG\r\n\x1a\n", 8));
    writeFile(src(QStringLiteral("notes.txt")), "notes");
    writeFile(src(QStringLiteral("broken.plwx")), "<?xml version=\"1.0\"?><MWDocument><Panel");
    writeFile(src(QStringLiteral("c/twin.plwx")), NativeBytes());
    writeFile(src(QStringLiteral("c/twin.xml")), SiblingBytes());

    const RunResult result = run(src());
    EXPECT_EQ(result.exitCode, tm_CommandLine::kExitSomeFileFailed);
    EXPECT_EQ(result.out.toStdString(), "*****Done! Summary:Files Processed: 5 Files with Errors:2")
        << report().toStdString();
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.toStdString();

    for (const QString& written : {QStringLiteral("a/b/deep.plwx"), QStringLiteral("one/sibling.plwx"),
                                   QStringLiteral("c/twin.plwx")}) {
        SCOPED_TRACE(written.toStdString());
        EXPECT_EQ(tm_DocumentFiles::KindOfFile(dst(written)), tm_DocumentFiles::Kind::Native);
    }
    EXPECT_FALSE(QFileInfo::exists(dst(QStringLiteral("broken.plwx"))));
    EXPECT_FALSE(QFileInfo::exists(dst(QStringLiteral("picture.plwx"))));
    EXPECT_FALSE(QFileInfo::exists(dst(QStringLiteral("notes.plwx"))));

    const QString text = report();
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\n** Log Begin **\r\n")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("Error(s) Processing File: %1\r\n").arg(src(QStringLiteral("broken.plwx")))));
    // The sibling document sorts after the native one and is the one left unsaved.
    EXPECT_TRUE(
        text.contains(QStringLiteral("Error(s) Processing File: %1\r\nCan not Convert file (Got Unknown "
                                     "Exception)\r\nNot saved: %2 is saved as %3 already\n")
                          .arg(src(QStringLiteral("c/twin.xml")), src(QStringLiteral("c/twin.plwx")),
                               dst(QStringLiteral("c/twin.plwx")))));
    EXPECT_TRUE(text.endsWith(QString(67, u'=') +
                              QStringLiteral("\r\nSummary: Files Processed: 5, and Files with "
                                             "Errors:2\r\n") +
                              QString(67, u'=') + QStringLiteral("** Log End **\n")));
}

TEST_F(BatchResave, CleanRunsAppendTheirBlocks)
{
    writeFile(src(QStringLiteral("card.plwx")), NativeBytes());
    EXPECT_EQ(run(src()).exitCode, tm_CommandLine::kExitOk);
    const RunResult second = run(src(QStringLiteral("card.plwx")));
    EXPECT_EQ(second.exitCode, tm_CommandLine::kExitOk);
    EXPECT_EQ(second.out, QStringLiteral("*Done! Summary:Files Processed: 1 Files with Errors:0"));
    EXPECT_EQ(report().count(QStringLiteral("** Log Begin **")), 2);
    EXPECT_EQ(report().count(QStringLiteral("** Log End **")), 2);
    EXPECT_FALSE(report().contains(QStringLiteral("Error(s)")));
    EXPECT_TRUE(QFileInfo(dst(QStringLiteral("card.plwx"))).isFile());
}

TEST_F(BatchResave, SingleFileMapsIntoTheFolderItself)
{
    writeFile(src(QStringLiteral("deep/inside/one.xml")), SiblingBytes());
    const std::vector<tm_BatchResaveJob::Entry> entries =
        tm_BatchResaveJob::MatchDocuments(src(QStringLiteral("deep/inside/one.xml")), dst());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].destination, QDir::cleanPath(dst(QStringLiteral("one.plwx"))));
    EXPECT_TRUE(tm_BatchResaveJob::MatchDocuments(src(QStringLiteral("missing")), dst()).empty());
}

TEST_F(BatchResave, UsageAndReportFailures)
{
    writeFile(src(QStringLiteral("card.plwx")), NativeBytes());
    RunResult missing = run(src(QStringLiteral("nothing-here")));
    EXPECT_EQ(missing.exitCode, tm_CommandLine::kExitUsage);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("Please input valid location first!")));

    // The report folder is a file: the report cannot be created, which is never silent.
    writeFile(mDir.path() + QStringLiteral("/not-a-folder"), "x");
    const RunResult blocked = run(src(), mDir.path() + QStringLiteral("/not-a-folder"));
    EXPECT_EQ(blocked.exitCode, tm_CommandLine::kExitSomeFileFailed);
    EXPECT_TRUE(blocked.errors.contains(QStringLiteral("TMErrorLog.txt"))) << blocked.errors.toStdString();
    EXPECT_TRUE(QFileInfo(dst(QStringLiteral("card.plwx"))).isFile());
}

TEST_F(BatchResave, StopFinishesTheCurrentFile)
{
    for (const char* name : {"a.plwx", "b.plwx", "c.plwx"})
        writeFile(src(QString::fromLatin1(name)), NativeBytes());
    QDir().mkpath(dst());
    QDir().mkpath(reports());
    RecordingSink sink;
    tm_BatchResaveJob job(src(), dst(), reports(), sink);
    EXPECT_TRUE(job.begin());
    EXPECT_EQ(sink.range, 3);
    job.processNext();
    job.stop();
    EXPECT_FALSE(job.hasNext());
    job.end();
    EXPECT_EQ(job.report().processedCount(), 1);
    EXPECT_TRUE(QFileInfo(dst(QStringLiteral("a.plwx"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(dst(QStringLiteral("b.plwx"))));
    EXPECT_TRUE(
        sink.console.startsWith(QStringLiteral("Checking files under source location...\r\nProcessing: ")));
    EXPECT_TRUE(sink.console.endsWith(QStringLiteral("Done! Summary:Files Processed: 1 with Errors:0\r\n")));
    EXPECT_TRUE(report().contains(QStringLiteral("Summary: Files Processed: 1, and Files with Errors:0")));
}

// A file named as a document that holds nothing or no document, and a link to a document (links are
// not followed), are each an error naming the file: none is passed over as if it were not there.
TEST_F(BatchResave, EmptyGarbageAndLinkedDocumentsAreErrors)
{
    writeFile(src(QStringLiteral("good.plwx")), NativeBytes());
    writeFile(src(QStringLiteral("empty.plwx")), QByteArray());
    writeFile(src(QStringLiteral("garbage.plwx")), QByteArray("\x00\x01\xfe\xff garbage", 12));
    writeFile(mDir.path() + QStringLiteral("/elsewhere/real.plwx"), NativeBytes());
    ASSERT_TRUE(
        QFile::link(mDir.path() + QStringLiteral("/elsewhere/real.plwx"), src(QStringLiteral("link.plwx"))));
    ASSERT_TRUE(
        QFile::link(mDir.path() + QStringLiteral("/elsewhere"), src(QStringLiteral("linked-folder"))));

    const RunResult result = run(src());
    EXPECT_EQ(result.exitCode, tm_CommandLine::kExitSomeFileFailed);
    EXPECT_TRUE(result.out.endsWith(QStringLiteral("Done! Summary:Files Processed: 5 Files with Errors:4")))
        << result.out.toStdString();
    const QString text = report();
    for (const char* failed : {"empty.plwx", "garbage.plwx", "link.plwx", "linked-folder"})
        EXPECT_TRUE(text.contains(
            QStringLiteral("Error(s) Processing File: %1").arg(src(QString::fromLatin1(failed)))))
            << failed << "\n"
            << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("links are not followed")), 2);
    EXPECT_TRUE(QFileInfo(dst(QStringLiteral("good.plwx"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(dst(QStringLiteral("link.plwx"))));
    // The report names the person's files: it is theirs alone.
    EXPECT_EQ(pwtest::fileMode(reports() + QStringLiteral("/TMErrorLog.txt")), 0600);
}
