#pragma once

#include <QByteArray>
#include <QRawFont>
#include <cstdint>
#include <map>

// Fonts for the glyph-reading tests: a DejaVu font whose glyphs and 'head' fields can be replaced.
class PatchedFont
{
public:
    PatchedFont();

    bool IsLoaded() const { return !mFile.isEmpty(); }
    uint32_t Glyph(char32_t character) const;
    QByteArray GlyphBytes(uint32_t glyph) const;

    void ReplaceGlyph(uint32_t glyph, const QByteArray& bytes) { mGlyphs[glyph] = bytes; }
    void SetHeadWord(int offset, uint16_t value) { mHeadWords[offset] = value; }
    // The font with the replacements applied (glyph locations in the long form).
    QRawFont Build() const;

private:
    QByteArray Table(const char* tag) const;

    QByteArray mFile;
    QByteArray mHead, mLoca, mGlyf;
    QRawFont mOriginal;
    std::map<uint32_t, QByteArray> mGlyphs;
    std::map<int, uint16_t> mHeadWords;
};

// Big-endian writers for glyph records.
void PutWord(QByteArray* bytes, uint16_t value);
// A composite glyph's header (contour count -1, a box) for the components that follow.
QByteArray CompositeHeader();
