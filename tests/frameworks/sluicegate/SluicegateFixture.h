#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <memory>

#include <QStringList>
#include <QTemporaryDir>

#include "freshet/BRSharedPreference.h"
#include "sluicegate/BRInstallerCommand.h"

// A pending update of a test application, a fake installer that records its arguments and a fake
// application that notes when it is started again.
class SluicegateFixture : public ::testing::Test
{
protected:
    SluicegateFixture();
    ~SluicegateFixture() override;

    static const QString kBundleId;

    QString updateFolder() const;
    // Writes a package of that name into the update folder and returns its path.
    QString placePackage(const QString& name) const;
    void setPendingUpdate(const QString& localPath,
                          const QString& remoteUrl = QStringLiteral("https://x.test/101.pkg"));

    BRInstallerCommand installer(const QStringList& packageTypes = {QStringLiteral("pkg")}) const;
    // Makes the installer program read the same command from its settings.
    void configureInstaller(const QStringList& packageTypes = {QStringLiteral("pkg")}) const;

    // The installer's arguments, empty while it has not run.
    QStringList installerArguments() const;
    bool relaunched() const;
    QString fakeApplication() const { return mFakeApplication; }

    // The identifier of a process that has already ended.
    static pid_t endedProcessId();

    std::unique_ptr<BRSharedPreference> preferences;

private:
    QTemporaryDir mScratch;
    QString mFakeInstaller;
    QString mFakeApplication;
};
