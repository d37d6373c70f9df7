#include "engine/type/SPolyFont.h"

#include <QChar>

uint32_t SPolyFont::MapCharToGlyph(char32_t character) const
{
    if (!mFont.isValid())
        return 0;
    const QString text = QString::fromUcs4(&character, 1);
    const QList<quint32> glyphs = mFont.glyphIndexesForString(text);
    return glyphs.size() == 1 ? glyphs.front() : 0;
}

bool SPolyFont::MapCharsToGlyphs(const std::vector<char32_t>& characters, std::vector<uint32_t>* glyphs) const
{
    glyphs->resize(characters.size());
    bool all = true;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        (*glyphs)[i] = MapCharToGlyph(characters[i]);
        all = all && (*glyphs)[i] != 0;
    }
    return all;
}

bool SPolyFont::MapStringToGlyphs(const QString& text, std::vector<uint32_t>* glyphs) const
{
    const QList<uint> codes = text.toUcs4();
    return MapCharsToGlyphs(std::vector<char32_t>(codes.begin(), codes.end()), glyphs);
}

QByteArray SPolyFont::GetFontTable(const char* tag) const
{
    return mFont.isValid() ? mFont.fontTable(tag) : QByteArray();
}

SPolyFont::Key SPolyFont::IdentityKey() const
{
    return Key{mFont.familyName(), mFont.styleName(), mFont.weight(), int(mFont.style()), mFont.pixelSize()};
}
