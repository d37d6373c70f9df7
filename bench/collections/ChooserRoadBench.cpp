// The road of a new project from the project chooser: a double click on a shipped greeting card until
// its editing window has drawn its page, beside the persistence read of the same template file plus one
// engine draw of its first panel at the size the window shows it, in turn in one run, each after the same
// pause (wall time: the person waits for all of it). The road is the program's: the template is read on a
// worker thread as it is selected (the first click of a double click selects it), the window is built
// while the person looks, and it gets the document's menus and commands. Runs its own application object,
// as the road needs windows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "ProgramLaunch.h"
#include "app/WindowCommands.h"
#include "app/mw_DocumentMenu.h"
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
#include "widgets/WidgetDocumentInteraction.h"
#include "workspace/mw_WindowController.h"
#include "RunCounts.h"

namespace {

// Panel units (1/256 inch) to pixels at 100 % (72 pixels per inch).
constexpr double kScreenScale = 72.0 / 256.0;
// How long the chooser is on screen before the double click.
constexpr qint64 kLookMs = 150;

// Closing a new project drops it; the rest is the program's own: reads run with its progress window.
class DropChanges : public pf::WidgetDocumentInteraction
{
public:
    SaveChangesAnswer askSaveChanges(const pf::Document&) override { return SaveChangesAnswer::DontSave; }
    void showAlert(const pf::Document*, AlertStyle, const QString&, const QString&) override {}
};

// Notes when a document window has drawn: as the program's own first-window report does, once the event
// whose paint drew its widgets is over (they paint together), before the work that paint queued.
class PaintWatch : public QObject
{
public:
    void start()
    {
        mClock.start();
        mPainted = false;
        mDrawnSeconds = -1;
    }
    double drawnSeconds() const { return mDrawnSeconds; }
    // The window that drew, while it is open.
    mw_WindowController* window() const { return mWindow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!mPainted && event->type() == QEvent::Paint)
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && qobject_cast<mw_WindowController*>(widget->window())) {
                mPainted = true;
                mWindow = qobject_cast<mw_WindowController*>(widget->window());
                QMetaObject::invokeMethod(
                    this, [this] { mDrawnSeconds = double(mClock.nsecsElapsed()) / 1e9; },
                    Qt::QueuedConnection);
            }
        return false;
    }

private:
    QElapsedTimer mClock;
    bool mPainted = false;
    double mDrawnSeconds = -1;
    QPointer<mw_WindowController> mWindow;
};

struct Road
{
    Road()
    {
        documents.setProjectChooser(&chooser);
        chooser.setShouldAnimateShowHide(false);
        qApp->installEventFilter(&watch);
    }

    ~Road()
    {
        qApp->removeEventFilter(&watch);
        documents.closeAllDocuments();
    }

    // The chooser on screen as the program shows it, with the first card of its first category
    // selected; that card's file.
    QUrl showChooser()
    {
        documents.showChooseProjectForCollection(mw_ProjectChooser::Collection::Predesigned, false);
        chooser.setIndexPathToSelectedCollection({{0}});
        chooser.browseView().selectIndex(0);
        return chooser.selectedItemUrl();
    }

    // A person looks before the double click: the chooser has drawn what it shows, pictures included,
    // and the machine has been idle as long.
    static void look()
    {
        QEventLoop looking;
        QTimer::singleShot(kLookMs, &looking, &QEventLoop::quit);
        looking.exec();
    }

    // Seconds from the double click to the new project's window drawn.
    double doubleClickToDrawnWindow()
    {
        QElapsedTimer clock;
        clock.start();
        watch.start();
        chooser.openSelection();
        while (watch.drawnSeconds() < 0 && clock.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 10);
        const double seconds = watch.drawnSeconds();
        if (const mw_WindowController* window = watch.window())
            pixelsPerPoint = window->zoom() / 100 * window->devicePixelRatioF();
        // The work the window queued after its first paint (the other pages' thumbnails) is done before it
        // closes, untimed.
        QApplication::processEvents();
        documents.closeAllDocuments();
        QApplication::processEvents();
        // Closed windows go as the program's event loop would let them: no loop runs here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return seconds;
    }

    // Seconds to read the template and draw its first panel once, at the size the window showed it.
    double readAndDraw(const QUrl& file) const
    {
        const double scale = kScreenScale * pixelsPerPoint;
        QElapsedTimer clock;
        clock.start();
        ds_FileRegistry::ReadStatus status;
        const auto model = ds_FileRegistry::Instance().MakeModel(file, 0, 2, QString(), &status);
        if (!model)
            return -1;
        const HORef<SPanel> panel = model->GetPanel(0);
        const SPanel::PanelStruct& record = panel->GetPanelStruct();
        panel->SetDestMap(Rect{0, 0, int16_t(record.layoutHeight), int16_t(record.layoutWidth)}, 0, 0);
        QImage image(QSize(int(record.layoutWidth * scale), int(record.layoutHeight * scale)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.scale(scale, scale);
            GPainterContext context(painter);
            SDapLib::InitContextDrawDevice(&context);
            panel->Draw(SPanel::kScreenDrawFlags, nullptr);
            SDapLib::CloseDrawDevice();
        }
        benchmark::DoNotOptimize(image.constBits());
        return double(clock.nsecsElapsed()) / 1e9;
    }

    // The window's device pixels per point, as the last road's window drew its page.
    double pixelsPerPoint = 1;
    QTemporaryDir folder;
    DropChanges interaction;
    PaintWatch watch;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.ini"))};
    mw_DocumentController documents;
    cp_ChooseProjectsController chooser{&documents, &defaults};
    const pf::ServiceOverride<pf::DocumentInteraction::Installation> interactions{&interaction};
    const pf::ServiceOverride<mw_Document::WindowFactory> windows{
        [this](mw_Document& document) {
            // The window as the program makes it, but for the application's own menus.
            mw_WindowController* window = mw_WindowController::make(document, &documents);
            mw_DocumentMenu::install(*window, document);
            WindowCommands::compose(*window, document);
        }};
    const pf::ServiceOverride<mw_Document::WindowPreparation> windowsAhead{
        [this] { mw_WindowController::prepare(&documents); }};
};

void BM_ChooserDoubleClickToDrawnWindow(benchmark::State& state)
{
    Road road;
    // One road first, untimed: its window gives the size the parts draw at.
    road.showChooser();
    road.doubleClickToDrawnWindow();
    std::vector<double> ratios;
    double roadSeconds = 0;
    double partsSeconds = 0;
    for (auto _ : state) {
        const QUrl file = road.showChooser();
        // Each is timed after the same pause.
        Road::look();
        const double parts = road.readAndDraw(file);
        Road::look();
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
BENCHMARK(BM_ChooserDoubleClickToDrawnWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchrun::count(15));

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
    return benchrun::runBenchmarks(argc, argv);
}
