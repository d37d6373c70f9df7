/*
 * Builds test fonts by rewriting the glyph data of an installed TrueType file in memory. The
 * constructor reads the file and keeps its 'head', 'loca' and 'glyf' tables, which GlyphBytes uses
 * to cut out original glyphs. Build joins these with the replacements, appends the new tables and
 * redirects the directory to them. Glyph numbers do not change, so an index taken before Build
 * still fits the built font.
 */
#include "PatchedFont.h"

#include <QFile>

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

uint32_t ReadU32(const QByteArray& b, int at)
{
    // The casts to uint8_t keep a byte of 0x80 or more from being sign-extended over the higher
    // bytes.
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
}

uint16_t ReadU16(const QByteArray& b, int at)
{
    return uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1]));
}

void WriteU32(QByteArray* b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        (*b)[at + i] = char(v >> (24 - 8 * i));
}

void WriteU16(QByteArray* b, int at, uint16_t v)
{
    (*b)[at] = char(v >> 8);
    (*b)[at + 1] = char(v);
}

// The directory entry of a table, -1 when missing.
int Entry(const QByteArray& file, const char* tag)
{
    // The table count is at byte 4, and 16-byte entries follow from byte 12: tag, checksum, offset
    // at 8 and length at 12.
    const int count = ReadU16(file, 4);
    for (int i = 0; i < count; ++i)
        if (file.mid(12 + 16 * i, 4) == QByteArray(tag, 4))
            return 12 + 16 * i;
    return -1;
}

} // namespace

void PutWord(QByteArray* bytes, uint16_t value)
{
    bytes->append(char(value >> 8));
    bytes->append(char(value));
}

QByteArray CompositeHeader()
{
    QByteArray bytes;
    // 0xFFFF is -1 as a signed word, which marks a composite. With the four box words the header
    // is 10 bytes long.
    PutWord(&bytes, 0xFFFF);
    for (const uint16_t v : {0, 0, 1000, 1000})
        PutWord(&bytes, v);
    return bytes;
}

PatchedFont::PatchedFont()
{
    QFile file(QString::fromLatin1(kFontFile));
    if (file.open(QIODevice::ReadOnly))
        mFile = file.readAll();
    mOriginal = QRawFont(mFile, 64);
    mHead = Table("head");
    mLoca = Table("loca");
    mGlyf = Table("glyf");
}

uint32_t PatchedFont::Glyph(char32_t character) const
{
    const QList<quint32> glyphs = mOriginal.glyphIndexesForString(QString::fromUcs4(&character, 1));
    return glyphs.isEmpty() ? 0 : glyphs.front();
}

QByteArray PatchedFont::Table(const char* tag) const
{
    const int entry = Entry(mFile, tag);
    return entry < 0 ? QByteArray()
                     : mFile.mid(int(ReadU32(mFile, entry + 8)), int(ReadU32(mFile, entry + 12)));
}

QByteArray PatchedFont::GlyphBytes(uint32_t glyph) const
{
    const bool longForm = ReadU16(mHead, 50) != 0;
    const auto offset = [&](uint32_t g) {
        // The short form stores half the byte offset, so an entry of 10 means byte 20. The table
        // has one entry more than there are glyphs, which makes glyph + 1 valid for the last
        // glyph; equal neighbours mean an empty glyph.
        return longForm ? ReadU32(mLoca, int(g) * 4) : uint32_t(ReadU16(mLoca, int(g) * 2)) * 2;
    };
    return mGlyf.mid(int(offset(glyph)), int(offset(glyph + 1) - offset(glyph)));
}

QRawFont PatchedFont::Build() const
{
    QByteArray file = mFile;
    const int glyphCount = ReadU16(Table("maxp"), 4);
    QByteArray glyf, loca;
    for (int g = 0; g < glyphCount; ++g) {
        loca.append(4, '\0');
        WriteU32(&loca, loca.size() - 4, uint32_t(glyf.size()));
        const auto replaced = mGlyphs.find(uint32_t(g));
        glyf.append(replaced != mGlyphs.end() ? replaced->second : GlyphBytes(uint32_t(g)));
        // Pads to four bytes, so an 18-byte composite takes 20 and the next offset stays aligned.
        while (glyf.size() % 4)
            glyf.append('\0');
    }
    // The closing entry gives the last glyph its end.
    loca.append(4, '\0');
    WriteU32(&loca, loca.size() - 4, uint32_t(glyf.size()));
    // The new tables go at the end; their directory entries move there.
    for (const auto& [tag, table] : {std::pair{"glyf", glyf}, std::pair{"loca", loca}}) {
        while (file.size() % 4)
            file.append('\0');
        // Only the entry changes. The old table's bytes stay in the file, so the other tables keep
        // their offsets.
        const int entry = Entry(file, tag);
        WriteU32(&file, entry + 8, uint32_t(file.size()));
        WriteU32(&file, entry + 12, uint32_t(table.size()));
        file.append(table);
    }
    const int head = int(ReadU32(file, Entry(file, "head") + 8));
    // Marks the long form that the rebuilt 'loca' uses; without it readers would take the
    // four-byte entries for halved words. The requested 'head' words come after this and win at
    // the same offset.
    WriteU16(&file, head + 50, 1);
    for (const auto& [offset, value] : mHeadWords)
        WriteU16(&file, head + offset, value);
    return QRawFont(file, 64);
}
