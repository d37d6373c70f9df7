/*
 * Checks the commands that mail a project and prepare its print settings, with services replaced
 * so that no mail is sent. The fixture's stubs store the recorded events and the mailed paths,
 * which the tests then compare. The file name for a mail comes from a layout name, which can hold
 * any text, so the tests cover both the cleaning of that name and the place where the file ends
 * up.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "DocumentTestSupport.h"
#include "document/mw_DocumentCommands.h"
#include "foundation/cf_FileManager.h"
#include "model/SPanel.h"

namespace {

namespace commands = mw_DocumentCommands;

// Stub services recording what the commands asked for; the originals come back afterwards.
class Commands : public ::testing::Test
{
protected:
    struct Event
    {
        int type, id;
        QString message;
    };
    // The vector and the list are declared before the overrides whose lambdas write to them, so
    // they are built first and outlive those overrides.
    std::vector<Event> events;
    QStringList mailed;

    const pf::ServiceOverride<commands::RecordEvent> recordEvent{
        [this](int type, int id, const QString& message) {
            events.push_back({type, id, message});
        }};
    const pf::ServiceOverride<commands::MailFiles> mailFiles{[this](const QStringList& files) {
        mailed = files;
        return true;
    }};
};

TEST(DocumentCommands, EmailNamesAreOnePlainFileName)
{
    // Separators, quotes and line breaks become "_", dots and spaces are trimmed from both ends,
    // and an empty result becomes "Untitled". So "../../etc/passwd" turns into ".._.._etc_passwd"
    // and, once trimmed, "_.._etc_passwd"; ".." trims to nothing.
    const struct
    {
        const char* layout;
        const char* expected;
    } cases[] = {
        {"Birthday Card", "Birthday Card.plwx"},
        {"a/b\\c", "a_b_c.plwx"},
        {"..", "Untitled.plwx"},
        {"../../etc/passwd", "_.._etc_passwd.plwx"},
        {"say \"hi\" 'now'", "say _hi_ _now_.plwx"},
        {"two\nlines\r", "two_lines_.plwx"},
        {"", "Untitled.plwx"},
        {" .hidden. ", "hidden.plwx"},
    };
    for (const auto& c : cases) {
        const QString name = commands::emailFileName(QString::fromUtf8(c.layout), QStringLiteral("plwx"));
        EXPECT_EQ(name, QString::fromUtf8(c.expected)) << c.layout;
        // QFileInfo cuts at the last separator, so equality shows that the name holds no folder
        // part.
        EXPECT_EQ(QFileInfo(name).fileName(), name);
    }
}

TEST_F(Commands, EmailedProjectIsNamedAfterTheLayoutAndStaysInTheTemporaryFolder)
{
    auto document = doctest::sampleDocument(2, 1);
    document->setFileType(document->documentTypes().defaultType());
    const QString temporary = cf_FileManager::Instance().GetTemporaryDirectoryURL().toLocalFile();
    // A file beside the temporary folder that a name with ".." would reach.
    const QString outside =
        QFileInfo(QDir::cleanPath(temporary)).absolutePath() + QStringLiteral("/escape.plwx");
    QFile bait(outside);
    ASSERT_TRUE(bait.open(QIODevice::WriteOnly));
    bait.write("keep me");
    bait.close();

    // The first panel's layout name supplies the file name; changing it in the model takes the
    // write key.
    document->panels()
        .front()
        ->panelRef(pwtest::ModelWriteAccess::key())
        ->SetLayoutName(QStringLiteral("../escape"));
    ASSERT_TRUE(commands::runSendViaEmailDocument(*document));
    ASSERT_EQ(mailed.size(), 1);
    const QFileInfo sent(mailed.front());
    // "../escape" becomes ".._escape", and trimming the leading dots leaves "_escape".
    EXPECT_EQ(sent.fileName(), QStringLiteral("_escape.plwx"));
    // Both sides are cleaned because one may end in a slash and the other not.
    EXPECT_EQ(QDir::cleanPath(sent.absolutePath()), QDir::cleanPath(temporary));
    EXPECT_TRUE(sent.exists());
    EXPECT_TRUE(QFile::exists(outside)) << "nothing outside the temporary folder is touched";
    QFile::remove(outside);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, 107);
    EXPECT_EQ(events[0].message, QStringLiteral("email the content of the document"));

    // The same name again replaces the earlier file; a failed mailer reports failure.
    const pf::ServiceOverride<commands::MailFiles> failing([](const QStringList&) { return false; });
    // The newer override takes the place of the fixture's while it lives, so this send fails after
    // the file has been written.
    EXPECT_FALSE(commands::runSendViaEmailDocument(*document));
    EXPECT_EQ(events.size(), 1u) << "no event for a mail that was not sent";
}

TEST_F(Commands, PrintSettingsFollowTheProjectType)
{
    // Fixed defaults keep the result independent of the machine's printer and show that the
    // command adds to them instead of replacing them.
    const pf::ServiceOverride<commands::DefaultPrintSettings> defaults([] {
        return QVariantMap{{QStringLiteral("copies"), 1}};
    });
    auto label = doctest::sampleDocument(1, 0, doctest::kLabel);
    const QVariantMap settings = commands::initialPrintSettings(*label);
    EXPECT_EQ(settings.value(QStringLiteral("copies")), 1) << "the defaults are kept";
    EXPECT_EQ(settings.value(QStringLiteral("canModifyMargins")), true);
    EXPECT_EQ(settings.value(QStringLiteral("overlap")), 0.0);
    EXPECT_TRUE(settings.contains(QStringLiteral("rowRange")));
}

} // namespace
