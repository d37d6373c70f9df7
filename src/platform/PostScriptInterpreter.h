#pragma once

#include <cstddef>
#include <cstdint>

class QImage;

// The embeddable-interpreter interface the drawing engine is written against, over pf::PostScript.
// An interpreter life runs from psiint to psifin. Texts are handed to it as file objects made from
// memory streams and run by psimon. A text that only sets up the coordinate system (numbers, arrays
// and translate, rotate, scale, concat) is applied here; any other text is a document: its captured
// paths (cached per content) are mapped by the current transformation into device space and handed
// to the device driver as stroke and fill records, each preceded by a clip record when the clip they
// are painted in changes; a document drawn as a bitmap goes to it as one image record.
namespace pf {

struct stPS_CONFIG;

// The device driver: operation, its record, the configuration. A non-zero answer to a painting
// operation stops the run.
using PSDriverProc = int32_t (*)(int32_t operation, void* argument, stPS_CONFIG* configuration);

enum PSDriverOperation : int32_t
{
    kPSDeviceOpen = 0,
    kPSDeviceClose = 2,
    kPSStroke = 5,
    kPSFill = 6,
    kPSClip = 7,
    kPSImage = 13,
};

struct PSDEVDESC
{
    uint32_t paintType = 0;
    uint32_t flags = 0;
};

struct PSDVOPEN
{
    PSDEVDESC* description = nullptr;
};

// Device coordinates, y down. Commands as pf::PostScript::Path::Command.
struct PSSTROKE
{
    int32_t lineWidth = 0;
    uint16_t red = 0; // 0..255
    uint16_t green = 0;
    uint16_t blue = 0;
    int32_t count = 0;
    const int32_t* points = nullptr; // count pairs (horizontal, vertical)
    const uint8_t* commands = nullptr;
};

struct PSFILL
{
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    uint8_t evenOdd = 0;
    int32_t count = 0;
    const int32_t* points = nullptr;
    const uint8_t* commands = nullptr;
};

// The clip the paintings that follow are painted in: the intersection of the paths, each filled by its
// rule (the colour is not used); no paths: no clip. Each clip record replaces the one before.
struct PSCLIP
{
    int32_t count = 0;
    const PSFILL* paths = nullptr;
};

// A bitmap painted into device space: its pixels (y down) are mapped by the matrix, in the order of
// QTransform (m11, m12, m21, m22, dx, dy).
struct PSIMAGE
{
    const QImage* image = nullptr;
    double matrix[6] = {1, 0, 0, 1, 0, 0};
};

class PSExecution;

// The configuration block the program fills once; the interpreter adds its execution object.
struct stPS_CONFIG
{
    int32_t run = 0; // set to 1 before each call of psimon
    char* resourceDirectory = nullptr;
    float outputScale = 1.0f;
    PSDriverProc driver = nullptr;
    PSExecution* execution = nullptr;
    // Where psimon was asked to place the output: clip region and origin (not used by the capture).
    void* clip = nullptr;
    int32_t originX = 0;
    int32_t originY = 0;
};

// A memory stream the interpreter reads a text from.
struct FFsBuffer
{
    const char* text = nullptr;
    std::size_t length = 0;
    bool (*open)(FFsBuffer* buffer, const char* text, std::size_t length) = nullptr;
};

// A PostScript file object.
struct PSObject
{
    static constexpr uint16_t kExecutable = 0x0001;
    uint16_t flags = 0;
    const char* text = nullptr;
    std::size_t length = 0;
};

// Starts an interpreter life and opens the device; 0 on success.
int32_t psiint(stPS_CONFIG* configuration, int32_t flags, const int32_t parameters[5]);
// Runs what was handed to the execution object: negative when it waits for input, positive when it
// ended (failed, timed out or stopped by the driver), 0 while it is busy.
int32_t psimon(stPS_CONFIG* configuration);
// Ends the life and closes the device; 0 on success.
int32_t psifin(stPS_CONFIG* configuration);
// Runs the named files (the first is the interpreter's start-up file, which it knows itself).
int32_t psisys(stPS_CONFIG* configuration, int argc, const char* const* argv);
// The interpreter's global memory-stream buffer, bound for a new text.
FFsBuffer* FFsBufBind(FFsBuffer* buffer);
// A file object reading the stream; 0 on success.
int32_t ps_file(FFsBuffer* stream, PSObject* object);
// Hands an executable object to the execution object to run at the next psimon; 0 on success.
int32_t psexec(PSExecution* execution, const PSObject& object);

} // namespace pf
