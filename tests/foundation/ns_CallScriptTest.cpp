/*
 * Checks calls to named script handlers, with their parameter conversion and refusals, and the
 * start of a mail composer with files attached. Handlers are recorded in memory. The composer is a
 * small shell script that writes its arguments to a file beside itself, and the test waits for
 * that file to learn what the separate process received.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "ErrorLogCapture.h"
#include "foundation/AEDescUtils.h"
#include "foundation/ns_CallScript.h"
#include "foundation/sendmail.h"
#include "support/TestSupport.h"

namespace {

struct RecordingScript
{
    // The handler captures this, so the recorder must outlive the returned script and must not
    // move while the script is in use.
    ns_CallScript script()
    {
        // The key is in lower case because callHandler lowers the name before it looks it up. The
        // reply is out of order on purpose, for the sorting check.
        return ns_CallScript(ns_CallScript::Script{{"gettracks", [this](const QVariantList& parameters) {
                                                        calls << parameters;
                                                        return QVariant(QVariantList{"b", "A", "c"});
                                                    }}});
    }
    QList<QVariantList> calls;
};

// A stand-in composer that writes its arguments, one a line, into a file.
QString writeFakeComposer(const QTemporaryDir& dir)
{
    const QString program = dir.filePath("composer");
    QFile file(program);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The arguments go to a temporary name that is then renamed, so the final file appears
    // complete. Writing to it directly would let waitForFile read half of the text.
    file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
    // The script must be closed before it runs: Linux refuses to execute a file that is still open
    // for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

// The composer is a process of its own and may still be running when sendMail returns, hence the
// polling. After ten seconds the wait ends, so a composer that never writes fails the comparison
// instead of hanging the test.
QByteArray waitForFile(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path) && timer.elapsed() < 10000)
        QThread::msleep(20);
    return pwtest::readFile(path);
}

} // namespace

TEST(ns_CallScript, ParametersAreConvertedAndTheNameLowerCased)
{
    RecordingScript recorder;
    const ns_CallScript script = recorder.script();
    const QVariant result = script.callHandler("GetTracks", {7.9, QStringLiteral("Jazz")});
    ASSERT_EQ(recorder.calls.size(), 1);
    const QVariantList& passed = recorder.calls.first();
    ASSERT_EQ(passed.size(), 2);
    // The double 7.9 reaches the handler as a 32-bit integer, cut to 7 and not rounded to 8.
    EXPECT_EQ(passed[0].metaType(), QMetaType::fromType<qint32>());
    EXPECT_EQ(passed[0].toInt(), 7);
    EXPECT_EQ(passed[1].toString(), QStringLiteral("Jazz"));

    EXPECT_EQ(AEDescUtils::listOfStringsToArray(result.toList()), (QStringList{"b", "A", "c"}));
    EXPECT_EQ(AEDescUtils::listOfStringsToSortedArray(result.toList()), (QStringList{"A", "b", "c"}));
}

TEST(ns_CallScript, RefusedParametersAndUnknownHandlersGiveNothing)
{
    RecordingScript recorder;
    const ns_CallScript script = recorder.script();
    // One parameter of an unsupported type stops the whole call. The handler does not run, not
    // even with the valid 1 before it.
    EXPECT_FALSE(script.callHandler("gettracks", {1, QDateTime::currentDateTime()}).isValid());
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_FALSE(script.callHandler("missing", {1}).isValid());
    EXPECT_FALSE(ns_CallScript().callScript().isValid());
}

TEST(sendmail, StartsTheComposerWithEveryFileAttached)
{
    QTemporaryDir dir;
    const QString composer = writeFakeComposer(dir);
    ASSERT_FALSE(composer.isEmpty());
    ErrorLogCapture log;

    // The space and the accented letters check that each path arrives whole as one argument,
    // without being split or re-encoded.
    sendmail::sendMail({dir.filePath("a b.pdf"), dir.filePath(QString::fromUtf8("--\xC3\xA9t\xC3\xA9.jpg"))},
                       composer);
    EXPECT_EQ(waitForFile(composer + ".args"),
              "--attach\n" + dir.filePath("a b.pdf").toUtf8() + "\n--attach\n" +
                  dir.filePath(QString::fromUtf8("--\xC3\xA9t\xC3\xA9.jpg")).toUtf8() + "\n");

    // The file from the first run must go, or waitForFile would return at once with the old
    // arguments.
    QFile::remove(composer + ".args");
    sendmail::sendMail({}, composer);
    // The shell's printf runs its format once even without arguments, so a lone newline means that
    // none were passed.
    EXPECT_EQ(waitForFile(composer + ".args"), "\n");
    EXPECT_EQ(log.take(), 0u);

    // A composer that cannot be started is reported to the log.
    sendmail::sendMail({"x.pdf"}, dir.filePath("no-such-composer"));
    EXPECT_EQ(log.take(), 1u);
}
