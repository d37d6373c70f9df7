#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "document/mw_Document.h"
#include "merge/MergeCommands.h"
#include "document/mw_MergeSettings.h"
#include "foundation/ErrorLogCapture.h"
#include "merge/mrg_MergeWizard.h"
#include "model/dm_MWModelRegistry.h"
#include "platform/HelpManager.h"
#include "support/ModalAnswer.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    return file.fileName();
}

int page(const mrg_MergeWizard& wizard)
{
    return wizard.findChild<QStackedWidget*>()->currentIndex();
}

void shoot(mrg_MergeWizard& wizard, const QString& name)
{
    wizard.show();
    wizard.grab().save(pwtest::outputPath("merge/" + name));
}

} // namespace

TEST(mrg_MergeWizard, ATextFileGivesFieldsRecordsAndBrowsing)
{
    QTemporaryDir dir;
    const QString csv =
        writeFile(dir, "guests.csv",
                  "Name,,City\n\"Smith, Ann\",x,Paris\nBob,,\"Rome\"\n" + QByteArray("Cleo,y,Oslo\n"));
    mrg_MergeWizard wizard;
    mw_MergeSettings given;
    wizard.prepareForLaunchWithSettings(&given);
    EXPECT_EQ(page(wizard), 0);

    wizard.settings()->setMergeSourceType(mw_MergeSettings::TextFile);
    wizard.onNext();
    EXPECT_EQ(page(wizard), 2);
    wizard.settings()->setUseFirstRecordAsFields(true);
    wizard.settings()->setFilePath(csv);
    EXPECT_EQ(wizard.settings()->mergeFields(), (QStringList{"Name", "City"}));
    ASSERT_EQ(wizard.settings()->mergeRecords().size(), 3);
    EXPECT_EQ(wizard.settings()->mergeRecords().front().toMap().value("Name"), "Smith, Ann");
    EXPECT_EQ(wizard.selectedRecordIndex(), 0);
    wizard.onLastRecord();
    EXPECT_EQ(wizard.selectedRecordIndex(), 2);
    wizard.onNextRecord();
    EXPECT_EQ(wizard.selectedRecordIndex(), 2);
    wizard.onPreviousRecord();
    EXPECT_EQ(wizard.selectedRecordIndex(), 1);
    shoot(wizard, "wizard-text-file.png");

    // Without the header option the fields are numbered and the first line is a record.
    wizard.settings()->setUseFirstRecordAsFields(false);
    EXPECT_EQ(wizard.settings()->mergeFields(), (QStringList{"Field0", "Field1", "Field2"}));
    EXPECT_EQ(wizard.settings()->mergeRecords().size(), 4);

    wizard.onBack();
    EXPECT_EQ(page(wizard), 0);
}

TEST(mrg_MergeWizard, BadFilesSaySoAndMergeNothing)
{
    ErrorLogCapture log;
    QTemporaryDir dir;
    mrg_MergeWizard wizard;
    mw_MergeSettings given(QVariantMap{
        {"mergeSourceType", 1u}, {"selectedWizardTabIndex", 2}, {"useFirstRecordAsFields", true}});
    wizard.prepareForLaunchWithSettings(&given);
    EXPECT_EQ(page(wizard), 2);
    for (const QByteArray& content :
         {QByteArray("\x89PNG\0\0\0", 7), QByteArray(""), QByteArray("A,B\n1,2,3\n")}) {
        wizard.settings()->setFilePath(writeFile(dir, "bad.csv", content));
        EXPECT_TRUE(wizard.settings()->mergeRecords().isEmpty());
        EXPECT_TRUE(wizard.settings()->mergeFields().isEmpty());
        EXPECT_FALSE(wizard.problemText().isEmpty());
    }
    shoot(wizard, "wizard-bad-file.png");

    // What a large file loses at the limits is said; what was read is merged.
    wizard.settings()->setFilePath(
        writeFile(dir, "wide.csv", "Name" + QByteArray(",x").repeated(1200) + "\nAnn\n"));
    EXPECT_EQ(wizard.settings()->mergeRecords().size(), 1);
    EXPECT_TRUE(wizard.problemText().contains(QLatin1String("more than 1000 values")))
        << wizard.problemText().toStdString();
    shoot(wizard, "wizard-cut-file.png");

    // An unknown source type stays on the first page.
    wizard.onBack();
    wizard.settings()->setMergeSourceType(7);
    wizard.onNext();
    EXPECT_EQ(page(wizard), 0);
    EXPECT_GT(log.take(), 0u);
}

TEST(mrg_MergeWizard, AddressBookPeopleElseGroupsElseEveryone)
{
    mrg_MergeWizard wizard;
    wizard.setAddressBookFiles(
        {pwtest::fixturePath("merge/people-3.0.vcf"), pwtest::fixturePath("merge/people-4.0.vcf")});
    mw_MergeSettings given;
    wizard.prepareForLaunchWithSettings(&given);
    wizard.onNext();
    EXPECT_EQ(page(wizard), 1);
    // Nothing chosen: every person of both files once, those in no group too; the card with only a
    // display name is named by it.
    EXPECT_EQ(wizard.findChild<QListWidget*>("people")->count(), 5);
    EXPECT_EQ(wizard.settings()->mergeRecords().size(), 5);
    EXPECT_EQ(wizard.settings()->mergeFields().size(), 19);

    auto* groups = wizard.findChild<QListWidget*>("groups");
    auto* people = wizard.findChild<QListWidget*>("people");
    groups->item(1)->setSelected(true); // Friends
    EXPECT_EQ(wizard.settings()->mergeRecords().size(), 2);
    people->item(1)->setSelected(true); // Bob
    EXPECT_EQ(wizard.settings()->selectedAddressBookRecords(), QStringList{"person:bob"});
    ASSERT_EQ(wizard.settings()->mergeRecords().size(), 1);
    EXPECT_EQ(wizard.settings()->mergeRecords().front().toMap().value("FirstName"), "Bob");
    shoot(wizard, "wizard-address-book.png");

    // Reopened on the address-book page, the records are read again at once.
    int code = -1;
    wizard.beginSheetWithSettings(nullptr, [&](int result) { code = result; });
    wizard.onFinish();
    EXPECT_EQ(code, 1);
    mrg_MergeWizard again;
    again.prepareForLaunchWithSettings(wizard.settings().get());
    EXPECT_EQ(page(again), 1);
    ASSERT_EQ(again.settings()->mergeRecords().size(), 1) << "the picker shows the stored choice";
    EXPECT_EQ(again.settings()->mergeRecords().front().toMap().value("FirstName"), "Bob");
    again.beginSheetWithSettings(nullptr, [&](int result) { code = result; });
    again.onCancel();
    EXPECT_EQ(code, 0);
}

// Cards without a UID are known by their place in their file: another file starts with no choice, not
// with the people who stand where the chosen ones stood.
TEST(mrg_MergeWizard, OtherAddressBookFilesStartWithNoChoice)
{
    mrg_MergeWizard wizard;
    wizard.setAddressBookFiles({pwtest::fixturePath("merge/phone-export.vcf")});
    mw_MergeSettings given;
    wizard.prepareForLaunchWithSettings(&given);
    wizard.onNext();
    auto* people = wizard.findChild<QListWidget*>("people");
    ASSERT_GT(people->count(), 1);
    people->item(0)->setSelected(true);
    ASSERT_EQ(wizard.settings()->mergeRecords().size(), 1);

    wizard.setAddressBookFiles({pwtest::fixturePath("merge/people-2.1.vcf")});
    EXPECT_TRUE(people->selectedItems().isEmpty());
    EXPECT_EQ(wizard.settings()->mergeRecords().size(), people->count());
    // René has no address: his label would show only his name, which the window says.
    EXPECT_TRUE(wizard.findChild<QLabel*>("problem")->text().contains(
        QStringLiteral("1 person has no postal address.")));
}

// An export with many lines the reader passes over says how many in one line, with the list a click away,
// and the window stays the size it was.
TEST(mrg_MergeWizard, ManyReadProblemsAreOneLineWithTheListAClickAway)
{
    QTemporaryDir dir;
    const QByteArray broken = QByteArray("no property here\r\n").repeated(41);
    const QString file =
        writeFile(dir, "phone.vcf", broken + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ant;Ann;;;\r\nEND:VCARD\r\n");
    ErrorLogCapture log;
    mrg_MergeWizard wizard;
    const int height = wizard.sizeHint().height();
    wizard.setAddressBookFiles({file});
    mw_MergeSettings given;
    wizard.prepareForLaunchWithSettings(&given);
    wizard.onNext();
    ASSERT_EQ(page(wizard), 1);
    EXPECT_EQ(wizard.problemText().count(QStringLiteral("Line ")), 41);
    auto* problem = wizard.findChild<QLabel*>("problem");
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->text().startsWith(QStringLiteral("41 problems"))) << problem->text().toStdString();
    EXPECT_LT(wizard.sizeHint().height(), height + 80) << "one line, not forty-one";
    shoot(wizard, "wizard-many-problems.png");

    QString shown;
    const auto details = pwtest::ModalAnswer<QDialog>([&](QDialog& dialog) {
        if (auto* text = dialog.findChild<QPlainTextEdit*>("problemDetails"))
            shown = text->toPlainText();
        dialog.reject();
    });
    emit problem->linkActivated(QStringLiteral("details"));
    EXPECT_TRUE(details.seen());
    EXPECT_EQ(shown, wizard.problemText());
}

TEST(mrg_MergeWizard, MergeCommandAdoptsTheSettingsOnFinishOnly)
{
    QTemporaryDir dir;
    const QString csv = writeFile(dir, "guests.csv", "Name\nAda\nGrace\n");
    mw_Document document;
    document.setMwModel(pwtest::makeSampleProject(1, 1, dm_MWModelRegistry::FourCharCode("MWLB")),
                        QStringLiteral("/projects/labels.plwx"));
    const auto choose = [&](bool finish) {
        return pwtest::ModalAnswer<mrg_MergeWizard>([&, finish](mrg_MergeWizard& wizard) {
            wizard.settings()->setMergeSourceType(mw_MergeSettings::TextFile);
            wizard.onNext();
            wizard.settings()->setUseFirstRecordAsFields(true);
            wizard.settings()->setFilePath(csv);
            finish ? wizard.onFinish() : wizard.onCancel();
        });
    };
    {
        const auto cancelled = choose(false);
        MergeCommands::runMailMergeAssistant(document);
        EXPECT_TRUE(cancelled.seen());
        EXPECT_TRUE(document.mergeSettings()->mergeRecords().isEmpty()) << "Cancel changes nothing";
    }
    {
        const auto finished = choose(true);
        MergeCommands::runMailMergeAssistant(document);
        EXPECT_TRUE(finished.seen());
        EXPECT_EQ(document.mergeSettings()->mergeRecords().size(), 2);
        EXPECT_EQ(document.mergeSettings()->mergeFields(), QStringList{"Name"});
    }

    QStringList opened;
    const pf::ServiceOverride<pf::HelpManager::Viewer> help(
        [&](const QString& anchor) { opened.append(anchor); });
    mrg_MergeWizard wizard;
    wizard.onHelp();
    EXPECT_EQ(opened, QStringList{QString::number(mrg_MergeWizard::kHelpAnchor)});
}
