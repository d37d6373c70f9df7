/*
 * Gives each test a fresh update state and two scripts that play the installer and the
 * application. The scripts leave files in a temporary folder, which installerArguments() and
 * relaunched() look for, so a run can be checked even when another process started it. installer()
 * builds the command for use in the test process, while configureInstaller() stores the same
 * command in a settings file for the separate program.
 */
#include "SluicegateFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include "UpdateTestSupport.h"
#include "freshet/BRUpdateLocations.h"
#include "freshet/BRUpdaterKeys.h"

namespace {

std::unique_ptr<QSettings> installerSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Freshet"),
                                       QStringLiteral("sluicegate"));
}

} // namespace

const QString SluicegateFixture::kBundleId = QStringLiteral("org.example.SluiceTest");

SluicegateFixture::SluicegateFixture()
{
    // Files left by an earlier test have to go before the preferences are opened, or its pending
    // update could be read back.
    QFile::remove(BRUpdateLocations::preferenceFile(kBundleId));
    QDir(updateFolder()).removeRecursively();
    preferences = BRSharedPreference::sharedPreferenceWithBundleID(kBundleId);
    const QByteArray scratch = mScratch.path().toUtf8();
    // Each argument goes on its own line. The list is written under a temporary name and then
    // renamed, so a test never reads a half-written installer.txt.
    mFakeInstaller =
        updatetest::writeScript(mScratch.path(), QStringLiteral("fake-installer"),
                                "printf '%s\\n' \"$@\" > '" + scratch +
                                    "/installer.tmp'\n"
                                    "mv '" +
                                    scratch + "/installer.tmp' '" + scratch + "/installer.txt'\n");
    mFakeApplication = updatetest::writeScript(mScratch.path(), QStringLiteral("fake-application"),
                                               "touch '" + scratch + "/relaunched'\n");
}

SluicegateFixture::~SluicegateFixture()
{
    // The settings live outside the scratch folder and would otherwise stay in force for later
    // tests.
    installerSettings()->clear();
    updatetest::flushDeferredDeletes();
}

QString SluicegateFixture::updateFolder() const
{
    return BRUpdateLocations::updateFolder(kBundleId);
}

QString SluicegateFixture::placePackage(const QString& name) const
{
    QDir().mkpath(updateFolder());
    const QString path = QDir(updateFolder()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("package");
    return path;
}

void SluicegateFixture::setPendingUpdate(const QString& localPath, const QString& remoteUrl)
{
    ASSERT_TRUE(preferences->setUpdateInfo(QVariantMap{
        {QLatin1String(kBRUpdaterUpdateInfoIDKey), QStringLiteral("101")},
        {QLatin1String(kBRUpdaterUpdateInfoTypeKey), kBRUpdateTypeFree},
        {QLatin1String(kBRUpdaterUpdateInfoRemoteUrlKey), remoteUrl},
        {QLatin1String(kBRUpdaterUpdateInfoLocalUrlKey), localPath},
        {QLatin1String(kBRUpdaterUpdateInfoStatusKey), kBRUpdateStatusDownloaded},
    }));
}

BRInstallerCommand SluicegateFixture::installer(const QStringList& packageTypes) const
{
    return BRInstallerCommand(mFakeInstaller, {QStringLiteral("--install"), QStringLiteral("%f")},
                              packageTypes);
}

void SluicegateFixture::configureInstaller(const QStringList& packageTypes) const
{
    // The values are in the file at the latest when this object is destroyed on return, so a
    // program started afterwards can read them.
    const std::unique_ptr<QSettings> settings = installerSettings();
    settings->setValue(QStringLiteral("Installer/Program"), mFakeInstaller);
    settings->setValue(QStringLiteral("Installer/Arguments"),
                       QStringList{QStringLiteral("--install"), QStringLiteral("%f")});
    settings->setValue(QStringLiteral("Installer/PackageTypes"), packageTypes);
}

QStringList SluicegateFixture::installerArguments() const
{
    QFile file(QDir(mScratch.path()).filePath(QStringLiteral("installer.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The script ends each argument with a line break, so two arguments split into three parts, of
    // which the empty last one is dropped. An empty argument would vanish in the same way.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool SluicegateFixture::relaunched() const
{
    return QFile::exists(QDir(mScratch.path()).filePath(QStringLiteral("relaunched")));
}

pid_t SluicegateFixture::endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForStarted();
    // QProcess reports 0 as the identifier once the process has ended, so it is read between start
    // and finish.
    const pid_t pid = pid_t(process.processId());
    process.waitForFinished();
    return pid;
}
