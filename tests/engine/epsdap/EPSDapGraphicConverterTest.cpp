#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include "engine/dap/DapGraphic.h"
#include "engine/dap/DapReader.h"
#include "engine/dap/DapRenderer.h"
#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/epsdap/mw_DapPathBuilder.h"
#include "engine/epsdap/mw_EPSConversionSupport.h"
#include "engine/epsdap/mw_EPSDapGraphicConverter.h"
#include "support/TestSupport.h"

namespace {

QByteArray fixture(const char* name)
{
    QFile file(pwtest::fixturePath(QStringLiteral("epsdap/") + QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An EPS around the given body lines, every line ended by a carriage return.
QByteArray eps(const std::vector<std::string>& body, const char* ending = "\r")
{
    std::string text = std::string("%!PS-Adobe-3.0 EPSF-3.0") + ending + "%%EndSetup" + ending;
    for (const std::string& line : body)
        text += line + ending;
    text += std::string("%%Trailer") + ending + "%%EOF" + ending;
    return QByteArray::fromStdString(text);
}

QByteArray convert(const QByteArray& data)
{
    return mw_EPSDapGraphicConverter::ConvertEPS(data, QString(), 0);
}

std::span<const uint8_t> bytesOf(const QByteArray& data)
{
    return {reinterpret_cast<const uint8_t*>(data.constData()), std::size_t(data.size())};
}

uint16_t be16(const QByteArray& d, int at)
{
    return uint16_t((uint8_t(d[at]) << 8) | uint8_t(d[at + 1]));
}

// The items of a converted graphic for one colour set, read back through the renderer's reader.
std::vector<GraphicItemData> readItems(const QByteArray& dap, int16_t colourSet)
{
    GraphicData data;
    EXPECT_EQ(DapReader::GetDapGraphicData(&data, bytesOf(dap), -1, false), 0);
    std::vector<GraphicItemData> items;
    GraphicItemData item;
    for (uint16_t i = 0; i < data.itemCount; ++i) {
        Outline outline;
        EXPECT_EQ(DapReader::GetDapItemData(&item, &outline, bytesOf(dap), colourSet), 0);
        items.push_back(item);
    }
    return items;
}

TEST(EPSDapGraphicConverter, SingleFillMakesOneClosedItemWithItsKindByte)
{
    const QByteArray dap = convert(eps({"0 0 m 100 0 l 100 100 l f"}));
    ASSERT_FALSE(dap.isEmpty());
    EXPECT_EQ(uint8_t(dap[0]), 0);
    EXPECT_EQ(be16(dap, 2), 100); // width in points
    EXPECT_EQ(be16(dap, 6), 1);   // items
    EXPECT_EQ(uint8_t(dap[8]), 1);
    EXPECT_EQ(uint8_t(dap[9]), 1); // grey only: the one set uses class colours
    EXPECT_EQ(QByteArray(dap.constData() + 14), QByteArray("B/W"));
    const int item = 14 + 4;
    EXPECT_EQ(uint8_t(dap[item]), 5 | 0x10 | 0x40); // fill, butt cap, miter join (state 0)
    EXPECT_EQ(be16(dap, item + 2), 2 + 3 * 3 + 1);  // path length after the colour byte
    EXPECT_EQ(be16(dap, item + 4), 3);              // vertices
    EXPECT_EQ(uint8_t(dap[dap.size() - 1]), 0xE2);  // move, two lines, last
    // The first vertex is (0, 0) in points: x 0 and y at the bottom of the box.
    EXPECT_EQ(uint8_t(dap[item + 6]), 0);
    EXPECT_EQ(uint8_t(dap[item + 7]), 0xFF);
}

TEST(EPSDapGraphicConverter, FixtureWithCarriageReturnsKeepsPaintTypesColoursAndStrings)
{
    const QByteArray dap = convert(fixture("square.eps"));
    ASSERT_FALSE(dap.isEmpty());
    EXPECT_EQ(QByteArray(dap.constData() + 14), QByteArray("Color")); // black is above the grey codes
    EXPECT_EQ(uint8_t(dap[9]), 0);
    const auto items = readItems(dap, 0);
    ASSERT_EQ(items.size(), 3u); // fill, compound closed fill-and-stroke, stroked curve
    EXPECT_EQ(items[0].flags, 5);
    EXPECT_EQ(items[0].fillColor, mw_EPSConversionSupport::MatchCMYtoPalette(0, 0, 0, 1));
    EXPECT_EQ(items[1].flags, 7);
    EXPECT_EQ(items[1].fillColor, mw_EPSConversionSupport::MatchCMYtoPalette(0, 0.5, 1, 0));
    EXPECT_EQ(items[1].outlineColor, mw_EPSConversionSupport::MatchCMYtoPalette(0, 1, 0, 0));
    EXPECT_GT(items[1].outlineWidth, 0);
    EXPECT_EQ(items[2].flags, 2);
    EXPECT_GT(items[2].outlineWidth, items[1].outlineWidth); // 4 points against 2
}

TEST(EPSDapGraphicConverter, ColourVariantGroupsBecomeSortedColourSets)
{
    const QByteArray dap = convert(fixture("variants.eps"));
    ASSERT_FALSE(dap.isEmpty());
    EXPECT_EQ(be16(dap, 6), 2);
    ASSERT_EQ(uint8_t(dap[8]), 3);
    EXPECT_EQ(uint8_t(dap[9]), 1); // only the grey set uses class colours, and it sorts first
    const char* names = dap.constData() + 14;
    EXPECT_STREQ(names, "Black");
    EXPECT_STREQ(names + 6, "Blue");
    EXPECT_STREQ(names + 11, "Red");

    const uint8_t grey = mw_EPSConversionSupport::MatchCMYtoPalette(0, 0, 0, 0.5);
    const uint8_t blue = mw_EPSConversionSupport::MatchCMYtoPalette(1, 1, 0, 0);
    const uint8_t red = mw_EPSConversionSupport::MatchCMYtoPalette(0, 1, 1, 0);
    const uint8_t expected[3] = {grey, blue, red};
    for (int16_t set = 0; set < 3; ++set) {
        const auto items = readItems(dap, set);
        ASSERT_EQ(items.size(), 2u);
        // The blue triangle is a point off the others and still matches with a tolerance.
        for (const GraphicItemData& item : items)
            EXPECT_EQ(item.fillColor, expected[set]) << "set " << set;
    }
}

TEST(EPSDapGraphicConverter, ConvertedGraphicDraws)
{
    GRecordingContext context;
    SDapLib::InitContextDrawDevice(&context);
    const QByteArray dap = convert(fixture("square.eps"));
    DapGraphic g;
    g.graphicData = bytesOf(dap);
    g.placement.length = 400;
    g.placement.breadth = 400;
    g.placement.pivot = {1000, 1000};
    EXPECT_EQ(DaptypeDrawGraphic(&g), 0);
    EXPECT_EQ(g.progress, 0);
    const auto paints = context.paints();
    ASSERT_EQ(paints.size(), 3u);
    EXPECT_EQ(paints[0].mode, GContext::DrawingMode::Fill);
    EXPECT_EQ(paints[1].mode, GContext::DrawingMode::FillStroke);
    EXPECT_EQ(paints[2].mode, GContext::DrawingMode::Stroke);
    SDapLib::CloseDrawDevice();
}

TEST(EPSDapGraphicConverter, TokensAndOperandsFollowTheOperatorTable)
{
    // Brackets are tokens of their own, numbers inside them are never pushed, and a lone move
    // before a paint operator makes no item.
    EXPECT_FALSE(convert(eps({"[]0 d", "[1 2 ]0 d", "5 5 m f", "0 0 m 10 0 l 10 10 l f"})).isEmpty());
    const QByteArray dap = convert(eps({"0 0 m f", "0 0 m 10 0 l 10 10 l f"}));
    EXPECT_EQ(be16(dap, 6), 1);
    // Registration black matches the palette's black.
    EXPECT_EQ(mw_EPSConversionSupport::MatchCMYtoPalette(1, 1, 1, 1),
              mw_EPSConversionSupport::MatchCMYtoPalette(0, 0, 0, 1));
}

// The entries the artwork was made against hold their own colours, whatever the palette says, and
// artwork painted in those colours gets their codes.
TEST(EPSDapGraphicConverter, ColourTableKeepsItsStatedEntries)
{
    using mw_EPSConversionSupport::CMYK;
    const auto& table = mw_EPSConversionSupport::CMYKColorTable();
    const std::pair<int, CMYK> stated[] = {
        {1, {0, 0, 0, 0}},      {2, {0, 0, 0, 0.06}},      {3, {0, 0, 0, 0.13}},
        {4, {0, 0, 0, 0.19}},   {5, {0, 0, 0, 0.25}},      {16, {0, 0, 0, 0.94}},
        {17, {0, 0, 0, 1}},     {18, {100, 100, 100, 0}},  {34, {0.58, 0.87, 0, 0}},
        {100, {0, 0, 0.75, 0}}, {254, {0, 0.81, 0.86, 0}}, {255, {100, 100, 100, 0}},
    };
    for (const auto& [code, cmyk] : stated) {
        SCOPED_TRACE(code);
        for (std::size_t part = 0; part < 4; ++part)
            EXPECT_DOUBLE_EQ(table[std::size_t(code)][part], cmyk[part]) << "part " << part;
        if (code > 1 && cmyk[0] < 100) {
            EXPECT_EQ(mw_EPSConversionSupport::MatchCMYtoPalette(cmyk[0], cmyk[1], cmyk[2], cmyk[3]), code);
        }
    }
    for (int k = 0; k <= 16; ++k)
        EXPECT_NEAR(table[std::size_t(k + 1)][3], k / 16.0, 0.0051) << "grey " << k;

    const QByteArray dap = convert(eps({"0.58 0.87 0 0 k", "0 0 m 100 0 l 100 100 l f"}));
    ASSERT_FALSE(dap.isEmpty());
    const auto items = readItems(dap, 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].fillColor, 34);
}

TEST(EPSDapGraphicConverter, MalformedInputIsRefused)
{
    const std::string huge(300, '9');
    const struct
    {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"no signature", QByteArray("%!XX\r%%EndSetup\r%%Trailer\r")},
        {"no end of set-up", QByteArray("%!PS\r0 0 m 1 1 l S\r%%Trailer\r")},
        {"no trailer", QByteArray("%!PS\r%%EndSetup\r0 0 m 10 10 l S\r")},
        {"line feed endings", eps({"0 0 m 100 0 l 100 100 l f"}, "\n")},
        {"carriage return and line feed", eps({"0 0 m 100 0 l 100 100 l f"}, "\r\n")},
        {"unknown operator", eps({"0 0 m 100 0 l 100 100 l f", "1 Xa"})},
        {"operand shortage", eps({"0 m"})},
        {"group end without start", eps({"U", "U"})},
        {"segment without a current point", eps({"0 0 m 10 10 l f", "20 20 l S"})},
        {"number out of range", eps({huge + " 0 m 10 10 l S"})},
        {"zero-size box", eps({"0 0 m 0 100 l S"})},
        // Two named colour sets, then more top-level groups written inline than the boxes can hold.
        {"too many groups",
         [] {
             std::vector<std::string> body;
             for (int i = 0; i < 2; ++i)
                 body.insert(body.end(),
                             {"u", "%%Note:n" + std::to_string(i), "0 0 m 10 0 l 10 10 l f", "U"});
             body.insert(body.end(), 60, "0 g u 0 0 m 10 0 l 10 10 l f U");
             return eps(body);
         }()},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(convert(c.data).isEmpty()) << c.what;
}

TEST(EPSDapGraphicConverter, FileAndUrlFormsReadTheSameBytes)
{
    const QString path = pwtest::fixturePath(QStringLiteral("epsdap/square.eps"));
    const QByteArray expected = convert(fixture("square.eps"));
    EXPECT_EQ(mw_EPSDapGraphicConverter::ConvertEPSFile(path, 0), expected);
    EXPECT_EQ(mw_EPSDapGraphicConverter::ConvertEPS(QUrl::fromLocalFile(path), 0), expected);
    EXPECT_TRUE(mw_EPSDapGraphicConverter::ConvertEPSFile(path + "-missing", 0).isEmpty());
}

TEST(DapPathBuilder, PacksRunsAndRefusesWhatTheRendererCannotDraw)
{
    mw_DapPathBuilder builder(2700);
    ASSERT_TRUE(builder.Path_Moveto(0x125, 0x346));
    ASSERT_TRUE(builder.Path_AddVertex(10, 10));
    ASSERT_TRUE(builder.Path_AddCurve(1, 1, 2, 2, 3, 3));
    ASSERT_TRUE(builder.Path_AddVertex(4, 4));
    std::vector<uint8_t> out;
    ASSERT_TRUE(builder.Path_End(out));
    EXPECT_EQ(builder.Path_GetSize(), out.size());
    ASSERT_EQ(out.size(), 2u + 3 * 6 + 3);
    EXPECT_EQ(out[2], 0x12);
    EXPECT_EQ(out[3], 0x34);
    EXPECT_EQ(out[4], 0x56);
    EXPECT_EQ(out[20], 0x61); // move and one line
    EXPECT_EQ(out[21], 0x01); // one curve
    EXPECT_EQ(out[22], 0xA1); // one line, last

    EXPECT_FALSE(builder.Path_AddVertex(4096, 0));
    EXPECT_FALSE(builder.Path_AddVertex(-1, 0));

    // A run of 31 continues in a new byte.
    builder.Clear();
    ASSERT_TRUE(builder.Path_Moveto(0, 0));
    for (int i = 0; i < 32; ++i)
        ASSERT_TRUE(builder.Path_AddVertex(i, i));
    out.clear();
    ASSERT_TRUE(builder.Path_End(out));
    EXPECT_EQ(out[out.size() - 2], 0x40 | 0x20 | 31);
    EXPECT_EQ(out[out.size() - 1], 0x80 | 0x20 | 1);

    // More subpaths than the renderer's outline holds.
    builder.Clear();
    for (int i = 0; i < 181; ++i) {
        ASSERT_TRUE(builder.Path_Moveto(0, 0));
        ASSERT_TRUE(builder.Path_AddVertex(1, 1));
    }
    EXPECT_EQ(builder.Path_GetSize(), 0u);

    // The coordinate buffer's bound.
    mw_DapPathBuilder small(6);
    ASSERT_TRUE(small.Path_Moveto(0, 0));
    ASSERT_TRUE(small.Path_AddVertex(1, 1));
    EXPECT_FALSE(small.Path_AddVertex(2, 2));
}

} // namespace

// The program's own basic shapes are drawn through this converter: each one becomes one filled and
// stroked outline.
TEST(EPSDapGraphicConverter, BundledBasicShapesConvert)
{
    for (const char* name : {"Square", "Circle", "Triangle"}) {
        const QString path =
            QStringLiteral(PW_SOURCE_BUNDLE_DIR "/SharedSupport/Graphics/Basic Shapes/%1.eps")
                .arg(QLatin1String(name));
        const QByteArray dap = mw_EPSDapGraphicConverter::ConvertEPSFile(path, 0);
        ASSERT_FALSE(dap.isEmpty()) << name;
        const std::vector<GraphicItemData> items = readItems(dap, 0);
        ASSERT_EQ(items.size(), 1u) << name;

        GRecordingContext context;
        SDapLib::InitContextDrawDevice(&context);
        DapGraphic g;
        g.graphicData = bytesOf(dap);
        g.placement.length = 400;
        g.placement.breadth = 400;
        g.placement.pivot = {1000, 1000};
        EXPECT_EQ(DaptypeDrawGraphic(&g), 0) << name;
        const auto paints = context.paints();
        ASSERT_EQ(paints.size(), 1u) << name;
        EXPECT_EQ(paints[0].mode, GContext::DrawingMode::FillStroke) << name;
        SDapLib::CloseDrawDevice();
    }
}
