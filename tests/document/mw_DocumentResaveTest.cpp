// Opening a document through the document layer and saving it unchanged keeps what it shows.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "model/SPanel.h"
#include "model/SSite.h"
#include "model/dm_PanelRenderer.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"
#include "platform/Bundle.h"
#include "platform/DocumentController.h"
#include "platform/UserDefaults.h"
#include "support/FakeDocumentInteraction.h"
#include "support/TestSupport.h"

namespace {

// The colours a project shows: each site's colour codes and the effect colours it draws with, and each
// page drawn small.
struct Look
{
    // Per site: the record's colour codes, then the effect's.
    std::vector<QByteArray> siteColours;
    // Used for the failure message alone; the types themselves are not compared.
    std::vector<int> siteTypes;
    std::vector<QImage> pages;
};

Look lookOf(dm_MWModel& model)
{
    Look look;
    const dm_PanelRenderer* renderer = dm_PanelRenderer::Installed();
    for (uint32_t p = 0; p < model.GetPanelCount(); ++p) {
        const HORef<SPanel> panel = model.GetPanel(p);
        // A missing panel adds neither sites nor a page, so an index into pages need not be the
        // panel's index.
        if (!panel)
            continue;
        for (const HORef<SSite>& site : panel->GetSiteList()) {
            const SiteStruct& record = site->GetSiteStruct();
            const SEffect effect = site->GetEffect();
            // The bytes are copied out of the record, and the effect's are appended to them, so
            // one comparison per site covers both.
            QByteArray colours(reinterpret_cast<const char*>(record.colors.data()),
                               qsizetype(record.colors.size()));
            colours.append(reinterpret_cast<const char*>(effect.effectData.colors.data()),
                           qsizetype(effect.effectData.colors.size()));
            look.siteColours.push_back(colours);
            look.siteTypes.push_back(int(site->Kind()));
        }
        // Without an installed renderer pages stays empty, and the looks then hold colours alone.
        if (renderer)
            look.pages.push_back(renderer->DrawPanel(panel, 160, 160, Qt::white, 72, false));
    }
    return look;
}

// Pixels whose channels differ by more than the tolerance; every pixel when the sizes differ.
int differingPixels(const QImage& a, const QImage& b, int tolerance)
{
    // One more than the pixel count of a, so the answer is above zero even when a is empty: 0 x 0
    // against 10 x 10 gives 1.
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    // Both images are brought to 32 bits a pixel first, since the loop reads their scan lines as
    // QRgb values.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const QRgb u = p[column];
            const QRgb v = q[column];
            // One channel beyond the tolerance is enough, and the pixel still counts once. With a
            // tolerance of 2, red 100 against 102 passes and 100 against 103 counts.
            if (std::abs(qRed(u) - qRed(v)) > tolerance || std::abs(qGreen(u) - qGreen(v)) > tolerance ||
                std::abs(qBlue(u) - qBlue(v)) > tolerance || std::abs(qAlpha(u) - qAlpha(v)) > tolerance)
                ++differing;
        }
    }
    return differing;
}

std::unique_ptr<dm_MWModel> read(const QString& path)
{
    ds_FileRegistry::ReadStatus status = ds_FileRegistry::ReadStatus::kPartial;
    return ds_FileRegistry::Instance().MakeModel(QUrl::fromLocalFile(path), 0, 2, QString(), &status);
}

// Every native document of the bundle and of the tests.
QStringList nativeDocuments()
{
    QStringList found;
    for (const QString& root : {pf::Bundle::main().sharedSupportPath(), pwtest::fixturePath(QString())}) {
        QDirIterator files(root, {QStringLiteral("*.plwx")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            found << files.next();
    }
    // A directory iterator promises no order; sorting keeps the numbering of the copies the same
    // from run to run.
    found.sort();
    return found;
}

TEST(DocumentResave, OpeningAndSavingUnchangedKeepsEveryColourAndPage)
{
    QTemporaryDir folder;
    // The defaults are kept in the temporary folder. They are declared before the controller,
    // which holds their address and so must be destroyed first.
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.conf"))};
    pwtest::FakeDocumentInteraction interaction;
    pf::DocumentController controller{pf::DocumentTypes::main(), &defaults};
    // This factory makes the controller build mw_Document objects, which the static_cast in the
    // loop relies on.
    controller.registerFactory(controller.defaultType(), [] { return std::make_unique<mw_Document>(); });

    const QStringList documents = nativeDocuments();
    // Guards against a wrong root path: with an empty list the loop would check nothing and the
    // test would pass.
    ASSERT_GE(documents.size(), 20);
    int index = 0;
    for (const QString& original : documents) {
        SCOPED_TRACE(original.toStdString());
        // A copy is opened, so that nothing can write into the tree.
        const QString opened = QDir(folder.path()).filePath(QStringLiteral("%1.plwx").arg(index));
        // The index is raised here and not above, so both names of one pass share a number: 0.plwx
        // and 0-saved.plwx.
        const QString saved = QDir(folder.path()).filePath(QStringLiteral("%1-saved.plwx").arg(index++));
        ASSERT_TRUE(QFile::copy(original, opened));
        // Read straight from the registry, without a document, so the expected look does not
        // depend on the layer under test.
        const std::unique_ptr<dm_MWModel> before = read(opened);
        ASSERT_TRUE(before);
        const Look expected = lookOf(*before);

        auto* document =
            static_cast<mw_Document*>(controller.openDocumentWithContentsOfUrl(QUrl::fromLocalFile(opened)));
        ASSERT_TRUE(document);
        // The location has to be queued before saveAs, which asks the interaction where to write.
        interaction.saveLocations.push_back(QUrl::fromLocalFile(saved));
        ASSERT_TRUE(document->saveAs());
        ASSERT_TRUE(controller.closeDocument(document));

        const std::unique_ptr<dm_MWModel> after = read(saved);
        ASSERT_TRUE(after);
        const Look resaved = lookOf(*after);
        // Fatal when the sizes differ, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(resaved.siteColours.size(), expected.siteColours.size());
        for (size_t i = 0; i < expected.siteColours.size(); ++i)
            EXPECT_EQ(resaved.siteColours[i].toHex(' ').toStdString(),
                      expected.siteColours[i].toHex(' ').toStdString())
                << "site " << i << " of type " << expected.siteTypes[i];
        ASSERT_EQ(resaved.pages.size(), expected.pages.size());
        for (size_t p = 0; p < expected.pages.size(); ++p) {
            // Colours must match byte for byte, while drawn pixels may differ by up to 2 in a
            // channel.
            const int differing = differingPixels(resaved.pages[p], expected.pages[p], 2);
            EXPECT_EQ(differing, 0) << "page " << p;
            // A differing page is written out as an image, so that the failure can be looked at.
            if (differing != 0)
                resaved.pages[p].save(pwtest::outputPath(QStringLiteral("document/resave-%1-page%2.png")
                                                             .arg(QFileInfo(original).baseName())
                                                             .arg(p)));
        }
    }
}

} // namespace
