#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A test fixture with a private folder for the files a test writes.
class ScratchFolder : public ::testing::Test
{
protected:
    QString makeFile(const QString& name, const QByteArray& content)
    {
        const QString path = mFolder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir mFolder;
};
