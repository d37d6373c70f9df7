/*
 * Runs PostScript text through the interpreter and turns what it paints into drawing on the
 * current context. MW_PSI_Init_Screen must first set up the configuration; a batch then starts the
 * engine, feeds it each text in turn and shuts it down. While RunMonitor drives the interpreter,
 * mw_driver is called back with records and passes them to Stroke, Fill, Clip or Image. These
 * share the state in psiDriverGlobals, among it the draw mode, the interrupt flag and the observed
 * bounds. Bounds are gathered with drawing off as well, so a caller can measure a document before
 * drawing it.
 */
#include "engine/graphics/psi_Driver.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <QImage>
#include <QTransform>

#include "engine/core/Calclib.h"
#include "engine/device/DrawLibrary.h"
#include "engine/device/GContext.h"
#include "engine/device/d_Quartz.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/PathOutput.h"
#include "foundation/cf_Failure.h"
#include "platform/PostScript.h"

namespace {

constexpr const char* kStartupFile = "startup.ps";
constexpr uint32_t kTrueColorPaintBits = 0x80 | 0x40;
constexpr uint32_t kDeviceFlagBits = 0x04 | 0x08 | 0x10;
// Direct black is a colour, not "no colour".
constexpr uint32_t kDirectBlack = 0x1000000;

// Latches the poll's answer in gInterrupted, which survives a shutdown, so that RunMonitor can
// tell an interruption from a failure. Without a poll function nothing is interrupted.
bool interrupted(psi_DriverGlobalVar& g)
{
    if (g.gInterruptFunction && g.gInterruptFunction()) {
        g.gInterrupted = 1;
        return true;
    }
    return false;
}

// Runs the monitor until the interpreter waits for input: -1 then, else the batch result.
int16_t RunMonitor(psi_DriverGlobalVar& g)
{
    for (;;) {
        g.gConfig.run = 1;
        const int32_t answer = pf::psimon(&g.gConfig);
        if (answer < 0)
            return -1;
        if (answer > 0 || interrupted(g)) {
            ShutdownPSIEngine(g.gConfig);
            return g.gInterrupted ? TYPERESULT_ABORTED : TYPERESULT_DATA_INVALID;
        }
    }
}

uint32_t DirectColour(uint16_t red, uint16_t green, uint16_t blue)
{
    // Only the low byte of each component is used: 255, 128, 0 gives 0xFF8000, while 0, 0, 0 would
    // give 0 and is replaced by 0x1000000.
    const uint32_t colour = uint32_t(red & 0xFF) << 16 | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF);
    return colour == 0 ? kDirectBlack : colour;
}

// Copies the points into an outline and widens the observed bounds by half the line width; 1 when the
// interrupt poll stops it.
int32_t Observe(psi_DriverGlobalVar& g, int32_t count, const int32_t* points, const uint8_t* commands,
                int32_t lineWidth, EPSOutline& outline)
{
    const int32_t half = lineWidth / 2;
    // Needs at least one point, since the first one seeds the bounds. With lineWidth 10 and a
    // first x of 100, left and right both start at 95, and the loop's first pass moves right to
    // 105.
    if (g.bReset) {
        g.bReset = 0;
        const int16_t x = Calclib::SaturateSigned(int64_t(points[0]) - half);
        const int16_t y = Calclib::SaturateSigned(int64_t(points[1]) - half);
        g.gObservedBounds = Rect{y, x, y, x};
    }
    Rect& b = g.gObservedBounds;
    outline.count = uint16_t(count);
    for (int32_t i = 0; i < count; ++i) {
        if (interrupted(g))
            return 1;
        const int32_t x = points[2 * i];
        const int32_t y = points[2 * i + 1];
        outline.commands[std::size_t(i)] = commands[i];
        outline.x[std::size_t(i)] = Calclib::SaturateSigned(x);
        outline.y[std::size_t(i)] = Calclib::SaturateSigned(y);
        if (x < b.left)
            b.left = Calclib::SaturateSigned(int64_t(x) - half);
        if (x > b.right)
            b.right = Calclib::SaturateSigned(int64_t(x) + half);
        if (y < b.top)
            b.top = Calclib::SaturateSigned(int64_t(y) - half);
        if (y > b.bottom)
            b.bottom = Calclib::SaturateSigned(int64_t(y) + half);
    }
    return 0;
}

// A record the outline can hold; a longer one is reported and skipped, and the run goes on.
bool Fits(int32_t count, const void* points, const void* commands)
{
    if (count <= 0 || !points || !commands)
        return false;
    // The limit itself is refused too, so 1799 points is the longest record that passes.
    if (count >= EPSOutline::kMaxPoints) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return true;
}

int32_t Stroke(psi_DriverGlobalVar& g, const pf::PSSTROKE* record)
{
    if (!record || !Fits(record->count, record->points, record->commands))
        return 0;
    EPSOutline outline;
    if (Observe(g, record->count, record->points, record->commands, record->lineWidth, outline))
        return 1;
    if (g.bReallyDraw) {
        const uint16_t width = Calclib::SaturateUnsigned(record->lineWidth);
        CF_GUARDED_VOID([&] {
            CF_FAIL_IF(DrawPolyPathCmds(outline, DirectColour(record->red, record->green, record->blue),
                                        BuildBrushSize(width)) != 0);
        });
    }
    return 0;
}

int32_t Fill(psi_DriverGlobalVar& g, const pf::PSFILL* record)
{
    if (!record || !Fits(record->count, record->points, record->commands))
        return 0;
    EPSOutline outline;
    if (Observe(g, record->count, record->points, record->commands, 0, outline))
        return 1;
    if (g.bReallyDraw) {
        const uint32_t colours[2] = {DirectColour(record->red, record->green, record->blue), 0};
        GContext* context = d_Quartz::theContext;
        const Qt::FillRule rule = context ? context->fillRule() : Qt::WindingFill;
        // The rule belongs to the context and not to the outline, so it is set around the call and
        // put back afterwards; later fills would otherwise inherit it.
        if (context)
            context->setFillRule(record->evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
        CF_GUARDED_VOID([&] { CF_FAIL_IF(DrawPolylistAsPathCmds(colours, 1, outline) != 0); });
        if (context)
            context->setFillRule(rule);
    }
    return 0;
}

void EndClip(psi_DriverGlobalVar& g)
{
    // The state is restored on the context it was saved on, which need not be the current one any
    // more. Clearing the pointer makes a second call do nothing, so saves and restores stay
    // paired.
    if (g.gClipContext)
        g.gClipContext->restoreGState();
    g.gClipContext = nullptr;
}

// The clip goes straight to the context: the draw library has no clipping of its own.
int32_t Clip(psi_DriverGlobalVar& g, const pf::PSCLIP* record)
{
    // The old clip goes first, so a new record replaces it instead of narrowing it, and a record
    // without paths simply removes it. With drawing off no new clip is set.
    EndClip(g);
    GContext* context = d_Quartz::theContext;
    if (!g.bReallyDraw || !context || !record || record->count <= 0 || !record->paths)
        return 0;
    context->saveGState();
    g.gClipContext = context;
    for (int32_t p = 0; p < record->count; ++p) {
        const pf::PSFILL& path = record->paths[p];
        context->beginPath();
        for (int32_t i = 0; path.points && path.commands && i < path.count; ++i) {
            const int32_t* at = path.points + 2 * i;
            const auto x = [at](int k) { return qreal(Calclib::SaturateSigned(at[2 * k])); };
            const auto y = [at](int k) { return qreal(Calclib::SaturateSigned(at[2 * k + 1])); };
            if (path.commands[i] == pf::PostScript::Path::kMoveTo) {
                context->moveTo(x(0), y(0));
            } else if (path.commands[i] == pf::PostScript::Path::kCurveTo && i + 2 < path.count) {
                // A curve uses this point and the next two, so the index skips them. In a path of
                // 5 points a curve at index 2 takes 2, 3 and 4; one at index 3 lacks a point and
                // becomes a line.
                context->curveTo(x(0), y(0), x(1), y(1), x(2), y(2));
                i += 2;
            } else {
                context->lineTo(x(0), y(0));
            }
        }
        // An empty path leaves nothing showing, as an empty clip should.
        context->clip(path.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    }
    return 0;
}

// A document the interpreter drew as a bitmap: its corners widen the observed bounds, and it is drawn
// straight into the context under the record's mapping, so that a turned placement turns it too.
int32_t Image(psi_DriverGlobalVar& g, const pf::PSIMAGE* record)
{
    if (!record || !record->image || record->image->isNull())
        return 0;
    const QImage& image = *record->image;
    const QTransform mapping(record->matrix[0], record->matrix[1], record->matrix[2], record->matrix[3],
                             record->matrix[4], record->matrix[5]);
    const QRectF pixels(0, 0, image.width(), image.height());
    // With the matrix 2, 0, 0, -2, 10, 200 an image of 100 by 50 has its corners at (10, 200),
    // (210, 200), (210, 100) and (10, 100). All four are needed, as a rotation can make any of
    // them the outermost.
    const QPointF corners[4] = {mapping.map(pixels.topLeft()), mapping.map(pixels.topRight()),
                                mapping.map(pixels.bottomRight()), mapping.map(pixels.bottomLeft())};
    int32_t points[8];
    const uint8_t commands[4] = {pf::PostScript::Path::kMoveTo, pf::PostScript::Path::kLineTo,
                                 pf::PostScript::Path::kLineTo, pf::PostScript::Path::kLineTo};
    for (int i = 0; i < 4; ++i) {
        // The clamp comes before the rounding because lround has no specified result for a value
        // that does not fit a long.
        points[2 * i] = Calclib::SaturateSigned(int64_t(std::lround(std::clamp(corners[i].x(), -1e9, 1e9))));
        points[2 * i + 1] =
            Calclib::SaturateSigned(int64_t(std::lround(std::clamp(corners[i].y(), -1e9, 1e9))));
    }
    // Needed only because Observe writes to one; the image itself is not drawn from it.
    EPSOutline outline;
    if (Observe(g, 4, points, commands, 0, outline))
        return 1;
    GContext* context = d_Quartz::theContext;
    if (!g.bReallyDraw || !context)
        return 0;
    const GContext::SavedState saved(context);
    context->concatTransform(mapping);
    context->drawImage(pixels, image);
    return 0;
}

} // namespace

psi_DriverGlobalVar& psiDriverGlobals()
{
    static psi_DriverGlobalVar globals;
    return globals;
}

// Recursive, so a thread that holds it may take it again. None of the functions here locks it;
// that is left to the callers.
std::recursive_mutex& psiBatchLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Must run before the engine is first started, as it installs the driver. Draw mode, observed
// bounds and interrupt flag keep their values.
int32_t MW_PSI_Init_Screen(const std::string& directory)
{
    psi_DriverGlobalVar& g = psiDriverGlobals();
    g.gConfig = pf::stPS_CONFIG{};
    g.gConfig.driver = &mw_driver;
    g.directory = directory;
    // Points into g.directory, so the string has to be assigned first and must not change without
    // this pointer being set again.
    g.gConfig.resourceDirectory = g.directory.data();
    g.gConfig.outputScale = 1.0f;
    return 0;
}

void PSI_ResetGlobals()
{
    const std::string directory = psiDriverGlobals().directory;
    MW_PSI_Init_Screen(directory);
}

int16_t InitializePSIEngine()
{
    psi_DriverGlobalVar& g = psiDriverGlobals();
    if (g.gbInitialized)
        return 0;
    const int32_t parameters[5] = {0, 0, 0, 0, 0};
    if (pf::psiint(&g.gConfig, 0, parameters) != 0)
        return TYPERESULT_DATA_INVALID;
    // Set only on success, so the next call tries a failed start again.
    g.gbInitialized = 1;
    return 0;
}

// Takes the configuration by value, so the reset of gConfig cannot disturb the copy that psifin
// works on. It answers 0 when nothing runs, so a caller may shut down after a text that has
// already done so on failing.
int32_t ShutdownPSIEngine(pf::stPS_CONFIG configuration)
{
    psi_DriverGlobalVar& g = psiDriverGlobals();
    if (!g.gbInitialized)
        return 0;
    const int32_t result = pf::psifin(&configuration);
    g.gbInitialized = 0;
    PSI_ResetGlobals();
    return result;
}

void PSI_SetDrawMode(bool draw)
{
    psiDriverGlobals().bReallyDraw = draw ? 1 : 0;
}

bool PSI_GetDrawMode()
{
    return psiDriverGlobals().bReallyDraw != 0;
}

// Only sets a mark: the old bounds can still be read until the next painted record replaces them.
void PSI_ResetObservations()
{
    psiDriverGlobals().bReset = 1;
}

Rect PSI_GetObservedBounds()
{
    return psiDriverGlobals().gObservedBounds;
}

// Runs one text in an engine that must already be started. The first monitor run brings the
// interpreter to where it waits for input; the text is then wrapped as a file object and handed to
// psexec, and the second run executes it.
int16_t PSI_Process_Buffer(const char* text, std::size_t length, PSIInterruptFunction interrupt, void* clip,
                           int32_t x, int32_t y)
{
    psi_DriverGlobalVar& g = psiDriverGlobals();
    g.gInterrupted = 0;
    g.gInterruptFunction = interrupt;
    if (!text || length == 0)
        return 0;
    if (const int16_t result = RunMonitor(g); result >= 0)
        return result;

    static pf::FFsBuffer buffer;
    pf::FFsBuffer* stream = pf::FFsBufBind(&buffer);
    if (!stream || !stream->open(stream, text, length)) {
        ShutdownPSIEngine(g.gConfig);
        return TYPERESULT_DATA_INVALID;
    }
    pf::PSObject file;
    if (pf::ps_file(stream, &file) != 0) {
        ShutdownPSIEngine(g.gConfig);
        return g.gInterrupted ? TYPERESULT_ABORTED : TYPERESULT_DATA_INVALID;
    }
    // Without the executable attribute PostScript would treat the file as plain data and push it
    // on the operand stack instead of running it.
    file.flags |= pf::PSObject::kExecutable;
    if (pf::psexec(g.gConfig.execution, file) != 0) {
        ShutdownPSIEngine(g.gConfig);
        return TYPERESULT_DATA_INVALID;
    }
    g.gConfig.clip = clip;
    g.gConfig.originX = x;
    g.gConfig.originY = -y;
    const int16_t result = RunMonitor(g);
    if (result >= 0)
        return result;
    // Waiting for input again means that the text has been used up, which is success unless the
    // poll stopped the drawing on the way.
    return g.gInterrupted ? TYPERESULT_ABORTED : TYPERESULT_OK;
}

int16_t PSI_Process_Batch(const char* prologue, std::size_t prologueLength, const char* eps,
                          std::size_t epsLength, PSIInterruptFunction interrupt, void* clip, int32_t x,
                          int32_t y)
{
    // Refused only when all four are empty; a missing prologue alone passes, as PSI_Process_Buffer
    // answers 0 for it.
    if (!prologue && !prologueLength && !eps && !epsLength)
        return TYPERESULT_DATA_INVALID;
    psi_DriverGlobalVar& g = psiDriverGlobals();
    g.gInterruptFunction = interrupt;
    g.gInterrupted = 0;
    if (InitializePSIEngine() != 0)
        return TYPERESULT_DATA_INVALID;
    // A text that fails has already shut the interpreter down; its failure is the batch's.
    for (const auto& [text, length] : {std::pair{prologue, prologueLength}, std::pair{eps, epsLength}}) {
        // Both texts run in one interpreter life, so the document finds what the prologue defined.
        // The interrupt flag has to be read after each, since the next call clears it.
        const int16_t result = PSI_Process_Buffer(text, length, interrupt, clip, x, y);
        if (g.gInterrupted)
            return TYPERESULT_ABORTED;
        if (result != TYPERESULT_OK)
            return result;
    }
    const int32_t shutdown = ShutdownPSIEngine(g.gConfig);
    if (g.gInterrupted)
        return TYPERESULT_ABORTED;
    return shutdown != 0 ? TYPERESULT_DATA_INVALID : TYPERESULT_OK;
}

// A text runs like a batch of one, shutdown included. A file name instead leaves the engine
// running, so later calls find what the file set up.
int16_t PSI_Process_Resident(const char* text, std::size_t length, const char* fileName,
                             PSIInterruptFunction interrupt, void* clip, int32_t x, int32_t y)
{
    psi_DriverGlobalVar& g = psiDriverGlobals();
    if (InitializePSIEngine() != 0)
        return TYPERESULT_DATA_INVALID;
    if (text) {
        const int16_t result = PSI_Process_Buffer(text, length, interrupt, clip, x, y);
        const int32_t shutdown = ShutdownPSIEngine(g.gConfig);
        if (g.gInterrupted)
            return TYPERESULT_ABORTED;
        return result != TYPERESULT_OK || shutdown != 0 ? TYPERESULT_DATA_INVALID : TYPERESULT_OK;
    }
    const char* arguments[] = {fileName};
    return fileName && pf::psisys(&g.gConfig, 1, arguments) == 0 ? TYPERESULT_OK : TYPERESULT_DATA_INVALID;
}

int16_t PSI_Process(const char* first, const char* second)
{
    psi_DriverGlobalVar& g = psiDriverGlobals();
    if (!first || InitializePSIEngine() != 0)
        return TYPERESULT_DATA_INVALID;
    const char* arguments[] = {kStartupFile, first, second};
    // A null second argument is left out of the count: 3 with it, 2 without.
    const int32_t answer = pf::psisys(&g.gConfig, second ? 3 : 2, arguments);
    ShutdownPSIEngine(g.gConfig);
    PSI_ResetGlobals();
    return answer == 0 ? TYPERESULT_OK : TYPERESULT_DATA_INVALID;
}

// An answer of 1 comes only from a painting record that the poll interrupted; operations not
// handled here answer 0 and the run goes on.
int32_t mw_driver(int32_t operation, void* argument, pf::stPS_CONFIG*)
{
    psi_DriverGlobalVar& g = psiDriverGlobals();
    switch (operation) {
    case pf::kPSDeviceOpen:
        if (auto* open = static_cast<pf::PSDVOPEN*>(argument); open && open->description) {
            g.sBitDepth = 32;
            open->description->paintType |= kTrueColorPaintBits;
            open->description->flags |= kDeviceFlagBits;
        }
        return 0;
    case pf::kPSStroke:
        return Stroke(g, static_cast<const pf::PSSTROKE*>(argument));
    case pf::kPSFill:
        return Fill(g, static_cast<const pf::PSFILL*>(argument));
    case pf::kPSClip:
        return Clip(g, static_cast<const pf::PSCLIP*>(argument));
    case pf::kPSImage:
        return Image(g, static_cast<const pf::PSIMAGE*>(argument));
    case pf::kPSDeviceClose:
        // Ends a clip still in force, so that the saved graphics state does not outlive the
        // device.
        EndClip(g);
        return 0;
    default:
        return 0;
    }
}
