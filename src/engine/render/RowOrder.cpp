/*
 * Rearranges a row's cells into drawing order, depending on the split points in the shared drawing
 * state. SplitCell turns a split point into a cell index, and OrderRowCells walks the row from
 * there, marking cells as visited so that each is copied once. It needs the cells from left to
 * right and may rewrite the state's x progression.
 */
#include "engine/render/RowOrder.h"

#include <algorithm>

#include "engine/outline/VectorWorkspace.h"
#include "engine/type/MessageDrawing.h"

namespace {

// The leftmost cell whose right edge lies right of the split point; the last cell when none does.
int SplitCell(const std::vector<DrawingData>& cells, uint32_t split16)
{
    const int64_t point = int64_t(split16) * TheVectorWorkspace().vectorSourceWidth / 65536;
    int found = int(cells.size()) - 1;
    for (int i = int(cells.size()) - 1; i >= 0; --i) {
        const DrawingData& c = cells[std::size_t(i)];
        if (int64_t(c.mapping.x) + c.mapping.width > point)
            found = i;
    }
    return found;
}

} // namespace

void OrderRowCells(std::vector<DrawingData>* cells)
{
    DrawingState& s = TheDrawingState();
    if (s.xStart16 == 0 || cells->size() < 2) {
        if (s.xProgression < 0)
            std::reverse(cells->begin(), cells->end());
        return;
    }
    const int n = int(cells->size());
    const int start = SplitCell(*cells, s.xStart16);
    const int reverse = s.xReverse16 ? SplitCell(*cells, s.xReverse16) : -1;
    // Without a reverse point reverse is -1, so the direction comes out as 1. Otherwise the first
    // run leads away from the reverse cell.
    const int direction = start - reverse < 0 ? -1 : 1;
    s.xProgression = int16_t(direction);
    std::vector<bool> visited(std::size_t(n), false);
    std::vector<DrawingData> ordered;
    ordered.reserve(std::size_t(n));
    int i = start, d = direction;
    bool turned = false, besideStart = false;
    while (int(ordered.size()) < n) {
        if (i >= 0 && i < n && !visited[std::size_t(i)]) {
            visited[std::size_t(i)] = true;
            ordered.push_back((*cells)[std::size_t(i)]);
            // With six cells, start 4 and reverse 2 the order is 4, 5, 3, 2, 0, 1: on reaching 2
            // the walk jumps to the row's far end and comes back.
            if (i == reverse && reverse != start && !turned) {
                turned = true;
                d = -d;
                i = d < 0 ? n - 1 : 0;
            } else {
                i += d;
            }
        } else if (!besideStart) {
            besideStart = true;
            d = -direction;
            i = start + d;
        } else {
            i = int(std::find(visited.begin(), visited.end(), false) - visited.begin());
        }
    }
    *cells = std::move(ordered);
}
