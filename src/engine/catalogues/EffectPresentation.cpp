/*
 * Turns an effect look and either a shape size or a line of text into a picture by running the
 * engine's draw calls on a QImage. Rendering fills a shape record, copies the common parts into a
 * message when there is text, and then makes two passes. The first measures the item on a
 * one-pixel image; the second draws it through a transformation built from those bounds. Each pass
 * opens the draw device for its own scope only, and a failed check gives a null image.
 */
#include "engine/catalogues/EffectPresentation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QFont>
#include <QPainter>
#include <QRawFont>

#include "engine/device/DrawColors.h"
#include "engine/device/GPainterContext.h"
#include "engine/device/SCDraw.h"
#include "engine/effects/DaptypeEffects.h"
#include "engine/entry/DaptypeMessage.h"
#include "engine/entry/SDapLib.h"
#include "engine/shapes/BasicShapes.h"
#include "engine/type/SPolyFont.h"
#include "foundation/cf_Failure.h"
#include "platform/MacRoman.h"

namespace {

// What a basic-shape site asks of the engine: its kind, outline width and decoding variant.
constexpr int16_t kBasicShapeKind = 1;
constexpr uint16_t kOutlineWidth = 0x0100;
constexpr int16_t kShapeVariant = 0;
constexpr uint8_t kRectanglePlacement = 1;
// Text is set in a strip three times as long as it is high.
constexpr uint16_t kMessageBreadth = 256;
// At 1/256 inch per unit the strip is 768 by 256, or 3 inches by 1 inch.
constexpr uint16_t kMessageLength = 3 * kMessageBreadth;
// The picture keeps a margin of this fraction of the image on each side.
constexpr double kMargin = 0.06;

// The engine's fill style and gradient for one drawing; the previous style comes back afterwards.
class GradientScope
{
public:
    explicit GradientScope(const SGradientData& gradient) : mSaved(SCDraw_FillStyle())
    {
        SCDraw_Set_FillStyle(FillStyle(gradient.style));
        if (gradient.style != kFillStyleNormal) {
            SCDraw_SetGradientColors(gradient.color1, gradient.color2, gradient.outlineColor);
            SCDraw_Set_GradientOutlineWidth(gradient.outlineWidth);
            // The remainder keeps the angle within one turn and within 16 bits: 450 becomes 90.
            SCDraw_Set_GradientAngle(int16_t(gradient.angle % 360));
            SCDraw_Set_RadialCenter(gradient.centerX, gradient.centerY);
        }
    }
    // Only the fill style is put back here. The gradient's colours, outline width, angle and
    // centre are not, so a drawing that uses a gradient has to set its own.
    ~GradientScope() { SCDraw_Set_FillStyle(mSaved); }
    GradientScope(const GradientScope&) = delete;
    GradientScope& operator=(const GradientScope&) = delete;

private:
    FillStyle mSaved;
};

// The engine's default alignment, with each nibble of the look's own taking over unless it is 0xF.
uint8_t alignmentFor(const EffectPresentation::Look& look)
{
    uint8_t alignment = 0;
    DaptypeCannedDefaultAlignment(&alignment, kRectanglePlacement, look.effectCode, kBasicShapeKind,
                                  look.shapeId);
    // With an engine default of 0x11, a look of 0x2F gives 0x21: the high nibble 2 replaces the
    // default's, while the low nibble F leaves the 1 in place. A look of 0xFF keeps the whole
    // default.
    for (const uint8_t nibble : {uint8_t(0xF0), uint8_t(0x0F)})
        if ((look.alignment & nibble) != nibble)
            alignment = uint8_t((alignment & ~nibble) | (look.alignment & nibble));
    return alignment;
}

Placement placementOf(uint16_t length, uint16_t breadth)
{
    Placement placement;
    placement.length = length;
    placement.breadth = breadth;
    placement.type = kRectanglePlacement;
    return placement;
}

// The painter's transformation that fits the engine rectangle into the image, centred.
QTransform fitting(const Rect& bounds, QSize size)
{
    // Sides below 1 count as 1, so that an empty measurement cannot cause a division by zero
    // below.
    const double width = std::max<int32_t>(bounds.Width(), 1);
    const double height = std::max<int32_t>(bounds.Height(), 1);
    // The smaller ratio keeps the proportions and lets both sides fit. Bounds of 768 by 256 in a
    // 200 by 200 image give 200/768 x 0.88, about 0.229, so the item is drawn about 176 by 59
    // pixels.
    const double scale = std::min(size.width() / width, size.height() / height) * (1.0 - 2 * kMargin);
    QTransform transform;
    // Qt applies the last of these calls to a point first: the centre of the bounds moves to the
    // origin, the scale is applied there, and the result moves to the middle of the image.
    transform.translate(size.width() / 2.0, size.height() / 2.0);
    transform.scale(scale, scale);
    transform.translate(-(bounds.left + width / 2.0), -(bounds.top + height / 2.0));
    return transform;
}

// Opens the engine on a painter over the image and closes it again on every path out.
class DrawingScope
{
public:
    DrawingScope(QImage& image, const QTransform& transform) : mPainter(&image), mContext(mPainter)
    {
        mPainter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        mPainter.setTransform(transform);
        SDapLib::InitContextDrawDevice(&mContext);
    }
    // The destructor's body runs before the members go, so the device closes while its context and
    // painter still exist.
    ~DrawingScope() { SDapLib::CloseDrawDevice(); }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    // The painter has to be declared before the context, which is constructed from it.
    QPainter mPainter;
    GPainterContext mContext;
};

// Looks the codes up in the palette as it stands at the time of the call, so it belongs inside an
// open DrawingScope.
std::array<uint32_t, 23> colourWords(const EffectPresentation::Colors& codes)
{
    std::array<uint32_t, 23> words{};
    for (size_t surface = 0; surface < codes.size(); ++surface)
        words[surface] = DapcolorScreenRGB(codes[surface]);
    return words;
}

QImage blankImage(QSize size, const QColor& background)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // An invalid colour stands for a transparent background. The fill is needed in either case,
    // since a new QImage holds uninitialised pixels.
    image.fill(background.isValid() ? background : QColor(Qt::transparent));
    return image;
}

} // namespace

// Leaves the text empty, which is how Render tells a shape from a message.
EffectPresentation EffectPresentation::Shape(const Look& look, uint16_t length, uint16_t breadth)
{
    EffectPresentation presentation;
    presentation.mLook = look;
    presentation.mLength = length;
    presentation.mBreadth = breadth;
    return presentation;
}

EffectPresentation EffectPresentation::Message(const Look& look, const QString& text, const QString& fontName)
{
    EffectPresentation presentation;
    presentation.mLook = look;
    presentation.mLength = kMessageLength;
    presentation.mBreadth = kMessageBreadth;
    presentation.mText = text;
    presentation.mFontName = fontName;
    return presentation;
}

QImage EffectPresentation::Render(QSize size, const QColor& background) const
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(size.isEmpty() || mLength == 0 || mBreadth == 0);
        const bool isText = !mText.isEmpty();
        EffectData recipe;
        DaptypeCannedEffectData(&recipe, mLook.effectCode, kShapeVariant);
        ShapeData shape;
        DaptypeCannedShapeData(&shape, mLook.shapeId);
        // The record and the message both point at this array, so filling it during the first pass
        // reaches both without setting their pointers again.
        std::array<uint32_t, 23> words{};

        // Filled for text as well, because the message below copies its placement, outline width,
        // style and alignment from here.
        DapBasicShape record;
        record.placement = placementOf(mLength, mBreadth);
        record.style = mLook.modifiers;
        record.outlineWidth = kOutlineWidth;
        record.colours = words.data();
        record.alignment = alignmentFor(mLook);
        record.recipe = recipe;
        record.shape = shape;
        record.backgroundShape = shape;

        // The font and the encoded bytes are declared outside the branch because the message keeps
        // pointers to them that both passes use.
        std::optional<SPolyFont> polyFont;
        std::optional<QByteArray> text;
        DapMessage message;
        if (isText) {
            QFont font(mFontName);
            font.setPixelSize(48);
            polyFont.emplace(QRawFont::fromFont(font));
            CF_FAIL_IF(!polyFont->IsValid());
            text = pf::MacRoman::encode(mText);
            CF_FAIL_IF(!text || text->isEmpty());
            message.placement = record.placement;
            message.textLength = uint16_t(text->size());
            message.text = reinterpret_cast<const uint8_t*>(text->constData());
            message.font = &*polyFont;
            message.outlineWidth = record.outlineWidth;
            message.style = record.style;
            message.alignment = record.alignment;
            message.recipe = recipe;
            message.shape = shape;
            message.backgroundShape = shape;
            message.colours = words.data();
        }

        // The colour words come from the palette that the draw library sets up when it opens, and the
        // bounds from a first pass that draws nothing.
        Rect bounds;
        {
            // The identity transformation leaves the engine's coordinates unscaled while
            // measuring; fitting() then works out the scale from the bounds.
            QImage probe = blankImage(QSize(1, 1), background);
            DrawingScope scope(probe, QTransform());
            words = colourWords(mLook.colors);
            const uint16_t result =
                isText ? DaptypeBoundMessage(&bounds, &message) : DaptypeBoundBasicShape(&bounds, &record);
            CF_FAIL_IF(result != 0);
        }
        QImage image = blankImage(size, background);
        uint16_t result = 0;
        {
            // The gradient is declared after the scope and so is destroyed first, restoring the
            // fill style while the device is still open. The block also ends the painter before
            // the image is returned.
            DrawingScope scope(image, fitting(bounds, size));
            const GradientScope gradient(mLook.gradient);
            result = isText ? DaptypeDrawMessage(&message) : DaptypeDrawBasicShape(&record);
        }
        CF_FAIL_IF(result != 0);
        return image;
    });
}
