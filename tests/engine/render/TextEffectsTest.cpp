#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "RenderFixtures.h"
#include "Shaper.h"
#include "TextSheet.h"
#include "engine/core/Calclib.h"
#include "engine/device/GRecordingContext.h"
#include "engine/effects/CannedEffect.h"
#include "engine/entry/DaptypeMessage.h"
#include "engine/entry/SDapLib.h"
#include "engine/shapes/BasicShapes.h"
#include "engine/type/SPolyFont.h"
#include "engine/type/TrueTypeAccess.h"
#include "support/TestSupport.h"

using namespace textsheet;

namespace {

using Paint = GRecordingContext::Operation;

constexpr double kSheetScale = 0.16;  // pixels per engine unit on the sheet a person looks at
constexpr double kGoldenScale = 0.06; // the rows compared with their golden images
constexpr double kInkSlack = 3;       // device units

const Variant& VariantNamed(std::string_view name)
{
    for (const Variant& v : Variants())
        if (name == v.name)
            return v;
    ADD_FAILURE() << "no variant " << name;
    return Variants().front();
}

std::vector<Paint> Record(DapMessage m)
{
    GRecordingContext context;
    SDapLib::InitContextDrawDevice(&context);
    EXPECT_EQ(DaptypeDrawMessage(&m), 0);
    SDapLib::CloseDrawDevice();
    return context.paints();
}

QRectF InkOf(const Paint& p)
{
    const qreal half = p.mode == GContext::DrawingMode::Fill ? 0 : p.lineWidth / 2;
    return p.path.boundingRect().adjusted(-half, -half, half, half);
}

bool IsFace(const Paint& p)
{
    return p.mode != GContext::DrawingMode::Stroke && p.fill.rgb() == renderfixtures::Palette(Colours()[2]);
}

// The faces in reading order (left to right on a straight placement).
std::vector<QRectF> FacesLeftToRight(const std::vector<Paint>& paints)
{
    std::vector<QRectF> faces;
    for (const Paint& p : paints)
        if (IsFace(p))
            faces.push_back(p.path.boundingRect());
    std::sort(faces.begin(), faces.end(),
              [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    return faces;
}

// A letter's face and what its cell drew before it: an anchored shadow draws each letter's shadow
// and then the letter.
struct Letter
{
    Paint face;
    std::vector<Paint> shadow;
};

std::vector<Letter> LettersOf(const std::vector<Paint>& paints)
{
    std::vector<Letter> letters;
    std::vector<Paint> pending;
    for (const Paint& p : paints) {
        if (IsFace(p)) {
            letters.push_back({p, pending});
            pending.clear();
        } else {
            pending.push_back(p);
        }
    }
    return letters;
}

// The centre of a filled path's area.
QPointF AreaCentroid(const QPainterPath& path)
{
    double area = 0, cx = 0, cy = 0;
    for (const QPolygonF& polygon : path.toFillPolygons())
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            const QPointF a = polygon[i], b = polygon[i + 1];
            const double cross = a.x() * b.y() - b.x() * a.y();
            area += cross;
            cx += (a.x() + b.x()) * cross;
            cy += (a.y() + b.y()) * cross;
        }
    return area == 0 ? QPointF() : QPointF(cx / (3 * area), cy / (3 * area));
}

// The smallest rectangle holding every pixel that is not white.
QRect InkedPixels(const QImage& image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

class TextEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!FontAvailable())
            GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    }
};

TEST_F(TextEffects, ContactSheetMatchesItsGoldenRows)
{
    const std::vector<Variant>& variants = Variants();
    const int tileW = int(kTileLength * kSheetScale), tileH = int(kTileBreadth * kSheetScale);
    QImage sheet(tileW * int(kSettings.size()), tileH * int(variants.size()), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t v = 0; v < variants.size(); ++v) {
        QImage row(tileW * int(kSettings.size()), tileH, QImage::Format_RGB32);
        row.fill(Qt::white);
        QPainter rowPainter(&row);
        for (std::size_t s = 0; s < kSettings.size(); ++s) {
            const DapMessage m = MessageFor(variants[v], kSettings[s]);
            const QImage tile = Render(m, kSheetScale);
            // Every inked pixel lies inside the bounds the engine reports, as the sheet shows them.
            const Rect b = BoundsOf(m);
            const QRectF reported = TileTransform(b).mapRect(QRectF(b.left, b.top, b.Width(), b.Height()));
            const QRectF allowed(reported.topLeft() * kSheetScale - QPointF(2, 2),
                                 reported.bottomRight() * kSheetScale + QPointF(2, 2));
            const QRect ink = InkedPixels(tile);
            EXPECT_TRUE(ink.isNull() || allowed.contains(QRectF(ink)))
                << variants[v].name << " " << NameOf(kSettings[s]) << ": ink " << ink.left() << ","
                << ink.top() << " to " << ink.right() << "," << ink.bottom() << " outside " << allowed.left()
                << "," << allowed.top() << " to " << allowed.right() << "," << allowed.bottom();
            rowPainter.drawImage(int(s) * tileW, 0, tile);
        }
        rowPainter.end();
        EXPECT_TRUE(pwtest::matchesGoldenImage(
            row.scaled(row.size() * (kGoldenScale / kSheetScale), Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation),
            QStringLiteral("engine/render/text/text-%1.png").arg(QLatin1String(variants[v].name)), 48, 150))
            << variants[v].name;
        // The sheet shows each tile's reported bounds and names its rows.
        painter.drawImage(0, int(v) * tileH, row);
        for (std::size_t s = 0; s < kSettings.size(); ++s) {
            const Rect b = BoundsOf(MessageFor(variants[v], kSettings[s]));
            const QPointF at(double(s) * tileW, double(v) * tileH);
            painter.setPen(QColor(200, 200, 255));
            const QRectF shown = TileTransform(b).mapRect(QRectF(b.left, b.top, b.Width(), b.Height()));
            painter.drawRect(QRectF(at + shown.topLeft() * kSheetScale, shown.size() * kSheetScale));
            painter.setPen(QColor(160, 160, 160));
            painter.drawRect(QRectF(at, QSizeF(tileW - 1, tileH - 1)));
        }
        painter.drawText(QPoint(4, int(v) * tileH + 14), QString::fromLatin1(variants[v].name));
    }
    painter.end();
    EXPECT_TRUE(sheet.save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("text-effects.png"))));
}

TEST_F(TextEffects, InkStaysWithinTheReportedBounds)
{
    for (const Variant& v : Variants())
        for (const Setting s : kSettings) {
            const DapMessage m = MessageFor(v, s);
            const Rect b = BoundsOf(m);
            QRectF ink;
            for (const Paint& p : Record(m))
                ink = ink.united(InkOf(p));
            EXPECT_GE(ink.left(), b.left - kInkSlack) << v.name << " " << NameOf(s);
            EXPECT_GE(ink.top(), b.top - kInkSlack) << v.name << " " << NameOf(s);
            EXPECT_LE(ink.right(), b.right + kInkSlack) << v.name << " " << NameOf(s);
            EXPECT_LE(ink.bottom(), b.bottom + kInkSlack) << v.name << " " << NameOf(s);
        }
}

TEST_F(TextEffects, ClipArtInkStaysWithinTheReportedBounds)
{
    // A star set in every family on every placement, as a basic shape carries clip art, at sizes
    // where the shape is squat, square and long.
    GRecordingContext context;
    SDapLib::InitContextDrawDevice(&context);
    for (const Variant& v : Variants()) {
        EffectData recipe;
        CannedEffect::CannedEffectData(&recipe, v.code, CannedEffect::kShapeVariant);
        for (const Setting setting : kSettings)
            for (const uint16_t length : {uint16_t(400), uint16_t(800), uint16_t(2000)}) {
                DapBasicShape s = renderfixtures::ShapeOf(renderfixtures::Star(), recipe, Colours().data());
                s.placement = PlacementOf(setting);
                s.placement.length = length;
                s.placement.pivot = {2000, 2000};
                context.clear();
                ASSERT_EQ(DaptypeDrawBasicShape(&s), 0);
                QRectF ink;
                for (const Paint& p : context.paints())
                    ink = ink.united(InkOf(p));
                Rect b;
                ASSERT_EQ(DaptypeBoundBasicShape(&b, &s), 0);
                const QRectF allowed = QRectF(b.left, b.top, b.Width(), b.Height())
                                           .adjusted(-kInkSlack, -kInkSlack, kInkSlack, kInkSlack);
                EXPECT_TRUE(allowed.contains(ink)) << v.name << " " << NameOf(setting) << " " << length;
            }
    }
    SDapLib::CloseDrawDevice();
}

TEST_F(TextEffects, FloatingShadowsStayWithinTheReportedBoundsInEveryDirection)
{
    // Every direction and depth the effect codes give, on every placement.
    for (uint16_t depth = 0; depth < 4; ++depth)
        for (uint16_t direction = 0; direction < 8; ++direction) {
            const Variant v{"floating-shadow", uint16_t(0x3100 | depth << 4 | direction)};
            for (const Setting s : kSettings) {
                const DapMessage m = MessageFor(v, s);
                const Rect b = BoundsOf(m);
                QRectF ink;
                for (const Paint& p : Record(m))
                    ink = ink.united(InkOf(p));
                const QRectF allowed = QRectF(b.left, b.top, b.Width(), b.Height())
                                           .adjusted(-kInkSlack, -kInkSlack, kInkSlack, kInkSlack);
                EXPECT_TRUE(allowed.contains(ink)) << std::hex << v.code << " " << NameOf(s);
            }
        }
}

TEST_F(TextEffects, OutlineStylesFillTheirPlacementAlike)
{
    // Overlapping and merged outlines draw their letters closer together, but the message still spans
    // its placement as the spread outlines and plain letters do, on arcs too.
    for (const Setting s : kSettings) {
        const auto extent = [&](const char* name) {
            QRectF ink;
            for (const Paint& p : Record(MessageFor(VariantNamed(name), s)))
                ink = ink.united(InkOf(p));
            return ink;
        };
        const QRectF spread = extent("outlines");
        for (const char* name : {"plain", "outlines-overlapping", "outlines-merged"}) {
            const QRectF ink = extent(name);
            EXPECT_NEAR(ink.width(), spread.width(), spread.width() * 0.05) << name << " " << NameOf(s);
        }
    }
}

TEST_F(TextEffects, AnchoredShadowsHangFromTheirLetters)
{
    struct Case
    {
        const char* variant;
        bool forward; // cast down in front of the letters, else up behind them
    } cases[] = {
        {"anchored-shadow", true}, {"anchored-shadow-back", false}, {"anchored-shadow-bands", false}};
    for (const Case& c : cases) {
        const Variant& v = VariantNamed(c.variant);
        // On every placement each letter's shadow touches the letter it is cast from.
        for (const Setting s : kSettings) {
            for (const Letter& letter : LettersOf(Record(MessageFor(v, s)))) {
                if (letter.shadow.empty())
                    continue;
                QPainterPathStroker stroker;
                stroker.setWidth(4);
                const QPainterPath reach = stroker.createStroke(letter.face.path).united(letter.face.path);
                const bool touches = std::any_of(letter.shadow.begin(), letter.shadow.end(),
                                                 [&](const Paint& p) { return reach.intersects(p.path); });
                EXPECT_TRUE(touches) << c.variant << " " << NameOf(s) << " at "
                                     << letter.face.path.boundingRect().left();
            }
        }
        // Straight: every shadow starts at the base line the capital H stands on, and leans the way
        // its direction points.
        const std::vector<Letter> letters = LettersOf(Record(MessageFor(v, Setting::Straight)));
        ASSERT_FALSE(letters.empty()) << c.variant;
        const auto leftmost =
            std::min_element(letters.begin(), letters.end(), [](const Letter& a, const Letter& b) {
                return a.face.path.boundingRect().left() < b.face.path.boundingRect().left();
            });
        const double base = leftmost->face.path.boundingRect().bottom();
        for (const Letter& letter : letters) {
            QRectF shadow;
            for (const Paint& p : letter.shadow)
                shadow = shadow.united(p.path.boundingRect());
            if (shadow.isNull())
                continue;
            const QRectF face = letter.face.path.boundingRect();
            if (c.forward)
                EXPECT_NEAR(shadow.top(), base, 2) << c.variant << " at " << face.left();
            else
                EXPECT_NEAR(shadow.bottom(), base, 2) << c.variant << " at " << face.left();
        }
        const QRectF hFace = leftmost->face.path.boundingRect();
        QRectF hShadow;
        for (const Paint& p : leftmost->shadow)
            hShadow = hShadow.united(p.path.boundingRect());
        EffectData recipe;
        ASSERT_TRUE(CannedEffect::CannedEffectData(&recipe, v.code, CannedEffect::kShapeVariant));
        if (Calclib::Cos(recipe.direction) > 0)
            EXPECT_GT(hShadow.right(), hFace.right()) << c.variant;
        else
            EXPECT_LT(hShadow.left(), hFace.left()) << c.variant;
    }
}

TEST_F(TextEffects, LettersStayUpright)
{
    // An upright p carries its bowl high and a d low; mirrored, they swap.
    for (const char* name : {"plain", "balloon", "balloon-staggered"})
        for (const Setting s : {Setting::Straight, Setting::Skewed}) {
            std::vector<Paint> faces;
            for (const Paint& p : Record(MessageFor(VariantNamed(name), s)))
                if (IsFace(p))
                    faces.push_back(p);
            std::sort(faces.begin(), faces.end(), [](const Paint& a, const Paint& b) {
                return a.path.boundingRect().left() < b.path.boundingRect().left();
            });
            ASSERT_EQ(faces.size(), 13u) << name;
            const Paint& p = faces[2];
            const Paint& d = faces[10];
            EXPECT_LT(AreaCentroid(p.path).y(), p.path.boundingRect().center().y())
                << name << " " << NameOf(s);
            EXPECT_GT(AreaCentroid(d.path).y(), d.path.boundingRect().center().y())
                << name << " " << NameOf(s);
        }
}

TEST_F(TextEffects, LettersAndWordsKeepAtLeastTheFontsSpacing)
{
    // Each letter's pen (its ink's left less the font's left bearing) lies at least the font's kerned
    // advance after the one before, as the text shaper sets the pair; across a word space, the font's
    // advance and its space times the message's word space factor. The layout places letters in whole
    // chart units (256 to the font's box).
    const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    const Shaper shaper(file);
    SPolyFont font(QRawFont(QString::fromLatin1(file), 12));
    GlobalGlyphMetrics box;
    GlyphMetrics space, capital;
    ASSERT_EQ(GetFontGlobalGlyphMetrics(font, &box), 0);
    ASSERT_EQ(GetFontGlyphMetrics(font, U' ', &space), 0);
    ASSERT_EQ(GetFontGlyphMetrics(font, U'H', &capital), 0);
    const std::string text = "Happy Birthday";
    std::vector<GlyphMetrics> letters;
    std::vector<bool> afterSpace;
    std::vector<int> advances; // from each letter's pen to the next one's, with the pair's kerning
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        GlyphMetrics glyph;
        ASSERT_EQ(GetFontGlyphMetrics(font, char32_t(text[i]), &glyph), 0);
        letters.push_back(glyph);
        afterSpace.push_back(i > 0 && text[i - 1] == ' ');
        const bool pair = i + 1 < text.size() && text[i + 1] != ' ';
        advances.push_back(pair ? shaper.Shape(text[i], text[i + 1]).first : int(glyph.advanceWidth));
    }
    const double capitalHeight = capital.yMax - capital.yMin;
    const double chartUnit = std::max(box.xMax - box.xMin, box.yMax - box.yMin) / 256.0;
    // Not the merged outlines: that style draws its letters into each other on purpose, so that their
    // outlines merge.
    for (const char* name : {"plain", "strata", "outlines", "outlines-overlapping", "anchored-shadow",
                             "floating-shadow", "layer", "block", "perspective"}) {
        const DapMessage m = MessageFor(VariantNamed(name), Setting::Straight);
        const std::vector<QRectF> faces = FacesLeftToRight(Record(m));
        ASSERT_EQ(faces.size(), letters.size()) << name;
        const double perFontUnit = faces[0].height() / capitalHeight;
        const double slack = chartUnit * perFontUnit + 1;
        for (std::size_t j = 1; j < faces.size(); ++j) {
            const double pen = faces[j].left() - letters[j].xMin * perFontUnit;
            const double previousPen = faces[j - 1].left() - letters[j - 1].xMin * perFontUnit;
            double least = advances[j - 1] * perFontUnit;
            if (afterSpace[j])
                least += space.advanceWidth * perFontUnit * m.wordSpace / 1024.0;
            EXPECT_GE(pen - previousPen, least - slack) << name << ": letters " << j - 1 << " and " << j;
        }
    }
}

TEST_F(TextEffects, MergedOutlinesShowNoSeamsBetweenLetters)
{
    // The letters overlap; each face is outlined, if at all, in its own fill.
    int faces = 0;
    for (const Paint& p : Record(MessageFor(VariantNamed("outlines-merged"), Setting::Straight)))
        if (IsFace(p)) {
            ++faces;
            if (p.mode == GContext::DrawingMode::FillStroke) {
                EXPECT_EQ(p.stroke.rgb(), p.fill.rgb());
            }
        }
    EXPECT_EQ(faces, 13);
}

} // namespace
