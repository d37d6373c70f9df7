#pragma once

#include <cstdint>

#include "engine/core/Rect.h"

class GContext;

// The draw-library facade: opens the draw device on a graphics context around every drawing and
// closes it afterwards. Its operations work without an instance; a constructed instance registers
// itself and keeps one saved context.
//
//     SDapLib::InitContextDrawDevice(&context);
//     ... draw the model ...
//     SDapLib::CloseDrawDevice();
class SDapLib
{
public:
    SDapLib();
    virtual ~SDapLib();
    SDapLib(const SDapLib&) = delete;
    SDapLib& operator=(const SDapLib&) = delete;

    // The registered instance, or null.
    static SDapLib* Library();

    // Opens the drawing device on a context the caller owns; its graphics state is saved until
    // CloseDrawDevice.
    static void InitContextDrawDevice(GContext* context);
    static void CloseDrawDevice();
    static void InitStandardDrawDevice(bool inColour);
    static void InitOffscreenDevice(bool inColour);
    static void InitPrintingDevice(bool inColour, const Rect& rect, int16_t resolution);
    static void InitPostScriptDevice(bool inColour, const Rect& rect, int16_t resolution);
    static void ClipDrawing(const Rect& rect);
    static void SaveTheContext();
    static void RestoreTheContext();

    // 1 when the device made its own context, 0 when it draws into the caller's.
    static uint8_t ownContext;

private:
    static SDapLib* sDapLib;
    GContext* mSavedContext = nullptr;
};
