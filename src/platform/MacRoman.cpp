#include "platform/MacRoman.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace pf::MacRoman {

namespace {

// ICU's name of the encoding; QStringConverter reaches it through ICU.
constexpr const char* kEncodingName = "macintosh";

} // namespace

std::optional<QByteArray> encode(QStringView text)
{
    QStringEncoder encoder(kEncodingName, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder(kEncodingName, QStringConverter::Flag::Stateless);
    return decoder.isValid() ? decoder.decode(bytes) : QString();
}

} // namespace pf::MacRoman
