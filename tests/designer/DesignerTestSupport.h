#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "designer/tm_ToolSink.h"
#include "platform/PropertyList.h"

namespace designertest {

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Collects what a tool shows.
class RecordingSink : public tm_ToolSink
{
public:
    void setProgressRange(int maximum) override { range = maximum; }
    void setProgressValue(int value) override { values.append(value); }
    void appendToConsole(const QString& text) override { console += text; }

    int range = -1;
    QList<int> values;
    QString console;
};

// A bundle of our own: Info.plist, the designer font list, a graphic library and a layout folder.
class FixtureBundle
{
public:
    FixtureBundle()
    {
        writeFile(root() + QStringLiteral("/Info.plist"),
                  pf::PropertyList::write(
                      QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Fixture")}}));
        setFontList(QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif")});
    }
    QString root() const { return mDir.path(); }
    QString library() const { return root() + QStringLiteral("/SharedSupport/Graphics"); }
    QString layouts() const { return root() + QStringLiteral("/SharedSupport/Layouts"); }
    void setFontList(const QStringList& families)
    {
        writeFile(root() + QStringLiteral("/Resources/ToolModeFontList.plist"),
                  pf::PropertyList::write(QVariantMap{{QStringLiteral("kToolModeFontLimited"), families}}));
    }
    void removeFontList() { QFile::remove(root() + QStringLiteral("/Resources/ToolModeFontList.plist")); }

private:
    QTemporaryDir mDir;
};

} // namespace designertest
