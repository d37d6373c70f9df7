#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScopeGuard>

#include "GraphicTestSupport.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "foundation/ErrorLogCapture.h"
#include "platform/PostScript.h"
#include "support/TestSupport.h"

using namespace std::chrono_literals;
using graphicstest::CentredPlacement;
using pf::PostScript;

namespace {

// A loop on every core for the life of the object. The loops run at the lowest priority, so that the
// drawing programs get their processor time (and stop by it, not by the wall clock) however many other
// tests share the machine.
class BusyMachine
{
public:
    BusyMachine()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            mLoops.emplace_back([this] {
                ::setpriority(PRIO_PROCESS, pid_t(::gettid()), 19);
                while (!mStop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyMachine()
    {
        mStop = true;
        for (std::thread& loop : mLoops)
            loop.join();
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::atomic<bool> mStop{false};
    std::vector<std::thread> mLoops;
};

QByteArray OnePagePdf(const QByteArray& contents, const QByteArray& streams)
{
    return pwtest::pdfOfObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents " + contents + " >>",
        streams,
    });
}

// A few kilobytes that unpack to hundreds of megabytes of drawing: one compressed page description of a
// million bytes of small fills, drawn 300 times over.
QByteArray FlateBombPdf()
{
    QByteArray content;
    while (content.size() < 1'000'000)
        content += QByteArray::number(content.size() % 97) + " 5 1 1 re f\n";
    const QByteArray stream = qCompress(content, 9).mid(4); // the zlib stream, without Qt's length
    QByteArray contents = "[";
    for (int i = 0; i < 300; ++i)
        contents += "4 0 R ";
    return OnePagePdf(contents + ']', "<< /Length " + QByteArray::number(stream.size()) +
                                          " /Filter /FlateDecode >>\nstream\n" + stream + "\nendstream");
}

QByteArray RedPagePdf()
{
    const QByteArray content = "1 0 0 rg 0 0 100 100 re f";
    return OnePagePdf("4 0 R", "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" +
                                   content + "\nendstream");
}

struct Page
{
    QByteArray data;
    bool eps;
    graphicstest::Drawing draw() const
    {
        return eps ? graphicstest::DrawEps(data, CentredPlacement(100, 100))
                   : graphicstest::DrawPdf(data, CentredPlacement(100, 100));
    }
};

// Whether a screen shows the graphic itself now, not a placeholder awaiting it.
bool ShowsItself(const Page& page)
{
    const cf_PdfDrawing::ScreenDrawing screen;
    return page.draw().result == 0 && !screen.awaitsDrawings();
}

// Whether a screen draws a placeholder for the graphic, its drawing under way.
bool Awaited(const Page& page)
{
    const cf_PdfDrawing::ScreenDrawing screen;
    return page.draw().result == 0 && screen.awaitsDrawings();
}

} // namespace

// On a machine whose every core is busy, a PDF that unpacks past its processor time and an EPS that never
// ends share a page with ordinary graphics: the ordinary ones arrive while the hostile ones still run, and
// the hostile ones fail by their processor time once and at once on every later draw.
TEST(HostileGraphics, DoNotHoldOrdinaryOnesBackAndFailOnce)
{
    ErrorLogCapture log;
    cf_PdfDrawing::Clear();
    PostScript::clearCache();
    const auto savedPostScriptLimit = PostScript::timeLimit();
    cf_PdfDrawing::SetTimeLimit(4);
    PostScript::setTimeLimit(4s);
    const auto restore = qScopeGuard([savedPostScriptLimit] {
        cf_PdfDrawing::SetTimeLimit(cf_PdfDrawing::kTimeLimitSeconds);
        PostScript::setTimeLimit(savedPostScriptLimit);
    });
    const QList<Page> hostile = {{FlateBombPdf(), false},
                                 {graphicstest::FixtureBytes("endless-loop.eps"), true}};
    const QList<Page> ordinary = {{RedPagePdf(), false}, {graphicstest::FixtureBytes("shapes.eps"), true}};

    const BusyMachine busy;
    QElapsedTimer clock;
    clock.start();
    // The hostile ones are asked for first, so that they take the drawing threads.
    for (const Page& page : hostile + ordinary)
        EXPECT_FALSE(ShowsItself(page));
    bool ordinaryShown = false;
    const QDeadlineTimer deadline(60s);
    while (!ordinaryShown && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ordinaryShown = std::all_of(ordinary.begin(), ordinary.end(), ShowsItself);
    }
    ASSERT_TRUE(ordinaryShown);
    for (const Page& page : hostile)
        EXPECT_TRUE(Awaited(page)) << "the ordinary graphics waited for the hostile ones (" << clock.elapsed()
                                   << " ms)";

    ASSERT_TRUE(cf_PdfDrawing::WaitForPending(120'000));
    EXPECT_TRUE(cf_PdfDrawing::FirstPage(hostile[0].data).failure.contains(QLatin1String("processor time")));
    EXPECT_TRUE(PostScript::hasCapture(hostile[1].data)) << "a stop by processor time is kept";
    const int drawings = cf_PdfDrawing::DrawingsMade();
    const int runs = PostScript::runCount();
    for (const Page& page : hostile) {
        QElapsedTimer again;
        again.start();
        {
            const cf_PdfDrawing::ScreenDrawing screen;
            EXPECT_NE(page.draw().result, 0);
            EXPECT_FALSE(screen.awaitsDrawings());
        }
        EXPECT_NE(page.draw().result, 0) << "print fails at once too";
        EXPECT_LT(again.elapsed(), 1000);
    }
    EXPECT_EQ(cf_PdfDrawing::DrawingsMade(), drawings);
    EXPECT_EQ(PostScript::runCount(), runs);
}
