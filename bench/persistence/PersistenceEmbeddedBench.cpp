// A project holding 20 photos of 2 to 4 MB, saved and opened again with every photo read back and
// decoded, beside copying the same files and decoding each photo once; and reading only its thumbnails
// beside opening it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <malloc.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include "foundation/cf_FileManager.h"
#include "model/SDapStruct.h"
#include "model/SGraphicDataCache.h"
#include "model/SPanel.h"
#include "model/SSiteGraphic.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/SXMLThumbnailParser.h"
#include "persistence/col_ResourceRegistry.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/ds_SiteGraphicSource.h"
#include "RunCounts.h"

namespace {

// Freed memory stays with the process, so that runs do not swing with the heap top (see the round-trip
// benchmark).
const bool kSteadyHeap = [] {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    return true;
}();

// Twenty photos; a run that only checks the benchmark still works takes two.
int photoCount()
{
    return benchrun::once() ? 2 : 20;
}

// Photos of 2 to 4 MB below the size that would be reduced: a smooth picture with grain, as a camera
// gives, at high quality.
QByteArray makePhoto(int index)
{
    const int width = 2000 - 10 * index;
    const int height = 2040;
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(uint32_t(index + 1));
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(48u)) - 24;
            line[x] = qRgb(std::clamp(x * 255 / width + grain, 0, 255),
                           std::clamp(y * 255 / height + grain, 0, 255),
                           std::clamp((x + y) * 128 / (width + height) + 64 + grain, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 96);
    return bytes;
}

// The photos on disk, taken into a sign as user graphics, and the folder the benchmark writes in.
struct Fixture
{
    QTemporaryDir folder;
    QStringList photos;
    qint64 photoBytes = 0;
    std::unique_ptr<dm_MWModel> model;

    Fixture()
    {
        qputenv("TMPDIR", QFile::encodeName(folder.filePath(QStringLiteral("tmp"))));
        QDir(folder.path()).mkpath(QStringLiteral("tmp"));
        model = dm_MWModelRegistry::TheRegistry().MakeModel(dm_MWModelRegistry::FourCharCode("MWSN"), 2,
                                                            QString());
        for (int i = 0; i < photoCount(); ++i) {
            const QString path = folder.filePath(QStringLiteral("photo%1.jpg").arg(i));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            const QByteArray bytes = makePhoto(i);
            file.write(bytes);
            photoBytes += bytes.size();
            photos << path;
            const QVariantMap info =
                col_ResourceRegistry::sharedResourceRegistry().cacheResourceForGraphicFile(path);
            HORef<SSite> site(new SSiteGraphic(SSite::kGraphicKind));
            GraphicStruct& graphic = site->GetGraphic();
            (void)graphic.SetNames(QStringLiteral("photo%1.jpg").arg(i).toUtf8(),
                                   info.value(QStringLiteral("graphicPath")).toString().toUtf8());
            graphic.category = 242;
            graphic.userGraphicFlag = 1;
            graphic.refType = 1;
            (void)site->SetSiteUUID(info.value(QStringLiteral("graphicUuid")).toString());
            Placement& placement = site->GetSiteStruct().placement;
            placement.length = 400;
            placement.breadth = 300;
            placement.pivot = {int16_t(-800 + (i % 5) * 400), int16_t(-1000 + (i / 5) * 500)};
            model->GetPanel(0)->GetSiteList().push_back(site);
        }
        // The document was shown before it is saved, as in the application.
        drawAll(*model);
    }

    static void drawAll(dm_MWModel& project)
    {
        for (const HORef<SSite>& site : project.GetPanel(0)->GetSiteList())
            benchmark::DoNotOptimize(
                SGraphicDataCache::Shared().ImageForData(SDapStruct::FindImageData(*site).data));
    }

    // What a new session does not have.
    static void forgetSession()
    {
        SGraphicDataCache::Shared().Clear();
        ds_SiteGraphicSource::Instance().Clear();
    }

    QString document(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void BM_EmbeddedSaveAndReopen(benchmark::State& state)
{
    Fixture& f = fixture();
    const QUrl target = QUrl::fromLocalFile(f.document("photos.plwx"));
    for (auto _ : state) {
        if (!ds_FileRegistry::Instance().FormatModel(target, *f.model, 0))
            state.SkipWithError("save failed");
        Fixture::forgetSession();
        auto reopened = ds_FileRegistry::Instance().MakeModel(target, 0, 2, QString());
        if (!reopened)
            state.SkipWithError("open failed");
        Fixture::drawAll(*reopened);
        // The next save is again of a document on screen, its photos decoded.
        state.PauseTiming();
        reopened.reset();
        Fixture::drawAll(*f.model);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(QFileInfo(target.toLocalFile()).size()) / (1 << 20);
    state.counters["photos_MB"] = double(f.photoBytes) / (1 << 20);
}
BENCHMARK(BM_EmbeddedSaveAndReopen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes copied with the file system, and each photo decoded once.
void BM_CopyAndDecodePhotos(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString copy = f.document("copy.jpg");
    for (auto _ : state) {
        for (const QString& photo : f.photos) {
            QFile::remove(copy);
            if (!QFile::copy(photo, copy))
                state.SkipWithError("copy failed");
            benchmark::DoNotOptimize(QImage(photo));
        }
    }
}
BENCHMARK(BM_CopyAndDecodePhotos)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the document: its whole text parsed into a project.
void BM_EmbeddedOpen(benchmark::State& state)
{
    Fixture& f = fixture();
    const QUrl target = QUrl::fromLocalFile(f.document("open.plwx"));
    (void)ds_FileRegistry::Instance().FormatModel(target, *f.model, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(ds_FileRegistry::Instance().MakeModel(target, 0, 2, QString()));
}
BENCHMARK(BM_EmbeddedOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// A browser reading the largest thumbnail of the same document.
void BM_EmbeddedThumbnailOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    const QUrl target = QUrl::fromLocalFile(f.document("open.plwx"));
    (void)ds_FileRegistry::Instance().FormatModel(target, *f.model, 0);
    for (auto _ : state) {
        const SXMLThumbnailParser thumbnails(target);
        benchmark::DoNotOptimize(thumbnails.GetThumbnailWithDimensions(512));
    }
}
BENCHMARK(BM_EmbeddedThumbnailOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
