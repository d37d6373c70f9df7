#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "engine/core/Rect.h"
#include "platform/PostScriptInterpreter.h"

class GContext;

// The program's binding to the PostScript interpreter: its configuration, the order of calls for one
// interpreter life, and the device driver that turns stroked and filled paths into draw-library paths
// in direct colour, honouring even-odd fills and the document's clips. Process-wide state; one batch at a
// time (the interpreter layer serialises its processes, the draw library is main-thread only).

// Asked before every point the driver handles; true stops the drawing.
using PSIInterruptFunction = bool (*)();

struct psi_DriverGlobalVar
{
    pf::stPS_CONFIG gConfig;
    uint8_t gbInitialized = 0;
    uint8_t bReallyDraw = 1; // 0: only observe the bounds
    uint8_t bReset = 0;      // the next painting operation restarts the observed bounds
    Rect gObservedBounds;
    PSIInterruptFunction gInterruptFunction = nullptr;
    uint8_t gInterrupted = 0;
    int32_t sBitDepth = 8;
    // The context the driver saved a graphics state on to clip in, restored when the clip changes or
    // the device closes; null when no clip is in force.
    GContext* gClipContext = nullptr;
    std::string directory; // the resource directory the configuration points at
};

psi_DriverGlobalVar& psiDriverGlobals();
// Held around a batch and the reading of what it observed.
std::recursive_mutex& psiBatchLock();

int32_t MW_PSI_Init_Screen(const std::string& directory);
void PSI_ResetGlobals();
// 0 when the interpreter runs (or already ran), 7 when it cannot start.
int16_t InitializePSIEngine();
int32_t ShutdownPSIEngine(pf::stPS_CONFIG configuration);

void PSI_SetDrawMode(bool draw);
bool PSI_GetDrawMode();
void PSI_ResetObservations();
Rect PSI_GetObservedBounds();

// Results: 0 done, 1 interrupted, 7 failed.
int16_t PSI_Process_Buffer(const char* text, std::size_t length, PSIInterruptFunction interrupt, void* clip,
                           int32_t x, int32_t y);
int16_t PSI_Process_Batch(const char* prologue, std::size_t prologueLength, const char* eps,
                          std::size_t epsLength, PSIInterruptFunction interrupt, void* clip, int32_t x,
                          int32_t y);
int16_t PSI_Process_Resident(const char* text, std::size_t length, const char* fileName,
                             PSIInterruptFunction interrupt, void* clip, int32_t x, int32_t y);
int16_t PSI_Process(const char* first, const char* second);

int32_t mw_driver(int32_t operation, void* argument, pf::stPS_CONFIG* configuration);
