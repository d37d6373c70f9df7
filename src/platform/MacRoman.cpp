#include "platform/MacRoman.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <QStringDecoder>
#include <QStringEncoder>

namespace pf::MacRoman {

namespace {

// ICU's name of the encoding; QStringConverter reaches it through ICU.
constexpr const char* kEncodingName = "macintosh";

// The encoding as tables, read from ICU once: converters are costly to open, and documents convert
// thousands of short texts.
struct Tables
{
    bool valid = false;
    std::array<char16_t, 256> toUnicode{};
    std::vector<std::pair<char16_t, uint8_t>> fromUnicode; // sorted by character
};

Tables readTables()
{
    Tables tables;
    QStringDecoder decoder(kEncodingName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return tables;
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        const QString character = decoder.decode(QByteArrayView(&c, 1));
        if (character.size() != 1)
            return tables; // not one character per byte: the converter serves every call
        tables.toUnicode[size_t(byte)] = character.front().unicode();
        tables.fromUnicode.emplace_back(character.front().unicode(), uint8_t(byte));
    }
    std::sort(tables.fromUnicode.begin(), tables.fromUnicode.end());
    tables.valid = true;
    return tables;
}

const Tables& tables()
{
    static const Tables instance = readTables();
    return instance;
}

std::optional<QByteArray> encodeWithConverter(QStringView text)
{
    QStringEncoder encoder(kEncodingName, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> encode(QStringView text)
{
    const Tables& table = tables();
    if (!table.valid)
        return encodeWithConverter(text);
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const auto found = std::lower_bound(table.fromUnicode.begin(), table.fromUnicode.end(),
                                            std::pair<char16_t, uint8_t>(c, 0));
        if (found == table.fromUnicode.end() || found->first != c)
            return std::nullopt;
        bytes[i] = char(found->second);
    }
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    const Tables& table = tables();
    if (!table.valid) {
        QStringDecoder decoder(kEncodingName, QStringConverter::Flag::Stateless);
        return decoder.isValid() ? decoder.decode(bytes) : QString();
    }
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(table.toUnicode[uchar(bytes[i])]);
    return text;
}

} // namespace pf::MacRoman
