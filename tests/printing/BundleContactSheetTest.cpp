#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImageReader>
#include <QPainter>

#include "document/mw_Document.h"
#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "model/SGraphicDataCache.h"
#include "model/SPanel.h"
#include "model/SSiteGraphic.h"
#include "model/dm_EnginePanelRenderer.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "platform/Bundle.h"
#include "document/DocumentTestSupport.h"
#include "support/TestSupport.h"

// The bundle's content as a person choosing would see it: every clip-art piece drawn through the engine
// as a placed graphic, every template's first panel rendered, all of them as labelled thumbnails in one
// picture in the build tree (printing/bundle-contact-sheet.png).
namespace {

constexpr int kCell = 150;
constexpr int kCaption = 30;
constexpr int kColumns = 12;

QString sharedSupport(const QString& folder)
{
    return pf::Bundle::main().root() + QStringLiteral("/SharedSupport/") + folder;
}

// Files below the folder, as paths relative to it, sorted.
QStringList filesBelow(const QString& folder, const QStringList& patterns)
{
    QStringList files;
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

struct Thumbnail
{
    QString caption;
    QImage image;
};

// The graphic placed as a document places it, in its own proportions, drawn into a transparent cell.
QImage drawGraphic(const QString& path)
{
    QSizeF natural = QImageReader(path).size();
    if (path.endsWith(QLatin1String(".eps"))) {
        const QByteArray text = pwtest::readFile(path);
        const int at = text.indexOf("%%BoundingBox:");
        const QList<QByteArray> box = text.mid(at + 14, 40).simplified().split(' ');
        natural = box.size() >= 4 ? QSizeF(box[2].toDouble(), box[3].toDouble()) : QSizeF();
    }
    if (natural.isEmpty())
        return {};
    const QSizeF placed = natural.scaled(kCell - 10, kCell - 10, Qt::KeepAspectRatio);
    SSiteGraphic site(SSite::kGraphicKind);
    Placement& p = site.GetSiteStruct().placement;
    p.pivot = {kCell / 2, kCell / 2};
    p.length = uint16_t(placed.width());
    p.breadth = uint16_t(placed.height());
    site.SetMiscGraphicName(QFileInfo(path).completeBaseName());
    site.SetMiscGraphicFile(path);
    site.GetGraphic().category = path.endsWith(QLatin1String(".eps")) ? 200 : 246;

    QImage cell(kCell, kCell, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    QPainter painter(&cell);
    GPainterContext context(painter);
    SDapLib::InitContextDrawDevice(&context);
    const Mapping pixels{Rect{0, 0, kCell, kCell}, Rotangle{Rect{0, 0, kCell, kCell}, 0, 0}};
    site.Draw(pixels, 0x2000, nullptr);
    SDapLib::CloseDrawDevice();
    return cell;
}

double coverage(const QImage& image)
{
    qint64 covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return double(covered) / double(image.width() * image.height());
}

QImage contactSheet(const std::vector<Thumbnail>& thumbnails)
{
    const int rows = int(thumbnails.size() + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kCell, rows * (kCell + kCaption), QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 232));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (std::size_t i = 0; i < thumbnails.size(); ++i) {
        const QPoint at(int(i % kColumns) * kCell, int(i / kColumns) * (kCell + kCaption));
        const QImage& image = thumbnails[i].image;
        painter.fillRect(QRect(at + QPoint(4, 4), QSize(kCell - 8, kCell - 8)), Qt::white);
        painter.drawImage(at + QPoint((kCell - image.width()) / 2, (kCell - image.height()) / 2), image);
        painter.drawText(QRect(at.x() + 2, at.y() + kCell, kCell - 4, kCaption),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, thumbnails[i].caption);
    }
    return sheet;
}

} // namespace

// Every clip-art piece draws: the vector artwork converts to the engine's own vector graphics (so it is
// sharp at any size and its colours can be changed), pictures are large enough for a 300 dpi print, and
// each leaves a visible drawing. Then the contact sheet of the templates and the clip art.
TEST(BundleContactSheetTest, EveryPieceDrawsAndTheContactSheetShowsTheBundle)
{
    std::vector<Thumbnail> thumbnails;

    const QString templates = sharedSupport(QStringLiteral("Templates"));
    for (const QString& name : filesBelow(templates, {QStringLiteral("*.plwx")})) {
        SCOPED_TRACE(name.toStdString());
        mw_Document document;
        pf::Document::Error error;
        ASSERT_TRUE(document.readFromUrl(QUrl::fromLocalFile(templates + u'/' + name),
                                         document.documentTypes().defaultType(), &error))
            << error.reason.toStdString();
        const QImage panel = dm_EnginePanelRenderer::Instance().DrawPanel(
            document.panels().front()->panelRef(pwtest::ModelWriteAccess::key()), kCell - 10, kCell - 10,
            Qt::white, 72.0f, true);
        EXPECT_FALSE(panel.isNull());
        thumbnails.push_back({QFileInfo(name).completeBaseName(), panel});
    }

    const QString graphics = sharedSupport(QStringLiteral("Graphics"));
    const QStringList pieces = filesBelow(graphics, {QStringLiteral("*.eps"), QStringLiteral("*.png")});
    EXPECT_FALSE(pieces.isEmpty());
    for (const QString& name : pieces) {
        SCOPED_TRACE(name.toStdString());
        const QString path = graphics + u'/' + name;
        const QImage drawn = drawGraphic(path);
        ASSERT_FALSE(drawn.isNull());
        if (name.endsWith(QLatin1String(".eps"))) {
            EXPECT_FALSE(SGraphicDataCache::Shared().DapForEPS(pwtest::readFile(path)).isEmpty());
        } else {
            const QSize size = QImageReader(path).size();
            EXPECT_GE(std::max(size.width(), size.height()), 1500);
        }
        EXPECT_GT(coverage(drawn), 0.02);
        thumbnails.push_back({name.chopped(4), drawn});
    }

    EXPECT_TRUE(contactSheet(thumbnails)
                    .save(pwtest::outputPath(QStringLiteral("printing/bundle-contact-sheet.png"))));
}
