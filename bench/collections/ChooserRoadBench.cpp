// The road of a new project from the project chooser: a double click on a shipped greeting card until
// its editing window has drawn its page, beside the persistence read of the same template file plus one
// engine draw of its first panel, in turn in one run (wall time: the person waits for all of it). Runs
// its own application object, as the road needs windows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "ProgramLaunch.h"
#include "collections/col_Collection.h"
#include "collections/cp_ChooseProjectsController.h"
#include "collections/cp_BrowseView.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentController.h"
#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"
#include "platform/DocumentInteraction.h"
#include "platform/ProcessHeap.h"
#include "platform/UserDefaults.h"
#include "widgets/InterfaceFont.h"
#include "workspace/mw_WindowController.h"

namespace {

// Panel units (1/256 inch) to pixels at 100 % (72 pixels per inch).
constexpr double kScreenScale = 72.0 / 256.0;

// Closing a new project drops it.
class DropChanges : public pf::DocumentInteraction
{
public:
    SaveChangesAnswer askSaveChanges(const pf::Document&) override { return SaveChangesAnswer::DontSave; }
    QUrl askSaveLocation(const pf::Document&, const QString&, const QStringList&, QString*) override
    {
        return {};
    }
    QList<QUrl> askOpenLocations(const QStringList&) override { return {}; }
    bool confirm(const pf::Document*, const QString&, const QString&, const QString&, const QString&) override
    {
        return false;
    }
    void showAlert(const pf::Document*, AlertStyle, const QString&, const QString&) override {}
};

// Notes the first paint of a document window's widgets.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && qobject_cast<mw_WindowController*>(widget->window()))
                painted = true;
        return false;
    }
};

struct Road
{
    Road()
    {
        documents.setProjectChooser(&chooser);
        chooser.setShouldAnimateShowHide(false);
        chooser.setRootCollection(mw_ProjectChooser::Collection::Predesigned);
        qApp->installEventFilter(&watch);
    }

    ~Road()
    {
        qApp->removeEventFilter(&watch);
        documents.closeAllDocuments();
    }

    // The chooser on screen with the first card of its first category selected; that card's file.
    QUrl showChooser()
    {
        chooser.showWindow();
        chooser.setIndexPathToSelectedCollection({{0}});
        chooser.browseView().selectIndex(0);
        QApplication::processEvents();
        return chooser.selectedItemUrl();
    }

    // Seconds from the double click to the new project's window drawn.
    double doubleClickToDrawnWindow()
    {
        watch.painted = false;
        QElapsedTimer clock;
        clock.start();
        chooser.openSelection();
        while (!watch.painted && clock.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 10);
        // What the paint queued goes out with it.
        QApplication::processEvents();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        documents.closeAllDocuments();
        QApplication::processEvents();
        // Closed windows go as the program's event loop would let them: no loop runs here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return watch.painted ? seconds : -1;
    }

    // Seconds to read the template and draw its first panel once.
    static double readAndDraw(const QUrl& file)
    {
        QElapsedTimer clock;
        clock.start();
        ds_FileRegistry::ReadStatus status;
        const auto model = ds_FileRegistry::Instance().MakeModel(file, 0, 2, QString(), &status);
        if (!model)
            return -1;
        const HORef<SPanel> panel = model->GetPanel(0);
        const SPanel::PanelStruct& record = panel->GetPanelStruct();
        panel->SetDestMap(Rect{0, 0, int16_t(record.layoutHeight), int16_t(record.layoutWidth)}, 0, 0);
        QImage image(QSize(int(record.layoutWidth * kScreenScale), int(record.layoutHeight * kScreenScale)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.scale(kScreenScale, kScreenScale);
            GPainterContext context(painter);
            SDapLib::InitContextDrawDevice(&context);
            panel->Draw(SPanel::kScreenDrawFlags, nullptr);
            SDapLib::CloseDrawDevice();
        }
        benchmark::DoNotOptimize(image.constBits());
        return double(clock.nsecsElapsed()) / 1e9;
    }

    QTemporaryDir folder;
    DropChanges interaction;
    PaintWatch watch;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.ini"))};
    mw_DocumentController documents;
    cp_ChooseProjectsController chooser{&documents, &defaults};
    const pf::ServiceOverride<pf::DocumentInteraction::Installation> interactions{&interaction};
    const pf::ServiceOverride<mw_Document::WindowFactory> windows{
        [this](mw_Document& document) { new mw_WindowController(document, &documents); }};
};

void BM_ChooserDoubleClickToDrawnWindow(benchmark::State& state)
{
    Road road;
    std::vector<double> ratios;
    double roadSeconds = 0;
    double partsSeconds = 0;
    for (auto _ : state) {
        const QUrl file = road.showChooser();
        const double parts = Road::readAndDraw(file);
        const double seconds = road.doubleClickToDrawnWindow();
        if (parts <= 0 || seconds < 0) {
            state.SkipWithError("no window was drawn");
            break;
        }
        state.SetIterationTime(seconds);
        roadSeconds += seconds;
        partsSeconds += parts;
        ratios.push_back(seconds / parts);
    }
    if (ratios.empty())
        return;
    state.counters["road_ms"] = 1000 * roadSeconds / double(ratios.size());
    state.counters["parts_ms"] = 1000 * partsSeconds / double(ratios.size());
    state.counters["ratio"] = benchlaunch::Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}
BENCHMARK(BM_ChooserDoubleClickToDrawnWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The person's settings stay untouched.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath(QStringLiteral("cache")).toLocal8Bit());
    // The program's own heap policy.
    pf::ProcessHeap::keepLargeBlocks();
    QApplication application(argc, argv);
    // ... and its interface style.
    pf::InterfaceFont::keepApartFromLayoutFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
