#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include "foundation/cf_FileManager.h"
#include "foundation/col_SupportedGraphicFormats.h"
#include "platform/TypeIdentifiers.h"
#include "model/SGraphicDataCache.h"
#include "model/SPanel.h"
#include "model/SSiteGraphic.h"
#include "model/SSitePhotoFrame.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/col_ResourceRegistry.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/ds_SiteGraphicSource.h"
#include "support/FuzzSeeds.h"
#include "support/TestSupport.h"

// A scratch folder that holds the test's files and the program's temporary folder (TMPDIR points into
// it), with builders for graphic files and for projects that show them.
class ResourceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mScratch.isValid());
        mSavedTemp = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir(mScratch.path()).mkpath(QStringLiteral("tmp")));
        qputenv("TMPDIR", QFile::encodeName(path(QStringLiteral("tmp"))));
        ForgetSession();
    }

    void TearDown() override
    {
        ForgetSession();
        qputenv("TMPDIR", mSavedTemp);
    }

    // What a new run of the program would not have: cached pictures and the temporary folder.
    void ForgetSession()
    {
        SGraphicDataCache::Shared().Clear();
        ds_SiteGraphicSource::Instance().Clear();
        const QString temporary = temporaryFolder();
        if (!temporary.isEmpty())
            QDir(temporary).removeRecursively();
    }

    QString path(const QString& relative) const { return QDir(mScratch.path()).filePath(relative); }
    QString temporaryFolder() const
    {
        return QDir::cleanPath(cf_FileManager::Instance().GetTemporaryDirectoryURL().toLocalFile());
    }

    QString write(const QString& relative, const QByteArray& bytes) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }

    // An image of one colour with one random pixel, so that no two files share their content.
    static QImage picture(const QColor& colour, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        image.setPixel(0, 0, QRandomGenerator::global()->generate() | 0xFF000000u);
        return image;
    }

    static QByteArray encoded(const QImage& image, const char* format, int quality = -1)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format, quality);
        return bytes;
    }

    QString writePicture(const QString& relative, const QColor& colour, QSize size, const char* format)
    {
        return write(relative, encoded(picture(colour, size), format, 95));
    }

    QString writePDF(const QString& relative, const QColor& colour) const
    {
        const QString file = path(relative);
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Point));
        QPainter painter(&pdf);
        painter.fillRect(QRect(QPoint(0, 0), QSize(pdf.width(), pdf.height())), colour);
        return file;
    }

    static std::unique_ptr<dm_MWModel> project(const char (&type)[5] = "MWSN")
    {
        return dm_MWModelRegistry::TheRegistry().MakeModel(dm_MWModelRegistry::FourCharCode(type), 2,
                                                           QString());
    }

    // A user graphic made the way a placed file makes one: from the resource info of its copy.
    static HORef<SSite> placed(const QVariantMap& info, uint16_t kind = SSite::kGraphicKind)
    {
        HORef<SSite> site(kind == SSite::kPhotoFrameKind ? new SSitePhotoFrame()
                                                         : new SSiteGraphic(SSite::kGraphicKind));
        const QString copy =
            info.value(QString::fromLatin1(col_ResourceRegistry::kSitePropertyGraphicPathKey)).toString();
        const QString original =
            info.value(QString::fromLatin1(col_ResourceRegistry::kSitePropertyOriginalPathKey)).toString();
        EXPECT_EQ(site->GetGraphic().SetNames(QFileInfo(original).fileName().toUtf8(), copy.toUtf8()),
                  GraphicStruct::NamesFit::kWhole);
        site->GetGraphic().category =
            uint16_t(col_SupportedGraphicFormats::GetGraphicCategoryUTI(pf::TypeIdentifiers::forFile(copy)));
        site->GetGraphic().userGraphicFlag = 1;
        site->GetGraphic().refType = 1;
        EXPECT_TRUE(site->SetSiteUUID(
            info.value(QString::fromLatin1(col_ResourceRegistry::kSitePropertyGraphicUUIDKey)).toString()));
        EXPECT_TRUE(site->SetMiscOriginalPath(original));
        Placement& placement = site->GetSiteStruct().placement;
        placement.length = 512;
        placement.breadth = 512;
        return site;
    }

    static void putPhoto(SSite& site, const QVariantMap& info)
    {
        auto& frame = dynamic_cast<SSitePhotoFrame&>(site);
        frame.SetPhotoPath(
            info.value(QString::fromLatin1(col_ResourceRegistry::kSitePropertyGraphicPathKey)).toString());
        frame.SetPhotoOriginalPath(
            info.value(QString::fromLatin1(col_ResourceRegistry::kSitePropertyOriginalPathKey)).toString());
        frame.SetPhotoUUID(
            info.value(QString::fromLatin1(col_ResourceRegistry::kSitePropertyGraphicUUIDKey)).toString());
    }

    static QVariantMap takeIn(const QString& file)
    {
        return col_ResourceRegistry::sharedResourceRegistry().cacheResourceForGraphicFile(file);
    }

    static bool save(dm_MWModel& model, const QString& file)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!ds_FileRegistry::Instance().FormatModel(QUrl::fromLocalFile(file), model, 0))
            return false;
        keepAsFuzzSeed(QStringLiteral("native_document"), pwtest::readFile(file));
        return true;
    }

    static std::unique_ptr<dm_MWModel> open(const QString& file)
    {
        return ds_FileRegistry::Instance().MakeModel(QUrl::fromLocalFile(file), 0, 2, QString());
    }

    // Every file below the scratch folder, outside the program's temporary folder.
    QStringList filesOutsideTemporaryFolder() const
    {
        QStringList files;
        const QString temporary = temporaryFolder() + QLatin1Char('/');
        QDirIterator it(mScratch.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QDir::cleanPath(it.next());
            if (!file.startsWith(temporary))
                files << QDir(mScratch.path()).relativeFilePath(file);
        }
        files.sort();
        return files;
    }

    QTemporaryDir mScratch;
    QByteArray mSavedTemp;
};
