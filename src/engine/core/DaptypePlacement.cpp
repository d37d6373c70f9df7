/*
 * Wraps the placement geometry, editing, grab and drawing functions as entry points that report
 * through a result word instead of exceptions. Calls that change a placement go through EditEntry,
 * which adds a working copy and hands the edit to Entry as its body; the others use Entry
 * directly. The result is state shared by DaptypeEnter, DaptypeSetResult and DaptypeExit, so the
 * enter call has to come first and the exit call last.
 */
#include "engine/core/DaptypePlacement.h"

#include <algorithm>
#include <new>

#include "engine/core/CalclibPlacement.h"
#include "engine/core/CalclibRectangle.h"
#include "engine/core/PlacementDrawing.h"
#include "engine/core/PlacementEditing.h"
#include "engine/core/PlacementGrabs.h"
#include "engine/entry/DaptypePrivate.h"
#include "engine/entry/TypeResult.h"

using namespace Calclib;
using namespace PlacementEditing;

namespace {

// The frame of an entry point: clear the result, check the records are there, run, return the result.
// The body works on copies and writes them back itself, so a failure leaves the caller's records alone.
template <class Body> uint16_t Entry(bool recordsPresent, Body&& body) noexcept
{
    DaptypeEnter();
    // The presence test has to come before the body, which dereferences the caller's pointers.
    if (!recordsPresent)
        return DaptypeSetResult(TYPERESULT_DATA_INVALID);
    // The function is noexcept, so an exception leaving it would end the program; the handlers
    // turn it into a result word. bad_alloc has its own handler so that running out of memory is
    // not reported as invalid data.
    try {
        DaptypeSetResult(body());
    } catch (const std::bad_alloc&) {
        DaptypeSetResult(TYPERESULT_OUT_OF_MEMORY);
    } catch (...) {
        DaptypeSetResult(TYPERESULT_DATA_INVALID);
    }
    return DaptypeExit();
}

// Runs an edit on a copy of the placement and copies it back.
template <class Edit> uint16_t EditEntry(Placement* placement, bool othersPresent, Edit&& edit) noexcept
{
    // The copy is made inside the body, after Entry has tested the pointer. An exception from the
    // edit jumps over the assignment that writes the copy back.
    return Entry(placement && othersPresent, [&] {
        Placement copy = *placement;
        edit(&copy);
        *placement = copy;
        return uint16_t(TYPERESULT_OK);
    });
}

} // namespace

uint16_t DaptypeBoundPlacement(Rect* rect, const Placement* placement)
{
    return Entry(rect && placement, [&] {
        BoundPlacement(rect, *placement);
        return uint16_t(TYPERESULT_OK);
    });
}

uint16_t DaptypeMapPlacement(Placement* placement, const Rect* source, const Rotangle* rotangle)
{
    return EditEntry(placement, source && rotangle,
                     [&](Placement* p) { RotangleMap(p, *p, *source, *rotangle); });
}

uint16_t DaptypeMapPoint(APoint* point, const Rect* from, const Rect* to)
{
    return Entry(point && from && to, [&] {
        RectangleCenterMapPoint(point, *point, *from, *to);
        return uint16_t(TYPERESULT_OK);
    });
}

uint16_t DaptypeCenterPlacement(Placement* placement, int16_t x, int16_t y)
{
    return EditEntry(placement, true, [&](Placement* p) { CenterPlacement(p, APoint{x, y}); });
}

uint16_t DaptypeGetGrabs(int16_t* count, APoint* points, const Placement* placement,
                         const GrabMetrics* metrics)
{
    // points needs room for kGrabCount entries, as there is no length to check against. The grabs
    // are computed in full before either output is written.
    return Entry(count && points && placement && metrics, [&] {
        const GrabPoints grabs = GetPlacementGrabs(*placement, *metrics);
        std::copy(grabs.begin(), grabs.end(), points);
        *count = kGrabCount;
        return uint16_t(TYPERESULT_OK);
    });
}

uint16_t DaptypeLocateGrab(int16_t* index, const Placement* placement, const GrabMetrics* metrics, int16_t x,
                           int16_t y)
{
    return Entry(index && placement && metrics, [&] {
        // The offset to the grab goes into the engine's copy only.
        GrabMetrics copy = *metrics;
        *index = int16_t(LocatePlacementGrab(*placement, &copy, x, y));
        return uint16_t(TYPERESULT_OK);
    });
}

uint16_t DaptypeDrawGrabs(const Placement* placement, const GrabMetrics* metrics, uint32_t colour)
{
    // The drawing's own result becomes the entry's result, so a failing device call reaches the
    // caller unchanged.
    return Entry(placement && metrics, [&] { return DrawPlacementGrabs(*placement, *metrics, colour); });
}

uint16_t DaptypeCGDrawGrabs(const Placement* placement, const GrabMetrics* metrics, uint32_t colour,
                            GContext* context)
{
    return Entry(placement && metrics,
                 [&] { return DrawCGPlacementGrabs(*placement, *metrics, colour, context); });
}

uint16_t DaptypeGrabEditPlacement(Placement* placement, GrabMetrics* metrics, int16_t x, int16_t y,
                                  int16_t grab)
{
    // Two records change here. The metrics are written back inside the edit, once the drag has
    // returned, and EditEntry then writes the placement; an exception from the drag leaves both
    // unchanged.
    return EditEntry(placement, metrics, [&](Placement* p) {
        GrabMetrics copy = *metrics;
        DragGrabEditPlacement(p, &copy, x, y, grab);
        *metrics = copy;
    });
}

uint16_t DaptypeLikewiseEditPlacement(Placement* placement, const Placement* before, const Placement* after)
{
    return EditEntry(placement, before && after,
                     [&](Placement* p) { LikewiseEditPlacement(p, *before, *after); });
}

uint16_t DaptypeLayoutEditPlacement(Placement* placement, uint16_t* size, uint16_t oldWidth,
                                    uint16_t oldHeight, uint16_t newWidth, uint16_t newHeight, int16_t mode)
{
    // size may be null: LayoutResizePlacement scales it only when it is there. The same holds for
    // DaptypeGroupEditPlacement.
    return EditEntry(placement, true, [&](Placement* p) {
        LayoutEditPlacement(p, size, oldWidth, oldHeight, newWidth, newHeight, mode);
    });
}

uint16_t DaptypeGroupEditPlacement(Placement* placement, uint16_t* size, const Placement* oldGroup,
                                   const Placement* newGroup, int16_t mode)
{
    return EditEntry(placement, oldGroup && newGroup,
                     [&](Placement* p) { GroupEditPlacement(p, size, *oldGroup, *newGroup, mode); });
}

uint16_t DaptypePivotEditPlacement(Placement* placement, uint16_t num, uint16_t den, uint16_t angle,
                                   int16_t cx, int16_t cy)
{
    // Equal num and den, such as 1 and 1, skip the scaling and give a pure turn.
    return EditEntry(placement, true, [&](Placement* p) { PivotEditPlacement(p, num, den, angle, cx, cy); });
}

uint16_t DaptypePointInPlacement(int16_t* inside, const Placement* placement, int16_t x, int16_t y)
{
    return Entry(inside && placement, [&] {
        *inside = PointInPlacement(*placement, x, y) ? 1 : 0;
        return uint16_t(TYPERESULT_OK);
    });
}

uint16_t DaptypeDrawPlacement(const Placement* placement, int16_t margin)
{
    return Entry(placement, [&] { return DrawMarginPlacement(*placement, margin); });
}

uint16_t DaptypeScalePlacement(Placement* placement, uint16_t num, uint16_t den)
{
    return EditEntry(placement, true, [&](Placement* p) { ScalePlacement(p, num, den); });
}

uint16_t DaptypeProportionPlacement(Placement* placement, uint16_t width, uint16_t height, uint8_t anchor)
{
    // A zero width or height is not an error: the placement stays as it is and the result is still
    // 0.
    return EditEntry(placement, true, [&](Placement* p) { ProportionPlacement(p, width, height, anchor); });
}

uint16_t DaptypeResizePlacement(Placement* placement, uint16_t length, uint16_t breadth, uint8_t anchor)
{
    // anchor packs two choices, the length in the high nibble and the breadth in the low one. For
    // a rectangle, 0x12 keeps the centre along the length and the end edge along the breadth.
    return EditEntry(placement, true, [&](Placement* p) { ResizePlacement(p, length, breadth, anchor); });
}

uint16_t DaptypeAlignPlacement(Placement* placement, uint8_t alignment, int16_t, int16_t,
                               const Placement* reference, uint8_t referenceAlignment, int16_t, int16_t,
                               int16_t flags)
{
    return EditEntry(placement, reference, [&](Placement* p) {
        AlignPlacement(p, alignment, *reference, referenceAlignment, flags);
    });
}

uint16_t DaptypeFitPlacementToRectangle(Placement* placement, const Rect* rect)
{
    return EditEntry(placement, rect, [&](Placement* p) { FitPlacementToRectangle(p, *rect); });
}

uint16_t DaptypeBuildRectanglePlacement(Placement* placement, const Rect* rect, int16_t stretch)
{
    // The edit replaces the whole record, so the previous contents of placement have no effect on
    // the result.
    return EditEntry(placement, rect, [&](Placement* p) { BuildRectanglePlacement(p, *rect, stretch); });
}

uint16_t DaptypeChangePlacementType(Placement* placement, uint8_t type)
{
    // The rectangle bit of type picks the family. Going between rectangle and arc recomputes the
    // geometry, while a change within a family only stores the new type.
    return EditEntry(placement, true, [&](Placement* p) { ChangePlacementType(p, type); });
}
