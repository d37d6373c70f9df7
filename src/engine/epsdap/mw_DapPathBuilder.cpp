/*
 * Gathers path operations and their vertices in two lists and packs them on demand. The Path_
 * calls record an operation byte and then its vertices as three bytes each; PackHeader folds the
 * operations into run bytes, which Path_End writes after the vertex count and the vertices. Once a
 * call has failed the two lists may no longer agree, so the path needs Clear before further use.
 */
#include "engine/epsdap/mw_DapPathBuilder.h"

#include "engine/outline/Outline.h"
#include "foundation/CReportError.h"

namespace {

constexpr const char* kSource = "RividOri/Source/DrawEngine/Graphics/mw_DapPathBuilder";

void StuffNear16Bits(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

} // namespace

mw_DapPathBuilder::mw_DapPathBuilder(std::size_t coordinateBytes) : m_capacity(coordinateBytes)
{
    m_coords.reserve(coordinateBytes);
    m_ops.reserve(kMaxOperations);
}

void mw_DapPathBuilder::Clear()
{
    m_coords.clear();
    m_ops.clear();
}

bool mw_DapPathBuilder::Stuff24Bits(int x, int y)
{
    // The mask also catches negative values, whose high bits are set, so 0 to 4095 passes.
    if ((x & ~0xFFF) != 0 || (y & ~0xFFF) != 0) {
        CReportError::ReportError("BAD_COORDS: Can't pack coordinate into 24 bits.", kSource, __LINE__);
        return false;
    }
    if (m_coords.size() + 3 > m_capacity) {
        CReportError::ReportError("BUFFER_TOO_SMALL: Out of buffer space for coordinates!", kSource,
                                  __LINE__);
        return false;
    }
    // Two 12-bit values share three bytes: x = 0x123 and y = 0x456 become 0x12, 0x45, 0x36.
    m_coords.push_back(uint8_t(x >> 4));
    m_coords.push_back(uint8_t(y >> 4));
    m_coords.push_back(uint8_t(((x & 15) << 4) | (y & 15)));
    return true;
}

bool mw_DapPathBuilder::AddOperation(Operation op)
{
    if (m_ops.size() >= kMaxOperations) {
        CReportError::ReportError("MEMORY_ERROR: Too many path operations.", kSource, __LINE__);
        return false;
    }
    m_ops.push_back(op);
    return true;
}

bool mw_DapPathBuilder::Path_Moveto(int x, int y)
{
    // A move right after a move replaces it: a subpath without segments has no kind byte of its own.
    if (!m_ops.empty() && m_ops.back() == kMove) {
        // The replaced move owns exactly the last three coordinate bytes.
        m_coords.resize(m_coords.size() - 3);
        return Stuff24Bits(x, y);
    }
    return AddOperation(kMove) && Stuff24Bits(x, y);
}

bool mw_DapPathBuilder::Path_AddVertex(int x, int y)
{
    return AddOperation(kLine) && Stuff24Bits(x, y);
}

bool mw_DapPathBuilder::Path_AddCurve(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return AddOperation(kCurve) && Stuff24Bits(x1, y1) && Stuff24Bits(x2, y2) && Stuff24Bits(x3, y3);
}

bool mw_DapPathBuilder::PackHeader(std::vector<uint8_t>& kinds) const
{
    kinds.clear();
    std::size_t subpaths = 0;
    auto count = [&] { return kinds.back() & Outline::kRunMask; };
    auto startByte = [&](uint8_t byte) { kinds.push_back(byte); };
    // A kind byte holds a run length, with the straight bit for lines and the move bit when the
    // run opens a subpath. Move, line, line, curve gives two bytes: move and straight bits with
    // count 2, then count 1 without the straight bit.
    for (const uint8_t op : m_ops) {
        if (op == kMove) {
            ++subpaths;
            if (kinds.empty() || count() != 0)
                startByte(Outline::kMoveBit);
            else
                kinds.back() = Outline::kMoveBit;
            continue;
        }
        const bool line = op == kLine;
        const uint8_t runBit = line ? Outline::kStraightBit : 0;
        if (kinds.empty()) {
            startByte(uint8_t(runBit | 1));
        } else if (count() == 0) {
            // A count of 0 is a move still waiting for its first segment, which shares the move's
            // byte.
            kinds.back() |= uint8_t(runBit | 1);
        } else if ((kinds.back() & Outline::kStraightBit) == runBit && count() < Outline::kMaxRun) {
            ++kinds.back();
        } else {
            // A change between lines and curves, or a full run, needs a new byte.
            startByte(uint8_t(runBit | 1));
        }
    }
    // A trailing move without segments carries no vertex the renderer could use.
    if (!kinds.empty() && count() == 0) {
        CReportError::ReportError("MEMORY_ERROR: Path ends with a move.", kSource, __LINE__);
        return false;
    }
    if (kinds.size() > Outline::kMaxCommands || subpaths > Outline::kMaxContours) {
        CReportError::ReportError("MEMORY_ERROR: Overflowed local header storage.", kSource, __LINE__);
        return false;
    }
    if (!kinds.empty())
        kinds.back() |= Outline::kLastBit;
    return true;
}

std::size_t mw_DapPathBuilder::Path_GetSize() const
{
    std::vector<uint8_t> kinds;
    if (!PackHeader(kinds))
        return 0;
    // An empty path still measures 2, the vertex count alone.
    return 2 + m_coords.size() + kinds.size();
}

bool mw_DapPathBuilder::Path_End(std::vector<uint8_t>& out) const
{
    // Packing the kinds before anything is written leaves out untouched on failure.
    std::vector<uint8_t> kinds;
    if (!PackHeader(kinds))
        return false;
    // At most 1000 operations of up to 3 vertices make 3000, which fits 16 bits.
    StuffNear16Bits(out, uint16_t(m_coords.size() / 3));
    out.insert(out.end(), m_coords.begin(), m_coords.end());
    out.insert(out.end(), kinds.begin(), kinds.end());
    return true;
}
