/*
 * Checks how a file description is built from a URL or from a map of attributes, and what it
 * reports as URL, type code, store type, type name, UTI and model type name. The fixture installs
 * a fake document-types service, so the mapping from extension to type is fixed here and does not
 * come from the application. Most tests write a small file into the scratch folder, describe it
 * and compare the answers. Failures are judged by captured log lines as well as by return values,
 * so a capture has to exist before the call it watches.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "LogLines.h"
#include "ScratchFolder.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileDescription.h"

namespace {

constexpr quint32 kNativeFileType = 0x4D574443; // "MWDC"

// Knows one extension and one type code. Other input gives 0 or a null string, which lets a test
// tell a known type from an unknown one.
class FakeDocumentTypes : public ds_DocumentTypes
{
public:
    quint32 GetFileTypeForExtension(const QString& extension) const override
    {
        return extension == QStringLiteral("plwx") ? kNativeFileType : 0;
    }
    QString GetStoreTypeForFileType(quint32 fileType) const override
    {
        return fileType == kNativeFileType ? QStringLiteral("XML") : QString();
    }
    QString GetDocumentTypeNameForFileType(quint32 fileType) const override
    {
        return fileType == kNativeFileType ? QStringLiteral("Plumewick Project") : QString();
    }
};

class FileDescription : public ScratchFolder
{
protected:
    FakeDocumentTypes mTypes;
    // Declared after mTypes, whose address it is given. Members are destroyed in reverse order, so
    // the override ends before the fake does.
    const pf::ServiceOverride<ds_DocumentTypes::Installation> mInstalled{&mTypes};
};

const QByteArray kNative =
    R"(<?xml version="1.0" encoding="UTF-8"?><MWDocument modelType="MWGC"><Resource/></MWDocument>)";

} // namespace

TEST_F(FileDescription, NativeFileIsTypedByItsExtension)
{
    const QString path = makeFile(QStringLiteral("card.plwx"), kNative);
    const auto description = ds_FileDescription::FileDescription(QUrl::fromLocalFile(path));
    ASSERT_TRUE(description);
    // The canonical path is expected because a temporary folder can itself lie behind a symbolic
    // link.
    EXPECT_EQ(description->GetUrl(), QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath()));
    EXPECT_EQ(description->GetTypeCode(), kNativeFileType);
    EXPECT_EQ(description->GetCreatorCode(), 0u);
    EXPECT_EQ(description->GetStoreType(), QStringLiteral("XML"));
    EXPECT_EQ(description->GetTypeName(), QStringLiteral("Plumewick Project"));
    EXPECT_EQ(description->GetUTI(), QStringLiteral("com.brellinor.torvel.xml.v1"));
    EXPECT_EQ(description->GetModelTypeName(), QStringLiteral("MWGC"));
}

TEST_F(FileDescription, FileSystemTypeCodeWinsOverTheExtension)
{
    // This code differs from the one the fake gives for plwx, so the result shows which source was
    // used.
    const QVariantMap attributes{{ds_FileDescription::kFileHFSTypeCodeKey, 0x4D57534Eu}};
    const ds_FileDescription description(QVariantMap{
        {kFileAttributesKey, attributes}, {kFileUrlKey, QUrl::fromLocalFile(QStringLiteral("/tmp/x.plwx"))}});
    EXPECT_EQ(description.GetTypeCode(), 0x4D57534Eu);
}

TEST_F(FileDescription, UnknownAndMissingFiles)
{
    const QString plain = makeFile(QStringLiteral("notes"), "hello");
    const auto description = ds_FileDescription::FileDescription(QUrl::fromLocalFile(plain));
    ASSERT_TRUE(description);
    EXPECT_EQ(description->GetTypeCode(), 0u);
    EXPECT_NE(description->GetUTI(), QStringLiteral("com.brellinor.torvel.xml.v1"));
    EXPECT_TRUE(description->GetTypeName().isNull());

    ErrorLogCapture failures;
    // A missing file gives an empty result without a log line. The invalid URL below gives an
    // empty result and one line.
    EXPECT_FALSE(ds_FileDescription::FileDescription(
        QUrl::fromLocalFile(mFolder.filePath(QStringLiteral("gone.plwx")))));
    EXPECT_EQ(failures.count(), 0u); // the caller reports it
    EXPECT_FALSE(ds_FileDescription::FileDescription(QUrl()));
    EXPECT_EQ(countFrom(failures, "ds_FileDescription.cpp"), 1u);

    // Replaces the fixture's fake with no service for the rest of the test, so even a plwx file
    // gets type code 0.
    const pf::ServiceOverride<ds_DocumentTypes::Installation> none(nullptr);
    const QString native = makeFile(QStringLiteral("other.plwx"), kNative);
    EXPECT_EQ(ds_FileDescription::FileDescription(QUrl::fromLocalFile(native))->GetTypeCode(), 0u);
}

TEST_F(FileDescription, SymbolicLinkIsDescribedByItsTarget)
{
    const QString target = makeFile(QStringLiteral("target.plwx"), kNative);
    const QString link = mFolder.filePath(QStringLiteral("link.plwx"));
    ASSERT_TRUE(QFile::link(target, link));
    const auto description = ds_FileDescription::FileDescription(QUrl::fromLocalFile(link));
    ASSERT_TRUE(description);
    EXPECT_EQ(description->GetUrl(), QUrl::fromLocalFile(QFileInfo(target).canonicalFilePath()));
}

TEST_F(FileDescription, ModelTypeNameOnlyForXmlWithTheAttribute)
{
    // The binary content needs its explicit length of 6, since a plain C string would end at the
    // first zero, after three bytes.
    const struct
    {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"legacy.bin", QByteArray("\x0D\xF0\x03\x00\x01\x00", 6)},
        {"plain.plwx", R"(<?xml version="1.0"?><MWDocument/>)"},
        {"empty.plwx", QByteArray()},
    };
    for (const auto& c : cases) {
        const auto description = ds_FileDescription::FileDescription(
            QUrl::fromLocalFile(makeFile(QString::fromLatin1(c.name), c.content)));
        ASSERT_TRUE(description);
        // Created after the description and anew for each case, so it counts just what
        // GetModelTypeName logs.
        ErrorLogCapture failures;
        EXPECT_TRUE(description->GetModelTypeName().isNull()) << c.name;
        EXPECT_EQ(countFrom(failures, "ds_FileDescription.cpp"), 1u) << c.name;
    }
}
