/*
 * Implements the recording device as a draw device record whose callbacks append text to one
 * shared recorder. The constructor resets the recorder, puts the record into a device slot and
 * opens it; drawing calls then reach the callbacks, and operations() shows the result. As the
 * recorder is shared, two RecordingDevice objects alive together would write into the same list.
 */
#include "RecordingDevice.h"

#include <string>

#include "engine/device/DrawLibrary.h"

namespace {

constexpr int kDeviceNumber = 5;

struct Recorder
{
    std::vector<std::string> operations;
    int pathQuery = 0;
    int lineToCount = 0;
    // The count is at least 1 when it is compared, so -1 means no line-to fails.
    int failingLineTo = -1;
};

Recorder& recorder()
{
    static Recorder r;
    return r;
}

void add(std::string line)
{
    recorder().operations.push_back(std::move(line));
}

std::string point(int16_t h, int16_t v)
{
    return std::to_string(h) + "," + std::to_string(v);
}

std::string polygons(const int16_t* h, const int16_t* v, const uint16_t* counts)
{
    std::string text;
    // Runs on across polygons, since their vertices are stored one after another: with counts 3,
    // 2, 0 the second polygon starts at index 3. The zero ends the list.
    int index = 0;
    for (const uint16_t* c = counts; *c; ++c) {
        text += " [";
        for (int i = 0; i < *c; ++i, ++index)
            text += (i ? " " : "") + point(h[index], v[index]);
        text += "]";
    }
    return text;
}

DrawDevice deviceRecord()
{
    DrawDevice d;
    d.Coloring = [](uint32_t colour) {
        // The colour is also stored in the main device, besides being recorded.
        theMainDevice().drawingColor = colour;
        add("colour " + std::to_string(colour));
    };
    d.FillPolylist = [](const int16_t* h, const int16_t* v, const uint16_t* counts) -> uint16_t {
        add("fill" + polygons(h, v, counts));
        return 0;
    };
    d.BrushPolylist = [](int16_t w, int16_t, const int16_t* h, const int16_t* v,
                         const uint16_t* counts) -> uint16_t {
        // Only the brush width is recorded; a test cannot see the height from this text.
        add("brush " + std::to_string(w) + polygons(h, v, counts));
        return 0;
    };
    d.BrushLine = [](int16_t x1, int16_t y1, int16_t x2, int16_t y2) -> uint16_t {
        add("line " + point(x1, y1) + " " + point(x2, y2));
        return 0;
    };
    d.DrawLine = d.BrushLine;
    d.PathQuery = []() -> uint16_t { return uint16_t(recorder().pathQuery); };
    d.PathStart = []() -> uint16_t {
        add("start");
        return 0;
    };
    d.PathMoveto = [](int16_t h, int16_t v) -> uint16_t {
        add("move " + point(h, v));
        return 0;
    };
    d.PathLineto = [](int16_t h, int16_t v) -> uint16_t {
        Recorder& r = recorder();
        // Counted before comparing, so n = 1 fails the first call. The failing call returns before
        // add and leaves no line; later ones succeed again.
        if (++r.lineToCount == r.failingLineTo)
            return 2;
        add("lineto " + point(h, v));
        return 0;
    };
    d.PathCurveto = [](const int16_t h[3], const int16_t v[3]) -> uint16_t {
        add("curve " + point(h[0], v[0]) + " " + point(h[1], v[1]) + " " + point(h[2], v[2]));
        return 0;
    };
    d.PathClose = []() -> uint16_t {
        add("close");
        return 0;
    };
    d.PathStop = [](const uint32_t* colours, uint32_t brush) -> uint16_t {
        // Null colours are written as "-", and the packed brush is reduced to its width.
        add("stop " +
            (colours ? std::to_string(colours[0]) + " " + std::to_string(colours[1]) : std::string("-")) +
            " " + std::to_string(BrushSizeWidth(brush)));
        return 0;
    };
    return d;
}

} // namespace

RecordingDevice::RecordingDevice(int pathQuery)
{
    InitializeDrawLibrary();
    // The recorder and the slot are filled before the device is opened, so that from the first
    // call the callbacks are in place and the path query gives this object's answer.
    recorder() = Recorder{};
    recorder().pathQuery = pathQuery;
    DrawDevices()[kDeviceNumber] = deviceRecord();
    InitDrawDevice(kDeviceNumber, nullptr);
}

RecordingDevice::~RecordingDevice()
{
    // The device is closed while its record is still in the slot; only then is the slot emptied.
    FinisDrawDevice();
    DrawDevices()[kDeviceNumber] = DrawDevice();
}

const std::vector<std::string>& RecordingDevice::operations() const
{
    // This is the live list, not a snapshot: further drawing or clear() changes what the caller
    // holds.
    return recorder().operations;
}

void RecordingDevice::clear()
{
    recorder().operations.clear();
}

void RecordingDevice::failLineTo(int n)
{
    // Starting from zero makes n count from this call, whatever was drawn before.
    recorder().lineToCount = 0;
    recorder().failingLineTo = n;
}
