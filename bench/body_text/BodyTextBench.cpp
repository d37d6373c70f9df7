// Laying out and drawing a styled text of 2,000 words at 100 % zoom (a point to a pixel): a body-text
// site in a rectangle and on an arc, beside QTextLayout laying out and drawing the same paragraphs in
// the same formats at the same width.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "engine/core/CalclibPlacement.h"
#include "engine/device/GPainterContext.h"
#include "engine/device/SCDraw.h"
#include "engine/entry/SDapLib.h"
#include "model/SSiteBodyText.h"
#include "model/mw_BodyTextLayoutManager.h"
#include "platform/AttributedString.h"
#include "platform/TextLayoutBasis.h"

namespace {

constexpr int kWords = 2000;
constexpr int kWordsPerParagraph = 80;
// Layout units per point, and the text width of a letter page in points.
constexpr double kUnitsPerPoint = 256.0 / 72.0;
constexpr double kTextWidth = 468;
const Mapping kIdentity{Rect{0, 0, 1000, 1000}, Rotangle{Rect{0, 0, 1000, 1000}, 0, 0}};

pf::AttributedString StyledText()
{
    static const char* const kWordList[] = {"greetings", "from",  "the",    "seaside", "with",  "love",
                                            "and",       "warm",  "wishes", "for",     "a",     "happy",
                                            "birthday",  "party", "under",  "summer",  "skies", "friends"};
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("DejaVu Serif")});
    plain.setFontPointSize(12);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    italic.setForeground(QColor(30, 60, 160));
    QTextCharFormat large;
    large.setFontFamilies({QStringLiteral("DejaVu Sans")});
    large.setFontPointSize(16);
    large.setForeground(QColor(170, 30, 50));
    const QTextCharFormat* formats[] = {&plain, &plain, &plain, &bold, &plain, &italic, &plain, &large};

    pf::AttributedString text;
    for (int i = 0; i < kWords; ++i) {
        const QString word = QString::fromLatin1(kWordList[i % std::size(kWordList)]);
        const bool last = i + 1 == kWords;
        const QString separator =
            last ? QString() : (i % kWordsPerParagraph == kWordsPerParagraph - 1 ? "\n" : " ");
        text.append(word + separator, *formats[i % std::size(formats)]);
    }
    return text;
}

struct Fixture
{
    Fixture() : text(StyledText()) {}
    pf::AttributedString text;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Lays the site's text out afresh and draws it.
void LayOutAndDraw(SSiteBodyText& site, QImage& image)
{
    QTextDocument& storage = *site.GetTextStorage();
    storage.markContentsDirty(0, storage.characterCount());
    site.GetLayoutManager()->Invalidate();
    QPainter painter(&image);
    painter.scale(1 / kUnitsPerPoint, 1 / kUnitsPerPoint);
    GPainterContext context(painter);
    SDapLib::InitContextDrawDevice(&context);
    site.GetSiteStruct().doLevel = SSite::kRedrawAll;
    site.Draw(kIdentity, 0, nullptr);
    SDapLib::CloseDrawDevice();
}

void BM_BodyTextRectangle(benchmark::State& state)
{
    SSiteBodyText site;
    Placement placement;
    placement.type = Placement::kRectangle;
    placement.length = uint16_t(kTextWidth * kUnitsPerPoint);
    placement.breadth = 13000;
    placement.pivot = {int16_t(placement.length / 2 + 20), int16_t(placement.breadth / 2 + 20)};
    site.SetPlacement(placement);
    site.SetAttributedText(TheFixture().text);
    if (site.IsOverflow())
        state.SkipWithError("the text does not fit");
    QImage image = Canvas(500, 3700);
    SCDraw_ResetFillState();
    for (auto _ : state)
        LayOutAndDraw(site, image);
    state.counters["words"] = kWords;
}
BENCHMARK(BM_BodyTextRectangle)->Unit(benchmark::kMillisecond);

void BM_BodyTextArc(benchmark::State& state)
{
    SSiteBodyText site;
    Placement placement;
    placement.type = Placement::kCounterclockwiseArc;
    placement.breadth = uint16_t(800 * kUnitsPerPoint);
    placement.angleRange = 0xD000; // 292.5 degrees
    placement.pivot = {3700, 3700};
    Calclib::SetArcPlacementLength(&placement, uint16_t(1000 * kUnitsPerPoint));
    site.SetPlacement(placement);
    site.SetAttributedText(TheFixture().text);
    if (site.IsOverflow())
        state.SkipWithError("the text does not fit");
    QImage image = Canvas(2080, 2080);
    SCDraw_ResetFillState();
    for (auto _ : state)
        LayOutAndDraw(site, image);
    state.counters["words"] = kWords;
}
BENCHMARK(BM_BodyTextArc)->Unit(benchmark::kMillisecond);

// The same paragraphs and formats, laid out line by line at the same width by QTextLayout and drawn
// by it.
void BM_QTextLayout(benchmark::State& state)
{
    const QTextDocument& source = *TheFixture().text.document();
    QImage image = Canvas(500, 3700);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(12);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    for (auto _ : state) {
        std::vector<std::unique_ptr<QTextLayout>> layouts;
        double y = 0;
        for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
            auto layout = std::make_unique<QTextLayout>(block.text(), font, pf::TextLayoutBasis::device());
            layout->setTextOption(option);
            layout->setFormats(block.textFormats());
            layout->beginLayout();
            for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
                line.setLineWidth(kTextWidth);
                line.setPosition(QPointF(0, y));
                y += line.height();
            }
            layout->endLayout();
            layouts.push_back(std::move(layout));
        }
        QPainter painter(&image);
        painter.translate(20 / kUnitsPerPoint, 20 / kUnitsPerPoint);
        for (const auto& layout : layouts)
            layout->draw(&painter, QPointF(0, 0));
    }
    state.counters["words"] = kWords;
}
BENCHMARK(BM_QTextLayout)->Unit(benchmark::kMillisecond);

} // namespace
