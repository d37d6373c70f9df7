#pragma once

#include <cstdint>
#include <vector>

// Collects one item's path (moves, line vertices, curves) in 12-bit graphic coordinates and packs it
// in the Dap path form: vertex count, 3-byte vertices, then the path-kind bytes. The limits match the
// renderer's outline workspace so that every packed path can be drawn.
class mw_DapPathBuilder
{
public:
    explicit mw_DapPathBuilder(std::size_t coordinateBytes);

    void Clear();
    // Each returns false (reported) when a coordinate is out of range or a buffer is full.
    bool Path_Moveto(int x, int y);
    bool Path_AddVertex(int x, int y);
    bool Path_AddCurve(int x1, int y1, int x2, int y2, int x3, int y3);
    // The packed length; 0 when the kind bytes would not fit.
    std::size_t Path_GetSize() const;
    // Appends the packed path to out; false when the kind bytes would not fit.
    bool Path_End(std::vector<uint8_t>& out) const;
    bool IsEmpty() const { return m_ops.empty(); }

    static constexpr std::size_t kMaxOperations = 1000;

private:
    enum Operation : uint8_t
    {
        kCurve = 0,
        kLine = 32,
        kMove = 64,
        kEnd = 128
    };

    bool Stuff24Bits(int x, int y);
    bool AddOperation(Operation op);
    // The path-kind bytes of the operation list; false when there are too many.
    bool PackHeader(std::vector<uint8_t>& kinds) const;

    std::size_t m_capacity;
    std::vector<uint8_t> m_coords;
    std::vector<uint8_t> m_ops;
};
