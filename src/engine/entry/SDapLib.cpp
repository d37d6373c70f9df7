/*
 * Opens the draw device for a drawing and closes it afterwards. The openers fill an array of
 * parameter words for InitDrawDevice; the one for a caller's context first publishes that context
 * in d_Quartz::theContext and saves its graphics state. CloseDrawDevice undoes this, so opening
 * and closing must come in pairs on the engine thread.
 */
#include "engine/entry/SDapLib.h"

#include "engine/core/EngineThread.h"
#include "engine/device/DrawLibrary.h"
#include "engine/device/GContext.h"
#include "engine/device/d_Quartz.h"

SDapLib* SDapLib::sDapLib = nullptr;
uint8_t SDapLib::ownContext = 0;

SDapLib::SDapLib()
{
    // The newest instance takes over the registration, which is why the destructor clears it only
    // while it still points to itself.
    sDapLib = this;
}

SDapLib::~SDapLib()
{
    if (sDapLib == this)
        sDapLib = nullptr;
}

SDapLib* SDapLib::Library()
{
    return sDapLib;
}

void SDapLib::InitContextDrawDevice(GContext* context)
{
    PW_ASSERT_ENGINE_THREAD();
    InitializeDrawLibrary();
    d_Quartz::theContext = context;
    ownContext = 0;
    if (context)
        context->saveGState();
    const uint32_t parameters[4] = {0, 0, 0, 8};
    InitDrawDevice(kQuartzDrawDevice, parameters);
}

void SDapLib::CloseDrawDevice()
{
    PW_ASSERT_ENGINE_THREAD();
    // The state is restored while the pointer still names the context that was saved on opening.
    if (GContext* context = d_Quartz::theContext)
        context->restoreGState();
    FinisDrawDevice();
    // The context belongs to the caller and may go away once the drawing is done.
    d_Quartz::theContext = nullptr;
}

namespace {

void openOwnDevice(int16_t number, const uint32_t* parameters)
{
    PW_ASSERT_ENGINE_THREAD();
    SDapLib::ownContext = 1;
    InitDrawDevice(number, parameters);
}

} // namespace

void SDapLib::InitStandardDrawDevice(bool inColour)
{
    const uint32_t parameters[4] = {inColour ? 0u : 1u, 0, 0, 0};
    openOwnDevice(kQuartzDrawDevice, parameters);
}

void SDapLib::InitOffscreenDevice(bool inColour)
{
    const uint32_t parameters[4] = {inColour ? 0u : 1u, 0, 0, 8};
    openOwnDevice(kOffscreenDrawDevice, parameters);
}

void SDapLib::InitPrintingDevice(bool inColour, const Rect&, int16_t)
{
    InitStandardDrawDevice(inColour);
}

void SDapLib::InitPostScriptDevice(bool inColour, const Rect&, int16_t resolution)
{
    // The words after the third are zero, as the initialiser leaves them out.
    uint32_t parameters[DrawDeviceParameters::kMaxWords] = {inColour ? 0u : 1u, 8, uint32_t(resolution)};
    openOwnDevice(kPostScriptDrawDevice, parameters);
}

void SDapLib::ClipDrawing(const Rect&) {}

void SDapLib::SaveTheContext()
{
    PW_ASSERT_ENGINE_THREAD();
    // Without a registered instance there is nowhere to keep the context, and both calls do
    // nothing.
    if (sDapLib)
        sDapLib->mSavedContext = d_Quartz::theContext;
}

void SDapLib::RestoreTheContext()
{
    PW_ASSERT_ENGINE_THREAD();
    if (sDapLib)
        d_Quartz::theContext = sDapLib->mSavedContext;
}
