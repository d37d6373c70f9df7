// Feeds arbitrary bytes to the Dap and Psd readers and to the renderer. The first byte picks the
// format; the rest is the graphic, in a block of exactly its size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <QCoreApplication>

#include "engine/dap/DapReader.h"
#include "engine/dap/DapRenderer.h"
#include "engine/dap/PsdReader.h"
#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/outline/Outline.h"

namespace {

constexpr uint16_t kPsdType = 210;
constexpr uint16_t kDapType = 1;

void ReadEveryWay(std::span<const uint8_t> graphic, uint16_t typeId)
{
    GraphicData data;
    // Starts at -1 so that a negative set number is tried as well as 0 to 2.
    for (int16_t set = -1; set < 3; ++set)
        GetGraphicData(&data, graphic, typeId, set, true);
    const auto outline = std::make_unique<Outline>();
    const auto reader = typeId == kPsdType ? PsdReader::PsdStudioFunction : DapReader::DapStudioFunction;
    GraphicItemData item;
    // The item carries the position from call to call. The walk ends on an error or when the item
    // is back at its start; the cap of 64 bounds it for damaged data that does neither.
    for (int i = 0; i < 64; ++i) {
        if (reader(nullptr, &item, outline.get(), graphic, int16_t(i % 3), false) != 0 || item.AtStart())
            break;
    }
    reader(nullptr, nullptr, outline.get(), graphic, 0, false);
}

// The device must be opened before drawing and closed after it, while the local context still
// exists.
void Draw(std::span<const uint8_t> graphic, uint16_t typeId, uint8_t cell, uint16_t colourWord)
{
    GRecordingContext context;
    SDapLib::InitContextDrawDevice(&context);
    DapGraphic g;
    g.graphicData = graphic;
    g.typeId = typeId;
    g.cell = cell;
    g.colorWord = colourWord;
    g.placement.length = 900;
    g.placement.breadth = 500;
    g.placement.pivot = {1000, 1000};
    g.placement.baselineAngle = uint16_t(cell) << 8;
    DaptypeDrawGraphic(&g);
    SDapLib::CloseDrawDevice();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size)
{
    // Two bytes steer the run and the graphic starts at the third, so an input of two bytes tests
    // an empty graphic.
    if (size < 2)
        return 0;
    const uint16_t typeId = (bytes[0] & 1) ? kPsdType : kDapType;
    const std::vector<uint8_t> graphic(bytes + 2, bytes + size);
    ReadEveryWay(graphic, typeId);
    // The mask keeps each half of the cell within 0 to 7. With a first byte of 0x63, the format is
    // kPsdType and the colour word is 1 | 0x6000 = 0x6001.
    Draw(graphic, typeId, uint8_t(bytes[1] & 0x77),
         uint16_t((bytes[0] >> 1) & 1) | uint16_t(bytes[0] & 0x60) << 8);
    return 0;
}
