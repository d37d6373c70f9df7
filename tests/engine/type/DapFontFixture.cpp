/*
 * Assembles small fonts in memory: a header, a table with one offset per glyph, then the glyph
 * records. PolygonPath supplies the path bytes for a record, Build lays everything out, and
 * RecordOffset reads an offset back from the finished bytes.
 */
#include "DapFontFixture.h"

#include "../dap/DapFixtures.h"
#include "engine/dap/DapReader.h"
#include "engine/type/DapFoundry.h"

namespace dapfont {

namespace {

// High byte first: 0x1234 is stored as 0x12, 0x34.
void PutWord(std::vector<uint8_t>* bytes, uint16_t word)
{
    bytes->push_back(uint8_t(word >> 8));
    bytes->push_back(uint8_t(word));
}

} // namespace

std::vector<uint8_t> PolygonPath(std::initializer_list<int16_t> xy)
{
    const std::vector<uint8_t> graphic =
        dapfixtures::Build({}, [&] { dapfixtures::AddPolygon(xy, 0x05, 0, {}); });
    // Without colour sets the one item is its flags byte, the path length and the path.
    const std::size_t lengthAt = DapReader::kHeaderSize + 1;
    const std::size_t length = std::size_t(graphic.at(lengthAt) << 8 | graphic.at(lengthAt + 1));
    return {graphic.begin() + std::ptrdiff_t(lengthAt + 2),
            graphic.begin() + std::ptrdiff_t(lengthAt + 2 + length)};
}

std::vector<uint8_t> Build(uint16_t count, const std::vector<GlyphRecord>& records,
                           const std::map<uint16_t, std::size_t>& uses, uint16_t ascentLine,
                           uint16_t baseLine, uint16_t descentLine)
{
    std::vector<uint8_t> font{DapReader::kFontMarker, 0};
    PutWord(&font, ascentLine);
    PutWord(&font, baseLine);
    PutWord(&font, descentLine);
    PutWord(&font, count);
    std::vector<std::size_t> starts;
    // Offsets are worked out before the records are written, so the 8 below must match the four
    // words put before each path. With three glyphs the first record starts 12 bytes after the
    // header, and a 20-byte path puts the next one 28 further on.
    std::size_t next = DapFoundry::kHeaderSize + 4 * std::size_t(count);
    for (const GlyphRecord& r : records) {
        starts.push_back(next);
        next += 8 + r.path.size();
    }
    for (uint16_t c = 0; c < count; ++c) {
        const auto use = uses.find(c);
        // Several glyphs may share a record. at() throws when records is empty or the index is
        // beyond its end.
        const std::size_t start = starts.at(use == uses.end() ? 0 : use->second);
        PutWord(&font, uint16_t(start >> 16));
        PutWord(&font, uint16_t(start));
    }
    for (const GlyphRecord& r : records) {
        PutWord(&font, r.metrics.width);
        PutWord(&font, r.metrics.smallestY);
        PutWord(&font, r.metrics.largestY);
        PutWord(&font, uint16_t(r.path.size()));
        font.insert(font.end(), r.path.begin(), r.path.end());
    }
    return font;
}

std::size_t RecordOffset(const std::vector<uint8_t>& font, uint16_t c)
{
    std::size_t offset = 0;
    // Joins the four bytes, high byte first, into the offset that Build split into two words.
    for (std::size_t i = 0; i < 4; ++i)
        offset = offset << 8 | font.at(DapFoundry::kHeaderSize + 4 * std::size_t(c) + i);
    return offset;
}

} // namespace dapfont
