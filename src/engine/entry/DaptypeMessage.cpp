/*
 * Runs the engine's bound, update, layout and draw steps on the caller's message. Each entry point
 * copies the message into a local engine record, calls the engine, then copies back only what that
 * step may change. Layout and drawing need characters, so they open a MessageFoundry first and
 * stop if that fails; bounding and updating pass no foundry.
 */
#include "engine/entry/DaptypeMessage.h"

#include <algorithm>

#include "engine/dap/DaptypeGuard.h"
#include "engine/device/d_Quartz.h"
#include "engine/entry/MessageFoundry.h"
#include "engine/type/MessageChart.h"
#include "engine/type/MessageDrawing.h"
#include "engine/type/TypeLayout.h"

namespace {

// The laid-out record back into the caller's.
void StoreBack(DapMessage* message, const Typemessage& typemessage)
{
    // Called whether or not the engine succeeded, so the caller's progress and chart match how far
    // the engine got.
    message->progress = typemessage.Progress();
    message->chart = typemessage.chart;
}

// Fonts and foundry data are compared by address, not contents. Text at the same address counts as
// the same without being read; otherwise its bytes are compared, and a null on just one side means
// different.
bool SameText(const DapMessage& a, const DapMessage& b)
{
    if (a.textLength != b.textLength || a.font != b.font || a.foundryData.data() != b.foundryData.data())
        return false;
    if (a.textLength == 0 || a.text == b.text)
        return true;
    return a.text && b.text && std::equal(a.text, a.text + a.textLength, b.text);
}

} // namespace

// The text and font pointers are not copied: the engine reaches characters through the foundry.
// The colours pointer is shared, so the caller's array must outlive the engine's use of the
// record.
void SetTypemessage(Typemessage* t, const DapMessage& m, Foundry* function)
{
    t->placement = m.placement;
    t->charCount = m.textLength;
    t->chart = m.chart;
    t->pointSize = m.pointSize;
    t->lineSpacing = m.lineSpacing;
    t->letterGap = m.letterGap;
    t->wordSpace = m.wordSpace;
    t->fontStretch = m.fontStretch;
    t->rotation = m.rotation;
    t->outlineWidth = m.outlineWidth;
    t->style = m.style;
    t->recipe = m.recipe;
    t->shape = m.shape;
    t->backgroundShape = m.backgroundShape;
    t->alignment = m.alignment;
    t->colours = m.colours;
    t->foundry = function;
    // The engine's word is signed, so the caller's 0xFFFF becomes -1 here.
    t->progress = int16_t(m.progress);
}

uint16_t DaptypeBoundMessage(Rect* rect, DapMessage* message) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        Typemessage typemessage;
        SetTypemessage(&typemessage, *message, nullptr);
        bool changed = false;
        // Bounding works on a copy, so a failure leaves the caller's rectangle as it was.
        Rect bounds = *rect;
        const uint16_t result = BoundMessage(&changed, &bounds, &typemessage);
        if (result == 0)
            *rect = bounds;
        return result;
    });
}

uint16_t DaptypeUpdateMessage(DapMessage* oldMessage, const DapMessage* newMessage) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        // Different text or fonts settle the matter at once: the old message is marked for a new
        // layout and the engine comparison is skipped.
        if (!SameText(*oldMessage, *newMessage)) {
            oldMessage->progress = Typemessage::kRechart;
            return 0;
        }
        Typemessage before, after;
        SetTypemessage(&before, *oldMessage, nullptr);
        SetTypemessage(&after, *newMessage, nullptr);
        const uint16_t result = UpdateMessage(&before, after);
        oldMessage->progress = before.Progress();
        return result;
    });
}

uint16_t DaptypePreChartMessage(DapMessage* message, uint16_t options) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        // Declared before the engine record, which holds a pointer to it, so it is still alive
        // when the record is destroyed.
        MessageFoundry function;
        if (const uint16_t result = function.OpenTypemessage(*message))
            return result;
        Typemessage typemessage;
        SetTypemessage(&typemessage, *message, &function);
        const uint16_t result = PreChartMessage(&typemessage, options);
        StoreBack(message, typemessage);
        // Layout may alter placement and point size; after a failure the caller keeps its own
        // values.
        if (result == 0) {
            message->placement = typemessage.placement;
            message->pointSize = typemessage.pointSize;
        }
        return result;
    });
}

uint16_t DaptypeDrawMessage(DapMessage* message) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        MessageFoundry function;
        if (const uint16_t result = function.OpenTypemessage(*message))
            return result;
        // Drawing is opened only once the font is ready. A failure here returns without DrawClose,
        // while from this point on even a failed DrawMessage passes through it.
        if (const uint16_t result = DrawOpen(0))
            return result;
        Typemessage typemessage;
        SetTypemessage(&typemessage, *message, &function);
        const uint16_t result = DrawMessage(&typemessage);
        StoreBack(message, typemessage);
        DrawClose();
        return result;
    });
}
