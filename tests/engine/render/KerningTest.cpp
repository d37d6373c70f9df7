#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRawFont>

#include <algorithm>
#include <string>
#include <vector>

#include "Shaper.h"
#include "TextSheet.h"
#include "engine/device/GRecordingContext.h"
#include "engine/effects/CannedEffect.h"
#include "engine/entry/DaptypeMessage.h"
#include "engine/entry/SDapLib.h"
#include "engine/type/SPolyFont.h"
#include "engine/type/TrueTypeAccess.h"

// Headline pairs stand as the font's kerning sets them, as the text shaper (HarfBuzz, reading the font
// file itself) applies it: every kerned pair of letters of two real fonts, on the plain placement.
namespace {

using Paint = GRecordingContext::Operation;

// The two letters' faces, left to right, as the plain placement draws them.
std::vector<QRectF> Faces(const SPolyFont& font, const std::string& text)
{
    DapMessage m = textsheet::MessageFor(textsheet::Variants().front(), textsheet::Setting::Straight);
    m.text = reinterpret_cast<const uint8_t*>(text.data());
    m.textLength = uint16_t(text.size());
    m.font = &font;
    // Plain letters: no outline around them, no letter gap.
    m.outlineWidth = 0;
    m.letterGap = 0;
    CannedEffect::CannedEffectData(&m.recipe, 0, CannedEffect::kShapeVariant);
    GRecordingContext context;
    SDapLib::InitContextDrawDevice(&context);
    EXPECT_EQ(DaptypeDrawMessage(&m), 0);
    SDapLib::CloseDrawDevice();
    std::vector<QRectF> faces;
    for (const Paint& p : context.paints())
        if (p.mode != GContext::DrawingMode::Stroke && !p.path.isEmpty())
            faces.push_back(p.path.boundingRect());
    std::sort(faces.begin(), faces.end(),
              [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    return faces;
}

TEST(Kerning, EveryKernedPairStandsAsTheShaperSetsIt)
{
    const char* files[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                           "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"};
    std::string letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += c;
    for (char c = 'a'; c <= 'z'; ++c)
        letters += c;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(QFileInfo::exists(QLatin1String(file)));
        const textsheet::Shaper shaper(file);
        const SPolyFont font(QRawFont(QLatin1String(file), 12));
        GlobalGlyphMetrics box;
        ASSERT_EQ(GetFontGlobalGlyphMetrics(font, &box), 0);
        // Letters lie on whole chart units, 256 to the font's box.
        const double chartUnit = std::max(box.xMax - box.xMin, box.yMax - box.yMin) / 256.0;
        int kernedPairs = 0;
        for (const char left : letters)
            for (const char right : letters) {
                const auto [kerned, plain] = shaper.Shape(left, right);
                if (kerned == plain)
                    continue;
                ++kernedPairs;
                GlyphMetrics first, second;
                ASSERT_EQ(GetFontGlyphMetrics(font, char32_t(left), &first), 0);
                ASSERT_EQ(GetFontGlyphMetrics(font, char32_t(right), &second), 0);
                const std::vector<QRectF> faces = Faces(font, std::string{left, right});
                ASSERT_EQ(faces.size(), 2u) << left << right;
                const double perFontUnit = faces[0].height() / double(first.yMax - first.yMin);
                const double distance = (faces[1].left() - second.xMin * perFontUnit) -
                                        (faces[0].left() - first.xMin * perFontUnit);
                EXPECT_NEAR(distance / perFontUnit, kerned, chartUnit + 1 / perFontUnit)
                    << left << right << ": the font's kerning moves it " << kerned - plain << " units";
            }
        EXPECT_GT(kernedPairs, 50) << "a font of real kerning";
    }
}

} // namespace
