#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "JourneyDriver.h"
#include "JourneySteps.h"
#include "JourneyWindows.h"
#include "support/FakeDocumentInteraction.h"
#include "support/TestSupport.h"

// Send as JPEG Pictures on a desktop whose mail composer fails, then on one whose composer hangs: each time
// the person is told the pictures were not sent and offered to save them, within seconds.
namespace {

using pwtest::JourneyDriver;
using pwtest::visibleWindow;

const QString kNotSent = QStringLiteral("The pictures could not be sent by mail.");

// A stand-in desktop tool on PATH running `body` (a shell script).
void fakeTool(const QTemporaryDir& bin, const char* name, const QByteArray& body)
{
    QFile script(bin.filePath(QLatin1String(name)));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write("#!/bin/sh\n" + body + '\n');
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

TEST(MailJourney, AFailedOrHangingComposerOffersToSaveThePictures)
{
    QTemporaryDir folder;
    QTemporaryDir bin;
    const QString project = QDir(folder.path()).filePath(QStringLiteral("Balloon Birthday.plwx"));
    const QString card = QDir(qEnvironmentVariable("PLUMEWICK_BUNDLE"))
                             .filePath(QStringLiteral("SharedSupport/Templates/Predesigned/Greeting Cards/"
                                                      "Birthday/Balloon Birthday.plwx"));
    ASSERT_TRUE(QFile::copy(card, project)) << card.toStdString();
    // The desktop names a mail program, whose composer fails.
    fakeTool(bin, "xdg-mime", "echo mail.desktop");
    fakeTool(bin, "xdg-email", "echo 'xdg-email: no method available for opening mailto:' >&2; exit 3");
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + savedPath);

    pwtest::FakeDocumentInteraction interaction;
    const auto offers = [&interaction] {
        return std::count(interaction.confirmMessages.begin(), interaction.confirmMessages.end(), kNotSent);
    };
    JourneyDriver driver(
        {
            {"the project's window", [] { return visibleWindow<mw_WindowController>() != nullptr; },
             [] { pwtest::choose(visibleWindow<mw_WindowController>(), "runSendViaEmailJPEG:"); }},
            {"the failed composer's pictures are offered to be saved", [&] { return offers() == 1; },
             [&] {
                 fakeTool(bin, "xdg-email", "exec sleep 60");
                 pwtest::choose(visibleWindow<mw_WindowController>(), "runSendViaEmailJPEG:");
             }},
            {"the hanging composer's pictures are offered to be saved", [&] { return offers() == 2; },
             [] { QCoreApplication::exit(0); }},
        },
        30000);
    EXPECT_EQ(pwtest::runJourney(driver, &interaction, {}, {project}), 0);
    EXPECT_TRUE(driver.finished()) << "waited in vain: " << driver.failedStep().toStdString();
    // The desktop has a mail program: the person is told it did not take the message, not that none is set
    // up.
    ASSERT_FALSE(interaction.confirmInformatives.empty());
    EXPECT_TRUE(
        interaction.confirmInformatives.front().startsWith(QStringLiteral("The mail program did not take")))
        << interaction.confirmInformatives.front().toStdString();
    qputenv("PATH", savedPath);
}

} // namespace
