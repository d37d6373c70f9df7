#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "platform/UserDefaults.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/WidgetDocumentInteraction.h"

namespace {

using pf::FileDialogFolders::Kind;

// Clicks the dialog's Open (or Choose, Save) button.
void clickAccept(QFileDialog* dialog)
{
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            QTest::mouseClick(button, Qt::LeftButton);
    }
}

// Runs the open dialog, types `typed` into its file name and clicks Open; answers the folder the
// dialog opened in.
QString openAndChoose(pf::WidgetDocumentInteraction& interaction, const QString& typed, QList<QUrl>* chosen)
{
    QString openedIn;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        openedIn = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(name, nullptr);
        if (!name) {
            dialog->reject();
            return;
        }
        QTest::keyClicks(name, typed);
        clickAccept(dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "still open";
            dialog->reject();
        }
    });
    *chosen = interaction.askOpenLocations({});
    return openedIn;
}

} // namespace

TEST(FileDialogFolders, DialogsOpenInDocumentsOrPicturesThenWhereTheLastOneWas)
{
    const QDir home(QDir::homePath());
    const QString documents = home.filePath(QStringLiteral("Documents"));
    const QString cards = home.filePath(QStringLiteral("Documents/Cards"));
    const QString pictures = home.filePath(QStringLiteral("Pictures"));
    ASSERT_TRUE(home.mkpath(cards) && home.mkpath(pictures));
    QFile project(cards + QStringLiteral("/Birthday.plwx"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();
    pf::UserDefaults::standard().remove(QStringLiteral("LastDocumentsFolder"));
    pf::UserDefaults::standard().remove(QStringLiteral("LastPicturesFolder"));

    pf::WidgetDocumentInteraction interaction;
    QList<QUrl> chosen;
    EXPECT_EQ(openAndChoose(interaction, project.fileName(), &chosen), documents);
    EXPECT_EQ(chosen, QList<QUrl>{QUrl::fromLocalFile(project.fileName())});
    EXPECT_EQ(openAndChoose(interaction, QStringLiteral("Birthday.plwx"), &chosen), cards)
        << "where the last one was";
    EXPECT_EQ(chosen, QList<QUrl>{QUrl::fromLocalFile(project.fileName())});

    // Pictures are remembered apart from projects; a remembered folder that went is forgotten.
    EXPECT_EQ(pf::FileDialogFolders::folder(Kind::Pictures), pictures);
    const QString holiday = home.filePath(QStringLiteral("Pictures/Holiday"));
    ASSERT_TRUE(home.mkpath(holiday));
    pf::FileDialogFolders::remember(Kind::Pictures, holiday + QStringLiteral("/beach.jpg"));
    EXPECT_EQ(pf::FileDialogFolders::folder(Kind::Pictures), holiday);
    EXPECT_EQ(pf::FileDialogFolders::folder(Kind::Documents), cards);
    ASSERT_TRUE(QDir(holiday).removeRecursively());
    EXPECT_EQ(pf::FileDialogFolders::folder(Kind::Pictures), pictures);
    ASSERT_TRUE(QDir(pictures).removeRecursively());
    EXPECT_EQ(pf::FileDialogFolders::folder(Kind::Pictures), documents) << "no Pictures folder";
}

// A save refused in the remembered folder (no permission) does not send the next save dialog back there.
TEST(FileDialogFolders, SavesStartWhereThePersonCanWrite)
{
    const QDir home(QDir::homePath());
    const QString documents = home.filePath(QStringLiteral("Documents"));
    const QString locked = home.filePath(QStringLiteral("Documents/Locked"));
    ASSERT_TRUE(home.mkpath(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    pf::FileDialogFolders::remember(Kind::Documents, locked + QStringLiteral("/Card.plwx"));
    const bool writable = QFileInfo(locked).isWritable();
    EXPECT_EQ(pf::FileDialogFolders::folder(Kind::Documents), locked) << "opening may start there";
    if (!writable) {
        EXPECT_EQ(pf::FileDialogFolders::saveFolder(Kind::Documents), documents);
        EXPECT_EQ(pf::FileDialogFolders::saveFolderFor(locked, Kind::Documents), documents);
    }
    EXPECT_EQ(pf::FileDialogFolders::saveFolderFor(documents, Kind::Documents), documents);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(locked).removeRecursively();
    pf::UserDefaults::standard().remove(QStringLiteral("LastDocumentsFolder"));
    if (writable)
        GTEST_SKIP() << "every folder is writable for this user (root): the refusal is not reproduced";
}
