/*
 * Turns the opcode stream of a Psd graphic into the header and items the Dap reader also gives, so
 * the renderer can use either. PsdStudioFunction chooses the form; GetPsdItemData runs opcodes
 * until one yields a shape, and ShapeReader decodes its points into the outline and the bound.
 * Pen, colours and current point carry from shape to shape in the item's psd state, so shapes must
 * be read in order with one GraphicItemData. Position 0 marks both the start and the end of a
 * pass. FinishPsdData makes a pass without paths when the header lacks a box or colour mask.
 */
#include "engine/dap/PsdReader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/Calclib.h"
#include "engine/dap/ByteCursor.h"
#include "engine/dap/DapReader.h"
#include "engine/device/DrawColors.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/PathBuilding.h"

namespace PsdReader {

namespace {

// Opcodes 1, 2, 8 and 11 give a shape; the others change state or are skipped, and reading goes
// on. 1 and 8 share one layout, with 1 forcing the outline flag.
enum Opcode : uint8_t
{
    kPolygonOutlined = 1,
    kBox = 2,
    kPolygon = 8,
    kPackedPolygon = 11,
    kPenWidth = 12,
    kIgnored13 = 13,
    kFillColour = 14,
    kOutlineColour = 15,
    kIgnored16 = 16,
};

// The low two bits equal GraphicItemData's fill and outline flags, so they can be passed on with a
// mask. The other two choose how Step reads points.
enum ShapeFlag : uint8_t
{
    kFill = 0x01,
    kOutline = 0x02,
    kAbsolutePoints = 0x04,
    kCodedPoints = 0x08,
};

constexpr uint8_t kAbsoluteCode = 240;
constexpr uint8_t kDeltaCode = 255;
// As a signed byte this is -128, so the plain delta form cannot hold a horizontal delta of that
// size; a vertical one it can.
constexpr uint8_t kAbsoluteDefault = 128;
// Pen widths count in elevenths of a coordinate unit: 44 is 4 units.
constexpr int kPenUnits = 11;

struct Header
{
    int16_t x = 0, y = 0, width = 0, height = 0;
    uint32_t mask = 0;
    uint16_t opcodeCount = 0;
    std::size_t end = 0; // end of the opcode data
};

uint16_t ReadHeader(std::span<const uint8_t> psd, Header* h)
{
    ByteCursor in(psd);
    uint16_t length = 0;
    // These fields take 8 + 4 + 2 + 2 + 2 = 18 bytes. kHeaderSize must agree, since Has measures
    // from the cursor while end is computed from the constant.
    if (!in.LE16(&h->x) || !in.LE16(&h->y) || !in.LE16(&h->width) || !in.LE16(&h->height) ||
        !in.LE32(&h->mask) || !in.Skip(2) || !in.LE16(&h->opcodeCount) || !in.LE16(&length))
        return TYPERESULT_DATA_INVALID;
    if (!in.Has(length))
        return TYPERESULT_DATA_INVALID;
    h->end = kHeaderSize + length;
    return 0;
}

// Drops the low eight bits of each component and packs red lowest: 0x8000, 0x4000 and 0x2000 give
// 0x204080.
uint32_t PaletteRGB(uint8_t code)
{
    const RGBColor c = GetDrawLibColor(code);
    return uint32_t(c.red >> 8) | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8) << 16;
}

// Decodes one shape's points and commands, feeding the path (while it builds) and the bound.
class ShapeReader
{
public:
    // Cursor and state are references, so the caller sees how far a shape read and where its last
    // point lies. rect and outline may each be null: a scan passes no outline, a draw no rect.
    ShapeReader(ByteCursor& in, GraphicItemData::PsdCursor& state, uint8_t flags, Rect* rect,
                Outline* outline, int32_t halfPen)
        : mIn(in), mState(state), mFlags(flags), mRect(rect), mOutline(outline), mHalfPen(halfPen)
    {}

    // 7 for malformed data; the path's own failure is kept in PathResult.
    uint16_t Polygon()
    {
        // The count is signed; zero or a negative value reads no points and leaves the shape
        // empty.
        int16_t n = 0;
        if (!mIn.LE16(&n))
            return TYPERESULT_DATA_INVALID;
        for (int16_t i = 0; i < n; ++i) {
            if (!Step())
                return TYPERESULT_DATA_INVALID;
            Emit(i == 0 ? Move : Line);
        }
        return 0;
    }

    uint16_t Box()
    {
        int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!mIn.LE16(&x1) || !mIn.LE16(&y1) || !mIn.LE16(&x2) || !mIn.LE16(&y2))
            return TYPERESULT_DATA_INVALID;
        // The corners are absolute and bypass the current point, so deltas in a later shape still
        // count from where the shape before the box ended.
        EmitPoint(Move, x1, y1);
        EmitPoint(Line, x2, y1);
        EmitPoint(Line, x2, y2);
        EmitPoint(Line, x1, y2);
        Close();
        return 0;
    }

    uint16_t PackedPolygon()
    {
        std::span<const uint8_t> commands;
        if (!mIn.Skip(5))
            return TYPERESULT_DATA_INVALID;
        const auto data = mIn.Data();
        // The commands end with a zero byte and the points follow it. The cursor's data stops at
        // the end of the opcode data, which limits the search. The zero is taken along with the
        // commands, and the loop stops one short to leave it out.
        const auto start = data.begin() + std::ptrdiff_t(mIn.Position());
        const auto nul = std::find(start, data.end(), uint8_t(0));
        if (nul == data.end() || !mIn.Take(std::size_t(nul - start) + 1, &commands))
            return TYPERESULT_DATA_INVALID;
        // The first point has no command of its own: 'L' 3 'C' reads four points, for one move and
        // three lines, and then closes.
        if (!Step())
            return TYPERESULT_DATA_INVALID;
        Emit(Move);
        for (std::size_t c = 0; c + 1 < commands.size(); ++c) {
            switch (commands[c]) {
            case 'B':
            case 'L': {
                const bool curve = commands[c] == 'B';
                // The count byte must come before the final zero and cannot itself be 0, as that
                // would end the string. For 'B' it counts curves, so 2 takes six points.
                if (++c + 1 >= commands.size())
                    return TYPERESULT_DATA_INVALID;
                for (unsigned k = 0; k < commands[c]; ++k) {
                    if (curve) {
                        int16_t p[6];
                        for (int j = 0; j < 3; ++j) {
                            if (!Step())
                                return TYPERESULT_DATA_INVALID;
                            p[2 * j] = mState.pointX;
                            p[2 * j + 1] = mState.pointY;
                            // Control points enter the bound as well, so the box may come out
                            // larger than the drawn curve.
                            Bound(p[2 * j], p[2 * j + 1]);
                        }
                        if (mOutline && mPathResult == 0)
                            mPathResult = BuildPathCurveTo(mOutline, p[0], p[1], p[2], p[3], p[4], p[5]);
                    } else {
                        if (!Step())
                            return TYPERESULT_DATA_INVALID;
                        Emit(Line);
                    }
                }
                break;
            }
            case 'C':
                Close();
                break;
            default:
                return TYPERESULT_DATA_INVALID;
            }
        }
        return 0;
    }

    uint16_t PathResult() const { return mPathResult; }
    bool Empty() const { return !mEmitted; }

private:
    enum Kind
    {
        Move,
        Line
    };

    // The next point of the stream into the current point; false when the data ends.
    bool Step()
    {
        int16_t& x = mState.pointX;
        int16_t& y = mState.pointY;
        const auto absolute = [&] {
            int16_t ax = 0, ay = 0;
            if (!mIn.LE16(&ax) || !mIn.LE16(&ay))
                return false;
            x = ax;
            y = ay;
            return true;
        };
        const auto delta = [&](int8_t dx) {
            int8_t dy = 0;
            if (!mIn.S8(&dy))
                return false;
            // Deltas are subtracted: byte 0xFB is -5 and moves x by +5. Results saturate at the
            // 16-bit limits and do not wrap.
            x = Calclib::SaturateSigned(int32_t(x) - dx);
            y = Calclib::SaturateSigned(int32_t(y) - dy);
            return true;
        };
        // This flag wins over kCodedPoints; a point then takes four bytes with no code in front.
        if (mFlags & kAbsolutePoints)
            return absolute();
        uint8_t code = 0;
        if (!mIn.U8(&code))
            return false;
        if (mFlags & kCodedPoints) {
            if (code == kAbsoluteCode)
                return absolute();
            if (code == kDeltaCode) {
                int8_t dx = 0;
                return mIn.S8(&dx) && delta(dx);
            }
            // One byte holds both steps, and nibbles 0 to 14 give +7 to -7: 0x2A moves x by 5 and
            // y by -3, 0x77 stays put. A low nibble of 15 and the codes 241 to 254 leave the point
            // alone but still count as a point, so it is emitted again.
            if (code < kAbsoluteCode && (code & 15) != 15) {
                x = Calclib::SaturateSigned(int32_t(x) + 7 - (code >> 4));
                y = Calclib::SaturateSigned(int32_t(y) + 7 - (code & 15));
            }
            return true;
        }
        if (code == kAbsoluteDefault)
            return absolute();
        // The byte just read is itself the horizontal delta; only the vertical one is still to
        // come.
        return delta(int8_t(code));
    }

    void Bound(int16_t x, int16_t y)
    {
        if (!mRect)
            return;
        // Only outlined shapes are padded by half the pen. Right and bottom lie one past the
        // point: x 10 with half a pen of 2 gives left 8 and right 13.
        const int32_t pad = (mFlags & kOutline) ? mHalfPen : 0;
        mRect->left = Calclib::SaturateSigned(std::min<int32_t>(mRect->left, x - pad));
        mRect->top = Calclib::SaturateSigned(std::min<int32_t>(mRect->top, y - pad));
        mRect->right = Calclib::SaturateSigned(std::max<int32_t>(mRect->right, x + pad + 1));
        mRect->bottom = Calclib::SaturateSigned(std::max<int32_t>(mRect->bottom, y + pad + 1));
    }

    void Emit(Kind kind) { EmitPoint(kind, mState.pointX, mState.pointY); }

    void EmitPoint(Kind kind, int16_t x, int16_t y)
    {
        // Set even without an outline, so that a scan can also tell empty polygons from shapes.
        mEmitted = true;
        Bound(x, y);
        // After a path failure no more is built, but the callers go on reading points, which
        // leaves the cursor at the shape's end, ready for the next opcode.
        if (!mOutline || mPathResult != 0)
            return;
        mPathResult = kind == Move ? BuildPathMoveTo(mOutline, x, y) : BuildPathLineTo(mOutline, x, y, 0);
    }

    void Close()
    {
        if (mOutline)
            mOutline->closed = 1;
    }

    ByteCursor& mIn;
    GraphicItemData::PsdCursor& mState;
    uint8_t mFlags;
    Rect* mRect;
    Outline* mOutline;
    int32_t mHalfPen;
    uint16_t mPathResult = 0;
    bool mEmitted = false;
};

} // namespace

uint16_t GetPsdItemData(GraphicItemData* item, uint8_t colours[2], Rect* rect, Outline* outline,
                        std::span<const uint8_t> psd, int16_t colourSet)
{
    Header h;
    if (const uint16_t result = ReadHeader(psd, &h))
        return result;
    GraphicItemData::PsdCursor& state = item->psd;
    // A new pass resets pen, colours and current point. The box is left alone here;
    // PsdStudioFunction looks after it.
    if (item->AtStart()) {
        item->position = kHeaderSize;
        state.remaining = h.opcodeCount;
        state.pointX = state.pointY = 0;
        state.penWidth = 0;
        state.fillColor = state.outlineColor = 17;
    }
    if (item->position > h.end)
        return TYPERESULT_DATA_INVALID;
    // The span is cut at the end of the opcode data, so no count inside a shape can make the
    // reader run into bytes behind it.
    ByteCursor in(psd.first(h.end), item->position);
    // Set 0 adds the grey search to the colour lookup, so one stream can give different codes in
    // its two sets.
    const uint16_t colourFlags =
        colourSet == 0 ? uint16_t(kDapcolorWideGreys | kDapcolorGreySearch) : uint16_t(kDapcolorWideGreys);
    // Errors store the position too. It lies past the header and is therefore not 0, which keeps a
    // failure apart from the end of a pass.
    const auto finish = [&](uint16_t result) {
        item->position = in.Position();
        return result;
    };

    for (;;) {
        uint8_t op = 0;
        // A used-up count and used-up data both end the pass with result 0. The other fields keep
        // the values of the last shape, so callers must test AtStart before using them.
        if (state.remaining == 0 || !in.U8(&op)) {
            item->position = 0;
            return 0;
        }
        --state.remaining;
        switch (op) {
        case kPenWidth:
            if (!in.U8(&state.penWidth))
                return finish(TYPERESULT_DATA_INVALID);
            continue;
        case kIgnored13:
        case kIgnored16:
            if (!in.Skip(1))
                return finish(TYPERESULT_DATA_INVALID);
            continue;
        case kFillColour:
        case kOutlineColour: {
            std::span<const uint8_t> rgb;
            if (!in.Take(3, &rgb))
                return finish(TYPERESULT_DATA_INVALID);
            // The colour holds for the shapes that follow until another opcode replaces it, also
            // across calls.
            const uint8_t code = RGBDapcolor(rgb[0], rgb[1], rgb[2], PaletteRGB, colourFlags);
            (op == kFillColour ? state.fillColor : state.outlineColor) = code;
            continue;
        }
        case kPolygonOutlined:
        case kBox:
        case kPolygon:
        case kPackedPolygon:
            break;
        default:
            return finish(TYPERESULT_DATA_INVALID);
        }

        uint8_t flags = 0;
        if (!in.U8(&flags))
            return finish(TYPERESULT_DATA_INVALID);
        if (op == kPolygonOutlined)
            flags |= kOutline;
        if (outline) {
            BuildPathStart(outline);
            outline->closed = 0;
        }
        // Both divisions round down: a pen of 44 gives 44 / 11 / 2 = 2, one of 20 gives 0.
        const int32_t halfPen = state.penWidth / kPenUnits / 2;
        ShapeReader shape(in, state, flags, rect, outline, halfPen);
        const uint16_t result = op == kBox             ? shape.Box()
                                : op == kPackedPolygon ? shape.PackedPolygon()
                                                       : shape.Polygon();
        if (result)
            return finish(result);
        // A polygon without points adds nothing: read on.
        if (shape.Empty())
            continue;
        uint16_t pathResult = shape.PathResult();
        // The path is ended only if it was built without failure, and a failure in ending it is
        // treated the same way.
        if (outline && pathResult == 0)
            pathResult = BuildPathEnd(outline);
        item->flags = flags & (GraphicItemData::kFill | GraphicItemData::kOutline);
        item->fillColor = state.fillColor;
        item->outlineColor = state.outlineColor;
        if (colours) {
            colours[0] = state.fillColor;
            colours[1] = state.outlineColor;
        }
        item->outlineWidth = 0;
        // A box height of 0 would divide by zero, so the width then stays 0.
        if (outline && state.boxHeight != 0) {
            // The pen width as a fraction of the graphic's height, rounded.
            const uint32_t units = uint32_t(kPenUnits) * Calclib::Abs(state.boxHeight);
            // A pen of 44 in a box 1000 high gives (44 * 65536 + 5500) / 11000 = 262. A pen of 255
            // in a box 10 high would give 151924 and is capped at 0xFFFF.
            item->outlineWidth =
                uint16_t(std::min<uint32_t>((uint32_t(state.penWidth) * 65536 + units / 2) / units, 0xFFFF));
        }
        // A path failure arises only with an outline, so the outline can be restarted here without
        // a test. Flags of 0 make the append loop leave the shape out.
        if (pathResult) {
            // The shape is skipped whole; the shapes after it still draw.
            item->flags = 0;
            BuildPathStart(outline);
        }
        return finish(0);
    }
}

uint16_t FinishPsdData(std::span<const uint8_t> psd, PsdInfo* info)
{
    Header h;
    if (const uint16_t result = ReadHeader(psd, &h))
        return result;
    info->x = h.x;
    info->y = h.y;
    info->width = h.width;
    info->height = h.height;
    info->colorMask = h.mask;
    // A width or mask of 0 in the header means it has to be found from the shapes. When neither is
    // 0 the header values are used without a pass.
    const bool needBox = h.width == 0;
    const bool needMask = h.mask == 0;
    if (!needBox && !needMask)
        return 0;

    // The reversed limits let the first point set all four sides. Without points they stay
    // reversed, and the test after the loop then keeps the header's box.
    Rect bound{0x7FFF, 0x7FFF, -0x8000, -0x8000};
    GraphicData scan;
    GraphicItemData item;
    uint8_t colours[2] = {0, 0};
    for (;;) {
        // Set 1 leaves out the grey search. The mask found this way later decides whether the
        // graphic has a second colour set.
        if (const uint16_t result =
                GetPsdItemData(&item, colours, needBox ? &bound : nullptr, nullptr, psd, 1))
            return result;
        if (item.AtStart())
            break;
        DapReader::BuildScanData(&scan, item);
    }
    if (needBox && bound.left <= bound.right && bound.top <= bound.bottom) {
        info->x = bound.left;
        info->width = Calclib::SaturateSigned(int32_t(bound.right) - bound.left);
        // The box is anchored at its last row and runs upward with a negative height: points from
        // (10, 20) to (109, 69) without a pen give x 10, width 100, y 69 and height -50.
        info->y = Calclib::SaturateSigned(int32_t(bound.bottom) - 1);
        info->height = Calclib::SaturateSigned(int32_t(bound.top) - bound.bottom);
    }
    if (needMask)
        info->colorMask = scan.colorMask;
    return 0;
}

uint16_t PsdStudioFunction(GraphicData* data, GraphicItemData* item, Outline* outline,
                           std::span<const uint8_t> psd, int16_t colourSet, bool)
{
    if (data) {
        *data = GraphicData{};
        PsdInfo info;
        if (const uint16_t result = FinishPsdData(psd, &info))
            return result;
        data->width = uint16_t(info.width);
        // The box height is negative when it runs upward, so -50 is reported as 50.
        data->height = uint16_t(-int32_t(info.height));
        // The header counts opcodes, not shapes, so this count is left open and a loop over the
        // items must stop when the cursor returns to its start.
        data->itemCount = kOpenItemCount;
        data->firstDirectColorset = 1;
        data->colorsetCount = (info.colorMask & GraphicData::kDirectColourBit) ? 2 : 1;
        data->colorMask = info.colorMask;
        // The fields above are already filled when the set is out of range. A negative set passes
        // and gets the name of set 0.
        if (colourSet >= int16_t(data->colorsetCount))
            return TYPERESULT_COLORSET_RANGE;
        const char* name = colourSet <= 0 ? psdMonoColorsetName : psdPolyColorsetName;
        std::strncpy(data->colorsetName.data(), name, GraphicData::kMaxNameLength);
        return 0;
    }
    if (item) {
        // The box is found at the start of a pass and reused after that. A pass whose first items
        // were read without a path does not have it yet, hence the second test.
        if (outline && (item->AtStart() || !item->psd.boxKnown)) {
            PsdInfo info;
            if (const uint16_t result = FinishPsdData(psd, &info))
                return result;
            GraphicItemData::PsdCursor& box = item->psd;
            box.boxKnown = true;
            box.boxX = info.x;
            box.boxY = info.y;
            box.boxWidth = info.width;
            box.boxHeight = info.height;
        }
        if (outline) {
            // Origin and extents are given to the path builder without naming an outline, and they
            // must be in place before GetPsdItemData adds points.
            BuildPathOrigin(item->psd.boxX, item->psd.boxY);
            BuildPathExtents(item->psd.boxWidth, item->psd.boxHeight);
        }
        return GetPsdItemData(item, nullptr, nullptr, outline, psd, colourSet);
    }
    if (!outline)
        return 0;
    // All shapes into one outline.
    BuildPathStart(outline);
    // GetPsdItemData restarts the outline it is given for each shape, so shapes are decoded into a
    // separate one and appended; decoding into the target would lose the earlier shapes.
    const auto shape = std::make_unique<Outline>();
    GraphicItemData cursor;
    for (;;) {
        if (const uint16_t result = PsdStudioFunction(nullptr, &cursor, shape.get(), psd, colourSet, false))
            return result;
        // This test comes before the flags, which at the end still hold the last shape's value and
        // would have it appended twice.
        if (cursor.AtStart())
            return 0;
        if (cursor.flags != 0)
            if (const uint16_t result = BuildPathAppend(outline, *shape))
                return result;
    }
}

} // namespace PsdReader
