/*
 * Moves text between QString, byte strings, Pascal strings and four-character codes, and orders
 * strings. Codes are packed and unpacked highest byte first, so a code reads in the order of its
 * characters. Both code-to-text functions share one unpacking helper and so end at the same zero
 * byte.
 */
#include "foundation/cf_String.h"

#include <algorithm>
#include <cstring>

#include <QFile>

#include "foundation/cf_Failure.h"
#include "platform/MacRoman.h"

namespace {

constexpr int kOSTypeLength = 4;
constexpr std::size_t kPascalMaxLength = 255;

cf_String::ComparisonResult toResult(int comparison)
{
    if (comparison < 0)
        return cf_String::kCompareLessThan;
    return comparison > 0 ? cf_String::kCompareGreaterThan : cf_String::kCompareEqualTo;
}

std::string osTypeBytes(OSType code)
{
    std::string bytes;
    // Shifts of 24, 16, 8 and 0 take the high byte first: 0x4A504547 gives "JPEG". For 0x41420043
    // the result is "AB", as the zero byte also drops what follows it.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char byte = static_cast<char>((code >> shift) & 0xFF);
        if (byte == '\0')
            break;
        bytes.push_back(byte);
    }
    return bytes;
}

} // namespace

bool cf_String::GetOSTypeFromCFString(const QString& string, OSType& code)
{
    if (string.size() != kOSTypeLength)
        return false;
    const auto bytes = pf::MacRoman::encode(string);
    // The first check counted UTF-16 units; this one counts encoded bytes, so the loop below fills
    // the 32 bits exactly.
    if (!bytes || bytes->size() != kOSTypeLength)
        return false;
    OSType result = 0;
    // Without the unsigned cast a byte of 0x80 or more could sign-extend and overwrite the bits
    // already gathered.
    for (const char byte : *bytes)
        result = (result << 8) | static_cast<unsigned char>(byte);
    code = result;
    return true;
}

QString cf_String::CreateCFStringFromOSType(OSType code)
{
    const std::string bytes = osTypeBytes(code);
    return pf::MacRoman::decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string cf_String::GetStdString(OSType code)
{
    return osTypeBytes(code);
}

std::string cf_String::GetStdString(const QString& string, Encoding encoding)
{
    if (string.isNull())
        return {};
    if (encoding == Encoding::UTF8)
        return string.toStdString();
    const auto bytes = pf::MacRoman::encode(string);
    return bytes ? bytes->toStdString() : std::string();
}

std::u16string cf_String::GetUniCharString(const QString& string)
{
    return string.toStdU16String();
}

std::string cf_String::GetFileSystemRepresentation(const QString& string)
{
    return CF_GUARDED(std::string(), [&] {
        CF_FAIL_IF(string.isNull());
        return QFile::encodeName(string).toStdString();
    });
}

void cf_String::Convert(const unsigned char* pascalString, std::string& out)
{
    if (!pascalString) {
        out.clear();
        return;
    }
    // The length byte sets the count, so zero bytes inside the text are kept.
    out.assign(reinterpret_cast<const char*>(pascalString + 1), pascalString[0]);
}

void cf_String::Convert(const std::string& string, Str255& out)
{
    // The length must fit one byte: 300 bytes are stored as 255, filling out[1] to out[255]. No
    // terminator is added.
    const std::size_t length = std::min(string.size(), kPascalMaxLength);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, string.data(), length);
}

cf_String::ComparisonResult cf_String::Compare(const QString& a, const QString& b)
{
    return toResult(QString::compare(a, b, Qt::CaseSensitive));
}

cf_String::ComparisonResult cf_String::CompareCaseInsensitive(const QString& a, const QString& b)
{
    return toResult(QString::compare(a, b, Qt::CaseInsensitive));
}
